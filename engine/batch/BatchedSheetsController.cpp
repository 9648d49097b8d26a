/*
 * Manages one shared batch: items pass the insertion filter, go into the layout, and the observers
 * are then told. Removals also end in a notification, and taking away the last sheet closes the
 * batch. A change of the settings or of the positive mode replaces the layout and inserts the
 * items of an unlocked batch anew. The default for positive tiles and the alternate orthotic types
 * are static state, so they have to be current before tiles are made or visited.
 */
#include "engine/batch/BatchedSheetsController.h"

#include "engine/batch/BatchTexts.h"
#include "engine/batch/ProductVariant.h"
#include "mfc/StringFormat.h"
#include "morvell/ScaleFactorTable.h"
#include "recorddb/Notifier.h"

bool CBatchedSheetsController::s_bPreciseTrim = false;
int16_t CBatchedSheetsController::s_nAltMaleType = 0;
int16_t CBatchedSheetsController::s_nAltFemaleType = 3;

CBatchedSheetsController& CBatchedSheetsController::GetReference() {
  // Built on the first call, which therefore also loads the tile spacing and may report a missing
  // insole database.
  static CBatchedSheetsController controller;
  return controller;
}

CBatchedSheetsController::CBatchedSheetsController() {
  const CProductVariant variant;
  m_pLayout = variant.CreateBatchedSheets();
  m_pFilter = variant.CreateInsertionFilter();
  CBaseRectTile::SetDefaultPositive(false);
  LoadPreciseOrthoTypes();
  CBaseRectTile::LoadTileSpacing();
}

CBatchedSheetsController::~CBatchedSheetsController() = default;

void CBatchedSheetsController::GetSheets(CBasePackedSheetArray& sheets) const {
  const CBasePackedSheetArray& own = m_pLayout->GetSheetArray();
  // The layout goes on owning the sheets added here, so the receiving array must not delete them.
  for (int i = 0; i < own.GetSize(); ++i) sheets.Add(own.GetAt(i));
}

bool CBatchedSheetsController::InsertItem(CBatchObserver* sender, CFootCustomerStruct* item) {
  if (item == nullptr) return false;
  // The filter has to come first: AddItem turns the item into a tile and deletes it when no sheet
  // can take it.
  m_pFilter->FilterItem(*item);
  return InsertDone(sender, m_pLayout->AddItem(item));
}

bool CBatchedSheetsController::InsertItems(CBatchObserver* sender, CSmartFootCustomerStructList* items) {
  if (items == nullptr) return false;
  m_pFilter->FilterItems(*items);
  return InsertDone(sender, m_pLayout->AddItems(items));
}

bool CBatchedSheetsController::InsertDone(CBatchObserver* sender, bool inserted) {
  // Set before the notification, so that observers asking for the outcome see this insertion's. A
  // refused insertion is announced too.
  m_bLastInsertFailed = !inserted;
  NotifyBatchChanged(sender);
  return inserted;
}

void CBatchedSheetsController::RemoveSheet(CBasePackedSheet* sheet) {
  m_pLayout->RemoveSheet(sheet);
  RemovalDone();
}

void CBatchedSheetsController::RemoveTile(CBasePackedSheet* sheet, CBaseRectTile* tile) {
  m_pLayout->RemoveTile(sheet, tile);
  RemovalDone();
}

void CBatchedSheetsController::RemovalDone() {
  if (GetSheetCount() > 0) {
    NotifyBatchChanged(nullptr);
  } else {
    CloseBatch();
  }
}

void CBatchedSheetsController::CloseBatch() {
  m_bLocked = false;
  m_bPositive = false;
  m_bLastInsertFailed = false;
  CBaseRectTile::SetDefaultPositive(false);
  m_pLayout->Clear();
  NotifyBatchChanged(nullptr);
}

void CBatchedSheetsController::SetPositive(bool positive) {
  // The tile default is static and can be changed without this controller, so both values have to
  // match before the call is skipped.
  if (m_bPositive == positive && CBaseRectTile::GetDefaultPositive() == positive) return;
  CBaseRectTile::SetDefaultPositive(positive);
  m_bPositive = positive;
  ConfigurationChanged();
}

void CBatchedSheetsController::ConfigurationChanged() {
  CBatchObserverList::ConfigurationChanged();
  m_bLastInsertFailed = false;

  // The items of an open batch go into the new layout; a saved batch is
  // discarded with the old one.
  std::unique_ptr<CSmartFootCustomerStructList> items;
  if (!m_bLocked) {
    CRectTilesList tiles(true);
    m_pLayout->DetachAllTiles(tiles);
    if (!tiles.IsEmpty()) {
      items = std::make_unique<CSmartFootCustomerStructList>(true);
      for (POSITION pos = tiles.HeadPosition(); pos != nullptr;) {
        auto* tile = dynamic_cast<CRectTile*>(tiles.RetrieveNext(pos));
        // The local list deletes its tiles at the end of this block, so each item has to leave its
        // tile here. Skip tiles are passed over and do not reach the new layout.
        if (tile != nullptr && !tile->IsSkip()) items->AddAtTail(tile->GetFootCustomer(true));
      }
    }
  }

  CBaseRectTile::LoadTileSpacing();
  m_pLayout.reset();
  m_pLayout = CProductVariant().CreateBatchedSheets();
  CBaseRectTile::LoadTileSpacing();
  LoadPreciseOrthoTypes();
  m_bLocked = false;

  // InsertItems filters the items again and sets m_bLastInsertFailed, so the flag cleared above
  // may be true afterwards.
  if (items != nullptr && !items->IsEmpty()) InsertItems(nullptr, items.get());
}

CString CBatchedSheetsController::GetCaption() const {
  CString caption = GetDescription();
  const int items = GetTotalItems();
  if (items > 0) caption += m_bLocked ? CString(batchtext::kLocked) : mfc::FormatString(batchtext::kItemCount, items);
  return caption;
}

bool CBatchedSheetsController::LoadPreciseOrthoTypes() {
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  if (!table.UseDatabase()) {
    CNotifier::Report(CNotifier::NOTIFY_ERROR, table.GetDatabaseDirectory() + batchtext::kNoInsoleDatabase,
                      batchtext::kSetupError);
    return false;
  }
  const short male = table.GetOrthoTypeIndex("PRECISE_MALE_TOP", "PRECISE_MALE_BOTTOM", true);
  // A negative index leaves the earlier value in place, separately for the male and the female
  // type.
  if (male >= 0) s_nAltMaleType = male;
  const short female = table.GetOrthoTypeIndex("PRECISE_FEMALE_TOP", "PRECISE_FEMALE_BOTTOM", true);
  if (female >= 0) s_nAltFemaleType = female;
  return true;
}

// ---- alternate orthotic types ---------------------------------------------------------

void CBatchTileAltOrthoVisitor::Visit(CRectTile* tile) {
  tile->SetAltOrtho(true);
  // The types are read from the controller's static members at each visit, so a reload by
  // LoadPreciseOrthoTypes affects only later visits.
  tile->ApplyOrthoType(CBatchedSheetsController::GetAltMaleOrthoType(),
                       CBatchedSheetsController::GetAltFemaleOrthoType());
}

void CBatchTileUndoAltOrthoVisitor::Visit(CRectTile* tile) {
  tile->SetAltOrtho(false);
  tile->ApplyOrthoType(CFootCustomerStruct::kRestoreOrthoType, CFootCustomerStruct::kRestoreOrthoType);
}
