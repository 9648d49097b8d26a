/*
 * Works out how much room an insole takes on a sheet and keeps such tiles in ordered lists. A
 * CRectTile builds the boundary of its item's foot, clips it when the settings say so, and stores
 * span and length plus margins; the gap between tiles is added only when a size is read. That gap
 * and the default positive flag are shared by the tiles, so LoadTileSpacing has to run before
 * sizes are used, and the flag must be set before tiles are made. The lists sort and test fit by
 * these sizes and positions.
 */
#include "engine/batch/RectTile.h"

#include <time.h>

#include <algorithm>

#include "engine/CNCConfig.h"
#include "engine/InsoleBoundaryCNC.h"
#include "engine/LabelStruct.h"
#include "engine/UnitsDisplay.h"
#include "engine/batch/BatchTexts.h"
#include "mfc/StringFormat.h"
#include "morvell/FootBuilder.h"
#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

// Points of the insole boundary about 4 mm apart.
constexpr short kBoundarySpacingMM = 4;
// Placeholder records of a skip tile.
constexpr short kSkipOrthoType = 0;
constexpr short kSkipSize = 9;

// Stays 0 until LoadTileSpacing runs. A new value changes the size of existing tiles at once, but
// by the same amount for each, so lists sorted by height stay in order.
int16_t g_tileSpacing = 0;
bool g_defaultPositive = false;

// trunc(value x factor): the factor is the single-precision constant, the
// product is formed in double precision.
int16_t Scaled(int value, float factor) {
  // The single-precision constant matters: 0.65f lies just under 0.65, so 40 gives 25.999999 and
  // is cut to 25, where a double constant would give 26.
  return static_cast<int16_t>(static_cast<double>(value) * static_cast<double>(factor));
}

// A setting in millimetres as whole tenths: trunc(mm x 10 + 0.5).
int16_t TenthsOf(float millimetres) { return static_cast<int16_t>(static_cast<double>(millimetres * 10.0f) + 0.5); }

// The C library's ctime text of a 32-bit time in local time; empty when it
// cannot show the time.
CString CTimeText(int32_t date) {
  const time_t time = date;
  // ctime_r writes 26 characters with the terminator, among them a line feed at the end, which
  // GetDescription strips afterwards.
  char text[64] = {};
  if (ctime_r(&time, text) == nullptr) return CString();
  return text;
}

CString WithoutLineFeeds(CString text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

}  // namespace

// ---- CBaseRectTile ------------------------------------------------------------

CBaseRectTile::~CBaseRectTile() = default;

void CBaseRectTile::LoadTileSpacing() {
  g_tileSpacing = static_cast<int16_t>(CCNCConfig::GetReference().GetTrimSpacingTenthsMM());
}

int16_t CBaseRectTile::GetTileSpacing() { return g_tileSpacing; }

void CBaseRectTile::SetDefaultPositive(bool positive) { g_defaultPositive = positive; }

bool CBaseRectTile::GetDefaultPositive() { return g_defaultPositive; }

// The stored width leaves out the gap: 900 with a spacing of 30 reads as 930. Code that sets
// m_width must not add the spacing itself.
int CBaseRectTile::GetWidth() const { return m_width + g_tileSpacing; }

int CBaseRectTile::GetHeight() const { return m_height + g_tileSpacing; }

CRect CBaseRectTile::GetRect() const { return CRect(m_left, m_top, m_left + GetWidth(), m_top + GetHeight()); }

void CBaseRectTile::CalcFootprint() {}

// The comparison is strict: a tile 930 wide does not fit a width of 930, but fits 931.
bool CBaseRectTile::FitsIn(int width, int length) const { return GetWidth() < width && GetHeight() < length; }

// The point lies halfway along the top edge, not in the middle of the tile; SetCenter takes the
// same point.
CPoint CBaseRectTile::GetCenter() const { return CPoint(m_left + GetWidth() / 2, m_top); }

int CBaseRectTile::SetCenter(int x, int y) {
  // GetCenter halves with the same rounding, so the point survives a round trip: width 931 gives
  // 465, x 1000 puts the left edge at 535, and 535 + 465 is 1000 again.
  const int half = GetWidth() / 2;
  m_left = x - half;
  m_top = y;
  return half;
}

