// Automatic packing: golden packings of fixed tile sizes, the order of equal
// heights, refusals, removals, the partitioned sheet, and invariants over
// random batches.
#include "engine/batch/PackedBatchedSheets.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/batch/BatchTestFixture.h"

namespace {

using batchtest::BatchTest;
using batchtest::MakeItem;
using batchtest::RecordingNotifier;
using batchtest::SizedTile;
using Layout = batchtest::SizedLayout<CPackedBatchedSheets>;

struct Placed {
  // Index of the sheet within the layout, which for packed sheets equals the sheet number.
  int sheet;
  CRect rect;
  bool operator==(const Placed&) const = default;
};

// Lets GoogleTest print a mismatching placement as readable coordinates.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << "sheet " << p.sheet << " (" << p.rect.left << "," << p.rect.top << "," << p.rect.right << ","
             << p.rect.bottom << ")";
}

// Where each tile lies, sheet by sheet, each sheet's list in order.
std::vector<Placed> Placement(const CBaseBatchedSheets& layout) {
  // The order is part of the result: a tile's place in the list shows when the packing pass placed
  // it, so golden comparisons check sequence as well as position.
  std::vector<Placed> out;
  for (int s = 0; s < layout.GetSheetCount(); ++s) {
    const CRectTilesList& tiles = layout.GetSheet(s)->GetTiles();
    for (POSITION pos = tiles.HeadPosition(); pos != nullptr;) out.push_back({s, tiles.RetrieveNext(pos)->GetRect()});
  }
  return out;
}

class PackedLayoutTest : public BatchTest {
 protected:
  // No tile spacing: footprints are the placed sizes.
  void WithoutSpacing() {
    CCNCConfig::GetReference().SetTrimHeadTenthsMM(0);
    CCNCConfig::GetReference().SetTrimToolAngle(0.0f);
    // The spacing is a shared value read from the configuration on loading, so changed settings
    // count only after this call.
    CBaseRectTile::LoadTileSpacing();
    ASSERT_EQ(CBaseRectTile::GetTileSpacing(), 0);
  }
};

// By height the pool runs B, E, A and then C, D, F. B takes (0,0) to (30,40) of the free space; E,
// 80 wide, no longer fits and is passed over; A goes to x 30 and leaves a band 50 x 10 below it,
// which C and D fill exactly. E then takes the whole second sheet, and F finds a third one too
// narrow.
TEST_F(PackedLayoutTest, TallestFirstIntoTheFirstBandThatHoldsIt) {
  WithoutSpacing();
  CCNCConfig::GetReference().SetInsets(10, 20);
  CCNCConfig::GetReference().SetNextBatchNum(42);
  Layout layout(100, 80);  // free space 80 x 40

  CSmartFootCustomerStructList items(true);
  items.AddAtTail(layout.Item(50, 30));  // A
  items.AddAtTail(layout.Item(30, 40));  // B
  items.AddAtTail(layout.Item(30, 10));  // C
  items.AddAtTail(layout.Item(20, 10));  // D
  items.AddAtTail(layout.Item(80, 40));  // E: exactly the free space
  items.AddAtTail(layout.Item(90, 10));  // F: wider than any empty sheet
  EXPECT_FALSE(layout.AddItems(&items)) << "F is refused";
  // The list is emptied although one item was refused; the layout took over the refused item too
  // and deleted it.
  EXPECT_TRUE(items.IsEmpty());

  const std::vector<Placed> expected = {
      {0, {10, 20, 40, 60}},  // B, tallest, at the inner corner
      {0, {40, 20, 90, 50}},  // A beside it
      {0, {40, 50, 70, 60}},  // C below A
      {0, {70, 50, 90, 60}},  // D fills the band
      {1, {10, 20, 90, 60}},  // E waited for an empty sheet
  };
  EXPECT_EQ(Placement(layout), expected);
  ASSERT_EQ(layout.GetSheetCount(), 2);
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(layout.GetSheet(s)->GetSheetNumber(), static_cast<uint32_t>(s)) << "numbered from 0";
    EXPECT_EQ(layout.GetSheet(s)->GetBatchNumber(), 42);
  }
  EXPECT_EQ(layout.GetBatchNumber(), 42);
  // Five of six items remain: a refusal costs only the tile that cannot fit.
  EXPECT_EQ(layout.GetTotalItems(), 5);
}

