/*
 * Decodes a model number from its last digit upwards and sets the stepping mode it stands for.
 * Each digit handler subtracts what it recognises, and the number is legal only if 4000 or 5000
 * remains: 4843 becomes 4840, 4800, then 4000. The handlers must run in this order, since the tens
 * and hundreds tests expect the lower digits to be zero. A legal model then gets default step
 * rates and delays, which the stored configuration may override; an illegal one keeps zero
 * stepping values and the store is not read.
 */
#include "mill/MillModel.h"

#include <algorithm>

void SteppingModeInfo::SetConfig(const tornvik::MillConfigValues& config) {
  // A zero delay means not configured, so the default already in place stands.
  if (config.XDelay != 0) minXDelay = config.XDelay;
  if (config.YDelay != 0) minYDelay = config.YDelay;
  if (config.ZDelay != 0) minZDelay = config.ZDelay;
  if (config.PerimeterStepSlice != 0) extraWord = config.PerimeterStepSlice;
  std::copy(std::begin(config.LoadCurve), std::end(config.LoadCurve), loadCurve);
}

// Words pass through uint16_t so that the high byte is not sign-extended: 0xFF80 gives 0x80 and
// 0xFF. Word 6 is taken high byte first, unlike words 0 and 1, and InsertPieceWiseValues mirrors
// that.
void SteppingModeInfo::ExtractPieceWiseValues(short& a, short& b, short& c, short& d, short& e, short& f) const {
  const auto low = [](int16_t w) { return static_cast<short>(static_cast<uint16_t>(w) & 0xFF); };
  const auto high = [](int16_t w) { return static_cast<short>(static_cast<uint16_t>(w) >> 8); };
  a = low(loadCurve[0]);
  b = high(loadCurve[0]);
  c = low(loadCurve[1]);
  d = high(loadCurve[1]);
  e = high(loadCurve[6]);
  f = low(loadCurve[6]);
}

void SteppingModeInfo::InsertPieceWiseValues(short a, short b, short c, short d, short e, short f) {
  const auto word = [](short high, short low) {
    // Joins two bytes into a word: high 20 and low 10 give 5130. The low value is masked so that
    // its upper bits cannot spill into the high byte.
    return static_cast<int16_t>(static_cast<uint16_t>((static_cast<unsigned>(high) << 8) | (low & 0xFF)));
  };
  loadCurve[0] = word(b, a);
  loadCurve[1] = word(d, c);
  loadCurve[6] = word(e, f);
}

CMillModel::CMillModel(short modelNumber, tornvik::CMillConfigStore* store) : store_(store) {
  info_.modelNumber = modelNumber;
  legal_ = LegalModelNumber();
  if (legal_) SetSteppingInfo();
}

// No digits are decoded here, so the caller's fields need not agree with the model number.
CMillModel::CMillModel(const MillHardwareInfo& info, tornvik::CMillConfigStore* store)
    : info_(info), store_(store), legal_(true) {
  SetSteppingInfo();
}

void CMillModel::ProcessDigitZero(short& n) {
  const int u = n % 10;
  // An unknown digit stays in n, which makes the final comparison fail.
  if (u < 0 || u > 3) return;
  info_.guardBand = u < 2 ? 8 : 12;
  info_.unitsFlag = (u == 1 || u == 3) ? 1 : 0;
  n = static_cast<short>(n - u);
}

void CMillModel::ProcessDigitOne(short& n) {
  const int t = n % 100;
  if (t == 0) {
    info_.steppingCode = 0;
  } else if (t == 10 || t == 20 || t == 30 || t == 40) {
    info_.steppingCode = static_cast<int16_t>(t);
    n = static_cast<short>(n - t);
  }
}

// Row h / 100 gives the properties for hundreds digits 0 to 8. The h % 100 test rejects leftovers:
// 4050 arrives with h = 50 and is not reduced.
void CMillModel::ProcessDigitTwo(short& n) {
  struct Row {
    int16_t encoders, small, type, base;
  };
  static constexpr Row kRows[9] = {{0, 0, 0, 1}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {0, 1, 1, 0},
                                   {0, 1, 2, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 4, 0}};
  const int h = n % 1000;
  if (h < 0 || h > 800 || h % 100 != 0) return;
  const Row& row = kRows[h / 100];
  info_.hasEncoders = row.encoders;
  info_.smallMill = row.small;
  info_.hardwareType = row.type;
  info_.baseModel = row.base;
  n = static_cast<short>(n - h);
}

bool CMillModel::LegalModelNumber() {
  // Works on a copy, so info_ keeps the full model number even when it is illegal.
  short n = info_.modelNumber;
  ProcessDigitZero(n);
  ProcessDigitOne(n);
  ProcessDigitTwo(n);
  return n == 4000 || n == 5000;
}

void CMillModel::SetSteppingInfo() {
  switch (info_.steppingCode) {
    case 10: SetForHalfStepping(); break;
    case 20: SetForQuarterStepping(); break;
    case 30: SetForEighthStepping(); break;
    case 40: SetForSixteenthStepping(); break;
    // Covers code 0, and also unknown codes, which can come in through the MillHardwareInfo
    // constructor.
    default: SetForFullStepping(); break;
  }
}

void CMillModel::SetStepping(double x, double y, double z, int16_t microstep, long minX, long minY, long minZ) {
  stepping_.xStepsPerMM = x;
  stepping_.yStepsPerMM = y;
  stepping_.zStepsPerMM = z;
  stepping_.microstepCode = microstep;
  LoadConfiguration(static_cast<unsigned long>(minX), static_cast<unsigned long>(minY),
                    static_cast<unsigned long>(minZ));
}

// Z rates are given per inch and divided by 25.4 to get steps per millimetre: 412.7 / 25.4 is
// about 16.25.
void CMillModel::SetForFullStepping() { SetStepping(20.0, 20.0, 412.7 / 25.4, 0, 2000, 1500, 1752); }
void CMillModel::SetForHalfStepping() { SetStepping(80.0, 40.0, 1600.0 / 25.4, 15, 1000, 700, 700); }
void CMillModel::SetForQuarterStepping() { SetStepping(160.0, 80.0, 3200.0 / 25.4, 79, 575, 450, 450); }
void CMillModel::SetForEighthStepping() { SetStepping(320.0, 160.0, 6400.0 / 25.4, 47, 275, 160, 160); }
void CMillModel::SetForSixteenthStepping() { SetStepping(640.0, 320.0, 12800.0 / 25.4, 31, 120, 80, 80); }

void CMillModel::LoadConfiguration(unsigned long minX, unsigned long minY, unsigned long minZ) {
  stepping_.minXDelay = static_cast<int32_t>(minX);
  stepping_.minYDelay = static_cast<int32_t>(minY);
  stepping_.minZDelay = static_cast<int32_t>(minZ);
  // Loads into a local, so a failed load leaves config_ zero and the default delays in force.
  tornvik::MillConfigValues loaded;
  if (store_ == nullptr || !store_->Load(loaded)) return;
  config_ = loaded;
  stepping_.SetConfig(config_);
}
