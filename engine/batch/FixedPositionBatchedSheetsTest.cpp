// Fixed rows of pairs: pairing by customer and date, skip tiles, positions
// in a row, rows and sheets, refusals, and the single-pair variant.
#include "engine/batch/FixedPositionBatchedSheets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/batch/BatchTestFixture.h"

namespace {

using batchtest::BatchTest;
using batchtest::ItemSpec;
using batchtest::MakeItem;
using batchtest::SizedTile;
using Layout = batchtest::SizedLayout<CFixedPositionBatchedSheets>;
using SinglePairLayout = batchtest::SizedLayout<CFixedPositionSinglePairBatchedSheets>;

// The size is in tenths of a millimetre, 990 x 1524 mm, the unit of the tile sizes, spacings and
// positions below as well.
constexpr int kWidth = 9900;
constexpr int kLength = 15240;

// One tile as the tests read it back.
struct Seen {
  std::string customer;
  short side;
  // A skip tile reads back with customer "--------" and date 0, so expected rows must spell out
  // both.
  bool skip;
  int32_t date;
  // The y read back is the top of the tile's row (150, 3450), not the middle of its height, so
  // expected points are the milling positions themselves.
  CPoint center;
  // The defaulted comparison goes member by member, so comparing two vectors checks order, side,
  // date and position in one step.
  bool operator==(const Seen&) const = default;
};

// GoogleTest prints mismatching elements through this operator; without it a failure would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << s.customer << (s.side == 0 ? " L" : " R") << (s.skip ? " skip" : "") << " date " << s.date << " at ("
             << s.center.x << "," << s.center.y << ")";
}

// Reads a sheet in list order, which is also the order of placement: left, right, left, right, row
// after row.
std::vector<Seen> SheetTiles(const CBasePackedSheet& sheet) {
  std::vector<Seen> out;
  for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr;) {
    // The cast is unchecked and the foot is dereferenced for skip tiles too, so whatever these
    // layouts put on a sheet must be a CRectTile with a foot.
    auto* tile = static_cast<CRectTile*>(sheet.GetTiles().RetrieveNext(pos));
    out.push_back({tile->GetCustomerID(), tile->GetSide(), tile->IsSkip(), tile->GetFoot()->GetDate(),
                   tile->GetCenter()});
  }
  return out;
}

class FixedLayoutTest : public BatchTest {
 protected:
  // A foot of 900 x 2000 (1198 x 2298 with the spacing).
  static CFootCustomerStruct* Foot(Layout& layout, const char* customer, short side, int32_t date = 0) {
    return layout.Item(900, 2000, ItemSpec{.customerId = customer, .side = side, .date = date});
  }
  static bool AddAll(Layout& layout, std::vector<CFootCustomerStruct*> items) {
    // The list owns the items until the layout takes them out. It lives only for this call, so a
    // test must not keep using items that were refused.
    CSmartFootCustomerStructList list(true);
    for (CFootCustomerStruct* item : items) list.AddAtTail(item);
    return layout.AddItems(&list);
  }
};

// Left feet sort to 100, 300 and the right side has only 200. That gives the pairs (100, 200) and
// (300, skip): the older left foot gets the partner although it arrived last.
TEST_F(FixedLayoutTest, ACustomersFeetPairOldestWithOldestAndAMissingPartnerIsASkip) {
  CCNCConfig::GetReference().SetNextBatchNum(5);
  Layout layout(kWidth, kLength, 1, 3300);
  ASSERT_TRUE(AddAll(layout, {Foot(layout, "A", 0, 300), Foot(layout, "A", 1, 200), Foot(layout, "A", 0, 100)}));

  ASSERT_EQ(layout.GetSheetCount(), 1);
  const std::vector<Seen> expected = {
      {"A", 0, false, 100, {150, 150}},     // left 1
      {"A", 1, false, 200, {1674, 150}},    // right 1, 1524 further
      {"A", 0, false, 300, {150, 3450}},    // left 2 starts the next row
      {"--------", 1, true, 0, {1674, 3450}},  // its partner is missing
  };
  EXPECT_EQ(SheetTiles(*layout.GetSheet(0)), expected);
  EXPECT_EQ(layout.GetSheet(0)->GetSheetNumber(), 1u) << "fixed sheets count from 1";
  EXPECT_EQ(layout.GetSheet(0)->GetBatchNumber(), 5);
  EXPECT_EQ(layout.GetBatchNumber(), 5);

  // The mirrored case: with only a right foot the skip tile has to come first, or the foot would
  // be milled at the left position.
  Layout alone(kWidth, kLength, 1, 3300);
  ASSERT_TRUE(alone.AddItem(Foot(alone, "B", 1)));
  const std::vector<Seen> rightOnly = {{"--------", 0, true, 0, {150, 150}}, {"B", 1, false, 0, {1674, 150}}};
  EXPECT_EQ(SheetTiles(*alone.GetSheet(0)), rightOnly);
}