CFoot* CBaseRectTile::GetFoot() const { return nullptr; }

float CBaseRectTile::GetClipFraction() const { return 1.0f; }

bool CBaseRectTile::IsClipped() const { return false; }

bool CBaseRectTile::IsAltOrtho() const { return false; }

bool CBaseRectTile::IsSkip() const { return false; }

CString CBaseRectTile::GetDescription() const { return GetUnitsText(); }

// ---- CRectTile ------------------------------------------------------------------

CRectTile::Margins CRectTile::ComputeMargins(const CCNCConfig& config, bool positive) {
  const int16_t larger = std::max(static_cast<int16_t>(config.GetCutHeadTenthsMM()),
                                  static_cast<int16_t>(config.GetTrimSpacingTenthsMM()));
  const int16_t trimOffset = TenthsOf(config.GetTrimOffset());
  const int16_t rowOffset = TenthsOf(config.GetTrimOffsetRow());
  Margins margins{};
  if (positive) {
    // With larger 40, radius 20 and a row offset of 30, k is 25 and the height margin 75; clipping
    // raises it to 93, cut from 93.75.
    const int k = Scaled(larger, 0.65f);
    const int radius = config.GetCutHeadRadiusTenthsMM();
    margins.width = static_cast<int16_t>(trimOffset + radius + k);
    margins.height = static_cast<int16_t>(rowOffset + radius + k);
    // Saved before the clipping allowance enlarges the height, so the plain margin stays
    // available.
    margins.baseHeight = margins.height;
    margins.clipFraction = config.GetPcntClipPositives();
    if (margins.clipFraction < 1.0f) margins.height = static_cast<int16_t>(margins.height * 1.25);
  } else {
    // With larger 50 and a row offset of 30, k is 15 and the height margin 45; clipping raises it
    // to 49, cut from 49.5.
    const int k = Scaled(larger, 0.3f);
    margins.width = static_cast<int16_t>(trimOffset + k);
    margins.height = static_cast<int16_t>(rowOffset + k);
    margins.baseHeight = margins.height;
    margins.clipFraction = config.GetPcntClipHlCnt();
    if (margins.clipFraction < 1.0f) margins.height = Scaled(margins.height, 1.1f);
  }
  return margins;
}

CRectTile::CRectTile(CFootCustomerStruct* item, bool ownsItem) : CRectTile(item, ownsItem, true) {}

// Both pointers refer to the same item, but only the owning one deletes it. The positive flag is
// copied now, so changing the default later does not affect this tile.
CRectTile::CRectTile(CFootCustomerStruct* item, bool ownsItem, bool measure)
    : m_pItem(item), m_pOwnedItem(ownsItem ? item : nullptr), m_bPositive(GetDefaultPositive()) {
  // While this constructor runs, overrides in a derived class are not reached, neither of
  // CalcFootprint nor of the clip queries it makes. A class that overrides them has to pass
  // measure as false and measure in its own constructor.
  if (measure) CRectTile::CalcFootprint();
}

CRectTile::~CRectTile() = default;

// Each early return keeps the former width and height, so a failed measurement does not clear an
// older one.
void CRectTile::CalcFootprint() {
  CFoot* foot = GetFoot();
  if (foot == nullptr) return;
  short oType = foot->GetOType();
  if (oType < 0) {
    // The correction is written into the foot itself, so it outlasts this measurement.
    foot->SetOType(0);
    oType = 0;
  }
  CInsoleBoundaryCNC boundary;
  if (!boundary.Create(oType, foot->GetFootSize(), foot->GetWhichFoot(), kBoundarySpacingMM)) return;

  // A negative tile is clipped by its own clip fraction; a positive one by
  // the positives' fraction, whenever it is below 1.
  const Margins margins = ComputeMargins(CCNCConfig::GetReference(), m_bPositive);
  const bool clipped = m_bPositive ? margins.clipFraction < 1.0f : IsClipped();
  if (clipped) boundary.ClipAtFraction(m_bPositive ? margins.clipFraction : GetClipFraction());

  m_width = boundary.GetSpan() + margins.width;
  if (boundary.IsDeformable()) {
    // For a deformable boundary the length comes from a builder fed with the foot; only the width
    // is still taken from the boundary.
    CFootBuilder builder(*foot, kBoundarySpacingMM, false);
    m_height = builder.GetTotalLength() + margins.height;
  } else {
    m_height = boundary.GetTotalLength() + margins.height;
  }
}

