// Contours: the plunge ramp, the entry, the raster through the mill
// library's process, the rows with their heel cap, and the programs they
// write on the stored and analytic feet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/PointListHelpers.h"
#include "engine/toolpath/TestGougeCheck.h"
#include "engine/toolpath/TestToolpathFixtures.h"
#include "testsupport/TempDataRoot.h"

namespace {

using toolpath_testing::MakeMill;
using toolpath_testing::ScopedSettings;
using toolpath_testing::StandardFeet;

// One line of a program that moves the tool.
struct Move {
  std::string code;  // "G00", "G1"
  double x = 0, y = 0, z = 0;  // tenths
  // FeedPasses relies on this negative default to tell a move that carries a feed from one that
  // goes on at the feed already set.
  double feed = -1;            // -1: no feed word
};

// Keeps just the lines that carry X, Y and Z words; headers and other lines without all three drop
// out, so an index into the result is not a line number of the program. Coordinates are scaled
// from millimetres to tenths to match the grid, while the feed stays as written.
std::vector<Move> Moves(CBlockTextArray& block) {
  std::vector<Move> moves;
  for (int i = 0; i < block.GetSize(); ++i) {
    const std::string line = block.GetAt(i);
    auto word = [&line](const char* w, double& value) {
      const std::size_t at = line.find(w);
      if (at == std::string::npos) return false;
      value = std::strtod(line.c_str() + at + std::string(w).size(), nullptr);
      return true;
    };
    Move m;
    if (!word(" X", m.x) || !word(" Y", m.y) || !word(" Z", m.z)) continue;
    m.x *= 10.0;
    m.y *= 10.0;
    m.z *= 10.0;
    word("  F", m.feed);
    const std::size_t g = line.find(" G");
    m.code = line.substr(g + 1, line.find(' ', g + 1) - g - 1);
    moves.push_back(m);
  }
  return moves;
}

// The feed passes of a program: runs of G1 moves, each starting with a feed.
std::vector<std::vector<Move>> FeedPasses(const std::vector<Move>& moves) {
  std::vector<std::vector<Move>> passes;
  for (const Move& m : moves) {
    if (m.code != "G1") continue;
    // A feed word is the only thing that splits runs: moves of other codes are skipped without
    // ending one. The check for an empty list gives a first G1 move without a feed a run to go
    // into.
    if (m.feed >= 0 || passes.empty()) passes.emplace_back();
    passes.back().push_back(m);
  }
  return passes;
}

CShortPointList3d Points(std::initializer_list<CShortPoint3d> points) {
  CShortPointList3d list;
  list.Create(static_cast<int>(points.size()));
  std::copy(points.begin(), points.end(), list.GetPoints());
  return list;
}

class Contours : public ::testing::Test {
 protected:
  // A mill with a foot and its grid at the current settings.
  std::unique_ptr<CMill> Mill(CFootBuilder* foot, CCutOrientation* orientation) {
    // The foot and its thickness are set before the cut orientation, because the orientation
    // builds the height grid that the contours sample.
    std::unique_ptr<CMill> mill = MakeMill(settings_->GetCutHeadTenthsMM(), settings_->GetPathSpacingTenthsMM());
    mill->SetFootBuilder(foot);
    mill->SetMinThickness(foot->GetThickness());
    mill->SetCutOrientation(orientation);
    return mill;
  }
  CGCodeWriterValues Values() {
    CGCodeWriterValues values;
    writer_.CopyValues(values);
    // With both offsets at zero the written X and Y are foot-frame coordinates, so the tests can
    // compare them directly with the grid, the rows and the outline.
    values.xOffset = values.yOffset = 0.0f;
    return values;
  }

