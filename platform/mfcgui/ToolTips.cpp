// Tooltip requests: resolving, the control under a point, answers by
// control id, showing.

#include "mfcgui/ToolTips.h"

#include <QHelpEvent>
#include <QToolTip>

#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"

CString ResolveToolTipText(const NMTTDISPINFO& request) {
  // fromResources wins even when text is filled in too, so a handler that sets it need not clear
  // text.
  if (request.fromResources) return CStringTable::Load(request.resourceId);
  return request.text;
}

QWidget* ControlAt(QWidget& window, const QPoint& point) {
  QWidget* control = window.childAt(point);
  // Walks up from the deepest child, so a plain label inside a control named "1012" resolves to
  // that control. The window itself is left out even when it has an id; if no widget on the way
  // has one, the deepest child is answered.
  for (QWidget* widget = control; widget != nullptr && widget != &window; widget = widget->parentWidget()) {
    if (GetControlId(*widget) != 0) return widget;
  }
  return control;
}

NMTTDISPINFO MakeToolTipRequest(QWidget& window, QWidget& control) {
  NMTTDISPINFO request;
  request.hdr = NMHDR{&window, 0, TTN_NEEDTEXT};
  request.uFlags = TTF_IDISHWND;
  request.tool = &control;
  return request;
}

int AnswerToolTipByControlId(NMTTDISPINFO* request) {
  if (request == nullptr || !(request->uFlags & TTF_IDISHWND) || request->tool == nullptr) return 0;
  const UINT id = GetControlId(*request->tool);
  if (id == 0) return 0;
  request->resourceId = id;
  request->fromResources = true;
  return 1;
}

CString ControlToolTipText(QWidget& window, const QPoint& point, const std::function<int(NMTTDISPINFO*)>& handler) {
  QWidget* control = ControlAt(window, point);
  if (control == nullptr) return CString();
  NMTTDISPINFO request = MakeToolTipRequest(window, *control);
  // The request is read only when the handler returns non-zero; whatever it wrote before returning
  // 0 is dropped.
  return handler(&request) != 0 ? ResolveToolTipText(request) : CString();
}

bool HandleToolTipEvent(QWidget& window, QEvent* event, const std::function<CString(const QPoint&)>& textAt) {
  if (event->type() != QEvent::ToolTip) return false;
  auto* help = static_cast<QHelpEvent*>(event);
  const CString text = textAt(help->pos());
  if (text.empty()) {
    QToolTip::hideText();
    // Ignored yet reported as handled: the caller can skip its default handling, while Qt may
    // still offer the event to the parent widget.
    event->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), ToQString(text), window.childAt(help->pos()));
  event->accept();
  return true;
}
