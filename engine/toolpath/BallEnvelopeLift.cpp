#include "engine/toolpath/BallEnvelopeLift.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "mill/PassWorkers.h"

namespace envelopelift {
namespace {

// What the tip must clear the envelope by at the nodes and inside the cells.
constexpr double kMargin = 1.0;
// The largest curvature bound (tenths) a cell is trusted with; above it the
// cell is computed exactly.
constexpr double kMaxTrustedBulge = 0.5;
// Safety factor on the curvature bound.
constexpr double kBulgeSafety = 1.5;
// Largest distance (tenths) between the check points inside a cell.
constexpr int kCheckPitch = 10;
// Lattice steps searched around a known contact point, and around the
// contact offset of the node before (the seed of a node's search).
constexpr int kNear = 2;
constexpr int kSeed = 2;
// The pyramid's leaf tiles are 2^3 lattice steps wide.
constexpr int kLeafLevel = 3;
// Rows of nodes, cells or lattice points per piece of parallel work: one,
// so that a few dozen rows still spread evenly over the workers.
constexpr int kRowsPerPiece = 1;
// Nodes of a row whose searches share one pass over the pyramid.
constexpr int kNodesPerSearch = 4;
// The lattice is sampled in at most this many bands of at least this many
// rows (each band pays for its weights along Y once).
constexpr int kBands = 8;
constexpr int kRowsPerBand = 32;
// Check-point windows of at most this many lattice points are scanned
// whole, without tile bounds.
constexpr int kDirectWindow = 256;
constexpr float kFar = std::numeric_limits<float>::infinity();
// Four floats handled together.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));

// The highest of `start` and s[y] - d[y] over y in [y0, y1]: four running
// maxima side by side in one vector, then the rest one by one (the highest
// of a set does not depend on the order it is taken in).
inline float RowHighest(const float* s, const float* d, int y0, int y1, float start) {
  Lanes m = {start, start, start, start};
  int y = y0;
  for (; y + 3 <= y1; y += 4) {
    Lanes sv, dv;
    std::memcpy(&sv, s + y, sizeof sv);
    std::memcpy(&dv, d + y, sizeof dv);
    const Lanes v = sv - dv;
    m = m > v ? m : v;
  }
  float highest = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
  for (; y <= y1; ++y) highest = std::max(highest, s[y] - d[y]);
  return highest;
}

int CeilTenths(double v) { return static_cast<int>(std::ceil(v - 1e-3)); }

short ToShort(long long v) { return static_cast<short>(std::clamp<long long>(v, -32768, 32767)); }

void ForRows(int count, const std::function<void(int)>& row) {
  const int pieces = (count + kRowsPerPiece - 1) / kRowsPerPiece;
  ballpass::ParallelFor(pieces, [&](int piece) {
    const int end = std::min(count, (piece + 1) * kRowsPerPiece);
    for (int r = piece * kRowsPerPiece; r < end; ++r) row(r);
  });
}

// The sampled surface on the fine lattice, a pyramid of its maxima and of
// planes above it over square tiles of 8, 16, 32 ... lattice steps, and the
// ball's depth by lattice offset. A tile of level l covers the points
// [t 2^l, (t + 1) 2^l] on each axis (its edges shared with its neighbours).
// The points of a leaf tile are scanned together: a row of them costs less
// than deciding on smaller tiles.
class Lattice {
 public:
  Lattice(const Nodes& nodes, const Surface& surface, double radius)
      : k_(LatticeDivisions(nodes.spacing)),
        pitch_(nodes.spacing / k_),
        radius_(radius),
        reach_(static_cast<int>(std::floor(radius / pitch_))),
        fallOff_(static_cast<double>(pitch_) * pitch_ / (2.0 * radius)),
        width_(2 * reach_ + 1),
        pointRows_((nodes.nodeRows - 1) * k_ + 1),
        pointColumns_((nodes.nodeColumns - 1) * k_ + 1) {
    Sample(nodes, surface);
    BuildPyramid();
    depth_.assign(static_cast<std::size_t>(width_) * width_, kFar);
    for (int da = -reach_; da <= reach_; ++da) {
      for (int db = -reach_; db <= reach_; ++db) {
        const double d2 = static_cast<double>(pitch_) * pitch_ * (da * da + db * db);
        if (d2 <= radius * radius) Depth(da, db) = static_cast<float>(radius - std::sqrt(radius * radius - d2));
      }
    }
  }

