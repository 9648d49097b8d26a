#pragma once
// Points and short point lists of the foot geometry. Lengths are 16-bit
// tenths of a millimetre.

#include <cstddef>
#include <vector>

struct CShortPoint2d {
  short x = 0;
  short y = 0;
};

struct CShortPoint3d {
  short x = 0;
  short y = 0;
  short z = 0;
  short w = 0;  // a spare word the callers may use
};

struct CDoublePoint3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A list of points whose array the callers read and write directly. Create(n)
// gives exactly n zeroed points (former contents are not kept); the count may
// then be lowered, never raised beyond the points created.
template <class Point>
class CQuickListTempl {
 public:
  CQuickListTempl() = default;
  explicit CQuickListTempl(int capacity) { points_.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0); }
  virtual ~CQuickListTempl() = default;
  CQuickListTempl(const CQuickListTempl&) = default;
  CQuickListTempl& operator=(const CQuickListTempl&) = default;

  bool Create(int n) {
    points_.assign(n > 0 ? static_cast<std::size_t>(n) : 0, Point{});
    count_ = n > 0 ? n : 0;
    return true;
  }
  void Append(const Point& p) {
    points_.resize(static_cast<std::size_t>(count_));
    points_.push_back(p);
    ++count_;
  }

  int GetCount() const { return count_; }
  // Lowers the count; a value outside 0 .. points created is ignored.
  void SetCount(int n) {
    if (n >= 0 && static_cast<std::size_t>(n) <= points_.size()) count_ = n;
  }
  Point* GetPoints() { return points_.data(); }
  const Point* GetPoints() const { return points_.data(); }
  Point& operator[](int i) { return points_[static_cast<std::size_t>(i)]; }
  const Point& operator[](int i) const { return points_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<Point> points_;
  int count_ = 0;
};

class CShortPointList2d : public CQuickListTempl<CShortPoint2d> {
 public:
  CShortPointList2d() = default;
  explicit CShortPointList2d(int capacity) : CQuickListTempl<CShortPoint2d>(capacity) {}
};

class CShortPointList3d : public CQuickListTempl<CShortPoint3d> {
 public:
  CShortPointList3d() = default;
  explicit CShortPointList3d(int capacity) : CQuickListTempl<CShortPoint3d>(capacity) {}
};

class CDoublePointList3d : public CQuickListTempl<CDoublePoint3d> {
 public:
  CDoublePointList3d() = default;
  explicit CDoublePointList3d(int capacity) : CQuickListTempl<CDoublePoint3d>(capacity) {}
};
