/*
 * Stores a minimum and maximum as the 8-byte variable part of a named setting.
 */
#include "configdb/ShapeLimits.h"

#include "configdb/ByteFields.h"

using namespace configdb;

// The base has read only name and size; this second pass fetches the limits.
CShapeLimits::CShapeLimits(unsigned char* image) : CSettingRecord(image) { CShapeLimits::MakeData(image); }

unsigned char* CShapeLimits::GetVariableBuffer() {
  unsigned char* part = new unsigned char[kPartSize];
  PutI32(part, m_min);
  PutI32(part + 4, m_max);
  return part;
}

void CShapeLimits::CreateVariableFields(unsigned char* part, long size) {
  if (size < kPartSize) return;
  m_min = GetI32(part);
  m_max = GetI32(part + 4);
}