  int Divisions() const { return k_; }
  double Pitch() const { return pitch_; }
  float At(int a, int b) const { return samples_[static_cast<std::size_t>(a) * pointColumns_ + b]; }

  // A leaf tile that may hold a point beating a node's best, and the top
  // tile it lies in.
  struct Candidate {
    int ti = 0, tj = 0;
    int topI = 0, topJ = 0;
  };

  // The leaf tiles, in the order of the search, that may hold a point q
  // with S(q) - depth(q - (a, b)) above `floor` for some node (a, b), b in
  // [bFirst, bLast]: the search of a row of nodes, pruned once for all of
  // them. Replaces the contents of `out`.
  void Candidates(int a, int bFirst, int bLast, float floor, std::vector<Candidate>& out) const {
    out.clear();
    const int top = kLeafLevel + static_cast<int>(levels_.size()) - 1;
    const int size = 1 << top;
    const int aLo = std::max(0, a - reach_), aHi = std::min(pointRows_ - 1, a + reach_);
    const int bLo = std::max(0, bFirst - reach_), bHi = std::min(pointColumns_ - 1, bLast + reach_);
    const Level& level = levels_.back();
    for (int ti = aLo / size; ti <= std::min(level.rows - 1, aHi / size); ++ti) {
      for (int tj = bLo / size; tj <= std::min(level.columns - 1, bHi / size); ++tj)
        Descend(top, ti, tj, ti, tj, a, bFirst, bLast, floor, out);
    }
  }

  // The highest value of S(q) - depth(q - (a, b)) over the lattice points q
  // within the radius, when it exceeds `best`; else `best`. (ca, cb) receive
  // the offset of the point that gave it (unchanged when none did). The
  // candidates are those of a row of nodes holding (a, b), found with a
  // floor no higher than `best`. The points are visited tile by tile in the
  // order of a search from the top tiles around (a, b) (row by row, each
  // depth first) and a point is taken only when it beats the best so far, so
  // the contact is the first best point in that order however well tiles
  // are pruned.
  float Envelope(const std::vector<Candidate>& candidates, int a, int b, float best, int& ca, int& cb) const {
    const int size = 1 << (kLeafLevel + static_cast<int>(levels_.size()) - 1);
    const int aLo = std::max(0, a - reach_), aHi = std::min(pointRows_ - 1, a + reach_);
    const int bLo = std::max(0, b - reach_), bHi = std::min(pointColumns_ - 1, b + reach_);
    const int tiLo = aLo / size, tiHi = std::min(levels_.back().rows - 1, aHi / size);
    const int tjLo = bLo / size, tjHi = std::min(levels_.back().columns - 1, bHi / size);
    const Level& leaves = levels_.front();
    const int leaf = 1 << kLeafLevel;
    for (const Candidate& c : candidates) {
      if (c.topI < tiLo || c.topI > tiHi || c.topJ < tjLo || c.topJ > tjHi) continue;
      const int a0 = c.ti * leaf, a1 = std::min(pointRows_ - 1, a0 + leaf);
      const int b0 = c.tj * leaf, b1 = std::min(pointColumns_ - 1, b0 + leaf);
      const std::size_t tile = static_cast<std::size_t>(c.ti) * leaves.columns + c.tj;
      if (leaves.max[tile] - NearestDepth(a, b, b, a0, a1, b0, b1) <= best) continue;
      if (PlaneBound(leaves.planes[tile], a, b, b, a0, a1, b0, b1) <= best) continue;
      Scan(a, b, std::max(a0, a - reach_), std::min(a1, a + reach_), std::max(b0, b - reach_), std::min(b1, b + reach_), best,
           ca, cb);
    }
    return best;
  }

  // The same over the lattice points of [a0, a1] x [b0, b1] only.
  float LocalEnvelope(int a, int b, int a0, int a1, int b0, int b1, float best, int& ca, int& cb) const {
    const int x0 = std::max({0, a0, a - reach_}), x1 = std::min({pointRows_ - 1, a1, a + reach_});
    const int y0 = std::max({0, b0, b - reach_}), y1 = std::min({pointColumns_ - 1, b1, b + reach_});
    Scan(a, b, x0, x1, y0, y1, best, ca, cb);
    return best;
  }