  // Members are constructed in this order and destroyed in reverse: the data root exists before
  // the settings, and the writer, which takes the configuration, is made last and goes first.
  testsupport::TempDataRoot root_;
  ScopedSettings settings_;
  CGCodeLineWriter writer_{CCNCConfig::GetReference()};
};

TEST_F(Contours, ThePlungeRampZigZagsDownOntoThePass) {
  // Top 305, lowest point 100, step 190: one level.
  const CShortPointList3d pass = Points({{0, 0, 100, 0}, {10, 0, 120, 0}, {20, 0, 110, 0}, {30, 0, 100, 0}});
  // The ramp builder touches neither mill nor foot, so a contour without a mill is enough here.
  CSideToSideContour rows(nullptr, false);
  CShortPointList3d ramp;
  ASSERT_EQ(rows.BuildRampPath(pass, ramp, 305, 190), 8);
  // The pass raised by 190, forward; then the sloped copy (190 / 30 per
  // tenth along X) backwards, ending on the pass's first point.
  const short expected[8][3] = {{0, 0, 290}, {10, 0, 310}, {20, 0, 300}, {30, 0, 290},
                                {30, 0, 290}, {20, 0, 236}, {10, 0, 183}, {0, 0, 100}};
  // At x = 20 the sloped leg is 110 + 20 x 6.33 = 236.7, cut to 236; at x = 10 it is 120 + 63.3,
  // cut to 183. At x = 30 it is the full step above the pass, 290, where it meets the end of the
  // raised leg.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ramp[i].x, expected[i][0]) << i;
    EXPECT_EQ(ramp[i].z, expected[i][2]) << i;
  }
  // More room: full steps, then half steps, each leg a step lower.
  ASSERT_GT(rows.BuildRampPath(pass, ramp, 305, 60), 8);
  // From the lowest point 100, three steps of 60 reach 280. A fourth would reach 340 and a half
  // step 310, both above the sheet top of 305.
  EXPECT_EQ(ramp[0].z, 100 + 180 + 0) << "three full steps, no half step fits";
  EXPECT_EQ(ramp[ramp.GetCount() - 1].z, 100);
  for (int i = 0; i < ramp.GetCount(); ++i) EXPECT_LE(ramp[i].z, 305 + 60) << i;
  // A pass of one point, or a sheet top below the pass: no ramp.
  EXPECT_EQ(rows.BuildRampPath(Points({{0, 0, 100, 0}}), ramp, 305, 190), 0);
  EXPECT_EQ(rows.BuildRampPath(pass, ramp, 90, 190), 0);

  // The slope: step over the run along the axis; 1 per tenth without a run.
  CSlopingZPath<CShortPointList3d, CShortPoint3d, short> alongX;
  CSlopingZPathAlongY<CShortPointList3d, CShortPoint3d, short> alongY;
  const CShortPointList3d across = Points({{5, 0, 50, 0}, {5, 40, 50, 0}});
  // Both points have X 5, so there is no run along X and the slope falls back to 1. Along Y the
  // run is 40, which gives 20 / 40 = 0.5.
  EXPECT_FLOAT_EQ(alongX.GetSlope(across.GetPoints(), 2, 20), 1.0f);
  EXPECT_FLOAT_EQ(alongY.GetSlope(across.GetPoints(), 2, 20), 0.5f);
  CShortPointList3d sloped;
  // The copy adds the offset 7 plus half a tenth per tenth of Y: 50 + 7 = 57 at the first point
  // and 50 + 7 + 20 = 77 at Y 40.
  alongY.MakeSlopedCopy(across.GetPoints(), sloped, 2, 7, 0.5f);
  EXPECT_EQ(sloped[0].z, 57);
  EXPECT_EQ(sloped[1].z, 77);
  // A pass that doubles back along its axis keeps its legs above it.
  const CShortPointList3d back = Points({{0, 0, 200, 0}, {-20, 0, 200, 0}, {20, 0, 200, 0}});
  // The second point lies 20 behind the first along X, where a slope applied to the signed
  // distance would take the leg below the pass's constant height of 200.
  ASSERT_GT(rows.BuildRampPath(back, ramp, 305, 60), 0);
  for (int i = 0; i < ramp.GetCount(); ++i) EXPECT_GE(ramp[i].z, 200) << i;
}

