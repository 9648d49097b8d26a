#pragma once
// Points, sizes and rectangles in whole units, with the members the system's
// window and drawing code uses. A rectangle runs from (left, top) inclusive to
// (right, bottom) exclusive, so its width is right - left; "empty" means no
// area (width or height not positive), "null" means all four values zero.
// Plain values without a toolkit: the engine and the windows share them.

#include <algorithm>
#include <cstdint>

#include "mfc/MfcTypes.h"

struct SIZE {
  int32_t cx;
  int32_t cy;
};

struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

class CSize : public SIZE {
 public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(int32_t width, int32_t height) : SIZE{width, height} {}
  constexpr bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};

class CPoint : public POINT {
 public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(int32_t px, int32_t py) : POINT{px, py} {}
  constexpr CPoint(const POINT& point) : POINT(point) {}  // NOLINT: a platform point converts freely
  constexpr void Offset(int32_t dx, int32_t dy) {
    x += dx;
    y += dy;
  }
  constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
  constexpr CPoint operator+(const CSize& size) const { return CPoint(x + size.cx, y + size.cy); }
  constexpr CPoint operator-(const CSize& size) const { return CPoint(x - size.cx, y - size.cy); }
  constexpr CSize operator-(const CPoint& other) const { return CSize(x - other.x, y - other.y); }
};

class CRect : public RECT {
 public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& rect) : RECT(rect) {}  // NOLINT: a platform rectangle converts freely
  constexpr CRect(const CPoint& topLeft, const CSize& size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  constexpr CRect(const CPoint& topLeft, const CPoint& bottomRight)
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr CSize Size() const { return CSize(Width(), Height()); }
  constexpr CPoint TopLeft() const { return CPoint(left, top); }
  constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
  constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool PtInRect(const POINT& point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  constexpr void SetRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  constexpr void OffsetRect(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  constexpr void OffsetRect(const CSize& size) { OffsetRect(size.cx, size.cy); }
  // Moves the rectangle so that its top-left corner lies at the point, size kept.
  constexpr void MoveToXY(int32_t x, int32_t y) { OffsetRect(x - left, y - top); }
  constexpr void MoveToX(int32_t x) { OffsetRect(x - left, 0); }
  constexpr void MoveToY(int32_t y) { OffsetRect(0, y - top); }
  constexpr void InflateRect(int32_t dx, int32_t dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  constexpr void DeflateRect(int32_t dx, int32_t dy) { InflateRect(-dx, -dy); }
  constexpr void DeflateRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    left += l;
    top += t;
    right -= r;
    bottom -= b;
  }
  constexpr void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // The common part of both; false (and a null rectangle) when they do not overlap.
  constexpr bool IntersectRect(const RECT& a, const RECT& b) {
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }
  // The smallest rectangle holding both; an empty one does not count.
  constexpr bool UnionRect(const RECT& a, const RECT& b) {
    const CRect first(a), second(b);
    if (first.IsRectEmpty()) {
      *this = second;
    } else if (second.IsRectEmpty()) {
      *this = first;
    } else {
      SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    }
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }

  constexpr bool operator==(const CRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};
