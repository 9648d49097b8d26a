// Tiles: footprints from the insole boundary and the margins, the shared
// spacing, placement helpers, texts, skip tiles, item ownership, the
// alternate orthotic type, and the tile lists.
#include "engine/batch/RectTile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/InsoleBoundaryCNC.h"
#include "engine/LabelStruct.h"
#include "engine/batch/BatchTestFixture.h"
#include "mfc/StringFormat.h"
#include "recorddb/BufferReport.h"

namespace {

using batchtest::BatchTest;
using batchtest::ItemSpec;
using batchtest::MakeItem;
using batchtest::SizedTile;

// Part of every width and height a tile reports, so a tile with an empty footprint still reports
// 298 x 298. The literal sizes in the placement and outline tests are worked out with it.
constexpr int kSpacing = 298;  // the default trim spacing

// The caller owns the tile: the tests hand it to a unique_ptr or to an owning list. Width and
// height are the footprint without the spacing.
SizedTile* Sized(int width, int height, ItemSpec spec = {}) { return new SizedTile(MakeItem(spec), width, height); }

class RectTileTest : public BatchTest {};

// The expected heights are cut off, not rounded: with the 127 cutter 119 x 1.1 = 130.9 gives 130.
// A negative tile takes its fraction from the heel counter setting and a positive one from the
// positives setting; at 1.0 the height margin gets no allowance and equals the width margin.
TEST_F(RectTileTest, MarginsFollowTheCutterTrimAndClipSettings) {
  struct Case {
    const char* what;
    bool positive;
    short cutHead;
    float clipPositives;
    float clipHeelCounters;
    int width;
    int height;
    float clip;
  };
  const Case cases[] = {
      // k = trunc(381 x 0.3) = 114; 30 + 114 = 144; heel counter 144 x 1.1 = 158.
      {"negative, defaults", false, 381, 0.75f, 0.3f, 144, 158, 0.3f},
      // k = trunc(381 x 0.65) = 247; 30 + radius 191 + 247 = 468; clipped 468 x 1.25 = 585.
      {"positive, defaults", true, 381, 0.75f, 0.3f, 468, 585, 0.75f},
      // 400 x 0.65 in single precision is just below 260: k = 259, radius 200.
      {"positive, cutter 400", true, 400, 0.75f, 0.3f, 489, 611, 0.75f},
      // The trim spacing (298) is larger than a 127 cutter: k = trunc(298 x 0.3) = 89.
      {"negative, cutter 127", false, 127, 0.75f, 0.3f, 119, 130, 0.3f},
      {"negative, heel counters off", false, 381, 0.75f, 1.0f, 144, 144, 1.0f},
      {"positive, clipping off", true, 381, 1.0f, 0.3f, 468, 468, 1.0f},
  };
  // The configuration is one shared object, so each case writes all three settings; otherwise it
  // would inherit values from the case before.
  for (const Case& c : cases) {
    CCNCConfig& config = CCNCConfig::GetReference();
    config.SetCutHeadTenthsMM(c.cutHead);
    config.SetPcntClipPositives(c.clipPositives);
    config.SetPcntClipHlCnt(c.clipHeelCounters);
    const CRectTile::Margins margins = CRectTile::ComputeMargins(config, c.positive);
    EXPECT_EQ(margins.width, c.width) << c.what;
    EXPECT_EQ(margins.height, c.height) << c.what;
    EXPECT_FLOAT_EQ(margins.clipFraction, c.clip) << c.what;
  }
}

TEST_F(RectTileTest, ATileMeasuresTheItemsBoundaryPlusTheMarginsAndReportsTheSpacing) {
  EXPECT_EQ(CBaseRectTile::GetTileSpacing(), kSpacing);
  for (bool positive : {false, true}) {
    for (short side : {0, 1}) {
      for (float clip : {0.3f, 1.0f}) {
        // Both the fraction and the default kind must be set before the tile is made, because the
        // constructor takes the kind and measures at once.
        CCNCConfig::GetReference().SetPcntClipHlCnt(clip);
        CBaseRectTile::SetDefaultPositive(positive);
        CRectTile tile(MakeItem({.side = side, .size = 10}));
        EXPECT_EQ(tile.IsPositive(), positive);
        // Only the heel counter fraction counts here: a positive tile answers false even when its
        // own margins carry a fraction below 1.0.
        EXPECT_EQ(tile.IsClipped(), !positive && clip < 1.0f);

        const CRectTile::Margins margins = CRectTile::ComputeMargins(CCNCConfig::GetReference(), positive);
        CInsoleBoundaryCNC boundary;
        // The expected sizes are read from this boundary, so the test cannot go on without it.
        ASSERT_TRUE(boundary.Create(0, 10, side, 4));
        // Clipping has to come before the span and length are read, as the tile's footprint is
        // that of the clipped boundary plus the margins.
        if (margins.clipFraction < 1.0f) boundary.ClipAtFraction(margins.clipFraction);
        EXPECT_EQ(tile.GetFootprintWidth(), boundary.GetSpan() + margins.width) << positive << side << clip;
        EXPECT_EQ(tile.GetFootprintHeight(), boundary.GetTotalLength() + margins.height) << positive << side << clip;
        EXPECT_EQ(tile.GetWidth(), tile.GetFootprintWidth() + kSpacing);
        EXPECT_EQ(tile.GetHeight(), tile.GetFootprintHeight() + kSpacing);
      }
    }
  }
  // A shorter heel counter is a shorter tile.
  CBaseRectTile::SetDefaultPositive(false);
  CCNCConfig::GetReference().SetPcntClipHlCnt(0.3f);
  CRectTile heelCounter(MakeItem({}));
  // Changed between the two constructions, so each tile is measured under its own fraction.
  CCNCConfig::GetReference().SetPcntClipHlCnt(1.0f);
  CRectTile whole(MakeItem({}));
  EXPECT_LT(heelCounter.GetHeight(), whole.GetHeight());
}

TEST_F(RectTileTest, ANegativeTypeIsTakenAsTheFirstAndAnUnknownSizeLeavesTheTileEmpty) {
  // Measuring replaces the negative type by 0 in the foot itself, so later readers of the foot see
  // 0 as well.
  CRectTile typeless(MakeItem({.oType = -1}));
  EXPECT_EQ(typeless.GetFoot()->GetOType(), 0) << "written into the foot";
  CRectTile standard(MakeItem({.oType = 0}));
  EXPECT_EQ(typeless.GetWidth(), standard.GetWidth());

  // No boundary can be made for these sizes, so the footprint keeps its initial 0 and the reported
  // size is 0 + 298.
  for (short size : {0, 40}) {
    CRectTile unknown(MakeItem({.size = size}));
    EXPECT_EQ(unknown.GetFootprintWidth(), 0) << size;
    EXPECT_EQ(unknown.GetWidth(), kSpacing) << size;
    EXPECT_EQ(unknown.GetHeight(), kSpacing) << size;
  }
  // An item without a foot is accepted: there is nothing to measure and GetFoot answers null.
  CRectTile itemless(new CFootCustomerStruct(nullptr, nullptr));
  EXPECT_EQ(itemless.GetWidth(), kSpacing);
  EXPECT_EQ(itemless.GetFoot(), nullptr);
}

TEST_F(RectTileTest, PlacementUsesTheReportedSize) {
  std::unique_ptr<SizedTile> tile(Sized(101, 50));  // reported 399 x 348
  EXPECT_FALSE(tile->FitsIn(399, 1000)) << "an equal width does not fit";
  EXPECT_FALSE(tile->FitsIn(1000, 348)) << "an equal length does not fit";
  EXPECT_TRUE(tile->FitsIn(400, 349));

  // The half width is 399 / 2 = 199, so the left edge lands at 1000 - 199 = 801.
  EXPECT_EQ(tile->SetCenter(1000, 70), 199) << "399 / 2 rounds down";
  EXPECT_EQ(tile->GetLeft(), 801);
  EXPECT_EQ(tile->GetTop(), 70);
  // GetCenter adds the same cut-off half again, 801 + 199, so an odd width does not shift the
  // centre on the way back.
  EXPECT_EQ(tile->GetCenter(), CPoint(1000, 70));
  // The right edge is 801 + 399 = 1200 and the bottom 70 + 348 = 418; with an odd width the extra
  // unit lies right of the centre.
  EXPECT_EQ(tile->GetRect(), CRect(801, 70, 1200, 418));
}

TEST_F(RectTileTest, TextsNameTheCustomerAndTheFoot) {
  const int32_t date = CTime32(2009, 3, 7, 12, 0, 0).GetTime();  // local time is UTC here
  CRectTile right(MakeItem({.customerId = "CUST7", .side = 1, .date = date, .size = 9, .first = "Ann", .last = "Lee"}));
  EXPECT_EQ(right.GetCustomerID(), "CUST7");
  EXPECT_EQ(right.GetListText(), "CUST7  Lee, Ann");
  EXPECT_EQ(right.GetName(), "Ann Lee");
  EXPECT_EQ(right.GetSideText(), "RIGHT");
  // The date has the fixed form of ctime, which pads a one-digit day with a blank, hence two
  // blanks before the 7. The line feed that ends a ctime text must go, because side and size
  // follow on the same line.
  EXPECT_EQ(right.GetDescription(), "12ABCD345  Ann Lee  Sat Mar  7 12:00:00 2009 R 9") << "no line feed";
  EXPECT_EQ(right.GetTreeIcon(), TileTreeImage::kRightFoot);
  EXPECT_EQ(right.GetSide(), 1);
  // The units line shows the reported length in millimetres.
  const CString length = mfc::FormatString("%3.1f mm", right.GetHeight() * 0.1);
  EXPECT_EQ(right.GetUnitsText(), "12ABCD345  Ann Lee  Sat Mar  7 12:00:00 2009 R 9  " + length);
  // Applies only to tiles made from here on: the tile above stays negative. The left tile below is
  // positive too, but its description does not mention the kind.
  CBaseRectTile::SetDefaultPositive(true);
  CRectTile positive(MakeItem({.side = 1, .date = date}));
  const CString positiveLength = mfc::FormatString("%3.1f mm", positive.GetHeight() * 0.1);
  EXPECT_EQ(positive.GetUnitsText(), "12ABCD345  Ann Lee  Sat Mar  7 12:00:00 2009 R 9  " + positiveLength + "  positive");
  // CRectTile overrides GetDescription, so only the qualified call reaches the base version.
  EXPECT_EQ(positive.CBaseRectTile::GetDescription(), positive.GetUnitsText()) << "the base describes by units";

  // Date 0 is a valid time, the start of 1970, and is printed like every other date.
  CRectTile left(MakeItem({.side = 0, .date = 0, .size = 11}));
  EXPECT_EQ(left.GetSideText(), "LEFT");
  EXPECT_EQ(left.GetDescription(), "12ABCD345  Ann Lee  Thu Jan  1 00:00:00 1970 L 11");
  EXPECT_EQ(left.GetTreeIcon(), TileTreeImage::kLeftFoot);

  const std::unique_ptr<LABEL_STRUCT> label = right.CreateLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->texts[LABEL_STRUCT::ID], "CUST7");
  const std::unique_ptr<CClientFootReportEx> report = right.CreateFootReport();
  ASSERT_NE(report, nullptr);
}