TEST_F(Contours, TheEntryPlungesOrGoesStraightInAtSixtyPercent) {
  std::unique_ptr<CMill> mill = Mill(StandardFeet()[0].make(), new CNegativeCutEx(305, 0.0));
  CGCodeWriterValues values = Values();
  values.currentFeed = 1000.0f;
  for (short plunge : {0, 1}) {
    settings_->SetContourPlunge(plunge);
    CBlockTextArray block(100000, 100);
    unsigned counter = 0;
    // Each setting needs a fresh raster, since one that has written its passes has none left and
    // would write nothing. The plunge setting is read while the entry is written, so it must be in
    // place before WriteGCode.
    CBackAndForthContour raster(mill.get());
    raster.WriteGCode(block, writer_, values, counter);
    const std::vector<Move> moves = Moves(block);
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0].code, "G00") << "preparatory position at the maximum Z";
    EXPECT_EQ(moves[1].code, "G00") << "at the sheet top";
    EXPECT_NEAR(moves[1].z, 305, 0.01);
    const std::vector<std::vector<Move>> passes = FeedPasses(moves);
    ASSERT_GE(passes.size(), 3u);
    EXPECT_NEAR(passes[0][0].feed, 600.0, 0.01);
    // The first two runs differ by setting. Without a plunge they are the entry pass at 600 and
    // the first turn at the full 1000; with it they are the ramp and the entry pass, both at 600,
    // and the last ramp point must equal the first pass point.
    if (plunge == 0) {
      EXPECT_NEAR(passes[1][0].feed, 1000.0, 0.01) << "no ramp: the pass at 60 %, then the turn";
    } else {
      EXPECT_NEAR(passes[1][0].feed, 600.0, 0.01) << "the ramp, then the pass, both at 60 %";
      EXPECT_EQ(passes[0].back().x, passes[1].front().x);
      EXPECT_EQ(passes[0].back().y, passes[1].front().y);
      EXPECT_EQ(passes[0].back().z, passes[1].front().z) << "the ramp ends on the pass";
      EXPECT_GT(passes[0].front().z, passes[1].front().z);
    }
  }
}

TEST_F(Contours, TheRasterRunsThroughTheMillLibrarysProcessOnTheEnginesGrid) {
  settings_->SetUseFeatures(CCNCConfig::FEATURE_ZERO_OFFSETS);
  settings_->SetContourPlunge(0);
  tornvik_testing::AnalyticShape shape;
  shape.thickness = 80;  // the surface rises above 32 mm, the library's own ceiling
  std::unique_ptr<CMill> mill = Mill(new tornvik_testing::CAnalyticTestFoot(0, shape), new CNegativeCutEx(305, 0.0));
  CMillData& grid = *mill->GetExpandedData();
  CBackAndForthContour raster(mill.get());
  EXPECT_EQ(raster.GetName(), "CBackAndForthContour");
  EXPECT_EQ(raster.GetPassSpacing(), -20) << "left foot, from the medial edge";
  // The step stored by the contour and the step the process samples with are separate values.
  // Setting the first to 40 must leave the second at 3, and the later 0 must leave the 40 in
  // place.
  EXPECT_EQ(raster.GetSamplingStep(), 3);
  raster.SetStepSpacing(40);
  EXPECT_EQ(raster.GetSamplingStep(), 3) << "the raster keeps its own step";
  raster.SetStepSpacing(0);
  EXPECT_EQ(raster.GetStepSpacing(), 40) << "a step below 1 is not taken";
  const short passCount = raster.GetPassCount();
  CBlockTextArray block(1280000, 1300);
  unsigned counter = 0;
  raster.WriteGCode(block, writer_, Values(), counter);
  // The pass counter ends at the pass count, the condition that stops the loop in WriteGCode and
  // makes a second call return at once.
  EXPECT_EQ(raster.GetCurrentPass(), passCount);
  const std::vector<Move> moves = Moves(block);
  int alongY = 0;
  double highest = 0;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    // Two neighbouring G1 moves with equal X are taken as a step along a raster pass; steps that
    // change X, as in a turn, are left out, as they need not keep the 3 tenths.
    if (moves[i].code != "G1" || moves[i - 1].code != "G1" || moves[i].x != moves[i - 1].x) continue;
    const double step = std::abs(moves[i].y - moves[i - 1].y);
    EXPECT_LE(step, 3.01) << "passes are sampled every 3 tenths (the last step shorter)";
    if (std::abs(step - 3.0) < 0.01) ++alongY;
    // Rounding to the nearest tenth matters because the parsed millimetres times ten may land just
    // under a whole number, and a plain cast would then look up the neighbouring grid point.
    const short x = static_cast<short>(std::lround(moves[i].x)), y = static_cast<short>(std::lround(moves[i].y));
    EXPECT_NEAR(moves[i].z, grid.At(x, y), 0.01);
    highest = std::max(highest, moves[i].z);
  }
  EXPECT_GT(alongY, 5000);
  EXPECT_GT(highest, 320) << "the heights come from the engine's grid, which the library does not clamp";
  // No turn after the last pass: the program ends with that pass and the pull-out.
  const std::vector<std::vector<Move>> passes = FeedPasses(moves);
  const Move& last = moves.back();
  EXPECT_EQ(last.x, passes.back().back().x);
  for (const Move& m : passes.back()) EXPECT_EQ(m.x, last.x) << "the last pass is not cut again";
  EXPECT_NE(std::string(block.GetAt(block.GetSize() - 1)).find("pull out"), std::string::npos);
}

