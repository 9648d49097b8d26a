#pragma once
// Where a vertical or horizontal line meets a closed outline given as points
// (any point type with x and y). Every segment, the closing one included, is
// tested with closed intervals, so a line through a vertex or along a segment
// counts; the lowest and highest crossing are answered, rounded to whole
// tenths. A line that misses answers false with low = high = the coordinate
// of the outline point nearest to the line (a tangent line touches one point,
// so low = high there too).

#include <cmath>
#include <cstdlib>

namespace outline {

// Across: the coordinate the line is fixed on (x of a vertical line); along:
// the coordinate answered.
template <class Point, class Across, class Along>
bool Crossings(const Point* points, int count, double line, Across across, Along along, short& low, short& high) {
  if (count <= 0) {
    low = high = 0;
    return false;
  }
  bool hit = false;
  double lo = 0.0;
  double hi = 0.0;
  auto take = [&](double v) {
    if (!hit) {
      lo = hi = v;
      hit = true;
    } else {
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
  };
  for (int i = 0; i < count; ++i) {
    const Point& a = points[i];
    const Point& b = points[i + 1 < count ? i + 1 : 0];
    const double a0 = across(a);
    const double b0 = across(b);
    if (line < (a0 < b0 ? a0 : b0) || line > (a0 > b0 ? a0 : b0)) continue;
    if (a0 == b0) {
      take(along(a));
      take(along(b));
    } else {
      const double t = (line - a0) / (b0 - a0);
      take(along(a) + t * (along(b) - along(a)));
    }
  }
  if (hit) {
    low = static_cast<short>(std::lround(lo));
    high = static_cast<short>(std::lround(hi));
    return true;
  }
  int nearest = 0;
  for (int i = 1; i < count; ++i) {
    if (std::fabs(across(points[i]) - line) < std::fabs(across(points[nearest]) - line)) nearest = i;
  }
  low = high = static_cast<short>(along(points[nearest]));
  return false;
}

// Low and high Y where the vertical line at x meets the outline.
template <class Point>
bool VerticalCrossings(const Point* points, int count, double x, short& low, short& high) {
  return Crossings(
      points, count, x, [](const Point& p) { return static_cast<double>(p.x); },
      [](const Point& p) { return static_cast<double>(p.y); }, low, high);
}

// Low and high X where the horizontal line at y meets the outline.
template <class Point>
bool HorizontalCrossings(const Point* points, int count, double y, short& low, short& high) {
  return Crossings(
      points, count, y, [](const Point& p) { return static_cast<double>(p.y); },
      [](const Point& p) { return static_cast<double>(p.x); }, low, high);
}

}  // namespace outline