TEST_F(RectTileTest, ASkipTileIsAnEmptyPlaceWithPlaceholderRecords) {
  for (short side : {0, 1}) {
    CSkipRectTile skip(side);
    EXPECT_TRUE(skip.IsSkip());
    // The footprint stays 0 although the placeholder foot has a size and a type, because a skip
    // tile does not measure its item.
    EXPECT_EQ(skip.GetFootprintWidth(), 0);
    EXPECT_EQ(skip.GetFootprintHeight(), 0);
    EXPECT_EQ(skip.GetWidth(), kSpacing);
    EXPECT_EQ(skip.GetHeight(), kSpacing);
    EXPECT_EQ(skip.GetSide(), side);
    EXPECT_EQ(skip.GetCustomerID(), "--------");
    EXPECT_EQ(skip.GetName(), "-------- --------");
    EXPECT_EQ(skip.GetFoot()->GetFootSize(), 9);
    EXPECT_EQ(skip.GetFoot()->GetOType(), 0);
    EXPECT_EQ(skip.GetTreeIcon(), side == 0 ? TileTreeImage::kLeftSkip : TileTreeImage::kRightSkip);
  }
  CRectTile real(MakeItem({}));
  EXPECT_FALSE(real.IsSkip());
}

TEST_F(RectTileTest, ReleasingTheItemHandsItToTheCaller) {
  auto tile = std::make_unique<CRectTile>(MakeItem({}));
  // Asking without release leaves the tile as owner, so the second call can still hand over the
  // same item.
  CFootCustomerStruct* kept = tile->GetFootCustomer(false);
  CFootCustomerStruct* released = tile->GetFootCustomer(true);
  EXPECT_EQ(kept, released);
  // The tile goes first, so that the next check reads the item after its former owner is gone.
  tile.reset();
  EXPECT_EQ(released->GetFoot()->GetFootSize(), 9) << "the item outlives the tile";
  delete released;

  // This item lives on the stack, so a delete by the tile would be undefined behaviour.
  CFootCustomerStruct item(nullptr, nullptr);
  { CRectTile borrowing(&item, false); }  // must not delete the item
}

