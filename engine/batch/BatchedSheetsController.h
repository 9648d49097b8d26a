#pragma once
// The batch controller: the process-wide owner of the current batch. It
// holds one batch layout (chosen by the product policy from the settings),
// runs every inserted item through the insertion filter, keeps the batch's
// locked, positive and last-insert-failed flags, and is the list of
// observers that hear of every change.
//
// Every insert, removal and configuration change lays all tiles out again
// and renumbers the sheets; observers then get OnBatchChanged. A
// configuration change (ConfigurationChanged) builds a new layout from the
// current settings and inserts the batch's items again; a saved (locked)
// batch is emptied instead.
//
// Refusals: an insertion whose tile fits no empty sheet answers false and
// sets the last-insert-failed flag; the layout has been laid out anew even
// then, so observers are told in both cases. The caller tells the user.
//
// The alternate ("PRECISE") orthotic types come from the scale-factor
// table's insole database; without one, an error goes through CNotifier and
// the types keep their values.
//
// User-interface thread only; no lock.

#include <cstdint>
#include <memory>

#include "engine/batch/BatchObservers.h"
#include "engine/batch/BatchedSheets.h"
#include "engine/batch/InsertionFilters.h"
#include "engine/batch/Visitor.h"

class CBatchedSheetsController : public CBatchObserverList {
 public:
  // The single instance, made on first use, destroyed at process exit.
  static CBatchedSheetsController& GetReference();

  ~CBatchedSheetsController() override;

  // ---- the layout's answers ---------------------------------------------------------
  int GetSheetCount() const { return m_pLayout->GetSheetCount(); }
  // Null for any index outside 0 .. count - 1.
  CBasePackedSheet* GetSheet(int index) const { return m_pLayout->GetSheet(index); }
  int32_t GetBatchNumber() const { return m_pLayout->GetBatchNumber(); }
  int GetTotalItems() const { return m_pLayout->GetTotalItems(); }
  int IndexOfSheet(const CBasePackedSheet* sheet) const { return m_pLayout->IndexOfSheet(sheet); }
  // True while the current layout holds the sheet (never while the layout
  // is being replaced).
  bool HoldsSheet(const CBasePackedSheet* sheet) const {
    return sheet != nullptr && m_pLayout != nullptr && m_pLayout->IndexOfSheet(sheet) >= 0;
  }
  CBasePackedSheetArray& GetSheetArray() const { return m_pLayout->GetSheetArray(); }
  void ClearLayout() { m_pLayout->Clear(); }
  bool CanFitTiles(int width, int length) const { return m_pLayout->CanFitTiles(width, length); }
  CString GetDescription() const { return m_pLayout->GetDescription(); }
  // Appends every current sheet to the (non-owning) array.
  void GetSheets(CBasePackedSheetArray& sheets) const;

  // ---- changes ------------------------------------------------------------------------
  // Filters the item, hands it to the layout (which owns it from then on,
  // placed or refused) and tells the observers; false when it was refused.
  // A null item changes nothing and answers false.
  bool InsertItem(CBatchObserver* sender, CFootCustomerStruct* item);
  // The same for every item of the list, which is left empty; the caller
  // deletes only the list.
  bool InsertItems(CBatchObserver* sender, CSmartFootCustomerStructList* items);
  // Deletes the sheet (with its tiles and items) and lays the rest out;
  // closes the batch when no sheet remains.
  void RemoveSheet(CBasePackedSheet* sheet);
  // Unlinks the tile and lays the batch out; the caller deletes the tile
  // afterwards. Closes the batch when no sheet remains.
  void RemoveTile(CBasePackedSheet* sheet, CBaseRectTile* tile);
  // Empties the batch: unlocked, negative, nothing failed; observers told
  // (sender null).
  void CloseBatch();
  // Rebuilds the batch for the current settings (see the file comment),
  // after every observer heard of the configuration change.
  void ConfigurationChanged() override;

  // ---- flags ----------------------------------------------------------------------------
  bool IsLocked() const { return m_bLocked; }
  void SetLocked(bool locked) { m_bLocked = locked; }
  bool IsPositive() const { return m_bPositive; }
  // A change of kind rebuilds the batch with tiles of the new kind; the
  // kind it already has changes nothing.
  void SetPositive(bool positive);
  bool LastInsertFailed() const { return m_bLastInsertFailed; }
  static bool IsPreciseTrim() { return s_bPreciseTrim; }
  // The alternate orthotic types of male (sex 0) and female feet.
  static int16_t GetAltMaleOrthoType() { return s_nAltMaleType; }
  static int16_t GetAltFemaleOrthoType() { return s_nAltFemaleType; }

  // The root text of the batch tree: the description, then " LOCKED" or
  // "(n items)" while the batch holds items.
  CString GetCaption() const;

  // Reads the alternate orthotic types from the insole database of the
  // scale-factor table; false (reported, types kept) without one.
  static bool LoadPreciseOrthoTypes();

 protected:
  // An empty, open, negative batch in the layout of the current settings.
  // The program uses GetReference; tests make their own.
  CBatchedSheetsController();

 private:
  // After an insertion: the flag, then the observers.
  bool InsertDone(CBatchObserver* sender, bool inserted);
  // After a removal: observers told while sheets remain, else closed.
  void RemovalDone();

  std::unique_ptr<CBaseBatchedSheets> m_pLayout;
  std::unique_ptr<CBatchInsertionFilter> m_pFilter;
  bool m_bLocked = false;
  bool m_bPositive = false;
  bool m_bLastInsertFailed = false;

  static bool s_bPreciseTrim;
  static int16_t s_nAltMaleType;
  static int16_t s_nAltFemaleType;
};

// Visitors of the batch's tiles that put on, or take off, the alternate
// orthotic types.
class CBatchTileVisitor : public CVisitorTemplate<CRectTile> {};

class CBatchTileAltOrthoVisitor : public CBatchTileVisitor {
 public:
  void Visit(CRectTile* tile) override;
};

class CBatchTileUndoAltOrthoVisitor : public CBatchTileVisitor {
 public:
  void Visit(CRectTile* tile) override;
};
