/*
 * Runs the milling-step processes against a simulated machine and checks what they leave behind:
 * output latch bits, recorded steps, step counts and the reports in the rig's sink. A test builds
 * a rig, sets distances or breaks a switch where it needs to, and calls Execute directly on its
 * own thread. The rig's mill is passed as the listener and forwards errors and progress to the
 * sink. A scripted interrupt built with a number stops the run; one built without lets it go to
 * its end.
 */
#include "mill/MachineProcesses.h"

#include <gtest/gtest.h>

#include <memory>

#include "mill/ProcessTesting.h"

namespace {

using tornvik_testing::CScriptedInterrupt;
using tornvik_testing::CSetSpeedLoad;
using tornvik_testing::RecordedStep;
using tornvik_testing::SimulatedMillRig;
using Errors = std::vector<std::pair<long, long>>;

// CStepByProcess leaves GetName to derived classes, so the jog tests need this small one to create
// an object.
class CNamedStepBy : public CStepByProcess {
 public:
  using CStepByProcess::CStepByProcess;
  CString GetName() override { return "CNamedStepBy"; }
};

// The simulated machine with its transport away from home.
struct AwayRig : SimulatedMillRig {
  AwayRig() {
    machine.SetDistanceFromHome(CSimulatedMachineBus::kX, 300);
    machine.SetDistanceFromHome(CSimulatedMachineBus::kY, 200);
    machine.SetDistanceFromHome(CSimulatedMachineBus::kZ, 100);
  }
};

TEST(MachineProcesses, NamesAndResume) {
  SimulatedMillRig rig;
  CMill& mill = *rig.mill;
  std::vector<std::unique_ptr<CMillProcess>> processes;
  processes.emplace_back(new CHomeTransportProcess(mill));
  processes.emplace_back(new CHomeZProcess(mill));
  processes.emplace_back(new CPreMillProcess(mill));
  processes.emplace_back(new CMotorProcess(mill, 0, 6));
  processes.emplace_back(new CFinishMillingProcess(mill));
  processes.emplace_back(new CResetMillingProcess(mill));
  processes.emplace_back(new CErrorTestProcess(mill));
  processes.emplace_back(new CRelativeToHomePath(mill, CLongPoint3d{}));
  // Runs parallel to the list above: names[i] belongs to processes[i]. The loop goes by the size
  // of the process list, so a process added there needs its name here at the same place.
  const char* names[] = {"CHomeTransportProcess", "CHomeZProcess",         "CPreMillProcess",
                         "CMotorProcess",         "CFinishMillingProcess", "CResetMillingProcess",
                         "CErrorTestProcess",     "CRelativeToHomePath"};
  for (size_t i = 0; i < processes.size(); ++i) {
    EXPECT_EQ(processes[i]->GetName(), names[i]);
    EXPECT_FALSE(processes[i]->Resume()) << names[i];
  }
}

// In these cases a broken X or Y switch is reported as 242 and a broken Z switch as 241, with 0 as
// the second value. A failed run reports exactly one error and a good run none.
TEST(MachineProcesses, HomingReportsWhichAxisFailed) {
  struct Case {
    CSimulatedMachineBus::Axis broken;  // kZ + 1: none
    int which;                          // 0 home transport, 1 home Z, 2 pre-mill
    bool result;
    Errors errors;
  };
  const auto none = static_cast<CSimulatedMachineBus::Axis>(3);
  const Case cases[] = {
      {none, 0, true, {}},
      {CSimulatedMachineBus::kX, 0, false, {{242, 0}}},
      {CSimulatedMachineBus::kZ, 0, false, {{241, 0}}},
      {none, 1, true, {}},
      {CSimulatedMachineBus::kZ, 1, false, {{241, 0}}},
      {none, 2, true, {}},
      {CSimulatedMachineBus::kY, 2, false, {{242, 0}}},
      {CSimulatedMachineBus::kZ, 2, false, {{241, 0}}},
  };
  for (const Case& c : cases) {
    AwayRig rig;
    if (c.broken != none) rig.machine.BreakSwitch(c.broken, true);
    std::unique_ptr<CMillProcess> process;
    if (c.which == 0) process = std::make_unique<CHomeTransportProcess>(*rig.mill);
    if (c.which == 1) process = std::make_unique<CHomeZProcess>(*rig.mill);
    if (c.which == 2) process = std::make_unique<CPreMillProcess>(*rig.mill);
    CScriptedInterrupt calm;
    EXPECT_EQ(process->Execute(calm, rig.mill.get()), c.result) << c.which << " " << c.broken;
    EXPECT_EQ(rig.sink.errors, c.errors) << c.which << " " << c.broken;
    const unsigned char latch = rig.machine.OutputLatch();
    // A clear vacuum bit means on and a clear park bit means unparked. A pre-mill run that fails
    // in homing ends parked, like the plain homing runs.
    if (c.which == 2 && c.result) {
      EXPECT_EQ(latch & (CMillHardware::kLatchPark | CMillHardware::kLatchVacuum), 0) << "unparked, vacuum on";
    } else {
      EXPECT_NE(latch & CMillHardware::kLatchPark, 0) << "parked after homing";
    }
  }
}

TEST(MachineProcesses, HomeTransportCouldResumeWhileAnAxisIsOffHome) {
  AwayRig rig;
  CHomeTransportProcess home(*rig.mill);
  // Asked before Execute has run at all: the answer comes from where the axes stand, not from an
  // interrupted run.
  EXPECT_TRUE(home.CouldResume());
  CScriptedInterrupt calm;
  ASSERT_TRUE(home.Execute(calm, rig.mill.get()));
  EXPECT_FALSE(home.CouldResume());
}

TEST(MachineProcesses, SpindleStartWaitsForItsSpeedOnTheMachineClock) {
  struct Case {
    bool reaches;
    bool result;
    double seconds;
  };
  // The limit is the spin-up of 2 s plus the 6 extra seconds, the 8 that GetTimeLimit shows after
  // the run. A load one below nominal does not count as up to speed, so that run gives up between
  // 9 and 10 s on the machine clock.
  for (const Case& c : {Case{true, true, 3.0}, Case{false, false, 9.0}}) {
    SimulatedMillRig rig;
    const unsigned char nominal = rig.Hardware().GetNominalRPM();
    delete rig.Hardware().InsertMotorLoad(new CSetSpeedLoad(c.reaches ? nominal : nominal - 1));
    ASSERT_EQ(rig.Hardware().GetMotorSpinup(), 2);
    CMotorProcess motor(*rig.mill, 0, 6);
    CScriptedInterrupt calm;
    const uint64_t t0 = rig.clock.NowMicroseconds();
    EXPECT_EQ(motor.Execute(calm, rig.mill.get()), c.result);
    const double took = static_cast<double>(rig.clock.NowMicroseconds() - t0) / 1e6;
    EXPECT_GE(took, c.seconds);
    EXPECT_LT(took, c.seconds + 1.0);
    const bool motorOn = (rig.machine.OutputLatch() & CMillHardware::kLatchCutMotor) == 0;
    EXPECT_EQ(motorOn, c.result) << "the abort switches the spindle off";
    EXPECT_EQ(motor.GetTimeLimit(), 8);
  }
  SimulatedMillRig stopped;
  CMotorProcess motor(*stopped.mill, 1, 6);
  CScriptedInterrupt stop(0);
  EXPECT_FALSE(motor.Execute(stop, stopped.mill.get())) << "a stop before the start aborts";
}

TEST(MachineProcesses, JogStepsEachAxisItsOwnCount) {
  struct Case {
    long x, y, z;
    std::vector<RecordedStep> steps;
  };
  // In the second case X and Y move together for three steps; then Y has used up its count, and
  // the last two steps equal the X-only steps of the first case. So 5 and -3 take 5 steps, not 8.
  // With no counts the jog succeeds without a step.
  const Case cases[] = {
      {3, 0, 0, std::vector<RecordedStep>(3, RecordedStep{0x01, 0x6F, 0})},
      {5, -3, 0, {{0x09, 0x6B, 0}, {0x09, 0x6B, 0}, {0x09, 0x6B, 0}, {0x01, 0x6F, 0}, {0x01, 0x6F, 0}}},
      {0, 0, -2, {{0x20, 0x7E, 0}, {0x20, 0x7E, 0}}},
      {0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SimulatedMillRig rig;
    auto& delay = rig.RecordSteps();
    CNamedStepBy jog(*rig.mill, c.x, c.y, c.z);
    CScriptedInterrupt calm;
    EXPECT_TRUE(jog.Execute(calm, rig.mill.get()));
    EXPECT_EQ(delay.steps, c.steps) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(jog.StepsLeftX() | jog.StepsLeftY() | jog.StepsLeftZ(), 0);
  }
  SimulatedMillRig rig;
  rig.machine.SetMotorPorts(0, 37, 0);
  CNamedStepBy hundred(*rig.mill, 100, 0, 0);
  CScriptedInterrupt calm;
  // The refused run must leave the counts alone, since the same object then makes its full 100
  // steps.
  EXPECT_FALSE(hundred.Execute(calm, nullptr)) << "a jog needs a listener";
  EXPECT_TRUE(hundred.Execute(calm, rig.mill.get()));
  EXPECT_EQ(rig.machine.StepsMade(CSimulatedMachineBus::kX), 100);
  EXPECT_EQ(rig.machine.StepsMade(CSimulatedMachineBus::kY), 0);
  EXPECT_EQ(rig.machine.StepsMade(CSimulatedMachineBus::kZ), 0);
  EXPECT_EQ(rig.sink.progress.size(), 100u) << "the motor load before every step";
  EXPECT_EQ(rig.sink.progress.back(), rig.Hardware().ReadMotorLoad());
  CNamedStepBy interrupted(*rig.mill, 10, 0, 0);
  CScriptedInterrupt afterFour(4);
  EXPECT_FALSE(interrupted.Execute(afterFour, rig.mill.get()));
  // Of 10 counts 5 are left, so five are used up by the time the stop scripted at 4 ends the jog.
  EXPECT_EQ(interrupted.StepsLeftX(), 5);
}

TEST(MachineProcesses, FinishAndResetAnswerTrueWhateverTheHoming) {
  for (bool reset : {false, true}) {
    AwayRig rig;
    rig.machine.BreakSwitch(CSimulatedMachineBus::kY, true);
    // Switched on first, so that the vacuum bit found set below is the work of the process. The
    // broken Y switch keeps the transport from homing, and the answer is still true.
    rig.Hardware().VacuumOn();
    std::unique_ptr<CMillProcess> p;
    if (reset) {
      p = std::make_unique<CResetMillingProcess>(*rig.mill);
    } else {
      p = std::make_unique<CFinishMillingProcess>(*rig.mill);
    }
    CScriptedInterrupt calm;
    EXPECT_TRUE(p->Execute(calm, rig.mill.get()));
    const unsigned char latch = rig.machine.OutputLatch();
    EXPECT_NE(latch & CMillHardware::kLatchVacuum, 0);
    EXPECT_NE(latch & CMillHardware::kLatchCutMotor, 0);
    if (reset) {
      EXPECT_NE(latch & CMillHardware::kLatchPark, 0);
    }
  }
}

TEST(MachineProcesses, RelativeToHomeMovesStraightToTheTarget) {
  SimulatedMillRig rig;
  auto& delay = rig.RecordSteps();
  CRelativeToHomePath move(*rig.mill, CLongPoint3d{30, -20, 10});
  CScriptedInterrupt calm;
  EXPECT_TRUE(move.Execute(calm, rig.mill.get()));
  int32_t x = 0, y = 0, z = 0;
  rig.Hardware().GetStepCounts(x, y, z);
  EXPECT_EQ((CLongPoint3d{x, y, z}), (CLongPoint3d{30, -20, 10}));
  // The longest axis sets the number of steps: 30 for X, with the 20 of Y and the 10 of Z fitted
  // into them rather than added to make 60.
  ASSERT_EQ(delay.steps.size(), 30u);
  EXPECT_EQ(delay.steps[0].kind, 5);
  EXPECT_EQ(delay.steps[0].request, 0x19);
}

TEST(MachineProcesses, ErrorTestReportsToTheListenerOnly) {
  SimulatedMillRig rig;
  CErrorTestProcess test(*rig.mill);
  CScriptedInterrupt afterThree(3);
  EXPECT_FALSE(test.Execute(afterThree, rig.mill.get()));
  ASSERT_EQ(rig.sink.errors.size(), 1u);
  // The interrupt keeps the indices it was asked with, and the last of them must come back as the
  // error code. So the process has to pass its tick to the interrupt as well as to the listener.
  EXPECT_EQ(afterThree.indices.back(), rig.sink.errors[0].first) << "the last tick is the code";
  EXPECT_GE(rig.sink.errors[0].second, rig.sink.errors[0].first);
  EXPECT_EQ(rig.sink.progress.size(), 3u) << "each new tick as progress";
}

}  // namespace
