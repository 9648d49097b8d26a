// Sheets: insets, titles and information lines, tiles in and out, the
// program blocks with their files, and the sheet array.
#include "engine/batch/PackedSheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/batch/BatchTestFixture.h"

namespace {

using batchtest::BatchTest;
using batchtest::MakeItem;
using batchtest::SizedTile;

class PackedSheetTest : public BatchTest {};

// The settings are changed before the sheet is made because the constructor reads them once and
// stores the result.
TEST_F(PackedSheetTest, ANewSheetTakesItsInsetsFromTheSettings) {
  CCNCConfig::GetReference().SetInsets(70, 80);
  CBasePackedSheet sheet(9900, 15240);
  EXPECT_EQ(sheet.GetInsetX(), 70);
  EXPECT_EQ(sheet.GetInsetY(), 80);
  EXPECT_EQ(sheet.GetWidth(), 9900);
  EXPECT_EQ(sheet.GetLength(), 15240);
  EXPECT_EQ(sheet.GetBatchNumber(), -1);
  EXPECT_EQ(sheet.GetSheetId(), 0u);
  EXPECT_EQ(sheet.GetPIMState(), CBasePackedSheet::PIM_GCODE);
  EXPECT_TRUE(sheet.IsEmpty());
  EXPECT_EQ(sheet.GetRegion(), nullptr);
  // The outputs start at values the calls must overwrite; a call that left them untouched would
  // fail the checks.
  int count = -1;
  EXPECT_EQ(sheet.GetFreeRects(count), nullptr);
  EXPECT_EQ(count, 0);
  int dx = 1, dy = 1;
  sheet.GetMarginAdjustment(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);

  // The settings still hold 70 and 80 here, which shows that this constructor does not read them.
  CBasePackedSheet numbered(100, 200, 5, 9);
  EXPECT_EQ(numbered.GetInsetX(), 0);
  EXPECT_EQ(numbered.GetInsetY(), 0);
  EXPECT_EQ(numbered.GetSheetNumber(), 5u);
  EXPECT_EQ(numbered.GetBatchNumber(), 9);
}

TEST_F(PackedSheetTest, TitlesAndInformationLines) {
  CBasePackedSheet sheet(9900, 15240, 2, 7);
  EXPECT_EQ(sheet.GetTitle(), "BATCH 7 SHEET 2 ") << "ends in one blank";
  EXPECT_EQ(sheet.GetInfo(), "SHEET 2  TOTAL ITEMS 0");
  sheet.AddTile(new SizedTile(MakeItem({}), 10, 10));
  EXPECT_EQ(sheet.GetInfo(), "SHEET 2  TOTAL ITEMS 1");
  // The flag is shared, and GetInfo reads it at each call, so the sheet turns positive although
  // its tile was added earlier.
  CBaseRectTile::SetDefaultPositive(true);
  EXPECT_EQ(sheet.GetInfo(), "SHEET 2  TOTAL ITEMS 1  positive");

  sheet.SetSheetId(2 | CBasePackedSheet::kHeelCounterBit);
  EXPECT_EQ(sheet.GetSheetNumber(), 2u);
  EXPECT_EQ(sheet.GetTitle(), "BATCH 7 SHEET 2 HC ");
  EXPECT_EQ(sheet.GetInfo(), "SHEET 2 HC  TOTAL ITEMS 1  positive");

  // The positive flag is still on, so only the missing tiles can keep the mark away.
  CBasePackedSheet empty(9900, 15240, 0, -1);
  EXPECT_EQ(empty.GetInfo(), "SHEET 0  TOTAL ITEMS 0") << "no positive mark without tiles";
}

TEST_F(PackedSheetTest, TilesComeInByHeightAndLeaveAlive) {
  CBasePackedSheet sheet(9900, 15240);
  auto* low = new SizedTile(MakeItem({}), 10, 10);
  auto* tall = new SizedTile(MakeItem({}), 10, 90);
  sheet.AddTile(low);
  sheet.AddTile(tall);
  // The tile of height 90 was added last but leads, because the list runs from tallest to lowest.
  EXPECT_EQ(sheet.GetTiles().RetrieveHead(), tall);
  EXPECT_EQ(sheet.GetTileCount(), 2);

  sheet.RemoveTile(low);
  EXPECT_EQ(sheet.GetTileCount(), 1);
  std::unique_ptr<CBaseRectTile> removed(low);  // the caller disposes of it
  EXPECT_EQ(removed->GetFootprintHeight(), 10);

  // The base sheet places a pool by appending; the pool keeps its entries.
  CRectTilesList pool(false);
  // Ownership leaves the unique_ptr here. The pool does not own, so PlaceTiles makes the sheet's
  // list the tile's only owner.
  pool.AddAtTail(removed.release());
  sheet.PlaceTiles(pool);
  EXPECT_EQ(sheet.GetTileCount(), 2);
  EXPECT_EQ(pool.Count(), 1);

  sheet.SetContourFileName("a.nc");
  // Once the tiles are flushed, the pool's entry points at a deleted tile and must not be
  // followed.
  sheet.Reset();
  EXPECT_TRUE(sheet.IsEmpty()) << "flushed, the tiles deleted";
  EXPECT_EQ(sheet.GetContourFileName(), "");
}

TEST_F(PackedSheetTest, EmptyBlocksReloadFromTheirOwnFiles) {
  const std::string contour = root_.Path() + "/contour.nc";
  const std::string trim = root_.Path() + "/trim.nc";
  // Each temporary stream closes at the end of its statement, so the text is on disk before a
  // block loads it.
  std::ofstream(contour) << "N1 CONTOUR\r\nN2 CONTOUR\r\n";
  std::ofstream(trim) << "N1 TRIM\r\n";

  CBasePackedSheet sheet(9900, 15240);
  sheet.SetTrimFileName(trim);
  EXPECT_EQ(sheet.GetTrimBlock().GetSize(), 1);
  EXPECT_STREQ(sheet.GetTrimBlock().GetAt(0), "N1 TRIM") << "never from the contour file";
  EXPECT_EQ(sheet.GetContourBlock().GetSize(), 0) << "no contour file yet";

  // The contour block was already asked for once and stayed empty; it loads now because an empty
  // block checks its file name at each request.
  sheet.SetContourFileName(contour);
  EXPECT_EQ(sheet.GetContourBlock().GetSize(), 2);
  EXPECT_EQ(sheet.GetContourBlock().GetSize(), 2) << "loaded once";

  sheet.SetPIMState(CBasePackedSheet::PIM_CONVERTED);
  sheet.SetProgramComplete(true);
  // The names go first: with them in place the getters below would load the files again and report
  // 2 lines and 1 line instead of 0.
  sheet.ClearFileNames();
  sheet.ResetBlocks(false);
  EXPECT_EQ(sheet.GetPIMState(), CBasePackedSheet::PIM_GCODE);
  EXPECT_FALSE(sheet.IsProgramComplete());
  EXPECT_EQ(sheet.GetContourBlock().GetSize(), 0);
  EXPECT_EQ(sheet.GetTrimBlock().GetSize(), 0);

  sheet.SetProgramComplete(true);
  sheet.ResetBlocks(true);
  EXPECT_FALSE(sheet.IsProgramComplete());
  // The names are still empty, so the getters return the freshly reserved blocks without loading
  // into them.
  EXPECT_EQ(sheet.GetContourBlock().GetBlockSize(), CBasePackedSheet::kContourBlockBytes);
  EXPECT_EQ(sheet.GetTrimBlock().GetBlockSize(), CBasePackedSheet::kTrimBlockBytes);

  sheet.SetContourFileName(root_.Path() + "/missing.nc");
  EXPECT_EQ(sheet.GetContourBlock().GetSize(), 0) << "a missing file leaves the block empty";

  sheet.SetContourFileName(contour);
  // GetContourBlock would load 2 lines at this point; the accessor used here skips the file and
  // shows the block as it is.
  EXPECT_EQ(sheet.GetContourBlockAsWritten().GetSize(), 0) << "as written: never loaded from the file";
}

TEST_F(PackedSheetTest, TheSheetArrayFindsRemovesAndCounts) {
  CBasePackedSheetArray sheets(true);
  auto* first = new CBasePackedSheet(100, 100);
  auto* second = new CBasePackedSheet(100, 100);
  sheets.Add(first);
  sheets.Add(second);
  first->AddTile(new SizedTile(MakeItem({}), 1, 1));
  second->AddTile(new SizedTile(MakeItem({}), 1, 1));
  second->AddTile(new SizedTile(MakeItem({}), 1, 1));
  EXPECT_EQ(sheets.GetTotalTileCount(), 3);
  EXPECT_EQ(sheets.IndexOf(second), 1);

  CBasePackedSheet stranger(100, 100);
  EXPECT_EQ(sheets.IndexOf(&stranger), -1);
  // The sheet lives on the stack, so deleting it would be fatal; the failed search returns before
  // the delete is reached.
  EXPECT_EQ(sheets.RemoveSheet(&stranger, true), -1);

  EXPECT_EQ(sheets.RemoveSheet(first, false), 0);
  std::unique_ptr<CBasePackedSheet> kept(first);
  // Removing the first sheet moved the second from index 1 to index 0.
  EXPECT_EQ(sheets.RemoveSheet(second, true), 0);
  EXPECT_TRUE(sheets.IsEmpty());

  // The unique_ptr remains the owner. An owning array here would delete the sheet a second time.
  CBasePackedSheetArray borrowed(false);
  borrowed.Add(kept.get());
}  // the borrowing array deletes nothing

}  // namespace
