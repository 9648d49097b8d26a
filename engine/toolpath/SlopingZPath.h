#pragma once
// The progressive Z plunge into the first pass of a contour: a zig-zag that
// starts high above the pass and comes down along it, one sloping leg at a
// time, until it meets the pass's first point.
//
// For a pass P of n points, a step s and the sheet top T (all tenths):
//  1. zmin = the least Z of P; levels = (T - zmin) / s; slope = s / (the
//     run of P along the path's axis), 1 when P does not move along it.
//  2. From offset 0, for each level: a sloped copy of P (point i raised by
//     offset + (int)(run_i x slope)), then P reversed and raised by
//     offset + s, as long as zmin + offset + s stays at or below T.
//  3. The same with half steps while zmin + offset is below T.
//  4. The whole list is reversed: it starts over the pass's first point at
//     the highest level and ends on it.
// Decision: no point of the ramp lies below its point of the pass (a pass
// that doubles back along its axis, such as a heel cap, would otherwise get
// sloped legs below it).
//
// CSlopingZPath runs along X, CSlopingZPathAlongY along Y.

#include <algorithm>
#include <vector>

template <class List, class Point, class Value>
class CSlopingZPath {
 public:
  virtual ~CSlopingZPath() = default;

  // step / (the last point's coordinate - the first's), 1 when they are equal.
  virtual float GetSlope(const Point* points, int count, Value step) {
    if (count < 1) return 1.0f;
    const int run = Along(points[count - 1]) - Along(points[0]);
    return run == 0 ? 1.0f : static_cast<float>(step) / static_cast<float>(run);
  }
  // out := the points with Z + (int)((coordinate - first coordinate) x slope)
  // + zOffset.
  virtual void MakeSlopedCopy(const Point* points, List& out, int count, Value zOffset, float slope) {
    out.Create(count);
    for (int i = 0; i < count; ++i) {
      Point p = points[i];
      p.z = static_cast<Value>(points[i].z + static_cast<int>(static_cast<float>(Along(points[i]) - Along(points[0])) * slope) + zOffset);
      out[i] = p;
    }
  }

  // Builds the ramp (see the file comment); answers its point count.
  int BuildRamp(const List& pass, List& ramp, Value top, Value step) {
    ramp.Create(0);
    const int n = pass.GetCount();
    if (n < 2 || step < 1) return 0;
    const Point* p = pass.GetPoints();
    int zmin = p[0].z;
    for (int i = 1; i < n; ++i) zmin = std::min<int>(zmin, p[i].z);
    std::vector<Point> out;
    List sloped;
    auto append = [&](int offset) {
      out.insert(out.end(), sloped.GetPoints(), sloped.GetPoints() + sloped.GetCount());
      for (int i = n - 1; i >= 0; --i) {
        Point raised = p[i];
        raised.z = static_cast<Value>(p[i].z + offset);
        out.push_back(raised);
      }
    };
    const int levels = (top - zmin) / step;
    const float slope = GetSlope(p, n, step);
    int offset = 0;
    for (int level = 0; level < levels; ++level) {
      MakeSlopedCopy(p, sloped, n, static_cast<Value>(offset), slope);
      KeepAbove(p, sloped);
      offset += step;
      if (zmin + offset > top) {
        offset -= step;
        break;
      }
      append(offset);
    }
    const Value half = static_cast<Value>(step / 2);
    if (half >= 1) {
      const float halfSlope = GetSlope(p, n, half);
      while (zmin + offset < top) {
        MakeSlopedCopy(p, sloped, n, static_cast<Value>(offset), halfSlope);
        KeepAbove(p, sloped);
        offset += half;
        if (zmin + offset > top) break;
        append(offset);
      }
    }
    std::reverse(out.begin(), out.end());
    ramp.Create(static_cast<int>(out.size()));
    std::copy(out.begin(), out.end(), ramp.GetPoints());
    return ramp.GetCount();
  }

 protected:
  virtual int Along(const Point& point) const { return point.x; }

 private:
  static void KeepAbove(const Point* pass, List& sloped) {
    for (int i = 0; i < sloped.GetCount(); ++i) sloped[i].z = std::max(sloped[i].z, pass[i].z);
  }
};

template <class List, class Point, class Value>
class CSlopingZPathAlongY : public CSlopingZPath<List, Point, Value> {
 protected:
  int Along(const Point& point) const override { return point.y; }
};
