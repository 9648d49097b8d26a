// The cut orientations: what each makes of the foot model and its grid, the
// grid spacing they take, and the high and low points of the grids on the
// stored and analytic feet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <typeinfo>

#include "engine/PointListHelpers.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/MillDataKinds.h"
#include "engine/toolpath/TestToolpathFixtures.h"
#include "testsupport/TempDataRoot.h"

namespace {

using toolpath_testing::MakeMill;
using toolpath_testing::ScopedSettings;
using toolpath_testing::StandardFeet;

// Highest and lowest envelope value over the grid's nodes.
void HighAndLow(CMillData& grid, short& high, short& low) {
  // Both start at the opposite end of the short range, so the first node replaces them; a grid
  // without nodes would leave them as they are.
  high = -32768;
  low = 32767;
  const int s = grid.GetResolution();
  // The dimensions include the guard band on both sides, hence twice its width is taken off to
  // visit the inner nodes only.
  for (int i = 0; i < grid.GetXDim() - 2 * grid.GetGuardBand(); ++i)
    for (int j = 0; j < grid.GetYDim() - 2 * grid.GetGuardBand(); ++j) {
      // Turns a node index into a position in tenths: at resolution 30 and offset 2, index 5 lies
      // at (5 - 2) x 30 = 90.
      const short z = grid.At(static_cast<short>((i - grid.GetXOffset()) * s), static_cast<short>((j - grid.GetYOffset()) * s));
      high = std::max(high, z);
      low = std::min(low, z);
    }
}

CPointListExtents Extents(const CShortPointList3d& curve) {
  CPointListExtents extents;
  PointListExtents(curve.GetPoints(), curve.GetCount(), extents);
  return extents;
}

class CutOrientationEx : public ::testing::Test {
 protected:
  // Declared before the settings, so it is constructed first and destroyed last; the data root
  // outlives them.
  testsupport::TempDataRoot root_;
  ScopedSettings settings_;
};

TEST_F(CutOrientationEx, ClippingCutsTheOutlineAtTheLine) {
  CFootBuilder* foot = StandardFeet()[0].make();
  std::unique_ptr<CFootBuilder> owner(foot);
  const CShortPointList3d whole = *foot->GetTopCurve();
  // Truncated the same way as in the production code, so a length of 2501 gives 750 and not 751.
  const short limit = static_cast<short>(static_cast<int>(foot->GetTotalLength() * 0.3f));
  CShortPointList3d clipped = whole;
  ClipCurveAtY(clipped, limit);
  ASSERT_LT(clipped.GetCount(), whole.GetCount());
  int onLine = 0;
  for (int i = 0; i < clipped.GetCount(); ++i) {
    ASSERT_LE(clipped[i].y, limit);
    if (clipped[i].y == limit) ++onLine;
  }
  // Exactly one, because the closing point replaces the whole run that was cut away; two would
  // mean that both crossings had been kept.
  EXPECT_EQ(onLine, 1) << "one point closes the gap";
  // Nothing reaches the line, or the outline starts beyond it: unchanged.
  for (short y : {static_cast<short>(10000), static_cast<short>(-30000)}) {
    // A fresh copy for each limit. 10000 lies beyond the whole foot, while -30000 lies so far
    // behind the heel that the outline already starts beyond it.
    CShortPointList3d same = whole;
    ClipCurveAtY(same, y);
    EXPECT_EQ(same.GetCount(), whole.GetCount()) << y;
  }
}

TEST_F(CutOrientationEx, NegativesBuildTheirGridAtThePathSpacing) {
  // 25.4 mm at 3 mm: guard band 4, whose step-over the hardware gives as
  // 1.5 mm; the grid must take the 3 mm its ball kernel was made for.
  settings_->SetCutHeadTenthsMM(254);
  settings_->SetPathSpacingTenthsMM(30);
  for (short side : {0, 1}) {
    std::unique_ptr<CMill> mill = MakeMill(254, 30);
    // A precondition of the test: only while the hardware's own step differs from the 3 mm path
    // spacing does a resolution of 30 show which of the two the grid took.
    ASSERT_EQ(mill->GetXWidth(), 1.5);
    mill->SetFootBuilder(StandardFeet()[side].make());
    auto* orientation = new CNegativeCutEx(305, 0.0);
    mill->SetCutOrientation(orientation);
    // Handing the orientation to the mill has already built a grid; this direct call repeats the
    // work to get at the returned side, 1 for the left foot and 2 for the right.
    EXPECT_EQ(orientation->Preprocess(mill.get()), side == 0 ? 1 : 2);
    ASSERT_NE(mill->GetExpandedData(), nullptr);
    EXPECT_EQ(mill->GetExpandedData()->GetResolution(), 30);
    EXPECT_EQ(mill->GetExpandedData()->GetGuardBand(), 4);
    EXPECT_EQ(orientation->MaxYDisplacement(), 10000);
    EXPECT_EQ(orientation->GetGuaranteedMinHeight(), 381);
    EXPECT_EQ(typeid(*mill->GetExpandedData()), typeid(CMillDataExMaxElevation)) << "the default settings cut off at 70 %";
  }
  // No foot model or no hardware: nothing built.
  CMill bare(nullptr, false);
  // Stays on the stack and is passed the mill directly, as the call has to return before it
  // touches the foot model or the hardware.
  CNegativeCutEx orphan(305, 0.0);
  EXPECT_EQ(orphan.Preprocess(&bare), 0);
  EXPECT_EQ(CNegativeCutEx(12.0).GetTopHeight(), 65535);
}

TEST_F(CutOrientationEx, AnAlternateOrthoticNegativeIsExpandedAndAHeelCounterClipped) {
  std::unique_ptr<CMill> mill = MakeMill(381, 20);
  mill->SetFootBuilder(StandardFeet()[2].make());
  CFootBuilder* foot = mill->GetFootBuilder();
  mill->SetCutOrientation(new CNegativeCutEx(305, 0.0));
  // Measured after a run with expansion 0, so the later figures are compared with a realised
  // outline and not with the raw model.
  const short length = foot->GetTotalLength(), medial = foot->GetMedialWidth(), lateral = foot->GetLateralWidth();
  const short columns = mill->GetExpandedData()->GetYDim();
  mill->SetCutOrientation(new CNegativeCutEx(305, 120.0));
  // The outline grows by 120 at the heel and 120 at the toe, hence 240 in length, but each width
  // is measured to one side only and gains 120. The tolerance of 4 leaves room for rounding in
  // whole tenths.
  EXPECT_NEAR(foot->GetTotalLength(), length + 240, 4);
  EXPECT_NEAR(foot->GetMedialWidth(), medial + 120, 4);
  EXPECT_NEAR(foot->GetLateralWidth(), lateral + 120, 4);

  mill->SetCutOrientation(new CNegativeCutClippedEx(305, 0.3f, 0.0));
  // Uses the unexpanded length although the previous orientation expanded the foot by 120: each
  // realisation starts afresh and expansions don't add up.
  const short limit = static_cast<short>(static_cast<int>(length * 0.3f));
  EXPECT_EQ(Extents(*foot->GetTopCurve()).maxY, limit);
  // The total length runs from the rearmost point to the foremost, so it is the clip line plus the
  // part behind zero. This holds only if the extents were renewed after the clipping.
  EXPECT_EQ(foot->GetTotalLength(), limit + foot->GetNegativeExtent());
  EXPECT_LT(mill->GetExpandedData()->GetYDim(), columns) << "the grid covers the heel counter only";
  // A fraction of 1 or more keeps the whole outline.
  mill->SetCutOrientation(new CNegativeCutClippedEx(305, 1.0f, 0.0));
  // Also shows that the clipping at 0.3 just before is not permanent, since the next realisation
  // brings the full outline back.
  EXPECT_EQ(foot->GetTotalLength(), length);
}

TEST_F(CutOrientationEx, ThePositiveIsClippedAndNormalisedUnderTheSheetTop) {
  std::unique_ptr<CMill> mill = MakeMill(381, 20);
  mill->SetFootBuilder(StandardFeet()[1].make());
  CFootBuilder* foot = mill->GetFootBuilder();
  // Any value other than 0 would do; it makes the check below prove that the orientation itself
  // resets the minimum thickness.
  mill->SetMinThickness(30);
  const short length = foot->GetTotalLength();
  auto* positive = new CPositiveCutEx(191.0);
  mill->SetCutOrientation(positive);
  EXPECT_EQ(mill->GetMinThickness(), 0);
  EXPECT_EQ(foot->GetThickness(), 1);
  EXPECT_EQ(Extents(*foot->GetTopCurve()).maxY, static_cast<int>(0.75f * length));
  short high = 0, low = 0;
  HighAndLow(*mill->GetExpandedData(), high, low);
  EXPECT_EQ(high, 300) << "half a millimetre under the sheet top";
  EXPECT_EQ(positive->Preprocess(mill.get()), 2);
  EXPECT_EQ(positive->MaxYDisplacement(), 10000);
  EXPECT_EQ(positive->GetGuaranteedMinHeight(), 381);

  // Has to change before the next orientation is set, because the configuration is read while the
  // grid is being built.
  settings_->SetContourNormalizing(0);
  mill->SetFootBuilder(StandardFeet()[1].make());
  mill->SetCutOrientation(new CPositiveCutEx(191.0));
  short rawHigh = 0, rawLow = 0;
  HighAndLow(*mill->GetExpandedData(), rawHigh, rawLow);
  // Without this the comparison below would prove little: if the raw high point were already 300,
  // normalising would have nothing to move.
  EXPECT_NE(rawHigh, 300);
  // A shift by one constant keeps the span between high and low, whereas scaling or cutting off
  // the heights would change it.
  EXPECT_EQ(rawHigh - rawLow, high - low) << "normalising only moves the grid";
}

TEST_F(CutOrientationEx, GridsOfTheStandardFeetWithTheirHighAndLowPoints) {
  std::printf("foot            kind               high   low   (tenths, default settings)\n");
  for (const auto& testFoot : StandardFeet()) {
    // Kept outside the loop over the kinds because the clipped negative is compared with the full
    // one, so kind 0 has to run before kind 1.
    short negativeHigh = 0;
    for (int kind = 0; kind < 3; ++kind) {
      std::unique_ptr<CMill> mill = MakeMill(381, 20);
      mill->SetFootBuilder(testFoot.make());
      // Counts for the two negatives; the positive sets the minimum thickness back to 0 in its own
      // Preprocess.
      mill->SetMinThickness(mill->GetFootBuilder()->GetThickness());
      CCutOrientation* orientation = toolpath_testing::NewJobOrientation(kind);
      mill->SetCutOrientation(orientation);
      short high = 0, low = 0;
      HighAndLow(*mill->GetExpandedData(), high, low);
      std::printf("%-15s %-18s %4d  %4d\n", testFoot.name.c_str(), kind == 0 ? "negative" : kind == 1 ? "clipped negative" : "positive", high, low);
      EXPECT_GT(low, 0) << testFoot.name;
      if (kind == 0) {
        negativeHigh = high;
        // The lift is applied after the heights were compressed to 305, so up to 3 tenths above
        // the sheet top are accepted.
        EXPECT_LE(high, 305 + 3) << testFoot.name << ": compressed to the sheet top, then lifted";
      } else if (kind == 1) {
        // Equality is allowed, as the highest point of the full negative may lie within the heel
        // part that the clipping keeps.
        EXPECT_LE(high, negativeHigh) << testFoot.name << ": the heel counter is part of the negative";
      } else {
        EXPECT_EQ(high, 300) << testFoot.name;
      }
    }
  }
}

}  // namespace
