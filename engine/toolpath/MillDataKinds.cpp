/*
 * Provides the grid kinds that smooth or compress the sampled foot heights before the envelope is
 * made, and the factory that picks one from the settings. Each Fill writes the inner cells through
 * Put and then records with SetSamples what they hold, which decides whether the lift clears the
 * foot model or the cells themselves. The matrix kinds collect all samples before changing them,
 * while the kinds that smooth along Y alone work one row at a time. All smoothing goes through the
 * same two Bezier functions.
 */
#include "engine/toolpath/MillDataKinds.h"

#include <algorithm>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/PathGeometry.h"
#include "mill/Mill.h"

namespace {

// The Bezier curve of all n values at t_i = i / n for i = 1 .. n - 2 (t
// added up in float steps), handed to apply(i, B(t_i)).
template <class Apply>
void ForEachInnerBezierValue(const short values[], int n, Apply apply) {
  // The control values are copied because apply may write into the same array; otherwise later
  // points would be computed from values already smoothed.
  std::vector<double> control(values, values + n);
  std::vector<double> work(static_cast<std::size_t>(n));
  const float step = 1.0f / static_cast<float>(n);
  float t = 0.0f;
  for (int i = 1; i <= n - 2; ++i) {
    t += step;
    apply(i, BezierPoint(control.data(), work.data(), n, t));
  }
}

}  // namespace

// Both ends keep their values, and fewer than three values are left alone. An add of 0.5 makes the
// truncating cast round non-negative results to the nearest: 59.52 becomes 60.
void BezierSmoothSamples(short values[], int n, double add) {
  if (n - 1 < 2) return;
  ForEachInnerBezierValue(values, n, [&](int i, double b) { values[i] = static_cast<short>(static_cast<int>(b + add)); });
}

// Smooths in proportion to height: the higher the curve at a point, the further that value moves
// towards it.
void BezierRangeSmooth(short values[], int n, double range, double add) {
  if (n - 1 < 2) return;
  const auto [low, high] = std::minmax_element(values, values + n);
  // Copied out before the loop writes, since low and high point into the array being changed.
  const double min = *low;
  const double max = *high;
  // Also keeps the divisor of the weight above zero.
  if (max - range <= 0.0) return;
  const std::vector<short> original(values, values + n);
  ForEachInnerBezierValue(original.data(), n, [&](int i, double b) {
    const double v = original[static_cast<std::size_t>(i)];
    if (v < range) return;
    // For {5, 8, 120, 9, 200, 4} with range 10, the curve at the value 120 is 52.5, so w = 48.5 /
    // 190 = 0.255 and 120 moves to 102.8, stored as 103.
    const double w = (b - min) / (max - range);
    values[i] = static_cast<short>(static_cast<int>(v + w * (b - v) + add));
  });
}

// ---- matrix kinds

CMillDataExMatrix::CMillDataExMatrix(CMill& mill, short resolution, short guardBand)
    : CMillDataEx(mill, resolution, guardBand, 0) {}

// Works in two passes, because smoothing along X crosses rows and compression needs the highest
// sample before it can start.
void CMillDataExMatrix::Fill() {
  if (m_grid == nullptr) return;
  const int rows = InnerRows();
  const int columns = InnerColumns();
  // The constructor takes the columns first, while the elements are addressed as [row][column].
  CSmartMatrix<short> matrix(columns, rows);
  CFootBuilder* foot = m_mill->GetFootBuilder();
  short highest = -32768;
  const int s = m_resolution;
  // Sample points are whole multiples of s, so the division is exact for negative X too: with s =
  // 40 and 10 negative cells, X = -80 gives row 8.
  auto rowOf = [&](short X) { return X / s + m_negativeXCells; };
  auto columnOf = [&](short Y) { return Y / s + m_negativeYCells; };
  ForEachSamplePoint([&](short X, short Y) {
    const short z = foot->TotalEvaluation(X, Y, 0);
    matrix[rowOf(X)][columnOf(Y)] = z;
    highest = std::max(highest, z);
  });
  SmoothSamples(matrix, rows, columns, highest);
  ForEachSamplePoint([&](short X, short Y) { Put(X, Y, matrix[rowOf(X)][columnOf(Y)]); });
  SetSamples(Samples::kNodesOnly);
}