// Eight tiles of 1198 take 9584 of the 9774 free width, so the ninth starts the next band at 63 +
// 2798 = 2861.
TEST_F(PackedLayoutTest, FootSizedTilesFillARowThenTheNextOnADefaultSheet) {
  CCNCConfig::GetReference().SetNextBatchNum(7);
  Layout layout(9900, 15240);  // insets 63, spacing 298: free 9774 x 15114
  // Each addition packs the whole batch again, so the result has to match packing the ten tiles at
  // once.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(layout.AddItem(layout.Item(900, 2500)));  // 1198 x 2798

  std::vector<Placed> expected;
  for (int i = 0; i < 8; ++i) expected.push_back({0, CRect(63 + 1198 * i, 63, 63 + 1198 * (i + 1), 63 + 2798)});
  expected.push_back({0, CRect(63, 2861, 1261, 5659)});
  expected.push_back({0, CRect(1261, 2861, 2459, 5659)});
  EXPECT_EQ(Placement(layout), expected);

  int count = 0;
  std::unique_ptr<RECT[]> free = layout.GetSheet(0)->GetFreeRects(count);
  ASSERT_EQ(count, 3);
  // The strip right of the eight tiles starts at 63 + 9584 = 9647 and ends at 63 + 9774 = 9837. It
  // stays a rectangle of its own and is not joined with the space below.
  EXPECT_EQ(CRect(free[0]), CRect(9647, 63, 9837, 2861)) << "in sheet coordinates";
  EXPECT_EQ(CRect(free[1]), CRect(2459, 2861, 9837, 5659));
  EXPECT_EQ(CRect(free[2]), CRect(63, 5659, 9837, 15177));
  // The description gives the length before the width, in millimetres: 15240 and 9900 tenths.
  EXPECT_EQ(layout.GetDescription(), "Batch 7,  1524.00 L x 990.00 W MM Sheets");
}

// AddItem gathers the existing tiles before adding its own, while AddItems fills the pool first.
// With equal heights the pool keeps arrival order, so the third tile ends up ahead of the first
// two.
TEST_F(PackedLayoutTest, EqualHeightsAddedAloneComeAfterAndAddedAsAListComeBefore) {
  WithoutSpacing();
  CCNCConfig::GetReference().SetInsets(0, 0);
  Layout layout(100, 100);
  CFootCustomerStruct* first = layout.Item(10, 10);
  CFootCustomerStruct* second = layout.Item(10, 10);
  ASSERT_TRUE(layout.AddItem(first));
  ASSERT_TRUE(layout.AddItem(second));
  CSmartFootCustomerStructList list(true);
  CFootCustomerStruct* third = layout.Item(10, 10);
  list.AddAtTail(third);
  ASSERT_TRUE(layout.AddItems(&list));

  const CRectTilesList& tiles = layout.GetSheet(0)->GetTiles();
  std::vector<CFootCustomerStruct*> order;
  for (POSITION pos = tiles.HeadPosition(); pos != nullptr;) {
    order.push_back(static_cast<CRectTile*>(tiles.RetrieveNext(pos))->GetFootCustomer(false));
  }
  EXPECT_EQ(order, (std::vector<CFootCustomerStruct*>{third, first, second}));
  // Being first in the list also gives the third tile the inner corner.
  EXPECT_EQ(Placement(layout).front().rect, CRect(0, 0, 10, 10));
}

