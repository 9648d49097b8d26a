/*
 * Implements the plain sheet, which holds tiles without mapping free space, and the array that
 * holds sheets. Tiles enter through AddTile in height order or through PlaceTiles at the tail; the
 * layout hooks do nothing here and are virtual, so that derived sheets can do real work in them.
 * Program text sits in two blocks that their getters fill from the named files when empty.
 * ResetBlocks leaves those names alone, so blocks that must stay empty need ClearFileNames as
 * well, as in Reset.
 */
#include "engine/batch/PackedSheet.h"

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTexts.h"
#include "mfc/StringFormat.h"

CBasePackedSheet::CBasePackedSheet(int32_t width, int32_t length)
    : m_pTiles(std::make_unique<CRectTilesList>(true)), m_nWidth(width), m_nLength(length) {
  // The initializer list above skips the insets and the class gives them no default, so the
  // assignments below are what first sets them.
  short x = 0;
  short y = 0;
  CCNCConfig::GetReference().GetInsets(x, y);
  m_nInsetX = x;
  m_nInsetY = y;
}

CBasePackedSheet::CBasePackedSheet(int32_t width, int32_t length, uint32_t sheetWord, int32_t batchNumber)
    : m_pTiles(std::make_unique<CRectTilesList>(true)),
      m_nWidth(width),
      m_nLength(length),
      m_nInsetX(0),
      m_nInsetY(0),
      m_nSheetWord(sheetWord),
      m_nBatchNumber(batchNumber) {}

CBasePackedSheet::~CBasePackedSheet() = default;

void CBasePackedSheet::PrepareFreeSpace() {}

bool CBasePackedSheet::Relayout() { return true; }

// Afterwards the pool and the sheet list the same tiles. The sheet's list deletes its tiles, so
// the pool must not own them too.
void CBasePackedSheet::PlaceTiles(CRectTilesList& pool) { m_pTiles->AddAll(pool); }

std::unique_ptr<RECT[]> CBasePackedSheet::GetFreeRects(int& count) const {
  count = 0;
  return nullptr;
}

CString CBasePackedSheet::GetInfo() const {
  CString info = mfc::FormatString(batchtext::kSheetInfo, GetNumberText().c_str(), GetTileCount());
  if (!IsEmpty() && CBaseRectTile::GetDefaultPositive()) info += batchtext::kPositive;
  return info;
}

bool CBasePackedSheet::AddTile(CBaseRectTile* tile) {
  m_pTiles->AddSortedByHeight(tile);
  return true;
}

void CBasePackedSheet::RemoveTile(CBaseRectTile* tile) { m_pTiles->Remove(tile); }

CRectTilesList& CBasePackedSheet::GetTiles() const { return *m_pTiles; }

CRegion* CBasePackedSheet::GetRegion() const { return m_pFreeSpace.get(); }

void CBasePackedSheet::SetSize(int32_t width, int32_t length) {
  m_nWidth = width;
  m_nLength = length;
  Relayout();
}

void CBasePackedSheet::Reset() {
  ResetBlocks(false);
  ClearFileNames();
  m_pTiles->Flush();
}

void CBasePackedSheet::GetMarginAdjustment(int& dx, int& dy) const {
  dx = 0;
  dy = 0;
}

void CBasePackedSheet::ClearFileNames() {
  m_sContourFile.clear();
  m_sTrimFile.clear();
}

void CBasePackedSheet::ResetBlocks(bool reserve) {
  if (reserve) {
    m_contourBlock.Reserve(kContourBlockBytes, kBlockLinesGrowBy);
    m_trimBlock.Reserve(kTrimBlockBytes, kBlockLinesGrowBy);
  } else {
    m_contourBlock.Rewind();
    m_trimBlock.FreeAll();
  }
  m_nPIMState = PIM_GCODE;
  m_bProgramComplete = false;
}

CBlockTextArray& CBasePackedSheet::GetContourBlock() {
  // A block still empty after loading, as with a missing file, is tried again at the next call.
  if (m_contourBlock.IsEmpty() && !m_sContourFile.empty()) m_contourBlock.LoadFromFile(m_sContourFile.c_str());
  return m_contourBlock;
}

CBlockTextArray& CBasePackedSheet::GetTrimBlock() {
  if (m_trimBlock.IsEmpty() && !m_sTrimFile.empty()) m_trimBlock.LoadFromFile(m_sTrimFile.c_str());
  return m_trimBlock;
}

CString CBasePackedSheet::GetTitle() const {
  // A sheet word of 0x80000002 gives number 2 plus the marker, since the top bit is masked out of
  // the number.
  return mfc::FormatString(batchtext::kSheetTitle, static_cast<int>(m_nBatchNumber),
                           static_cast<unsigned long>(GetSheetNumber()),
                           IsHeelCounterSheet() ? batchtext::kHeelCounterMarker : "");
}

CString CBasePackedSheet::GetNumberText() const {
  return mfc::FormatString("%lu %s", static_cast<unsigned long>(GetSheetNumber()),
                           IsHeelCounterSheet() ? batchtext::kHeelCounterMarker : "");
}

// ---- CBasePackedSheetArray ---------------------------------------------------------

CBasePackedSheetArray::~CBasePackedSheetArray() = default;

// RemoveAt only unlinks, so with deleteSheet false the caller becomes responsible for the sheet. A
// sheet that is not found is never deleted, even when deletion was asked for.
int CBasePackedSheetArray::RemoveSheet(CBasePackedSheet* sheet, bool deleteSheet) {
  const int index = IndexOf(sheet);
  if (index < 0) return -1;
  RemoveAt(index);
  if (deleteSheet) delete sheet;
  return index;
}

// Compares addresses, so two sheets with equal contents stay distinct.
int CBasePackedSheetArray::IndexOf(const CBasePackedSheet* sheet) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == sheet) return i;
  }
  return -1;
}

int CBasePackedSheetArray::GetTotalTileCount() const {
  int total = 0;
  for (int i = 0; i < GetSize(); ++i) total += GetAt(i)->GetTileCount();
  return total;
}
