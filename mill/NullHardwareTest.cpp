/*
 * Checks that the simulated hardware takes on its fixed model, answers its sensors from settable
 * values and spends homing time on the board's clock. Stored configuration is tested for how far
 * it reaches, which is the step delay but not the hardware's own configuration. The last test
 * calls a wide range of operations with a trap as the default port bus to show that none of them
 * writes to it.
 */
#include "mill/NullHardware.h"

#include <gtest/gtest.h>

#include "pellock/PortBus.h"

namespace {

using tornvik::CMemoryMillConfigStore;
using tornvik::MillConfigValues;

// A bus that fails the test on any write.
class CFailingBus : public pellock::CPortBus {
 public:
  unsigned char ReadByte(unsigned short) override { return 0; }
  void WriteByte(unsigned short port, unsigned char value) override {
    // Counted as well as reported, so the test can compare the total with zero at the end.
    ++writes;
    ADD_FAILURE() << "write of " << int(value) << " to port " << port;
  }
  int writes = 0;
};

// Asks to stop from index at_ onwards and counts the calls, which shows how many homing steps ran.
class CStopAt : public CInterrupt {
 public:
  explicit CStopAt(long at) : at_(at) {}
  bool Interrupt(long i) override {
    ++calls;
    return i >= at_;
  }
  int calls = 0;

