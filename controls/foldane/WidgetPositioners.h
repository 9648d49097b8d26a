#pragma once
// Positioners of Foldane's collapsible forms: each holds one child window of
// a form (the owner) and knows how to move it down by an offset
// (Reposition), fit it to a new owner size (Resize), show it, hide it and
// answer its rectangle in the owner's client coordinates. A positioner never
// owns its window, and does nothing once the window is gone.
//
//   CWndPositioner: moved down, hidden until its container shows it.
//   CLayoutToRightOf: beside an anchor, vertically centred on it (2 pixels
//     higher).
//   CWndStretchToRight: stretched to the owner's right edge less a margin.
//   CPinToRightEdge: pinned to the owner's right edge less 4 pixels.
//   CWndStretchToBottomRight: stretched to the owner's bottom-right corner.
// The two right-edge positioners follow their container: placed hidden while
// it is collapsed, placed, shown and redrawn at once while it is expanded.

#include <QPointer>
#include <QWidget>
#include <climits>

#include "mfc/Geometry.h"

namespace foldane::CollapsibleNamespace {

class CAbstractWidgetContainer;

class CAbstractWidgetPositioner {
 public:
  CAbstractWidgetPositioner() = default;
  CAbstractWidgetPositioner(const CAbstractWidgetPositioner&) = delete;
  CAbstractWidgetPositioner& operator=(const CAbstractWidgetPositioner&) = delete;
  virtual ~CAbstractWidgetPositioner() = default;

  virtual void Reposition(QWidget& owner, int dy) = 0;
  virtual void Resize(QWidget& owner, int cx, int cy) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void GetRect(QWidget& owner, CRect& rect) = 0;

 protected:
  // The window; null when it is gone.
  virtual QWidget* Get() const = 0;

  friend class CAbstractWidgetContainer;
};

class CWndPositioner : public CAbstractWidgetPositioner {
 public:
  explicit CWndPositioner(QWidget& window) : m_window(&window) {}

  // Moves the window down by dy (x and size kept) and hides it.
  void Reposition(QWidget& owner, int dy) override;
  void Resize(QWidget& /*owner*/, int /*cx*/, int /*cy*/) override {}
  // Shows the window and paints it at once.
  void Show() override;
  void Hide() override;
  void GetRect(QWidget& owner, CRect& rect) override;

 protected:
  QWidget* Get() const override { return m_window; }

  QPointer<QWidget> m_window;
};

class CLayoutToRightOf : public CWndPositioner {
 public:
  // With an owner the window is placed at once.
  CLayoutToRightOf(QWidget& window, QWidget& anchor, QWidget* owner = nullptr);

  // Places the window at the anchor's right edge, at y = anchor bottom -
  // anchor height / 2 - window height / 2 - 2; size and visibility kept.
  void Reposition(QWidget& owner, int dy) override;

 private:
  QPointer<QWidget> m_anchor;
};

class CWndStretchToRight : public CWndPositioner {
 public:
  // A right margin of INT_MAX means 4 pixels.
  CWndStretchToRight(QWidget& window, CAbstractWidgetContainer& container, int rightMargin = INT_MAX);

  // Down by dy, width to the owner's client width less the margin.
  void Reposition(QWidget& owner, int dy) override;
  // Width to cx less the margin, y kept.
  void Resize(QWidget& owner, int cx, int cy) override;

  int GetRightMargin() const { return m_rightMargin; }

 protected:
  // Moves the window as the container's state asks.
  void Place(const CRect& rect, bool toTop);

  CAbstractWidgetContainer* m_container;
  int m_rightMargin;
};

class CPinToRightEdge : public CWndStretchToRight {
 public:
  CPinToRightEdge(QWidget& window, CAbstractWidgetContainer& container) : CWndStretchToRight(window, container, 4) {}

  // x to the owner's client right less the margin and the window's width,
  // down by dy, size kept.
  void Reposition(QWidget& owner, int dy) override;
  // x as for Reposition, y kept.
  void Resize(QWidget& owner, int cx, int cy) override;
};

class CWndStretchToBottomRight : public CWndPositioner {
 public:
  explicit CWndStretchToBottomRight(QWidget& window) : CWndPositioner(window) {}

  // Down by dy and stretched to the owner's bottom-right corner; hidden.
  void Reposition(QWidget& owner, int dy) override;
  // Stretched to the owner's bottom-right corner (position kept), hidden,
  // its area of the owner repainted.
  void Resize(QWidget& owner, int cx, int cy) override;
};

// A window's rectangle in the owner's client coordinates.
CRect WindowRectInOwner(QWidget& owner, const QWidget& window);
// Moves and sizes a window to a rectangle given in the owner's client
// coordinates.
void SetWindowRectInOwner(QWidget& owner, QWidget& window, const CRect& rect);

}  // namespace foldane::CollapsibleNamespace
