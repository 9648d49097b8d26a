// The envelope against the surface it was built from, on an analytic foot
// (exact outline and surface) and on stored feet, at the default settings:
// 1.5-inch cutter (38.1 mm, guard band 9) at a 2 mm step-over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mill/AnalyticTestFoot.h"
#include "mill/Mill.h"
#include "mill/MillData.h"
#include "mill/TestMillHardware.h"
#include "morvell/TestStoredFeet.h"
#include "morvell/TestSyntheticFeet.h"

namespace {

constexpr double kBallRadius = 190.5;  // tenths
constexpr short kMinThickness = 20;

using AnalyticFoot = tornvik_testing::CAnalyticTestFoot;

// Keeps a copy of the working grid as it stands after Fill and after Flip.
class WatchedGrid : public CMillData {
 public:
  using CMillData::CMillData;
  void Fill() override {
    CMillData::Fill();
    filled.assign(m_grid.get(), m_grid.get() + m_cellCount);
  }
  void Flip(short base) override {
    CMillData::Flip(base);
    flipped.assign(m_grid.get(), m_grid.get() + m_cellCount);
  }
  std::vector<short> filled;
  std::vector<short> flipped;
};

struct Rig {
  CTestMillHardware* hardware = new CTestMillHardware;  // 38.1 mm, guard band 9, 2 mm
  CMill mill{hardware, true};
  explicit Rig(CFootBuilder* foot) {
    mill.SetFootBuilder(foot);
    mill.SetMinThickness(kMinThickness);
  }
  std::unique_ptr<WatchedGrid> Build(bool positive) {
    CFootBuilder* foot = mill.GetFootBuilder();
    const short resolution = static_cast<short>(std::trunc(mill.GetXWidth() * 10.0));
    if (positive) {
      foot->PositiveMillGeometryRealization(80.0);
    } else {
      foot->NegativeMillGeometryRealization();
    }
    auto grid = std::make_unique<WatchedGrid>(mill, resolution, hardware->GetGuardBand(), positive ? -1 : 320);
    EXPECT_TRUE(positive ? grid->CreatePositive(false) : grid->CreateNegative(false));
    return grid;
  }
};

// A surface over the foot frame and the rectangle where it is defined: the
// heights the grid sampled (whole tenths) and the exact surface between them.
struct Target {
  std::function<double(double, double)> height;
  double x0, x1, y0, y1;
  std::function<double(double, double)> exact;
};

// The deepest cut (tenths) of a ball whose tip stands at At() over every
// envelope node, into the exact target sampled four times finer than the
// grid; also counts the nodes where the envelope lies below the sampled
// heights.
double DeepestCut(CMillData& grid, const Target& target, int& nodesBelowSurface) {
  const int s = grid.GetResolution();
  const int r = grid.GetGuardBand();
  const int fine = s / 4;
  const int reach = static_cast<int>(kBallRadius) / fine;
  // The target on the fine lattice.
  const int nx = static_cast<int>((target.x1 - target.x0) / fine) + 1;
  const int ny = static_cast<int>((target.y1 - target.y0) / fine) + 1;
  std::vector<double> z(static_cast<std::size_t>(nx) * ny);
  for (int a = 0; a < nx; ++a)
    for (int b = 0; b < ny; ++b) z[static_cast<std::size_t>(a) * ny + b] = target.exact(target.x0 + a * fine, target.y0 + b * fine);
  std::vector<double> depth((2 * reach + 1) * (2 * reach + 1), -1.0);
  for (int da = -reach; da <= reach; ++da)
    for (int db = -reach; db <= reach; ++db) {
      const double d2 = static_cast<double>(fine) * fine * (da * da + db * db);
      if (d2 <= kBallRadius * kBallRadius)
        depth[static_cast<std::size_t>((da + reach) * (2 * reach + 1) + db + reach)] = kBallRadius - std::sqrt(kBallRadius * kBallRadius - d2);
    }
  double deepest = -1e9;
  nodesBelowSurface = 0;
  for (int i = 0; i < grid.GetXDim() - 2 * r; ++i) {
    for (int j = 0; j < grid.GetYDim() - 2 * r; ++j) {
      const int X = (i - grid.GetXOffset()) * s;
      const int Y = (j - grid.GetYOffset()) * s;
      if (X < target.x0 || X > target.x1 || Y < target.y0 || Y > target.y1) continue;
      const double tip = grid.At(static_cast<short>(X), static_cast<short>(Y));
      if (tip < target.height(X, Y)) ++nodesBelowSurface;
      const int ca = static_cast<int>((X - target.x0) / fine);
      const int cb = static_cast<int>((Y - target.y0) / fine);
      for (int da = -reach; da <= reach; ++da) {
        const int a = ca + da;
        if (a < 0 || a >= nx) continue;
        for (int db = -reach; db <= reach; ++db) {
          const int b = cb + db;
          const double d = depth[static_cast<std::size_t>((da + reach) * (2 * reach + 1) + db + reach)];
          if (b < 0 || b >= ny || d < 0.0) continue;
          deepest = std::max(deepest, z[static_cast<std::size_t>(a) * ny + b] - (tip + d));
        }
      }
    }
  }
  return deepest;
}

// The negative cut's target: the foot model's height plus the thickness
// offset, never below 10, over the sampled block.
Target NegativeTarget(CMill& mill, const CMillData& grid) {
  CFootBuilder* foot = mill.GetFootBuilder();
  const int offset = mill.GetMinThickness() - foot->GetThickness();
  const int s = grid.GetResolution();
  const int r = grid.GetGuardBand();
  return {[foot, offset](double x, double y) {
            return std::max(10.0, static_cast<double>(foot->TotalEvaluation(static_cast<short>(x), static_cast<short>(y), 0) + offset));
          },
          -grid.GetXOffset() * s * 1.0, (grid.GetXDim() - 2 * r - 1 - grid.GetXOffset()) * s * 1.0, -grid.GetYOffset() * s * 1.0,
          (grid.GetYDim() - 2 * r - 1 - grid.GetYOffset()) * s * 1.0, nullptr};
}

// The positive cut's target: the flipped surface the last envelope pass ran
// over (its block starts at the first cell, one cell per node), bilinear
// between the nodes.
Target PositiveTarget(const WatchedGrid& grid) {
  const int s = grid.GetResolution();
  const int r = grid.GetGuardBand();
  const int rows = grid.GetXDim() - 2 * r;
  const int columns = grid.GetYDim() - 2 * r;
  const int stride = grid.GetYDim();
  const std::vector<short>* cells = &grid.flipped;
  const int xOffset = grid.GetXOffset();
  const int yOffset = grid.GetYOffset();
  auto height = [=](double x, double y) {
    const double u = x / s + xOffset;
    const double v = y / s + yOffset;
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, rows - 1);
    const int j = std::clamp(static_cast<int>(std::floor(v)), 0, columns - 1);
    const int i1 = std::min(i + 1, rows - 1);
    const int j1 = std::min(j + 1, columns - 1);
    const double fu = std::clamp(u - i, 0.0, 1.0);
    const double fv = std::clamp(v - j, 0.0, 1.0);
    auto c = [&](int a, int b) { return static_cast<double>((*cells)[static_cast<std::size_t>(a) * stride + b]); };
    return (1 - fu) * ((1 - fv) * c(i, j) + fv * c(i, j1)) + fu * ((1 - fv) * c(i1, j) + fv * c(i1, j1));
  };
  return {height, -xOffset * s * 1.0, (rows - 1 - xOffset) * s * 1.0, -yOffset * s * 1.0, (columns - 1 - yOffset) * s * 1.0, nullptr};
}

