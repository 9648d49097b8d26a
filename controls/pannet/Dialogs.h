#pragma once
// Pannet's dialog bases:
//  - CModelessDlg: a modeless dialog that Enter and Escape leave open (its
//    owner destroys it), with tooltips naming the strings numbered like the
//    controls;
//  - CCmdEnablerDialog: a dialog with a tool bar above its controls, whose
//    buttons (on idle) and menus (when one opens) take their command states
//    from the dialog's update handlers; buttons without a handler are
//    disabled;
//  - CFakeDlg: measures a dialog template in pixels and shows nothing.

#include <QPointer>

#include "mfcgui/ControlBars.h"
#include "mfcgui/Dialog.h"
#include "mfcgui/ToolTips.h"

class CModelessDlg : public CDialog {
  Q_OBJECT

 public:
  CModelessDlg(UINT templateId, QWidget* parent);
  ~CModelessDlg() override;

  // The template the dialog is made from.
  virtual UINT GetTemplateId() const = 0;
  // Stores the parent when none is stored yet and makes the modeless dialog
  // from GetTemplateId's template with the stored parent.
  bool Create(QWidget* parent);
  QWidget* GetStoredParent() const { return parent_; }

  // Enter and Escape leave the dialog open.
  void OnOK() override {}
  void OnCancel() override {}

  // Answers a request by window with the string numbered like the control
  // (no answer for id 0).
  int ToolTipHandler(UINT id, NMTTDISPINFO* request, LRESULT* result);
  // The tooltip of the control under a point (empty: none).
  CString ToolTipTextAt(const QPoint& point);

 protected:
  bool event(QEvent* event) override;

 private:
  QPointer<QWidget> parent_;
};

class CCmdEnablerDialog : public CDialog {
  Q_OBJECT

 public:
  CCmdEnablerDialog(UINT templateId, QWidget* parent);
  ~CCmdEnablerDialog() override;

  // Makes the tool bar a child of the dialog (style 0x50002810, id
  // AFX_IDW_TOOLBAR) from the tool bar template, makes room for it above the
  // controls and keeps it for the updates; false (not kept, and taken out of
  // the dialog again) when the bar or its template cannot be made.
  virtual bool CreateToolBar(CToolBar& toolBar, UINT resourceId);
  // Moves the controls below the control bars and grows the dialog by the
  // room the bars take, then lays the bars out.
  virtual void UpDatePosition();

  // One idle round (counting from 0): updates the tool bar's buttons,
  // disabling those without a handler; true while more rounds are wanted
  // (a count of at most 2).
  LRESULT OnKickIdle(WPARAM unused, LPARAM idleCount);
  // Updates the items of a menu about to open: an ordinary item by its
  // update handler only; an item that opens a submenu by the command of the
  // submenu's first item, disabled without a handler; separators skipped.
  void OnInitMenuPopup(QMenu* popup, UINT index, bool sysMenu);

  CToolBar* GetToolBar() const { return toolBar_; }

 protected:
  // Idle rounds start after input to the dialog and when it is shown; a
  // menu of the dialog is updated as it opens.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StartIdle();
  void IdleRound();
  bool IsInside(QObject* object) const;

  QPointer<CToolBar> toolBar_;
  int idleCount_ = 0;
  bool idlePending_ = false;
};

class CFakeDlg : public CDialog {
  Q_OBJECT

 public:
  // Makes the dialog from the template at once (modeless); it ends itself
  // as soon as it is initialised, so no window is ever shown.
  explicit CFakeDlg(UINT templateId, QWidget* parent = nullptr);
  ~CFakeDlg() override;

  // The window rectangle moved to (0, 0) and the client rectangle, in
  // pixels; empty when the template is unknown.
  CRect GetDlgRect() const { return windowRect_; }
  CRect GetDlgClientRect() const { return clientRect_; }

  bool OnInitDialog() override;

 private:
  CRect windowRect_;
  CRect clientRect_;
};
