/*
 * Samples the height of a foot on a regular grid around its top curve. CreateDataMatrix sizes the
 * grid from the outline's bounding box plus margins, fills it with the outside value and then
 * evaluates the foot at the grid points that Inside accepts.
 */
#include "morvell/ExposedFootMesh.h"

#include <algorithm>

namespace {

constexpr int kFrameShift = 600;  // outline frame X = foot frame X + 600

// Even-odd test of a point (outline frame) against a closed outline.
bool Inside(const CShortPointList3d& outline, double x, double y) {
  bool inside = false;
  const int n = outline.GetCount();
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const double xi = outline[i].x, yi = outline[i].y;
    const double xj = outline[j].x, yj = outline[j].y;
    // Comparing with > on one end and not the other counts a shared vertex once and skips level
    // edges, so yj - yi is never zero here.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

CExposedFootMesh::CExposedFootMesh(short resolution, long marginX, long marginY)
    : resolution_(resolution), marginX_(marginX), marginY_(marginY) {}

bool CExposedFootMesh::CreateDataMatrix(CFootBuilder& foot, CFloatMatrix& matrix, float outside) const {
  matrix = CFloatMatrix{};
  const CShortPointList3d& outline = *foot.GetTopCurve();
  if (resolution_ < 1 || marginX_ < 0 || marginY_ < 0 || outline.GetCount() < 3) return false;
  int minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (int i = 1; i < outline.GetCount(); ++i) {
    minX = std::min<int>(minX, outline[i].x);
    maxX = std::max<int>(maxX, outline[i].x);
    minY = std::min<int>(minY, outline[i].y);
    maxY = std::max<int>(maxY, outline[i].y);
  }
  const long s = resolution_;
  // A width of 1000 at resolution 10 with margin 2 gives 100 + 1 + 4 = 105 columns. The division
  // truncates, so the grid may stop less than one step short of the far edge.
  matrix.columns = (maxX - minX) / s + 1 + 2 * marginX_;
  matrix.rows = (maxY - minY) / s + 1 + 2 * marginY_;
  matrix.values.assign(static_cast<std::size_t>(matrix.rows * matrix.columns), outside);
  for (long row = 0; row < matrix.rows; ++row) {
    const long y = minY + (row - marginY_) * s;
    for (long column = 0; column < matrix.columns; ++column) {
      const long x = minX + (column - marginX_) * s;
      // Both x - 600 and y must fit a short for the casts below; points beyond that keep the
      // outside value.
      if (x < -32768 + kFrameShift || x > 32767 || y < -32768 || y > 32767) continue;
      if (!Inside(outline, static_cast<double>(x), static_cast<double>(y))) continue;
      const short z = foot.TotalEvaluation(static_cast<short>(x - kFrameShift), static_cast<short>(y), 0);
      matrix.values[static_cast<std::size_t>(row * matrix.columns + column)] = static_cast<float>(z / 10.0);
    }
  }
  return true;
}
