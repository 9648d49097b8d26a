// The G-code line writer: values loaded from the configuration, every line
// form against golden text (in the C locale and a decimal-comma locale),
// empty lists, sloping and trim descents, ramped feeds and inch output.
#include "engine/GCodeLineWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/FeedRateRamps.h"
#include "engine/nctext/BlockTextArray.h"
#include "engine/nctext/PimConversion.h"
#include "testsupport/TempDataRoot.h"

namespace {

// A configuration that a test creates for itself and hands to the explicit CGCodeLineWriter
// constructor, in place of the process-wide one that the default constructor loads.
class TestConfig : public CCNCConfig {
 public:
  TestConfig() : CCNCConfig() {}
};

// Googletest builds a fresh fixture object per test, so root_ is constructed before SetUp runs and
// is destroyed when that test ends. The static helpers turn blocks and point lists into forms that
// can be compared or written inline.
class GCodeLineWriterTest : public ::testing::Test {
 protected:
  // SetConfigFolder is static, so a folder set elsewhere in the process would outlast its test.
  // Setting the default here makes the values expected below independent of the order in which
  // tests run.
  void SetUp() override { CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder); }

  // Copies the lines out as strings, so that a whole block is compared with one EXPECT_EQ, which
  // prints both sides on a mismatch.
  static std::vector<std::string> Lines(const CBlockTextArray& block) {
    std::vector<std::string> lines;
    for (int i = 0; i < block.GetSize(); ++i) lines.emplace_back(block.GetAt(i));
    return lines;
  }
  static CShortPointList2d List2d(std::initializer_list<CShortPoint2d> points) {
    CShortPointList2d list;
    for (const CShortPoint2d& p : points) list.Append(p);
    return list;
  }
  static CShortPointList3d List3d(std::initializer_list<CShortPoint3d> points) {
    CShortPointList3d list;
    for (const CShortPoint3d& p : points) list.Append(p);
    return list;
  }

  testsupport::TempDataRoot root_;
};

TEST_F(GCodeLineWriterTest, ValuesComeFromTheConfigurationWithTheirFloors) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  CGCodeWriterValues v;
  // A value that the configuration does not give, so the zero expected below shows that CopyValues
  // overwrites the caller's struct and does not leave old offsets in it.
  v.xOffset = 99.0f;
  writer.CopyValues(v);
  EXPECT_FLOAT_EQ(v.xOffset, 0.0f);
  EXPECT_FLOAT_EQ(v.yOffset, 0.0f);
  EXPECT_FLOAT_EQ(v.sheetTopZ, 30.5f);
  EXPECT_FLOAT_EQ(v.sheetTopZ2, 30.5f);
  EXPECT_FLOAT_EQ(v.minimumZ, 0.127f);
  EXPECT_FLOAT_EQ(v.maximumZ, 35.56f);
  EXPECT_FLOAT_EQ(v.xZero, 40.0f);
  EXPECT_FLOAT_EQ(v.yZero, 10.0f);
  EXPECT_FLOAT_EQ(v.slowFeed, 1000.0f);
  EXPECT_FLOAT_EQ(v.fastFeed, 2400.0f);
  EXPECT_FLOAT_EQ(v.trimFeed, 400.0f);
  // The loaded current feed lies midway between slow and fast: (1000 + 2400) / 2 = 1700. Lines
  // written with the current feed in the golden program therefore carry F1700.
  EXPECT_FLOAT_EQ(v.currentFeed, 1700.0f);
  EXPECT_FLOAT_EQ(v.unitsPerMM, 10.0f);
  EXPECT_FALSE(writer.IsInchUnits());
  EXPECT_FLOAT_EQ(writer.GetSlowFeedRate(), 1000.0f);
  EXPECT_FLOAT_EQ(writer.GetFastFeedRate(), 2400.0f);

  struct Case {
    float minimumZ, maximumZ;
    float expectedMinimum, expectedMaximum;
  };
  // The third row fixes the order of the two floors. The minimum goes from 0.05 to 0.127 first,
  // and the maximum of 0.1 is then compared with that raised minimum and becomes 0.127. Compared
  // with the configured 0.05 it would have stayed at 0.1.
  const Case cases[] = {
      {0.05f, 35.0f, 0.127f, 35.0f},  // the floor of a cut
      {1.0f, 0.5f, 1.0f, 1.0f},       // the maximum never below the minimum
      {0.05f, 0.1f, 0.127f, 0.127f},  // both
  };
  for (const Case& c : cases) {
    config.SetMinimumZ(c.minimumZ);
    config.SetMaximumZ(c.maximumZ);
    // The writer holds its own copy of the settings, so the two setters above have no effect on it
    // until they are loaded again.
    writer.LoadSettings(config);
    EXPECT_FLOAT_EQ(writer.GetValues().minimumZ, c.expectedMinimum) << c.minimumZ;
    EXPECT_FLOAT_EQ(writer.GetValues().maximumZ, c.expectedMaximum) << c.maximumZ;
  }
  // Every pull-out then goes to the minimum Z.
  CBlockTextArray block;
  GCodeLineNumber line = 1;
  // The writer still holds the values of the last row, where both limits are 0.127, hence Z0.12700
  // for a move to the maximum Z.
  writer.WritePullOutToMaxZ(block, line, writer.GetValues());
  EXPECT_EQ(Lines(block), std::vector<std::string>{"N1 G00 Z0.12700  (pull out to max z)"});

  // Another feed-rate set must change the feeds at the next load: the trim feed goes from 400 to
  // 800 and the current feed to (1600 + 3300) / 2 = 2450.
  ASSERT_TRUE(config.SetFeedRateSet(3));
  writer.LoadSettings(config);
  EXPECT_FLOAT_EQ(writer.GetValues().trimFeed, 800.0f);
  EXPECT_FLOAT_EQ(writer.GetValues().currentFeed, (1600.0f + 3300.0f) * 0.5f);
}