  // The highest value alone over the lattice points of [a0, a1] x [b0, b1],
  // when it exceeds `best`; else `best`. The leaf tiles the window crosses
  // are passed over where their bounds cannot beat `best`.
  float WindowEnvelope(int a, int b, int a0, int a1, int b0, int b1, float best) const {
    const int x0 = std::max({0, a0, a - reach_}), x1 = std::min({pointRows_ - 1, a1, a + reach_});
    const int y0 = std::max({0, b0, b - reach_}), y1 = std::min({pointColumns_ - 1, b1, b + reach_});
    if (x0 > x1 || y0 > y1) return best;
    // A small window costs less to scan whole than to bound tile by tile.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) <= kDirectWindow) return std::max(best, Highest(a, b, x0, x1, y0, y1));
    const Level& leaves = levels_.front();
    const int size = 1 << kLeafLevel;
    const int ti0 = std::min(x0 / size, leaves.rows - 1), ti1 = std::min(x1 / size, leaves.rows - 1);
    const int tj0 = std::min(y0 / size, leaves.columns - 1), tj1 = std::min(y1 / size, leaves.columns - 1);
    // First the whole window at once: its highest sample at its nearest
    // point.
    float highest = -kFar;
    for (int ti = ti0; ti <= ti1; ++ti)
      for (int tj = tj0; tj <= tj1; ++tj) highest = std::max(highest, leaves.max[static_cast<std::size_t>(ti) * leaves.columns + tj]);
    if (highest - NearestDepth(a, b, b, x0, x1, y0, y1) <= best) return best;
    int ca = 0, cb = 0;
    for (int ti = ti0; ti <= ti1; ++ti) {
      const int c0 = std::max(x0, ti * size), c1 = std::min(x1, ti * size + size);
      for (int tj = tj0; tj <= tj1; ++tj) {
        const int d0 = std::max(y0, tj * size), d1 = std::min(y1, tj * size + size);
        const std::size_t tile = static_cast<std::size_t>(ti) * leaves.columns + tj;
        if (leaves.max[tile] - NearestDepth(a, b, b, c0, c1, d0, d1) <= best) continue;
        if (PlaneBound(leaves.planes[tile], a, b, b, c0, c1, d0, d1) <= best) continue;
        Scan(a, b, c0, c1, d0, d1, best, ca, cb);
      }
    }
    return best;
  }

 private:
  // A plane over a tile that no sample of it lies above, S <= top +
  // slopeA (a - centreA) + slopeB (b - centreB) (lattice steps), with the
  // ball's touch point on such a plane: `offset` steps from the ball's
  // centre, `depth` deep.
  struct TilePlane {
    double top = 0.0, slopeA = 0.0, slopeB = 0.0, centreA = 0.0, centreB = 0.0;
    double offsetA = 0.0, offsetB = 0.0, depth = 0.0;
  };
  struct Level {
    int rows = 0;
    int columns = 0;
    std::vector<float> max;
    std::vector<TilePlane> planes;
  };

  float& Depth(int da, int db) { return depth_[static_cast<std::size_t>(da + reach_) * width_ + db + reach_]; }

  // The least ball depth from any node (a, b), b in [bFirst, bLast], to the
  // points [a0, a1] x [b0, b1]: the depth at the nearest pair.
  float NearestDepth(int a, int bFirst, int bLast, int a0, int a1, int b0, int b1) const {
    const int da = std::clamp(a, a0, a1) - a;
    const int db = std::max({0, b0 - bLast, bFirst - b1});
    if (da < -reach_ || da > reach_ || db > reach_) return kFar;
    return depth_[static_cast<std::size_t>(da + reach_) * width_ + db + reach_];
  }

