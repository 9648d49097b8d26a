/*
 * Holds what batch layouts share: the owned sheet array, the walks over its sheets and tiles, and
 * removals followed by a fresh layout. Placing the tiles is left to the derived class's Rebuild,
 * which RemoveSheet and RemoveTile call and whose true or false they turn into 1 or 0. The batch
 * number goes back to 0 in Clear and is stamped on a sheet by AppendSheet, so a layout has to set
 * it before appending.
 */
#include "engine/batch/BatchedSheets.h"

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTexts.h"
#include "mfc/StringFormat.h"

CBaseBatchedSheets::CBaseBatchedSheets(int32_t width, int32_t length)
    : m_pSheets(std::make_unique<CBasePackedSheetArray>(true)), m_nWidth(width), m_nLength(length) {}

CBaseBatchedSheets::~CBaseBatchedSheets() = default;

CBasePackedSheet* CBaseBatchedSheets::GetSheet(int index) const {
  if (index < 0 || index >= m_pSheets->GetSize()) return nullptr;
  return m_pSheets->GetAt(index);
}

void CBaseBatchedSheets::Clear() {
  m_pSheets->Flush();
  m_nBatchNumber = 0;
}

void CBaseBatchedSheets::ForEachTile(CVisitorTemplate<CRectTile>& visitor) {
  for (int i = 0; i < m_pSheets->GetSize(); ++i) {
    const CRectTilesList& tiles = m_pSheets->GetAt(i)->GetTiles();
    for (POSITION pos = tiles.HeadPosition(); pos != nullptr;) {
      if (auto* tile = dynamic_cast<CRectTile*>(tiles.RetrieveNext(pos))) visitor.Visit(tile);
    }
  }
}

void CBaseBatchedSheets::ForEachSheet(CVisitorTemplate<CBasePackedSheet>& visitor) {
  for (int i = 0; i < m_pSheets->GetSize(); ++i) visitor.Visit(m_pSheets->GetAt(i));
}

void CBaseBatchedSheets::DetachAllTiles(CRectTilesList& tiles) {
  for (int i = 0; i < m_pSheets->GetSize(); ++i) {
    CRectTilesList& own = m_pSheets->GetAt(i)->GetTiles();
    // The sheet's list must stop owning its tiles before Clear deletes the sheets; otherwise the
    // target list would be left with pointers to deleted tiles.
    own.SetDelete(false);
    tiles.AddAll(own);
  }
  Clear();
}

bool CBaseBatchedSheets::CanFitTiles(int width, int length) const {
  for (int i = 0; i < m_pSheets->GetSize(); ++i) {
    const CBasePackedSheet* sheet = m_pSheets->GetAt(i);
    int dx = 0;
    int dy = 0;
    sheet->GetMarginAdjustment(dx, dy);
    if (!sheet->GetTiles().AllFitIn(width + dx, length + dy)) return false;
  }
  return true;
}

int CBaseBatchedSheets::RemoveSheet(CBasePackedSheet* sheet) {
  if (m_pSheets->RemoveSheet(sheet, true) < 0) return -1;
  return Rebuild() ? 1 : 0;
}

int CBaseBatchedSheets::RemoveTile(CBasePackedSheet* sheet, CBaseRectTile* tile) {
  // A null sheet skips the unlinking, but the batch is laid out again all the same.
  if (sheet != nullptr) sheet->RemoveTile(tile);
  return Rebuild() ? 1 : 0;
}

CString CBaseBatchedSheets::GetDescription() const {
  // Sizes are held in tenths of a millimetre: a length of 15240 and a width of 9900 print as
  // 1524.00 L x 990.00 W.
  const double tenth = 0.1f;  // the single-precision tenth
  return mfc::FormatString(batchtext::kBatchDescription, static_cast<int>(m_nBatchNumber), m_nLength * tenth,
                           m_nWidth * tenth);
}

CRectTile* CBaseBatchedSheets::CreateTile(CFootCustomerStruct* item) { return new CRectTile(item, true); }

void CBaseBatchedSheets::AppendSheet(CBasePackedSheet* sheet, uint32_t sheetWord) {
  sheet->SetBatchNumber(m_nBatchNumber);
  sheet->SetSheetId(sheetWord);
  m_pSheets->Add(sheet);
}

int32_t CBaseBatchedSheets::ReadNextBatchNumber() {
  return static_cast<int32_t>(CCNCConfig::GetReference().GetNextBatchNum());
}
