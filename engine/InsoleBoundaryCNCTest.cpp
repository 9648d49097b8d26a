// The engine's insole boundaries: span and clip of the tile boundary, and
// the repair of stored outline records.
#include "engine/InsoleBoundaryCNC.h"

#include <gtest/gtest.h>

#include <memory>

#include "morvell/BoundaryMapCatalogue.h"
#include "morvell/ScaleFactorTable.h"
#include "testsupport/TempDataRoot.h"

namespace {

// Checks the span against the plain difference of the X extents for both sides and three sizes,
// and that a boundary never created has span 0.
TEST(InsoleBoundaryCNC, TheSpanIsTheWidthAcrossTheFoot) {
  for (short side : {0, 1}) {
    for (short size : {3, 9, 17}) {
      CInsoleBoundaryCNC boundary;
      ASSERT_TRUE(boundary.Create(0, size, side, 4));
      EXPECT_EQ(boundary.GetSpan(), boundary.GetMaxX() - boundary.GetMinX()) << side << " " << size;
      EXPECT_GT(boundary.GetSpan(), 600);
    }
  }
  CInsoleBoundaryCNC empty;
  EXPECT_EQ(empty.GetSpan(), 0);
}

TEST(InsoleBoundaryCNC, ClippingCutsTheOutlineAtAFractionOfItsLength) {
  CInsoleBoundaryCNC boundary;
  ASSERT_TRUE(boundary.Create(0, 9, 0, 4));
  // Length, heel and point count are taken before the clip, since clipping changes the curve and
  // its extents.
  const short length = boundary.GetTotalLength();
  const short heel = boundary.GetMinY();
  const int before = boundary.GetTopCurve()->GetCount();

  boundary.ClipAtFraction(0.3f);
  // Repeats the float arithmetic of ClipAtFraction, so both sides cut the fraction off in the same
  // way.
  const int cut = static_cast<int>(static_cast<float>(length) * 0.3f);
  EXPECT_EQ(boundary.GetMaxY(), cut);
  EXPECT_EQ(boundary.GetMinY(), heel);
  EXPECT_EQ(boundary.GetTotalLength(), cut - heel);
  const CShortPointList2d& top = *boundary.GetTopCurve();
  EXPECT_LT(top.GetCount(), before);
  int onTheLine = 0;
  for (int i = 0; i < top.GetCount(); ++i) {
    EXPECT_LE(top[i].y, cut) << i;
    if (top[i].y == cut) ++onTheLine;
  }
  // Points on or beyond the line are removed and a single new one is put on it, so exactly one
  // point may have this Y.
  EXPECT_EQ(onTheLine, 1) << "one point closes the gap";

  // The foot frame starts a tenth of the length behind the heel's origin, so
  // a fraction of 1.0 or more never reaches the outline's toe.
  for (float fraction : {1.0f, 1.5f}) {
    CInsoleBoundaryCNC whole;
    ASSERT_TRUE(whole.Create(0, 9, 0, 4));
    const int count = whole.GetTopCurve()->GetCount();
    whole.ClipAtFraction(fraction);
    EXPECT_EQ(whole.GetTopCurve()->GetCount(), count) << fraction;
    EXPECT_EQ(whole.GetTotalLength(), length) << fraction;
  }
}

// Stored outlines in a boundary-map database of a temporary folder, seen
// through the process-wide scale-factor table while the fixture lives.
class InsoleBoundaryRepairTest : public ::testing::Test {
 protected:
  // Repair asks the scale-factor table for its folder, so the table must point to the temporary
  // folder before a test calls it.
  void SetUp() override {
    folder_ = root_.Folder("bm");
    CScaleFactorTable::GetRef().SetDatabaseDirectory(folder_.c_str());
  }
  // The table outlives the fixture; clearing its directory keeps later tests from looking into
  // this folder.
  void TearDown() override { CScaleFactorTable::GetRef().SetDatabaseDirectory(""); }

  // Makes an outline whose point count is what matters. With 10 points the toe X values step by
  // 80, from 280 to 920; with 5 they step by 160, from 360 to 840. At least one point is needed,
  // because the heel is always written.
  static CShortPointList2d Outline(int points) {
    CShortPointList2d outline;
    outline.Create(points);
    // The heel, then points across the toe from medial to lateral.
    outline[0] = {600, -200};
    for (int i = 1; i < points; ++i) outline[i] = {static_cast<short>(200 + (800 * i) / points), 2000};
    return outline;
  }
  void Store(const char* name, int points) {
    CBoundaryMapOutlineCatalogue catalogue(folder_.c_str());
    ASSERT_TRUE(catalogue.StoreOutline(name, Outline(points)));
  }
  // A missing outline counts as 0 points.
  int StoredPoints(const char* name) {
    CBoundaryMapOutlineCatalogue catalogue(folder_.c_str());
    CShortPointList2d outline;
    return catalogue.FindOutline(name, outline) ? outline.GetCount() : 0;
  }

  testsupport::TempDataRoot root_;
  std::string folder_;
};

TEST_F(InsoleBoundaryRepairTest, TheBottomRecordTakesTheTopsPointsOnlyWhenTheTopHasMore) {
  Store("STANDARD_TOP", 10);
  Store("STANDARD_BOTTOM", 5);
  CInsoleBoundaryRepair boundary;
  // Creating succeeds at the first attempt although the bottom has fewer points, so no repair runs
  // here. The explicit Repair below would otherwise find equal counts and answer false.
  ASSERT_TRUE(boundary.CreateRepaired(0, 9, 0, 4));
  EXPECT_EQ(boundary.GetTopName(), "STANDARD_TOP");

  EXPECT_TRUE(boundary.Repair());
  EXPECT_EQ(StoredPoints("STANDARD_BOTTOM"), 10);
  EXPECT_EQ(StoredPoints("STANDARD_TOP"), 10);
  EXPECT_FALSE(boundary.Repair()) << "equal counts need no repair";

  // Now the bottom has 12 points against 10 at the top, and the longer record must stay as it is.
  Store("STANDARD_BOTTOM", 12);
  EXPECT_FALSE(boundary.Repair());
  EXPECT_EQ(StoredPoints("STANDARD_BOTTOM"), 12);
}

TEST_F(InsoleBoundaryRepairTest, AMissingRecordOrFolderMeansNoRepair) {
  Store("SPORT_TOP", 10);
  CInsoleBoundaryRepair sport;
  // Creating works without a bottom record and sets the outline names that Repair then looks up.
  ASSERT_TRUE(sport.Create(1, 9, 0, 4));
  EXPECT_EQ(sport.GetBottomName(), "SPORT_BOTTOM");
  EXPECT_FALSE(sport.Repair()) << "no bottom record";

  CScaleFactorTable::GetRef().SetDatabaseDirectory("");
  EXPECT_FALSE(sport.Repair()) << "no insole boundary database";
  CInsoleBoundaryRepair unknown;
  // The directory is still empty here, so after the failed Create the repair stops at once and no
  // second attempt is made.
  EXPECT_FALSE(unknown.CreateRepaired(99, 9, 0, 4));
  EXPECT_TRUE(unknown.GetTopCurve()->GetCount() == 0);
}

}  // namespace
