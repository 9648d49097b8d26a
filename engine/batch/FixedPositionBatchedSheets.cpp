/*
 * Lays feet out as left and right pairs at fixed places on each sheet instead of packing them
 * tightly. Every addition or rebuild gathers all tiles into one non-owning list for LayOut, which
 * discards the old sheets, groups tiles by customer, pairs them by date and fills new sheets until
 * the list is empty. Tiles pass from list to list without being copied, so each step must place a
 * tile, pass it on or delete it. A refused tile makes the call answer false, but the others are
 * still laid out. Positions are in tenths of a millimetre.
 */
#include "engine/batch/FixedPositionBatchedSheets.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/CNCConfig.h"
#include "recorddb/Foot.h"

namespace {

// A setting in millimetres as whole tenths: trunc(mm x 10 + 0.5).
int16_t TenthsOf(float millimetres) { return static_cast<int16_t>(static_cast<double>(millimetres * 10.0f) + 0.5); }

// A tile that is not a CRectTile counts as side 0, which AppendPairs treats as left.
short SideOf(const CBaseRectTile& tile) {
  const auto* rectTile = dynamic_cast<const CRectTile*>(&tile);
  return rectTile != nullptr ? rectTile->GetSide() : 0;
}

// A tile without a foot gets date 0 and so sorts ahead of feet with later dates.
int32_t DateOf(const CBaseRectTile& tile) {
  const CFoot* foot = tile.GetFoot();
  return foot != nullptr ? foot->GetDate() : 0;
}

// Before the first tile of an equal or later foot date, else at the tail.
void InsertByDate(CRectTilesList& list, CBaseRectTile* tile) {
  // Keeps the list in ascending date order. An equal date goes in front: adding another 20 to 10,
  // 20 puts it between them, so feet of the same date end up in reverse order of arrival.
  const int32_t date = DateOf(*tile);
  for (POSITION pos = list.HeadPosition(); pos != nullptr;) {
    const POSITION at = pos;
    if (DateOf(*list.RetrieveNext(pos)) >= date) {
      list.InsertBefore(at, tile);
      return;
    }
  }
  list.AddAtTail(tile);
}

// Whether the tile is taken at the first position of the empty sheet.
bool FitsAnEmptySheet(CFixedPositionSheet& emptySheet, CBaseRectTile* tile) {
  // Both lists are non-owning, so the tile survives the trial whatever the outcome. The centre it
  // receives here is overwritten when it is really placed.
  CRectTilesList source(false);
  CRectTilesList placed(false);
  source.AddAtTail(tile);
  emptySheet.PlaceItems(source, placed);
  return placed.Count() == 1;
}

}  // namespace

// ---- CFixedPositionSheet ------------------------------------------------------------

CFixedPositionSheet::CFixedPositionSheet(int32_t width, int32_t length, int16_t pairsPerRow, int16_t rowLength)
    : CBasePackedSheet(width, length), m_nRowLength(rowLength), m_nPairsPerRow(pairsPerRow) {
  // The settings are copied once per sheet, so a later change reaches only sheets made after it.
  // The offsets are in millimetres and need converting (12.5 becomes 125); the spacings are
  // already in tenths.
  const CCNCConfig& config = CCNCConfig::GetReference();
  m_nInsetX = TenthsOf(config.GetXOffset());
  m_nInsetY = TenthsOf(config.GetYOffset());
  m_nPairSpacing = config.GetFixedSpacingBetweenTenthMM();
  m_nPairBlockSpacing = config.GetFixedPairBlocSpacingBetweenTenthMM();
}

CFixedPositionSheet::~CFixedPositionSheet() = default;

// Places do not depend on the other tiles, so there is nothing to move and this cannot fail.
bool CFixedPositionSheet::Relayout() { return true; }

void CFixedPositionSheet::PlaceTiles(CRectTilesList& pool) {
  // Emptied first so that the sheet holds only tiles from this pool. Whatever does not fit stays
  // in the pool for the next sheet.
  m_pTiles->Flush();
  PlaceItems(pool, *m_pTiles);
}

// PlaceItems has already put the insets into every tile centre; adding this negative amount takes
// them out again.
void CFixedPositionSheet::GetMarginAdjustment(int& dx, int& dy) const {
  dx = -m_nInsetX;
  dy = -m_nInsetY;
}