void CMillDataBezierInX::SmoothSamples(CSmartMatrix<short>& matrix, int rows, int columns, short /*highest*/) {
  // The smoother needs adjacent values, so each matrix column is copied out, smoothed and copied
  // back.
  std::vector<short> column(static_cast<std::size_t>(rows));
  for (int j = 0; j < columns; ++j) {
    for (int i = 0; i < rows; ++i) column[static_cast<std::size_t>(i)] = matrix[i][j];
    BezierSmoothSamples(column.data(), rows, 0.5);
    for (int i = 0; i < rows; ++i) matrix[i][j] = column[static_cast<std::size_t>(i)];
  }
}

CMillDataExMaxElevationBezY::CMillDataExMaxElevationBezY(CMill& mill, short resolution, short guardBand, short limit)
    : CMillDataExMatrix(mill, resolution, guardBand), m_limit(limit) {}

// Compresses first and smooths afterwards, so the curve is drawn through the squeezed heights.
// With a limit of 300 and a highest sample of 350, b is 250 and f is 0.5: 330 becomes 290 and 350
// becomes 300. As highest is at least the limit here, the divisor is at least 50.
void CMillDataExMaxElevationBezY::SmoothSamples(CSmartMatrix<short>& matrix, int rows, int columns, short highest) {
  if (highest >= m_limit) {
    const int b = m_limit - 50;
    const float f = 50.0f / static_cast<float>(highest - b);
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < columns; ++j) {
        const int v = matrix[i][j];
        if (v > b) matrix[i][j] = static_cast<short>(b + static_cast<int>(static_cast<float>(v - b) * f));
      }
    }
  }
  for (int i = 0; i < rows; ++i) SmoothRow(matrix[i], columns);
}

void CMillDataExMaxElevationBezY::SmoothRow(short values[], int n) { BezierSmoothSamples(values, n, 0.5); }

// The range of 10 tenths leaves samples under 1 mm as they are.
void CMillDataExMaxElevationRangeBezY::SmoothRow(short values[], int n) { BezierRangeSmooth(values, n, 10.0, 0.5); }

// ---- cut-off compression

CMillDataExMaxElevation::CMillDataExMaxElevation(CMill& mill, short resolution, short guardBand, short top,
                                                 short cutoffPercent)
    : CMillDataEx(mill, resolution, guardBand, top), m_cutoffPercent(cutoffPercent) {}

// Writes the raw heights first, because the factor depends on the highest sample, and then
// rewrites the cells if there is something to squeeze.
void CMillDataExMaxElevation::Fill() {
  if (m_top < 100) {
    CMillDataEx::Fill();
    return;
  }
  if (m_grid == nullptr) return;
  CFootBuilder* foot = m_mill->GetFootBuilder();
  int highest = -32768;
  ForEachSamplePoint([&](short X, short Y) {
    const short z = foot->TotalEvaluation(X, Y, 0);
    Put(X, Y, z);
    highest = std::max<int>(highest, z);
  });
  // Set before the early returns, so that they leave the cells marked as plain model heights and
  // drop any compression from an earlier Fill.
  SetSamples(Samples::kFootModel);
  if (highest < m_top) return;
  const int cutoff = static_cast<int>(static_cast<float>(m_cutoffPercent) * 0.01f * static_cast<float>(m_top));
  // Besides skipping needless work, this keeps the divisor below positive.
  if (cutoff >= highest) return;
  // With a top of 305, a cut-off of 213 and a highest sample of 397, the factor is 92 / 184 = 0.5.
  const float factor = static_cast<float>(m_top - cutoff) / static_cast<float>(highest - cutoff);
  // Must come before the rewrite, because Compressed returns its argument unchanged until the
  // compressed state is set. Each cell is visited once, so none is squeezed twice.
  SetSamples(Samples::kCompressedFootModel, cutoff, factor);
  ForEachSamplePoint([&](short X, short Y) { Put(X, Y, static_cast<short>(Compressed(At_PutBased(X, Y)))); });
}

