#pragma once
// A growable array of pointers with the members the system's code uses.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

template <class T>
class CPtrArray {
 public:
  explicit CPtrArray(int growBy = 0) : growBy_(growBy) {}
  CPtrArray(const CPtrArray&) = delete;
  CPtrArray& operator=(const CPtrArray&) = delete;
  virtual ~CPtrArray() = default;

  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }

  // A full array grows by at least growBy elements (when it is set) and at
  // least doubles, so filling it stays linear however small growBy is.
  int Add(T* element) {
    if (growBy_ > 0 && items_.size() == items_.capacity()) {
      items_.reserve(std::max(items_.size() + static_cast<size_t>(growBy_), 2 * items_.size()));
    }
    items_.push_back(element);
    return GetUpperBound();
  }
  T* GetAt(int index) const { return items_.at(static_cast<size_t>(index)); }
  void SetAt(int index, T* element) { items_.at(static_cast<size_t>(index)) = element; }
  T*& ElementAt(int index) { return items_.at(static_cast<size_t>(index)); }
  T* operator[](int index) const { return GetAt(index); }
  T*& operator[](int index) { return ElementAt(index); }

  void InsertAt(int index, T* element) { items_.insert(items_.begin() + index, element); }
  void RemoveAt(int index, int count = 1) { items_.erase(items_.begin() + index, items_.begin() + index + count); }
  void RemoveAll() { items_.clear(); }
  void SetSize(int size, int growBy = -1) {
    if (growBy >= 0) growBy_ = growBy;
    items_.resize(static_cast<size_t>(size), nullptr);
  }
  int GetGrowBy() const { return growBy_; }
  // Exchanges the elements and growth steps of the two arrays.
  void SwapElements(CPtrArray& other) noexcept {
    items_.swap(other.items_);
    std::swap(growBy_, other.growBy_);
  }

 private:
  std::vector<T*> items_;
  int growBy_;
};
