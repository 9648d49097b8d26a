#pragma once
// The finished cutter envelope kept row by row (row = X, column = Y), with
// bilinear interpolation between its cells.

#include <vector>

class CBallArray {
 public:
  CBallArray() = default;
  ~CBallArray() { Flush(); }
  CBallArray(const CBallArray&) = delete;
  CBallArray& operator=(const CBallArray&) = delete;

  // Frees every row; the counts become 0.
  void Flush();
  // Copies a row-major grid of rows x columns cells; the foot's origin lies
  // on row xOffset, column yOffset; cells are `spacing` tenths apart.
  void Create(const short* grid, short rows, short columns, short spacing, short xOffset, short yOffset);
  // Interpolation reads only the first `rows` x `columns` cells (the cells
  // an envelope pass has computed); beyond them the height continues flat.
  void LimitInterpolation(short rows, short columns);

  // Height at (x, y) of the foot frame, interpolated between the four cells
  // around it; beyond the cells on any side the edge height continues flat.
  short GetInterpolatedZ(short x, short y) const;
  short GetSafeInterpolatedZ(short x, short y) const { return GetInterpolatedZ(x, y); }

  bool IsEmpty() const { return m_rowCount == 0 || m_columnCount == 0; }
  short** GetRows() { return m_rows.empty() ? nullptr : m_rows.data(); }
  short GetRowCount() const { return m_rowCount; }
  short GetColumnCount() const { return m_columnCount; }
  short GetSpacing() const { return m_spacing; }
  short GetXOffset() const { return m_xOffset; }
  short GetYOffset() const { return m_yOffset; }

 private:
  std::vector<short*> m_rows;
  std::vector<short> m_cells;  // the rows' storage
  short m_spacing = 0;
  short m_rowCount = 0;
  short m_columnCount = 0;
  short m_lastRow = 0;
  short m_lastColumn = 0;
  short m_xOffset = 0;
  short m_yOffset = 0;
};
