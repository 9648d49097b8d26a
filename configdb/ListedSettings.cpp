/*
 * Converts a caller's list of texts to the variable part of a setting and back. The record holds a
 * pointer to the array and no copy, so writing uses the array's contents at that moment.
 */
#include "configdb/ListedSettings.h"

#include "configdb/ByteFields.h"

using namespace configdb;

CListedSettings::CListedSettings(const char* name, CStringArray& items, int width)
    : CSettingRecord(name), m_pItems(&items), m_nWidth(width == 0 ? kDefaultWidth : width) {}

// Width 0 is not replaced by 20 here, unlike in the constructor; the part is then 4 bytes long and
// reading appends nothing.
void CListedSettings::ResetData(const char* name, CStringArray& items, int width) {
  SetSettingName(name);
  m_pItems = &items;
  m_nWidth = width;
}

// Three items of width 20 take 4 + 60 = 64 bytes. GetVariableBuffer allocates by this figure, so
// both must treat a negative width as 0.
long CListedSettings::GetVariableBufferSize() const {
  long width = m_nWidth > 0 ? m_nWidth : 0;
  return 4 + static_cast<long>(m_pItems->size()) * width;
}

unsigned char* CListedSettings::GetVariableBuffer() {
  std::size_t width = m_nWidth > 0 ? static_cast<std::size_t>(m_nWidth) : 0;
  unsigned char* part = new unsigned char[static_cast<std::size_t>(GetVariableBufferSize())];
  PutU32(part, static_cast<uint32_t>(m_pItems->size()));
  unsigned char* at = part + 4;
  for (const CString& item : *m_pItems) {
    PutText(at, width, item);
    at += width;
  }
  return part;
}

void CListedSettings::CreateVariableFields(unsigned char* part, long size) {
  if (size < 4 || m_nWidth <= 0) return;
  unsigned long count = GetU32(part);
  unsigned long whole = static_cast<unsigned long>(size - 4) / static_cast<unsigned long>(m_nWidth);
  // A count of 5 in a part of 50 bytes with width 20 becomes 2, as 46 / 20 leaves two whole items.
  if (count > whole) count = whole;
  for (unsigned long i = 0; i < count; ++i) {
    m_pItems->push_back(GetText(part + 4 + i * static_cast<unsigned long>(m_nWidth), static_cast<std::size_t>(m_nWidth)));
  }
}
