// The height-grid family: the kind the settings choose, the smoothers and
// the cut-off compression, the straight cut that contours sample, the flip
// and the normalisations, and grids that cannot be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/toolpath/MillDataKinds.h"
#include "engine/toolpath/TestGougeCheck.h"
#include "engine/toolpath/TestToolpathFixtures.h"
#include "testsupport/TempDataRoot.h"

namespace {

using toolpath_testing::MakeMill;
using toolpath_testing::ScopedSettings;

// Opens the protected steps of a grid kind to the tests.
template <class Kind>
class Open : public Kind {
 public:
  using Kind::Kind;
  using Kind::At_PutBased;
  using Kind::Fill;
  using Kind::Flip;
  using Kind::InnerColumns;
  using Kind::InnerRows;
  // The inner block of the working grid, row by row.
  std::vector<short> Inner() const {
    // The members need this-> because Kind is a template parameter, and unqualified names are not
    // looked up in a dependent base.
    std::vector<short> cells;
    for (int i = 0; i < this->InnerRows(); ++i)
      for (int j = 0; j < this->InnerColumns(); ++j)
        cells.push_back(this->m_grid[static_cast<std::size_t>(i + this->m_guardBand) * this->m_columns + j + this->m_guardBand]);
    return cells;
  }
  // Copies the whole working grid, guard band included. It needs that grid to exist, so call it
  // after Fill and before a Create call with cleanup set.
  std::vector<short> Working() const { return std::vector<short>(this->m_grid.get(), this->m_grid.get() + this->m_cellCount); }
};

// A mill at 38.1 mm / 4 mm (small grids) with the analytic foot on an 8 mm
// shell, whose surface rises to about 34 mm.
std::unique_ptr<CMill> AnalyticMill(short spacing = 40) {
  std::unique_ptr<CMill> mill = MakeMill(381, spacing);
  tornvik_testing::AnalyticShape shape;
  shape.thickness = 80;
  mill->SetFootBuilder(new tornvik_testing::CAnalyticTestFoot(0, shape));
  return mill;
}

// Runs the factory over a table of settings and checks the exact class, then checks that the
// cut-off percentage and the limit reach the grids that use them.
TEST(MillDataKinds, TheSettingsChooseTheKind) {
  testsupport::TempDataRoot root;
  ScopedSettings settings;
  std::unique_ptr<CMill> mill = AnalyticMill();
  // Features 10 turns the cut-off on and 2 leaves it off, as the first two rows show. The
  // smoothing kinds hand a top of 0 to their base class, hence the expected 0 even where 305 was
  // asked for. Smoothing 7 stands for a value without a case of its own.
  const struct {
    short smoothing;
    uint32_t features;
    short top;
    const std::type_info& kind;
    short expectedTop;
  } cases[] = {
      {0, 10, 305, typeid(CMillDataExMaxElevation), 305},  // the defaults: cut-off 70 %
      {0, 2, 305, typeid(CMillDataEx), 305},
      {0, 10, 0, typeid(CMillDataEx), 305},                // no top: the plain grid at 305
      {0, 2, 0, typeid(CMillDataEx), 305},
      {1, 10, 305, typeid(CMillDataExMaxElevationBezY), 0},
      {1, 10, 0, typeid(CMillDataBezierInY), 0},
      {2, 10, 305, typeid(CMillDataBezierInX), 0},         // whatever the top
      {2, 2, 0, typeid(CMillDataBezierInX), 0},
      {3, 2, 305, typeid(CMillDataExMaxElevationRangeBezY), 0},
      {3, 10, 0, typeid(CMillDataBezierRangeInY), 0},
      {7, 2, 250, typeid(CMillDataEx), 250},
  };
  for (const auto& c : cases) {
    settings->SetSmoothing(c.smoothing);
    settings->SetUseFeatures(c.features);
    // The settings must be in place before this call, since the factory reads the configuration
    // when it runs. The caller owns the result.
    std::unique_ptr<CMillDataEx> grid(CreateMillDataForSmoothing(mill.get(), 40, 5, c.top));
    ASSERT_NE(grid, nullptr);
    // typeid on the dereferenced pointer compares the exact dynamic type; a dynamic_cast would
    // also accept a class derived from the expected one.
    EXPECT_EQ(typeid(*grid), c.kind) << c.smoothing << " " << c.features << " " << c.top;
    EXPECT_EQ(grid->GetTop(), c.expectedTop) << c.smoothing << " " << c.features << " " << c.top;
    EXPECT_EQ(grid->GetResolution(), 40);
    EXPECT_EQ(grid->GetGuardBand(), 5);
  }
  // The loop leaves smoothing at 7 and features at 2, so both are set again to reach the cut-off
  // kind.
  settings->SetSmoothing(0);
  settings->SetUseFeatures(10);
  settings->SetCutoffElevPcnt(70);
  std::unique_ptr<CMillDataEx> grid(CreateMillDataForSmoothing(mill.get(), 40, 5, 305));
  // A cast to a reference throws on the wrong kind, so the test fails instead of reading through a
  // null pointer.
  EXPECT_EQ(dynamic_cast<CMillDataExMaxElevation&>(*grid).GetCutoffPercent(), 70);
  settings->SetSmoothing(1);
  grid.reset(CreateMillDataForSmoothing(mill.get(), 40, 5, 290));
  EXPECT_EQ(dynamic_cast<CMillDataExMaxElevationBezY&>(*grid).GetLimit(), 290);
  EXPECT_EQ(CreateMillDataForSmoothing(nullptr, 40, 5, 305), nullptr);
}

// An empty expected list means that function is not checked for the row. Tracing {0, 100, 0}: the
// middle value sits at t = 1/3, where the curve is 2 x 1/3 x 2/3 x 100 = 44.4, stored as 44. The
// range version moves 100 towards 44.4 by the weight 44.4 / (100 - 10) = 0.494, which gives 72.6,
// stored as 73.
TEST(MillDataKinds, BezierSmoothingKnownAnswers) {
  const struct {
    std::vector<short> in;
    std::vector<short> smoothed;
    std::vector<short> ranged;
  } cases[] = {
      {{10, 20}, {10, 20}, {10, 20}},                                  // two values: nothing
      {{0, 100, 0}, {0, 44, 0}, {0, 73, 0}},                            // only the middle one
      {{0, 50, 100, 50, 0}, {0, 37, 60, 60, 0}, {0, 45, 73, 56, 0}},    // t = i / n, not i / (n - 1)
      {{120, 180, 60, 200, 90, 150}, {120, 137, 132, 132, 133, 150}, {}},
      {{5, 8, 120, 9, 200, 4}, {}, {5, 8, 103, 9, 150, 4}},             // values below 1 mm stay
      {{7, 9, 8, 10, 9}, {}, {7, 9, 8, 10, 9}},                         // nothing above the range
  };
  for (const auto& c : cases) {
    if (!c.smoothed.empty()) {
      // Both functions smooth in place, so each works on its own copy of the input.
      std::vector<short> v = c.in;
      BezierSmoothSamples(v.data(), static_cast<int>(v.size()), 0.5);
      EXPECT_EQ(v, c.smoothed);
    }
    if (!c.ranged.empty()) {
      std::vector<short> v = c.in;
      BezierRangeSmooth(v.data(), static_cast<int>(v.size()), 10.0, 0.5);
      EXPECT_EQ(v, c.ranged);
    }
  }
}

// Smooths lines of the plain grid by hand and compares them with what each kind's Fill leaves in
// its cells. Inner rows are lines of constant X, so smoothing along Y works within a row and
// smoothing along X works down a column.
TEST(MillDataKinds, SmoothingRunsAlongTheAxisOfItsKind) {
  testsupport::TempDataRoot root;
  std::unique_ptr<CMill> mill = AnalyticMill();
  CFootBuilder* foot = mill->GetFootBuilder();
  Open<CMillDataEx> plain(*mill, 40, 5, 305);
  plain.Fill();
  const std::vector<short> raw = plain.Inner();
  const int rows = plain.InnerRows();
  const int columns = plain.InnerColumns();
  // Lines must be long enough for smoothing to act, since fewer than three values are left alone,
  // and for the sampled first, middle and last lines to differ.
  ASSERT_GT(rows, 10);
  ASSERT_GT(columns, 30);
  // Pins the layout that the helpers below rely on: the first inner cell is the most negative X
  // and Y.
  EXPECT_EQ(raw[0], foot->TotalEvaluation(static_cast<short>(-plain.GetXOffset() * 40), static_cast<short>(-plain.GetYOffset() * 40), 0));

  auto row = [&](const std::vector<short>& cells, int i) { return std::vector<short>(cells.begin() + i * columns, cells.begin() + (i + 1) * columns); };
  auto column = [&](const std::vector<short>& cells, int j) {
    std::vector<short> c;
    for (int i = 0; i < rows; ++i) c.push_back(cells[static_cast<std::size_t>(i * columns + j)]);
    return c;
  };
  Open<CMillDataBezierInY> alongY(*mill, 40, 5);
  alongY.Fill();
  Open<CMillDataBezierRangeInY> rangeY(*mill, 40, 5);
  rangeY.Fill();
  Open<CMillDataBezierInX> alongX(*mill, 40, 5);
  alongX.Fill();
  // Row 0 lies at the negative X end and is filled late in the sampling order, so an error in the
  // row mapping would show here.
  for (int i : {0, rows / 2, rows - 1}) {
    std::vector<short> expected = row(raw, i);
    BezierSmoothSamples(expected.data(), columns, 0.5);
    EXPECT_EQ(row(alongY.Inner(), i), expected) << "row " << i;
    expected = row(raw, i);
    BezierRangeSmooth(expected.data(), columns, 10.0, 0.5);
    EXPECT_EQ(row(rangeY.Inner(), i), expected) << "row " << i;
  }
  for (int j : {0, columns / 3, columns - 1}) {
    std::vector<short> expected = column(raw, j);
    BezierSmoothSamples(expected.data(), rows, 0.5);
    EXPECT_EQ(column(alongX.Inner(), j), expected) << "column " << j;
  }
}

// Rebuilds the compression from the plain grid's samples and compares cell by cell, then checks
// the cases where the samples must stay as they are.
TEST(MillDataKinds, CutOffCompressionSqueezesTheBandAboveTheCutOffOntoTheTop) {
  testsupport::TempDataRoot root;
  std::unique_ptr<CMill> mill = AnalyticMill();
  Open<CMillDataEx> plain(*mill, 40, 5, 305);
  plain.Fill();
  const std::vector<short> raw = plain.Inner();
  const short highest = *std::max_element(raw.begin(), raw.end());
  // Without samples above the top, Fill would return before squeezing and the checks below would
  // test nothing.
  ASSERT_GT(highest, 305) << "the analytic foot rises above the sheet top";

  Open<CMillDataExMaxElevation> squeezed(*mill, 40, 5, 305, 70);
  squeezed.Fill();
  const std::vector<short> cells = squeezed.Inner();
  EXPECT_EQ(*std::max_element(cells.begin(), cells.end()), 305) << "the highest sample lands on the top";
  // Uses float like Fill does, because the cells are compared exactly after truncation. If the
  // highest sample were 340, the factor would be 92 / 127 = 0.724 and a sample of 260 would become
  // 213 + 34 = 247.
  const float factor = (305.0f - 213.0f) / static_cast<float>(highest - 213);  // 70 % of 305 is 213
  for (std::size_t c = 0; c < raw.size(); ++c) {
    if (raw[c] <= 213) {
      ASSERT_EQ(cells[c], raw[c]) << c;
    } else {
      ASSERT_EQ(cells[c], 213 + static_cast<int>((raw[c] - 213) * factor)) << c;
    }
  }

  // Nothing to squeeze: a top the samples do not reach, a cut-off above the
  // highest sample, a top below 10 mm.
  for (const auto& [top, percent] : {std::pair<short, short>{400, 70}, {305, 150}, {99, 70}}) {
    // Each pair stops Fill at a different test: 400 is above the highest sample, 150 % of 305 puts
    // the cut-off at 457, and 99 is under the smallest top that is compressed.
    Open<CMillDataExMaxElevation> grid(*mill, 40, 5, top, percent);
    grid.Fill();
    EXPECT_EQ(grid.Inner(), raw) << top << " " << percent;
  }

  // The top-band compression of the smoothing kind: 50 tenths under the limit.
  Open<CMillDataExMaxElevationBezY> band(*mill, 40, 5, 300);
  band.Fill();
  const std::vector<short> smoothed = band.Inner();
  // Only an upper bound is checked: a Bezier curve stays within the range of its control values,
  // so smoothing after the squeeze can lower the peak but not raise it.
  EXPECT_LE(*std::max_element(smoothed.begin(), smoothed.end()), 300);
}

TEST(MillDataEx, StraightCutPathSamplesTheLineAndReadsTheEnvelope) {
  testsupport::TempDataRoot root;
  std::unique_ptr<CMill> mill = AnalyticMill(20);
  CMillDataEx grid(*mill, 20, 9, 305);
  // Cleanup frees the working grid, yet the reads below still work because At uses the ball array.
  ASSERT_TRUE(grid.CreateNegative(true));
  // The end point is included even when the last step is short, so reversing the line moves the
  // short step to the other end. In the sloping case Y is the major axis; at Y = 10 the exact X is
  // -2.33, and at Y = 20 it is -4.67.
  const struct {
    CShortPoint2d from, to;
    short step;
    short reverse;
    std::vector<std::pair<short, short>> points;
  } cases[] = {
      {{100, 200}, {125, 200}, 10, 0, {{100, 200}, {110, 200}, {120, 200}, {125, 200}}},  // 25 tenths, step 10: 4 points
      {{100, 200}, {125, 200}, 10, 1, {{125, 200}, {115, 200}, {105, 200}, {100, 200}}},
      {{0, 0}, {-7, 30}, 10, 0, {{0, 0}, {-2, 10}, {-5, 20}, {-7, 30}}},                   // the minor axis rounded half away
      {{50, 50}, {50, 50}, 10, 0, {}},                                                      // no length
      {{0, 0}, {40, 0}, 0, 0, {}},                                                          // a step below 1
      {{0, 0}, {40, 0}, 40, 0, {{0, 0}, {40, 0}}},
  };
  for (const auto& c : cases) {
    CShortPointList3d path;
    // StraightCutPath takes its points by non-const reference, so the const table entries are
    // copied first.
    CShortPoint2d from = c.from, to = c.to;
    // The offset of 777 is large enough to show in every Z if it were ever added.
    grid.StraightCutPath(from, to, c.step, 777, c.reverse, &path);
    ASSERT_EQ(path.GetCount(), static_cast<int>(c.points.size()));
    for (int i = 0; i < path.GetCount(); ++i) {
      EXPECT_EQ(path[i].x, c.points[static_cast<std::size_t>(i)].first);
      EXPECT_EQ(path[i].y, c.points[static_cast<std::size_t>(i)].second);
      EXPECT_EQ(path[i].z, grid.At(path[i].x, path[i].y)) << "the Z offset is not used";
    }
  }
  // The envelope is not clamped to the library's maximum height: the
  // analytic foot rises above 32 mm.
  short highest = 0;
  for (short y = 0; y <= 2600; y += 20)
    for (short x = -400; x <= 400; x += 20) highest = std::max(highest, grid.At(x, y));
  EXPECT_GT(highest, 320);
}

TEST(MillDataEx, FlipTwiceRestoresTheGridAndNormalisingMovesTheExtremes) {
  testsupport::TempDataRoot root;
  std::unique_ptr<CMill> mill = AnalyticMill();
  Open<CMillDataEx> grid(*mill, 40, 5, 305);
  grid.Fill();
  const std::vector<short> filled = grid.Working();
  // 250 is below the highest samples, so some flipped cells are negative: 340 becomes -90. A floor
  // on the result would make the second flip miss the original.
  grid.Flip(250);
  const std::vector<short> flipped = grid.Working();
  for (std::size_t c = 0; c < filled.size(); ++c) ASSERT_EQ(flipped[c], 250 - filled[c]) << "no floor at 10";
  grid.Flip(250);
  EXPECT_EQ(grid.Working(), filled);
  // Model point (0, 0) lies at inner cell (XOffset, YOffset); adding the guard band of 5 to both
  // gives its place in the full grid, whose row length is GetYDim.
  EXPECT_EQ(grid.At_PutBased(0, 0), filled[static_cast<std::size_t>((5 + grid.GetXOffset()) * grid.GetYDim() + 5 + grid.GetYOffset())]);
  EXPECT_EQ(grid.At_PutBased(30000, 0), 320) << "outside the grid: the maximum height";

  // Fills the grid again and builds the envelope, which the normalising calls need: without a ball
  // array they return at once.
  ASSERT_TRUE(grid.CreateNegative(true));
  // Reads At exactly on the nodes, so the extremes found are stored values, the same ones the
  // normalising calls measure, and not interpolated ones.
  auto extremes = [&](short& high, short& low) {
    high = -32768;
    low = 32767;
    for (int i = 0; i < grid.InnerRows(); ++i)
      for (int j = 0; j < grid.InnerColumns(); ++j) {
        const short z = grid.At(static_cast<short>((i - grid.GetXOffset()) * 40), static_cast<short>((j - grid.GetYOffset()) * 40));
        high = std::max(high, z);
        low = std::min(low, z);
      }
  };
  short high = 0, low = 0;
  extremes(high, low);
  // Normalising is a plain shift, so the span must survive both calls. Values from 40 to 340 would
  // go to 0 to 300, and then to 15 to 315.
  const int span = high - low;
  grid.NormalizeTop(300);
  extremes(high, low);
  EXPECT_EQ(high, 300);
  EXPECT_EQ(high - low, span);
  grid.NormalizeBottom(15);
  extremes(high, low);
  EXPECT_EQ(low, 15);
  EXPECT_EQ(high - low, span);
}

// Covers two ways of ending up without an envelope. In both, reads must give the maximum height of
// 320, so that a contour made anyway keeps the cutter up.
TEST(MillDataEx, GridsThatCannotBeMadeAnswerFalseAndKeepTheCutterUp) {
  testsupport::TempDataRoot root;
  // No foot model: no working grid.
  std::unique_ptr<CMill> bare = MakeMill(381, 20);
  CMillDataEx none(*bare, 20, 9, 305);
  EXPECT_FALSE(none.CreateNegative(true));
  EXPECT_FALSE(none.CreatePositive(true));
  EXPECT_EQ(none.At(0, 0), 320);
  // A guard band without a ball kernel (10): no envelope, never a plunge.
  std::unique_ptr<CMill> mill = AnalyticMill(20);
  CMillDataEx noKernel(*mill, 20, 10, 305);
  EXPECT_FALSE(noKernel.CreateNegative(true));
  EXPECT_EQ(noKernel.At(0, 1000), 320);
  CShortPointList3d path;
  CShortPoint2d from{0, 0}, to{0, 100};
  noKernel.StraightCutPath(from, to, 20, 0, 0, &path);
  // From 0 to 100 in steps of 20 is six points: the path is laid out even without an envelope, and
  // only its heights fall back to 320.
  ASSERT_EQ(path.GetCount(), 6);
  for (int i = 0; i < path.GetCount(); ++i) EXPECT_EQ(path[i].z, 320);
}

// Makes the same smoothed grid without and with the lift, and measures how far the ball reaches
// below the bilinear surface through the smoothed samples.
TEST(MillDataEx, TheSmoothedKindsAreLiftedOverTheSurfaceTheyHold) {
  testsupport::TempDataRoot root;
  std::unique_ptr<CMill> mill = MakeMill(381, 40);
  mill->SetFootBuilder(toolpath_testing::StandardFeet()[2].make());
  // The smoothed samples, taken when the envelope is made from them.
  class Watched : public CMillDataBezierInY {
   public:
    using CMillDataBezierInY::CMillDataBezierInY;
    // Filled by appending, so one grid may be filled only once; a second Fill would put a second
    // block behind the first.
    std::vector<short> samples;

   protected:
    // CreateNegative calls this override through the virtual Fill, so the copy is taken after
    // smoothing and before the envelope pass.
    void Fill() override {
      CMillDataBezierInY::Fill();
      for (int i = 0; i < InnerRows(); ++i)
        for (int j = 0; j < InnerColumns(); ++j)
          samples.push_back(m_grid[static_cast<std::size_t>(i + m_guardBand) * m_columns + j + m_guardBand]);
    }
  };
  for (bool lift : {false, true}) {
    // The constructor copies the default, so it has to be set just before the grid is made. It is
    // put back at once, so a failing assertion further down cannot leave the lift off for other
    // tests.
    CMillDataEx::SetEnvelopeLiftDefault(lift);
    Watched grid(*mill, 40, 5);
    CMillDataEx::SetEnvelopeLiftDefault(true);
    ASSERT_TRUE(grid.CreateNegative(false));
    // Takes off the guard band of 5 on both sides.
    const int rows = grid.GetXDim() - 10, columns = grid.GetYDim() - 10;
    const int xOffset = grid.GetXOffset(), yOffset = grid.GetYOffset();
    // Four steps of 10 tenths per 40-tenth cell plus the closing point: 3 rows give 9 points, from
    // 0 to 80.
    const toolpath_testing::CSampledSurface surface(
        -xOffset * 40, -yOffset * 40, 10, (rows - 1) * 4 + 1, (columns - 1) * 4 + 1, [&](int x, int y) {
          // Bilinear between the smoothed samples; u, v count from the block's corner.
          const int u = x + xOffset * 40, v = y + yOffset * 40;
          // The clamps keep the last row and column inside the block. For u = 50, i is 1 and fu is
          // 0.25, so row 1 counts for three quarters and row 2 for one.
          const int i = std::min(u / 40, rows - 1), j = std::min(v / 40, columns - 1);
          const int i1 = std::min(i + 1, rows - 1), j1 = std::min(j + 1, columns - 1);
          auto s = [&](int a, int b) { return static_cast<double>(grid.samples[static_cast<std::size_t>(a * columns + b)]); };
          const double fu = (u - i * 40) / 40.0, fv = (v - j * 40) / 40.0;
          return (1 - fu) * ((1 - fv) * s(i, j) + fv * s(i, j1)) + fu * ((1 - fv) * s(i1, j) + fv * s(i1, j1));
        });
    // Starts far below any real depth; a value above 0 means the ball went under the surface.
    double deepest = -1e9;
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) {
        // Node indices back to model coordinates, with the ball radius below being half of 381
        // tenths.
        const short x = static_cast<short>((i - xOffset) * 40), y = static_cast<short>((j - yOffset) * 40);
        surface.Reach(x, y, grid.At(x, y), 190.5, deepest);
      }
    if (lift) {
      EXPECT_LE(deepest, 0.0) << "at the nodes the tip stands a tenth over the envelope";
    } else {
      // Shows that this foot really needs the lift; otherwise the check above could pass without
      // the lift doing anything.
      EXPECT_GT(deepest, 0.0) << "without the lift the ball reaches below the smoothed surface";
    }
  }
}

}  // namespace
