// Tab view: creation on a side, sizing, hit tests.

#include "controls/pannet/TabCtrlView.h"

#include <QResizeEvent>

#include "mfcgui/QtGeometry.h"

CTabCtrlView::CTabCtrlView(int side) : side_(static_cast<int16_t>(side)) {}

CTabCtrlView::~CTabCtrlView() {
  // The pages belong to whoever created them: a page still alive is let go
  // instead of being deleted with the view's window.
  for (QWidget* page : m_tabCtrl.GetPages()) {
    if (page != nullptr && page->parentWidget() == this) page->setParent(nullptr);
  }
  if (QWidget* current = m_tabCtrl.GetCurrentPage(); current != nullptr && current->parentWidget() == this) {
    current->setParent(nullptr);
  }
  m_font.DeleteObject();
}

bool CTabCtrlView::Create(QWidget* parent, const CRect& rect, UINT id) {
  // Preparation: a client edge instead of the border, the arrow cursor, no
  // background erasing.
  exStyle_ |= WS_EX_CLIENTEDGE;
  style_ &= ~WS_BORDER;
  setCursor(Qt::ArrowCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setParent(parent);
  SetControlId(*this, id);
  setGeometry(ToQRect(rect));
  if (!CreateTabCtrl()) {
    setParent(nullptr);
    return false;
  }
  InstallTabPages();
  if (style_ & WS_VISIBLE) show();
  m_tabCtrl.Resize(width(), height());
  return true;
}

bool CTabCtrlView::CreateTabCtrl() {
  switch (side_) {
    case 1:
      return m_tabCtrl.CreateTop(this) != 0;
    case 2:
      return m_tabCtrl.CreateBottom(this) != 0;
    case 3:
      return m_tabCtrl.CreateLeft(this) != 0;
    case 4:
      return m_tabCtrl.CreateRight(this) != 0;
    default:
      return false;
  }
}

int CTabCtrlView::TabHit(const CPoint& screenPoint) const {
  return m_tabCtrl.HitTest(ScreenToClient(m_tabCtrl, screenPoint));
}

void CTabCtrlView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_tabCtrl.Resize(event->size().width(), event->size().height());
}

void CTabCtrlView::paintEvent(QPaintEvent* /*event*/) {}
