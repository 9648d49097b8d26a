#pragma once
// The dialog of the system: a QDialog built from a numbered dialog template
// (DialogTemplate.h) and a command target. Modal (DoModal) or modeless
// (Create); OnInitDialog runs once the controls exist.
//
// Enter (on the default button, or anywhere when the dialog has none), a
// click on button IDOK and accept() reach OnOK; Escape, the window's close button, button IDCANCEL and reject()
// reach OnCancel. Both end the dialog by default (EndDialog): a modal one
// returns the result from DoModal, a modeless one is hidden. Other buttons
// of the template send their ids as commands (OnCommand handlers).
//
// Ownership: a dialog made with a parent window is a child of it in Qt's
// sense (kept above it, deleted with it unless deleted before).

#include <QDialog>

#include "mfc/Geometry.h"
#include "mfcgui/CmdTarget.h"
#include "mfcgui/DialogTemplate.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/WindowStyles.h"

class CDialog : public QDialog, public CCmdTarget {
  Q_OBJECT

 public:
  explicit CDialog(UINT templateId = 0, QWidget* parent = nullptr);
  ~CDialog() override;

  // Makes the modeless dialog from the template with the parent, runs
  // OnInitDialog and shows it when the template's style is visible; false
  // when no such template is registered or the dialog was made before.
  bool Create(UINT templateId, QWidget* parent = nullptr);
  // Makes the dialog from its template, runs OnInitDialog and then the
  // dialog modally; answers the result EndDialog gave, or -1 when the
  // template is unknown or the dialog was made before.
  int DoModal();
  // Ends the dialog with the result: DoModal returns it; a modeless dialog
  // is hidden.
  void EndDialog(int result);

  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(static_cast<int>(IDOK)); }
  virtual void OnCancel() { EndDialog(static_cast<int>(IDCANCEL)); }

  // The control of an id; null when none.
  QWidget* GetDlgItem(UINT id) const;
  // The template the dialog was made from; null before.
  const DialogTemplate* GetDialogTemplate() const { return template_; }
  // The window rectangle (with the frame the window system gives it) and
  // the client rectangle, in pixels.
  CRect GetDialogWindowRect() const;
  CRect GetDialogClientRect() const;

 public slots:
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

 protected:
  // A click on a button of the template.
  virtual void OnButtonClicked(UINT id);
  void keyPressEvent(QKeyEvent* event) override;

  UINT m_nIDTemplate;

 private:
  // Builds the controls, caption, size and frame of the template once.
  bool Build(UINT templateId);

  const DialogTemplate* template_ = nullptr;
  bool ended_ = false;
};
