// The trim builder and the trim passes around a real insole boundary: which
// path each kind of item takes, how often it runs and at which feeds, the
// landing zones of the plunge types and the clipped heel counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/PathGeometry.h"
#include "engine/PointListHelpers.h"
#include "engine/jobs/GCodeProcessor.h"
#include "engine/jobs/JobTestFixture.h"
#include "engine/jobs/TrimBuilder.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/StringFormat.h"
#include "morvell/FootBuilder.h"

namespace {

using jobtest::JobTest;
using jobtest::NcLine;
using jobtest::ReadProgram;
using jobtest::Texts;

// Runs the trim builder and the trim passes on the boundary of a synthetic scan and reads the
// written program back. TrimTest prepares a straight tool, a foot model and the writer values, and
// Offset(-127) supplies the reference path the results are measured against. The tests that loop
// set the pass type in the process-wide configuration for each case and, where a program is
// written, empty the block first, so that only the latest run is judged.
std::vector<std::pair<short, short>> Points(const CShortPointList2d& list) {
  std::vector<std::pair<short, short>> points;
  for (int i = 0; i < list.GetCount(); ++i) points.emplace_back(list[i].x, list[i].y);
  return points;
}

class TrimTest : public JobTest {
 protected:
  // The foot has to exist before the model built from it, and the writer loads its settings before
  // they are copied into values_.
  void SetUp() override {
    JobTest::SetUp();
    CCNCConfig& config = CCNCConfig::GetReference();
    // The width is a diameter: half of 254 is the 127 used as offset throughout these tests.
    config.SetTrimHeadTenthsMM(254);
    config.SetTrimToolAngle(0.0f);  // a straight tool: radius 127 at any height
    foot_ = testsupport::StoredFoot(testsupport::SyntheticScan(0, 9, 1));
    builder_ = std::make_unique<CFootBuilder>(*foot_, false);
    processor_.GetWriter().LoadSettings();
    processor_.GetWriter().CopyValues(values_);
  }
  CInsoleBoundary& Boundary() { return *builder_->GetBoundary(); }
  // The boundary's top curve offset by the radius (the path of every pass).
  std::unique_ptr<CShortPointList2d> Offset(short distance) {
    return OffsetInsoleTopCurve(Boundary(), distance, CTrimBuilder::kThinningTenths);
  }
  // The vertex counts of the ramped passes, from their comments.
  static std::vector<int> RampedPasses(const CBlockTextArray& block) {
    // A number must follow the key directly, since std::stoi throws without one. Passes without a
    // feed ramp lack the key, so an empty result means that no ramp ran.
    std::vector<int> counts;
    const std::string key = "sloping z pass slow feed w feedrate on ";
    for (const std::string& text : Texts(block)) {
      const std::size_t at = text.find(key);
      if (at != std::string::npos) counts.push_back(std::stoi(text.substr(at + key.size())));
    }
    return counts;
  }
  // The feed moves that carry a feed, in order.
  static std::vector<double> Feeds(const CBlockTextArray& block) {
    std::vector<double> feeds;
    for (const NcLine& line : ReadProgram(block)) {
      // The approach sets its feed on a line without a G1, which is left out here. The first value
      // is therefore the start of the ramp.
      if (line.code == "G1" && line.f) feeds.push_back(*line.f);
    }
    return feeds;
  }