TEST_F(Contours, RowsRunFromTheHeelCapToTheLastRowAtTheToe) {
  settings_->SetContourPlunge(0);
  for (const auto& testFoot : StandardFeet()) {
    std::unique_ptr<CMill> mill = Mill(testFoot.make(), new CNegativeCutEx(305, 0.0));
    CFootBuilder& foot = *mill->GetFootBuilder();
    CSideToSideContour rows(mill.get(), false);
    const short first = static_cast<short>(-foot.GetNegativeExtent());
    const short last = static_cast<short>(foot.GetTotalLength() - foot.GetNegativeExtent());
    EXPECT_EQ(rows.GetFirstRowY(), first) << testFoot.name;
    EXPECT_EQ(rows.GetLastRowY(), last);
    // The last row replaces the one the spacing would give, so this count holds whether or not 20
    // divides the length. A length of 2650 gives 2670 / 20 = 133 rows, the last at 2650 and not at
    // 2640.
    EXPECT_EQ(rows.GetRowCount(), (last - first + 20) / 20);
    EXPECT_EQ(rows.RowY(rows.GetRowCount() - 1), last) << "the last row at the toe, however the spacing divides";
    EXPECT_EQ(rows.RowY(1), first + 20);
    EXPECT_EQ(rows.GetStepSpacing(), 3);
    rows.SetStepSpacing(20);

    CBlockTextArray block(1280000, 1300);
    unsigned counter = 0;
    rows.WriteGCode(block, writer_, Values(), counter);
    const std::vector<Move> moves = Moves(block);
    const std::vector<std::vector<Move>> passes = FeedPasses(moves);
    ASSERT_GT(passes.size(), 100u);
    short x1 = 0, x2 = 0;
    ASSERT_TRUE(foot.FindHorzIntersections(first, x1, x2));
    // Equal crossings are the same condition that makes WriteGCode try the heel cap. With the
    // plunge switched off there is no ramp in front, so run 0 is the cap, run 1 is row 1 and run 2
    // is the side move to row 2.
    if (x1 == x2) {
      // The first row only touches the heel: a cap along the outline from
      // the second row around the heel and back to the second row.
      short a = 0, b = 0;
      ASSERT_TRUE(foot.FindHorzIntersections(rows.RowY(1), a, b));
      const std::vector<Move>& cap = passes[0];
      // The cap starts and ends on outline vertices nearest the crossings of row 1, not on the
      // crossings themselves; the 45 tenths leave room for that distance.
      EXPECT_NEAR(cap.front().y, rows.RowY(1), 45) << testFoot.name;
      EXPECT_NEAR(cap.front().x, a, 45);
      EXPECT_NEAR(cap.back().y, rows.RowY(1), 45);
      EXPECT_NEAR(cap.back().x, b, 45);
      for (const Move& m : cap) EXPECT_LE(m.y, rows.RowY(1) + 45);
      // Then row 1 from the end just reached, and side moves at the slow feed.
      EXPECT_EQ(passes[1].front().y, rows.RowY(1));
      EXPECT_GT(passes[1].front().x, passes[1].back().x) << "row 1 runs from the end X to the start X";
      EXPECT_NEAR(passes[2][0].feed, writer_.GetSlowFeedRate(), 0.01) << "the side move";
    } else {
      EXPECT_EQ(passes[0].front().y, first) << testFoot.name << ": no cap, the rows start at the first row";
    }
    // The tool reaches the toe on the last row.
    double highestY = -1e9;
    // A row at the outline's highest vertex has equal ends and may shrink to a single point, so
    // the check takes the greatest Y over all moves and does not look for a long last pass.
    for (const Move& m : moves) highestY = std::max(highestY, m.y);
    EXPECT_NEAR(highestY, last, 0.01) << testFoot.name;
  }
}