TEST_F(RectTileTest, TheAlternateTypeFollowsTheSexAndTheFootprintFollowsTheType) {
  CRectTile male(MakeItem({.sex = 0, .oType = 0}));
  CRectTile female(MakeItem({.sex = 1, .oType = 0}));
  CRectTile sport(MakeItem({.oType = 1}));
  CRectTile dress(MakeItem({.oType = 2}));
  // Without this difference the width checks below could pass even if the tile were not measured
  // again.
  ASSERT_NE(sport.GetFootprintWidth(), male.GetFootprintWidth()) << "the types differ in width";

  // The foot's sex picks the argument: the male item gets type 1 and the female item type 2.
  male.ApplyOrthoType(1, 2);
  female.ApplyOrthoType(1, 2);
  EXPECT_EQ(male.GetFoot()->GetOType(), 1);
  EXPECT_EQ(female.GetFoot()->GetOType(), 2);
  EXPECT_EQ(male.GetFootprintWidth(), sport.GetFootprintWidth());
  EXPECT_EQ(female.GetFootprintWidth(), dress.GetFootprintWidth());

  // Restoring works because the item keeps its stored type, 0 here, apart from the foot's current
  // type 1.
  male.ApplyOrthoType(CFootCustomerStruct::kRestoreOrthoType, CFootCustomerStruct::kRestoreOrthoType);
  EXPECT_EQ(male.GetFoot()->GetOType(), 0) << "the stored type is back";
  CRectTile standard(MakeItem({.oType = 0}));
  EXPECT_EQ(male.GetFootprintWidth(), standard.GetFootprintWidth());

  // An item stored without a type keeps whatever the foot has.
  CRectTile untyped(MakeItem({.oType = -1}));
  // The stored type is -1, so the call changes nothing: the foot keeps the 0 that measuring wrote,
  // not the requested 2.
  untyped.ApplyOrthoType(2, 2);
  EXPECT_EQ(untyped.GetFoot()->GetOType(), 0);
}

