/*
 * Tests who frees what the mill works with: hardware set with true belongs to the mill, with false
 * to the caller, and a stolen foot model goes back to the caller. A wrong owner would mostly show
 * as a double free or a leak and not as a failed expectation.
 */
#include "mill/Mill.h"

#include <gtest/gtest.h>

#include "mill/CutOrientation.h"
#include "mill/MillData.h"
#include "mill/TestMillHardware.h"
#include "morvell/TestSyntheticFeet.h"

namespace {

TEST(Mill, BuildsItsOwnHardwareOrTakesTheGivenOne) {
  CMill own;
  ASSERT_NE(own.GetHardware(), nullptr);
  EXPECT_FALSE(own.GetHardware()->IsSimulation());
  auto* simulated = new CTestMillHardware;
  own.SetHardware(simulated, true);
  EXPECT_EQ(own.GetHardware(), simulated);
  EXPECT_DOUBLE_EQ(own.GetXWidth(), 2.0);  // guard band 9
  own.SetHardware(simulated, true);         // the same again: nothing retired twice
  // Ownership is given up before the pointer is replaced, so the delete below is the only one.
  own.SetHardware(simulated, false);        // handed back: the caller frees it
  own.SetHardware(nullptr, false);
  delete simulated;
  // Declared outside the block, so it is still there after the mill is destroyed at the closing
  // brace.
  CTestMillHardware borrowed;
  {
    CMill mill(&borrowed, false);
    EXPECT_EQ(mill.GetFootBuilder(), nullptr);
    EXPECT_EQ(mill.GetCutOrientation(), nullptr);
    EXPECT_EQ(mill.GetExpandedData(), nullptr);
  }
  EXPECT_TRUE(borrowed.IsSimulation()) << "a borrowed hardware outlives the mill";
}

TEST(Mill, OwnsFootModelOrientationAndGrid) {
  CMill mill(new CTestMillHardware, true);
  mill.SetMinThickness(25);
  EXPECT_EQ(mill.GetMinThickness(), 25);
  auto* foot = new CFootBuilder(testsupport::SyntheticScan(0, 9, 0));
  mill.SetFootBuilder(foot);
  // Setting the model already held must not free it, since the lines below still use it.
  mill.SetFootBuilder(foot);
  EXPECT_EQ(mill.GetFootBuilder(), foot);
  mill.SetCutOrientation(new CPositiveCut);
  // The grid needs both a foot model and an orientation; this call supplies the second.
  ASSERT_NE(mill.GetExpandedData(), nullptr);
  EXPECT_GT(mill.GetExpandedData()->At(0, 1000), 10);
  // Stolen, the foot model is the caller's; the mill's destruction leaves it.
  CFootBuilder* stolen = mill.StealFootBuilder();
  EXPECT_EQ(stolen, foot);
  EXPECT_EQ(mill.GetFootBuilder(), nullptr);
  delete stolen;
  mill.SetFootBuilder(new CFootBuilder(testsupport::SyntheticScan(1, 9, 0)));
  mill.SetFootBuilder(nullptr);
  EXPECT_EQ(mill.GetFootBuilder(), nullptr);
}

}  // namespace
