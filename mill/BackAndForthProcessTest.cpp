/*
 * Checks the raster in two ways. The geometry tests use a mill that only computes and an
 * elliptical foot of known outline, calling the compute steps directly and comparing each point
 * with the outline and the height grid. The machine tests run Execute on a simulated mill, where
 * scripted interrupts and a replaced motor load bring about stops and a failed spindle reversal.
 */
#include "mill/BackAndForthProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "mill/AnalyticTestFoot.h"
#include "mill/CutOrientation.h"
#include "mill/MachineProcesses.h"
#include "mill/MillData.h"
#include "mill/ProcessTesting.h"
#include "mill/TestMillHardware.h"

namespace {

using tornvik_testing::AnalyticShape;
using tornvik_testing::CAnalyticTestFoot;
using tornvik_testing::CScriptedInterrupt;
using tornvik_testing::SimulatedMillRig;

// The raster as the tool-path engine drives it.
class CEngineRaster : public CCutBackAndForthProcess {
 public:
  using CCutBackAndForthProcess::CCutBackAndForthProcess;
  using CCutBackAndForthProcess::ComputeNextPath;
  using CCutBackAndForthProcess::ComputeTurnPath;
  using CCutBackAndForthProcess::IsRightToLeft;
};

// A negative cut whose passes stop at a given Y.
class CLimitedNegativeCut : public CNegativeCut {
 public:
  explicit CLimitedNegativeCut(short limit) : limit_(limit) {}
  short MaxYDisplacement() const override { return limit_; }