// `exact`: the negative's surface height without rounding, thickness
// excluded (the foot model adds its thickness, the grid then swaps it for
// the mill's minimum thickness).
void ExpectBallStaysOut(CMill& mill, WatchedGrid& grid, bool positive, const std::string& what,
                        const std::function<double(double, double)>& exact) {
  Target target = positive ? PositiveTarget(grid) : NegativeTarget(mill, grid);
  target.exact = target.height;
  // The negative's exact target: the surface plus the minimum thickness,
  // before rounding.
  if (!positive) target.exact = [exact](double x, double y) { return std::max(10.0, exact(x, y) + kMinThickness); };
  int below = 0;
  const double deepest = DeepestCut(grid, target, below);
  EXPECT_EQ(below, 0) << what << ": nodes where the envelope lies below the surface";
  EXPECT_LE(deepest, 1.5) << what;
  std::printf("%s: deepest cut %.2f tenths\n", what.c_str(), deepest);
}

void ExpectExtentsCoverTheOutline(CFootBuilder& foot, const CMillData& grid, const std::string& what) {
  const int s = grid.GetResolution();
  const int r = grid.GetGuardBand();
  const int xLow = -grid.GetXOffset() * s;
  const int xHigh = (grid.GetXDim() - 2 * r - 1 - grid.GetXOffset()) * s;
  const int yLow = -grid.GetYOffset() * s;
  const int yHigh = (grid.GetYDim() - 2 * r - 1 - grid.GetYOffset()) * s;
  const CShortPointList3d& top = *foot.GetTopCurve();
  for (int k = 0; k < top.GetCount(); ++k) {
    const int x = top[k].x - 600;
    const int y = top[k].y;
    ASSERT_TRUE(x >= xLow && x <= xHigh && y >= yLow && y <= yHigh) << what << ": outline point " << k << " (" << x << ", " << y << ")";
  }
}