// Both feet are left ones, so each is paired with a skip and the head of the sheet's list is the
// left foot that sorts first.
TEST_F(FixedLayoutTest, EqualDatesPutTheLaterArrivalFirst) {
  Layout layout(kWidth, kLength, 1, 3300);
  CFootCustomerStruct* first = Foot(layout, "A", 0, 100);
  CFootCustomerStruct* second = Foot(layout, "A", 0, 100);
  ASSERT_TRUE(AddAll(layout, {first, second}));
  const CRectTilesList& tiles = layout.GetSheet(0)->GetTiles();
  EXPECT_EQ(static_cast<CRectTile*>(tiles.RetrieveHead())->GetFootCustomer(false), second);
}

// Two pairs a row: x runs 150, 1674, 3325, 4849, that is 1524 inside a pair and 1651 between
// pairs. C's foot goes back to x 150 one row length lower, 150 + 3300 = 3450, and its skip partner
// makes six tiles from five feet.
TEST_F(FixedLayoutTest, PairsFillARowAndTheFifthItemStartsTheNext) {
  Layout layout(kWidth, kLength, 2, 3300);
  ASSERT_TRUE(AddAll(layout, {Foot(layout, "A", 0), Foot(layout, "A", 1), Foot(layout, "B", 0), Foot(layout, "B", 1),
                              Foot(layout, "C", 0)}));
  std::vector<CPoint> centers;
  for (const Seen& seen : SheetTiles(*layout.GetSheet(0))) centers.push_back(seen.center);
  const std::vector<CPoint> expected = {{150, 150},  {1674, 150},  {3325, 150},  // + 1524, then + 1651
                                        {4849, 150}, {150, 3450},  {1674, 3450}};
  EXPECT_EQ(centers, expected);
}

// Four pairs at one pair per row. The third row ends at 6750 + 5298 = 12048, inside 15240; the
// fourth would pass the bottom edge, so D's pair moves to the first row of sheet 2.
TEST_F(FixedLayoutTest, ATileReachingBeyondTheSheetStartsTheNextSheet) {
  CCNCConfig::GetReference().SetNextBatchNum(9);
  Layout layout(kWidth, kLength, 1, 3300);
  std::vector<CFootCustomerStruct*> items;
  for (const char* customer : {"A", "B", "C", "D"}) {
    for (short side : {0, 1}) items.push_back(layout.Item(900, 5000, ItemSpec{.customerId = customer, .side = side}));
  }
  ASSERT_TRUE(AddAll(layout, items));
  // Rows at 150, 3450 and 6750 hold 5298-tenth tiles; the row at 10050 would end at 15348.
  ASSERT_EQ(layout.GetSheetCount(), 2);
  EXPECT_EQ(layout.GetSheet(0)->GetTileCount(), 6);
  EXPECT_EQ(layout.GetSheet(1)->GetTileCount(), 2);
  EXPECT_EQ(layout.GetSheet(1)->GetSheetNumber(), 2u);
  // Sheets of one layout share the batch number; only the sheet number goes up.
  EXPECT_EQ(layout.GetSheet(1)->GetBatchNumber(), 9);
  EXPECT_EQ(SheetTiles(*layout.GetSheet(1)).front().center, CPoint(150, 150));
  EXPECT_EQ(layout.GetTotalItems(), 8);
}

