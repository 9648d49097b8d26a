#pragma once
// Tiles: the rectangular footprint of one foot item at a position on its
// sheet, and the lists that hold them.
//
// Lengths are tenths of a millimetre; X runs along the sheet's width, Y
// along its length. A tile keeps its footprint (width, height) without the
// tile spacing; every size it reports (GetWidth, GetHeight, GetRect) adds
// the spacing, which is one value for the whole process (LoadTileSpacing:
// the trim spacing of the CNC configuration).
//
// CRectTile measures its item's insole boundary, widened by margins for the
// cutter and the trim (ComputeMargins), and clips heel counters and
// positives to a fraction of the foot's length. CSkipRectTile is an empty
// place holder of one side in a fixed pair layout: placeholder records,
// footprint 0 x 0.
//
// Ownership: a tile owns its item while its owns flag is set and deletes it
// (with its foot and customer) when destroyed; GetFootCustomer(true) hands
// the item back. A tile list deletes its tiles while it owns them.

#include <cstdint>
#include <memory>

#include "containers/SmartPtrList.h"
#include "engine/FootCustomerStruct.h"
#include "mfc/Geometry.h"
#include "mfc/MfcTypes.h"

class CCNCConfig;
class CClientFootReportEx;
class CFoot;
struct LABEL_STRUCT;

// The four values every tile is made of.
template <class T>
class CRectTileTemplate {
 public:
  virtual ~CRectTileTemplate() = default;

  T GetLeft() const { return m_left; }
  T GetTop() const { return m_top; }
  void SetLeftTop(T left, T top) {
    m_left = left;
    m_top = top;
  }
  // The footprint without the tile spacing.
  T GetFootprintWidth() const { return m_width; }
  T GetFootprintHeight() const { return m_height; }

 protected:
  CRectTileTemplate() = default;
  CRectTileTemplate(const CRectTileTemplate&) = default;
  CRectTileTemplate& operator=(const CRectTileTemplate&) = default;

  T m_width{};
  T m_height{};
  T m_left{};
  T m_top{};
};

// The image a tree shows for a tile, named by the number of its bitmap; the
// workstation's icon list answers the image index of each.
enum class TileTreeImage : int {
  kRightFoot = 151,
  kLeftFoot = 152,
  kLeftSkip = 228,
  kRightSkip = 229,
};

class CBaseRectTile : public CRectTileTemplate<int32_t> {
 public:
  ~CBaseRectTile() override;

  // ---- values shared by every tile ----------------------------------------
  // The spacing from the process-wide CNC configuration's trim spacing.
  static void LoadTileSpacing();
  static int16_t GetTileSpacing();
  // The kind (positive or negative) of every tile made from now on.
  static void SetDefaultPositive(bool positive);
  static bool GetDefaultPositive();

  // ---- size and place (the spacing included) -------------------------------
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  // (left, top) to (left + GetWidth(), top + GetHeight()).
  virtual CRect GetRect() const;
  // Measures the footprint; the base has nothing to measure.
  virtual void CalcFootprint();
  // Strictly smaller than the given size in both directions.
  virtual bool FitsIn(int width, int length) const;
  // (left + GetWidth() / 2, top), the half by integer division.
  virtual CPoint GetCenter() const;
  // Puts the tile's top centre at (x, y); answers the half width.
  virtual int SetCenter(int x, int y);

  // ---- the item --------------------------------------------------------------
  virtual CFoot* GetFoot() const;
  virtual float GetClipFraction() const;
  virtual bool IsClipped() const;
  virtual bool IsAltOrtho() const;
  virtual bool IsPositive() const = 0;
  virtual CString GetCustomerID() const = 0;
  // "ID  last, first".
  virtual CString GetListText() const = 0;
  // The units display's line of the item, "  positive" added for a positive tile.
  virtual CString GetUnitsText() const = 0;
  // "first last".
  virtual CString GetName() const = 0;
  virtual TileTreeImage GetTreeIcon() const = 0;
  virtual std::unique_ptr<LABEL_STRUCT> CreateLabel() const = 0;
  virtual std::unique_ptr<CClientFootReportEx> CreateFootReport() const = 0;
  virtual bool IsSkip() const;
  // "RIGHT" or "LEFT".
  virtual CString GetSideText() const = 0;
  // The base answers the units text.
  virtual CString GetDescription() const;

 protected:
  CBaseRectTile() = default;
};

class CRectTile : public CBaseRectTile {
 public:
  // Margins added to the boundary's width and length, and the fraction of
  // the length the boundary is clipped to (1.0 or more: not clipped).
  struct Margins {
    int16_t width;
    int16_t height;
    float clipFraction;
    // The height margin before a clipped item's allowance at its clipped
    // end: half of it lies at the heel.
    int16_t baseHeight;
  };
  // The margins of a positive or a negative tile under the configuration.
  static Margins ComputeMargins(const CCNCConfig& config, bool positive);

