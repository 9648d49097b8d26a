/*
 * Tests the cut path against a simulated mill. A probe subclass opens the protected stepper and
 * stop calls, a recording delay captures each step's direction and mask, and scripted interrupts
 * stop the work after a chosen number of questions. Most cases call Execute first, because it only
 * binds the interrupt and listener, and then run the part under test themselves. Fresh rigs
 * matter: the stepper starts from the machine's counts, so earlier moves would change the expected
 * steps.
 */
#include "mill/CutPathProcess.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "mill/AnalyticTestFoot.h"
#include "mill/CutOrientation.h"
#include "mill/ProcessTesting.h"
#include "mill/TestMillHardware.h"

namespace {

using tornvik_testing::CAnalyticTestFoot;
using tornvik_testing::CScriptedInterrupt;
using tornvik_testing::RecordedStep;
using tornvik_testing::SimulatedMillRig;

class CProbePath : public CCutPathProcess {
 public:
  using CCutPathProcess::CCutPathProcess;
  using CCutPathProcess::AbortCutting;
  using CCutPathProcess::CheckAndPostInterlockError;
  using CCutPathProcess::StepBetweenSteps;
  CString GetName() override { return "CProbePath"; }
  // Create sizes the list first, since the loop assigns to existing points.
  void SetPath(std::initializer_list<CShortPoint3d> points) {
    Create(static_cast<int>(points.size()));
    int i = 0;
    for (const CShortPoint3d& p : points) (*this)[i++] = p;
  }
};

// An orientation that builds nothing and answers the hardware's origins.
class CPlainOrientation : public CCutOrientation {
 public:
  // Keeps the mill, which the base class needs to find the hardware's origins.
  short Preprocess(CMill* mill) override {
    m_mill = mill;
    return 0;
  }
};

TEST(CutPathProcess, StepperSpreadsTheAxisStepsAndHoldsTheDirection) {
  struct Case {
    CLongPoint3d to;
    std::vector<RecordedStep> steps;
  };
  // Each entry gives the direction byte and the step mask. X, Y and Z clear 0x10, 0x04 and 0x01 of
  // 0x7F, so X alone is 0x6F and X with Y is 0x6B. Moving Z down turns direction 0x15 into 0x25,
  // while the idle axes keep their forward bits.
  const Case cases[] = {
      {{10, 0, 0}, std::vector<RecordedStep>(10, RecordedStep{0x15, 0x6F, 0})},
      // Y's accumulator (32768 + a third of 65536 per step) passes 65536 in
      // the second step only.
      {{3, 1, 0}, {{0x15, 0x6F, 0}, {0x15, 0x6B, 0}, {0x15, 0x6F, 0}}},
      {{0, 0, -2}, {{0x25, 0x7E, 0}, {0x25, 0x7E, 0}}},
      {{0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    // A new rig for each case puts the machine back at zero.
    SimulatedMillRig rig;
    auto& delay = rig.RecordSteps();
    CProbePath path(*rig.mill, 1, 0, 100);
    CScriptedInterrupt interrupt;
    path.Execute(interrupt, nullptr);
    CLongPoint3d from, to = c.to;
    EXPECT_EQ(path.StepBetweenSteps(from, to, &delay), static_cast<long>(c.steps.size()));
    EXPECT_EQ(delay.steps, c.steps) << c.to.x << "," << c.to.y << "," << c.to.z;
  }
}

TEST(CutPathProcess, SegmentsStartWhereTheMachineIsAndStopAtTheInterrupt) {
  SimulatedMillRig rig;
  auto& delay = rig.RecordSteps();
  CProbePath path(*rig.mill, 1, 0, 100);
  CScriptedInterrupt stopAfterFour(4);
  path.Execute(stopAfterFour, nullptr);
  CLongPoint3d from, to{0, 10, 0};
  // The interrupt lets four questions pass and stops at the fifth, which comes before the fifth
  // step.
  EXPECT_EQ(path.StepBetweenSteps(from, to, &delay), 4);
  int32_t x = 0, y = 0, z = 0;
  rig.Hardware().GetStepCounts(x, y, z);
  EXPECT_EQ(y, 4);
  // The next segment asks from (0, 0, 0) but the machine stands at Y 4.
  CScriptedInterrupt calm;
  // Binds a new interrupt, as the old one would go on stopping the path.
  path.Execute(calm, nullptr);
  delay.steps.clear();
  CLongPoint3d again, same{0, 4, 0};
  // The target equals the real position, so no step is due although the given start is zero.
  EXPECT_EQ(path.StepBetweenSteps(again, same, &delay), 0);
  EXPECT_TRUE(delay.steps.empty());
}

TEST(CutPathProcess, PointsConvertToStepsFromTheOrigin) {
  auto* hardware = new CTestMillHardware;  // 80 / 40 / 63 steps per mm
  hardware->UpdateOrigin1(CLongPoint3d{100, 200, 300});
  CMill mill(hardware, true);
  // Built before the mill has an orientation, so its origin stays zero.
  CProbePath noOrigin(mill, 1, 0, 100);
  CLongPoint3d steps;
  noOrigin.ConvertToSteps(13, -13, 10, steps);
  // In X (1040 + 5) / 10 is cut to 104, in Y (-520 + 5) / 10 to -51, and in Z (630 + 5) / 10 to
  // 63.
  EXPECT_EQ(steps, (CLongPoint3d{104, -51, 63}));  // trunc((p x steps + 5) / 10)
  mill.SetFootBuilder(new CAnalyticTestFoot(0));
  mill.SetCutOrientation(new CPlainOrientation);
  // A new path is needed here, because the origin is read only in the constructor.
  CProbePath path(mill, 1, 0, 100);
  path.ConvertToSteps(13, -13, 10, steps);
  // 104 + 100 and -51 + 200; Z keeps its 63 although the origin's Z is 300.
  EXPECT_EQ(steps, (CLongPoint3d{204, 149, 63})) << "X and Y are counted from the origin";
  path.SetPath({{0, 0, 0, 0}, {10, 20, 30, 0}});
  CLongPoint3d a, b;
  path.CalculateCutPath(0, a, b);
  EXPECT_EQ(a, (CLongPoint3d{100, 200, 0}));
  // X is 80 + 100, Y is 80 + 200, and Z is 1895 / 10 cut to 189.
  EXPECT_EQ(b, (CLongPoint3d{180, 280, 189}));
  EXPECT_EQ(path.ExecuteSimCutPath(0), 0);
}

TEST(CutPathProcess, PercentCompleteAndItsReports) {
  SimulatedMillRig rig;
  CProbePath path(*rig.mill, 1, 20, 59);
  EXPECT_EQ(path.CalcPercentComplete(), 20) << "an empty path answers the start of its range";
  path.Create(101);
  path.SetCurrentIndex(50);
  // 50 / 101 of the span of 40 is 19.8, cut to 19 and added to 20.
  EXPECT_EQ(path.CalcPercentComplete(), 39);
  path.SetCurrentIndex(101);
  // One past the range's end, at an index IteratePath does not reach: it stops at 100 for 101
  // points.
  EXPECT_EQ(path.CalcPercentComplete(), 60);

  path.Update(0);
  EXPECT_TRUE(rig.sink.progress.empty()) << "no listener yet";
  CScriptedInterrupt calm;
  path.Execute(calm, rig.mill.get());
  path.SetCurrentIndex(50);
  path.Update(0);
  path.Update(0);
  // 52 / 101 of 40 is 20.6, which gives 40, the next percentage after 39.
  path.SetCurrentIndex(52);
  path.Update(0);
  EXPECT_EQ(rig.sink.progress, (std::vector<int>{39, 40})) << "an unchanged percentage is not posted again";
  EXPECT_EQ(CCutPathProcess::m_CutThreadInfo.Percent(), 40);
}

TEST(CutPathProcess, IteratesThePathAndResumesWhereItStopped) {
  SimulatedMillRig rig;
  rig.RecordSteps();
  CProbePath path(*rig.mill, 1, 0, 99);
  path.SetPath({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}});
  CScriptedInterrupt never;
  path.Execute(never, rig.mill.get());
  // Four points make three segments, and the answer is the index of the last point.
  EXPECT_EQ(path.IteratePath(), 3);
  EXPECT_EQ(path.GetCurrentIndex(), 3);
  // The index is divided by the number of points, not segments, so the reports are 1/4, 2/4 and
  // 3/4 of 100.
  EXPECT_EQ(rig.sink.progress, (std::vector<int>{25, 50, 75}));

  SimulatedMillRig still;  // a machine at home: the zero points need no step
  CProbePath stopped(*still.mill, 1, 0, 99);
  stopped.SetPath({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  CScriptedInterrupt afterOne(1);  // zero-length segments ask only after each segment
  stopped.Execute(afterOne, nullptr);
  // The first segment's question passes and the second one's stops the loop, with the index
  // already at 2.
  EXPECT_EQ(stopped.IteratePath(), 2);
  CScriptedInterrupt calm;
  stopped.Execute(calm, nullptr);
  EXPECT_EQ(stopped.IteratePath(), 3) << "continues from the kept index";
}

TEST(CutPathProcess, StopLeavesTheMachineSafeAndAllowsOneResume) {
  SimulatedMillRig rig;
  std::vector<unsigned char> latchAtError;
  // Captures the latch at the moment of the report, since looking after the call could not show
  // which came first.
  rig.sink.onError = [&] { latchAtError.push_back(rig.machine.OutputLatch()); };
  CProbePath path(*rig.mill, 1, 0, 100);
  // With the interlock open there is an error to report, both here and in the stop below.
  rig.machine.SetInterlockClosed(false);
  path.CheckAndPostInterlockError();
  EXPECT_TRUE(rig.sink.errors.empty()) << "nothing before a listener is set";

  CScriptedInterrupt calm;
  path.Execute(calm, rig.mill.get());
  rig.Hardware().VacuumOn();
  rig.Hardware().CutMotorOn();
  path.AbortCutting();
  EXPECT_EQ(rig.sink.errors, (std::vector<std::pair<long, long>>{{240, 1}}));
  ASSERT_EQ(latchAtError.size(), 1u);
  // A set bit means the output is off, so both bits must be set.
  EXPECT_EQ(latchAtError[0] & (CMillHardware::kLatchCutMotor | CMillHardware::kLatchVacuum),
            CMillHardware::kLatchCutMotor | CMillHardware::kLatchVacuum)
      << "vacuum and cut motor are off before the report";
  EXPECT_TRUE(rig.Hardware().ZHomed());
  EXPECT_TRUE(path.CouldResume());

  // The interlock is closed again before the machine is asked to go on.
  rig.machine.SetInterlockClosed(true);
  EXPECT_TRUE(path.Resume());
  EXPECT_EQ(rig.Hardware().GetOutputLatch() & CMillHardware::kLatchVacuum, 0) << "vacuum back on";
  EXPECT_EQ(rig.Hardware().GetOutputLatch() & CMillHardware::kLatchPark, 0) << "transport unparked";
  // The first Resume cleared the stopped flag, so a second one is refused.
  EXPECT_FALSE(path.Resume());
  EXPECT_FALSE(path.CouldResume());
}

TEST(CutPathProcess, MotorStartDirectionFollowsTheFoot) {
  SimulatedMillRig rig;
  // Built while the mill has no foot, and it keeps that state when the mill gets one later.
  CProbePath none(*rig.mill, 1, "no range");
  EXPECT_EQ(none.GetMotorStartDir(), 1);
  CScriptedInterrupt calm;
  EXPECT_FALSE(none.RestartCutting(calm, nullptr)) << "no foot model, no restart";
  EXPECT_EQ(none.CalcPercentComplete(), 0);
  rig.mill->SetFootBuilder(new CAnalyticTestFoot(0));
  EXPECT_EQ(CProbePath(*rig.mill, 1, 0, 1).GetMotorStartDir(), 0);
  // The foot pointer is taken at construction, so each foot is checked with a new path.
  rig.mill->SetFootBuilder(new CAnalyticTestFoot(1));
  EXPECT_EQ(CProbePath(*rig.mill, 1, 0, 1).GetMotorStartDir(), 1);
}

TEST(CutPathProcess, EncodersVerifyThePositionOfEachAxis) {
  SimulatedMillRig rig(4210);  // a mill with encoders, 80 and 40 steps per mm
  CProbePath path(*rig.mill, 1, 0, 100);
  CScriptedInterrupt calm;
  path.Execute(calm, nullptr);
  // The machine really moves 2.5 mm in X and -3 mm in Y; each case then claims a position to
  // compare with that.
  CLongPoint3d from, to{200, -120, 0};
  path.StepBetweenSteps(from, to, nullptr);
  // A claim of 300 X steps is 3.75 mm, 1.25 off and so an error, while 280 is exactly 1 mm off and
  // passes. In Y, -40 steps claim -1 mm, which is 2 mm off.
  const struct {
    CLongPoint3d steps;
    int xErrors, yErrors;
  } cases[] = {
      {{200, -120, 0}, 0, 0},
      {{280, -120, 0}, 0, 0},   // 1 mm off: still within
      {{300, -120, 0}, 1, 0},   // the X encoder counts against the X steps
      {{-200, -120, 0}, 1, 0},
      {{200, -40, 0}, 0, 1},
      {{200, 120, 0}, 0, 1},
  };
  for (const auto& c : cases) {
    // The counters add up across calls, so each case starts them from zero.
    path.ResetPositionErrors();
    CLongPoint3d steps = c.steps;
    path.EncoderVerifyPosition(&steps);
    EXPECT_EQ(path.GetXPositionErrors(), c.xErrors) << c.steps.x << "," << c.steps.y;
    EXPECT_EQ(path.GetYPositionErrors(), c.yErrors) << c.steps.x << "," << c.steps.y;
  }
}

}  // namespace