// ZED appears first, so its pair leads although ADA sorts lower and arrives between ZED's two
// feet.
TEST_F(FixedLayoutTest, CustomersFollowTheOrderInWhichTheyFirstAppear) {
  Layout layout(kWidth, kLength, 1, 3300);
  ASSERT_TRUE(AddAll(layout, {Foot(layout, "ZED", 0), Foot(layout, "ADA", 0), Foot(layout, "ZED", 1)}));
  std::vector<std::string> order;
  // The extra dash marks a skip tile, so the last expected entry is the eight-dash customer plus
  // one.
  for (const Seen& seen : SheetTiles(*layout.GetSheet(0))) order.push_back(seen.customer + (seen.skip ? "-" : ""));
  EXPECT_EQ(order, (std::vector<std::string>{"ZED", "ZED", "ADA", "---------"}));

  // A foot added alone joins the order after the existing ones.
  ASSERT_TRUE(layout.AddItem(Foot(layout, "ADA", 1)));
  order.clear();
  for (const Seen& seen : SheetTiles(*layout.GetSheet(0))) order.push_back(seen.customer);
  EXPECT_EQ(order, (std::vector<std::string>{"ZED", "ZED", "ADA", "ADA"}));

  // Feet without a customer ID are never paired with each other.
  Layout anonymous(kWidth, kLength, 1, 3300);
  // A left and a right foot that would pair under one customer ID: each gets its own skip, giving
  // left, skip, skip, right.
  ASSERT_TRUE(AddAll(anonymous, {Foot(anonymous, "", 0), Foot(anonymous, "", 1)}));
  std::vector<bool> skips;
  for (const Seen& seen : SheetTiles(*anonymous.GetSheet(0))) skips.push_back(seen.skip);
  EXPECT_EQ(skips, (std::vector<bool>{false, true, true, false}));
}

// A's pair is there first, but tiles added as a list go ahead of the batch's own, so B, C and D
// come before A in the result.
TEST_F(FixedLayoutTest, ARefusedTileLeavesASkipAndTheTilesAfterItStay) {
  Layout layout(kWidth, kLength, 1, 3300);
  ASSERT_TRUE(AddAll(layout, {Foot(layout, "A", 0), Foot(layout, "A", 1)}));

  // Too long for any sheet: refused (and deleted), its partner keeps its place.
  CFootCustomerStruct* tooLong = layout.Item(900, 16000, ItemSpec{.customerId = "B", .side = 0});
  // 16000 + 298 = 16298 exceeds the sheet length of 15240. The answer is false for the whole call,
  // yet B's right foot and C's left foot are laid out.
  EXPECT_FALSE(AddAll(layout, {tooLong, Foot(layout, "B", 1), Foot(layout, "C", 0),
                               layout.Item(900, 16000, ItemSpec{.customerId = "D", .side = 1})}));
  std::vector<std::string> order;
  for (const Seen& seen : SheetTiles(*layout.GetSheet(0))) {
    order.push_back(seen.customer + (seen.side == 0 ? "L" : "R"));
  }
  // B's right foot keeps its right-hand place; D's pair had nothing left and is gone.
  EXPECT_EQ(order, (std::vector<std::string>{"--------L", "BR", "CL", "--------R", "AL", "AR"}));
  // The count includes the two skip tiles: three pairs make six.
  EXPECT_EQ(layout.GetTotalItems(), 6);

  // An addition that fits after a refusal is accepted again.
  EXPECT_TRUE(layout.AddItem(Foot(layout, "C", 1)));
  // C's new right foot replaces the skip beside C's left one, so the total stays at six.
  EXPECT_EQ(layout.GetTotalItems(), 6);
}

// Skip tiles alone must not keep a sheet alive: once the last real foot is gone, sheets and batch
// number go back to zero.
TEST_F(FixedLayoutTest, ABatchOfSkipTilesHasNoSheet) {
  CCNCConfig::GetReference().SetNextBatchNum(4);
  Layout layout(kWidth, kLength, 1, 3300);
  ASSERT_TRUE(layout.AddItem(Foot(layout, "A", 0)));
  ASSERT_EQ(layout.GetTotalItems(), 2);
  CBasePackedSheet* sheet = layout.GetSheet(0);
  CBaseRectTile* real = sheet->GetTiles().RetrieveHead();
  ASSERT_FALSE(real->IsSkip());
  EXPECT_EQ(layout.RemoveTile(sheet, real), 1);
  // RemoveTile hands the tile back to the caller, who has to delete it.
  delete real;
  EXPECT_EQ(layout.GetSheetCount(), 0);
  EXPECT_EQ(layout.GetBatchNumber(), 0);

  EXPECT_FALSE(layout.AddItem(layout.Item(900, 16000, ItemSpec{.customerId = "B"})));
  EXPECT_EQ(layout.GetSheetCount(), 0) << "a refused foot leaves no sheet of skips";
  EXPECT_EQ(layout.GetBatchNumber(), 0);
}