// ---- row smoothing along Y

CMillDataBezierInY::CMillDataBezierInY(CMill& mill, short resolution, short guardBand)
    : CMillDataEx(mill, resolution, guardBand, 0) {}

// Follows the X order of ForEachSamplePoint, but handles a whole row at once so that it can be
// smoothed before it is stored. One buffer serves all rows.
void CMillDataBezierInY::Fill() {
  if (m_grid == nullptr) return;
  CFootBuilder* foot = m_mill->GetFootBuilder();
  const int columns = InnerColumns();
  const int s = m_resolution;
  std::vector<short> row(static_cast<std::size_t>(columns));
  const int positiveXCells = m_rows - 2 * m_guardBand - 1 - m_negativeXCells;
  auto smoothRow = [&](int X) {
    for (int m = 0; m < columns; ++m) row[static_cast<std::size_t>(m)] = foot->TotalEvaluation(static_cast<short>(X), static_cast<short>((m - m_negativeYCells) * s), 0);
    SmoothSamples(row.data(), columns);
    for (int m = 0; m < columns; ++m) Put(static_cast<short>(X), static_cast<short>((m - m_negativeYCells) * s), row[static_cast<std::size_t>(m)]);
  };
  for (int k = 0; k <= positiveXCells; ++k) smoothRow(k * s);
  for (int k = 1; k <= m_negativeXCells; ++k) smoothRow(-k * s);
  // The cells now differ from the foot model, so the lift has to take them as its surface.
  SetSamples(Samples::kNodesOnly);
}

void CMillDataBezierInY::SmoothSamples(short values[], int n) { BezierSmoothSamples(values, n, 0.5); }

void CMillDataBezierRangeInY::SmoothSamples(short values[], int n) { BezierRangeSmooth(values, n, 10.0, 0.5); }

// ---- factory

CMillDataEx* CreateMillDataForSmoothing(CMill* mill, short resolution, short guardBand, short top) {
  // Reads the shared configuration at the time of the call; later changes do not alter a grid
  // already made.
  return CreateMillDataForSmoothing(mill, resolution, guardBand, top, CCNCConfig::GetReference());
}

// The caller owns the grid returned, or gets null for a null mill.
CMillDataEx* CreateMillDataForSmoothing(CMill* mill, short resolution, short guardBand, short top,
                                        const CCNCConfig& config) {
  if (mill == nullptr) return nullptr;
  switch (config.GetSmoothing()) {
    case 1:
      if (top > 0) return new CMillDataExMaxElevationBezY(*mill, resolution, guardBand, top);
      return new CMillDataBezierInY(*mill, resolution, guardBand);
    case 2:
      // The top plays no part in this kind.
      return new CMillDataBezierInX(*mill, resolution, guardBand);
    case 3:
      if (top > 0) return new CMillDataExMaxElevationRangeBezY(*mill, resolution, guardBand, top);
      return new CMillDataBezierRangeInY(*mill, resolution, guardBand);
    default:
      if (config.GetUseCutoffElevation() && top > 0) {
        return new CMillDataExMaxElevation(*mill, resolution, guardBand, top, config.GetCutoffElevPcnt());
      }
      // Only a top of exactly 0 is replaced by 305; a negative one is passed on as it is.
      return new CMillDataEx(*mill, resolution, guardBand, top == 0 ? static_cast<short>(305) : top);
  }
}
