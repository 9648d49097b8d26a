// Positioners of the collapsible forms.

#include "controls/foldane/WidgetPositioners.h"

#include "controls/foldane/WidgetContainers.h"
#include "mfcgui/QtGeometry.h"

namespace foldane::CollapsibleNamespace {

// Moves and fits child windows of a form in the owner's client coordinates. A positioner reads a
// rectangle with WindowRectInOwner, alters it and writes it back with SetWindowRectInOwner. The
// plain and bottom-right positioners hide their window before moving it and leave showing it to a
// later Show. The right-edge ones go through Place, which asks the container whether the window
// may be seen.
CRect WindowRectInOwner(QWidget& owner, const QWidget& window) {
  const QPoint topLeft =
      window.parentWidget() == &owner ? window.pos() : owner.mapFromGlobal(window.mapToGlobal(QPoint(0, 0)));
  return CRect(CPoint(topLeft.x(), topLeft.y()), CSize(window.width(), window.height()));
}

void SetWindowRectInOwner(QWidget& owner, QWidget& window, const CRect& rect) {
  QPoint topLeft(rect.left, rect.top);
  // setGeometry expects coordinates of the direct parent, so for another parent the point goes
  // through screen coordinates.
  if (QWidget* parent = window.parentWidget(); parent != nullptr && parent != &owner) {
    topLeft = parent->mapFromGlobal(owner.mapToGlobal(topLeft));
  }
  // Stretching can put the right edge left of the left one: left 200 and right 150 give width -50,
  // set as 0.
  window.setGeometry(QRect(topLeft, QSize(std::max(0, rect.Width()), std::max(0, rect.Height()))));
}

void CWndPositioner::Reposition(QWidget& owner, int dy) {
  if (m_window == nullptr) return;
  CRect rect = WindowRectInOwner(owner, *m_window);
  rect.OffsetRect(0, dy);
  m_window->hide();
  SetWindowRectInOwner(owner, *m_window, rect);
}

void CWndPositioner::Show() {
  if (m_window == nullptr) return;
  m_window->show();
  m_window->repaint();
}

void CWndPositioner::Hide() {
  if (m_window != nullptr) m_window->hide();
}

void CWndPositioner::GetRect(QWidget& owner, CRect& rect) {
  if (m_window != nullptr) rect = WindowRectInOwner(owner, *m_window);
}

CLayoutToRightOf::CLayoutToRightOf(QWidget& window, QWidget& anchor, QWidget* owner)
    : CWndPositioner(window), m_anchor(&anchor) {
  if (owner != nullptr) Reposition(*owner, 0);
}

// Ignores dy because y comes from the anchor's current place, so the anchor must be moved first.
// An anchor from 100 to 120 and a window 14 high give y = 120 - 10 - 7 - 2 = 101.
void CLayoutToRightOf::Reposition(QWidget& owner, int /*dy*/) {
  if (m_window == nullptr || m_anchor == nullptr) return;
  const CRect anchor = WindowRectInOwner(owner, *m_anchor);
  const int y = anchor.bottom - anchor.Height() / 2 - m_window->height() / 2 - 2;
  SetWindowRectInOwner(owner, *m_window, CRect(CPoint(anchor.right, y), CSize(m_window->width(), m_window->height())));
}

CWndStretchToRight::CWndStretchToRight(QWidget& window, CAbstractWidgetContainer& container, int rightMargin)
    : CWndPositioner(window), m_container(&container), m_rightMargin(rightMargin == INT_MAX ? 4 : rightMargin) {}

// Uses the container's owner, not the one passed to Reposition or Resize; without it the window
// stays as it is. The container must outlive the positioner.
void CWndStretchToRight::Place(const CRect& rect, bool toTop) {
  QWidget* owner = m_container->GetOwner();
  if (m_window == nullptr || owner == nullptr) return;
  if (m_container->IsCollapsed()) {
    m_window->hide();
    SetWindowRectInOwner(*owner, *m_window, rect);
    return;
  }
  SetWindowRectInOwner(*owner, *m_window, rect);
  if (toTop) m_window->raise();
  m_window->show();
  m_window->repaint();
}

void CWndStretchToRight::Reposition(QWidget& owner, int dy) {
  if (m_window == nullptr) return;
  CRect rect = WindowRectInOwner(owner, *m_window);
  rect.OffsetRect(0, dy);
  rect.right = owner.width() - m_rightMargin;
  Place(rect, false);
}

void CWndStretchToRight::Resize(QWidget& owner, int cx, int /*cy*/) {
  if (m_window == nullptr) return;
  CRect rect = WindowRectInOwner(owner, *m_window);
  rect.right = cx - m_rightMargin;
  Place(rect, false);
}

void CPinToRightEdge::Reposition(QWidget& owner, int dy) {
  if (m_window == nullptr) return;
  CRect rect = WindowRectInOwner(owner, *m_window);
  // With an owner 300 wide, margin 4 and a window 80 wide, x is 216.
  rect.MoveToXY(owner.width() - m_rightMargin - rect.Width(), rect.top + dy);
  Place(rect, true);
}

// Reads the owner's current width instead of cx, so the owner must already have its new size.
void CPinToRightEdge::Resize(QWidget& owner, int /*cx*/, int /*cy*/) { Reposition(owner, 0); }

// The bottom stays at the owner's edge, so moving down costs height: in an owner 200 high, a top
// moved from 50 to 80 leaves 120.
void CWndStretchToBottomRight::Reposition(QWidget& owner, int dy) {
  if (m_window == nullptr) return;
  CRect rect = WindowRectInOwner(owner, *m_window);
  rect.OffsetRect(0, dy);
  rect.right = owner.width();
  rect.bottom = owner.height();
  m_window->hide();
  SetWindowRectInOwner(owner, *m_window, rect);
}

void CWndStretchToBottomRight::Resize(QWidget& owner, int /*cx*/, int /*cy*/) {
  if (m_window == nullptr) return;
  CRect rect = WindowRectInOwner(owner, *m_window);
  rect.right = owner.width();
  rect.bottom = owner.height();
  m_window->hide();
  SetWindowRectInOwner(owner, *m_window, rect);
  owner.update(ToQRect(rect));
}

}  // namespace foldane::CollapsibleNamespace
