#pragma once
// Landing zones of trim paths. A plunging trim tool should enter and leave
// the material away from the finished edge: the orthogonal landing zone
// starts at a landing point beside the closed path, runs once around the
// path from the point nearest to it, overlaps the start by a stretch of the
// given length, comes back along that stretch and returns to the landing
// point.
//
// The landing point lies at the given length beside the path, at right
// angles to it, near the point of the path closest to (minimum X or maximum
// X by the side, maximum Y x factor): the trim passes use factor 1.0 (toe)
// for a toe plunge and 0.15 (heel) otherwise.

#include <memory>

#include "engine/PathGeometry.h"
#include "engine/PointListHelpers.h"

// The landing point of the closed path; false (landing unchanged) for an
// empty path.
template <class List, class Point, class Coord>
bool FindLandingPoint(const List& list, Point& landing, double length, double factor, bool left) {
  const int n = list.GetCount();
  if (n == 0) return false;
  const Point* p = list.GetPoints();
  CPointListExtents extents;
  PointListExtents(p, n, extents);
  Point target{};
  target.x = static_cast<Coord>(left ? extents.minX : extents.maxX);
  target.y = static_cast<Coord>(static_cast<int>(extents.maxY * factor));
  const int i = IndexOfNearest(p, target, n);
  const Point& from = i < n - 2 ? p[i + 1] : p[0];
  const Point& to = p[i];
  const short segment[4] = {from.x, from.y, to.x, to.y};
  double beside[3] = {};
  OffsetSegmentPoint(segment, -length, beside);
  landing = Point{};
  landing.x = static_cast<Coord>(static_cast<int>(beside[0]));
  landing.y = static_cast<Coord>(static_cast<int>(beside[1]));
  return true;
}

template <class List, class Point, class Coord>
class CLandingZoneTempl {
 public:
  virtual ~CLandingZoneTempl() = default;
  // A new path through the landing zone of the closed path; null for an
  // empty path. The caller owns it.
  virtual std::unique_ptr<List> Build(const List& path, double length, double factor, bool left) const = 0;
};

template <class List, class Point, class Coord>
class COrthogonalLandingZoneTempl : public CLandingZoneTempl<List, Point, Coord> {
 public:
  // Landing point, the path from its point nearest the landing point, the
  // first |length| of it, that stretch backwards, the landing point.
  std::unique_ptr<List> Build(const List& path, double length, double factor, bool left) const override {
    Point landing{};
    if (!FindLandingPoint<List, Point, Coord>(path, landing, length, factor, left)) return nullptr;
    auto zone = std::make_unique<List>();
    CopyPointList(path, *zone);
    RotatePoints(zone->GetPoints(), IndexOfNearest(zone->GetPoints(), landing, zone->GetCount()), zone->GetCount());
    List overlap;
    TakePathLength(*zone, overlap, static_cast<int>(length), 0);
    List back;
    CopyPointList(overlap, back);
    ReversePoints(back);
    PrependPoint(*zone, landing);
    AppendPointList(*zone, overlap);
    AppendPointList(*zone, back);
    AppendPoint(*zone, landing);
    return zone;
  }
};

using COrthogonalLandingZone = COrthogonalLandingZoneTempl<CShortPointList2d, CShortPoint2d, short>;