TEST_F(RectTileTest, ListsSortByHeightOrTopKeepingArrivalOrderOfEquals) {
  CRectTilesList list(true);
  SizedTile* a = Sized(10, 100);
  SizedTile* b = Sized(20, 100);
  SizedTile* tall = Sized(30, 200);
  SizedTile* low = Sized(40, 50);
  // b goes behind a at equal height 100, tall moves to the front and low stays at the tail.
  for (SizedTile* tile : {a, b, tall, low}) list.AddSortedByHeight(tile);
  std::vector<CBaseRectTile*> order;
  for (POSITION pos = list.HeadPosition(); pos != nullptr;) order.push_back(list.RetrieveNext(pos));
  EXPECT_EQ(order, (std::vector<CBaseRectTile*>{tall, a, b, low}));

  // Taking them over: the other list keeps naming them but stops owning.
  CRectTilesList pool(true);
  SizedTile* second = Sized(50, 100);
  pool.AddSortedByHeight(second);
  // tall goes before second; a and b have second's height but arrive later, so they follow it.
  pool.TakeAllSortedByHeight(list);
  EXPECT_FALSE(list.WillDelete());
  EXPECT_EQ(list.Count(), 4);
  order.clear();
  for (POSITION pos = pool.HeadPosition(); pos != nullptr;) order.push_back(pool.RetrieveNext(pos));
  EXPECT_EQ(order, (std::vector<CBaseRectTile*>{tall, second, a, b, low}));
  list.Flush();  // forgets only
  EXPECT_EQ(pool.Count(), 5);

  // This list must not own its tiles, since the pool still does and both would delete them.
  CRectTilesList byTop(false);
  a->SetLeftTop(0, 30);
  b->SetLeftTop(0, 10);
  tall->SetLeftTop(0, 30);
  low->SetLeftTop(0, 0);
  second->SetLeftTop(0, 20);
  // The pool hands over tall, second, a, b, low with tops 30, 20, 30, 10, 0. tall comes before a
  // at the equal top 30 because it arrives first.
  byTop.AddAllSortedByTop(pool);
  EXPECT_TRUE(pool.WillDelete());
  order.clear();
  for (POSITION pos = byTop.HeadPosition(); pos != nullptr;) order.push_back(byTop.RetrieveNext(pos));
  EXPECT_EQ(order, (std::vector<CBaseRectTile*>{low, b, second, tall, a}));

  // The widest footprint is 50 and the tallest 200; one unit more than the reported size is the
  // smallest limit that passes, as the comparison is strict.
  EXPECT_TRUE(pool.AllFitIn(50 + kSpacing + 1, 200 + kSpacing + 1));
  EXPECT_FALSE(pool.AllFitIn(50 + kSpacing, 200 + kSpacing + 1));
  CRectTilesList none(true);
  // With no tile to fail the check, an empty list fits even a size of 0 x 0.
  EXPECT_TRUE(none.AllFitIn(0, 0));
}