// One program holding every line form, from line 100, with the item offsets
// set to the zeros (40, 10) as the job does for an item at the origin.
std::vector<std::string> WriteEveryLineForm(CGCodeLineWriter& writer, CBlockTextArray& block) {
  // Works on a copy, as the job does, so the offsets set here do not alter the writer's own
  // values. The order of the calls below is part of the golden text: the shared counter n numbers
  // the lines, so a call added or moved renumbers all lines after it in kEveryLineForm.
  CGCodeWriterValues v;
  writer.CopyValues(v);
  v.xOffset = v.xZero;
  v.yOffset = v.yZero;
  GCodeLineNumber n = 100;
  // In tenths, with the offsets 40 and 10: X is 1235 / 10 + 40 = 163.5 and Y is -55 / 10 + 10 =
  // 4.5. The negative coordinate shows that the sign survives the 16-bit point and the division.
  const CShortPoint2d far{1235, -55};
  const CShortPointList2d square = [] {
    CShortPointList2d list;
    for (CShortPoint2d p : {CShortPoint2d{0, 0}, CShortPoint2d{100, 0}, CShortPoint2d{100, 100}, CShortPoint2d{0, 100}})
      list.Append(p);
    return list;
  }();
  CShortPointList2d two;
  two.Append({0, 0});
  two.Append({100, 0});
  CShortPointList2d one;
  one.Append({10, 20});
  CShortPointList3d pass;
  // The third number is Z in tenths. 50 is written as 5.0, while -3 and 1 (-0.3 and 0.1 mm) lie
  // below the minimum Z and are both raised to 0.127.
  pass.Append({10, 20, 50, 0});
  pass.Append({20, 20, -3, 0});
  pass.Append({30, 20, 1, 0});
  CShortPointList3d single;
  single.Append({0, 0, 100, 0});

  writer.WriteProgramHeader(block, n, v);
  writer.WriteComment(block, n, "sheet 1");
  writer.WriteMoveToOffsetAtMaxZ(block, n, v);
  writer.WriteShotToXZero(block, n, v, true);
  writer.WriteShotToXZero(block, n, v, false);
  writer.WriteShotToOrigin(block, n, v, true);
  writer.WriteShotToOrigin(block, n, v, false);
  writer.WriteRapidPass(block, n, far, 5.0f, v);
  writer.WriteFeedMove(block, n, far, 2.5f, v);
  writer.WritePointAtMinZ(block, n, far, v);
  writer.WritePreparatoryMoves(block, n, CShortPoint2d{0, 0}, v);
  writer.WritePreparatoryPositionAtMaxZ(block, n, one, v);
  writer.WriteFeedPass(block, n, pass, v);
  // Four points from 2.0 to 0.0 give a step of 0.5, so the moves are at 2.0, 1.5, 1.0 and 0.5. The
  // end depth itself is not written.
  writer.WriteSlopingZPass(block, n, square, v, 2.0f, 0.0f);
  writer.WriteTrimPass(block, n, square, v);
  // The end lies 1 mm below the minimum Z of 0.127, so the step over four points is 0.25 and Z
  // runs 0.127, -0.123, -0.373, -0.623. Unlike WriteFeedPass, this form may go below the minimum
  // Z.
  writer.WriteTrimPass(block, n, square, v, 0.127f - 1.0f);
  // Two points give three moves (N144 to N146), because the closed form ends by returning to the
  // first point.
  writer.WriteClosedTrimPass(block, n, two, v);
  writer.WriteStopSpindle(block, n);
  writer.WriteParkPosition(block, n, v);
  writer.WriteReturnToOrigin(block, n, v);
  writer.WritePreparedFeedPass(block, n, single, v);
  std::vector<std::string> lines;
  for (int i = 0; i < block.GetSize(); ++i) lines.emplace_back(block.GetAt(i));
  // Holds only if the block was empty on entry, as its size is compared with how far the counter
  // moved from 100.
  EXPECT_EQ(n, 100u + lines.size()) << "one number per line";
  return lines;
}

