#pragma once
// The divider bars of a window split into bands. Each bar's place is a
// fraction of the client height (CVerticalDividers: of the client width);
// its rectangle is recomputed from the fractions for every client size. One
// bar at a time can be grabbed and moved between its neighbours; its outline
// is drawn on the program's main window while it is dragged.
//
// Calling order in an owner window: Set for each bar when the layout is
// built; ReCalcAll on every size change; Grab on button down; while
// IsGrabbed, ReCalcCurrent on mouse moves and, when it accepts, ReCalcAll and
// a new layout; Release on button up; Contains for the cursor; Get to lay the
// bands out between the bars.

#include <QWidget>
#include <vector>

#include "mfc/Geometry.h"

class CDividers {
 public:
  explicit CDividers(int thickness = 3);
  virtual ~CDividers() = default;

  // Stores the bar's rectangle and fraction, growing the bars as needed.
  void Set(int index, float fraction, const CRect& rect);
  void RemoveLast();
  // The bar's rectangle; the empty rectangle for an index outside the bars.
  CRect Get(int index) const;
  int GetSize() const { return static_cast<int>(rects_.size()); }
  float GetFraction(int index) const { return fractions_.at(static_cast<size_t>(index)); }
  int GetThickness() const { return thickness_; }
  void SetMargin(int margin) { margin_ = margin; }
  int GetMargin() const { return margin_; }

  void ReCalcAll(int cx, int cy);
  // The bar's rectangle for a client size; an index outside the bars is refused.
  virtual void SetRect(int index, const CSize& client);
  // The fraction of a point in a client size.
  virtual float Recalc(const CPoint& point, const CSize& client) const;

  bool Contains(const CPoint& point) const { return IsIn(point) != -1; }
  // Grabs the bar under the point and answers its index (-1: none).
  int Grab(const CPoint& point);
  bool IsGrabbed() const { return grabbed_ != -1; }
  void Release() { grabbed_ = -1; }
  // Moves the grabbed bar to the point when it stays strictly between its
  // neighbours (the first has no lower, the last no upper bound); false
  // otherwise, when nothing is grabbed, or for a zero client extent. The
  // rectangles are not recomputed.
  bool ReCalcCurrent(const CPoint& point, const CSize& client);
  // Spaces all bars evenly; the rectangles are not recomputed.
  void RedistributeEvenly();

  // Draws the bar's outline on the main window while it is dragged: the
  // point (owner client coordinates) becomes main-window coordinates and the
  // rectangle moves to it; the last outline is replaced.
  virtual void DrawDragRect(QWidget& owner, CPoint& point, CRect& rect, const CRect* last);

 protected:
  int IsIn(const CPoint& point) const;
  static QWidget& MainWindowOf(QWidget& owner);
  static CPoint ToMainWindow(QWidget& owner, QWidget& main, const CPoint& point);

  std::vector<CRect> rects_;
  std::vector<float> fractions_;
  int thickness_;
  int margin_ = 0;
  int grabbed_ = -1;
};

// The same for bars across the width: each bar runs from the margin to the
// client's bottom.
class CVerticalDividers : public CDividers {
 public:
  explicit CVerticalDividers(int thickness = 3) : CDividers(thickness) {}

  void SetRect(int index, const CSize& client) override;
  float Recalc(const CPoint& point, const CSize& client) const override;
  void DrawDragRect(QWidget& owner, CPoint& point, CRect& rect, const CRect* last) override;
};