// Calls Distribute directly, without the refusal step that normally takes out such tiles. The
// fourth tile, 20298 high, closes sheet 1 after three tiles and then fails on a new empty sheet,
// which ends the run; the fifth is deleted too, although it would fit.
TEST_F(FixedLayoutTest, DistributingATileThatFitsNoEmptySheetDeletesTheRest) {
  Layout layout(kWidth, kLength, 1, 3300);
  CBasePackedSheetArray sheets(true);
  // The list does not own its tiles, so Distribute itself has to delete those it cannot place.
  CRectTilesList tiles(false);
  tiles.AddAtTail(new SizedTile(MakeItem({}), 900, 2000));
  tiles.AddAtTail(new SizedTile(MakeItem({}), 900, 2000));
  tiles.AddAtTail(new SizedTile(MakeItem({}), 900, 2000));
  tiles.AddAtTail(new SizedTile(MakeItem({}), 900, 20000));
  tiles.AddAtTail(new SizedTile(MakeItem({}), 900, 2000));
  EXPECT_FALSE(layout.Distribute(tiles, sheets, 77));
  EXPECT_TRUE(tiles.IsEmpty()) << "the rest deleted with their items";
  ASSERT_EQ(sheets.GetSize(), 1);
  EXPECT_EQ(sheets.GetAt(0)->GetTileCount(), 3);
  // The batch number is the argument, not the configured next number.
  EXPECT_EQ(sheets.GetAt(0)->GetBatchNumber(), 77);
  EXPECT_EQ(sheets.GetAt(0)->GetSheetNumber(), 1u);
}

// 15.04 gives 150.4 + 0.5, cut to 150; 15.05 gives 150.5 + 0.5, cut to 151. The margin adjustment
// is the inset once, negated, where a partitioned sheet answers twice the inset.
TEST_F(FixedLayoutTest, SheetsTakeTheirInsetsFromTheMillingOffsets) {
  CCNCConfig::GetReference().SetXOffset(15.04f);
  CCNCConfig::GetReference().SetYOffset(15.05f);
  CFixedPositionSheet sheet(kWidth, kLength, 2, 3300);
  EXPECT_EQ(sheet.GetInsetX(), 150);
  EXPECT_EQ(sheet.GetInsetY(), 151) << "halves round up";
  EXPECT_EQ(sheet.GetPairSpacing(), 1524);
  EXPECT_EQ(sheet.GetPairBlockSpacing(), 1651);
  int dx = 0, dy = 0;
  sheet.GetMarginAdjustment(dx, dy);
  EXPECT_EQ(dx, -150);
  EXPECT_EQ(dy, -151);
  EXPECT_TRUE(sheet.Relayout());
}

// Two full pairs and one lone foot make three sheets of two tiles, the lone foot's sheet being
// filled up with a skip.
TEST_F(FixedLayoutTest, TheSinglePairVariantPutsOnePairOnEachSheet) {
  SinglePairLayout layout(kWidth, kLength, 3300);
  CSmartFootCustomerStructList list(true);
  for (const char* customer : {"A", "B"}) {
    for (short side : {0, 1}) list.AddAtTail(layout.Item(900, 2000, ItemSpec{.customerId = customer, .side = side}));
  }
  list.AddAtTail(layout.Item(900, 20000, ItemSpec{.customerId = "C"}));  // no size test on these sheets
  ASSERT_TRUE(layout.AddItems(&list));
  ASSERT_EQ(layout.GetSheetCount(), 3);
  for (int s = 0; s < 3; ++s) {
    const std::vector<Seen> tiles = SheetTiles(*layout.GetSheet(s));
    ASSERT_EQ(tiles.size(), 2u);
    // Each sheet starts again at the first row, so the same two positions come back on each one.
    EXPECT_EQ(tiles[0].center, CPoint(150, 150));
    EXPECT_EQ(tiles[1].center, CPoint(1674, 150));
    EXPECT_EQ(layout.GetSheet(s)->GetSheetNumber(), static_cast<uint32_t>(s + 1));
  }
}

}  // namespace