// Shared by the C locale test and the decimal-comma test, so both must produce exactly this text,
// double blanks included. Feeds differ by form: the straight shots print F1700.00000, the passes
// F1700.00. The first trim pass starts at the current feed (N128), the one with an end depth at
// the slow feed (N135).
const std::vector<std::string> kEveryLineForm = {
    "N100 (MM units, feedrate override off, feedrate mode per min, motion from origin)",
    "N101 G21 G40 G49",
    "N102 G50 G80",
    "N103 G90 G94",
    "N104 (sheet 1)",
    "N105 G00 Z35.56000  (pull out to max z)",
    "N106 G00 X0.0 Y10.00000 Z35.56000 (move to X=0, Y=offset, Z=max)",
    "N107 G00 X0.0  (FAST shot to X == 0)",
    "N108 G1 X0.0 F1700.00000 (straight shot to X == 0)",
    "N109 G00 X0.0 Y10.00000 Z0.12700  (FAST shot to origin at offset.zmin)",
    "N110 G1 X0.0 Y10.00000 Z0.12700  F1700.00000 (straight shot to origin at offset.zmin)",
    "N111 G0 X163.50000 Y4.50000 Z5.00000",
    "N112 G1 X163.50000 Y4.50000 Z2.50000",
    "N113 G1 X163.50000 Y4.50000 Z0.12700",
    "N114 G00 Z35.56000  (pull out to max z)",
    "N115 G00 X40.00000 Y10.00000 Z35.56000  (go to preparatory position just below cnc max z)",
    "N116 G00 X40.00000 Y10.00000 Z30.50000  (go to preparatory position at z sheet top)",
    "N117 G00 Z35.56000  (pull out to max z)",
    "N118 G00 X41.00000 Y12.00000 Z35.56000  (go to preparatory position at max z)",
    "N119 G1 X41.00000 Y12.00000 Z5.00000  F1700.00",
    "N120 G1 X42.00000 Y12.00000 Z0.12700",
    "N121 G1 X43.00000 Y12.00000 Z0.12700",
    "N122 (sloping z pass slow feed)",
    "N123 G1 X40.00000 Y10.00000 Z2.00000  F400.00",
    "N124 G1 X50.00000 Y10.00000 Z1.50000",
    "N125 G1 X50.00000 Y20.00000 Z1.00000",
    "N126 G1 X40.00000 Y20.00000 Z0.50000",
    "N127 (move to trim pass min y, slow feed)",
    "N128 G1 Y10.00000 Z0.12700  F1700.00",
    "N129 (move to trim pass start)",
    "N130 G1 X40.00000 Y10.00000 Z0.12700",
    "N131 G1 X50.00000 Y10.00000 Z0.12700",
    "N132 G1 X50.00000 Y20.00000 Z0.12700",
    "N133 G1 X40.00000 Y20.00000 Z0.12700",
    "N134 (move to trim pass min y, slow feed)",
    "N135 G1 Y10.00000 Z0.12700  F1000.00",
    "N136 (move to trim pass start)",
    "N137 G1 X40.00000 Y10.00000 Z0.12700",
    "N138 G1 X50.00000 Y10.00000 Z-0.12300",
    "N139 G1 X50.00000 Y20.00000 Z-0.37300",
    "N140 G1 X40.00000 Y20.00000 Z-0.62300",
    "N141 (move to trim pass min y, slow feed)",
    "N142 G1 Y10.00000 Z0.12700  F1700.00",
    "N143 (move to trim pass start)",
    "N144 G1 X40.00000 Y10.00000 Z0.12700",
    "N145 G1 X50.00000 Y10.00000 Z0.12700",
    "N146 G1 X40.00000 Y10.00000 Z0.12700",
    "N147 M05 (stop spindle)",
    "N148 G00 Z35.56000  (pull out to max z)",
    "N149 G00 X0.0 Y2160.00000",
    "N150 G00 Z35.56000  (pull out to max z)",
    "N151 G00 X0.0 Y10.00000 Z35.56000 (move to X=0, Y=offset, Z=max)",
    "N152 G1 X0.0 Y10.00000 Z0.12700  F1700.00000 (straight shot to origin at offset.zmin)",
    "N153 G00 Z35.56000  (pull out to max z)",
    "N154 G00 X40.00000 Y10.00000 Z35.56000  (go to preparatory position just below cnc max z)",
    "N155 G00 X40.00000 Y10.00000 Z30.50000  (go to preparatory position at z sheet top)",
    "N156 G1 X40.00000 Y10.00000 Z10.00000  F1700.00",
};

