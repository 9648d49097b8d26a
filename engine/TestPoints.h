#pragma once
// Short points and point lists in the engine's tests: comparing, printing,
// building lists from vectors and an inside test for outlines.

#include <ostream>
#include <vector>

#include "engine/PointListHelpers.h"
#include "morvell/PointLists.h"

inline bool operator==(const CShortPoint2d& a, const CShortPoint2d& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const CShortPoint2d& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

namespace testpoints {

using Points = std::vector<CShortPoint2d>;

inline CShortPointList2d List2d(const Points& points) {
  CShortPointList2d list;
  pointlist::Assign(list, points);
  return list;
}

inline Points Of(const CShortPointList2d& list) { return pointlist::ToVector(list); }

// Even-odd point-in-polygon test in the plane.
inline bool Inside(const Points& polygon, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace testpoints