TEST_F(PackedLayoutTest, AnEmptyLayoutAndOneTooLargeItem) {
  CCNCConfig::GetReference().SetNextBatchNum(12);
  Layout layout(9900, 15240);
  EXPECT_EQ(layout.GetBatchNumber(), 0);
  EXPECT_EQ(layout.GetSheetCount(), 0);
  EXPECT_EQ(layout.GetTotalItems(), 0);
  // Without tiles there is nothing that could fail to fit, so even a size of zero is accepted.
  EXPECT_TRUE(layout.CanFitTiles(0, 0));
  EXPECT_EQ(layout.GetSheet(0), nullptr);
  EXPECT_EQ(layout.GetSheet(-1), nullptr) << "a bad index fails cleanly";
  EXPECT_EQ(layout.GetDescription(), "Batch 0,  1524.00 L x 990.00 W MM Sheets");

  // 9774 - 298 + 1 is one tenth wider than the free space.
  EXPECT_FALSE(layout.AddItem(layout.Item(9477, 100)));
  EXPECT_EQ(layout.GetSheetCount(), 0);
  EXPECT_EQ(layout.GetBatchNumber(), 0) << "no sheet, no batch number";
  // 9476 + 298 = 9774 fills the free width exactly; equality still fits.
  EXPECT_TRUE(layout.AddItem(layout.Item(9476, 100)));
  EXPECT_EQ(layout.GetBatchNumber(), 12);
  EXPECT_EQ(layout.GetDescription(), "Batch 12,  1524.00 L x 990.00 W MM Sheets");
}

// Eight tiles a row and five rows (5 x 2798 = 13990 of 15114) make 40 to a sheet, leaving five on
// the second.
TEST_F(PackedLayoutTest, RemovalsLayTheRestOutAgainUnderTheCurrentBatchNumber) {
  Layout layout(9900, 15240);
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(layout.AddItem(layout.Item(900, 2500)));  // 40 fit a sheet
  ASSERT_EQ(layout.GetSheetCount(), 2);
  ASSERT_EQ(layout.GetSheet(1)->GetTileCount(), 5);

  CBasePackedSheet stranger(9900, 15240);
  // A sheet that is not in the layout answers -1 and changes nothing.
  EXPECT_EQ(layout.RemoveSheet(&stranger), -1);
  EXPECT_EQ(layout.GetTotalItems(), 45);

  CCNCConfig::GetReference().SetNextBatchNum(3);
  // The 40 tiles go with their sheet. The other five are packed again, so they move to sheet 0 and
  // take the batch number set just before.
  EXPECT_EQ(layout.RemoveSheet(layout.GetSheet(0)), 1);
  ASSERT_EQ(layout.GetSheetCount(), 1);
  EXPECT_EQ(layout.GetTotalItems(), 5);
  EXPECT_EQ(layout.GetSheet(0)->GetSheetNumber(), 0u);
  EXPECT_EQ(layout.GetBatchNumber(), 3);
  EXPECT_EQ(layout.GetSheet(0)->GetTiles().RetrieveHead()->GetRect().TopLeft(), CPoint(63, 63)) << "re-packed";

  while (layout.GetSheetCount() > 0) {
    // The sheet is fetched again on each pass because repacking deletes the old sheets; a pointer
    // kept from the last pass would dangle.
    CBasePackedSheet* sheet = layout.GetSheet(0);
    CBaseRectTile* tile = sheet->GetTiles().RetrieveHead();
    EXPECT_EQ(layout.RemoveTile(sheet, tile), 1);
    // A removed tile belongs to the caller, unlike the tiles of a removed sheet.
    delete tile;
  }
  EXPECT_EQ(layout.GetBatchNumber(), 0) << "removing all tiles leaves no sheet";
}