// The samples go below the folder named by ZV_TEST_BUILD_DIR, or below the system's temporary
// folder when that variable is not set.
std::filesystem::path SamplesFolder() {
  const char* root = std::getenv("ZV_TEST_BUILD_DIR");
  return (root ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / "samples" / "gcode";
}

TEST_F(GCodeLineWriterTest, EveryLineFormMatchesTheGoldenProgram) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  CBlockTextArray block;
  EXPECT_EQ(WriteEveryLineForm(writer, block), kEveryLineForm);
  // The folder has to exist before the block is saved into it. create_directories also accepts one
  // that is already there, so repeated runs work.
  std::filesystem::create_directories(SamplesFolder());
  EXPECT_TRUE(block.SaveToFile((SamplesFolder() / "every-line-form.NC").string().c_str()));
}

TEST_F(GCodeLineWriterTest, ADecimalCommaLocaleChangesNothing) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  // setlocale acts on the whole process. A missing locale fails the test instead of skipping it,
  // since the comparison below would otherwise pass without having tried a decimal comma.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  char probe[16];
  // snprintf follows the locale, so this text becomes "1,5" only while the comma locale is active.
  // It has to be taken before the locale is set back.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  CBlockTextArray block;
  const std::vector<std::string> lines = WriteEveryLineForm(writer, block);
  // Set back before the checks, so that the tests that follow in this process run in the C locale
  // again. The lines were already built under the comma locale.
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(probe, "1,5") << "the locale did not take effect";
  EXPECT_EQ(lines, kEveryLineForm);
}

