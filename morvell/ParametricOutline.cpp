#include "morvell/ParametricOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace outline {
namespace {

constexpr double kFrameShift = 600.0;  // outline frame X = foot frame X + 600

struct P {
  double x;
  double y;
};

// Half-widths of a left insole as fractions of its length, from the heel
// (u = 0) to the toe (u = 1): u, medial side (+X), lateral side (-X).
struct Station {
  double u;
  double medial;
  double lateral;
};
constexpr Station kStations[] = {
    {0.02, 0.080, 0.080}, {0.06, 0.110, 0.112}, {0.12, 0.122, 0.126}, {0.22, 0.124, 0.132},
    {0.35, 0.118, 0.142}, {0.48, 0.135, 0.152}, {0.60, 0.168, 0.162}, {0.68, 0.180, 0.162},
    {0.76, 0.178, 0.148}, {0.84, 0.160, 0.120}, {0.91, 0.128, 0.080}, {0.96, 0.090, 0.040},
};
constexpr double kToeX = 0.045;  // the toe point leans to the medial side (big toe)

// Control points of the reference left outline (unit length), clockwise from
// the heel: up the lateral (-X) side, over the toe, down the medial side.
std::vector<P> ControlPoints() {
  std::vector<P> c;
  c.push_back({0.0, 0.0});
  for (const Station& s : kStations) c.push_back({-s.lateral, s.u});
  c.push_back({kToeX, 1.0});
  for (auto it = std::rbegin(kStations); it != std::rend(kStations); ++it) c.push_back({it->medial, it->u});
  return c;
}

P CatmullRom(const P& p0, const P& p1, const P& p2, const P& p3, double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  auto blend = [&](double a, double b, double c, double d) {
    return 0.5 * (2.0 * b + (-a + c) * t + (2.0 * a - 5.0 * b + 4.0 * c - d) * t2 + (-a + 3.0 * b - 3.0 * c + d) * t3);
  };
  return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

// Resamples a closed polyline (first point = start) at even arc length.
std::vector<P> Resample(const std::vector<P>& dense, double spacing) {
  const std::size_t n = dense.size();
  std::vector<double> along(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const P& a = dense[i];
    const P& b = dense[(i + 1) % n];
    along[i + 1] = along[i] + std::hypot(b.x - a.x, b.y - a.y);
  }
  const double perimeter = along[n];
  const int count = std::max(3, static_cast<int>(std::lround(perimeter / spacing)));
  const double step = perimeter / count;
  std::vector<P> out;
  out.reserve(static_cast<std::size_t>(count));
  std::size_t seg = 0;
  for (int k = 0; k < count; ++k) {
    const double s = k * step;
    while (seg + 1 < n && along[seg + 1] < s) ++seg;
    const P& a = dense[seg];
    const P& b = dense[(seg + 1) % n];
    const double len = along[seg + 1] - along[seg];
    const double t = len > 0.0 ? (s - along[seg]) / len : 0.0;
    out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
  }
  return out;
}

short Round(double v) { return static_cast<short>(std::lround(std::clamp(v, -32768.0, 32767.0))); }

// Writes points into `out`, mirrored about X = 0 for a right foot; the
// mirrored order is reversed after the first point so it stays clockwise.
void Emit(const std::vector<P>& pts, short side, CShortPointList2d& out) {
  const std::size_t n = pts.size();
  out.Create(static_cast<int>(n));
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t src = k;
    double x = pts[k].x;
    if (side != 0) {
      src = k == 0 ? 0 : n - k;
      x = -pts[src].x;
    }
    out[static_cast<int>(k)].x = Round(x + kFrameShift);
    out[static_cast<int>(k)].y = Round(pts[src].y);
  }
}

}  // namespace

void BuildParametric(short referenceLength, double yFactor, double xFactor, short side, double spacing,
                     CShortPointList2d& out) {
  const std::vector<P> c = ControlPoints();
  const std::size_t m = c.size();
  const double length = referenceLength * yFactor;
  const double width = referenceLength * xFactor;
  constexpr int kSteps = 64;
  std::vector<P> dense;
  dense.reserve(m * kSteps);
  for (std::size_t i = 0; i < m; ++i) {
    const P& p0 = c[(i + m - 1) % m];
    const P& p1 = c[i];
    const P& p2 = c[(i + 1) % m];
    const P& p3 = c[(i + 2) % m];
    for (int s = 0; s < kSteps; ++s) {
      P q = CatmullRom(p0, p1, p2, p3, static_cast<double>(s) / kSteps);
      dense.push_back({q.x * width, (q.y - 0.1) * length});
    }
  }
  Emit(Resample(dense, std::max(spacing, 10.0)), side, out);
}

void ScaleStored(const CShortPointList2d& reference, double yFactor, double xFactor, short side,
                 CShortPointList2d& out) {
  std::vector<P> pts;
  for (int i = 0; i < reference.GetCount(); ++i) {
    pts.push_back({(reference[i].x - kFrameShift) * xFactor, reference[i].y * yFactor});
  }
  Emit(pts, side, out);
}

void Offset(const CShortPointList2d& in, double distance, CShortPointList2d& out) {
  const int n = in.GetCount();
  CShortPointList2d result;
  result.Create(n);
  for (int i = 0; i < n; ++i) {
    const CShortPoint2d& prev = in[(i + n - 1) % n];
    const CShortPoint2d& next = in[(i + 1) % n];
    const double dx = next.x - prev.x;
    const double dy = next.y - prev.y;
    const double len = std::hypot(dx, dy);
    double nx = 0.0;
    double ny = 0.0;
    if (len > 0.0) {
      // Outward of a clockwise outline: the direction of travel turned left.
      nx = -dy / len;
      ny = dx / len;
    }
    result[i].x = Round(in[i].x + nx * distance);
    result[i].y = Round(in[i].y + ny * distance);
  }
  out = result;
}

}  // namespace outline