TEST_F(PackedLayoutTest, VisitorsDetachingAndFitting) {
  Layout layout(9900, 15240);
  // Each tile is one tenth lower than the one before, so no two heights are equal and the visiting
  // order is fully determined.
  for (int i = 0; i < 41; ++i) ASSERT_TRUE(layout.AddItem(layout.Item(900, 2500 - i)));

  struct TileCounter : CVisitorTemplate<CRectTile> {
    std::vector<int> heights;
    // The footprint height leaves the spacing out, so it reads 2500 - i and not 2798 - i.
    void Visit(CRectTile* tile) override { heights.push_back(tile->GetFootprintHeight()); }
  } tiles;
  layout.ForEachTile(tiles);
  ASSERT_EQ(tiles.heights.size(), 41u);
  for (int i = 0; i < 41; ++i) EXPECT_EQ(tiles.heights[i], 2500 - i) << "sheet by sheet, tallest first";
  struct SheetCounter : CVisitorTemplate<CBasePackedSheet> {
    std::vector<uint32_t> numbers;
    void Visit(CBasePackedSheet* sheet) override { numbers.push_back(sheet->GetSheetNumber()); }
  } sheets;
  layout.ForEachSheet(sheets);
  // Forty tiles fill the first sheet and the last one opens a second.
  EXPECT_EQ(sheets.numbers, (std::vector<uint32_t>{0, 1}));

  // Tiles of 1198 x 2798 (2799 at most) on sheets whose room is 126 less.
  EXPECT_TRUE(layout.CanFitTiles(1198 + 126 + 1, 2798 + 2 + 126));
  // A width of 1198 + 126 = 1324 equals tile plus insets exactly and is turned down; the call
  // above, one tenth wider, passes.
  EXPECT_FALSE(layout.CanFitTiles(1198 + 126, 15240));

  CRectTilesList detached(true);
  // Detaching hands over the tiles without deleting them and leaves the layout empty, with batch
  // number 0.
  layout.DetachAllTiles(detached);
  EXPECT_EQ(detached.Count(), 41);
  EXPECT_EQ(layout.GetSheetCount(), 0);
  EXPECT_EQ(layout.GetBatchNumber(), 0);
}  // the detached tiles are deleted by their list

// In a room of 100 x 100 the tiles of 50 x 50 go to the region positions (0,0), (50,0) and (0,50).
// At a length of 60 the room is 100 x 50, so only the first two find a place.
TEST_F(PackedLayoutTest, APartitionedSheetRelaysItsTilesForANewSize) {
  WithoutSpacing();
  CCNCConfig::GetReference().SetInsets(5, 5);
  CPartitionedSheet sheet(110, 110);  // room 100 x 100
  CRectTilesList pool(true);
  for (int i = 0; i < 3; ++i) pool.AddSortedByHeight(new SizedTile(MakeItem({}), 50, 50));
  // Placed tiles pass from the pool to the sheet, which then owns them.
  sheet.PlaceTiles(pool);
  ASSERT_EQ(sheet.GetTileCount(), 3);
  int dx = 0, dy = 0;
  sheet.GetMarginAdjustment(dx, dy);
  EXPECT_EQ(dx, -10);
  EXPECT_EQ(dy, -10);

  // The notifier has to exist before SetSize, since the new size triggers the layout that sends
  // the message.
  RecordingNotifier notifier;
  sheet.SetSize(110, 60);  // room for two
  // The third tile is reported but not dropped; losing it here would lose a customer's foot
  // without a refusal.
  EXPECT_EQ(sheet.GetTileCount(), 3) << "the sheet keeps every tile";
  std::vector<CPoint> corners;
  for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr;) {
    corners.push_back(sheet.GetTiles().RetrieveNext(pos)->GetRect().TopLeft());
  }
  EXPECT_EQ(corners[0], CPoint(5, 5));
  EXPECT_EQ(corners[1], CPoint(55, 5));
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].second, "Partition left 1 uninserted items ... notify Technical Support.");
  EXPECT_EQ(notifier.messages[0].first, CNotifier::NOTIFY_ERROR);
}

