#pragma once
// Automatic sheet packing: every tile of the batch, tallest first, goes to
// the first free rectangle of the current sheet that is large enough; what
// finds no room waits for the next sheet. Every change packs the whole batch
// again from scratch, so sheets and sheet numbers (from 0) are always the
// result of one packing pass over all tiles.
//
// A partitioned sheet keeps its free space as a region (CRegion) in region
// coordinates, (0, 0) at the inner corner of the insets; placed tiles are
// moved by the insets onto the sheet. The free rectangles are bands of the
// remaining space, not maximal rectangles, so a tile can be refused by a
// sheet that would have room for it cut another way.
//
// A tile larger than an empty sheet's free space is refused: it is deleted
// with its item, the tiles that fit stay, and the addition answers false.

#include <cstdint>
#include <memory>

#include "engine/batch/BatchedSheets.h"

class CPartitionedSheet : public CBasePackedSheet {
 public:
  CPartitionedSheet(int32_t width, int32_t length);
  ~CPartitionedSheet() override;

  // A new free space: the sheet less twice the insets.
  void PrepareFreeSpace() override;
  // Partitions the sheet's tiles afresh for its size; tiles that no longer
  // fit stay on the sheet where they were and are reported. True.
  bool Relayout() override;
  // Flushes the sheet's list, then takes from the pool every tile that
  // finds room, moved by the insets.
  void PlaceTiles(CRectTilesList& pool) override;
  std::unique_ptr<RECT[]> GetFreeRects(int& count) const override;
  // (-2 x inset X, -2 x inset Y).
  void GetMarginAdjustment(int& dx, int& dy) const override;

 private:
  // New free space, then one walk over the source in its order: each tile
  // that finds a free rectangle is put at its top left (region
  // coordinates), its rectangle taken from the free space, and it moves to
  // the destination. Answers how many tiles stayed in the source.
  int Partition(CRectTilesList& source, CRectTilesList& destination);
};

class CPackedBatchedSheets : public CBaseBatchedSheets {
 public:
  // Sheets of the size (tenths of mm); loads the tile spacing.
  CPackedBatchedSheets(int32_t width, int32_t length);
  ~CPackedBatchedSheets() override;

  // Sheets and the pool (with any tile in it) deleted; batch number 0.
  void Clear() override;
  bool Rebuild() override;
  // Each item becomes a tile and enters the pool by height before the
  // existing tiles are gathered, so among tiles of equal height the new
  // ones come first.
  bool AddItems(CSmartFootCustomerStructList* items) override;
  // The item's tile enters the pool after the existing tiles are gathered,
  // so among tiles of equal height it comes last.
  bool AddItem(CFootCustomerStruct* item) override;

 protected:
  // A new tile of the item, given the alternate orthotic types while the
  // batch is precise-trimmed.
  CRectTile* CreateTile(CFootCustomerStruct* item) override;

 private:
  // Every sheet's tiles into the pool by height; each sheet is then reset
  // and resized to the layout's size.
  void Gather();
  // Deletes every sheet and packs the pool onto new sheets; false when
  // tiles were left that fit no empty sheet (they are deleted).
  bool Pack();

  std::unique_ptr<CRectTilesList> m_pPool;  // owning, descending height
};
