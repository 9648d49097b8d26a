/*
 * Checks the paths built along a foot's outline, first as exact points and then as runs on the
 * simulated machine. The geometry tests use OutlineRig, which joins a hand-written outline to a
 * grid computed by a function, so that each expected coordinate can be worked out on paper. One
 * test compares the paths with the analytic ellipse instead, and the last two drive Execute
 * through a stop, a resume and a failed homing.
 */
#include "mill/PerimeterProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "kabrin/SamplingBezierSpline.h"
#include "mill/AnalyticTestFoot.h"
#include "mill/CutOrientation.h"
#include "mill/MillData.h"
#include "mill/ProcessTesting.h"
#include "mill/TestMillHardware.h"

namespace {

using tornvik_testing::AnalyticShape;
using tornvik_testing::CAnalyticTestFoot;
using tornvik_testing::CScriptedInterrupt;
using tornvik_testing::SimulatedMillRig;

// A grid whose heights are a function of the point.
class CFunctionGrid : public CMillData {
 public:
  // The height function replaces the stored grid altogether, so a test picks the height under each
  // path point without building a grid.
  CFunctionGrid(CMill& mill, std::function<short(short, short)> height)
      : CMillData(mill, 20, 0, -1), height_(std::move(height)) {}
  short At(short x, short y) override { return height_(x, y); }

