// Homing and stepping of the hardware model against the simulated machine.

#include <gtest/gtest.h>

#include "mill/MillHardware.h"
#include "mill/SimulatedMachineBus.h"
#include "mill/SimulatedMillTesting.h"

namespace {

using Axis = CSimulatedMachineBus;

class CStopAfter : public CInterrupt {
 public:
  explicit CStopAfter(int calls) : left_(calls) {}
  bool Interrupt(long) override { return left_-- <= 0; }

 private:
  int left_;
};

// A mill of the given model on the simulated machine, initialized, with the
// axes placed at the given distances from their switches.
class HomingTest : public ::testing::Test {
 protected:
  void Start(short model, int64_t x, int64_t y, int64_t z) {
    hw_ = tornvik_testing::StartSimulatedMill(machine_, clock_, model);
    ASSERT_TRUE(hw_->IsInitialized());
    machine_.SetDistanceFromHome(Axis::kX, x);
    machine_.SetDistanceFromHome(Axis::kY, y);
    machine_.SetDistanceFromHome(Axis::kZ, z);
  }
  std::vector<int> Counts() const {
    int32_t x, y, z;
    hw_->GetStepCounts(x, y, z);
    return {x, y, z};
  }
  std::vector<int64_t> Distances() const {
    return {machine_.DistanceFromHome(Axis::kX), machine_.DistanceFromHome(Axis::kY),
            machine_.DistanceFromHome(Axis::kZ)};
  }
  bool Parked() const { return (machine_.OutputLatch() & CMillHardware::kLatchPark) != 0; }

  CSimulatedMachineBus machine_;
  pellock::CFakeClock clock_;
  std::unique_ptr<CMillHardware> hw_;
};

TEST_F(HomingTest, HomesAllAxesToTheirSwitchEdges) {
  for (short model : {4010, 4210}) {  // the large mill and the small mill with encoders
    Start(model, 500, 300, 200);
    EXPECT_EQ(hw_->HomeTransport(true, true, true, nullptr), 1) << model;
    EXPECT_EQ(Distances(), (std::vector<int64_t>{0, 0, 0}));
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 480}));
    EXPECT_TRUE(Parked());
    EXPECT_TRUE(hw_->XHomed() && hw_->YHomed() && hw_->ZHomed());
  }
}

TEST_F(HomingTest, PartialHomingAndAxesOnTheirSwitches) {
  Start(4010, 0, 0, 50);
  hw_->GetEmbeddedTransportControl()->xCount = 77;
  // X on its switch moves away until the switch opens.
  EXPECT_EQ(hw_->HomeTransport(true, false, false, nullptr), 1);
  EXPECT_EQ(machine_.DistanceFromHome(Axis::kX), 1);
  EXPECT_EQ(Counts()[0], 0);
  EXPECT_FALSE(Parked());
  // Y on its switch does not move, but its count is zeroed.
  hw_->GetEmbeddedTransportControl()->yCount = 5;
  const int64_t ySteps = machine_.StepsMade(Axis::kY);
  EXPECT_EQ(hw_->HomeTransport(false, true, false, nullptr), 1);
  EXPECT_EQ(machine_.StepsMade(Axis::kY), ySteps);
  EXPECT_EQ(Counts()[1], 0);
  // Z off its switch is not backed off, only raised.
  EXPECT_EQ(hw_->BackZOffHome(10, nullptr), 0);
  EXPECT_EQ(hw_->HomeZTransport(nullptr), 50);
  // On its switch, Z is first backed off, then raised again.
  EXPECT_EQ(hw_->HomeZTransport(nullptr), 1);
  EXPECT_EQ(machine_.DistanceFromHome(Axis::kZ), 0);
}

