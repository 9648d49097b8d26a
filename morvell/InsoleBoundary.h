#pragma once
// The insole outline of one orthotic type, size and side, in the outline
// frame (foot frame X + 600, Y unchanged): closed, clockwise with X to the
// right and Y towards the toe, starting at the heel, first point not
// repeated. Stored outlines come from the scale-factor table's outline
// catalogue when it has them; otherwise the built-in parametric outline is
// used. Both are scaled by the table's factors for the size.

#include "mfc/MfcTypes.h"
#include "morvell/PointLists.h"

class CInsoleBoundary {
 public:
  CInsoleBoundary() = default;
  virtual ~CInsoleBoundary() = default;
  CInsoleBoundary(const CInsoleBoundary&) = default;
  CInsoleBoundary& operator=(const CInsoleBoundary&) = default;

  // Builds the outline of orthotic type `oType` (an index of the scale-factor
  // table), shoe size `size` and side (0 left, any other value right), with
  // points about `spacingMM` millimetres apart (at least 1). False, and the
  // boundary unchanged, when the table has no such type or size.
  bool Create(short oType, short size, short side, short spacingMM);
  // Takes an outline given directly (outline frame, clockwise from the heel);
  // false for fewer than 3 points.
  bool CreateFromOutline(short oType, short side, const CShortPointList2d& outline);

  CShortPointList2d* GetTopCurve() { return &top_; }
  CShortPointList2d* GetBottomCurve() { return &bottom_; }
  // Heel-to-toe length of the top curve (tenths), as of the last CreateStats.
  short GetTotalLength() const { return maxY_ - minY_; }
  // Recomputes the extents after the curves were changed in place.
  void CreateStats();
  // The outline is fixed by type, size and side; the foot model never
  // reshapes it.
  bool IsDeformable() const { return false; }
  short GetOType() const { return oType_; }
  short GetSide() const { return side_; }
  short GetMinX() const { return minX_; }
  short GetMaxX() const { return maxX_; }
  short GetMinY() const { return minY_; }
  short GetMaxY() const { return maxY_; }

  // Names of the outline records of this type ("" before Create).
  virtual CString GetTopName() const { return topName_; }
  virtual CString GetBottomName() const { return bottomName_; }

 private:
  CShortPointList2d top_;
  CShortPointList2d bottom_;
  CString topName_;
  CString bottomName_;
  short oType_ = -1;
  short side_ = 0;
  short minX_ = 0;
  short maxX_ = 0;
  short minY_ = 0;
  short maxY_ = 0;
};
