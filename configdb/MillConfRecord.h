/*
 * Holds one mill configuration in memory and gives it a record class with a stored image of 126
 * bytes.
 */
#pragma once
// The mill configuration: one record in the "MillConf" file of a folder.

#include <cstdint>

#include "configdb/StructRecord.h"

// The fields add up to the image size: 44 bytes up to CalPlateThickness, 32 for CalPlane, 8 for
// the next two, 14 for LoadCurve, 12 for the six short values and 16 for HardwareId. The struct
// itself may be larger through padding, so it must not be copied to the file whole.
struct db_MillConfiguration {
  int32_t MillType = 0;
  int32_t Installed = 0;
  int32_t SerialNumber = 0;
  int32_t ModelNumber = 0;
  int32_t Origin1[3] = {0, 0, 0};
  int32_t Origin2[3] = {0, 0, 0};
  int32_t CalPlateThickness = 0;
  double CalPlane[4] = {0, 0, 0, 0};
  int32_t Date = 0;
  int32_t CycleCount = 0;
  int16_t LoadCurve[7] = {0, 0, 0, 0, 0, 0, 0};
  int16_t XDelay = 0;
  int16_t YDelay = 0;
  int16_t ZDelay = 0;
  int16_t StepSlice = 0;
  int16_t PerimeterStepSlice = 0;
  int16_t MillPositive = 0;
  unsigned char HardwareId[16] = {};
};

class CMillConfRecord : public CStructRecord<db_MillConfiguration, 126> {
 public:
  CMillConfRecord() = default;
  explicit CMillConfRecord(long millType);
  explicit CMillConfRecord(const db_MillConfiguration& data) : CStructRecord(data) {}
  // Done in the body, where this class's ReadImage override is already in force; in a base
  // constructor it would not be. The image must hold all 126 bytes.
  explicit CMillConfRecord(unsigned char* image) { MakeData(image); }
  ~CMillConfRecord() override = default;
  CMillConfRecord(const CMillConfRecord&) = default;
  CMillConfRecord& operator=(const CMillConfRecord&) = default;

  int GetMillType() const { return m_data.MillType; }

 protected:
  void ReadImage(const unsigned char* image, db_MillConfiguration& d) const override;
  void WriteImage(const db_MillConfiguration& d, unsigned char* image) const override;
};