 private:
  std::function<short(short, short)> height_;
};

// An orientation that builds nothing and limits Y.
class CLimitOrientation : public CCutOrientation {
 public:
  // The limit is the value that SegmentPoint compares Y with; the rig's default of 10000 is far
  // above the outlines here and so changes nothing.
  explicit CLimitOrientation(short limit) { m_maxYDisplacement = limit; }
  short Preprocess(CMill* mill) override {
    m_mill = mill;
    return 0;
  }
};

// A mill whose foot's top curve is the given outline (outline frame) over a
// grid of the given heights.
struct OutlineRig {
  // An empty outline is allowed and leaves a top curve of no points, which the processes treat
  // like a missing one.
  OutlineRig(short side, std::initializer_list<CShortPoint2d> outline, std::function<short(short, short)> height,
             short maxY = 10000) {
    // Has to be set before a cutout process is made, because its constructor derives the offset
    // from the cutter's size.
    hardware->SetCutHeadMM(12.7);
    auto* foot = new CAnalyticTestFoot(side);
    mill.SetFootBuilder(foot);
    mill.SetCutOrientation(new CLimitOrientation(maxY));
    mill.SetExpandedData(new CFunctionGrid(mill, std::move(height)));
    CShortPointList3d* top = foot->GetTopCurve();
    top->Create(static_cast<int>(outline.size()));
    int i = 0;
    for (const CShortPoint2d& p : outline) (*top)[i++] = {p.x, p.y, 0, 0};
    foot->EstablishTopCurveExtents();
  }
  // Must stay declared ahead of mill: members are initialized in the order of declaration, and
  // mill's initializer uses this pointer.
  CTestMillHardware* hardware = new CTestMillHardware;
  CMill mill{hardware, true};
};

using XYZ = std::array<int, 3>;

std::vector<XYZ> PathOf(CCutPathProcess& path) {
  std::vector<XYZ> points;
  for (int i = 0; i < path.GetCount(); ++i) points.push_back({path[i].x, path[i].y, path[i].z});
  return points;
}

// A square walked clockwise from the heel: up the -X side, across the toe,
// down the +X side, back along the heel.
const std::initializer_list<CShortPoint2d> kSquare = {{500, 0}, {500, 1000}, {700, 1000}, {700, 0}};
// A pointed toe: the top point is point 2.
const std::initializer_list<CShortPoint2d> kPointed = {{500, 0}, {500, 800}, {600, 1000}, {700, 800}, {700, 0}};

// Each point is its segment's start moved 80 to the left of the walk, which is outward on a
// clockwise outline. Outline point (500, 1000) moves up to (500, 1080), and X less 600 gives
// (-100, 1080). Where X is negative the grid answers 300 and the limit of 320 applies; elsewhere
// 100 + 60 gives 160.
TEST(PerimeterProcess, ClosedPathOffsetOutwardOverTheEnvelope) {
  OutlineRig rig(0, kSquare, [](short x, short) { return static_cast<short>(x < 0 ? 300 : 100); });
  CCutPerimeterProcess perimeter(rig.mill, 0, 9);
  ASSERT_TRUE(perimeter.FillPathList());
  // Segment 3 runs from outline point 3 back to point 0; the last point
  // closes the path; a height of 300 + 60 is held at 320.
  EXPECT_EQ(PathOf(perimeter), (std::vector<XYZ>{{-180, 0, 320}, {-100, 1080, 320}, {180, 1000, 160},
                                             {100, -80, 160}, {-180, 0, 320}}));
  EXPECT_EQ(perimeter.GetCurrentIndex(), 0);
  EXPECT_EQ(perimeter.GetName(), "CCutPerimeterProcess");
}

// Segment 1 runs along the toe and would put its point at Y 1080, so the limit of 1050 holds it.
// Segment 2 runs straight down and moves its point only in X, so its 1000 stays.
TEST(PerimeterProcess, PathsStopAtTheLargestYDisplacement) {
  OutlineRig rig(0, kSquare, [](short, short) { return short{100}; }, 1050);
  CCutPerimeterProcess perimeter(rig.mill, 0, 9);
  ASSERT_TRUE(perimeter.FillPathList());
  EXPECT_EQ(perimeter[1].y, 1050);
  EXPECT_EQ(perimeter[2].y, 1000);
}

// Side 1 takes the segments before the toe point and side 0 the others, so an outline of five
// points with the toe at index 2 gives paths of two and three points. All heights are 200 + 40.
TEST(PerimeterProcess, HalfPerimeterWalksTheFootsOwnSide) {
  OutlineRig right(1, kPointed, [](short, short) { return short{200}; });
  CCutHalfPerimeterProcess half(right.mill, 10, 14);
  ASSERT_EQ(right.mill.GetFootBuilder()->GetTop0Index(), 2);
  ASSERT_TRUE(half.FillPathList());
  // The second segment goes by (100, 200), so an offset of 100 moves its start (500, 800) by about
  // (-89.4, 44.7). That is (410.6, 844.7), and after the shift by 600 and the cut toward zero
  // (-189, 844).
  EXPECT_EQ(PathOf(half), (std::vector<XYZ>{{-200, 0, 240}, {-189, 844, 240}}));

  OutlineRig left(0, kPointed, [](short, short) { return short{200}; });
  CCutHalfPerimeterProcess leftHalf(left.mill, 10, 14);
  ASSERT_TRUE(leftHalf.FillPathList());
  // From the closing segment backwards, with the offset turned outward.
  EXPECT_EQ(PathOf(leftHalf), (std::vector<XYZ>{{-100, -100, 240}, {200, 0, 240}, {189, 844, 240}}));
  EXPECT_EQ(leftHalf.GetPathKind(), 4);
}

TEST(PerimeterProcess, CutoutDepthAndOffset) {
  struct Case {
    short depth, thickness, minThickness, height;
  };
  // The four cases reach one rule each: 400 is held at 320, 40 rises to the thickness plus 10, 40
  // rises further to the minimum thickness of 80, and 200 passes unchanged.
  for (const Case& c : {Case{400, 50, 0, 320}, Case{40, 50, 0, 60}, Case{40, 50, 80, 80}, Case{200, 50, 0, 200}}) {
    OutlineRig rig(0, kSquare, [](short, short) { return short{100}; });
    rig.mill.GetFootBuilder()->SetThickness(c.thickness);
    // Set before the process is made, since its constructor takes this value as the first depth;
    // FillPathList reads it again as a floor.
    rig.mill.SetMinThickness(c.minThickness);
    CCutoutPerimeterProcess cutout(rig.mill, 0, 100);
    // 12.7 times -10 times 0.5 is -63.5, and the cut toward zero leaves -63.
    EXPECT_EQ(cutout.GetCutoutOffset(), -63) << "minus the radius of a 12.7 mm cutter";
    // Passing the offset back in changes the depth alone.
    cutout.SetOffsets(cutout.GetCutoutOffset(), c.depth);
    ASSERT_TRUE(cutout.FillPathList());
    ASSERT_EQ(cutout.GetCount(), 5);
    EXPECT_EQ(cutout[0].z, 320) << "entry above the work";
    for (int i = 1; i < 5; ++i) EXPECT_EQ(cutout[i].z, c.height) << c.depth << "/" << c.minThickness;
    EXPECT_EQ(cutout[4].x, cutout[1].x) << "closes at cut height";
    EXPECT_EQ(cutout[4].y, cutout[1].y);
    // The negative offset turns the move to the other side: 500 becomes 563, and less 600 that is
    // -37.
    EXPECT_EQ(cutout[0].x, 500 + 63 - 600) << "inside the outline by the radius";
  }
}

TEST(PerimeterProcess, TrimHeightsFollowTheGridWithAFloor) {
  // The slope in both X and Y gives neighbouring points different heights, which the spline needs
  // to have something to smooth.
  auto height = [](short x, short y) { return static_cast<short>(100 + x / 2 + y / 20); };
  OutlineRig rig(0, kPointed, height);
  rig.mill.GetFootBuilder()->SetThickness(30);
  CCutPerimeterTrimProcess plain(rig.mill, 0, 100, false);
  plain.SetOffsets(20, 50);
  ASSERT_TRUE(plain.FillPathList());
  ASSERT_EQ(plain.GetCount(), 6);
  // These heights run from 90 to 250, so neither the floor of 40 nor the limit of 320 plays a
  // part.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(plain[i].z, std::min(height(plain[i].x, plain[i].y) + 50, 320)) << i;
  EXPECT_EQ(plain[5].x, plain[0].x);

  CCutPerimeterTrimProcess low(rig.mill, 0, 100, false);
  // The highest grid value on this path is 100 + 50 + 40 = 190 at (100, 800), so with -200 added
  // every point falls below the floor.
  low.SetOffsets(0, -200);
  ASSERT_TRUE(low.FillPathList());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(low[i].z, 40) << "at least thickness + 10";

  CCutPerimeterTrimProcess smooth(rig.mill, 0, 100, true);
  smooth.SetOffsets(20, 50);
  ASSERT_TRUE(smooth.FillPathList());
  // The heights of the closed outline, with the first one three times more
  // at the end, go through the spline.
  std::vector<int> v;
  // Rebuilds the process's own spline input from the unsmoothed path: five heights and three
  // copies of the first make the eight values.
  for (int i = 0; i < 5; ++i) v.push_back(height(plain[i].x, plain[i].y) + 50);
  v.insert(v.end(), {v[0], v[0], v[0]});
  CSamplingBezierSpline::CreateSpline(v.data(), 8);
  // Shows that the spline really changes a height; without this check, a spline that altered
  // nothing would pass as well.
  bool differs = false;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(smooth[i].z, std::min(v[static_cast<size_t>(i)], 320)) << i;
    differs = differs || smooth[i].z != plain[i].z;
  }
  EXPECT_TRUE(differs);
}

