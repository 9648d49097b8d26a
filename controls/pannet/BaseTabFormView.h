#pragma once
// The form of a tab page: a bordered child pane on a dialog template (built
// in code by the derived form), whose tooltips are the strings numbered like
// the controls. Tooltips show once the form enables them; a derived form may
// answer HandleToolTip itself. The form does not delete itself when its
// window goes: its creator deletes it.

#include <QFrame>

#include "mfcgui/ToolTips.h"
#include "mfcgui/Window.h"

class CBaseTabFormView : public QFrame {
  Q_OBJECT

 public:
  explicit CBaseTabFormView(UINT templateId);

  UINT GetTemplateId() const { return templateId_; }
  DWORD GetStyle() const { return style_; }

  // Makes the form a visible, bordered child of the parent with an empty
  // rectangle and the first pane id; the tab control moves and sizes it.
  virtual bool Create(QWidget* parent);

  // Names the string whose id is the low 16 bits of the control id; a
  // control id whose low 16 bits are 0 is not answered (0).
  virtual int HandleToolTip(NMTTDISPINFO* request, UINT controlId);
  // The tooltip request of a control: handled by HandleToolTip with the
  // control's id when the request names its control (TTF_IDISHWND), else 0.
  int ToolTipHandler(UINT id, NMTTDISPINFO* request, LRESULT* result);

  // The tooltip of the control under a point of the form (empty: none).
  CString ToolTipTextAt(const QPoint& point);

  void EnableToolTips(bool enable = true) { toolTips_ = enable; }
  bool ToolTipsEnabled() const { return toolTips_; }

  // Stretches a child from the left edge to the client width less twice the
  // system edge width, keeping its top and height; the rectangle receives
  // the child's rectangle before the move.
  void Resize(QWidget& child, CRect& rect, int clientWidth, int /*unused*/, int left, int /*unused*/);

 protected:
  bool event(QEvent* event) override;

 private:
  UINT templateId_;
  DWORD style_ = 0;
  bool toolTips_ = false;
};
