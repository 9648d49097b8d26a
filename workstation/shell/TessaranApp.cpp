// The application object: start-up, single instance, restart, orientation.

#include "workstation/shell/TessaranApp.h"

#include <QApplication>

#include "engine/batch/ProductVariant.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/printing/Printouts.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/startup/CmdLine.h"
#include "workstation/startup/NamedLock.h"
#include "workstation/startup/ProcessStart.h"
#include "workstation/startup/StartupSettings.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/ui/WorkstationNotifier.h"
#include "workstation/windowservices/PrinterDefaults.h"
#include "workstation/windowservices/WaitCursorDisplay.h"
#include "workstation/windowservices/WindowSearch.h"

using namespace shell;

// Takes the program from process start to a shown main frame and owns what must last as long as
// the application. InitInstance builds these objects in an order that later steps rely on. Restart
// uses the arguments InitInstance kept, and holds a lock that the new process waits for at the top
// of its own InitInstance. The landscape flag starts from the default printer and is then flipped
// by the menu command.
const UINT WM_REG_SHOW = RegisterWindowMessage(CTessaranApp::kShowMessageName);

namespace {

CTessaranApp* theApp = nullptr;

}  // namespace

CTessaranApp::CTessaranApp(const PaneViewFactory& views) : views_(views), programPath_(GetProgramPath()) {
  theApp = this;
  OnCommand(ID_SET_LANDSCAPE, [this] { OnSetLandscape(); });
  OnUpdateCommandUI(ID_SET_LANDSCAPE, [this](CCmdUI* item) { OnUpdateSetLandscape(item); });
}

CTessaranApp::~CTessaranApp() {
  // The channel refers to the frame, so it goes first. Both go while theApp is still set, so Get()
  // keeps working during the frame's teardown.
  channel_.reset();
  mainFrame_.reset();
  if (theApp == this) theApp = nullptr;
}

CTessaranApp* CTessaranApp::Get() { return theApp; }

bool CTessaranApp::InitInstance(int argc, const char* const* argv) {
  // Must come before the single-instance lock: a restarting predecessor still holds that one, and
  // this process would take it for another workstation and end.
  WaitForHandOver();

  instanceLock_ = std::make_unique<CNamedLock>(CNamedLock::kSingleInstance);
  if (instanceLock_->Create() == CNamedLock::Result::kHeldElsewhere) {
    if (std::unique_ptr<CRunningWindow> running = CWndSearcher(nullptr, WM_REG_SHOW).Find()) running->BringToFront();
    return false;
  }

  CCmdLine cmdLine;
  cmdLine.ParseCommandLine(argc, argv);
  restartArguments_ = cmdLine.m_restartArguments;
  ApplyCommandLine(cmdLine);

  CProductVariant().OnStartup();
  waitCursor_ = std::make_unique<CApplicationWaitCursorInstallation>();
  notifier_ = std::make_unique<CWorkstationNotifierInstallation>();
  // The given printers are moved out here, so SetSystemPrinters has an effect only when called
  // before this point.
  printers_ = systemPrinters_ ? std::make_unique<CPrintoutPrinters>(std::move(systemPrinters_))
                             : std::make_unique<CPrintoutPrinters>();
  CPrinterDefaults::Get().UpdatePrinterSelection();
  CString missing;
  if (!SetupBoundaryMapFolder(missing)) {
    ShowMessageBox(missing, IDS_BOUNDARY_MAPS, MB_ICONINFORMATION);
  }
  // Read after UpdatePrinterSelection, so that it reflects the printer just selected.
  landscape_ = CPrinterDefaults::Get().IsLandscape();

  // The frame answers the show message from the moment it exists (a message
  // its creation shows keeps it from being shown for a while).
  mainFrame_ = std::make_unique<CMainFrame>(views_);
  SetMainWindow(mainFrame_.get());
  channel_ = std::make_unique<CActivationChannel>(mainFrame_.get(), WM_REG_SHOW);
  channel_->Listen();
  if (!mainFrame_->LoadFrame(IDR_MAINFRAME)) {
    // Undone in reverse order, so neither the channel nor the main-window pointer outlives the
    // frame.
    channel_.reset();
    SetMainWindow(nullptr);
    mainFrame_.reset();
    return false;
  }
  if (!mainFrame_->isVisible()) mainFrame_->showMaximized();
  mainFrame_->update();
  return true;
}

void CTessaranApp::SetSystemPrinters(std::unique_ptr<CPrinterProvider> printers) {
  systemPrinters_ = std::move(printers);
}

int CTessaranApp::ExitInstance() { return 0; }

bool CTessaranApp::Restart() {
  handOverLock_ = std::make_unique<CNamedLock>(CNamedLock::kHandOver);
  // Taken before the new process starts, so that process finds it held however quickly it gets
  // there.
  handOverLock_->Create();
  if (!StartProgram(programPath_, restartArguments_)) {
    // Without this, a later launch would wait the full 25 x 200 ms, 5 seconds, for a restart that
    // never happened.
    handOverLock_.reset();
    return false;
  }
  return true;
}

void CTessaranApp::OnSetLandscape() {
  landscape_ = !landscape_;
  CPrinterDefaults::Get().SetOrientation(landscape_ ? CPrinterDefaults::DMORIENT_LANDSCAPE
                                                    : CPrinterDefaults::DMORIENT_PORTRAIT);
}

void CTessaranApp::OnUpdateSetLandscape(CCmdUI* item) {
  // The text names the orientation a click would switch to, not the current one: with landscape_
  // true it reads "Set to &Portrait".
  item->SetText(CStringTable::Load(landscape_ ? IDS_SET_PORTRAIT : IDS_SET_LANDSCAPE));
}
