/*
 * Turns a type, size and side into an outline, by scaling a stored record or else by building the
 * parametric shape, and also accepts a ready-made outline. New curves are put together in locals
 * and reach the members only after the last check that can refuse them. CreateStats then derives
 * the extents the getters answer from.
 */
#include "morvell/InsoleBoundary.h"

#include <algorithm>

#include "morvell/ParametricOutline.h"
#include "morvell/ScaleFactorTable.h"

bool CInsoleBoundary::Create(short oType, short size, short side, short spacingMM) {
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  const Correction* factors = table.Get(oType, size);
  const BoundaryStringNameLookupStruct* names = table.GetLookup(oType);
  if (factors == nullptr || names == nullptr) return false;
  // The factors are fixed-point numbers with 65536 as 1.0, so 98304 would scale by 1.5.
  const double yFactor = factors->yFactor / 65536.0;
  const double xFactor = factors->xFactor / 65536.0;
  const short normalSide = side != 0 ? 1 : 0;

  CShortPointList2d top;
  CShortPointList2d bottom;
  const COutlineCatalogue* catalogue = table.UseDatabase() ? table.GetOutlineCatalogue() : nullptr;
  CShortPointList2d storedTop;
  CShortPointList2d storedBottom;
  // A stored top with fewer than 3 points encloses no area and is passed over like a missing one.
  if (catalogue != nullptr && catalogue->FindOutline(names->topName.c_str(), storedTop) && storedTop.GetCount() >= 3) {
    outline::ScaleStored(storedTop, yFactor, xFactor, normalSide, top);
    if (catalogue->FindOutline(names->bottomName.c_str(), storedBottom) && storedBottom.GetCount() >= 3) {
      outline::ScaleStored(storedBottom, yFactor, xFactor, normalSide, bottom);
    } else {
      // The copy is of the scaled top, so a stored top is not paired with a parametric bottom.
      bottom = top;
    }
  } else {
    // Tenths from millimetres; a spacing of 0 or less counts as 1 mm, which keeps the step at 10
    // or more.
    const double spacing = 10.0 * std::max<short>(spacingMM, 1);
    outline::BuildParametric(table.GetReferenceLength(), yFactor, xFactor, normalSide, spacing, top);
    bottom = top;
  }
  top_ = top;
  bottom_ = bottom;
  topName_ = names->topName;
  bottomName_ = names->bottomName;
  oType_ = oType;
  side_ = normalSide;
  CreateStats();
  return true;
}

bool CInsoleBoundary::CreateFromOutline(short oType, short side, const CShortPointList2d& outline) {
  if (outline.GetCount() < 3) return false;
  top_ = outline;
  bottom_ = outline;
  topName_.clear();
  bottomName_.clear();
  oType_ = oType;
  side_ = side != 0 ? 1 : 0;
  CreateStats();
  return true;
}

void CInsoleBoundary::CreateStats() {
  const int n = top_.GetCount();
  if (n == 0) {
    minX_ = maxX_ = minY_ = maxY_ = 0;
    return;
  }
  minX_ = maxX_ = top_[0].x;
  minY_ = maxY_ = top_[0].y;
  for (int i = 1; i < n; ++i) {
    minX_ = std::min(minX_, top_[i].x);
    maxX_ = std::max(maxX_, top_[i].x);
    minY_ = std::min(minY_, top_[i].y);
    maxY_ = std::max(maxY_, top_[i].y);
  }
}