TEST_F(HomingTest, SearchesGiveUpAfterTheirLength) {
  Start(4010, 10, 10, 10);
  EXPECT_EQ(hw_->XYSearchSteps(), 15849);
  EXPECT_EQ(hw_->ZSearchSteps(), 5670);
  machine_.BreakSwitch(Axis::kY, true);
  hw_->GetEmbeddedTransportControl()->yCount = 9;
  EXPECT_EQ(hw_->HomeTransport(false, true, false, nullptr), 0);
  EXPECT_EQ(machine_.StepsMade(Axis::kY), 15849);
  EXPECT_EQ(Counts()[1], 9 - 15849);  // the steps are counted, nothing is reset
  EXPECT_TRUE(Parked());

  machine_.BreakSwitch(Axis::kZ, true);
  EXPECT_EQ(hw_->HomeZTransport(nullptr), -1);
  EXPECT_EQ(machine_.StepsMade(Axis::kZ), 5670);
  EXPECT_FALSE(hw_->SetHomeZCount(nullptr));
  EXPECT_EQ(hw_->HomeTransport(true, true, true, nullptr), 0);
  EXPECT_TRUE(Parked());

  // Z stuck far beyond its switch never leaves it.
  machine_.BreakSwitch(Axis::kZ, false);
  machine_.SetDistanceFromHome(Axis::kZ, -100000);
  EXPECT_EQ(hw_->BackZOffHome(hw_->ZSearchSteps(), nullptr), -1);
}

TEST_F(HomingTest, StopRequestsEndEverySearch) {
  Start(4010, 500, 300, 200);
  CStopAfter stopNow(0);
  EXPECT_EQ(hw_->HomeZTransport(&stopNow), -1);
  EXPECT_EQ(machine_.StepsMade(Axis::kZ), 0);
  CStopAfter stopLater(100);
  hw_->GetEmbeddedTransportControl()->xCount = 3;
  EXPECT_EQ(hw_->HomeTransport(true, true, false, &stopLater), 0);
  EXPECT_EQ(machine_.StepsMade(Axis::kX), 100);
  EXPECT_EQ(Counts()[0], -97);  // the steps made are counted, nothing reset
  EXPECT_TRUE(Parked());
}

TEST_F(HomingTest, HomeAllCenterYMovesYToTheCentre) {
  Start(4010, 500, 300, 200);
  EXPECT_EQ(hw_->HomeAllCenterY(nullptr), 1);
  EXPECT_EQ(Distances(), (std::vector<int64_t>{0, 4800, 0}));
  EXPECT_EQ(Counts(), (std::vector<int>{0, 4800, 480}));
  EXPECT_TRUE(Parked());
  // A stop during the centring parks and keeps the steps made.
  machine_.SetDistanceFromHome(Axis::kX, 1);
  machine_.SetDistanceFromHome(Axis::kY, 100);
  machine_.SetDistanceFromHome(Axis::kZ, 1);
  CStopAfter stop(1 + 100 + 10);  // Z once, X and Y 100 times, then 10 centring steps
  EXPECT_EQ(hw_->HomeAllCenterY(&stop), 0);
  EXPECT_EQ(Counts()[1], 11);
  EXPECT_TRUE(Parked());
}

TEST_F(HomingTest, RelativeMovesKeepCountsAndMachineTogether) {
  Start(4010, 5, 0, 0);
  ASSERT_EQ(hw_->HomeTransport(true, true, true, nullptr), 1);
  hw_->UnparkTransport();
  const auto move = [&](unsigned char dir, unsigned char mask, int steps) {
    for (int i = 0; i < steps; ++i) hw_->Step(dir, mask, 0);
  };
  move(kRequestXForward | kRequestYForward | kRequestZDown, 0xEA, 100);
  move(kRequestXBackward, 0xEF, 40);
  move(kRequestZUp, 0xFE, 30);
  EXPECT_EQ(Counts(), (std::vector<int>{60, 100, 480 - 70}));
  EXPECT_EQ(Distances(), (std::vector<int64_t>{60, 100, 70}));
  EXPECT_DOUBLE_EQ(hw_->XPosition(), 60 / 80.0);
  EXPECT_DOUBLE_EQ(hw_->YPosition(), 100 / 40.0);
  // The step port rests with every step line high.
  EXPECT_EQ(machine_.StepLatch() & 0x15, 0x15);
}