TEST_F(Contours, TheFirstRowSearchStopsAtTheLastRow) {
  // A foot whose rows lie far below its outline: no row meets it.
  class Elsewhere : public tornvik_testing::CAnalyticTestFoot {
   public:
    // These extents put the first row at -9000 and the last at 1000 - 9000 = -8000, far from any Y
    // of the outline, so the search runs through all 1000 steps without a crossing.
    Elsewhere() : CAnalyticTestFoot(0) {}
    short GetNegativeExtent() const override { return 9000; }
    short GetTotalLength() const override { return 1000; }
  };
  std::unique_ptr<CMill> mill = Mill(new tornvik_testing::CAnalyticTestFoot(0), new CNegativeCutEx(305, 0.0));
  // The foot is swapped only after the mill has been set up with an ordinary one, so the contour
  // is constructed against rows that do not fit the outline.
  mill->SetFootBuilder(new Elsewhere);
  CSideToSideContour rows(mill.get(), false);
  EXPECT_EQ(rows.GetFirstRowY(), rows.GetLastRowY());
  // With first and last row equal the count is (0 + 20) / 20 = 1. That is too few for a heel cap,
  // and the single row lies outside the outline's Y range, so no pass is cut.
  EXPECT_EQ(rows.GetRowCount(), 1);
  CBlockTextArray block(100000, 100);
  unsigned counter = 0;
  rows.WriteGCode(block, writer_, Values(), counter);
  EXPECT_TRUE(FeedPasses(Moves(block)).empty());
  EXPECT_EQ(counter, 1u) << "only the pull-out";
}

