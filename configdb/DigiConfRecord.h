#pragma once
// The digitizer configuration: one record in the "DigConf" file of a folder.
// The calibration matrix is held as 16 rows of 36 values; the stored image
// keeps it column by column.

#include <cstdint>

#include "configdb/StructRecord.h"

struct db_DigitizerConfiguration {
  static constexpr int kRows = 16;
  static constexpr int kColumns = 36;
  int32_t Installed = 0;
  int32_t SerialNumber = 0;
  int32_t ModelNumber = 0;
  int32_t BottomCount = 0;
  int32_t LockTimerCount = 0;
  int32_t SuctionTimerCount = 0;
  uint16_t CalibrationData[kRows][kColumns] = {};
  char SystemOwner[100] = {};
  int32_t Date = 0;
};

class CDigiConfRecord : public CStructRecord<db_DigitizerConfiguration, 1280> {
 public:
  CDigiConfRecord() = default;
  explicit CDigiConfRecord(const db_DigitizerConfiguration& data) : CStructRecord(data) {}
  explicit CDigiConfRecord(unsigned char* image) { MakeData(image); }
  ~CDigiConfRecord() override = default;
  CDigiConfRecord(const CDigiConfRecord&) = default;
  CDigiConfRecord& operator=(const CDigiConfRecord&) = default;

 protected:
  void ReadImage(const unsigned char* image, db_DigitizerConfiguration& d) const override;
  void WriteImage(const db_DigitizerConfiguration& d, unsigned char* image) const override;
};
