#pragma once
// The ISAM library's last errors as the record layer reads them after a
// call: -1 when the library gives no state block.

#include "isam/Isam.h"
#include "mfc/ByteOrder.h"

inline short IsamErrorAt(int offset) {
  const unsigned char* block = isam::StateBlock(isam::CurrentInstance());
  if (block == nullptr) return -1;
  return byteimage::GetI16(block + offset);
}

// Error of the last file-level call (open, create, start-up, file description).
inline short IsamFileError() { return IsamErrorAt(isam::kFileErrorOffset); }
// Error of the last low-level call (record count, field schema).
inline short IsamLowLevelError() { return IsamErrorAt(isam::kLowLevelErrorOffset); }
