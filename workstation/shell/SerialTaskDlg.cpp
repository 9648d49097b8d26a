// Dialogs of numbered steps; Verify Application.

#include "workstation/shell/SerialTaskDlg.h"

#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/services/RemoteTaskExecutorMC.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/ui/ControlHelpers.h"
#include "workstation/windowservices/DialogControls.h"

using namespace shell;

CSerialTaskDlg::CSerialTaskDlg(const CString& title, QWidget* parent)
    : CDialog(IDD_SERIAL_TASK, parent), title_(title) {
  // The timer is single shot, so each StartTimer leads to one RunStep; a step that does not start
  // it again ends the sequence.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { RunStep(); });
}

bool CSerialTaskDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  setWindowTitle(ToQString(title_));
  // Step 0 runs from the event loop 200 ms later, not inside OnInitDialog, so a slow step does not
  // hold up the dialog's setup.
  StartTimer();
  return true;
}

QListWidget* CSerialTaskDlg::GetList() const { return qobject_cast<QListWidget*>(GetDlgItem(IDC_STEP_LIST)); }

void CSerialTaskDlg::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  // The list keeps its left and top margins and takes the rest.
  if (QListWidget* list = GetList()) StretchControl(*this, *list, width(), height());
}

void CVerifyConnectionsDlg::RunStep() {
  CWaitCursor wait;
  QListWidget* list = GetList();
  if (step_ == 0) {
    SetText(*this, IDC_INFORMATION, (CStringTable::Load(IDS_VERIFYING_SERVICE) + "...").c_str());
    CString line;
    // The ping fills line in both cases. On failure the details take it before " - Failed" is
    // appended, so the suffix shows only in the list's first entry.
    if (!PingDataService(line, nullptr)) {
      details_.push_back("Error connecting to Velku Data Service:");
      details_.push_back("  " + line);
      line += " - " + CStringTable::Load(IDS_FAILED);
    }
    if (list != nullptr) list->addItem(ToQString(line));
    // The step number goes up before the timer starts, so the next timeout runs step 1.
    ++step_;
    StartTimer();
    return;
  }
  if (step_ == 1) {
    SetText(*this, IDC_INFORMATION, CStringTable::Load(IDS_TEST_COMPLETE).c_str());
    if (!details_.empty() && list != nullptr) {
      list->addItem(QStringLiteral(" "));
      list->addItem(QStringLiteral("-- Details --"));
      for (const CString& detail : details_) list->addItem(ToQString(detail));
    }
    // The step number stays at 2 with no timer running, so a further RunStep would do nothing but
    // show the wait cursor.
    ++step_;
  }
}