  // Tile (ti, tj) of level l, in top tile (topI, topJ), for the nodes (a, b),
  // b in [bFirst, bLast]: pruned by its bounds, else its four children, or
  // at the leaves a candidate.
  void Descend(int l, int ti, int tj, int topI, int topJ, int a, int bFirst, int bLast, float floor,
               std::vector<Candidate>& out) const {
    const Level& level = levels_[static_cast<std::size_t>(l - kLeafLevel)];
    const int size = 1 << l;
    const int a0 = ti * size, a1 = std::min(pointRows_ - 1, a0 + size);
    const int b0 = tj * size, b1 = std::min(pointColumns_ - 1, b0 + size);
    const std::size_t tile = static_cast<std::size_t>(ti) * level.columns + tj;
    if (level.max[tile] - NearestDepth(a, bFirst, bLast, a0, a1, b0, b1) <= floor) return;
    if (PlaneBound(level.planes[tile], a, bFirst, bLast, a0, a1, b0, b1) <= floor) return;
    if (l > kLeafLevel) {
      const Level& below = levels_[static_cast<std::size_t>(l - kLeafLevel - 1)];
      for (int ci = 2 * ti; ci <= std::min(below.rows - 1, 2 * ti + 1); ++ci)
        for (int cj = 2 * tj; cj <= std::min(below.columns - 1, 2 * tj + 1); ++cj)
          Descend(l - 1, ci, cj, topI, topJ, a, bFirst, bLast, floor, out);
      return;
    }
    out.push_back({ti, tj, topI, topJ});
  }

  // A bound on S(q) - depth(q - (a, b)) over a tile from its plane, for
  // every node (a, b), b in [bFirst, bLast]: plane minus depth is at least
  // 1/R strongly concave, so over the tile it stays below its peak (at the
  // touch point) less the squared distance from the peak to the tile over
  // 2R. The peak is linear in b (highest at an end), the distance least
  // from the nearest of the touch points.
  double PlaneBound(const TilePlane& plane, int a, int bFirst, int bLast, int a0, int a1, int b0, int b1) const {
    const double pa = a + plane.offsetA;
    const double pbFirst = bFirst + plane.offsetB, pbLast = bLast + plane.offsetB;
    const double rise = plane.top + plane.slopeA * (pa - plane.centreA) - plane.depth;
    const double peak = rise + std::max(plane.slopeB * (pbFirst - plane.centreB), plane.slopeB * (pbLast - plane.centreB));
    const double da = std::max({a0 - pa, 0.0, pa - a1});
    const double db = std::max({b0 - pbLast, 0.0, pbFirst - b1});
    return peak - (da * da + db * db) * fallOff_ + 1e-3;
  }

  // A leaf's plane: least-squares slopes (sums over its rows and columns),
  // raised onto its highest point.
  void FitPlane(int a0, int a1, int b0, int b1, TilePlane& plane) const {
    plane.centreA = (a0 + a1) / 2.0;
    plane.centreB = (b0 + b1) / 2.0;
    std::array<double, (1 << kLeafLevel) + 1> columnSums{};
    double sa = 0.0, aa = 0.0, sb = 0.0, bb = 0.0;
    for (int x = a0; x <= a1; ++x) {
      const float* row = &samples_[static_cast<std::size_t>(x) * pointColumns_];
      double rowSum = 0.0;
      for (int y = b0; y <= b1; ++y) {
        rowSum += row[y];
        columnSums[static_cast<std::size_t>(y - b0)] += row[y];
      }
      sa += (x - plane.centreA) * rowSum;
      aa += (x - plane.centreA) * (x - plane.centreA);
    }
    for (int y = b0; y <= b1; ++y) {
      sb += (y - plane.centreB) * columnSums[static_cast<std::size_t>(y - b0)];
      bb += (y - plane.centreB) * (y - plane.centreB);
    }
    aa *= b1 - b0 + 1;
    bb *= a1 - a0 + 1;
    plane.slopeA = aa > 0.0 ? sa / aa : 0.0;
    plane.slopeB = bb > 0.0 ? sb / bb : 0.0;
    double above = -1e30;
    for (int x = a0; x <= a1; ++x) {
      const float* row = &samples_[static_cast<std::size_t>(x) * pointColumns_];
      const double alongA = plane.slopeA * (x - plane.centreA);
      for (int y = b0; y <= b1; ++y) above = std::max(above, row[y] - alongA - plane.slopeB * (y - plane.centreB));
    }
    plane.top = above;
    TouchPoint(plane);
  }