// Random batches: every tile lies inside its sheet's insets, no two tiles
// of a sheet overlap (so their footprints keep the spacing apart), every
// item is placed or, when it fits no empty sheet, refused; sheets are
// numbered 0.. with the batch number.
TEST_F(PackedLayoutTest, RandomBatchesKeepTheInvariants) {
  // The fixed seed makes the generator repeat its sequence, though the distributions below may map
  // it to other sizes with another standard library.
  std::mt19937 random(1802);
  for (int round = 0; round < 25; ++round) {
    const int width = 3000 + static_cast<int>(random() % 8000);
    const int length = 3000 + static_cast<int>(random() % 14000);
    // Insets run from 0 to 149, so sheets without any margin can occur too.
    const short inset = static_cast<short>(random() % 150);
    CCNCConfig::GetReference().SetInsets(inset, inset);
    CCNCConfig::GetReference().SetNextBatchNum(100 + round);
    Layout layout(width, length);
    // Read after the layout is constructed, because its constructor loads the spacing.
    const int spacing = CBaseRectTile::GetTileSpacing();
    int expectedTiles = 0;
    bool expectedRefusal = false;
    for (int step = 0; step < 12; ++step) {
      std::uniform_int_distribution<int> w(100, width), h(100, length);
      CSmartFootCustomerStructList list(true);
      const int n = 1 + static_cast<int>(random() % 6);
      bool refusal = false;
      for (int i = 0; i < n; ++i) {
        // About one tile in five may be as wide as the sheet, the others at most a sixth of it.
        // This mixes refusals with sheets that hold many tiles; the height is drawn the same way.
        const int tw = random() % 5 == 0 ? w(random) : w(random) / 6;
        const int th = random() % 5 == 0 ? h(random) : h(random) / 6;
        // Restates the refusal rule independently of the packing: size plus spacing against the
        // sheet less both insets, with equality fitting.
        const bool fits = tw + spacing <= width - 2 * inset && th + spacing <= length - 2 * inset;
        refusal = refusal || !fits;
        // A tile that fits an empty sheet is never lost in a later repack, so the expected count
        // only grows.
        expectedTiles += fits ? 1 : 0;
        list.AddAtTail(layout.Item(tw, th));
      }
      // A single item goes through AddItem and several through AddItems, so both ways in are used
      // on the same layout.
      const bool added = n == 1 ? layout.AddItem(list.RetrieveHead()) : layout.AddItems(&list);
      // AddItem took the item over but the list still points to it. Without this the list would
      // delete it a second time at the end of the step.
      if (n == 1) list.SetDelete(false);
      EXPECT_EQ(added, !refusal);
      expectedRefusal = expectedRefusal || refusal;
    }
    EXPECT_EQ(layout.GetTotalItems(), expectedTiles) << "round " << round;

    for (int s = 0; s < layout.GetSheetCount(); ++s) {
      const CBasePackedSheet* sheet = layout.GetSheet(s);
      // Pack never appends an empty sheet, not even when it ends with a refusal.
      EXPECT_FALSE(sheet->IsEmpty());
      EXPECT_EQ(sheet->GetSheetNumber(), static_cast<uint32_t>(s));
      EXPECT_EQ(sheet->GetBatchNumber(), 100 + round);
      std::vector<CRect> rects;
      for (POSITION pos = sheet->GetTiles().HeadPosition(); pos != nullptr;) {
        rects.push_back(sheet->GetTiles().RetrieveNext(pos)->GetRect());
      }
      for (std::size_t i = 0; i < rects.size(); ++i) {
        const CRect& r = rects[i];
        EXPECT_GE(r.left, inset);
        EXPECT_GE(r.top, inset);
        // The right and bottom edges lie just outside the rectangle, so touching the inset line is
        // allowed.
        EXPECT_LE(r.right, width - inset);
        EXPECT_LE(r.bottom, length - inset);
        // Starting below i compares each pair once and no tile with itself.
        for (std::size_t j = 0; j < i; ++j) {
          CRect common;
          // IntersectRect answers false for an empty intersection, so tiles that share just an
          // edge pass.
          EXPECT_FALSE(common.IntersectRect(r, rects[j])) << "round " << round << " sheet " << s;
        }
      }
    }
  }
}

}  // namespace