TEST_F(GCodeLineWriterTest, EmptyListsWriteNothingButThePullOut) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  CGCodeWriterValues v;
  writer.CopyValues(v);
  const CShortPointList2d none2d;
  const CShortPointList3d none3d;
  // Needed only to select the ramped overload. With no points there is nothing to ramp, so
  // Initialize is not called.
  CAdjustFeedRateTrim ramp(400.0f, 1000.0f, 3);
  CBlockTextArray block;
  GCodeLineNumber n = 7;
  writer.WriteFeedPass(block, n, none3d, v);
  writer.WritePreparedFeedPass(block, n, none3d, v);
  writer.WriteSlopingZPass(block, n, none2d, v, 2.0f, 0.0f);
  writer.WriteSlopingZPass(block, n, none2d, v, ramp, 2.0f, 0.0f);
  writer.WriteTrimPass(block, n, none2d, v);
  writer.WriteTrimPass(block, n, none2d, v, 0.0f);
  writer.WriteClosedTrimPass(block, n, none2d, v);
  // Neither the moves nor the introductory comment lines of the passes are written, and the
  // counter stays at 7, so an empty list leaves no gap in the numbering.
  EXPECT_EQ(block.GetSize(), 0);
  EXPECT_EQ(n, 7u);

  writer.WritePreparatoryMoves(block, n, none2d, v);
  writer.WritePreparatoryMoves(block, n, none3d, v);
  writer.WritePreparatoryPositionAtMaxZ(block, n, none2d, v);
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"N7 G00 Z35.56000  (pull out to max z)",
                                                    "N8 G00 Z35.56000  (pull out to max z)",
                                                    "N9 G00 Z35.56000  (pull out to max z)"}));
}

TEST_F(GCodeLineWriterTest, SlopingPassesFallOneStepPerPointAndNeverRise) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  CGCodeWriterValues v;
  writer.CopyValues(v);
  const CShortPointList2d line = List2d({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  struct Case {
    float zStart, zEnd;
    std::vector<std::string> z;
  };
  // The step is (zStart - zEnd) / 5. Row one gives 2.5 / 5 = 0.5 and ends at 1.0. Row two gives
  // -1.0, which would climb to 2.0 at the second point, so the step is held at zero.
  const Case cases[] = {
      {3.0f, 0.5f, {"3.00000", "2.50000", "2.00000", "1.50000", "1.00000"}},  // the last one step above the end
      {1.0f, 6.0f, {"1.00000", "1.00000", "1.00000", "1.00000", "1.00000"}},  // a rising end stays level
      {2.0f, 2.0f, {"2.00000", "2.00000", "2.00000", "2.00000", "2.00000"}},
  };
  for (const Case& c : cases) {
    CBlockTextArray block;
    GCodeLineNumber n = 0;
    writer.WriteSlopingZPass(block, n, line, v, c.zStart, c.zEnd);
    const std::vector<std::string> lines = Lines(block);
    // One comment line and five moves, which is why the loop reads lines[i + 1].
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
      const std::string& text = lines[i + 1];
      const std::size_t at = text.find(" Z");
      ASSERT_NE(at, std::string::npos) << text;
      // Compares just as many characters as the expected number has, so the feed that follows Z on
      // the first move does not matter.
      EXPECT_EQ(text.substr(at + 2, c.z[i].size()), c.z[i]) << text;
    }
  }
}

TEST_F(GCodeLineWriterTest, ARampedSlopingPassWritesTheFeedWhereTheRampChangesIt) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  CGCodeWriterValues v;
  writer.CopyValues(v);
  v.xOffset = 40.0f;
  v.yOffset = 10.0f;
  CShortPointList2d path;
  for (short i = 0; i < 6; ++i) path.Append({static_cast<short>(10 * i), 0});
  CAdjustFeedRateTrim ramp(400.0f, 1000.0f, 3);
  // Has to run before the pass, which writes the current feed on its first move. CopyValues left
  // 1700 there, yet the pass is expected to start at the ramp's 400.
  ramp.Initialize(writer, v, path.GetCount());
  CBlockTextArray block;
  GCodeLineNumber n = 20;
  // Six points over 1.2 give a step of 0.2. The feed appears only where it changes: 400 at the
  // first point, 700 at the third and 1000 at the fifth. The moves between carry no F.
  writer.WriteSlopingZPass(block, n, path, v, ramp, 1.2f, 0.0f);
  EXPECT_EQ(Lines(block), (std::vector<std::string>{
                              "N20 (sloping z pass slow feed w feedrate on 6 vertices)",
                              "N21 G1 X40.00000 Y10.00000 Z1.20000  F400.00",
                              "N22 G1 X41.00000 Y10.00000 Z1.00000",
                              "N23 G1 X42.00000 Y10.00000 Z0.80000  F700.00",
                              "N24 G1 X43.00000 Y10.00000 Z0.60000",
                              "N25 G1 X44.00000 Y10.00000 Z0.40000  F1000.00",
                              "N26 G1 X45.00000 Y10.00000 Z0.20000",
                          }));
  // The ramp changes the caller's values, so what is written next with v continues at the feed the
  // ramp reached.
  EXPECT_FLOAT_EQ(v.currentFeed, 1000.0f);
}