// Spacings run from centre to centre. With inset 500, pair spacing 1000, block spacing 1500 and
// two pairs per row, the centres are 500, 1500, 3000 and 4000; the fifth tile starts again at 500,
// one row length further down.
void CFixedPositionSheet::PlaceItems(CRectTilesList& source, CRectTilesList& destination) {
  const int itemsPerRow = 2 * m_nPairsPerRow;
  int x = m_nInsetX;
  int y = m_nInsetY;
  int placeInRow = 0;
  while (!source.IsEmpty()) {
    CBaseRectTile* tile = source.RemoveFirst();
    tile->SetCenter(x, y);
    const CRect rect = tile->GetRect();
    // An edge lying exactly on the sheet's border still fits. The first tile that does not fit
    // ends the sheet and returns to the head of the source, so the order of the pairs carries over
    // to the next sheet.
    if (rect.right > m_nWidth || rect.bottom > m_nLength) {
      source.AddFirst(tile);  // the sheet is full
      return;
    }
    destination.AddAtTail(tile);
    ++placeInRow;
    // Must be tested before the even case: a full row is also an even count and would otherwise
    // just move further right.
    if (placeInRow == itemsPerRow) {
      x = m_nInsetX;
      y += m_nRowLength;
      placeInRow = 0;
    } else if (placeInRow % 2 == 0) {
      x += m_nPairBlockSpacing;  // the pair is complete
    } else {
      x += m_nPairSpacing;
    }
  }
}

// ---- CFixedPositionSinglePairSheet ----------------------------------------------------

CFixedPositionSinglePairSheet::CFixedPositionSinglePairSheet(int32_t width, int32_t length, int16_t rowLength)
    : CFixedPositionSheet(width, length, 1, rowLength) {}

CFixedPositionSinglePairSheet::~CFixedPositionSinglePairSheet() = default;

// Takes at most two tiles, both at the same height, and leaves the rest for later sheets. A source
// that runs out early simply ends the placing.
void CFixedPositionSinglePairSheet::PlaceItems(CRectTilesList& source, CRectTilesList& destination) {
  const int positions[2] = {m_nInsetX, m_nInsetX + m_nPairSpacing};
  for (int x : positions) {
    CBaseRectTile* tile = source.RemoveFirst();
    if (tile == nullptr) return;
    tile->SetCenter(x, m_nInsetY);
    destination.AddAtTail(tile);
  }
}

// ---- CFixedPositionBatchedSheets -------------------------------------------------------

CFixedPositionBatchedSheets::CFixedPositionBatchedSheets(int32_t width, int32_t length, int16_t pairsPerRow,
                                                         int16_t rowLength)
    : CBaseBatchedSheets(width, length), m_nPairsPerRow(pairsPerRow), m_nRowLength(rowLength) {}

CFixedPositionBatchedSheets::~CFixedPositionBatchedSheets() = default;

bool CFixedPositionBatchedSheets::Rebuild() {
  CRectTilesList tiles(false);
  DetachAllTiles(tiles);
  return LayOut(tiles);
}

bool CFixedPositionBatchedSheets::AddItems(CSmartFootCustomerStructList* items) {
  CRectTilesList tiles(false);
  // Each item leaves the list before a tile is made for it, so the caller can delete the list
  // without touching it. A null or empty list amounts to a rebuild.
  while (items != nullptr && !items->IsEmpty()) {
    CFootCustomerStruct* item = items->RetrieveHead();
    items->Remove(item);
    tiles.AddAtTail(CreateTile(item));
  }
  DetachAllTiles(tiles);
  return LayOut(tiles);
}

bool CFixedPositionBatchedSheets::AddItem(CFootCustomerStruct* item) {
  CRectTile* tile = CreateTile(item);
  CRectTilesList tiles(false);
  DetachAllTiles(tiles);
  // Added after the existing tiles, so a new customer's pair comes last in the layout.
  tiles.AddAtTail(tile);
  return LayOut(tiles);
}

bool CFixedPositionBatchedSheets::Distribute(CRectTilesList& tiles, CBasePackedSheetArray& sheets,
                                             int32_t batchNumber) {
  while (!tiles.IsEmpty()) {
    std::unique_ptr<CFixedPositionSheet> sheet(CreateSheet());
    sheet->PlaceTiles(tiles);
    // A new sheet that took nothing means the head tile will fit no sheet, and going on would loop
    // forever. The list does not own its tiles, so it is switched to deleting before the flush.
    // Sheets filled earlier stay.
    if (sheet->IsEmpty()) {
      tiles.SetDelete(true);
      tiles.Flush();
      return false;
    }
    sheets.Add(sheet.get());
    sheet->SetBatchNumber(batchNumber);
    // The size is read after the sheet was added, so IDs start at 1. Only here does the unique_ptr
    // let go, once the array holds the sheet.
    sheet.release()->SetSheetId(static_cast<uint32_t>(sheets.GetSize()));
  }
  return true;
}

CFixedPositionSheet* CFixedPositionBatchedSheets::CreateSheet() const {
  return new CFixedPositionSheet(m_nWidth, m_nLength, m_nPairsPerRow, m_nRowLength);
}

