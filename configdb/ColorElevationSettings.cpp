/*
 * Packs the caller's colour and elevation pairs into the variable part of a setting and unpacks
 * them again, working straight on the caller's array through m_pPairs, so a read shows up there at
 * once.
 */
#include "configdb/ColorElevationSettings.h"

#include "configdb/ByteFields.h"

using namespace configdb;

CColorElevationSettings::CColorElevationSettings(CColorElevationArray& pairs)
    : CSettingRecord(kName), m_pPairs(&pairs) {}

long CColorElevationSettings::GetVariableBufferSize() const { return 4 + static_cast<long>(m_pPairs->size()) * 8; }

unsigned char* CColorElevationSettings::GetVariableBuffer() {
  unsigned char* part = new unsigned char[static_cast<std::size_t>(GetVariableBufferSize())];
  PutU32(part, static_cast<uint32_t>(m_pPairs->size()));
  unsigned char* at = part + 4;
  for (const CColorElevation& pair : *m_pPairs) {
    PutU32(at, pair.color);
    PutI32(at + 4, pair.elevation);
    at += 8;
  }
  return part;
}

void CColorElevationSettings::CreateVariableFields(unsigned char* part, long size) {
  if (size < 4) return;
  unsigned long count = GetU32(part);
  unsigned long whole = static_cast<unsigned long>(size - 4) / 8;
  // A count beyond the bytes present is cut to the whole pairs: 25 bytes hold (25 - 4) / 8 = 2, so
  // a count of 5 reads 2.
  if (count > whole) count = whole;
  for (unsigned long i = 0; i < count; ++i) {
    const unsigned char* at = part + 4 + 8 * i;
    m_pPairs->push_back(CColorElevation{GetU32(at), GetI32(at + 4)});
  }
}