// Covers both ways to have no outline: a mill without a foot model and a foot whose top curve is
// empty. A failed fill also has to end a run as stopped.
TEST(PerimeterProcess, NoOutlineNoPath) {
  CMill mill(new CTestMillHardware, true);
  CCutPerimeterProcess none(mill, 0, 9);
  EXPECT_FALSE(none.FillPathList());
  CCutHalfPerimeterProcess half(mill, 0, 9);
  EXPECT_FALSE(half.FillPathList());
  OutlineRig empty(0, {}, [](short, short) { return short{100}; });
  CCutPerimeterTrimProcess trim(empty.mill, 0, 100, true);
  EXPECT_FALSE(trim.FillPathList());
  CCutoutPerimeterProcess cutout(empty.mill, 0, 100);
  EXPECT_FALSE(cutout.FillPathList());

  SimulatedMillRig rig;  // no foot model: a fresh run aborts
  CCutPerimeterProcess fresh(*rig.mill, 0, 9);
  CScriptedInterrupt calm;
  EXPECT_FALSE(fresh.Execute(calm, rig.mill.get()));
  EXPECT_TRUE(fresh.IsStopped());
}

// Compares the paths with the exact ellipse rather than with fixed points, for both feet.
TEST(PerimeterProcess, PathsOnTheAnalyticFootStayBesideTheOutline) {
  for (short side : {0, 1}) {
    CMill mill(new CTestMillHardware, true);
    mill.SetFootBuilder(new CAnalyticTestFoot(side));
    mill.SetMinThickness(20);
    mill.SetCutOrientation(new CNegativeCut);
    CAnalyticTestFoot& foot = *static_cast<CAnalyticTestFoot*>(mill.GetFootBuilder());
    const AnalyticShape& shape = foot.GetShape();
    CCutPerimeterProcess perimeter(mill, 0, 9);
    ASSERT_TRUE(perimeter.FillPathList());
    ASSERT_EQ(perimeter.GetCount(), foot.GetTopCurve()->GetCount() + 1);
    std::vector<std::array<double, 2>> ellipse;
    // The samples start at the heel, where Y is smallest, and lie close enough together for the
    // nearest one to stand in for the true distance.
    for (int k = 0; k < 5000; ++k) {
      const double t = 2.0 * M_PI * k / 5000;
      ellipse.push_back({shape.across * std::sin(t), shape.centreY - shape.along * std::cos(t)});
    }
    for (int i = 0; i < perimeter.GetCount(); ++i) {
      const CShortPoint3d& p = perimeter[i];
      // Each point lies the offset (80) outside the ellipse.
      double nearest = 1e9;
      for (const auto& e : ellipse) nearest = std::min(nearest, std::hypot(p.x - e[0], p.y - e[1]));
      // The tolerance takes up the difference between straight outline segments and the curve, as
      // well as the cut to whole units.
      EXPECT_NEAR(nearest, 80.0, 3.0) << i;
      // The sum of the squares is 1 on the ellipse and larger outside it. The distance alone could
      // not tell the two sides apart.
      const double u = p.x / shape.across, v = (p.y - shape.centreY) / shape.along;
      EXPECT_GT(u * u + v * v, 1.0) << "outside";
      EXPECT_LE(p.z, 320);
      EXPECT_GE(p.z, std::min(mill.GetExpandedData()->At(p.x, p.y) + 60, 320));
    }
    CCutHalfPerimeterProcess half(mill, 10, 14);
    ASSERT_TRUE(half.FillPathList());
    const int n = foot.GetTopCurve()->GetCount(), t = foot.GetTop0Index();
    EXPECT_EQ(half.GetCount(), side == 1 ? t : n - t);
    // The right foot's half runs along -X (its medial side), the left foot's along +X.
    for (int i = 1; i + 1 < half.GetCount(); ++i) EXPECT_EQ(half[i].x < 0, side == 1) << i;
  }
}

