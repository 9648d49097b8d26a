// Tab page forms: creation as a pane, tooltips by control id, stretching.

#include "controls/pannet/BaseTabFormView.h"

#include "controls/pannet/TabWndCtrl.h"
#include "mfcgui/QtText.h"

// Turns a form into a bordered child pane and answers its tooltips. A tooltip event goes through
// ToolTipTextAt to ToolTipHandler, which finds the control's id and lets the virtual HandleToolTip
// name the string resource. Resize fits a single child to a given client width.
CBaseTabFormView::CBaseTabFormView(UINT templateId) : templateId_(templateId) {}

bool CBaseTabFormView::Create(QWidget* parent) {
  if (parent == nullptr) return false;
  style_ = WS_CHILD | WS_VISIBLE | WS_BORDER;
  setParent(parent);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  SetControlId(*this, AFX_IDW_PANE_FIRST);
  setGeometry(0, 0, 0, 0);
  // setParent hides a widget, so the form has to be shown again.
  show();
  return true;
}

int CBaseTabFormView::HandleToolTip(NMTTDISPINFO* request, UINT controlId) {
  // A control id of 0x10065 asks for string 0x65, which is 101.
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
  return ControlToolTipText(*this, point, [this](NMTTDISPINFO* request) {
    LRESULT result = 0;
    return ToolTipHandler(0, request, &result);
  });
}

bool CBaseTabFormView::event(QEvent* event) {
  if (toolTips_ && HandleToolTipEvent(*this, event, [this](const QPoint& point) { return ToolTipTextAt(point); })) {
    return true;
  }
  return QFrame::event(event);
}

void CBaseTabFormView::Resize(QWidget& child, CRect& rect, int clientWidth, int /*unused*/, int left, int /*unused*/) {
  rect = GetRectInParent(child);
  // With a client width of 300 and an edge width of 2 the right side is at 296, whatever the left
  // side is.
  const int right = clientWidth - 2 * GetSystemMetrics(SM_CXEDGE);
  MoveWindow(child, CRect(left, rect.top, right, rect.bottom), true);
}
