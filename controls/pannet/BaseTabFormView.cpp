// Tab page forms: creation as a pane, tooltips by control id, stretching.

#include "controls/pannet/BaseTabFormView.h"

#include <QHelpEvent>
#include <QToolTip>

#include "controls/pannet/TabWndCtrl.h"
#include "mfcgui/QtText.h"

CBaseTabFormView::CBaseTabFormView(UINT templateId) : templateId_(templateId) {}

bool CBaseTabFormView::Create(QWidget* parent) {
  if (parent == nullptr) return false;
  style_ = WS_CHILD | WS_VISIBLE | WS_BORDER;
  setParent(parent);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  SetControlId(*this, AFX_IDW_PANE_FIRST);
  setGeometry(0, 0, 0, 0);
  show();
  return true;
}

int CBaseTabFormView::HandleToolTip(NMTTDISPINFO* request, UINT controlId) {
  const UINT resource = controlId & 0xFFFF;
  if (resource == 0) return 0;
  request->resourceId = resource;
  request->fromResources = true;
  return 1;
}

int CBaseTabFormView::ToolTipHandler(UINT /*id*/, NMTTDISPINFO* request, LRESULT* /*result*/) {
  if (request == nullptr || !(request->uFlags & TTF_IDISHWND) || request->tool == nullptr) return 0;
  return HandleToolTip(request, GetControlId(*request->tool));
}

CString CBaseTabFormView::ToolTipTextAt(const QPoint& point) {
  // The control under the point: the child itself or its nearest parent
  // with a control id, below the form.
  QWidget* control = childAt(point);
  for (QWidget* widget = control; widget != nullptr && widget != this; widget = widget->parentWidget()) {
    if (GetControlId(*widget) != 0) {
      control = widget;
      break;
    }
  }
  if (control == nullptr) return CString();
  NMTTDISPINFO request;
  request.hdr = NMHDR{this, 0, TTN_NEEDTEXT};
  request.uFlags = TTF_IDISHWND;
  request.tool = control;
  LRESULT result = 0;
  return ToolTipHandler(0, &request, &result) != 0 ? ResolveToolTipText(request) : CString();
}

bool CBaseTabFormView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !toolTips_) return QFrame::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const CString text = ToolTipTextAt(help->pos());
  if (text.empty()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), ToQString(text), childAt(help->pos()));
  event->accept();
  return true;
}

void CBaseTabFormView::Resize(QWidget& child, CRect& rect, int clientWidth, int /*unused*/, int left, int /*unused*/) {
  rect = GetRectInParent(child);
  const int right = clientWidth - 2 * GetSystemMetrics(SM_CXEDGE);
  MoveWindow(child, CRect(left, rect.top, right, rect.bottom), true);
}
