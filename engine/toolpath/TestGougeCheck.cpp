/*
 * Measures how far a ball cutter digs below a reference surface. BuildGougeGrid makes a mill with
 * its height grid and pairs it with a function giving the surface height. CheckGougeGrid samples
 * that function into a CSampledSurface and stands a ball on every inner node, then, when asked, on
 * the positions ToolPositions reads back from the program WriteContours produces. One running
 * maximum, figures.deepest, goes through every Reach call and also decides which tiles, rows and
 * samples can be skipped, so it may only ever rise.
 */
#include "engine/toolpath/TestGougeCheck.h"

namespace toolpath_testing {

CSampledSurface::CSampledSurface(int x0, int y0, int pitch, int nx, int ny, const std::function<double(int x, int y)>& height)
    : x0_(x0), y0_(y0), pitch_(pitch), nx_(nx), ny_(ny), z_(static_cast<std::size_t>(nx) * ny) {
  for (int a = 0; a < nx; ++a)
    for (int b = 0; b < ny; ++b) z_[Index(a, b)] = height(x0 + a * pitch, y0 + b * pitch);
  for (int level = 0; level < 2; ++level) {
    const int tile = kTile[level];
    Tiles& t = tiles_[level];
    // Rounding up gives a partly filled last tile its own entry: 33 samples in tiles of 8 need 5
    // rows.
    t.rows = (nx + tile - 1) / tile;
    t.columns = (ny + tile - 1) / tile;
    t.max.assign(static_cast<std::size_t>(t.rows) * t.columns, -std::numeric_limits<double>::infinity());
    for (int a = 0; a < nx; ++a)
      for (int b = 0; b < ny; ++b) {
        double& m = t.max[static_cast<std::size_t>(a / tile) * t.columns + b / tile];
        m = std::max(m, z_[Index(a, b)]);
      }
  }
  const Tiles& fine = tiles_[0];
  // One maximum per sample row within a fine tile, so Reach can dismiss up to 8 samples along y
  // with one test. Reach must index it the same way: sample row times fine columns, plus tile
  // column.
  rowMax_.assign(static_cast<std::size_t>(nx) * fine.columns, -std::numeric_limits<double>::infinity());
  for (int a = 0; a < nx; ++a)
    for (int b = 0; b < ny; ++b) {
      double& m = rowMax_[static_cast<std::size_t>(a) * fine.columns + b / kTile[0]];
      m = std::max(m, z_[Index(a, b)]);
    }
}

// Whether a sample of height s at squared distance d2 from the ball's axis
// (within its radius) cannot reach deeper than `deepest`: it reaches
// s - (z + R - sqrt(R^2 - d2)), so it cannot when sqrt(R^2 - d2) falls short
// of need = deepest + z + R - s by more than a millionth (far above the
// rounding of either side), which is decided without the square root.
inline bool CSampledSurface::ShortOf(const Ball& ball, double s, double d2, double deepest) {
  constexpr double kSlack = 1e-6;
  // With radius 63.5, tip at 100, sample height 110 and deepest 0, need is 53.5, so the sample is
  // passed over once d2 exceeds about 1170, some 34 tenths from the axis.
  const double need = deepest + ball.z + ball.radius - s - kSlack;
  // The sign test has to stay: squaring a negative need would drop samples so high that they beat
  // deepest at any distance within the radius. It also covers a deepest of minus infinity, where
  // nothing may be skipped yet.
  return need > 0.0 && ball.radius * ball.radius - d2 < need * need;
}

void CSampledSurface::Reach(double x, double y, double z, double radius, double& deepest) const {
  // The window is rounded outward and cut to the lattice, so it may hold samples beyond the radius
  // but misses none within it. A ball wholly off the lattice leaves an empty window and deepest
  // unchanged.
  const int aLo = std::max(0, static_cast<int>(std::floor((x - radius - x0_) / pitch_)));
  const int aHi = std::min(nx_ - 1, static_cast<int>(std::ceil((x + radius - x0_) / pitch_)));
  const int bLo = std::max(0, static_cast<int>(std::floor((y - radius - y0_) / pitch_)));
  const int bHi = std::min(ny_ - 1, static_cast<int>(std::ceil((y + radius - y0_) / pitch_)));
  if (aLo > aHi || bLo > bHi) return;
  const Ball ball{x, y, z, radius};
  const double r2 = radius * radius;
  const int coarse = kTile[1];
  const int fine = kTile[0];
  const int fineColumns = tiles_[0].columns;
  for (int ta = aLo / coarse; ta <= aHi / coarse; ++ta) {
    for (int tb = bLo / coarse; tb <= bHi / coarse; ++tb) {
      // The tile is cut to the window, which brings its nearest point closer to the true one. The
      // stored maximum still covers the whole tile and so remains an upper bound for the part.
      const int a0 = std::max(aLo, ta * coarse), a1 = std::min(aHi, ta * coarse + coarse - 1);
      const int b0 = std::max(bLo, tb * coarse), b1 = std::min(bHi, tb * coarse + coarse - 1);
      if (!MayReach(ball, tiles_[1], ta, tb, a0, a1, b0, b1, deepest)) continue;
      for (int fa = a0 / fine; fa <= a1 / fine; ++fa) {
        for (int fb = b0 / fine; fb <= b1 / fine; ++fb) {
          const int c0 = std::max(a0, fa * fine), c1 = std::min(a1, fa * fine + fine - 1);
          const int d0 = std::max(b0, fb * fine), d1 = std::min(b1, fb * fine + fine - 1);
          if (!MayReach(ball, tiles_[0], fa, fb, c0, c1, d0, d1, deepest)) continue;
          // Distance in y to the nearest sample of this run, 0 when the ball's y lies between its
          // ends. It is the same for each row of the fine tile, so it is worked out once.
          const double nearY = std::clamp(y, y0_ + d0 * static_cast<double>(pitch_), y0_ + d1 * static_cast<double>(pitch_)) - y;
          for (int a = c0; a <= c1; ++a) {
            const double dx = x0_ + a * static_cast<double>(pitch_) - x;
            // The row's highest sample at its nearest point.
            if (ShortOf(ball, rowMax_[static_cast<std::size_t>(a) * fineColumns + fb], dx * dx + nearY * nearY, deepest)) continue;
            for (int b = d0; b <= d1; ++b) {
              const double dy = y0_ + b * static_cast<double>(pitch_) - y;
              const double d2 = dx * dx + dy * dy;
              // Must precede the square root below, which would otherwise get a negative argument.
              if (d2 > r2) continue;
              const double s = z_[Index(a, b)];
              if (ShortOf(ball, s, d2, deepest)) continue;
              deepest = std::max(deepest, s - (z + radius - std::sqrt(r2 - d2)));
            }
          }
        }
      }
    }
  }
}

// Whether the samples [a0, a1] x [b0, b1] of tile (ta, tb) may hold one
// deeper than `deepest`: their highest against the ball's depth at the
// nearest of them (compared squared, with the slack of ShortOf).
bool CSampledSurface::MayReach(const Ball& ball, const Tiles& tiles, int ta, int tb, int a0, int a1, int b0, int b1,
                               double deepest) const {
  const double nearX = std::clamp(ball.x, x0_ + a0 * static_cast<double>(pitch_), x0_ + a1 * static_cast<double>(pitch_)) - ball.x;
  const double nearY = std::clamp(ball.y, y0_ + b0 * static_cast<double>(pitch_), y0_ + b1 * static_cast<double>(pitch_)) - ball.y;
  const double near2 = nearX * nearX + nearY * nearY;
  if (near2 > ball.radius * ball.radius) return false;
  return !ShortOf(ball, tiles.max[static_cast<std::size_t>(ta) * tiles.columns + tb], near2, deepest);
}


std::vector<ToolPosition> ToolPositions(CBlockTextArray& block) {
  std::vector<ToolPosition> positions;
  for (int i = 0; i < block.GetSize(); ++i) {
    const std::string line = block.GetAt(i);
    // Finds a word only when a space stands before its letter and reads the number right after it,
    // turning millimetres into tenths: " X12.5" gives 125. A missing word leaves value untouched
    // and drops the whole line.
    const auto word = [&line](char letter, double& value) {
      const std::size_t at = line.find(std::string(" ") + letter);
      if (at == std::string::npos) return false;
      value = std::strtod(line.c_str() + at + 2, nullptr) * 10.0;
      return true;
    };
    ToolPosition p{};
    if (word('X', p.x) && word('Y', p.y) && word('Z', p.z)) positions.push_back(p);
  }
  return positions;
}

GougeGrid BuildGougeGrid(const CutterPair& pair, const TestFoot& foot, GougeKind kind) {
  GougeGrid built;
  built.mill = MakeMill(pair.cutter, pair.spacing);
  CMill& mill = *built.mill;
  mill.SetFootBuilder(foot.make());
  CFootBuilder* model = mill.GetFootBuilder();
  mill.SetMinThickness(model->GetThickness());
  if (kind != GougeKind::kPositive) {
    CNegativeCutEx* orientation = kind == GougeKind::kNegative
                                      ? new CNegativeCutEx(kGougeSheetTop, 0.0)
                                      : new CNegativeCutClippedEx(kGougeSheetTop, 0.3f, 0.0);
    mill.SetCutOrientation(orientation);
    // Holds the raw foot builder pointer, so the surface may be called only while the mill keeps
    // that builder; GougeGrid carries the two together.
    built.surface = [model](int x, int y) {
      return std::min<double>(model->TotalEvaluation(static_cast<short>(x), static_cast<short>(y), 0), kGougeSheetTop);
    };
    return built;
  }
  // The positive as CPositiveCutEx makes it, with the flipped surface kept.
  mill.SetMinThickness(0);
  model->SetThickness(1);
  model->PositiveMillGeometryRealization((pair.cutter + 1) / 2);
  ClipCurveAtY(*model->GetTopCurve(), static_cast<short>(static_cast<int>(model->GetTotalLength() * 0.75f)));
  model->EstablishTopCurveExtents();
  auto* grid = new CWatchedPositive(mill, pair.spacing, mill.GetHardware()->GetGuardBand(), kGougeSheetTop);
  grid->CreatePositive(true);
  // The flipped surface is recorded before NormalizeTop moves the grid. Reading one node before
  // and after gives the vertical shift, which the surface function adds to bring both to the same
  // height.
  const short before = grid->At(0, 0);
  grid->NormalizeTop(kGougeSheetTop - 5);
  const int shift = grid->At(0, 0) - before;
  mill.SetExpandedData(grid);
  const int s = pair.spacing;
  const int rows = grid->GetXDim() - 2 * grid->GetGuardBand();
  const int columns = grid->GetYDim() - 2 * grid->GetGuardBand();
  const int xOffset = grid->GetXOffset();
  const int yOffset = grid->GetYOffset();
  // Bilinear interpolation between the four surrounding nodes, on its own copy of the flipped
  // heights. With spacing 20 and xOffset 10, x = 50 gives u = 12.5, halfway between rows 12 and
  // 13. Outside the grid the clamps hold the edge value.
  built.surface = [flipped = grid->flipped, s, rows, columns, xOffset, yOffset, shift](int x, int y) {
    const double u = static_cast<double>(x) / s + xOffset;
    const double v = static_cast<double>(y) / s + yOffset;
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, rows - 1), i1 = std::min(i + 1, rows - 1);
    const int j = std::clamp(static_cast<int>(std::floor(v)), 0, columns - 1), j1 = std::min(j + 1, columns - 1);
    const double fu = std::clamp(u - i, 0.0, 1.0), fv = std::clamp(v - j, 0.0, 1.0);
    auto c = [&](int a, int b) { return static_cast<double>(flipped[static_cast<std::size_t>(a) * columns + b]); };
    return (1 - fu) * ((1 - fv) * c(i, j) + fv * c(i, j1)) + fu * ((1 - fv) * c(i1, j) + fv * c(i1, j1)) + shift;
  };
  return built;
}

