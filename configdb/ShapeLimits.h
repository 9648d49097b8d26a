#pragma once
// A minimum and a maximum kept under a record name (a decimal type code such
// as "10009"). Variable part: minimum, maximum (signed 32-bit each).

#include <cstdint>

#include "configdb/SettingRecord.h"

class CShapeLimits : public CSettingRecord {
 public:
  static constexpr long kPartSize = 8;

  explicit CShapeLimits(const char* name) : CSettingRecord(name) {}
  explicit CShapeLimits(unsigned char* image);
  ~CShapeLimits() override = default;

  int32_t GetMin() const { return m_min; }
  int32_t GetMax() const { return m_max; }
  void SetMin(int32_t value) { m_min = value; }
  void SetMax(int32_t value) { m_max = value; }
  // Whether the last read found both limits.
  bool HasLimits() const { return GetVariableSize() >= kPartSize; }

  unsigned char* GetVariableBuffer() override;
  long GetVariableBufferSize() const override { return kPartSize; }
  // A part shorter than 8 bytes leaves the limits as they were.
  void CreateVariableFields(unsigned char* part, long size) override;

 private:
  int32_t m_min = 0;
  int32_t m_max = 0;
};
