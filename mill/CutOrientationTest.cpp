/*
 * Exercises the cut orientations on a synthetic foot with simulated hardware. It covers the
 * displacement limits, the origins in steps and millimetres, the grid and foot geometry each cut
 * leaves behind, and the handling of pointers given to the mill. Handing an orientation to the
 * mill runs its Preprocess, so most cases look at the mill afterwards; an orientation that is
 * preprocessed directly stays with the test, which deletes it.
 */
#include "mill/CutOrientation.h"

#include <gtest/gtest.h>

#include "mill/Mill.h"
#include "mill/MillData.h"
#include "mill/TestMillHardware.h"
#include "morvell/TestSyntheticFeet.h"

namespace {

using testsupport::SyntheticScan;

// A foot on a mill: the simulated small mill, or a full-size one.
struct Rig {
  // Kept beside the mill so that tests can change origins on the concrete hardware they passed in.
  CMillHardware* hardware;
  CMill mill;
  explicit Rig(short side = 0, CMillHardware* on = new CTestMillHardware) : hardware(on), mill(on, true) {
    mill.SetFootBuilder(new CFootBuilder(SyntheticScan(side, 9, 0)));
    mill.SetMinThickness(20);
  }
};

// Adds no limit of its own, so it shows the base class default.
class Plain : public CCutOrientation {
 public:
  short Preprocess(CMill* mill) override {
    m_mill = mill;
    return 0;
  }
};

TEST(CutOrientation, MaxYDisplacement) {
  Plain plain;
  EXPECT_EQ(plain.MaxYDisplacement(), 10000);
  for (bool small : {false, true}) {
    Rig rig(0, small ? static_cast<CMillHardware*>(new CTestMillHardware) : new CLargeTestMill);
    auto* negative = new CNegativeCut;
    rig.mill.SetCutOrientation(negative);
    EXPECT_EQ(negative->MaxYDisplacement(), 3112);
    // A second rig is needed because the first mill owns the negative orientation, and setting
    // another one there would replace it.
    Rig other(0, small ? static_cast<CMillHardware*>(new CTestMillHardware) : new CLargeTestMill);
    auto* positive = new CPositiveCut;
    other.mill.SetCutOrientation(positive);
    EXPECT_EQ(positive->MaxYDisplacement(), small ? 3111 : 3112);
  }
}

TEST(CutOrientation, OriginsInSteps) {
  // 40 Y steps per millimetre: 8 mm is 320 steps. Origin 2 stays at 0.
  Rig rig;
  rig.hardware->UpdateOrigin1(CLongPoint3d{100, 200, 300});
  auto* positive = new CPositiveCut;
  rig.mill.SetCutOrientation(positive);
  CLongPoint3d p;
  positive->AdjustOriginSteps(1, p);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 200 + 320);
  // The point still holds origin 1 from the call above; getting exactly -320 shows that it is
  // overwritten, not shifted further.
  positive->AdjustOriginSteps(2, p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, -320);
  p = CLongPoint3d{};
  positive->AdjustOriginSteps(7, p);
  EXPECT_EQ(p.y, -320) << "any other value selects origin 2";
  // The plain negative has no 8 mm shift, so Y comes back as the stored 200.
  rig.mill.SetCutOrientation(new CNegativeCut);
  rig.mill.GetCutOrientation()->AdjustOriginSteps(1, p);
  EXPECT_EQ(p.y, 200);
  CDoublePoint3d mm;
  // The same origin in millimetres: 100 / 80 is 1.25 in X and 200 / 40 is 5 in Y.
  rig.mill.GetOrigin(1, mm);
  EXPECT_DOUBLE_EQ(mm.x, 100 / 80.0);
  EXPECT_DOUBLE_EQ(mm.y, 200 / 40.0);
  // The current origin: 2 only for a right foot on reversing hardware.
  for (bool reversed : {false, true}) {
    Rig right(1, reversed ? static_cast<CMillHardware*>(new CLargeTestMill) : new CTestMillHardware);
    ASSERT_EQ(right.hardware->HasRightFootReversed(), reversed);
    // Only origin 1 is set, so X tells which origin was picked: 55 for origin 1, 0 for origin 2.
    right.hardware->UpdateOrigin1(CLongPoint3d{55, 0, 0});
    right.mill.SetCutOrientation(new CNegativeCut);
    CLongPoint3d current;
    right.mill.GetCurrentOrigin(current);
    EXPECT_EQ(current.x, reversed ? 0 : 55);
  }
  // No orientation was given to this mill, so the point must come back as it went in.
  Rig bare;
  CLongPoint3d untouched{1, 2, 3};
  bare.mill.GetCurrentOrigin(untouched);
  EXPECT_EQ(untouched.z, 3);
}