void WriteContours(CMill& mill, CBlockTextArray& block) {
  CGCodeLineWriter writer(CCNCConfig::GetReference());
  CGCodeWriterValues values;
  writer.CopyValues(values);
  // Offsets would displace the written positions from the surface they are compared with.
  values.xOffset = values.yOffset = 0.0f;
  unsigned counter = 0;
  {
    CBackAndForthContour raster(&mill);
    raster.SetStepSpacing(20);
    raster.WriteGCode(block, writer, values, counter);
  }
  CSideToSideContour rows(&mill, false);
  rows.SetStepSpacing(20);
  rows.WriteGCode(block, writer, values, counter);
}

// Adds to figures without resetting them, so one object can gather several grids; deepest is then
// the worst of them all, and a value from an earlier grid already speeds up the skipping.
std::size_t CheckGougeGrid(GougeGrid& built, const CutterPair& pair, bool passes, GougeFigures& figures) {
  CMillData& grid = *built.mill->GetExpandedData();
  CFootBuilder& foot = *built.mill->GetFootBuilder();
  const int s = grid.GetResolution();
  const int rows = grid.GetXDim() - 2 * grid.GetGuardBand();
  const int columns = grid.GetYDim() - 2 * grid.GetGuardBand();
  const int x0 = -grid.GetXOffset() * s;
  const int y0 = -grid.GetYOffset() * s;
  // Integer division: spacing 20 gives a pitch of 5, spacing 30 gives 7. The sample counts are
  // rounded down, so the lattice never runs past the last node.
  const int pitch = s / 4;
  const CSampledSurface surface(x0, y0, pitch, (rows - 1) * s / pitch + 1, (columns - 1) * s / pitch + 1, built.surface);
  const double radius = pair.cutter / 2.0;

  double material = 0.0;
  int inside = 0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const short x = static_cast<short>(x0 + i * s), y = static_cast<short>(y0 + j * s);
      const double tip = grid.At(x, y);
      surface.Reach(x, y, tip, radius, figures.deepest);
      short low = 0, high = 0;
      // low and high are read only after the boundary call succeeds. Nodes outside the outline
      // still take part in the depth check above, just not in the material mean.
      if (foot.VertLineIsectBoundary(x, low, high) && y >= low && y <= high) {
        material += tip - built.surface(x, y);
        ++inside;
      }
    }
  }
  // Each grid adds its own mean, so large and small feet weigh the same in MeanMaterial. A grid
  // with no node inside adds 0 but is still counted.
  figures.materialSum += inside > 0 ? material / inside : 0.0;
  ++figures.grids;
  if (!passes) return 0;
  CBlockTextArray block(1280000, 1300);
  WriteContours(*built.mill, block);
  const std::vector<ToolPosition> positions = ToolPositions(block);
  for (const auto& p : positions) surface.Reach(p.x, p.y, p.z, radius, figures.deepest);
  return positions.size();
}

}  // namespace toolpath_testing