TEST_F(Contours, ProgramsStayInsideTheItemAndTheZLimits) {
  settings_->SetContourPlunge(1);
  CGCodeWriterValues values = Values();
  const std::vector<toolpath_testing::TestFoot> feet = StandardFeet();
  for (const auto& testFoot : {feet[0], feet[3], feet[4]}) {  // left small, right large, analytic
    for (int kind = 0; kind < 3; ++kind) {
      CCutOrientation* orientation = toolpath_testing::NewJobOrientation(kind);
      std::unique_ptr<CMill> mill = Mill(testFoot.make(), orientation);
      CFootBuilder& foot = *mill->GetFootBuilder();
      // PASS_DIRECTION 2: the raster, then the rows, each with its own entry.
      CBlockTextArray block(1280000, 1300);
      // Both contours write into one block and go on with one counter, which must therefore end
      // equal to the number of lines in the block.
      unsigned counter = 0;
      CBackAndForthContour raster(mill.get());
      raster.SetStepSpacing(20);
      raster.WriteGCode(block, writer_, values, counter);
      // The line count after the raster marks the border between the two contours; the first entry
      // has to lie before it and the second at or after it.
      const int rasterLines = block.GetSize();
      CSideToSideContour rows(mill.get(), false);
      rows.SetStepSpacing(20);
      rows.WriteGCode(block, writer_, values, counter);
      int entries = 0;
      for (int i = 0; i < block.GetSize(); ++i) {
        // This text marks a preparatory move, so counting it counts entries. Two are expected, one
        // per contour, however many passes and side moves follow.
        if (std::string(block.GetAt(i)).find("just below cnc max z") != std::string::npos) {
          EXPECT_TRUE(entries == 0 ? i < rasterLines : i >= rasterLines);
          ++entries;
        }
      }
      EXPECT_EQ(entries, 2);
      EXPECT_EQ(counter, static_cast<unsigned>(block.GetSize()));

      const CShortPointList3d& outline = *foot.GetTopCurve();
      CPointListExtents box;
      PointListExtents(outline.GetPoints(), outline.GetCount(), box);
      const std::string what = testFoot.name + (kind == 0 ? " negative" : kind == 1 ? " clipped" : " positive");
      for (const Move& m : Moves(block)) {
        // The outline's X lies 600 tenths above the foot frame of the moves, while Y is the same
        // in both; hence the shift on the X limits alone. The Z limits are in millimetres and are
        // scaled by ten.
        ASSERT_GE(m.x, box.minX - 600 - 0.01) << what;
        ASSERT_LE(m.x, box.maxX - 600 + 0.01) << what;
        ASSERT_GE(m.y, box.minY - 0.01) << what;
        ASSERT_LE(m.y, box.maxY + 0.01) << what;
        ASSERT_GE(m.z, values.minimumZ * 10.0 - 0.01) << what;
        ASSERT_LE(m.z, values.maximumZ * 10.0 + 0.01) << what;
      }
    }
  }
}

TEST_F(Contours, TheRampIsHeldUnderTheMaximumZ) {
  settings_->SetContourPlunge(1);
  CGCodeWriterValues values = Values();
  // 20 mm is a ceiling of 200 tenths, under the sheet top of 305, so the raised ramp legs run into
  // it.
  values.maximumZ = 20.0f;  // below sheet top + rise
  std::unique_ptr<CMill> mill = Mill(StandardFeet()[0].make(), new CNegativeCutEx(305, 0.0));
  CBlockTextArray block(1280000, 1300);
  unsigned counter = 0;
  CSideToSideContour rows(mill.get(), false);
  rows.WriteGCode(block, writer_, values, counter);
  const std::vector<std::vector<Move>> passes = FeedPasses(Moves(block));
  ASSERT_GE(passes.size(), 2u);
  double passHigh = 0;
  for (const Move& m : passes[1]) passHigh = std::max(passHigh, m.z);
  // The allowed height repeats the rule of the ramp's ceiling: 200, or the highest point of the
  // entry pass where that is more. Run 0 is the ramp and run 1 the pass it leads into.
  for (const Move& m : passes[0]) EXPECT_LE(m.z, std::max(200.0, passHigh) + 0.01);
}