  // A tile of the item (owned while ownsItem is set), of the current
  // default kind, measured at once.
  explicit CRectTile(CFootCustomerStruct* item, bool ownsItem = true);
  ~CRectTile() override;
  CRectTile(const CRectTile&) = delete;
  CRectTile& operator=(const CRectTile&) = delete;

  // From the item's insole boundary (type, size, side); a boundary that
  // cannot be made leaves the footprint as it is.
  void CalcFootprint() override;
  CFoot* GetFoot() const override;
  // The setting "PCNTCLIPHLCNT".
  float GetClipFraction() const override;
  bool IsClipped() const override;
  bool IsAltOrtho() const override { return m_bAltOrtho; }
  bool IsPositive() const override { return m_bPositive; }
  CString GetCustomerID() const override;
  CString GetListText() const override;
  CString GetUnitsText() const override;
  CString GetName() const override;
  TileTreeImage GetTreeIcon() const override;
  std::unique_ptr<LABEL_STRUCT> CreateLabel() const override;
  std::unique_ptr<CClientFootReportEx> CreateFootReport() const override;
  CString GetSideText() const override;
  // "footID  first last  <ctime text> R|L size", without line feeds.
  CString GetDescription() const override;

  // The item; with release the tile stops owning it and the caller owns it.
  CFootCustomerStruct* GetFootCustomer(bool release);
  // The foot's side (0 left); 0 without a foot.
  short GetSide() const;
  void SetAltOrtho(bool altOrtho) { m_bAltOrtho = altOrtho; }
  // For an item with a foot and a stored type that is not negative: writes
  // the male type (foot's sex 0) or the female type into the foot and
  // measures again when the type changed. -1 restores the stored type.
  void ApplyOrthoType(short maleType, short femaleType);

 protected:
  // A tile of the item that measures nothing (a skip tile).
  CRectTile(CFootCustomerStruct* item, bool ownsItem, bool measure);

 private:
  CFootCustomerStruct* m_pItem;
  std::unique_ptr<CFootCustomerStruct> m_pOwnedItem;  // set while the tile owns the item
  bool m_bAltOrtho = false;
  bool m_bPositive;
};

class CSkipRectTile : public CRectTile {
 public:
  // An empty place of the side (0 left): placeholder records of size 9 and
  // orthotic type 0, owned by the tile.
  explicit CSkipRectTile(short side);
  ~CSkipRectTile() override;

  TileTreeImage GetTreeIcon() const override;
  bool IsSkip() const override { return true; }
};

class CRectTilesList : public CSmartPtrList<CBaseRectTile> {
 public:
  explicit CRectTilesList(bool owning = true) : CSmartPtrList<CBaseRectTile>(owning) {}
  ~CRectTilesList() override;
  CRectTilesList(const CRectTilesList&) = delete;
  CRectTilesList& operator=(const CRectTilesList&) = delete;

  // Before the first tile of smaller reported height, else at the tail:
  // descending height, equal heights in arrival order.
  void AddSortedByHeight(CBaseRectTile* tile);
  // The other list stops owning its tiles and each is added by height, in
  // the other list's order; the other list still names them.
  void TakeAllSortedByHeight(CRectTilesList& other);
  // Before the first tile whose top is greater, else at the tail.
  void AddSortedByTop(CBaseRectTile* tile);
  // Every tile of the other list by top; the other list's ownership stays.
  void AddAllSortedByTop(const CRectTilesList& other);
  // Appends every tile of the other list.
  void AddAll(const CRectTilesList& other);
  // Every tile fits (CBaseRectTile::FitsIn) the size.
  bool AllFitIn(int width, int length) const;
  // The outline of every tile as nine points at z 0, scaled: a new owning
  // list of Point (a structure with members x, y and z).
  template <class Point>
  std::unique_ptr<CSmartPtrList<Point>> GetOutlinePoints(double scale) const;

  // Takes the first tile out of the list (not deleted); null when empty.
  CBaseRectTile* RemoveFirst();
  // Puts a tile in front of every other.
  void AddFirst(CBaseRectTile* tile) { AddAtHead(tile); }
  // Inserts before the entry at pos (at the head for null).
  using CPtrList<CBaseRectTile>::InsertBefore;
};

template <class Point>
std::unique_ptr<CSmartPtrList<Point>> CRectTilesList::GetOutlinePoints(double scale) const {
  auto points = std::make_unique<CSmartPtrList<Point>>(true);
  for (POSITION pos = HeadPosition(); pos != nullptr;) {
    const CRect r = RetrieveNext(pos)->GetRect();
    const int half = r.Width() / 2;
    const int32_t corners[9][2] = {{r.left, r.top},         {r.left, r.bottom},         {r.left + half, r.bottom},
                                   {r.left + half, r.top},  {r.left, r.top},            {r.right, r.top},
                                   {r.right, r.bottom},     {r.right - half, r.bottom}, {r.right - half, r.top}};
    for (const auto& corner : corners) {
      auto* point = new Point();  // every other member zero
      point->x = corner[0] * scale;
      point->y = corner[1] * scale;
      point->z = 0.0;
      points->AddAtTail(point);
    }
  }
  return points;
}