TEST(CutOrientation, EachKindBuildsItsGridAndLeavesTheFootModelAsDocumented) {
  for (short side : {0, 1}) {
    Rig rig(side, new CTestMillHardware(7, 38.1));  // step-over 2.5 mm
    CFootBuilder* foot = rig.mill.GetFootBuilder();
    const short plainLength = foot->GetTotalLength();
    auto* negative = new CNegativeCut;
    // Called directly rather than through the mill, to see the answer for the side.
    EXPECT_EQ(negative->Preprocess(&rig.mill), side == 0 ? 1 : 2);
    CMillData* grid = rig.mill.GetExpandedData();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetResolution(), 25);
    EXPECT_EQ(grid->GetGuardBand(), 7);
    EXPECT_EQ(grid->GetMaxHeight(), 320);
    EXPECT_FALSE(grid->HasWorkingGrid());
    EXPECT_FALSE(grid->GetBallArray().IsEmpty());
    // The mill was never given this orientation, so it is deleted here, while the grid it built
    // stays with the mill and is read again below.
    delete negative;
    const short plainColumns = grid->GetYDim();

    rig.mill.SetCutOrientation(new CNegativeCutExpanded(60));  // replaces (deletes) the grid
    CMillData* expanded = rig.mill.GetExpandedData();
    // At least five more columns show that the grid was built while the foot was expanded, not
    // after it was put back.
    EXPECT_GT(expanded->GetYDim(), plainColumns + 4);
    EXPECT_EQ(foot->GetTotalLength(), plainLength) << "back to the plain negative";

    rig.mill.SetCutOrientation(new CPositiveCut);
    CMillData* positive = rig.mill.GetExpandedData();
    EXPECT_EQ(positive->GetMaxHeight(), 320);
    EXPECT_FALSE(positive->GetBallArray().IsEmpty());
    // A fresh foot from the same scan serves as the reference, since this one has been through all
    // three geometries.
    EXPECT_GT(foot->TotalEvaluation(0, 1000, 0), CFootBuilder(SyntheticScan(side, 9, 0)).TotalEvaluation(0, 1000, 0) + 70)
        << "left in the positive geometry";
  }
}

TEST(CutOrientation, MillOwnershipAndRefusals) {
  Rig rig;
  auto* negative = new CNegativeCut;
  rig.mill.SetCutOrientation(negative);
  CMillData* grid = rig.mill.GetExpandedData();
  rig.mill.SetCutOrientation(negative);  // the same one: nothing happens
  EXPECT_EQ(rig.mill.GetExpandedData(), grid);
  rig.mill.SetCutOrientation(nullptr);  // refused
  EXPECT_EQ(rig.mill.GetCutOrientation(), negative);
  // Setting the grid the mill already holds must leave it in place.
  rig.mill.SetExpandedData(grid);
  EXPECT_EQ(rig.mill.GetExpandedData(), grid);
  // After this the test holds the foot, until it gives it back below.
  CFootBuilder* foot = rig.mill.StealFootBuilder();
  EXPECT_EQ(rig.mill.GetFootBuilder(), nullptr);
  // Without a foot model no grid is built.
  auto* again = new CNegativeCut;
  EXPECT_EQ(again->Preprocess(&rig.mill), 0);
  // The refusal comes before a grid is made, so the earlier one is still there.
  EXPECT_EQ(rig.mill.GetExpandedData(), grid);
  delete again;
  rig.mill.SetFootBuilder(foot);
  // The second call passes the pointer the mill already has, which must stay its foot model.
  rig.mill.SetFootBuilder(foot);
  EXPECT_EQ(rig.mill.GetFootBuilder(), foot);
}

}  // namespace