TEST_F(Contours, ThePerimeterContourFollowsTheOutlineOverTheEnvelope) {
  std::unique_ptr<CMill> mill = Mill(StandardFeet()[0].make(), new CNegativeCutEx(305, 0.0));
  CPerimeterContour perimeter(mill.get());
  EXPECT_EQ(perimeter.GetName(), "CPerimeterContour");
  EXPECT_EQ(perimeter.GetOffset(), 0);
  EXPECT_EQ(perimeter.GetMinZ(), 100);
  // Set before the path is filled, because the fill takes its height over the envelope from this
  // value. Later, 60 splits evenly into plunge levels of 20, 40 and 60.
  perimeter.SetMinZ(60);
  ASSERT_TRUE(perimeter.FillSmoothedPath());
  const CShortPointList3d& outline = *mill->GetFootBuilder()->GetTopCurve();
  ASSERT_EQ(perimeter.GetCount(), outline.GetCount() + 1);
  EXPECT_EQ(perimeter[0].x, outline[0].x - 600);
  int above = 0;
  for (int i = 0; i < perimeter.GetCount(); ++i) {
    if (perimeter[i].z >= mill->GetExpandedData()->At(perimeter[i].x, perimeter[i].y)) ++above;
  }
  // Smoothing averages out peaks in the heights, so single points may come to lie under the grid;
  // the test asks for more than nine in ten at or above it.
  EXPECT_GT(above, perimeter.GetCount() * 9 / 10) << "the smoothed path stays over the envelope almost everywhere";

  CGCodeWriterValues values = Values();
  CBlockTextArray toe(100000, 100);
  unsigned counter = 0;
  perimeter.WriteToeSegment(toe, writer_, values, counter);
  std::vector<std::vector<Move>> passes = FeedPasses(Moves(toe));
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_NEAR(passes[0][0].feed, values.fastFeed, 0.01);
  int toeIndex = 0;
  for (int i = 1; i < perimeter.GetCount(); ++i)
    if (perimeter[i].y > perimeter[toeIndex].y) toeIndex = i;
  // The limit is measured from the height of the path's own vertex of greatest Y, found here with
  // the same strict comparison as in the contour, so that both settle on the first of equal
  // vertices.
  for (const Move& m : passes[0]) EXPECT_LE(m.z, perimeter[toeIndex].z + 20 + 0.01);

  CBlockTextArray plunge(100000, 100);
  counter = 0;
  perimeter.WriteToePlunge(plunge, writer_, values, counter, perimeter[toeIndex]);
  passes = FeedPasses(Moves(plunge));
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0].size(), 60u);
  for (int k = 0; k < 20; ++k) {
    // Points k and k + 20 are the same vertex on neighbouring levels, a third of 60 apart in
    // height. Points k and k + 40 must likewise agree in X, since the levels change Z alone.
    EXPECT_NEAR(passes[0][static_cast<std::size_t>(k)].z - passes[0][static_cast<std::size_t>(k + 20)].z, 20, 1.01);
    EXPECT_NEAR(passes[0][static_cast<std::size_t>(k + 40)].x, passes[0][static_cast<std::size_t>(k)].x, 0.01);
  }
}

TEST_F(Contours, WritesASampleProgram) {
  const char* root = std::getenv("ZV_TEST_BUILD_DIR");
  // Without the environment variable the sample goes below the system's temporary folder. The
  // folder is created first because saving needs it to exist.
  const std::filesystem::path folder = (root ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / "samples" / "contours";
  std::filesystem::create_directories(folder);
  std::unique_ptr<CMill> mill = Mill(StandardFeet()[2].make(), new CNegativeCutEx(305, 0.0));
  CBlockTextArray block(1280000, 1300);
  unsigned counter = 0;
  // The header, the raster and the rows share one block and one counter, so the saved file is a
  // single program with continuous line counting; the rows take a coarser step of 20 tenths.
  writer_.WriteProgramHeader(block, counter, Values());
  CBackAndForthContour raster(mill.get());
  raster.WriteGCode(block, writer_, Values(), counter);
  CSideToSideContour rows(mill.get(), false);
  rows.SetStepSpacing(20);
  rows.WriteGCode(block, writer_, Values(), counter);
  const std::string path = (folder / "left-size14-negative-combined.NC").string();
  ASSERT_TRUE(block.SaveToFile(path.c_str()));
  EXPECT_GT(std::filesystem::file_size(path), 100000u);
}

}  // namespace
