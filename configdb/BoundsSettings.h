#pragma once
// The setting record "BOUNDS": most scalar and text settings of the
// application settings in one 1970-byte block (fields at bytes 0-1809, the
// rest zero). It is bound to the settings values it writes and reads; it does
// not own them.

#include "configdb/ApplicationSettingsValues.h"
#include "configdb/SettingRecord.h"

class CBoundsSettings : public CSettingRecord {
 public:
  static constexpr const char* kName = "BOUNDS";
  static constexpr long kBlockSize = 1970;

  explicit CBoundsSettings(configdb::ApplicationSettingsValues& values);
  ~CBoundsSettings() override = default;

  // Builds the block. Before writing, a negative user-interface word becomes
  // 0, an empty archive folder and an empty administrator password take their
  // defaults; the bound values change with them.
  unsigned char* GetVariableBuffer() override;
  long GetVariableBufferSize() const override { return kBlockSize; }
  // Copies the fields the part holds whole into the bound values, then
  // repairs empty and out-of-range values.
  void CreateVariableFields(unsigned char* part, long size) override;

 private:
  configdb::ApplicationSettingsValues* m_pValues;
};
