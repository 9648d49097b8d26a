/*
 * Holds the default behaviour byte records share and makes the zeroed arrays that images are built
 * in, among them a leaf's type code joined to its stored form.
 */
#include "recorddb/ByteRecord.h"

#include <cstring>
#include <memory>

#include "recorddb/ByteImage.h"

uint16_t CByteRecord::DecodeType(const unsigned char* buffer) {
  return buffer == nullptr ? 0 : byteimage::GetU16(buffer);
}

unsigned long CByteRecord::ObtainPrivilegeKey(unsigned char*) { return 0; }

void CByteRecord::SetIDString(const CString&) {}

bool CByteRecord::MayImportBuffer(const unsigned char* buffer) const {
  return buffer != nullptr && DecodeType(buffer) == typeCode_;
}

unsigned char* NewImageArray(unsigned long size) {
  auto* bytes = new unsigned char[size == 0 ? 1 : size];
  std::memset(bytes, 0, size == 0 ? 1 : size);
  return bytes;
}

unsigned char* CLeafByteRecord::TypeCodeAndStoredForm(unsigned long& size) {
  unsigned long storedSize = 0;
  // This copy is freed on return; only out passes to the caller.
  std::unique_ptr<unsigned char[]> stored(CopyBuffer(storedSize));
  // Two more bytes for the type code in front: a stored form of 84 bytes gives 86.
  size = storedSize + 2;
  unsigned char* out = NewImageArray(size);
  byteimage::PutU16(out, GetTypeId());
  if (stored != nullptr) std::memcpy(out + 2, stored.get(), storedSize);
  return out;
}
