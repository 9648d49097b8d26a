#pragma once
// A setting record holding a list of texts of one fixed width:
// count (unsigned 32-bit), then count items of width bytes each.

#include "configdb/SettingRecord.h"
#include "mfc/MfcTypes.h"

class CListedSettings : public CSettingRecord {
 public:
  static constexpr int kDefaultWidth = 20;

  // The array belongs to the caller and must outlive the record. Width 0
  // means 20.
  CListedSettings(const char* name, CStringArray& items, int width);
  ~CListedSettings() override = default;

  // Re-targets the record; the width is kept as given.
  void ResetData(const char* name, CStringArray& items, int width);
  int GetItemWidth() const { return m_nWidth; }

  unsigned char* GetVariableBuffer() override;
  long GetVariableBufferSize() const override;
  // Appends the stored items to the array (it is not emptied first). Reads
  // only as many items as the part holds whole.
  void CreateVariableFields(unsigned char* part, long size) override;

 private:
  CStringArray* m_pItems;
  int m_nWidth;
};
