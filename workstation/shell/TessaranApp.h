#pragma once
// The application object of the workstation: the start-up from process
// start to the shown main frame, the restart of the program as a new
// process, and the page orientation of print jobs.
//
// Start-up (InitInstance), in order:
//   1. wait up to 25 x 200 ms while a restarting predecessor holds the
//      hand-over lock;
//   2. take the single-instance lock of the data root; when another
//      workstation holds it, bring that one's window to the front (restored
//      when minimised) through its activation channel and end;
//   3. parse the command line; apply the folders, the settings, the logon
//      and the local-database switch (workstation/startup);
//   4. the registry file is named by the product title (window state only);
//      the wait cursor and the libraries' reports go to the windows;
//   5. install the printers (the system's with the PDF-file printer after
//      them, printing into <data root>/printouts/, workstation/printing/
//      Printouts.h); select the default printer; check the boundary-map folder ("Directory
//      '%s' does not exist" / "Boundary Maps" when neither it nor the default
//      exists; start-up goes on); landscape := the default printer's
//      orientation (portrait without a printer);
//   6. make the main frame, answer the show message through the activation
//      channel below the data root, show the frame maximised.
//
// The restart starts the program again with the switches it was started
// with, each as one whole argument, without the logon; this instance holds
// the hand-over lock until it ends, so the new one waits for it.

#include <QObject>
#include <memory>
#include <vector>

#include "mfc/MfcTypes.h"
#include "mfcgui/CmdTarget.h"
#include "workstation/shell/PaneView.h"

class CActivationChannel;
class CApplicationWaitCursorInstallation;
class CWorkstationNotifierInstallation;
class CPrintoutPrinters;
class CPrinterProvider;
class CMainFrame;
class CNamedLock;

// The registered show message the main frame answers.
extern const UINT WM_REG_SHOW;

class CTessaranApp : public QObject, public CCmdTarget {
  Q_OBJECT

 public:
  static constexpr const char* kShowMessageName = "ZORUVAVU_REG_WM_SHOW";

  // The pane's views come from the factory (the product's policy when none
  // is given). The object is the application's one while it lives.
  explicit CTessaranApp(const PaneViewFactory& views = PaneViewFactory());
  ~CTessaranApp() override;
  CTessaranApp(const CTessaranApp&) = delete;
  CTessaranApp& operator=(const CTessaranApp&) = delete;

  // The application object; null when there is none.
  static CTessaranApp* Get();

  // True when the main frame is shown; false when this process is to end
  // (another workstation runs on the data root, or the frame could not be
  // made).
  bool InitInstance(int argc, const char* const* argv);
  int ExitInstance();

  // Starts a new instance with the restart arguments; true when it started.
  // This instance keeps the hand-over lock until it ends.
  bool Restart();
  // Where Restart starts the program (this program by default).
  void SetProgramPath(const CString& path) { programPath_ = path; }
  // The printers InitInstance takes as the print system's (the system's own
  // when none are given; tests give theirs).
  void SetSystemPrinters(std::unique_ptr<CPrinterProvider> printers);

  const std::vector<CString>& GetRestartArguments() const { return restartArguments_; }
  CMainFrame* GetMainFrame() const { return mainFrame_.get(); }
  bool IsLandscape() const { return landscape_; }

 private:
  void OnSetLandscape();
  void OnUpdateSetLandscape(CCmdUI* item);

  PaneViewFactory views_;
  CString programPath_;
  std::vector<CString> restartArguments_;
  std::unique_ptr<CNamedLock> instanceLock_;
  std::unique_ptr<CNamedLock> handOverLock_;
  std::unique_ptr<CApplicationWaitCursorInstallation> waitCursor_;
  std::unique_ptr<CWorkstationNotifierInstallation> notifier_;
  std::unique_ptr<CPrinterProvider> systemPrinters_;
  std::unique_ptr<CPrintoutPrinters> printers_;
  std::unique_ptr<CMainFrame> mainFrame_;
  std::unique_ptr<CActivationChannel> channel_;
  bool landscape_ = false;
};
