#pragma once
// For tests and the gouge measurement: how deep a ball cutter reaches below
// the surface a height grid was made for.
//
// The surface is sampled on a lattice a quarter of the grid spacing apart;
// a ball of radius R whose tip stands at height z over (x, y) reaches the
// sample at q as deep as S(q) - (z + R - sqrt(R^2 - |q - (x, y)|^2))
// (positive: below the surface). The check keeps the deepest value over
// every ball it is given, looking at every sample within the radius (tiles
// and rows of samples whose highest sample cannot beat the deepest value so
// far are passed over, and so is a sample whose reach falls short of it by
// more than rounding can hide, without taking its square root: the deepest
// value is the same as looking at every sample).
//
// A grid is built as the job builds it (cut orientation on a simulated mill
// set up for the cutter and spacing); the balls stand at every node of the
// grid and, when asked, at every tool position of its written raster and
// row contours. The negatives must clear the foot surface (material exists
// only up to the sheet top); the positive must clear the flipped surface its
// last envelope pass ran over.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/GCodeLineWriter.h"
#include "engine/nctext/BlockTextArray.h"
#include "engine/toolpath/Contour.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/MillDataEx.h"
#include "engine/toolpath/TestToolpathFixtures.h"

namespace toolpath_testing {

class CSampledSurface {
 public:
  // nx x ny samples from (x0, y0) every `pitch` tenths.
  CSampledSurface(int x0, int y0, int pitch, int nx, int ny, const std::function<double(int x, int y)>& height);

  // Raises `deepest` to the deepest reach of the ball at (x, y) with its tip
  // at z.
  void Reach(double x, double y, double z, double radius, double& deepest) const;

 private:
  static constexpr int kTile[2] = {8, 32};  // samples per tile side, fine and coarse
  struct Tiles {
    int rows = 0;
    int columns = 0;
    std::vector<double> max;
  };
  struct Ball {
    double x, y, z, radius;
  };

  std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a) * ny_ + b; }
  bool MayReach(const Ball& ball, const Tiles& tiles, int ta, int tb, int a0, int a1, int b0, int b1, double deepest) const;
  static bool ShortOf(const Ball& ball, double s, double d2, double deepest);

  int x0_, y0_, pitch_, nx_, ny_;
  std::vector<double> z_;
  // The highest sample of each row of each fine tile (rows x columns of
  // fine tiles, kTile[0] rows each).
  std::vector<double> rowMax_;
  Tiles tiles_[2];
};

struct ToolPosition {
  double x, y, z;  // tenths
};

// Every line of the block with X, Y and Z words, as tenths (the program
// written with zero offsets, in millimetres).
std::vector<ToolPosition> ToolPositions(CBlockTextArray& block);

// ---- grids as the job builds them

constexpr short kGougeSheetTop = 305;

struct CutterPair {
  short cutter;   // diameter, tenths
  short spacing;  // path spacing, tenths
};
inline constexpr CutterPair kCutterPairs[] = {{127, 10}, {127, 20}, {127, 30}, {127, 40}, {254, 10}, {254, 20},
                                              {254, 30}, {254, 40}, {381, 10}, {381, 20}, {381, 30}, {381, 40}};

enum class GougeKind { kNegative, kClipped, kPositive };
inline const char* GougeKindName(GougeKind kind) {
  return kind == GougeKind::kNegative ? "negative" : kind == GougeKind::kClipped ? "clipped negative" : "positive";
}

// The positive's grid, keeping the flipped surface its last envelope pass
// runs over (the first block of the working grid right after the flip).
class CWatchedPositive : public CMillDataEx {
 public:
  using CMillDataEx::CMillDataEx;
  std::vector<short> flipped;

 protected:
  void Flip(short h) override {
    CMillDataEx::Flip(h);
    flipped.clear();
    for (int i = 0; i < InnerRows(); ++i)
      for (int j = 0; j < InnerColumns(); ++j) flipped.push_back(m_grid[static_cast<std::size_t>(i) * m_columns + j]);
  }
};

// A grid on its mill and the surface it must clear.
struct GougeGrid {
  std::unique_ptr<CMill> mill;
  std::function<double(int, int)> surface;
};

// Builds the item's grid as the job does. The process-wide settings must
// hold the pair's cutter and spacing.
GougeGrid BuildGougeGrid(const CutterPair& pair, const TestFoot& foot, GougeKind kind);

struct GougeFigures {
  double deepest = -std::numeric_limits<double>::infinity();  // tenths below the surface
  double materialSum = 0.0;  // over grids: the mean height of the tip over the surface at nodes inside the outline
  int grids = 0;
  double MeanMaterial() const { return grids > 0 ? materialSum / grids : 0.0; }
  void Add(const GougeFigures& other) {
    deepest = std::max(deepest, other.deepest);
    materialSum += other.materialSum;
    grids += other.grids;
  }
};

// The raster and row contours of the grid's mill (zero offsets, step 20).
void WriteContours(CMill& mill, CBlockTextArray& block);

// The ball at every node and, with `passes`, at every tool position of the
// contours; answers the number of tool positions checked.
std::size_t CheckGougeGrid(GougeGrid& built, const CutterPair& pair, bool passes, GougeFigures& figures);

}  // namespace toolpath_testing
