/*
 * Turns named settings into byte images and back, with a fixed head of name and size here and the
 * rest left to the subclass. Writing asks the subclass for its bytes; both ways of reading end in
 * one helper, which hands the variable part on only when its size is positive.
 */
#include "configdb/SettingRecord.h"

#include <cstring>
#include <memory>

#include "configdb/ByteFields.h"

using namespace configdb;

CSettingRecord::CSettingRecord() = default;

CSettingRecord::CSettingRecord(const char* name) { SetSettingName(name); }

// Stops at the fixed part: while the base is being constructed, a virtual call cannot reach the
// subclass's reader.
CSettingRecord::CSettingRecord(unsigned char* image) {
  std::memcpy(m_name, image, kNameWidth);
  m_size = GetI32(image + kNameWidth);
}

void CSettingRecord::SetSettingName(const char* name) {
  std::memset(m_name, 0, sizeof m_name);
  if (name != nullptr) std::memcpy(m_name, name, strnlen(name, kMaxNameLength));
}

unsigned char* CSettingRecord::GetDataBuffer() {
  long size = GetVariableBufferSize();
  unsigned char* image = new unsigned char[kFixedSize + (size > 0 ? size : 0)];
  std::memcpy(image, m_name, kNameWidth);
  m_size = static_cast<int32_t>(size);
  PutI32(image + kNameWidth, m_size);
  if (size > 0) {
    std::unique_ptr<unsigned char[]> part(GetVariableBuffer());
    std::memcpy(image + kFixedSize, part.get(), static_cast<std::size_t>(size));
  }
  return image;
}

void CSettingRecord::MakeData(unsigned char* image) { ReadVariablePart(image, GetI32(image + kNameWidth)); }

void CSettingRecord::MakeStoredData(unsigned char* image, long length) {
  if (length < kNameWidth) return;
  long held = length > kFixedSize ? length - kFixedSize : 0;
  long stored = length >= kFixedSize ? GetI32(image + kNameWidth) : 0;
  // With 74 bytes at hand and a stored size of 8004, held is 20, so 20 bytes are read.
  ReadVariablePart(image, stored < held ? stored : held);
}

void CSettingRecord::ReadVariablePart(unsigned char* image, long size) {
  std::memcpy(m_name, image, kNameWidth);
  m_size = static_cast<int32_t>(size);
  if (size > 0) CreateVariableFields(image + kFixedSize, size);
}