using MachineRig = tornvik_testing::SmallFootMillRig;

TEST(PerimeterProcess, RunsOnTheMachineAndResumesAfterAStop) {
  MachineRig rig;
  CCutPerimeterProcess perimeter(*rig.mill, 0, 9);
  // The condition reads the live index at each poll, so the checks made before cutting starts
  // answer false.
  CScriptedInterrupt stopSoon([&] { return perimeter.GetCurrentIndex() >= 5; });
  EXPECT_FALSE(perimeter.Execute(stopSoon, rig.mill.get()));
  EXPECT_TRUE(perimeter.IsStopped());
  const int index = perimeter.GetCurrentIndex();
  EXPECT_EQ(index, 5);
  EXPECT_LT(index, perimeter.GetCount() - 1);
  CScriptedInterrupt calm;
  // The same object runs again: its kept index of 5 makes this a resumed run, which must then
  // reach the last point.
  EXPECT_TRUE(perimeter.Execute(calm, rig.mill.get()));
  EXPECT_EQ(perimeter.GetCurrentIndex(), perimeter.GetCount() - 1);
}

TEST(PerimeterProcess, HalfPerimeterSlowsTheStepsAndPutsThemBack) {
  MachineRig rig;
  CBaseStepDelay* delay = rig.Hardware().GetEmbeddedStepDelay();
  ASSERT_NE(delay, nullptr);
  const int32_t minX = delay->GetMinXDelay();
  CCutHalfPerimeterProcess half(*rig.mill, 10, 14);
  CScriptedInterrupt calm;
  EXPECT_TRUE(half.Execute(calm, rig.mill.get()));
  // Read after the run and compared with the value from before it, so this covers the return to
  // the default delays.
  EXPECT_EQ(delay->GetMinXDelay(), minX);
  CCutPerimeterTrimProcess trim(*rig.mill, 91, 100, true);
  EXPECT_TRUE(trim.Execute(calm, rig.mill.get())) << "the trim homes first";
  // With the X switch broken, homing fails, and the trim must abort before it follows any path.
  rig.machine.BreakSwitch(CSimulatedMachineBus::kX, true);
  CCutPerimeterTrimProcess failed(*rig.mill, 91, 100, true);
  EXPECT_FALSE(failed.Execute(calm, rig.mill.get()));
  EXPECT_TRUE(failed.IsStopped());
}

}  // namespace
