/*
 * Turns foot and insole outlines into derived paths, with small vector helpers underneath. The
 * closed curve offsets and the grid projection both get each point from OffsetSegmentPoint,
 * working in double and cutting to 16 bits only after the shift into the grid frame. OffsetPoints
 * is the shared core of the 2-D and 3-D offsets, and the four insole functions wrap those with
 * thinning or a fixed height. No state is kept here, but thinning, reversing, joining and
 * smoothing change the caller's list, so later calls on that list see the result.
 */
#include "engine/PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/PointListHelpers.h"
#include "mill/MillData.h"
#include "morvell/InsoleBoundary.h"

double BezierPoint(const double control[], double work[], int n, double t) {
  if (n <= 0) return 0.0;
  if (n < 2) return control[0];
  std::copy(control, control + n, work);
  // Each pass blends neighbours and leaves one value fewer. Ascending i is required, as work[i +
  // 1] must still hold the previous pass. For 3, 10, -4, 8 at t = 0.5 the passes give 6.5, 3, 2,
  // then 4.75, 2.5, then 3.625.
  for (int r = n - 1; r >= 1; --r) {
    for (int i = 0; i < r; ++i) work[i] = (work[i + 1] - work[i]) * t + work[i];
  }
  return work[0];
}

void PointAlong(const double p[3], double t, const double d[3], double out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = p[k] + t * d[k];
}

void Difference(double out[3], const double a[3], const double b[3]) {
  for (int k = 0; k < 3; ++k) out[k] = b[k] - a[k];
}