CFoot* CRectTile::GetFoot() const { return m_pItem != nullptr ? m_pItem->GetFoot() : nullptr; }

float CRectTile::GetClipFraction() const { return CCNCConfig::GetReference().GetPcntClipHlCnt(); }

// Answers false for a positive tile even when CalcFootprint clipped it by the positives' fraction.
bool CRectTile::IsClipped() const { return !m_bPositive && GetClipFraction() < 1.0f; }

CString CRectTile::GetCustomerID() const {
  const CCustomer* customer = m_pItem != nullptr ? m_pItem->GetCustomer() : nullptr;
  return customer != nullptr ? customer->GetIDString() : CString();
}

CString CRectTile::GetListText() const {
  const CCustomer* customer = m_pItem != nullptr ? m_pItem->GetCustomer() : nullptr;
  if (customer == nullptr) return CString();
  return mfc::FormatString("%s  %s, %s", customer->GetIDString().c_str(), customer->GetLastName().c_str(),
                           customer->GetFirstName().c_str());
}

CString CRectTile::GetUnitsText() const {
  CFoot* foot = GetFoot();
  CCustomer* customer = m_pItem != nullptr ? m_pItem->GetCustomer() : nullptr;
  if (foot == nullptr || customer == nullptr) return CString();
  // The sizes passed on include the tile spacing.
  CString text = CUnitsDisplay::GetReference()->FormatItemLine(*customer, *foot, GetWidth(), GetHeight());
  if (m_bPositive) text += batchtext::kPositive;
  return text;
}

CString CRectTile::GetName() const {
  const CCustomer* customer = m_pItem != nullptr ? m_pItem->GetCustomer() : nullptr;
  if (customer == nullptr) return CString();
  return mfc::FormatString("%s %s", customer->GetFirstName().c_str(), customer->GetLastName().c_str());
}

TileTreeImage CRectTile::GetTreeIcon() const {
  // A tile without a foot has side 0 and so shows as a left foot.
  return GetSide() != 0 ? TileTreeImage::kRightFoot : TileTreeImage::kLeftFoot;
}

std::unique_ptr<LABEL_STRUCT> CRectTile::CreateLabel() const {
  return m_pItem != nullptr ? m_pItem->CreateLabel() : nullptr;
}

std::unique_ptr<CClientFootReportEx> CRectTile::CreateFootReport() const {
  return m_pItem != nullptr ? m_pItem->CreateFootReport() : nullptr;
}

CString CRectTile::GetSideText() const { return GetSide() != 0 ? "RIGHT" : "LEFT"; }

CString CRectTile::GetDescription() const {
  const CFoot* foot = GetFoot();
  const CCustomer* customer = m_pItem != nullptr ? m_pItem->GetCustomer() : nullptr;
  if (foot == nullptr || customer == nullptr) return CString();
  return WithoutLineFeeds(mfc::FormatString("%s  %s %s  %s %s %d", foot->GetIDString().c_str(),
                                            customer->GetFirstName().c_str(), customer->GetLastName().c_str(),
                                            CTimeText(foot->GetDate()).c_str(), foot->GetWhichFoot() != 0 ? "R" : "L",
                                            foot->GetFootSize()));
}

CFootCustomerStruct* CRectTile::GetFootCustomer(bool release) {
  // Only ownership is given up: m_pItem still points at the item and the tile goes on reading it,
  // so the new owner must keep it alive as long as the tile is used.
  if (release) m_pOwnedItem.release();  // the caller owns the item from now on
  return m_pItem;
}

