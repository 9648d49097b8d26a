// Control ids, window fonts, the main window, metrics, geometry, drag outlines.

#include "mfcgui/Window.h"

#include <QApplication>
#include <QRubberBand>
#include <QStyle>
#include <algorithm>

#include "mfcgui/QtGeometry.h"

namespace {

// The pointer is guarded: once the registered widget is destroyed it reads as null, so
// GetMainWindow never answers a dead window.
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}

const char* const kDragOutlineName = "zvDragOutline";

}  // namespace

void SetControlId(QWidget& control, UINT id) { control.setObjectName(QString::number(id)); }

UINT GetControlId(const QWidget& control) {
  bool ok = false;
  // The whole name must be a decimal number. A name such as "ok1" fails to convert and gives 0,
  // which callers take as no id.
  const uint id = control.objectName().toUInt(&ok);
  return ok ? id : 0;
}

QWidget* FindControl(const QWidget& parent, UINT id) {
  // Compares names as text, so it relies on the plain decimal form that SetControlId writes.
  return parent.findChild<QWidget*>(QString::number(id), Qt::FindChildrenRecursively);
}

std::optional<QFont> GetWindowFont(const QWidget& window) {
  for (const QWidget* widget = &window; widget != nullptr; widget = widget->parentWidget()) {
    // Answers the window's own resolved font, even when it was a parent that had one set.
    if (widget->testAttribute(Qt::WA_SetFont)) return window.font();
    // Tested after the font, so a dialog's own font counts for its controls, while the search does
    // not go on to the dialog's parent.
    if (widget->isWindow()) break;
  }
  return std::nullopt;
}

void SetMainWindow(QWidget* window) { MainWindow() = window; }
QWidget* GetMainWindow() { return MainWindow().data(); }

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    default:
      return 0;
  }
}

CRect GetClientRect(const QWidget& window) { return CRect(0, 0, window.width(), window.height()); }

CRect GetWindowRect(const QWidget& window) {
  const QPoint origin = window.mapToGlobal(QPoint(0, 0));
  return CRect(CPoint(origin.x(), origin.y()), CSize(window.width(), window.height()));
}

CRect GetRectInParent(const QWidget& window) { return FromQRect(window.geometry()); }

CPoint ScreenToClient(const QWidget& window, const CPoint& point) {
  return FromQPoint(window.mapFromGlobal(ToQPoint(point)));
}

CPoint ClientToScreen(const QWidget& window, const CPoint& point) {
  return FromQPoint(window.mapToGlobal(ToQPoint(point)));
}

void MoveWindow(QWidget& window, const CRect& rect, bool repaint) {
  window.setGeometry(ToQRect(rect));
  if (repaint && window.isVisible()) window.repaint();
}

// Negative sizes become 0: (-5, 20) sizes the window to 0 by 20.
void SizeWindow(QWidget& window, int width, int height) { window.resize(std::max(0, width), std::max(0, height)); }

void DrawDragRect(QWidget& window, const CRect* rect, const CRect* /*last*/) {
  // One band per window: drawing the new outline takes the old one away.
  auto* band = window.findChild<QRubberBand*>(QString::fromLatin1(kDragOutlineName), Qt::FindDirectChildrenOnly);
  if (rect == nullptr || rect->IsRectEmpty()) {
    // The band is only hidden, so the next outline can use it again.
    if (band != nullptr) band->hide();
    return;
  }
  if (band == nullptr) {
    band = new QRubberBand(QRubberBand::Rectangle, &window);  // owned by the window
    // The name is how later calls find this band among the window's direct children; without it
    // each call would make another.
    band->setObjectName(QString::fromLatin1(kDragOutlineName));
  }
  band->setGeometry(ToQRect(*rect));
  band->show();
  // Brought above the window's other children, which could otherwise cover it.
  band->raise();
}

QWidget* GetDragOutline(const QWidget& window) {
  auto* band = window.findChild<QRubberBand*>(QString::fromLatin1(kDragOutlineName), Qt::FindDirectChildrenOnly);
  // A band kept hidden for later use counts as no outline.
  return band != nullptr && band->isVisible() ? band : nullptr;
}