void Cross(double out[3], const double a[3], const double b[3]) {
  // Computed into locals first, so out may be the same array as a or b.
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double Distance(const double a[3], const double b[3]) {
  double d[3];
  Difference(d, a, b);
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

void Normalize(const double v[3], double out[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) out[k] = length > 0.0 ? v[k] / length : 0.0;
}

void JoinPointLists(const CShortPointList2d& a, CShortPointList2d& b) { AppendPointList(b, a); }

int NearestVertexIndex(const CShortPoint3d& p, const CShortPointList3d& list) {
  const int n = list.GetCount();
  if (n < 2) return 0;
  int best = 0;
  // Coordinates can differ by up to 65535, whose square exceeds a signed 32-bit integer, hence the
  // 64-bit type. Squares order like the distances, so no root is needed.
  int64_t bestDistance = DistanceSquared(list[0], p);
  for (int i = 1; i < n; ++i) {
    const int64_t d = DistanceSquared(list[i], p);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void ReverseCurve2d(CShortPointList2d& list, bool close) {
  const int n = list.GetCount();
  if (n == 0) return;
  // A list that already ends in a copy of its first point gets that copy at index 1.
  std::reverse(list.GetPoints() + 1, list.GetPoints() + n);
  const CShortPoint2d first = list[0];
  if (close) list.Append(first);
}

void OffsetSegmentPoint(const short segment[4], double distance, double out[3]) {
  const double x0 = segment[0];
  const double y0 = segment[1];
  const double dx = segment[2] - x0;
  const double dy = segment[3] - y0;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Combines normalizing and scaling in one factor: (0, 0) -> (3, 4) with distance 10 gives 2, so
  // the point moves to (8, -6).
  const double scale = length > 0.0 ? distance / length : 0.0;
  out[0] = x0 + dy * scale;
  out[1] = y0 - dx * scale;
  out[2] = 0.0;
}

namespace {

bool SamePlace(const CShortPoint2d& a, const CShortPoint2d& b) { return a.x == b.x && a.y == b.y; }

// The offset points of a curve of at least 3 points, in the grid frame.
std::vector<CShortPoint2d> OffsetPoints(const CShortPointList2d& curve, short distance) {
  const int n = curve.GetCount();
  const CShortPoint2d* p = curve.GetPoints();
  int back = n - 1;
  // In a closed curve the last point equals p0 and would give a segment without direction, so the
  // search steps back to a differing point.
  for (int steps = 0; back > 1 && steps < 9 && SamePlace(p[back], p[0]); ++steps) --back;

  const auto offset = [distance](const CShortPoint2d& from, const CShortPoint2d& to) {
    const short segment[4] = {from.x, from.y, to.x, to.y};
    double out[3];
    OffsetSegmentPoint(segment, distance, out);
    // The shift comes before the cut: 599.5 becomes -0.5 and then 0, whereas cutting first would
    // give -1.
    return CShortPoint2d{static_cast<short>(static_cast<int>(out[0] - kOutlineFrameX)),
                         static_cast<short>(static_cast<int>(out[1]))};
  };
  std::vector<CShortPoint2d> points(static_cast<std::size_t>(n));
  points[0] = offset(p[back], p[0]);
  for (int i = 1; i <= n - 2; ++i) points[static_cast<std::size_t>(i)] = offset(p[i], p[i + 1]);
  // Closes the result even when the input curve is open, with the point count unchanged.
  points[static_cast<std::size_t>(n - 1)] = points[0];
  return points;
}

}  // namespace

std::unique_ptr<CShortPointList2d> OffsetCurve2d(const CShortPointList2d& curve, short distance) {
  if (curve.GetCount() < 3) return nullptr;
  auto out = std::make_unique<CShortPointList2d>();
  pointlist::Assign(*out, OffsetPoints(curve, distance));
  return out;
}

std::unique_ptr<CShortPointList3d> OffsetCurve3d(const CShortPointList2d& curve, short distance) {
  if (curve.GetCount() < 3) return nullptr;
  const std::vector<CShortPoint2d> flat = OffsetPoints(curve, distance);
  auto out = std::make_unique<CShortPointList3d>();
  out->Create(static_cast<int>(flat.size()));
  for (std::size_t i = 0; i < flat.size(); ++i) {
    (*out)[static_cast<int>(i)].x = flat[i].x;
    (*out)[static_cast<int>(i)].y = flat[i].y;
  }
  return out;
}

bool ProjectCurveOntoGrid(CMillData& grid, const CShortPointList3d& curve, short distance, short zAdd, double yCap,
                          CShortPointList3d& out) {
  const int n = curve.GetCount();
  if (n == 0) return false;
  std::vector<CShortPoint3d> projected(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i < n; ++i) {
    const CShortPoint3d& from = curve[i];
    // A curve ending in a copy of its first point makes this last segment zero length, so that
    // point is not offset.
    const CShortPoint3d& to = curve[i + 1 < n ? i + 1 : 0];
    const short segment[4] = {from.x, from.y, to.x, to.y};
    double beside[3];
    OffsetSegmentPoint(segment, distance, beside);
    CShortPoint3d& point = projected[static_cast<std::size_t>(i)];
    point.x = static_cast<short>(static_cast<int>(beside[0] - kOutlineFrameX));
    point.y = static_cast<short>(static_cast<int>(std::min(beside[1], yCap)));
    // The height is read at the capped and cut position, so Z belongs to the X and Y actually
    // stored.
    point.z = static_cast<short>(grid.At(point.x, point.y) + zAdd);
  }
  projected[static_cast<std::size_t>(n)] = projected[0];
  pointlist::Assign(out, projected);  // out may be the curve itself
  return true;
}

void SmoothCurveZ(CShortPointList3d& curve) {
  const int n = curve.GetCount();
  if (n < 3) return;
  std::vector<double> control(static_cast<std::size_t>(n));
  // All heights are copied first, because every sample depends on all of them while the loop
  // overwrites curve.
  for (int i = 0; i < n; ++i) control[static_cast<std::size_t>(i)] = curve[i].z;
  std::vector<double> work(static_cast<std::size_t>(n));
  const float step = 1.0f / static_cast<float>(n);
  float t = 0.0f;
  for (int i = 0; i <= n - 2; ++i) {
    t += step;
    curve[i].z = static_cast<short>(static_cast<int>(BezierPoint(control.data(), work.data(), n, t) + 0.5));
  }
}

void ThinCurve(CShortPointList2d& curve, short minDistance) {
  const int n = curve.GetCount();
  if (n < 3) return;
  CShortPoint2d* p = curve.GetPoints();
  int kept = 1;
  for (int i = 1; i < n; ++i) {
    // Compacts in place; kept never exceeds i, so no unread point is overwritten. A closing copy
    // of p0 gets no exception and is dropped when too near the last kept point.
    if (static_cast<int>(Distance(p[kept - 1], p[i])) >= minDistance) p[kept++] = p[i];
  }
  curve.SetCount(kept);
}

namespace {

std::unique_ptr<CShortPointList2d> OffsetThinned(CShortPointList2d& curve, short distance, short minDistance) {
  // Thinning can leave fewer than 3 points, and the offset is then null.
  if (minDistance != 0) ThinCurve(curve, minDistance);
  return OffsetCurve2d(curve, distance);
}

std::unique_ptr<CShortPointList3d> OffsetAtHeight(const CShortPointList2d& curve, short distance, short z) {
  auto out = OffsetCurve3d(curve, distance);
  if (out != nullptr) {
    for (int i = 0; i < out->GetCount(); ++i) (*out)[i].z = z;
  }
  return out;
}

}  // namespace

std::unique_ptr<CShortPointList2d> OffsetInsoleBottomCurve(CInsoleBoundary& boundary, short distance,
                                                           short minDistance) {
  return OffsetThinned(*boundary.GetBottomCurve(), distance, minDistance);
}

std::unique_ptr<CShortPointList2d> OffsetInsoleTopCurve(CInsoleBoundary& boundary, short distance, short minDistance) {
  return OffsetThinned(*boundary.GetTopCurve(), distance, minDistance);
}

// Does no thinning itself, but uses the points an earlier thinning call left in the boundary.
std::unique_ptr<CShortPointList3d> OffsetInsoleBottomCurve3d(CInsoleBoundary& boundary, short distance, short z) {
  return OffsetAtHeight(*boundary.GetBottomCurve(), distance, z);
}

std::unique_ptr<CShortPointList3d> OffsetInsoleTopCurve3d(CInsoleBoundary& boundary, short distance, short z) {
  return OffsetAtHeight(*boundary.GetTopCurve(), distance, z);
}
