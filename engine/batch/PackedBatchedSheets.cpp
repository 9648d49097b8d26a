/*
 * Packs a batch of tiles onto sheets greedily, from scratch on each change. Additions and rebuilds
 * collect the tiles in one pool by descending height; Pack then opens sheet after sheet and lets
 * each take from the pool what finds room. A sheet partitions in region coordinates and shifts its
 * tiles by the insets afterwards. The pool holds the tiles between Gather and placement, so Gather
 * has to run before Pack deletes the old sheets.
 */
#include "engine/batch/PackedBatchedSheets.h"

#include "engine/batch/BatchTexts.h"
#include "engine/batch/BatchedSheetsController.h"
#include "mfc/StringFormat.h"
#include "recorddb/Notifier.h"

namespace {

// Moves every tile of the list by the insets.
void MoveByInsets(const CRectTilesList& tiles, int16_t dx, int16_t dy) {
  for (POSITION pos = tiles.HeadPosition(); pos != nullptr;) {
    CBaseRectTile* tile = tiles.RetrieveNext(pos);
    tile->SetLeftTop(tile->GetLeft() + dx, tile->GetTop() + dy);
  }
}

}  // namespace

// ---- CPartitionedSheet -----------------------------------------------------------

CPartitionedSheet::CPartitionedSheet(int32_t width, int32_t length) : CBasePackedSheet(width, length) {}

CPartitionedSheet::~CPartitionedSheet() = default;

void CPartitionedSheet::PrepareFreeSpace() {
  // Insets count on both sides: a width of 9900 with an inset of 63 leaves 9774.
  m_pFreeSpace = std::make_unique<CRegion>(m_nWidth - 2 * m_nInsetX, m_nLength - 2 * m_nInsetY);
}

bool CPartitionedSheet::Relayout() {
  if (IsEmpty()) return true;
  CRectTilesList source(false);
  // Partition removes what it places from its source, so it works on a non-owning copy; the
  // sheet's own list keeps its tiles and their order.
  source.AddAll(*m_pTiles);
  CRectTilesList placed(false);
  const int left = Partition(source, placed);
  // Only placed tiles are in region coordinates. The others still have their sheet position and
  // would drift if moved too.
  MoveByInsets(placed, m_nInsetX, m_nInsetY);
  if (left > 0) CNotifier::Report(CNotifier::NOTIFY_ERROR, mfc::FormatString(batchtext::kPartitionLeft, left));
  return true;
}

void CPartitionedSheet::PlaceTiles(CRectTilesList& pool) {
  m_pTiles->Flush();
  Partition(pool, *m_pTiles);
  MoveByInsets(*m_pTiles, m_nInsetX, m_nInsetY);
}

std::unique_ptr<RECT[]> CPartitionedSheet::GetFreeRects(int& count) const {
  count = 0;
  if (m_pFreeSpace == nullptr) return nullptr;
  std::unique_ptr<RECT[]> rects = m_pFreeSpace->GetRects(count);
  for (int i = 0; i < count; ++i) {
    CRect moved(rects[i]);
    moved.OffsetRect(m_nInsetX, m_nInsetY);
    rects[i] = moved;
  }
  return rects;
}

void CPartitionedSheet::GetMarginAdjustment(int& dx, int& dy) const {
  dx = -2 * m_nInsetX;
  dy = -2 * m_nInsetY;
}

int CPartitionedSheet::Partition(CRectTilesList& source, CRectTilesList& destination) {
  PrepareFreeSpace();
  for (POSITION pos = source.HeadPosition(); pos != nullptr;) {
    // RetrieveNext moves pos on, so the tile's own position is kept for Remove.
    POSITION at = pos;
    CBaseRectTile* tile = source.RetrieveNext(pos);
    const RECT* place = m_pFreeSpace->FindPlace(tile->GetRect());
    // A tile without room does not end the walk; a smaller one behind it may still fit.
    if (place == nullptr) continue;
    tile->SetLeftTop(place->left, place->top);
    m_pFreeSpace->Subtract(tile->GetRect());
    source.Remove(at);
    destination.AddAtTail(tile);
  }
  return source.Count();
}

// ---- CPackedBatchedSheets ---------------------------------------------------------

CPackedBatchedSheets::CPackedBatchedSheets(int32_t width, int32_t length)
    : CBaseBatchedSheets(width, length), m_pPool(std::make_unique<CRectTilesList>(true)) {
  CBaseRectTile::LoadTileSpacing();
}

CPackedBatchedSheets::~CPackedBatchedSheets() = default;

void CPackedBatchedSheets::Clear() {
  CBaseBatchedSheets::Clear();
  m_pPool->Flush();
}

bool CPackedBatchedSheets::Rebuild() {
  m_pPool->Flush();
  Gather();
  return Pack();
}

bool CPackedBatchedSheets::AddItems(CSmartFootCustomerStructList* items) {
  while (items != nullptr && !items->IsEmpty()) {
    CFootCustomerStruct* item = items->RetrieveHead();
    // The item leaves the owning list before the tile takes it over, so the list cannot delete it
    // as well.
    items->Remove(item);
    m_pPool->AddSortedByHeight(CreateTile(item));
  }
  Gather();
  return Pack();
}

bool CPackedBatchedSheets::AddItem(CFootCustomerStruct* item) {
  CRectTile* tile = CreateTile(item);
  Gather();
  m_pPool->AddSortedByHeight(tile);
  return Pack();
}

CRectTile* CPackedBatchedSheets::CreateTile(CFootCustomerStruct* item) {
  CRectTile* tile = CBaseBatchedSheets::CreateTile(item);
  if (CBatchedSheetsController::IsPreciseTrim()) {
    CBatchTileAltOrthoVisitor visitor;
    visitor.Visit(tile);
  }
  return tile;
}

void CPackedBatchedSheets::Gather() {
  for (int i = 0; i < m_pSheets->GetSize(); ++i) {
    CBasePackedSheet* sheet = m_pSheets->GetAt(i);
    m_pPool->TakeAllSortedByHeight(sheet->GetTiles());
    sheet->Reset();
    sheet->SetSize(m_nWidth, m_nLength);
  }
}

bool CPackedBatchedSheets::Pack() {
  m_nBatchNumber = ReadNextBatchNumber();
  // The old sheets are empty by now, Gather having moved their tiles to the pool.
  m_pSheets->Flush();
  while (!m_pPool->IsEmpty()) {
    auto sheet = std::make_unique<CPartitionedSheet>(m_nWidth, m_nLength);
    sheet->PlaceTiles(*m_pPool);
    // An empty sheet means each tile left was tried against untouched free space and failed, so
    // another sheet would not help and the loop would never end.
    if (sheet->IsEmpty()) {
      m_pPool->Flush();
      if (m_pSheets->IsEmpty()) m_nBatchNumber = 0;
      return false;
    }
    // Taken before the sheet is appended, so numbers start at 0.
    const auto number = static_cast<uint32_t>(m_pSheets->GetSize());
    AppendSheet(sheet.release(), number);
  }
  if (m_pSheets->IsEmpty()) m_nBatchNumber = 0;
  return true;
}
