#pragma once
// Small operations on the engine's short point lists (closed boundary paths
// in tenths of a millimetre): extents, clipping at a Y line, copying and
// joining, reversing and rotating, the nearest point and a stretch of path
// of a given length.
//
// The list operations are templates over the list type (CShortPointList2d or
// CShortPointList3d); the new point of a clip carries X and Y only.
//
// Clipping at Y (ClipPointListAtY) cuts away what lies from the line on
// until the path comes back below it and closes the gap with one point on
// the line, at the integer mean of the X of the points on both sides. A
// path whose very first point already lies at or beyond the line has no
// point before the cut and stays whole, like a path that never reaches the
// line or never comes back.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "morvell/PointLists.h"

// The extremes of a point list with the indexes that reach them.
struct CPointListExtents {
  int32_t maxX = -10000;
  int32_t minX = 10000;
  int32_t minY = 10000;
  int32_t maxY = -10000;
  int32_t maxXIndex = -1;  // the last point reaching it
  int32_t minXIndex = -1;  // the last point reaching it
  int32_t minYIndex = -1;  // the first point reaching it
  int32_t maxYIndex = -1;  // the first point reaching it
  bool minXAfterMaxX = false;  // the direction flag
};

inline int64_t DistanceSquared(const CShortPoint2d& a, const CShortPoint2d& b) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  return dx * dx + dy * dy;
}
inline double Distance(const CShortPoint2d& a, const CShortPoint2d& b) {
  return std::sqrt(static_cast<double>(DistanceSquared(a, b)));
}
// The same in X and Y for 3-D points.
inline int64_t DistanceSquared(const CShortPoint3d& a, const CShortPoint3d& b) {
  return DistanceSquared(CShortPoint2d{a.x, a.y}, CShortPoint2d{b.x, b.y});
}
inline double Distance(const CShortPoint3d& a, const CShortPoint3d& b) {
  return std::sqrt(static_cast<double>(DistanceSquared(a, b)));
}

namespace pointlist {

// Replaces the list's points by the given ones.
template <class List, class Point>
void Assign(List& list, const std::vector<Point>& points) {
  list.Create(static_cast<int>(points.size()));
  std::copy(points.begin(), points.end(), list.GetPoints());
}

template <class List>
auto ToVector(const List& list) {
  using Point = std::remove_cv_t<std::remove_reference_t<decltype(list[0])>>;
  return std::vector<Point>(list.GetPoints(), list.GetPoints() + list.GetCount());
}

}  // namespace pointlist

template <class Point>
void PointListExtents(const Point* points, int count, CPointListExtents& extents) {
  for (int i = 0; i < count; ++i) {
    const Point& p = points[i];
    if (p.x >= extents.maxX) {
      extents.maxX = p.x;
      extents.maxXIndex = i;
    }
    if (p.x <= extents.minX) {
      extents.minX = p.x;
      extents.minXIndex = i;
    }
    if (p.y < extents.minY) {
      extents.minY = p.y;
      extents.minYIndex = i;
    }
    if (p.y > extents.maxY) {
      extents.maxY = p.y;
      extents.maxYIndex = i;
    }
  }
  extents.minXAfterMaxX = extents.minXIndex > extents.maxXIndex;
}

// True when the list was cut (see the file comment).
template <class List>
bool ClipPointListAtY(List& list, int y) {
  const int n = list.GetCount();
  const auto* p = list.GetPoints();
  int first = 0;
  while (first < n && p[first].y < y) ++first;
  if (first == n || first == 0) return false;
  int back = first + 1;
  while (back < n && p[back].y >= y) ++back;
  if (back >= n) return false;

  auto points = pointlist::ToVector(list);
  using Point = typename decltype(points)::value_type;
  Point cut{};
  cut.x = static_cast<short>((points[first - 1].x + points[back].x) / 2);
  cut.y = static_cast<short>(y);
  std::vector<Point> clipped(points.begin(), points.begin() + first);
  clipped.push_back(cut);
  clipped.insert(clipped.end(), points.begin() + back, points.end());
  pointlist::Assign(list, clipped);
  return true;
}

template <class List>
void CopyPointList(const List& source, List& destination) {
  if (&source == &destination) return;
  pointlist::Assign(destination, pointlist::ToVector(source));
}

// destination := a followed by b (any of the three may be the same list).
template <class List>
void ConcatPointLists(const List& a, const List& b, List& destination) {
  auto joined = pointlist::ToVector(a);
  const auto tail = pointlist::ToVector(b);
  joined.insert(joined.end(), tail.begin(), tail.end());
  pointlist::Assign(destination, joined);
}

// list := list followed by other (other may be the list itself).
template <class List>
void AppendPointList(List& list, const List& other) {
  ConcatPointLists(list, other, list);
}

template <class List, class Point>
void PrependPoint(List& list, const Point& point) {
  auto points = pointlist::ToVector(list);
  points.insert(points.begin(), point);
  pointlist::Assign(list, points);
}

template <class List, class Point>
void AppendPoint(List& list, const Point& point) {
  list.Append(point);
}

template <class List>
void ReversePoints(List& list) {
  std::reverse(list.GetPoints(), list.GetPoints() + list.GetCount());
}

// The points from start to the end, then those before start, in place; a
// start outside 0 .. count - 1 changes nothing.
template <class Point>
void RotatePoints(Point* points, int start, int count) {
  if (points == nullptr || start <= 0 || start >= count) return;
  std::rotate(points, points + start, points + count);
}

// The index of the point nearest the target (the last of equals); 0 for
// fewer than 2 points.
template <class Point>
int IndexOfNearest(const Point* points, const Point& target, int count) {
  if (count < 2) return 0;
  int best = 0;
  int64_t bestDistance = DistanceSquared(points[0], target);
  for (int i = 1; i < count; ++i) {
    const int64_t d = DistanceSquared(points[i], target);
    if (d <= bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// destination := the stretch of the path from point start on whose length,
// each segment truncated to whole tenths, first reaches |length|; the walk
// wraps once past the last point and stops at as many points as the list
// holds. Nothing happens for a start outside the list.
template <class List>
void TakePathLength(const List& list, List& destination, int length, int start) {
  const int n = list.GetCount();
  if (start < 0 || start >= n || &list == &destination) return;
  const auto* p = list.GetPoints();
  const int wanted = std::abs(length);
  using Point = std::remove_cv_t<std::remove_reference_t<decltype(p[0])>>;
  std::vector<Point> taken{p[start]};
  int walked = 0;
  int i = start + 1;
  for (; i < n && walked < wanted; ++i) {
    walked += static_cast<int>(Distance(p[i - 1], p[i]));
    taken.push_back(p[i]);
  }
  if (i >= n && walked < wanted) {
    walked += static_cast<int>(Distance(p[n - 1], p[0]));
    taken.push_back(p[0]);
    for (i = 1; i < n && walked < wanted && static_cast<int>(taken.size()) < n; ++i) {
      walked += static_cast<int>(Distance(p[i - 1], p[i]));
      taken.push_back(p[i]);
    }
  }
  pointlist::Assign(destination, taken);
}