  // Declared before the builder made from it, so it is destroyed after that builder.
  std::unique_ptr<CFoot> foot_;
  std::unique_ptr<CFootBuilder> builder_;
  CGCodeProcessor processor_;
  CGCodeWriterValues values_;
  CBlockTextArray block_;
  GCodeLineNumber line_ = 0;
};

TEST_F(TrimTest, TheBuilderMakesAPathOnlyForPlungesAndLandingZones) {
  const auto plain = Offset(-127);
  ASSERT_NE(plain, nullptr);
  // Mirrors the expected reversal: the first point stays, the rest turn round and the first is
  // added again, so A B C D becomes A D C B A.
  std::vector<std::pair<short, short>> reversed = Points(*plain);
  std::reverse(reversed.begin() + 1, reversed.end());
  reversed.push_back(reversed.front());

  // An alternate orthotic gains a path but keeps its direction and the offset -127. With type 4
  // the plunge still decides, so the sign changes just as it does without the alternate flag.
  const struct {
    short passType;
    bool altOrtho;
    bool path, plunge;
    short offset;
  } cases[] = {
      {0, false, false, false, -127}, {1, false, false, false, -127}, {2, false, false, false, -127},
      {3, false, true, true, 127},    {4, false, true, true, 127},    {1, true, true, false, -127},
      {2, true, true, false, -127},   {4, true, true, true, 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.passType << (c.altOrtho ? " alternate" : ""));
    CCNCConfig::GetReference().SetTrimPassType(c.passType);
    TRIM_PASS_INFO info;
    // Stands in for TrimTile, which sets this flag from the tile before the builder sees the
    // record.
    info.landingZone = c.altOrtho;
    const std::unique_ptr<CShortPointList2d> path = CTrimBuilder().Build(Boundary(), info, values_);
    EXPECT_EQ(path != nullptr, c.path);
    EXPECT_EQ(info.passType, c.passType);
    EXPECT_EQ(info.plunge, c.plunge);
    EXPECT_EQ(info.builderPath, c.path);
    EXPECT_EQ(info.landingZone, c.path);
    EXPECT_EQ(info.offset, c.offset);
    EXPECT_EQ(info.direction, -1);
    if (path != nullptr) {
      EXPECT_EQ(Points(*path), c.plunge ? reversed : Points(*plain));
    }
  }
}

// Each type should leave exactly two ramped passes: the joined laps of the descent and one lap at
// full depth. For a path of 200 points, type 0 is expected to report 800 and then 200.
TEST_F(TrimTest, NegativeItemsRunTheRampedPassesOfTheirType) {
  const int count = Offset(-127)->GetCount();
  const float trim = values_.trimFeed;
  const struct {
    short passType;
    int runs, steps;
  } cases[] = {{0, 4, 6}, {1, 2, 4}, {2, 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.passType);
    CCNCConfig::GetReference().SetTrimPassType(c.passType);
    block_.FreeAll();
    processor_.NegativeTrim(block_, values_, line_, Boundary(), TRIM_PASS_INFO{});
    EXPECT_EQ(RampedPasses(block_), (std::vector<int>{c.runs * count, count}));
    const std::vector<double> feeds = Feeds(block_);
    // Guards the indexing below, which would read past the end of an empty list.
    ASSERT_GE(feeds.size(), 3u);
    EXPECT_NEAR(feeds[0], trim * c.steps, 0.006) << "the ramp starts at trim feed x steps";
    EXPECT_NEAR(feeds[feeds.size() - 1], trim * 3, 0.006) << "the last pass speeds up to three times the trim feed";
    for (const NcLine& line : ReadProgram(block_)) {
      // Lines that carry no Z have no height to check.
      if (!line.z) continue;
      ASSERT_GE(*line.z, values_.minimumZ - 1e-5) << line.text;
      ASSERT_LE(*line.z, values_.maximumZ + 1e-5) << line.text;
    }
  }
}

TEST_F(TrimTest, PositiveItemsTakeOneSlopingPassUnlessTheTypeRamps) {
  // Type 2 has no doublings, which sends a positive item to SingleTrim.
  CCNCConfig::GetReference().SetTrimPassType(2);
  processor_.PositiveTrim(block_, values_, line_, Boundary(), TRIM_PASS_INFO{});
  EXPECT_TRUE(RampedPasses(block_).empty());
  int sloping = 0;
  for (const NcLine& line : ReadProgram(block_)) {
    if (line.text.find("(sloping z pass slow feed)") != std::string::npos) ++sloping;
    if (line.code == "G1") {
      // Start and end depth agree in this setup, so the sloping pass stays level at the minimum Z.
      EXPECT_NEAR(*line.z, values_.minimumZ, 1e-5) << line.text;
    }
  }
  EXPECT_EQ(sloping, 1);

  // The positive path is the wider one: the cutter radius is added.
  const std::unique_ptr<CShortPointList2d> path =
      processor_.BuildOffsetPath(Boundary(), true, values_.minimumZ, -1);
  const std::unique_ptr<CShortPointList2d> plain = Offset(-127);
  CPointListExtents wide, narrow;
  PointListExtents(path->GetPoints(), path->GetCount(), wide);
  PointListExtents(plain->GetPoints(), plain->GetCount(), narrow);
  // The cutter radius is added on both sides, so the width grows by twice that radius: 120 tenths
  // for a radius of 60. The slack of 4 tenths allows for rounding and thinned points.
  EXPECT_NEAR((wide.maxX - wide.minX) - (narrow.maxX - narrow.minX), 2 * CCNCConfig::GetReference().GetCutHeadRadiusTenthsMM(), 4);

  CCNCConfig::GetReference().SetTrimPassType(1);
  block_.FreeAll();
  processor_.PositiveTrim(block_, values_, line_, Boundary(), TRIM_PASS_INFO{});
  // One doubling still means two ramped passes, the descent and the final lap.
  EXPECT_EQ(RampedPasses(block_).size(), 2u);
}

// Both types go through the builder, so NegativeTrim takes its single pass with a landing zone.
// Only the landing factor differs between them: 1.0 for type 4 and 0.15 for type 3.
TEST_F(TrimTest, PlungeTypesLandAtTheToeOrNearTheHeel) {
  const std::unique_ptr<CShortPointList2d> path = Offset(-127);
  CPointListExtents extents;
  PointListExtents(path->GetPoints(), path->GetCount(), extents);
  for (short passType : {3, 4}) {
    SCOPED_TRACE(testing::Message() << "type " << passType);
    CCNCConfig::GetReference().SetTrimPassType(passType);
    block_.FreeAll();
    TRIM_PASS_INFO info;
    info.side = 0;
    processor_.NegativeTrim(block_, values_, line_, Boundary(), info);
    const std::vector<NcLine> lines = ReadProgram(block_);
    // Pull-out, the rapid to the landing point, the feed, down at the landing point.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[0].text.find("pull out to max z"), std::string::npos);
    ASSERT_TRUE(lines[1].y.has_value());
    EXPECT_EQ(lines[2].text, mfc::FormatString("N%lu F%3.2f", lines[2].number, static_cast<double>(values_.trimFeed)));
    // Program coordinates are in millimetres and the extents in tenths.
    const double landingY = *lines[1].y * 10.0;
    // The margin is 200 tenths, or 20 mm. On a path reaching Y 2800, type 4 must land above 2600
    // and type 3 below 0.15 x 2800 + 200 = 620.
    if (passType == 4) {
      EXPECT_GT(landingY, extents.maxY - 200) << "at the toe";
    } else {
      EXPECT_LT(landingY, 0.15 * extents.maxY + 200) << "near the heel";
      EXPECT_GT(landingY, extents.minY);
    }
    EXPECT_EQ(lines[3].x, lines[1].x);
    EXPECT_EQ(lines[3].y, lines[1].y);
    EXPECT_TRUE(RampedPasses(block_).empty()) << "one pass through the zone";
    // The zone leaves where it entered, and the tool pulls out.
    EXPECT_EQ(lines[lines.size() - 2].x, lines[1].x);
    EXPECT_EQ(lines[lines.size() - 2].y, lines[1].y);
    EXPECT_NE(lines.back().text.find("pull out to max z"), std::string::npos);
  }
}

TEST_F(TrimTest, AClippedItemKeepsItsPathBelowTheFraction) {
  const std::unique_ptr<CShortPointList2d> path = Offset(-127);
  CPointListExtents extents;
  PointListExtents(path->GetPoints(), path->GetCount(), extents);
  // Repeats the float product and truncation of ClipAtFraction, so both arrive at the same whole
  // number. Reversing the path moves no points, so the extents of the unreversed path serve here.
  const int limit = static_cast<int>(0.3f * static_cast<float>(extents.maxY - extents.minY));
  processor_.ClippedTrim(block_, values_, line_, Boundary(), TRIM_PASS_INFO{}, 0.3f);
  int onTheLine = 0;
  int moves = 0;
  for (const NcLine& line : ReadProgram(block_)) {
    if (line.code != "G1") continue;
    ++moves;
    const double y = *line.y * 10.0;
    EXPECT_LE(y, limit + 1e-3) << line.text;
    // Counts the moves that end on the cut line itself, within a thousandth of a tenth.
    if (y > limit - 1e-3) ++onTheLine;
  }
  // Without this, a program with no cutting moves would pass the limit check in the loop.
  EXPECT_GT(moves, 10);
  EXPECT_GE(onTheLine, 1) << "the cut is closed on the line";
}

}  // namespace
