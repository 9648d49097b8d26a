#pragma once
// The About box: the version, the boundary-map and configuration folders, and
// a button that forgets every remembered message answer. Enter and the close
// box end it with Cancel. The service entry to the network settings is a
// hidden gesture: four right double-clicks on the version line (the window
// manager owns the caption), then a left double-click in the box end it with
// OK; a fifth right double-click disarms the gesture until the box is opened
// again.
//
// The variant box (no road of the workstation opens it) adds the
// "Local Db" switch; when the gesture was made or the switch changed, the
// program says it restarts and restarts itself.

#include "mfcgui/Dialog.h"

class CAboutDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr int kGestureCount = 4;

  explicit CAboutDlg(QWidget* parent, UINT templateId = 100);

  bool OnInitDialog() override;
  // Enter ends the box as the close box does.
  void OnOK() override { OnCancel(); }

  int GetRightDoubleClicks() const { return rightDoubleClicks_; }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int rightDoubleClicks_ = 0;
};

class CAdminAboutDlg : public CAboutDlg {
  Q_OBJECT

 public:
  explicit CAdminAboutDlg(QWidget* parent);

  bool OnInitDialog() override;

  // Shows the box; when it ended with OK or the switch changed, says that the
  // program restarts, restarts it and, when the new instance started, closes
  // the main window. True when it restarted.
  static bool RunAndRestart(QWidget* parent);

 private:
  void OnLocalDb();
};