TEST_F(HomingTest, EncoderCountsReplaceTheModelCounts) {
  Start(4210, 5, 0, 0);  // small mill with encoders, half stepping
  ASSERT_EQ(hw_->HomeTransport(true, true, true, nullptr), 1);
  for (int i = 0; i < 100; ++i) hw_->Step(kRequestXBackward | kRequestYForward, 0xEB, 1);
  EXPECT_EQ(Counts()[0], -100);
  EXPECT_EQ(machine_.DistanceFromHome(Axis::kX), 100);
  double x, y, z;
  hw_->ReadEncoderDistance(x, y, z);
  EXPECT_DOUBLE_EQ(x, 100 / 80.0);
  EXPECT_DOUBLE_EQ(y, 100 / 40.0);
  // The machine lost three X steps: the encoders tell.
  machine_.SetDistanceFromHome(Axis::kX, 103);
  CLongPoint3d point{-102, 0, 0};
  hw_->UpdateModelCounts(point);
  EXPECT_EQ(Counts(), (std::vector<int>{-103, 100, 480}));
  EXPECT_EQ(point, (CLongPoint3d{-102, 100, 480}));  // x within 1 is kept
  point = {0, 0, 0};
  hw_->UpdateModelCounts(point);
  EXPECT_EQ(point.x, -103);
  // With a plane the Z count follows the Z encoder.
  const double plane[4] = {0.0, 0.0, 10.0, 0.0};
  hw_->UpdateCalibrationPlane(plane);
  for (int i = 0; i < 63; ++i) hw_->Step(kRequestZDown, 0xFE, 1);
  hw_->UpdateModelCounts(point);
  EXPECT_EQ(Counts()[2], static_cast<int>((10.0 - 63 / (1600 / 25.4)) * (1600 / 25.4) + 0.5));
}

TEST_F(HomingTest, MillsWithoutEncodersKeepTheirCounts) {
  Start(4010, 0, 0, 0);
  ASSERT_EQ(hw_->HomeTransport(true, true, true, nullptr), 1);
  for (int i = 0; i < 25; ++i) hw_->Step(kRequestXForward, 0xEF, 1);
  CLongPoint3d point{0, 7, 7};
  hw_->UpdateModelCounts(point);
  EXPECT_EQ(Counts(), (std::vector<int>{25, 0, 480}));
  EXPECT_EQ(point, (CLongPoint3d{25, 0, 480}));
}

TEST_F(HomingTest, ZCountFromThePlaneAndTheOrigin) {
  Start(4010, 0, 0, 0);
  hw_->ResetTransport(false, false, true);
  EXPECT_EQ(Counts()[2], 480);
  const double plane[4] = {0.01, 0.02, 10.0, 0.0};
  hw_->UpdateCalibrationPlane(plane);
  hw_->GetEmbeddedTransportControl()->xCount = 8000;  // 100 mm
  hw_->GetEmbeddedTransportControl()->yCount = 4000;  // 100 mm
  hw_->HomeZCount();
  EXPECT_EQ(Counts()[2], static_cast<int>(7.0 * (1600 / 25.4) + 0.5));
  hw_->ResetTransport(true, true, true);
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, static_cast<int>(10.0 * (1600 / 25.4) + 0.5)}));
  ASSERT_TRUE(hw_->SetHomeZCount(nullptr));
  hw_->GetEmbeddedTransportControl()->xCount = 123;
  hw_->SetOrigin();
  CLongPoint3d origin;
  hw_->GetOrigin1(origin);
  EXPECT_EQ(origin, (CLongPoint3d{123, 0, 2016}));
}

TEST_F(HomingTest, BoardMemoryAndSensorsOverThePorts) {
  machine_.SetMemoryWord(20, 4511);  // the older layout; a T-board mill
  machine_.SetMemoryWord(0, 12);
  machine_.SetTBoard(0x5A, 3);
  hw_ = std::make_unique<CMillHardware>(new CMillCircuitBoard(machine_, clock_, 0x308), true);
  hw_->SetConfigStore(nullptr);
  hw_->Initialize();
  EXPECT_EQ(hw_->GetSerialNumber(), 12);
  EXPECT_EQ(hw_->GetModelNumber(), 4511);
  EXPECT_EQ(machine_.MemoryWord(20), 6969);
  EXPECT_EQ(machine_.MemoryWord(64), 4511);
  EXPECT_EQ(machine_.LastWrite(869), 15);  // half stepping's microstep code
  EXPECT_EQ(hw_->ReadMotorLoad(), 180);
  EXPECT_EQ(hw_->MotorOverloaded(), 1);
  EXPECT_EQ(hw_->GetMotorSpinup(), 6);
  machine_.RefuseMemoryWrites(true);
  hw_->SetSerialNumber(99);
  EXPECT_EQ(hw_->GetErrorCode(), 5);
  EXPECT_EQ(hw_->GetSerialNumber(), 12);
  machine_.SetInterlockClosed(false);
  EXPECT_EQ(hw_->CheckInterlock(), 0);
}

}  // namespace
