/*
 * Checks the probing and the plane fit on a simulated machine. The fixture's Probe sets the
 * transport's step counts and the Z distance directly, without moves, and then lets AddCalPoint
 * make the Z travel to the switch. Distances are whole steps, so heights and coefficients are
 * compared with tolerances, which are tightest where a test avoids that rounding.
 */
#include "mill/MillCalibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mill/MillHardware.h"
#include "mill/SimulatedMachineBus.h"
#include "mill/SimulatedMillTesting.h"

namespace {

// Probes on the simulated machine: the table height at a point is the Z
// travel to the switch.
class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hw_ = tornvik_testing::StartSimulatedMill(machine_, clock_, 4010);
  }
  // Places the transport at x, y mm with the table z mm below the Z switch.
  short Probe(double x, double y, double z, int plate = 0) {
    hw_->GetEmbeddedTransportControl()->xCount = static_cast<int32_t>(x * hw_->DeltaXStepSize());
    hw_->GetEmbeddedTransportControl()->yCount = static_cast<int32_t>(y * hw_->DeltaYStepSize());
    // The plate's share is taken off because AddCalPoint adds it back: z = 10 with a plate of 16
    // puts the switch 8.4 mm away.
    machine_.SetDistanceFromHome(CSimulatedMachineBus::kZ,
                                 std::llround((z - plate / 10.0) * hw_->DeltaZStepSize()));
    return calibration_.AddCalPoint(*hw_, plate);
  }

  CSimulatedMachineBus machine_;
  pellock::CFakeClock clock_;
  std::unique_ptr<CMillHardware> hw_;
  CMillCalibration calibration_;
};

// The points lie on z = 10 - 0.01 x - 0.02 y, which is 7 at (100, 100), so the fourth probe is on
// the same plane.
TEST_F(CalibrationTest, FitsThePlaneThroughTheProbes) {
  EXPECT_EQ(Probe(0, 0, 10, 16), 1);
  EXPECT_EQ(Probe(100, 0, 9), 2);
  EXPECT_EQ(Probe(0, 100, 8), 3);
  EXPECT_FALSE(calibration_.PlaneMade());  // fitted already, but not yet "made"
  double plane[4];
  calibration_.GetPlane(plane);
  EXPECT_NEAR(plane[0], 0.01, 1e-4);
  EXPECT_NEAR(plane[1], 0.02, 1e-4);
  EXPECT_NEAR(plane[2], 10.0, 1e-2);
  EXPECT_EQ(plane[3], 0.0);
  EXPECT_NEAR(calibration_.GetPoint(0).z, 10.0, 1e-2);
  hw_->UpdateCalibrationPlane(plane);
  EXPECT_NEAR(hw_->EvalCalPlane(100, 100), 7.0, 1e-2);
  EXPECT_EQ(Probe(100, 100, 7), 4);
  EXPECT_TRUE(calibration_.PlaneMade());
}

TEST_F(CalibrationTest, ExactPlaneOfExactPoints) {
  // Z on its switch travels one step back down and up again; the plate
  // thickness carries the height.
  for (int i = 0; i < 3; ++i) {
    const double xs[3] = {0, 100, 0}, ys[3] = {0, 0, 100}, zs[3] = {10, 9, 8};
    hw_->GetEmbeddedTransportControl()->xCount = static_cast<int32_t>(xs[i] * hw_->DeltaXStepSize());
    hw_->GetEmbeddedTransportControl()->yCount = static_cast<int32_t>(ys[i] * hw_->DeltaYStepSize());
    machine_.SetDistanceFromHome(CSimulatedMachineBus::kZ, 0);
    calibration_.AddCalPoint(*hw_, static_cast<int>(zs[i] * 10));
  }
  double plane[4];
  calibration_.GetPlane(plane);
  EXPECT_NEAR(plane[0], 0.01, 1e-12);
  EXPECT_NEAR(plane[1], 0.02, 1e-12);
  // The one step of travel is added to the three heights alike, so it raises c by one step and
  // leaves a and b as they were.
  EXPECT_NEAR(plane[2], 10.0 + 1 / hw_->DeltaZStepSize(), 1e-12);
}

// The first three points lie on x = y, where the determinant vanishes and the plane keeps its
// starting zeros. The fourth is off that line and makes the fit possible.
TEST_F(CalibrationTest, CollinearProbesKeepThePreviousPlane) {
  Probe(0, 0, 10);
  Probe(50, 50, 9);
  Probe(100, 100, 8);
  double plane[4];
  calibration_.GetPlane(plane);
  EXPECT_EQ((std::vector<double>(plane, plane + 4)), (std::vector<double>{0, 0, 0, 0}));
  Probe(100, 0, 9);
  calibration_.GetPlane(plane);
  EXPECT_NE(plane[2], 0.0);
}

TEST_F(CalibrationTest, FailedProbeIsNotRecorded) {
  Probe(0, 0, 10);
  machine_.BreakSwitch(CSimulatedMachineBus::kZ, true);
  EXPECT_EQ(Probe(100, 0, 9), CMillCalibration::kProbeFailed);
  EXPECT_EQ(calibration_.GetPointsAdded(), 1);
  machine_.BreakSwitch(CSimulatedMachineBus::kZ, false);
  // The failed probe used up no slot, so this one becomes point 1.
  EXPECT_EQ(Probe(100, 0, 9), 2);
  EXPECT_NEAR(calibration_.GetPoint(1).x, 100.0, 1e-9);
}

TEST_F(CalibrationTest, CapacityAndReset) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Probe(i * 10.0, (i % 3) * 20.0, 10), i + 1);
  const int writes = machine_.WriteCount();
  const CDoublePoint3d last = calibration_.GetPoint(9);
  EXPECT_EQ(Probe(200, 200, 5), 0);
  EXPECT_EQ(machine_.WriteCount(), writes);  // the hardware was not touched
  EXPECT_EQ(calibration_.GetPoint(9).x, last.x);
  calibration_.Reset();
  double plane[4];
  calibration_.GetPlane(plane);
  EXPECT_EQ(plane[2], 0.0);
  // Reset keeps the list but starts again at slot 0, so this point replaces the old first one.
  EXPECT_EQ(Probe(5, 5, 10), 1);
  EXPECT_NEAR(calibration_.GetPoint(0).x, 5.0, 1e-9);
}

}  // namespace