  // The plane of a tile from its children's: their mean slope, raised until
  // it lies on or above every child's plane over the child's tile (planes
  // differ linearly, so the corners decide).
  void MergePlanes(const Level& below, int ti, int tj, int size, TilePlane& plane) const {
    const int half = size / 2;
    const int a0 = ti * size, a1 = std::min(pointRows_ - 1, a0 + size);
    const int b0 = tj * size, b1 = std::min(pointColumns_ - 1, b0 + size);
    plane.centreA = (a0 + a1) / 2.0;
    plane.centreB = (b0 + b1) / 2.0;
    int count = 0;
    for (int ci = 2 * ti; ci <= std::min(below.rows - 1, 2 * ti + 1); ++ci)
      for (int cj = 2 * tj; cj <= std::min(below.columns - 1, 2 * tj + 1); ++cj) {
        const TilePlane& child = below.planes[static_cast<std::size_t>(ci) * below.columns + cj];
        plane.slopeA += child.slopeA;
        plane.slopeB += child.slopeB;
        ++count;
      }
    plane.slopeA /= count;
    plane.slopeB /= count;
    double above = -1e30;
    for (int ci = 2 * ti; ci <= std::min(below.rows - 1, 2 * ti + 1); ++ci)
      for (int cj = 2 * tj; cj <= std::min(below.columns - 1, 2 * tj + 1); ++cj) {
        const TilePlane& child = below.planes[static_cast<std::size_t>(ci) * below.columns + cj];
        const int c0 = ci * half, c1 = std::min(pointRows_ - 1, c0 + half);
        const int d0 = cj * half, d1 = std::min(pointColumns_ - 1, d0 + half);
        for (const int x : {c0, c1})
          for (const int y : {d0, d1}) {
            const double childZ = child.top + child.slopeA * (x - child.centreA) + child.slopeB * (y - child.centreB);
            above = std::max(above, childZ - (plane.slopeA * (x - plane.centreA) + plane.slopeB * (y - plane.centreB)));
          }
      }
    plane.top = above + 1e-6;
    TouchPoint(plane);
  }

  void TouchPoint(TilePlane& plane) const {
    // The touch point: where the ball's slope matches the plane's.
    const double ma = plane.slopeA / pitch_, mb = plane.slopeB / pitch_;
    const double m = std::hypot(ma, mb);
    const double d = radius_ * m / std::sqrt(1.0 + m * m);
    plane.depth = radius_ - std::sqrt(std::max(0.0, radius_ * radius_ - d * d));
    plane.offsetA = m > 0.0 ? ma / m * d / pitch_ : 0.0;
    plane.offsetB = m > 0.0 ? mb / m * d / pitch_ : 0.0;
  }

  // Every point of [x0, x1] x [y0, y1] (within the reach of (a, b)): each
  // row's best first (four samples at a time), its place only when
  // it beats the best so far.
  void Scan(int a, int b, int x0, int x1, int y0, int y1, float& best, int& ca, int& cb) const {
    for (int x = x0; x <= x1; ++x) {
      const float* s = &samples_[static_cast<std::size_t>(x) * pointColumns_];
      const float* d = &depth_[static_cast<std::size_t>(x - a + reach_) * width_ + reach_ - b];
      const float rowBest = RowHighest(s, d, y0, y1, best);
      if (rowBest <= best) continue;
      for (int y = y0; y <= y1; ++y) {
        if (s[y] - d[y] == rowBest) {
          best = rowBest;
          ca = x - a;
          cb = y - b;
          break;
        }
      }
    }
  }

  // The highest S(q) - depth(q - (a, b)) over [x0, x1] x [y0, y1] (within
  // the reach of (a, b)), four samples at a time.
  float Highest(int a, int b, int x0, int x1, int y0, int y1) const {
    float highest = -kFar;
    for (int x = x0; x <= x1; ++x) {
      const float* s = &samples_[static_cast<std::size_t>(x) * pointColumns_];
      const float* d = &depth_[static_cast<std::size_t>(x - a + reach_) * width_ + reach_ - b];
      highest = RowHighest(s, d, y0, y1, highest);
    }
    return highest;
  }

