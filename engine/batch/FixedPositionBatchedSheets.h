#pragma once
// Fixed rows of left/right pairs: the batch's feet are ordered as pairs of
// one customer and set at fixed milling positions, row after row, on sheets
// of one size; nothing is packed. A foot without a partner gets an empty
// place holder (CSkipRectTile) on the other side, so every pair keeps its
// left and right position. Sheets are numbered from 1.
//
// Positions: a tile is centred at x with its top at y. A row starts at
// (inset X, inset Y) = ("X_OFFSET", "Y_OFFSET") in tenths; a left position
// is followed by its right one "FIXEDSPACINGBETWEENTENTHMM" further on, a
// pair by the next pair's left position "FIXEDPAIRBLOCSPACINGBETWEENTENTHMM"
// further on; after "PAIRSPERROW" pairs the next row starts "ROWLENGTH"
// lower. A tile that reaches beyond the sheet's right or bottom edge closes
// the sheet and starts the next one.
//
// Order: customers in the order in which they first appear in the batch;
// within a customer, left and right feet each by ascending foot date (of
// equal dates the later-arriving first), paired oldest with oldest.
//
// Refusals: a tile that fits on no empty sheet is refused (deleted with its
// item) before the tiles are distributed; its partner keeps its place with
// a skip tile in the refused one's stead, and a pair left with two skip
// tiles is dropped. The tiles after it are laid out as usual, and the
// layout answers false.
//
// CFixedPositionSinglePairBatchedSheets puts exactly one pair on each sheet.

#include <cstdint>
#include <memory>

#include "engine/batch/BatchedSheets.h"

class CFixedPositionSheet : public CBasePackedSheet {
 public:
  // Insets from "X_OFFSET" and "Y_OFFSET" (trunc(mm x 10 + 0.5)), spacings
  // from the settings.
  CFixedPositionSheet(int32_t width, int32_t length, int16_t pairsPerRow, int16_t rowLength);
  ~CFixedPositionSheet() override;

  // Nothing moves; true.
  bool Relayout() override;
  // Flushes the sheet's list, then PlaceItems from the pool.
  void PlaceTiles(CRectTilesList& pool) override;
  // (-inset X, -inset Y).
  void GetMarginAdjustment(int& dx, int& dy) const override;
  // Takes tiles from the head of the source to their positions at the tail
  // of the destination until a tile reaches beyond the sheet; that tile
  // stays at the head of the source.
  virtual void PlaceItems(CRectTilesList& source, CRectTilesList& destination);

  int16_t GetRowLength() const { return m_nRowLength; }
  int16_t GetPairsPerRow() const { return m_nPairsPerRow; }
  int16_t GetPairSpacing() const { return m_nPairSpacing; }
  int16_t GetPairBlockSpacing() const { return m_nPairBlockSpacing; }

 protected:
  int16_t m_nRowLength;
  int16_t m_nPairsPerRow;
  int16_t m_nPairSpacing;
  int16_t m_nPairBlockSpacing;
};

class CFixedPositionSinglePairSheet : public CFixedPositionSheet {
 public:
  CFixedPositionSinglePairSheet(int32_t width, int32_t length, int16_t rowLength);
  ~CFixedPositionSinglePairSheet() override;

  // The first tile at the left position, the second at the right one, both
  // without a size test; the rest stay in the source.
  void PlaceItems(CRectTilesList& source, CRectTilesList& destination) override;
};

class CFixedPositionBatchedSheets : public CBaseBatchedSheets {
 public:
  CFixedPositionBatchedSheets(int32_t width, int32_t length, int16_t pairsPerRow, int16_t rowLength);
  ~CFixedPositionBatchedSheets() override;

  bool Rebuild() override;
  // The new tiles first, then the batch's tiles.
  bool AddItems(CSmartFootCustomerStructList* items) override;
  // The batch's tiles, then the new one.
  bool AddItem(CFootCustomerStruct* item) override;
  // New sheets (CreateSheet) take tiles from the list until it is used up;
  // each is appended to the sheets and numbered (batch number, count after
  // appending). When an empty sheet takes nothing, the tiles left are
  // deleted and the answer is false.
  virtual bool Distribute(CRectTilesList& tiles, CBasePackedSheetArray& sheets, int32_t batchNumber);
  virtual CFixedPositionSheet* CreateSheet() const;

  int16_t GetPairsPerRow() const { return m_nPairsPerRow; }
  int16_t GetRowLength() const { return m_nRowLength; }

 protected:
  int16_t m_nPairsPerRow;
  int16_t m_nRowLength;

 private:
  // Lays the tiles of the (non-owning) list out on new sheets: skip tiles
  // dropped, customers grouped and paired, refused tiles taken out,
  // distributed. False when a tile was refused.
  bool LayOut(CRectTilesList& tiles);
  // Appends the customer's tiles to the list as left/right pairs, with skip
  // tiles for missing partners and for refused tiles; deletes refused
  // tiles. False when a tile was refused.
  bool AppendPairs(CRectTilesList& group, CRectTilesList& pairs);
};

class CFixedPositionSinglePairBatchedSheets : public CFixedPositionBatchedSheets {
 public:
  CFixedPositionSinglePairBatchedSheets(int32_t width, int32_t length, int16_t rowLength);
  ~CFixedPositionSinglePairBatchedSheets() override;

  CFixedPositionSheet* CreateSheet() const override;
};
