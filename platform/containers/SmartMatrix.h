#pragma once
// A matrix of T that owns its rows: a row count, a column count and a table
// of row buffers, each holding one value per column. Values start zeroed (T
// value-initialised); copies are deep. Emptying or destroying the matrix
// frees every row.

#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class CSmartMatrix {
 public:
  CSmartMatrix() = default;
  // rows x columns zeroed values; a count below 1 gives the empty matrix.
  CSmartMatrix(int columns, int rows) { Allocate(columns, rows); }
  CSmartMatrix(const CSmartMatrix& other) { *this = other; }
  CSmartMatrix& operator=(const CSmartMatrix& other) {
    if (this == &other) return *this;
    Allocate(other.columns_, other.rows_);
    for (int i = 0; i < rows_; ++i) {
      for (int j = 0; j < columns_; ++j) rowTable_[static_cast<std::size_t>(i)][j] = other.rowTable_[static_cast<std::size_t>(i)][j];
    }
    return *this;
  }
  CSmartMatrix(CSmartMatrix&&) noexcept = default;
  CSmartMatrix& operator=(CSmartMatrix&&) noexcept = default;
  ~CSmartMatrix() = default;

  // Frees what the matrix holds and makes rows x columns zeroed values.
  void Allocate(int columns, int rows) {
    Flush();
    if (columns < 1 || rows < 1) return;
    columns_ = columns;
    rows_ = rows;
    storage_.reserve(static_cast<std::size_t>(rows));
    rowTable_.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
      storage_.push_back(std::make_unique<T[]>(static_cast<std::size_t>(columns)));
      rowTable_.push_back(storage_.back().get());
    }
  }
  // Frees every row; both counts become 0.
  void Flush() {
    rowTable_.clear();
    storage_.clear();
    columns_ = rows_ = 0;
  }

  int GetColumnCount() const { return columns_; }
  int GetRowCount() const { return rows_; }
  bool IsEmpty() const { return rows_ == 0; }
  // The row table (null when empty); the matrix keeps owning the rows.
  T** GetRows() { return rowTable_.empty() ? nullptr : rowTable_.data(); }
  T* operator[](int row) { return rowTable_[static_cast<std::size_t>(row)]; }
  const T* operator[](int row) const { return rowTable_[static_cast<std::size_t>(row)]; }

 private:
  std::vector<std::unique_ptr<T[]>> storage_;
  std::vector<T*> rowTable_;
  int columns_ = 0;
  int rows_ = 0;
};