 private:
  short limit_;
};

// A mill that only computes, with the analytic foot and its negative grid.
struct ComputeRig {
  explicit ComputeRig(short side, CCutOrientation* orientation = new CNegativeCut, AnalyticShape shape = {}) {
    mill.SetFootBuilder(new CAnalyticTestFoot(side, shape));
    mill.SetMinThickness(20);
    mill.SetCutOrientation(orientation);
  }
  // The cast holds because the constructor installs a CAnalyticTestFoot; a test that puts another
  // kind of foot into the mill must not call this.
  CAnalyticTestFoot& Foot() { return *static_cast<CAnalyticTestFoot*>(mill.GetFootBuilder()); }
  CMill mill{new CTestMillHardware, true};
};

// Covers both feet, both starting sides and both spans. With a step-over of 40 the pass counts are
// the widths 700, 300 and 400 rounded up to 18, 8 and 10 steps.
TEST(BackAndForthProcess, SetUpFollowsTheFootSideAndSpan) {
  struct Case {
    short foot, side, span;
    short firstX, spacing, endX, passes;
  };
  // Medial width 300, lateral width 400, step-over 40.
  const Case cases[] = {
      {0, 0, 100, 300, -40, -400, 18}, {0, 0, 50, 300, -40, 0, 8},  {0, 1, 100, -400, 40, 300, 18},
      {0, 1, 50, -400, 40, 0, 10},     {1, 0, 100, -300, 40, 400, 18}, {1, 0, 50, -300, 40, 0, 8},
      {1, 1, 100, 400, -40, -300, 18}, {1, 1, 50, 400, -40, 0, 10},
  };
  for (const Case& c : cases) {
    CMill mill(new CTestMillHardware, true);
    auto* foot = new CAnalyticTestFoot(c.foot);
    // The widths must be forced before the raster is built, because its constructor reads them.
    foot->ForceWidths(300, 400);
    mill.SetFootBuilder(foot);
    CCutBackAndForthProcess raster(mill, 40, c.side, c.span, 15, 100);
    const std::string what = std::to_string(c.foot) + "/" + std::to_string(c.side) + "/" + std::to_string(c.span);
    EXPECT_EQ(raster.GetFirstX(), c.firstX) << what;
    EXPECT_EQ(raster.GetCurrentX(), c.firstX) << what;
    EXPECT_EQ(raster.GetPassSpacing(), c.spacing) << what;
    EXPECT_EQ(raster.GetEndX(), c.endX) << what;
    EXPECT_EQ(raster.GetPassCount(), c.passes) << what;
    EXPECT_EQ(raster.GetState(), 0);
    EXPECT_EQ(raster.GetSamplingStep(), 3);
    EXPECT_EQ(raster.GetName(), "CCutBackAndForthProcess");
  }
}

TEST(BackAndForthProcess, RightToLeftAndPercentComplete) {
  CMill mill(new CTestMillHardware, true);
  // Built while the mill has no foot; the raster further down is a new object because the pass
  // layout is fixed at construction.
  CEngineRaster none(mill, 40, 0, 100, 15, 100);
  EXPECT_EQ(none.GetPassCount(), 0) << "no foot model, no passes";
  EXPECT_EQ(none.CalcPercentComplete(), 15) << "no passes answers the start of the range";
  const struct {
    short leftRight, side;
    bool rightToLeft;
  } cases[] = {{2, 2, false}, {1, 1, true}, {0, 0, true}, {0, 1, false}, {1, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(none.IsRightToLeft(c.leftRight, c.side), c.rightToLeft);

  auto* foot = new CAnalyticTestFoot(0);
  foot->ForceWidths(300, 400);
  mill.SetFootBuilder(foot);
  CEngineRaster raster(mill, 40, 0, 100, 15, 100);
  // Computing turns alone is enough to advance the counter; no pass needs to be computed or run.
  for (int i = 0; i < 9; ++i) raster.ComputeTurnPath();
  EXPECT_EQ(raster.GetCurrentPass(), 9);
  // Half of the 18 passes: 9 / 18 x 86 = 43, added to the start at 15.
  EXPECT_EQ(raster.CalcPercentComplete(), 58);
}

// Drives the raster as the engine does and checks every pass and turn.
void CheckEngineRaster(ComputeRig& rig, short stepOver, short side, short limit) {
  CAnalyticTestFoot& foot = rig.Foot();
  CEngineRaster raster(rig.mill, stepOver, side, 100, 15, 100);
  raster.SetSamplingStep(10);
  const short medial = foot.GetMedialWidth(), lateral = foot.GetLateralWidth();
  const short lowY = static_cast<short>(-foot.GetNegativeExtent());
  const short highY = static_cast<short>(foot.GetTotalLength() - foot.GetNegativeExtent());
  // The medial side lies at +X for a left foot and at -X for a right one, so the widths swap ends.
  const short minX = foot.GetLeftRight() == 0 ? -lateral : -medial;
  const short maxX = foot.GetLeftRight() == 0 ? medial : lateral;
  std::vector<short> passX;
  CShortPoint3d lastOfPass{};
  int guard = 0;
  // The guard ends the loop should the pass counter stop advancing; the size check after the loop
  // then fails.
  while (raster.GetCurrentPass() < raster.GetPassCount() && ++guard < 1000) {
    raster.ComputeNextPath();
    const short x = raster.GetCurrentX();
    passX.push_back(x);
    short low = 0, high = 0;
    foot.VertLineIsectBoundary(x, low, high);
    // Repeats the raster's own cap, so the expected high end is the lower of outline and limit.
    if (high > limit) high = limit;
    const int n = raster.GetCount();
    ASSERT_GT(n, 1) << "pass at " << x;
    // The size already counts this pass, so it is odd for the first, third and fifth pass, which
    // run upwards.
    const bool up = passX.size() % 2 == 1;  // the first pass runs from low to high Y
    EXPECT_EQ(raster[0].y, up ? low : high) << x;
    EXPECT_EQ(raster[n - 1].y, up ? high : low) << x;
    for (int i = 0; i < n; ++i) {
      const CShortPoint3d& p = raster[i];
      EXPECT_EQ(p.x, x);
      EXPECT_GE(p.y, lowY);
      EXPECT_LE(p.y, highY);
      EXPECT_LE(p.y, limit);
      EXPECT_EQ(p.z, rig.mill.GetExpandedData()->At(p.x, p.y));
      if (i > 0) {
        const int dy = p.y - raster[i - 1].y;
        EXPECT_GT(up ? dy : -dy, 0);
        EXPECT_LE(std::abs(dy), 10) << "sampling step";
      }
    }
    // Saved now because computing the turn overwrites the point list.
    lastOfPass = raster[n - 1];
    raster.ComputeTurnPath();
    // The last call only advances the counter, so there is no turn to check.
    if (raster.GetCurrentPass() == raster.GetPassCount()) break;
    // The turn runs from the end of the pass to the start of the next one,
    // both on the outline.
    const int t = raster.GetCount();
    ASSERT_GT(t, 1);
    EXPECT_EQ(raster[0].x, lastOfPass.x);
    EXPECT_EQ(raster[0].y, lastOfPass.y);
    short nextLow = 0, nextHigh = 0;
    foot.VertLineIsectBoundary(raster.GetCurrentX(), nextLow, nextHigh);
    if (nextHigh > limit) nextHigh = limit;
    EXPECT_EQ(raster[t - 1].x, raster.GetCurrentX());
    // After an upward pass the turn joins the high ends, after a downward one the low ends.
    EXPECT_EQ(raster[t - 1].y, up ? nextHigh : nextLow);
    for (int i = 0; i < t; ++i) {
      EXPECT_GE(raster[i].x, minX);
      EXPECT_LE(raster[i].x, maxX);
    }
  }
  ASSERT_EQ(static_cast<int>(passX.size()), raster.GetPassCount());
  // The completed fraction is 1, so the whole span of 86 is added.
  EXPECT_EQ(raster.CalcPercentComplete(), 15 + 86);
  const int sign = raster.GetPassSpacing() > 0 ? 1 : -1;
  EXPECT_EQ(std::abs(raster.GetPassSpacing()), stepOver);
  // Leaves out the last gap, since the last pass is placed on the end X and not on the spacing.
  for (size_t k = 1; k + 1 < passX.size(); ++k) EXPECT_EQ(passX[k] - passX[k - 1], sign * stepOver) << k;
  EXPECT_EQ(passX.back(), raster.GetEndX()) << "the last pass lies on the far edge";
  EXPECT_GT(sign * (passX.back() - passX[passX.size() - 2]), 0);
  // With widths 300 and 400 and step-over 40, pass 16 would lie at -340 and the last at -400, a
  // gap of 60, within the 80 allowed here.
  EXPECT_LE(sign * (passX.back() - passX[passX.size() - 2]), 2 * stepOver);
}

TEST(BackAndForthProcess, EnginePatternOnTheAnalyticFoot) {
  for (short footSide : {0, 1}) {
    ComputeRig rig(footSide);
    for (short side : {0, 1}) {
      SCOPED_TRACE(std::to_string(footSide) + "/" + std::to_string(side));
      CheckEngineRaster(rig, 25, side, rig.mill.GetCutOrientation()->MaxYDisplacement());
    }
  }
}

TEST(BackAndForthProcess, PassesStopAtTheLargestYDisplacement) {
  // The ellipse reaches Y = 1300 + 1500 = 2800 at X = 0, so the limit cuts the middle passes
  // short, while those near the edges end below it on the outline.
  ComputeRig rig(0, new CLimitedNegativeCut(2500));
  CheckEngineRaster(rig, 40, 1, 2500);
}

// A small foot on the simulated machine.
struct MachineRig : tornvik_testing::SmallFootMillRig {
  explicit MachineRig(short side) : SmallFootMillRig(side, 60) {}
};

TEST(BackAndForthProcess, RunsOnTheMachineAndResumesAfterAStop) {
  MachineRig rig(0);
  CCutBackAndForthProcess raster(*rig.mill, 20, 1, 100, 15, 100);
  ASSERT_EQ(raster.GetPassCount(), 10);
  // The first run is broken off partway; the second uses the same raster object, which is what
  // lets it resume from the pass it had reached.
  CScriptedInterrupt stopSoon(2000);
  EXPECT_FALSE(raster.Execute(stopSoon, rig.mill.get()));
  EXPECT_TRUE(raster.IsStopped());
  const short pass = raster.GetCurrentPass();
  EXPECT_LT(pass, 10);
  EXPECT_TRUE(rig.Hardware().ZHomed()) << "Z raised after the stop";
  CScriptedInterrupt calm;
  EXPECT_TRUE(raster.Execute(calm, rig.mill.get()));
  EXPECT_EQ(raster.GetCurrentPass(), 10);
  EXPECT_FALSE(rig.sink.progress.empty());
  // The last report comes during the tenth pass, when the counter is 9: 9 / 10 x 86 = 77.4,
  // truncated to 77, plus 15.
  EXPECT_EQ(rig.sink.progress.back(), 92) << "progress counts passes begun: 9 of 10 over 15..100";
}

// A fifth of 10 passes is pass 2; a fifth of 4 truncates to 0, for which no reversal is made
// during the run.
TEST(BackAndForthProcess, MidPassReverseTurnsTheSpindleOnceAtAFifth) {
  struct Case {
    short side;        // foot
    short stepOver;    // 20: 10 passes, 50: 4 passes
    short reversePass; // -1: never
  };
  for (const Case& c : {Case{0, 20, 2}, Case{1, 20, 2}, Case{0, 50, -1}}) {
    MachineRig rig(c.side);
    CCutBackAndForthMidRevProcess raster(*rig.mill, c.stepOver, 1, 100, 15, 100);
    CScriptedInterrupt calm;
    // A fresh raster run does not start the spindle itself, so the test does, in the direction the
    // raster asks for.
    CMotorProcess start(*rig.mill, raster.GetMotorStartDir(), 6);
    ASSERT_TRUE(start.Execute(calm, rig.mill.get()));
    auto& delay = rig.RecordSteps();
    std::vector<std::pair<short, bool>> clockwise;  // pass, spindle clockwise
    // Notes the pass and the spindle's direction at each step, so a reversal at the wrong pass
    // shows up. The callback refers to locals of this loop round and must not outlive them.
    delay.onStep = [&] { clockwise.push_back({raster.GetCurrentPass(), rig.Hardware().MotorIsClockwise() != 0}); };
    EXPECT_TRUE(raster.Execute(calm, rig.mill.get()));
    ASSERT_FALSE(clockwise.empty());
    // Directions are compared with the first one recorded, so the check does not depend on which
    // way the spindle began.
    const bool first = clockwise.front().second;
    for (const auto& [pass, cw] : clockwise) {
      const bool reversed = c.reversePass >= 0 && pass >= c.reversePass;
      EXPECT_EQ(cw, reversed ? !first : first) << "pass " << pass;
    }
    // The counter now equals the pass count, which is past the reverse pass for each of the cases.
    EXPECT_EQ(raster.GetMotorStartDir(), c.side == 0 ? 1 : 0) << "from the reverse pass on, the reversed rule";
  }
}

TEST(BackAndForthProcess, MidPassReverseStopsWhenTheSpindleDoesNotComeBack) {
  MachineRig rig(1);
  CCutBackAndForthMidRevProcess raster(*rig.mill, 20, 1, 100, 15, 100);
  // The replacement load of 0 makes the motor start in the reversal fail. The pointer handed back
  // is deleted here, as the test owns it.
  delete rig.Hardware().InsertMotorLoad(new tornvik_testing::CSetSpeedLoad(0));
  CScriptedInterrupt calm;
  EXPECT_FALSE(raster.Execute(calm, rig.mill.get()));
  // The counter is already 2 because the turn to that pass had been computed, though not yet run,
  // when the reversal failed.
  EXPECT_EQ(raster.GetCurrentPass(), 2) << "stopped where the reversal was due";
  EXPECT_TRUE(raster.IsStopped());
  EXPECT_NE(rig.machine.OutputLatch() & CMillHardware::kLatchCutMotor, 0);
}

}  // namespace