TEST(EnvelopeAccuracy, AnalyticOutlineIntersectionsAreExact) {
  for (short side : {0, 1}) {
    AnalyticFoot foot(side);
    EXPECT_EQ(foot.GetNegativeExtent(), 200);
    EXPECT_EQ(foot.GetTotalLength(), 3000);
    EXPECT_EQ(foot.GetMedialWidth(), 480);
    EXPECT_EQ(foot.GetLateralWidth(), 480);
    for (double x = -0.8 * AnalyticFoot::kA; x <= 0.8 * AnalyticFoot::kA; x += 37.0) {
      short low = 0, high = 0;
      ASSERT_TRUE(foot.VertLineIsectBoundary(static_cast<short>(x), low, high));
      const double h = AnalyticFoot::HalfHeight(std::trunc(x));
      const double slope = AnalyticFoot::kB * std::fabs(x) / (AnalyticFoot::kA * AnalyticFoot::kA) / std::sqrt(1.0 - x * x / (AnalyticFoot::kA * AnalyticFoot::kA));
      const double tolerance = 1.5 + 0.6 * slope;
      EXPECT_NEAR(low, AnalyticFoot::kCentreY - h, tolerance) << x;
      EXPECT_NEAR(high, AnalyticFoot::kCentreY + h, tolerance) << x;
    }
    for (double y = -100; y <= 2700; y += 53.0) {
      short x1 = 0, x2 = 0;
      ASSERT_TRUE(foot.FindHorzIntersections(static_cast<short>(y), x1, x2));
      const double w = AnalyticFoot::HalfWidth(std::trunc(y));
      EXPECT_NEAR(x1, -w, 1.5) << y;
      EXPECT_NEAR(x2, w, 1.5) << y;
    }
    short low = 0, high = 0;
    EXPECT_FALSE(foot.VertLineIsectBoundary(600, low, high));
    EXPECT_EQ(low, high);
    EXPECT_NEAR(low, 1300, 70) << "nearest point: one of the widest";
    EXPECT_TRUE(foot.VertLineIsectBoundary(480, low, high)) << "along the widest points";
    EXPECT_NEAR(low, 1300, 70);
    EXPECT_NEAR(high, 1300, 70);
  }
}

TEST(EnvelopeAccuracy, AnalyticFootNegativeAndPositive) {
  for (short side : {0, 1}) {
    for (bool positive : {false, true}) {
      Rig rig(new AnalyticFoot(side));
      std::unique_ptr<WatchedGrid> grid = rig.Build(positive);
      ASSERT_EQ(grid->GetResolution(), 20);
      ExpectExtentsCoverTheOutline(*rig.mill.GetFootBuilder(), *grid, "analytic");
      // The sampled surface is the exact one, rounded to tenths.
      if (!positive) {
        CFootBuilder* foot = rig.mill.GetFootBuilder();
        for (short y = -200; y <= 2800; y += 300) {
          for (short x = -400; x <= 400; x += 100) {
            EXPECT_NEAR(foot->TotalEvaluation(x, y, 0), AnalyticFoot::ExactSurface(x, y) + 30, 0.5);
          }
        }
      }
      ExpectBallStaysOut(rig.mill, *grid, positive, std::string("analytic side ") + std::to_string(side) + (positive ? " positive" : " negative"), AnalyticFoot::ExactSurface);
    }
  }
}