TEST_F(GCodeLineWriterTest, InchOutputDividesEveryLengthAndFeedBy25Point4) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  EXPECT_FLOAT_EQ(writer.MinimumCutDepth(), 0.127f);
  writer.SetInchUnits();
  writer.SetInchUnits();  // once only
  ASSERT_TRUE(writer.IsInchUnits());
  CGCodeWriterValues v;
  writer.CopyValues(v);
  // Tenths of a millimetre per inch: 10 * 25.4 = 254. This value is multiplied where the lengths
  // and feeds are divided.
  EXPECT_FLOAT_EQ(v.unitsPerMM, 254.0f);
  EXPECT_FLOAT_EQ(v.maximumZ, 35.56f / 25.4f);
  EXPECT_FLOAT_EQ(v.minimumZ, 0.127f / 25.4f);
  EXPECT_FLOAT_EQ(v.sheetTopZ, 30.5f / 25.4f);
  EXPECT_FLOAT_EQ(v.slowFeed, 1000.0f / 25.4f);
  EXPECT_FLOAT_EQ(writer.MinimumCutDepth(), 0.005f);
  // The zeros are already in inches here (40 / 25.4 = 1.5748), so they can be used as offsets
  // without another conversion. The rapid X is then 1235 / 254 + 1.5748 = 6.43701.
  v.xOffset = v.xZero;
  v.yOffset = v.yZero;

  CBlockTextArray block;
  GCodeLineNumber n = 1;
  writer.WriteProgramHeader(block, n, v);
  writer.WriteRapidPass(block, n, CShortPoint2d{1235, -55}, v.maximumZ, v);
  CShortPointList3d pass;
  // 254 tenths are one inch, so Z is written as 1.00000. The feed on that line is 1700 / 25.4 =
  // 66.93.
  pass.Append({0, 0, 254, 0});
  writer.WriteFeedPass(block, n, pass, v);
  writer.WriteParkPosition(block, n, v);
  EXPECT_EQ(Lines(block),
            (std::vector<std::string>{
                "N1 (english units, feedrate override off, feedrate mode per min, motion from origin)",
                "N2 G20 G40 G49",
                "N3 G50 G80",
                "N4 G90 G94",
                "N5 G0 X6.43701 Y0.17717 Z1.40000",
                "N6 G1 X1.57480 Y0.39370 Z1.00000  F66.93",
                "N7 G00 Z1.40000  (pull out to max z)",
                "N8 G00 X0.0 Y85.03937",
            }));

  // Loading the settings also resets the unit, so SetInchUnits has to be called again after each
  // load if inches are still wanted.
  writer.LoadSettings(config);
  EXPECT_FALSE(writer.IsInchUnits());
  EXPECT_FLOAT_EQ(writer.GetValues().unitsPerMM, 10.0f);
}

TEST_F(GCodeLineWriterTest, TheMinimumCutDepthHasAFloorPerUnit) {
  TestConfig config;
  CGCodeLineWriter writer(config);
  CGCodeWriterValues v;
  // One value below the floor, one exactly on it and one above it.
  for (float minimumZ : {0.05f, 0.127f, 0.5f}) {
    v.minimumZ = minimumZ;
    EXPECT_FLOAT_EQ(writer.MinimumCutDepth(v), std::max(minimumZ, 0.127f)) << minimumZ;
  }
  // The values carry no unit of their own; the writer's unit picks the floor. So 0.05 is raised to
  // 0.127 in millimetres but kept in inches, where the floor is 0.005.
  writer.SetInchUnits();
  v.minimumZ = 0.001f;
  EXPECT_FLOAT_EQ(writer.MinimumCutDepth(v), 0.005f);
  v.minimumZ = 0.05f;
  EXPECT_FLOAT_EQ(writer.MinimumCutDepth(v), 0.05f);
}

