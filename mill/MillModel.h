#pragma once
// What the four-digit model number says the machine is, and its stepping
// mode completed from the stored mill configuration.

#include <cstdint>

#include "mill/MillConfigStore.h"

struct MillHardwareInfo {
  int16_t unitsFlag = 0;      // units digit 1 or 3
  int16_t guardBand = 0;      // 8 or 12 from the units digit
  int16_t steppingCode = 0;   // 0, 10, 20, 30, 40
  int16_t hasEncoders = 0;
  int16_t smallMill = 0;
  int16_t hardwareType = 0;   // 0 to 4
  int16_t baseModel = 0;      // hundreds digit 0
  int16_t modelNumber = 0;
};

struct SteppingModeInfo {
  int16_t loadCurve[7] = {0, 0, 0, 0, 0, 0, 0};
  double xStepsPerMM = 0.0;
  double yStepsPerMM = 0.0;
  double zStepsPerMM = 0.0;
  int32_t minXDelay = 0;  // microseconds
  int32_t minYDelay = 0;
  int32_t minZDelay = 0;
  int16_t microstepCode = 0;
  int16_t extraWord = 0;

  // Non-zero configured delays replace the minimums, a non-zero perimeter
  // step slice the extra word; the load curve is always taken.
  void SetConfig(const tornvik::MillConfigValues& config);
  void ExtractPieceWiseValues(short& a, short& b, short& c, short& d, short& e, short& f) const;
  void InsertPieceWiseValues(short a, short b, short c, short d, short e, short f);
};

class CMillModel {
 public:
  // Decodes the model number; when legal, sets the stepping mode and
  // completes it from the store (may be null: nothing is loaded).
  CMillModel(short modelNumber, tornvik::CMillConfigStore* store);
  // Takes the given information as legal and sets the stepping mode.
  CMillModel(const MillHardwareInfo& info, tornvik::CMillConfigStore* store);

  bool IsLegal() const { return legal_; }
  void RetrieveConfiguration(tornvik::MillConfigValues& out) const { out = config_; }
  void RetrieveHardwareInfo(MillHardwareInfo& out) const { out = info_; }
  void RetrieveSteppingInfo(SteppingModeInfo& out) const { out = stepping_; }
  static int MillID(short n) { return n / 1000 * 1000; }

 private:
  void ProcessDigitZero(short& n);
  void ProcessDigitOne(short& n);
  void ProcessDigitTwo(short& n);
  bool LegalModelNumber();
  void SetSteppingInfo();
  void SetForFullStepping();
  void SetForHalfStepping();
  void SetForQuarterStepping();
  void SetForEighthStepping();
  void SetForSixteenthStepping();
  void SetStepping(double x, double y, double z, int16_t microstep, long minX, long minY, long minZ);
  void LoadConfiguration(unsigned long minX, unsigned long minY, unsigned long minZ);

  tornvik::MillConfigValues config_{};
  MillHardwareInfo info_{};
  SteppingModeInfo stepping_{};
  tornvik::CMillConfigStore* store_;
  bool legal_ = false;
};