 private:
  long at_;
};

TEST(NullHardwareTest, InitializeAnswersModel5811) {
  CNullHardware hw(new CMillCircuitBoard(), true);
  // With no store there are no saved delays, so the minimum X delay of 1000 below comes without
  // any stored value.
  hw.SetConfigStore(nullptr);
  hw.Initialize();
  EXPECT_TRUE(hw.IsSimulation());
  EXPECT_EQ(hw.GetSerialNumber(), 6666);
  EXPECT_EQ(hw.GetModelNumber(), 5811);
  EXPECT_TRUE(hw.IsInitialized());
  EXPECT_EQ(hw.GetErrorCode(), 0);
  EXPECT_TRUE(hw.IsSmallMill());
  EXPECT_EQ(hw.GetGuardBand(), 8);
  EXPECT_DOUBLE_EQ(hw.DeltaXStepSize(), 80.0);
  EXPECT_DOUBLE_EQ(hw.DeltaYStepSize(), 40.0);
  EXPECT_NEAR(hw.DeltaZStepSize(), 62.992126, 1e-6);
  EXPECT_FALSE(hw.HasRightFootReversed());
  EXPECT_EQ(typeid(*hw.GetEmbeddedStepDelay()), typeid(CProfilingOffStepDelay));
  EXPECT_EQ(typeid(hw.GetEncoder()), typeid(CMillEncoder));
  EXPECT_EQ(hw.GetNominalRPM(), 12);
  EXPECT_EQ(hw.GetEmbeddedStepDelay()->GetMinXDelay(), 1000);
  EXPECT_EQ(hw.GetXWidth(), 1.5);
  // Motor direction 1: the sensor present at that moment (the plain one)
  // reports not clockwise, so the latch's direction bit is clear.
  EXPECT_EQ(hw.GetOutputLatch() & CMillHardware::kLatchMotorDirection, 0);
}

TEST(NullHardwareTest, StoredDelaysOnlyCompleteTheStepping) {
  MillConfigValues stored;
  stored.XDelay = 1234;
  stored.SerialNumber = 99;
  stored.Origin1[0] = 5;
  // A stored X delay of 0 counts as not set and leaves 1000, whereas 1234 replaces it.
  for (short x : {short{0}, short{1234}}) {
    stored.XDelay = x;
    CNullHardware hw(new CMillCircuitBoard(), true);
    // The store has to be in place before Initialize, which reads it while building the model.
    hw.SetConfigStore(std::make_shared<CMemoryMillConfigStore>(stored));
    hw.Initialize();
    EXPECT_EQ(hw.GetEmbeddedStepDelay()->GetMinXDelay(), x == 0 ? 1000 : 1234);
    MillConfigValues own;
    hw.GetMillConfiguration(own);
    EXPECT_EQ(own.SerialNumber, 0);  // the hardware's own copy is not loaded
    EXPECT_EQ(own.Origin1[0], 0);
  }
}

TEST(NullHardwareTest, SensorsAndPlaneAreFixedAnswers) {
  CNullHardware hw(new CMillCircuitBoard(), true);
  EXPECT_EQ(hw.ReadMotorLoad(), 0);
  EXPECT_EQ(hw.MotorOverloaded(), 0);
  hw.Initialize();
  hw.SetMotorLoad(77);
  hw.SetOverload(3);
  EXPECT_EQ(hw.ReadMotorLoad(), 77);
  EXPECT_EQ(hw.MotorOverloaded(), 3);
  hw.Initialize();  // the settable values survive
  EXPECT_EQ(hw.ReadMotorLoad(), 77);
  EXPECT_EQ(hw.CheckInterlock(), 1);
  // A plane with nonzero coefficients is handed over so that the 0.0 below cannot come from an
  // empty plane.
  const double plane[4] = {0.01, 0.02, 10.0, 0.0};
  hw.UpdateCalibrationPlane(plane);
  EXPECT_EQ(hw.EvalCalPlane(100, 100), 0.0);
  hw.CutMotorOn();  // the interlock is always closed here
  EXPECT_EQ(hw.GetOutputLatch() & CMillHardware::kLatchCutMotor, 0);
}

TEST(NullHardwareTest, HomeAllCenterYSleepsOnTheBoardClockOnly) {
  CNullHardware hw(new CMillCircuitBoard(), true);
  pellock::CClock& clock = hw.GetBoard().Clock();
  uint64_t start = clock.NowMicroseconds();
  EXPECT_EQ(hw.HomeAllCenterY(nullptr), 1);
  // The full 100 steps of 3 ms make 300000 microseconds.
  EXPECT_EQ(clock.NowMicroseconds() - start, 300000u);
  CStopAt stopAtOnce(0);
  start = clock.NowMicroseconds();
  EXPECT_EQ(hw.HomeAllCenterY(&stopAtOnce), 1);
  // The wait comes before the interrupt is asked, so even an immediate stop costs one step of 3
  // ms.
  EXPECT_EQ(clock.NowMicroseconds() - start, 3000u);
  EXPECT_EQ(stopAtOnce.calls, 1);
  CStopAt stopLate(41);
  EXPECT_EQ(hw.HomeAllCenterY(&stopLate), 1);
  // Indexes 0 to 41 are each asked once, which makes 42 calls.
  EXPECT_EQ(stopLate.calls, 42);
}

TEST(NullHardwareTest, NoWriteReachesAnythingButTheNullBus) {
  CFailingBus trap;
  // Installed before the hardware is created, so a board that picked up the default bus would hit
  // the trap.
  pellock::SetDefaultPortBus(&trap);
  {
    // The inner scope destroys the hardware while the trap is still installed, so writes during
    // destruction would be caught too.
    CNullHardware hw(new CMillCircuitBoard(), true);
    EXPECT_EQ(&hw.GetBoard().Bus(), &pellock::NullBus());
    hw.Initialize();
    CStringArray lines;
    hw.ExecuteDiagnostics(lines);
    hw.SetMotorDirection(0);
    hw.CutMotorOn();
    hw.VacuumOn();
    hw.Step(0x05, 0xEB, 1);
    hw.HomeTransport(true, true, true, nullptr);
    hw.HomeAllCenterY(nullptr);
    hw.ResetTransport(true, true, true);
    int32_t segment[3] = {1, 1, 0};
    hw.GetEmbeddedStepDelay()->Delay(hw, 0x01, 0xEF, segment, 5);
    CLongPoint3d point;
    hw.UpdateModelCounts(point);
    hw.SetSerialNumber(1);
    hw.PowerOff();
  }
  // The trap is a local object, so the default must stop pointing at it before the test returns.
  pellock::SetDefaultPortBus(nullptr);
  EXPECT_EQ(trap.writes, 0);
}

}  // namespace