TEST_F(GCodeLineWriterTest, PostProcessorsLeaveTheProgramAsItIs) {
  CBlockTextArray block;
  block.Append("N1 G0 X1.00000 Y2.00000 Z3.00000");
  // Held and called through the base class, as an owner of either kind would do; its virtual
  // destructor lets unique_ptr delete the derived objects.
  std::unique_ptr<CGCodePostProcessor> processors[] = {std::make_unique<CNoOpGCodePostProcessor>(),
                                                       std::make_unique<CGCodeToPIMPostProcessor>()};
  for (const auto& processor : processors) processor->Process(block);
  EXPECT_EQ(Lines(block), std::vector<std::string>{"N1 G0 X1.00000 Y2.00000 Z3.00000"});
}

// A comment's text never ends its comment or its line, whatever a record
// put into it: the characters that open or close a comment of the program
// or of its PIM form, the "%" that marks a program's start or end, line
// breaks and every other control character become blanks, one for one; any
// other text is written as it stands. The PIM form of such a comment keeps
// it whole on its line.
TEST_F(GCodeLineWriterTest, ACommentsTextNeverEndsItsCommentOrItsLine) {
  // Each replaced byte gives one blank, so "\r\n" becomes two and the eight control characters of
  // the last row become eight. Bytes from 0x80 up are kept, which leaves the UTF-8 name in the
  // second row intact.
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {" ** contour path for C01 RIGHT **", "N7 ( ** contour path for C01 RIGHT **)"},
      {" ** M\xc3\xbcller #2 'x' \"y\" -.,:&*+= **", "N7 ( ** M\xc3\xbcller #2 'x' \"y\" -.,:&*+= **)"},
      {" ** % 000002,MX, **", "N7 ( **   000002,MX, **)"},
      {" ** A1 100% %G00 Z-20 **", "N7 ( ** A1 100   G00 Z-20 **)"},
      {" ** A1) G00 Z-20 ( **", "N7 ( ** A1  G00 Z-20   **)"},
      {" ** A1; G00 Z-20 **", "N7 ( ** A1  G00 Z-20 **)"},
      {" ** A1\rG00 Z-20 **", "N7 ( ** A1 G00 Z-20 **)"},
      {" ** A1\nG00 Z-20 **", "N7 ( ** A1 G00 Z-20 **)"},
      {" ** A1\r\nG00 Z-20 **", "N7 ( ** A1  G00 Z-20 **)"},
      {" ** \x01\x08\t\v\f\x1b\x1f\x7f **", "N7 ( **          **)"},
  };
  CGCodeLineWriter writer;
  for (const auto& c : cases) {
    CBlockTextArray block;
    GCodeLineNumber line = 7;
    writer.WriteComment(block, line, c.text);
    EXPECT_EQ(Lines(block), std::vector<std::string>{c.line}) << c.text;
    EXPECT_EQ(line, 8u);
    CString errors;
    // Rewrites the block in place, so the comparison with the G-code line has to come before it.
    ConvertBlockToPIM(block, "000001", errors);
    // An ASSERT, because GetAt(14) below relies on the block having 15 lines.
    ASSERT_EQ(block.GetSize(), 15) << "the header, the preamble, its closing comment and the comment";
    const std::string pim = block.GetAt(14);
    // rfind with position 0 tests for a prefix. In the PIM form a semicolon opens the comment, and
    // the search on the next line starts at index 5, just past "N13 ;", so that this one semicolon
    // is not counted.
    EXPECT_EQ(pim.rfind("N13 ; ** ", 0), 0u) << pim;
    EXPECT_EQ(pim.find_first_of("();%", 5), std::string::npos) << pim;
    // The cast matters where char is signed: the bytes of the UTF-8 name would be negative there
    // and would count as control characters.
    EXPECT_TRUE(std::none_of(pim.begin(), pim.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        << pim;
  }
}

}  // namespace