bool CFixedPositionBatchedSheets::LayOut(CRectTilesList& tiles) {
  // The tiles must be detached before this point, or they would be lost with their sheets.
  m_pSheets->Flush();

  // Skip tiles are made anew for every layout.
  CRectTilesList items(false);
  while (CBaseRectTile* tile = tiles.RemoveFirst()) {
    if (tile->IsSkip()) {
      delete tile;
    } else {
      items.AddAtTail(tile);
    }
  }
  // Nothing to place is a success, and an empty batch carries number 0.
  if (items.IsEmpty()) {
    m_nBatchNumber = 0;
    return true;
  }
  m_nBatchNumber = ReadNextBatchNumber();

  // One group per customer, in the order customers first appear; a tile
  // without a customer ID is a group of its own.
  std::vector<std::unique_ptr<CRectTilesList>> groups;
  // Holds indexes into groups, with entries for known customer IDs only. Tiles of customers A,
  // none, A, B give three groups: both A tiles, the one without an ID, and B.
  std::unordered_map<std::string, std::size_t> groupOf;
  while (CBaseRectTile* tile = items.RemoveFirst()) {
    const CString id = tile->GetCustomerID();
    auto found = id.empty() ? groupOf.end() : groupOf.find(id);
    if (found == groupOf.end()) {
      groups.push_back(std::make_unique<CRectTilesList>(false));
      if (!id.empty()) found = groupOf.emplace(id, groups.size() - 1).first;
    }
    // Without an ID, found is still the end, and the tile belongs to the group just pushed at the
    // back.
    CRectTilesList& group = found != groupOf.end() ? *groups[found->second] : *groups.back();
    group.AddAtTail(tile);
  }

  CRectTilesList pairs(false);
  bool allPlaced = true;
  // AppendPairs stands left of the && so that it runs for every group; the other way round, one
  // refusal would skip the remaining customers and leak their tiles.
  for (const auto& group : groups) allPlaced = AppendPairs(*group, pairs) && allPlaced;

  const bool distributed = Distribute(pairs, *m_pSheets, m_nBatchNumber);
  // If every tile was refused there is no sheet, and the number read above is withdrawn.
  if (m_pSheets->IsEmpty()) m_nBatchNumber = 0;
  return distributed && allPlaced;
}

// Lefts dated 5 and 9 with one right dated 7 give the pairs 5 with 7, and 9 with a skip tile.
bool CFixedPositionBatchedSheets::AppendPairs(CRectTilesList& group, CRectTilesList& pairs) {
  CRectTilesList left(false);
  CRectTilesList right(false);
  while (CBaseRectTile* tile = group.RemoveFirst()) InsertByDate(SideOf(*tile) == 0 ? left : right, tile);

  // Oldest left with oldest right; a missing partner is empty (null).
  std::vector<std::pair<CBaseRectTile*, CBaseRectTile*>> partners;
  while (!left.IsEmpty()) partners.emplace_back(left.RemoveFirst(), right.RemoveFirst());
  while (!right.IsEmpty()) partners.emplace_back(nullptr, right.RemoveFirst());

  // One trial sheet serves all tiles, since the trial collects them in a list of its own and the
  // sheet stays empty.
  const std::unique_ptr<CFixedPositionSheet> emptySheet(CreateSheet());
  bool allPlaced = true;
  for (auto [leftTile, rightTile] : partners) {
    for (CBaseRectTile** tile : {&leftTile, &rightTile}) {
      if (*tile != nullptr && !FitsAnEmptySheet(*emptySheet, *tile)) {
        // The tile is in no list any more, so this is the last chance to free it. Its partner
        // stays and gets a skip tile instead.
        delete *tile;
        *tile = nullptr;
        allPlaced = false;
      }
    }
    // When both feet are refused or missing, no pair of bare skip tiles is laid out.
    if (leftTile == nullptr && rightTile == nullptr) continue;
    // Filling the gap keeps the count even, with lefts at even and rights at odd places, which is
    // how PlaceItems tells where a pair ends.
    pairs.AddAtTail(leftTile != nullptr ? leftTile : new CSkipRectTile(0));
    pairs.AddAtTail(rightTile != nullptr ? rightTile : new CSkipRectTile(1));
  }
  return allPlaced;
}

// ---- CFixedPositionSinglePairBatchedSheets ----------------------------------------------

CFixedPositionSinglePairBatchedSheets::CFixedPositionSinglePairBatchedSheets(int32_t width, int32_t length,
                                                                             int16_t rowLength)
    : CFixedPositionBatchedSheets(width, length, 1, rowLength) {}

CFixedPositionSinglePairBatchedSheets::~CFixedPositionSinglePairBatchedSheets() = default;

// Used both for the real sheets and for the trial sheet in AppendPairs, so this override alone
// turns the whole layout into one pair per sheet.
CFixedPositionSheet* CFixedPositionSinglePairBatchedSheets::CreateSheet() const {
  return new CFixedPositionSinglePairSheet(m_nWidth, m_nLength, m_nRowLength);
}