  void Sample(const Nodes& nodes, const Surface& surface) {
    samples_.assign(static_cast<std::size_t>(pointRows_) * pointColumns_, 0.0f);
    const int x0 = -nodes.xOffset * nodes.spacing;
    const int y0 = -nodes.yOffset * nodes.spacing;
    if (surface.lattice) {
      // A few bands of rows, each sampled in one call (a call has a set-up
      // cost along the whole row).
      const int band = std::max(kRowsPerBand, (pointRows_ + kBands - 1) / kBands);
      ballpass::ParallelFor((pointRows_ + band - 1) / band, [&](int piece) {
        const int a0 = piece * band, count = std::min(band, pointRows_ - a0);
        surface.lattice(static_cast<short>(x0 + a0 * pitch_), static_cast<short>(y0), static_cast<short>(pitch_), count,
                        pointColumns_, &samples_[static_cast<std::size_t>(a0) * pointColumns_]);
      });
      return;
    }
    ForRows(pointRows_, [&](int a) {
      float* row = &samples_[static_cast<std::size_t>(a) * pointColumns_];
      if (surface.nodeHeights == nullptr) {
        const short x = static_cast<short>(x0 + a * pitch_);
        for (int b = 0; b < pointColumns_; ++b) row[b] = static_cast<float>(surface.height(x, static_cast<short>(y0 + b * pitch_)));
        return;
      }
      const std::vector<short>& h = *surface.nodeHeights;
      const int i = std::min(a / k_, nodes.nodeRows - 1), i1 = std::min(i + 1, nodes.nodeRows - 1);
      const double fu = static_cast<double>(a - i * k_) / k_;
      for (int b = 0; b < pointColumns_; ++b) {
        const int j = std::min(b / k_, nodes.nodeColumns - 1), j1 = std::min(j + 1, nodes.nodeColumns - 1);
        const double fv = static_cast<double>(b - j * k_) / k_;
        auto node = [&](int r, int c) { return static_cast<double>(h[static_cast<std::size_t>(r) * nodes.nodeColumns + c]); };
        row[b] = static_cast<float>((1 - fu) * ((1 - fv) * node(i, j) + fv * node(i, j1)) + fu * ((1 - fv) * node(i1, j) + fv * node(i1, j1)));
      }
    });
  }

  // Levels from the leaf up until a tile is at least half the reach wide
  // (at least one level). The leaves (a tile's maximum and plane in one
  // pass over its samples) are spread over the workers; the levels above
  // are small and built in place.
  void BuildPyramid() {
    for (int l = kLeafLevel;; ++l) {
      const int size = 1 << l;
      Level level;
      level.rows = std::max(1, (pointRows_ - 1 + size - 1) / size);
      level.columns = std::max(1, (pointColumns_ - 1 + size - 1) / size);
      level.max.assign(static_cast<std::size_t>(level.rows) * level.columns, -kFar);
      level.planes.resize(level.max.size());
      auto tileRow = [&](int ti) {
        for (int tj = 0; tj < level.columns; ++tj) {
          const std::size_t tile = static_cast<std::size_t>(ti) * level.columns + tj;
          float m = -kFar;
          if (l == kLeafLevel) {
            const int a1 = std::min(pointRows_ - 1, ti * size + size), b1 = std::min(pointColumns_ - 1, tj * size + size);
            for (int a = ti * size; a <= a1; ++a)
              for (int b = tj * size; b <= b1; ++b) m = std::max(m, At(a, b));
            level.max[tile] = m;
            FitPlane(ti * size, a1, tj * size, b1, level.planes[tile]);
            continue;
          }
          const Level& below = levels_.back();
          for (int ci = 2 * ti; ci <= std::min(below.rows - 1, 2 * ti + 1); ++ci)
            for (int cj = 2 * tj; cj <= std::min(below.columns - 1, 2 * tj + 1); ++cj)
              m = std::max(m, below.max[static_cast<std::size_t>(ci) * below.columns + cj]);
          level.max[tile] = m;
          MergePlanes(below, ti, tj, size, level.planes[tile]);
        }
      };
      if (l == kLeafLevel) {
        ForRows(level.rows, tileRow);
      } else {
        for (int ti = 0; ti < level.rows; ++ti) tileRow(ti);
      }
      levels_.push_back(std::move(level));
      if (2 * size >= reach_ || (levels_.back().rows == 1 && levels_.back().columns == 1)) break;
    }
  }

