#pragma once
// A matrix of T that owns its cells: a column count, a row count and a table
// of row pointers, each row holding columns values. The rows lie in one
// block, so the whole matrix is one allocation besides its row table.
//
// Every constructor value-initialises the cells (0 for numbers, a zero
// point for point structures), also Allocate. A negative count counts as 0.
// The destructor frees the rows and the table and leaves both counts 0.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class CSmartMatrix {
 public:
  // columns x rows cells, all value-initialised.
  CSmartMatrix(int columns, int rows) { Allocate(columns, rows); }
  // The same, then each row copied from the source table (columns values per
  // row).
  CSmartMatrix(int columns, int rows, const T* const* sourceRows) {
    Allocate(columns, rows);
    for (int r = 0; r < m_nRows; ++r) std::copy(sourceRows[r], sourceRows[r] + m_nColumns, m_rows[r]);
  }
  virtual ~CSmartMatrix() { Free(); }
  CSmartMatrix(const CSmartMatrix&) = delete;
  CSmartMatrix& operator=(const CSmartMatrix&) = delete;

  // Frees what the matrix holds and allocates columns x rows new cells.
  void Allocate(int columns, int rows) {
    Free();
    m_nColumns = std::max(columns, 0);
    m_nRows = std::max(rows, 0);
    const std::size_t count = static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows);
    m_cells = std::make_unique<T[]>(count);
    m_rows.resize(static_cast<std::size_t>(m_nRows));
    for (int r = 0; r < m_nRows; ++r) m_rows[r] = m_cells.get() + static_cast<std::size_t>(r) * m_nColumns;
  }

  int GetColumns() const { return m_nColumns; }
  int GetRows() const { return m_nRows; }
  // The row table: GetRowTable()[row][column]; null when there is no row.
  T* const* GetRowTable() const { return m_rows.empty() ? nullptr : m_rows.data(); }
  T* operator[](int row) const { return m_rows[static_cast<std::size_t>(row)]; }

 private:
  void Free() {
    m_rows.clear();
    m_cells.reset();
    m_nColumns = 0;
    m_nRows = 0;
  }

  int m_nColumns = 0;
  int m_nRows = 0;
  std::unique_ptr<T[]> m_cells;  // rows x columns, row by row
  std::vector<T*> m_rows;        // into m_cells
};