TEST(EnvelopeAccuracy, StoredFeetNegativeAndPositive) {
  const struct {
    short side;
    short size;
    int variant;
    short type;
  } feet[] = {{0, 9, 0, 0}, {1, 12, 1, 1}, {0, 5, 2, 2}, {1, 16, 3, 0}};
  for (const auto& f : feet) {
    for (bool positive : {false, true}) {
      const CFootScan scan = testsupport::SyntheticScan(f.side, f.size, f.variant, f.type);
      std::unique_ptr<CFoot> stored = testsupport::StoredFoot(scan);
      ASSERT_NE(stored, nullptr);
      Rig rig(new CFootBuilder(*stored, false));
      auto field = std::make_shared<CPinField>(scan.pins);
      std::unique_ptr<WatchedGrid> grid = rig.Build(positive);
      const std::string what = "foot " + std::to_string(f.side) + "/" + std::to_string(f.size) + (positive ? " positive" : " negative");
      ExpectExtentsCoverTheOutline(*rig.mill.GetFootBuilder(), *grid, what);
      ExpectBallStaysOut(rig.mill, *grid, positive, what, [field](double x, double y) { return field->Height(x, y); });
    }
  }
}

// Writes an 8-bit binary PGM scaled from the lowest to the highest cell:
// image columns are grid rows (X to the right), image rows are grid columns
// from the highest Y (toe) down to the heel.
void WritePgm(const std::string& path, const short* cells, int rows, int columns, int stride) {
  short low = 32767, high = -32768;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      low = std::min(low, cells[i * stride + j]);
      high = std::max(high, cells[i * stride + j]);
    }
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  std::fprintf(out, "P5\n%d %d\n255\n", rows, columns);
  for (int j = columns - 1; j >= 0; --j) {
    for (int i = 0; i < rows; ++i) {
      const int v = high > low ? (cells[i * stride + j] - low) * 255 / (high - low) : 0;
      std::fputc(v, out);
    }
  }
  std::fclose(out);
}

TEST(EnvelopeAccuracy, WritesTheHeightGridAndTheBallArrayAsImages) {
  const char* root = std::getenv("ZV_TEST_BUILD_DIR");
  const std::filesystem::path folder = (root ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / "images";
  std::filesystem::create_directories(folder);
  std::unique_ptr<CFoot> stored = testsupport::StoredFoot(testsupport::SyntheticScan(0, 9, 0));
  ASSERT_NE(stored, nullptr);
  Rig rig(new CFootBuilder(*stored, false));
  std::unique_ptr<WatchedGrid> grid = rig.Build(false);
  const int r = grid->GetGuardBand();
  const int rows = grid->GetXDim();
  const int columns = grid->GetYDim();
  // The sampled grid's inner block, and the envelope's computed block.
  const std::string gridPath = (folder / "left-size9-height-grid.pgm").string();
  const std::string ballPath = (folder / "left-size9-ball-array.pgm").string();
  WritePgm(gridPath, grid->filled.data() + r * columns + r, rows - 2 * r, columns - 2 * r, columns);
  short** ball = grid->GetBallArrayData();
  ASSERT_NE(ball, nullptr);
  WritePgm(ballPath, ball[0], rows - 2 * r, columns - 2 * r, columns);
  for (const std::string& path : {gridPath, ballPath}) {
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string header = "P5\n" + std::to_string(rows - 2 * r) + " " + std::to_string(columns - 2 * r) + "\n255\n";
    EXPECT_EQ(std::filesystem::file_size(path), header.size() + static_cast<std::size_t>(rows - 2 * r) * (columns - 2 * r));
  }
}

}  // namespace
