/*
 * Keeps a private copy of a height grid and answers point queries by bilinear interpolation.
 * Create fills one block of cells plus a table of row pointers into it, and LimitInterpolation may
 * then lower the last usable row and column. GetInterpolatedZ runs Locate once per axis and blends
 * the four cells it selects.
 */
#include "mill/BallArray.h"

#include <algorithm>
#include <cmath>

void CBallArray::Flush() {
  m_rows.clear();
  m_cells.clear();
  m_rowCount = m_columnCount = 0;
  m_lastRow = m_lastColumn = 0;
}

void CBallArray::Create(const short* grid, short rows, short columns, short spacing, short xOffset, short yOffset) {
  Flush();
  // Rejected input leaves the array empty, since Flush has already run.
  if (grid == nullptr || rows <= 0 || columns <= 0 || spacing <= 0) return;
  m_spacing = spacing;
  m_rowCount = rows;
  m_columnCount = columns;
  m_lastRow = static_cast<short>(rows - 1);
  m_lastColumn = static_cast<short>(columns - 1);
  m_xOffset = xOffset;
  m_yOffset = yOffset;
  m_cells.assign(grid, grid + static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  m_rows.resize(static_cast<std::size_t>(rows));
  // The pointers would go stale if m_cells reallocated, so they are set after the assign.
  for (int i = 0; i < rows; ++i) m_rows[static_cast<std::size_t>(i)] = m_cells.data() + static_cast<std::size_t>(i) * columns;
}

void CBallArray::LimitInterpolation(short rows, short columns) {
  if (IsEmpty()) return;
  // Clamping is against the full counts, so a later call can widen the limits again.
  m_lastRow = static_cast<short>(std::clamp<int>(rows, 1, m_rowCount) - 1);
  m_lastColumn = static_cast<short>(std::clamp<int>(columns, 1, m_columnCount) - 1);
}

namespace {

// Cell index on one axis and the fraction toward the next cell. Below the
// first cell the index is 0 and the fraction 0, so the height stays flat.
void Locate(short c, short spacing, short offset, short last, int& index, int& next, double& fraction) {
  const double u = static_cast<double>(c) / spacing + offset;
  if (u < 0.0) {
    index = next = 0;
    fraction = 0.0;
    return;
  }
  index = std::min(static_cast<int>(std::floor(u)), static_cast<int>(last));
  // Past the last cell, index equals next, so the blend adds nothing whatever the fraction.
  next = std::min(index + 1, static_cast<int>(last));
  fraction = (c - static_cast<double>(index - offset) * spacing) / spacing;
}

}  // namespace

short CBallArray::GetInterpolatedZ(short x, short y) const {
  if (IsEmpty()) return 0;
  int i = 0, i1 = 0, j = 0, j1 = 0;
  double fx = 0.0, fy = 0.0;
  Locate(x, m_spacing, m_xOffset, m_lastRow, i, i1, fx);
  Locate(y, m_spacing, m_yOffset, m_lastColumn, j, j1, fy);
  const short* row = m_rows[static_cast<std::size_t>(i)];
  const short* nextRow = m_rows[static_cast<std::size_t>(i1)];
  // Both X blends truncate toward zero before the Y blend: midway between 20 and 60 and between 20
  // and 80 gives 40 and 50, then midway in Y 45.
  const short a = static_cast<short>(std::trunc(row[j] + fx * (nextRow[j] - row[j])));
  const short b = static_cast<short>(std::trunc(row[j1] + fx * (nextRow[j1] - row[j1])));
  return static_cast<short>(std::trunc(a + fy * (b - a)));
}
