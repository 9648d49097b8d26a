/*
 * Checks CMillModel without any hardware, by constructing models from numbers or from ready-made
 * information and comparing what the Retrieve methods copy out. A null store isolates the decoding
 * and the default tables, while an in-memory store shows how saved values override the defaults.
 * The last test covers the static MillID and the packing of load curve bytes, which need no model.
 */
#include "mill/MillModel.h"

#include <gtest/gtest.h>

namespace {

using tornvik::CMemoryMillConfigStore;
using tornvik::MillConfigValues;

// The illegal numbers fail at different digits: 4004 in the units, 4050 in the tens, 4900 in the
// hundreds and 3000 in the thousands. For a legal one, 5132 leaves guard band 12 from the 2,
// stepping code 30 and a small mill from the 1.
TEST(MillModelTest, DecodesLegalAndIllegalModelNumbers) {
  struct Case {
    short number;
    bool legal;
    MillHardwareInfo info;  // compared only when legal
  };
  // units flag, guard band, stepping code, encoders, small, type, base, number
  const Case cases[] = {
      {4000, true, {0, 8, 0, 0, 0, 0, 1, 4000}},
      {4843, true, {1, 12, 40, 1, 1, 4, 0, 4843}},
      {5811, true, {1, 8, 10, 1, 1, 4, 0, 5811}},
      {4301, true, {1, 8, 0, 1, 1, 1, 0, 4301}},
      {5132, true, {0, 12, 30, 0, 1, 0, 0, 5132}},
      {4122, true, {0, 12, 20, 0, 1, 0, 0, 4122}},
      {4502, true, {0, 12, 0, 0, 1, 2, 0, 4502}},
      {4004, false, {}}, {4050, false, {}}, {4900, false, {}}, {3000, false, {}},
      {6969, false, {}}, {-1, false, {}}, {0, false, {}},
  };
  for (const Case& c : cases) {
    CMillModel model(c.number, nullptr);
    EXPECT_EQ(model.IsLegal(), c.legal) << c.number;
    if (!c.legal) {
      SteppingModeInfo s;
      model.RetrieveSteppingInfo(s);
      EXPECT_EQ(s.xStepsPerMM, 0.0) << c.number;  // stepping stays zero
      continue;
    }
    MillHardwareInfo info;
    model.RetrieveHardwareInfo(info);
    const MillHardwareInfo& e = c.info;
    // Comparing the fields as vectors makes a failure print them all at once.
    EXPECT_EQ((std::vector<int>{info.unitsFlag, info.guardBand, info.steppingCode, info.hasEncoders, info.smallMill,
                                info.hardwareType, info.baseModel, info.modelNumber}),
              (std::vector<int>{e.unitsFlag, e.guardBand, e.steppingCode, e.hasEncoders, e.smallMill, e.hardwareType,
                                e.baseModel, e.modelNumber}))
        << c.number;
  }
}

TEST(MillModelTest, SteppingModesByTensDigit) {
  struct Case {
    short number;
    double x, y, z;
    int microstep, minX, minY, minZ;
  };
  const Case cases[] = {
      {4000, 20.0, 20.0, 412.7 / 25.4, 0, 2000, 1500, 1752},
      {4010, 80.0, 40.0, 1600 / 25.4, 15, 1000, 700, 700},
      {4020, 160.0, 80.0, 3200 / 25.4, 79, 575, 450, 450},
      {4030, 320.0, 160.0, 6400 / 25.4, 47, 275, 160, 160},
      {4040, 640.0, 320.0, 12800 / 25.4, 31, 120, 80, 80},
  };
  for (const Case& c : cases) {
    SteppingModeInfo s;
    // The temporary model may go at the end of the statement because s holds a copy.
    CMillModel(c.number, nullptr).RetrieveSteppingInfo(s);
    EXPECT_DOUBLE_EQ(s.xStepsPerMM, c.x);
    EXPECT_DOUBLE_EQ(s.yStepsPerMM, c.y);
    EXPECT_DOUBLE_EQ(s.zStepsPerMM, c.z);
    EXPECT_EQ((std::vector<int>{s.microstepCode, s.minXDelay, s.minYDelay, s.minZDelay}),
              (std::vector<int>{c.microstep, c.minX, c.minY, c.minZ}))
        << c.number;
  }
  MillHardwareInfo odd;
  // A model number cannot produce code 50, so it has to come in through the information
  // constructor, which takes it as legal.
  odd.steppingCode = 50;  // anything else is full stepping
  SteppingModeInfo s;
  CMillModel model(odd, nullptr);
  EXPECT_TRUE(model.IsLegal());
  model.RetrieveSteppingInfo(s);
  EXPECT_DOUBLE_EQ(s.xStepsPerMM, 20.0);
}

// Only the Z delay and the step slice are set, so Z becomes 900 instead of 700 while the zero X
// and Y delays leave 1000 and 700 in force.
TEST(MillModelTest, StoredConfigurationCompletesTheSteppingMode) {
  MillConfigValues stored;
  stored.ZDelay = 900;
  stored.PerimeterStepSlice = 3;
  for (int i = 0; i < 7; ++i) stored.LoadCurve[i] = static_cast<int16_t>(i + 1);
  stored.SerialNumber = 77;
  CMemoryMillConfigStore store(stored);
  CMillModel model(4010, &store);
  SteppingModeInfo s;
  model.RetrieveSteppingInfo(s);
  EXPECT_EQ((std::vector<int>{s.minXDelay, s.minYDelay, s.minZDelay, s.extraWord}),
            (std::vector<int>{1000, 700, 900, 3}));
  EXPECT_EQ(s.loadCurve[6], 7);
  MillConfigValues loaded;
  model.RetrieveConfiguration(loaded);
  // The configuration is kept as loaded, with its zero delays and serial number; the defaults go
  // into the stepping information alone.
  EXPECT_EQ(loaded, stored);

  // No stored configuration: the table's defaults and a zero configuration.
  CMemoryMillConfigStore empty;
  CMillModel bare(4010, &empty);
  bare.RetrieveSteppingInfo(s);
  EXPECT_EQ(s.minZDelay, 700);
  // loaded still holds the earlier configuration, so equality with a zero one proves that it was
  // overwritten.
  bare.RetrieveConfiguration(loaded);
  EXPECT_EQ(loaded, MillConfigValues{});
}

TEST(MillModelTest, MillIdAndPiecewiseWords) {
  EXPECT_EQ(CMillModel::MillID(5811), 5000);
  // Integer division truncates towards zero, so -1500 gives -1000 and not -2000.
  EXPECT_EQ(CMillModel::MillID(-1500), -1000);
  SteppingModeInfo s;
  // The first value of a pair goes into the low byte for words 0 and 1, but into the high byte for
  // word 6.
  s.InsertPieceWiseValues(10, 20, 30, 40, 50, 60);
  EXPECT_EQ(s.loadCurve[0], 20 * 256 + 10);
  EXPECT_EQ(s.loadCurve[1], 40 * 256 + 30);
  EXPECT_EQ(s.loadCurve[6], 50 * 256 + 60);
  short a, b, c, d, e, f;
  s.ExtractPieceWiseValues(a, b, c, d, e, f);
  EXPECT_EQ((std::vector<short>{a, b, c, d, e, f}), (std::vector<short>{10, 20, 30, 40, 50, 60}));
  // A negative word shows that neither byte is sign-extended: they come back as 128 and 255.
  s.loadCurve[0] = static_cast<int16_t>(0xFF80);  // bytes read unsigned
  s.ExtractPieceWiseValues(a, b, c, d, e, f);
  EXPECT_EQ(a, 0x80);
  EXPECT_EQ(b, 0xFF);
}

}  // namespace
