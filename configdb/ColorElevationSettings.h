#pragma once
// The colour map "COLORMAPLIST": count (unsigned 32-bit), then count pairs of
// a colour (0x00BBGGRR) and an elevation in tenths of a millimetre.

#include <cstdint>
#include <vector>

#include "configdb/SettingRecord.h"

struct CColorElevation {
  uint32_t color = 0;
  int32_t elevation = 0;
  bool operator==(const CColorElevation&) const = default;
};

using CColorElevationArray = std::vector<CColorElevation>;

class CColorElevationSettings : public CSettingRecord {
 public:
  static constexpr const char* kName = "COLORMAPLIST";

  // The array belongs to the caller and must outlive the record.
  explicit CColorElevationSettings(CColorElevationArray& pairs);
  ~CColorElevationSettings() override = default;

  unsigned char* GetVariableBuffer() override;
  long GetVariableBufferSize() const override;
  // Appends the stored pairs (only those the part holds whole).
  void CreateVariableFields(unsigned char* part, long size) override;

 private:
  CColorElevationArray* m_pPairs;
};