short CRectTile::GetSide() const {
  const CFoot* foot = GetFoot();
  return foot != nullptr ? foot->GetWhichFoot() : 0;
}

void CRectTile::ApplyOrthoType(short maleType, short femaleType) {
  CFoot* foot = GetFoot();
  // GetFoot returns null without an item, so m_pItem can be used once the foot is known to exist.
  if (foot == nullptr || m_pItem->GetOType() < 0) return;
  const short type = foot->GetSex() == 0 ? maleType : femaleType;
  // Measures again only when the item reports success. A tile already in a list sorted by height
  // keeps its place there, even if its height changes.
  if (m_pItem->SetFootOrthoType(type)) CalcFootprint();
}

// ---- CSkipRectTile ----------------------------------------------------------------

namespace {
CFootCustomerStruct* NewPlaceholder(short side) {
  // The unique_ptr frees the item should MakePlaceholder throw; afterwards the tile's constructor
  // takes over the bare pointer as owner.
  auto item = std::make_unique<CFootCustomerStruct>(nullptr, nullptr);
  item->MakePlaceholder(side, kSkipOrthoType, kSkipSize);
  return item.release();
}
}  // namespace

// The last argument skips the measurement, so no boundary is built for the placeholder.
CSkipRectTile::CSkipRectTile(short side) : CRectTile(NewPlaceholder(side), true, false) {}

CSkipRectTile::~CSkipRectTile() = default;

TileTreeImage CSkipRectTile::GetTreeIcon() const {
  return GetSide() != 0 ? TileTreeImage::kRightSkip : TileTreeImage::kLeftSkip;
}

// ---- CRectTilesList -----------------------------------------------------------------

CRectTilesList::~CRectTilesList() = default;

// Goes in before the first strictly lower tile, so tiles of equal height keep their order of
// arrival: a new 50 joins 90, 50, 20 after the old 50.
void CRectTilesList::AddSortedByHeight(CBaseRectTile* tile) {
  const int height = tile->GetHeight();
  for (POSITION pos = HeadPosition(); pos != nullptr;) {
    // RetrieveNext moves pos on, so the position of the tile being compared is saved first for
    // InsertBefore.
    const POSITION at = pos;
    if (RetrieveNext(pos)->GetHeight() < height) {
      InsertBefore(at, tile);
      return;
    }
  }
  AddAtTail(tile);
}

void CRectTilesList::TakeAllSortedByHeight(CRectTilesList& other) {
  // The other list keeps its entries, so it must stop owning them before this list takes them;
  // otherwise both could delete the same tiles.
  other.SetDelete(false);
  for (POSITION pos = other.HeadPosition(); pos != nullptr;) AddSortedByHeight(other.RetrieveNext(pos));
}

void CRectTilesList::AddSortedByTop(CBaseRectTile* tile) {
  const int32_t top = tile->GetTop();
  for (POSITION pos = HeadPosition(); pos != nullptr;) {
    const POSITION at = pos;
    // The smallest top comes first; a tile with an equal top goes behind those already there.
    if (RetrieveNext(pos)->GetTop() > top) {
      InsertBefore(at, tile);
      return;
    }
  }
  AddAtTail(tile);
}

void CRectTilesList::AddAllSortedByTop(const CRectTilesList& other) {
  for (POSITION pos = other.HeadPosition(); pos != nullptr;) AddSortedByTop(other.RetrieveNext(pos));
}

void CRectTilesList::AddAll(const CRectTilesList& other) {
  for (POSITION pos = other.HeadPosition(); pos != nullptr;) AddAtTail(other.RetrieveNext(pos));
}

// An empty list counts as fitting.
bool CRectTilesList::AllFitIn(int width, int length) const {
  for (POSITION pos = HeadPosition(); pos != nullptr;) {
    if (!RetrieveNext(pos)->FitsIn(width, length)) return false;
  }
  return true;
}

CBaseRectTile* CRectTilesList::RemoveFirst() {
  // Lets callers empty the list in a loop that ends on null, without calling RemoveHead on an
  // empty list.
  if (IsEmpty()) return nullptr;
  return this->RemoveHead();
}