  int k_;
  int pitch_;
  double radius_;
  int reach_;
  double fallOff_;  // pitch^2 / 2R: the concave fall per squared lattice step
  int width_;
  int pointRows_;
  int pointColumns_;
  std::vector<float> samples_;
  std::vector<Level> levels_;
  std::vector<float> depth_;
};

// The exact bilinear value inside a cell with corners z00 (i, j), z10
// (i + 1, j), z01 (i, j + 1), z11 (i + 1, j + 1) at fractions (fu, fv).
double Bilinear(double z00, double z10, double z01, double z11, double fu, double fv) {
  return (1 - fu) * ((1 - fv) * z00 + fv * z01) + fu * ((1 - fv) * z10 + fv * z11);
}

}  // namespace

int LatticeDivisions(int spacing) {
  if (spacing < 1) return 1;
  for (int k = 4; k <= spacing; ++k) {
    if (spacing % k == 0 && spacing / k <= 5) return k;
  }
  return spacing;
}

void Lift(const Nodes& nodes, const Surface& surface, double radius) {
  const int rows = nodes.nodeRows;
  const int columns = nodes.nodeColumns;
  if (nodes.rows == nullptr || rows < 1 || columns < 1 || nodes.spacing < 1 || !(radius > 0.0)) return;
  if (surface.nodeHeights == nullptr && !surface.height && !surface.lattice) return;
  if (surface.nodeHeights != nullptr && surface.nodeHeights->size() != static_cast<std::size_t>(rows) * columns) return;

  const Lattice lattice(nodes, surface, radius);
  const int k = lattice.Divisions();
  const double r2 = radius * radius;
  const double s2 = static_cast<double>(nodes.spacing) * nodes.spacing;
  // The ball is least curved at its tip (1 / R); where even that bounds a
  // cell's bulge above the trusted limit, no cell takes the curvature bound
  // and the curvatures are not needed.
  const bool mayTrust = kBulgeSafety * (r2 / std::pow(r2, 1.5)) * s2 / 4.0 * (1.0 - 1e-9) <= kMaxTrustedBulge;
  auto index = [columns](int i, int j) { return static_cast<std::size_t>(i) * columns + j; };

  // 1. The exact envelope at every node and its contact point (the lattice
  //    point where the ball touches), searched first around the contact
  //    offset of the node before it.
  std::vector<double> envelope(static_cast<std::size_t>(rows) * columns);
  std::vector<double> curvature(mayTrust ? envelope.size() : 0);
  std::vector<int> contactA(envelope.size()), contactB(envelope.size());
  std::vector<int> base(envelope.size());
  ForRows(rows, [&](int i) {
    int ca = 0, cb = 0;
    std::vector<Lattice::Candidate> candidates;
    for (int j = 0; j < columns; ++j) {
      const int a = i * k, b = j * k;
      if (j % kNodesPerSearch == 0) {
        // The tiles the next few nodes search: their thresholds are at
        // least their own sample and the kernel's value.
        const int last = std::min(columns - 1, j + kNodesPerSearch - 1);
        float floor = kFar;
        for (int n = j; n <= last; ++n) floor = std::min(floor, std::max(lattice.At(a, n * k), static_cast<float>(nodes.rows[i][n])));
        lattice.Candidates(a, b, last * k, floor, candidates);
      }
      float best = lattice.LocalEnvelope(a, b, a + ca - kSeed, a + ca + kSeed, b + cb - kSeed, b + cb + kSeed,
                                         lattice.At(a, b), ca, cb);
      if (best <= lattice.At(a, b)) ca = cb = 0;
      // Below the kernel's value the envelope need not be known: the node
      // then takes the kernel's value and the margin.
      best = lattice.Envelope(candidates, a, b, std::max(best, static_cast<float>(nodes.rows[i][j])), ca, cb);
      const double d2 = lattice.Pitch() * lattice.Pitch() * (ca * ca + cb * cb);
      envelope[index(i, j)] = best;
      if (mayTrust) curvature[index(i, j)] = d2 < r2 ? r2 / std::pow(r2 - d2, 1.5) : std::numeric_limits<double>::infinity();
      contactA[index(i, j)] = a + ca;
      contactB[index(i, j)] = b + cb;
      base[index(i, j)] = std::max<int>(nodes.rows[i][j], CeilTenths(best + kMargin));
    }
  });

  // 2. Cells: a trusted curvature bound, or the deficit of the bilinear
  //    surface over the envelope at check points inside the cell,
  //    the envelope there searched around the contact points of the
  //    cell's corners (the contact moves continuously between them; where
  //    it jumps, the envelope folds into a valley, below the bilinear
  //    surface).
  const int cellRows = rows - 1;
  const int cellColumns = columns - 1;
  std::vector<double> bulge(cellRows > 0 && cellColumns > 0 ? static_cast<std::size_t>(cellRows) * cellColumns : 0, 0.0);
  // The raise each cell asks of its corners (00, 10, 01, 11: row, column).
  std::vector<std::array<int, 4>> raise(bulge.size(), std::array<int, 4>{0, 0, 0, 0});
  // Check points about a millimetre apart (edge midpoints and centre at 2
  // mm); each edge is checked by one of its two cells.
  const int checkStep = std::max(1, k * std::min(nodes.spacing / 2, kCheckPitch) / nodes.spacing);
  std::vector<int> checks;
  for (int u = 0; u < k; u += checkStep) checks.push_back(u);
  checks.push_back(k);
  ForRows(cellRows > 0 && cellColumns > 0 ? cellRows : 0, [&](int ci) {
    for (int cj = 0; cj < cellColumns; ++cj) {
      const std::size_t c = static_cast<std::size_t>(ci) * cellColumns + cj;
      if (mayTrust) {
        double kappa = 0.0;
        for (int i = std::max(0, ci - 1); i <= std::min(rows - 1, ci + 2); ++i)
          for (int j = std::max(0, cj - 1); j <= std::min(columns - 1, cj + 2); ++j) kappa = std::max(kappa, curvature[index(i, j)]);
        const double bound = kBulgeSafety * kappa * s2 / 4.0;
        if (bound <= kMaxTrustedBulge) {
          bulge[c] = bound;
          continue;
        }
      }
      int a0 = contactA[index(ci, cj)], a1 = a0, b0 = contactB[index(ci, cj)], b1 = b0;
      for (const std::size_t corner : {index(ci + 1, cj), index(ci, cj + 1), index(ci + 1, cj + 1)}) {
        a0 = std::min(a0, contactA[corner]);
        a1 = std::max(a1, contactA[corner]);
        b0 = std::min(b0, contactB[corner]);
        b1 = std::max(b1, contactB[corner]);
      }
      const double z00 = base[index(ci, cj)], z10 = base[index(ci + 1, cj)];
      const double z01 = base[index(ci, cj + 1)], z11 = base[index(ci + 1, cj + 1)];
      std::array<int, 4>& cellRaise = raise[c];
      for (int u : checks) {
        for (int v : checks) {
          if ((u == 0 || u == k) && (v == 0 || v == k)) continue;  // the corners are done
          // A far edge is the near edge of the next cell, which checks it.
          if ((u == k && ci + 1 < cellRows) || (v == k && cj + 1 < cellColumns)) continue;
          const double clear = Bilinear(z00, z10, z01, z11, static_cast<double>(u) / k, static_cast<double>(v) / k) - kMargin;
          const float e = lattice.WindowEnvelope(ci * k + u, cj * k + v, a0 - kNear, a1 + kNear, b0 - kNear, b1 + kNear,
                                                 static_cast<float>(clear));
          if (e <= clear) continue;
          // Raising the corners the point leans on by the deficit raises the
          // bilinear surface there by as much.
          const int lift = CeilTenths(e - clear);
          for (int corner = 0; corner < 4; ++corner) {
            const bool leans = ((corner & 1) != 0 ? u > 0 : u < k) && ((corner & 2) != 0 ? v > 0 : v < k);
            if (leans) cellRaise[static_cast<std::size_t>(corner)] = std::max(cellRaise[static_cast<std::size_t>(corner)], lift);
          }
        }
      }
    }
  });

  // 3. Every node takes the most any of its cells asks of it.
  ForRows(rows, [&](int i) {
    for (int j = 0; j < columns; ++j) {
      double needBulge = 0.0;
      int needRaise = 0;
      for (int ci = i - 1; ci <= i; ++ci) {
        for (int cj = j - 1; cj <= j; ++cj) {
          if (ci < 0 || cj < 0 || ci >= cellRows || cj >= cellColumns) continue;
          const std::size_t c = static_cast<std::size_t>(ci) * cellColumns + cj;
          needBulge = std::max(needBulge, bulge[c]);
          const int corner = (i - ci) + 2 * (j - cj);
          needRaise = std::max(needRaise, raise[c][static_cast<std::size_t>(corner)]);
        }
      }
      const long long z = std::max<long long>({static_cast<long long>(base[index(i, j)]) + needRaise,
                                              CeilTenths(envelope[index(i, j)] + kMargin + needBulge)});
      nodes.rows[i][j] = ToShort(std::max<long long>(z, nodes.rows[i][j]));
    }
  });
}

}  // namespace envelopelift
