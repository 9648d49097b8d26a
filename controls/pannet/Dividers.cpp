// Divider bars: fractions, hit tests, dragging and outlines.

#include "controls/pannet/Dividers.h"

#include <cmath>

#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"

CDividers::CDividers(int thickness) : thickness_(thickness) {}

// Keeps rects_ and fractions_ equally long. Setting index 2 on an empty object also creates bars 0
// and 1, with empty rectangles and fraction 0; a negative index is ignored.
void CDividers::Set(int index, float fraction, const CRect& rect) {
  if (index < 0) return;
  const auto at = static_cast<size_t>(index);
  if (at >= rects_.size()) {
    rects_.resize(at + 1);
    fractions_.resize(at + 1, 0.0f);
  }
  rects_[at] = rect;
  fractions_[at] = fraction;
}

void CDividers::RemoveLast() {
  if (rects_.empty()) return;
  rects_.pop_back();
  fractions_.pop_back();
}

CRect CDividers::Get(int index) const {
  if (index < 0 || index >= GetSize()) return CRect();
  return rects_[static_cast<size_t>(index)];
}

// SetRect is virtual, so the same loop serves vertical bars, which take their place from the
// width.
void CDividers::ReCalcAll(int cx, int cy) {
  for (int i = 0; i < GetSize(); ++i) SetRect(i, CSize(cx, cy));
}

void CDividers::SetRect(int index, const CSize& client) {
  if (index < 0 || index >= GetSize()) return;
  // The cast cuts off the fractional pixel: 0.25 of a height of 200 gives 50, and 0.25 of 203 also
  // gives 50.
  const auto y = static_cast<int32_t>(fractions_[static_cast<size_t>(index)] * static_cast<float>(client.cy));
  rects_[static_cast<size_t>(index)] = CRect(0, y, client.cx, y + thickness_);
}

float CDividers::Recalc(const CPoint& point, const CSize& client) const {
  return static_cast<float>(point.y) / static_cast<float>(client.cy);
}

// The lowest index wins where bars overlap. PtInRect leaves out the right and bottom edges.
int CDividers::IsIn(const CPoint& point) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (rects_[static_cast<size_t>(i)].PtInRect(point)) return i;
  }
  return -1;
}

// A miss stores -1 and so also ends an earlier grab.
int CDividers::Grab(const CPoint& point) {
  grabbed_ = IsIn(point);
  return grabbed_;
}

bool CDividers::ReCalcCurrent(const CPoint& point, const CSize& client) {
  // The upper check covers a grabbed bar that RemoveLast has since taken away.
  if (grabbed_ == -1 || grabbed_ >= GetSize()) return false;
  const float fraction = Recalc(point, client);
  if (!std::isfinite(fraction)) return false;  // a zero client extent
  const auto at = static_cast<size_t>(grabbed_);
  // The bounds are strict, so bars cannot be dragged onto each other: between 0.25 and 0.75, a
  // point at 150 of 200 is refused.
  if (at > 0 && !(fraction > fractions_[at - 1])) return false;
  if (at + 1 < fractions_.size() && !(fraction < fractions_[at + 1])) return false;
  fractions_[at] = fraction;
  return true;
}

// Divides the client into one band more than there are bars: three bars get a step of 0.25 and lie
// at 0.25, 0.5 and 0.75.
void CDividers::RedistributeEvenly() {
  const size_t count = fractions_.size();
  if (count == 0) return;
  const auto step = static_cast<float>(1.0 / static_cast<double>(count + 1));
  for (size_t i = 0; i < count; ++i) fractions_[i] = static_cast<float>(static_cast<float>(i + 1) * step);
}

// Falls back to the owner's own top-level window when no main window is set.
QWidget& CDividers::MainWindowOf(QWidget& owner) {
  QWidget* main = GetMainWindow();
  return main != nullptr ? *main : *owner.window();
}

// Goes through screen coordinates, so the owner can be nested at any depth.
CPoint CDividers::ToMainWindow(QWidget& owner, QWidget& main, const CPoint& point) {
  return ScreenToClient(main, ClientToScreen(owner, point));
}

// Both point and rect are changed for the caller. Only the top of the rectangle follows the point;
// its left edge and size stay as they were.
void CDividers::DrawDragRect(QWidget& owner, CPoint& point, CRect& rect, const CRect* last) {
  QWidget& main = MainWindowOf(owner);
  point = ToMainWindow(owner, main, point);
  rect.OffsetRect(0, point.y - rect.top);
  ::DrawDragRect(main, &rect, last);
}

void CVerticalDividers::SetRect(int index, const CSize& client) {
  if (index < 0 || index >= GetSize()) return;
  const auto x = static_cast<int32_t>(fractions_[static_cast<size_t>(index)] * static_cast<float>(client.cx));
  rects_[static_cast<size_t>(index)] = CRect(x, margin_, x + thickness_, client.cy);
}

float CVerticalDividers::Recalc(const CPoint& point, const CSize& client) const {
  return static_cast<float>(point.x) / static_cast<float>(client.cx);
}

void CVerticalDividers::DrawDragRect(QWidget& owner, CPoint& point, CRect& rect, const CRect* /*last*/) {
  QWidget& main = MainWindowOf(owner);
  point = ToMainWindow(owner, main, point);
  // The rectangle as passed in serves as the outline to replace; the last parameter is not used
  // here.
  const CRect before = rect;
  rect.OffsetRect(point.x - rect.left, 0);
  ::DrawDragRect(main, &rect, &before);
}