// The flag is a member that GetOutlinePoints does not know, there to show that a new point starts
// with zeros.
struct Point3 {
  double x, y, z;
  short flag;
};

TEST_F(RectTileTest, OutlinePointsTraceEveryTileInNinePoints) {
  CRectTilesList list(true);
  SizedTile* tile = Sized(2, 12);  // reported 300 x 310
  tile->SetLeftTop(100, 40);
  list.AddAtTail(tile);
  const std::unique_ptr<CSmartPtrList<Point3>> points = list.GetOutlinePoints<Point3>(0.1);
  // The tile spans x 100 to 400 and y 40 to 350 with its middle at x 250, all scaled by 0.1. The
  // path closes the left half first, then runs along the top to the right edge, down, and back to
  // the middle.
  const double expected[9][2] = {{10, 4},  {10, 35}, {25, 35}, {25, 4}, {10, 4},
                                 {40, 4},  {40, 35}, {25, 35}, {25, 4}};
  ASSERT_EQ(points->Count(), 9);
  int i = 0;
  for (POSITION pos = points->HeadPosition(); pos != nullptr; ++i) {
    const Point3* p = points->RetrieveNext(pos);
    EXPECT_DOUBLE_EQ(p->x, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(p->y, expected[i][1]) << i;
    EXPECT_EQ(p->z, 0.0);
    EXPECT_EQ(p->flag, 0);
  }
}

}  // namespace
