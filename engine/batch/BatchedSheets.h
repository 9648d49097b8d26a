#pragma once
// A batch layout: the owner of a batch's sheets. It turns foot items into
// tiles, lays every tile of the batch onto sheets of one size and answers
// questions about the sheets. Every change (an item added, a sheet or a tile
// removed) lays the whole batch out again, renumbers the sheets and gives
// them the then current next batch number.
//
// Ownership: the layout owns its sheet array, which owns the sheets, which
// own their tiles, which own their items. Items handed to AddItem or
// AddItems belong to the layout from then on, placed or not: an item whose
// tile fits no sheet is deleted and the call answers false.

#include <cstdint>
#include <memory>

#include "engine/FootCustomerStruct.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/Visitor.h"
#include "mfc/MfcTypes.h"

class CBaseBatchedSheets {
 public:
  CBaseBatchedSheets(int32_t width, int32_t length);
  virtual ~CBaseBatchedSheets();
  CBaseBatchedSheets(const CBaseBatchedSheets&) = delete;
  CBaseBatchedSheets& operator=(const CBaseBatchedSheets&) = delete;

  // 0 while the layout holds no sheet.
  virtual int32_t GetBatchNumber() const { return m_nBatchNumber; }
  virtual int GetSheetCount() const { return m_pSheets->GetSize(); }
  // The sheet at the index; null for any index outside 0 .. count - 1.
  virtual CBasePackedSheet* GetSheet(int index) const;
  // Tiles on all sheets, skip tiles included.
  virtual int GetTotalItems() const { return m_pSheets->GetTotalTileCount(); }
  // Deletes every sheet; batch number 0.
  virtual void Clear();
  virtual int IndexOfSheet(const CBasePackedSheet* sheet) const { return m_pSheets->IndexOf(sheet); }
  // The owning array itself.
  virtual CBasePackedSheetArray& GetSheetArray() const { return *m_pSheets; }
  // Every tile, sheet by sheet, each sheet's list in order.
  virtual void ForEachTile(CVisitorTemplate<CRectTile>& visitor);
  virtual void ForEachSheet(CVisitorTemplate<CBasePackedSheet>& visitor);
  // Appends every tile to the list (each sheet's list stops owning them
  // first), then Clear: the tiles outlive their sheets.
  virtual void DetachAllTiles(CRectTilesList& tiles);
  // Every tile of every sheet fits the size widened by its sheet's margin
  // adjustment; true without sheets.
  virtual bool CanFitTiles(int width, int length) const;
  // Deletes the sheet with its tiles and lays the rest out again: the
  // result of Rebuild (1 or 0), or -1 (nothing changed) when the sheet is
  // not in this layout.
  virtual int RemoveSheet(CBasePackedSheet* sheet);
  // Unlinks the tile from the sheet (the caller deletes it afterwards) and
  // lays the batch out again: the result of Rebuild.
  virtual int RemoveTile(CBasePackedSheet* sheet, CBaseRectTile* tile);
  // "Batch n,  L.LL L x W.WW W MM Sheets".
  virtual CString GetDescription() const;
  // Lays all current tiles out again; false when a tile was refused.
  virtual bool Rebuild() = 0;
  // Takes every item of the list (which is left empty) as a new tile and
  // lays the batch out again; false when a tile was refused.
  virtual bool AddItems(CSmartFootCustomerStructList* items) = 0;
  virtual bool AddItem(CFootCustomerStruct* item) = 0;

  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetLength() const { return m_nLength; }

 protected:
  // A new tile owning the item, of the current kind and measured.
  virtual CRectTile* CreateTile(CFootCustomerStruct* item);
  // Appends the sheet, numbered: the batch number and the sheet word.
  void AppendSheet(CBasePackedSheet* sheet, uint32_t sheetWord);
  // The setting "NEXTBATCHNUM".
  static int32_t ReadNextBatchNumber();

  std::unique_ptr<CBasePackedSheetArray> m_pSheets;  // owning
  int32_t m_nWidth;
  int32_t m_nLength;
  int32_t m_nBatchNumber = 0;
};
