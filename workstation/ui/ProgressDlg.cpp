// The progress dialog: starting, polling and cancelling a job on timers.

#include "workstation/ui/ProgressDlg.h"

#include <QProgressBar>
#include <algorithm>

#include "mfcgui/QtText.h"
#include "mfcgui/Static.h"

namespace {

constexpr DialogItemTemplate kItems[] = {
    {"STATIC", CProgressDlg::IDC_PROGRESS_TEXT, "...", 7, 7, 172, 10, WS_CHILD | WS_VISIBLE},
    {"msctls_progress32", CProgressDlg::IDC_PROGRESS_BAR, "", 7, 21, 172, 10, WS_CHILD | WS_VISIBLE},
    {"BUTTON", IDCANCEL, "Cancel", 68, 38, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
constexpr DialogTemplate kTemplates[] = {
    {CProgressDlg::IDD, "Progress", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 186, 58,
     "MS Sans Serif", 8, kItems},
};
const CDialogTemplateRegistration templates(kTemplates);

}  // namespace

// Sets up the timers without starting them. They repeat until stopped, so each handler has to stop
// its own timer when its phase is over.
CProgressDlg::CProgressDlg(CProgressTask* task, QWidget* parent) : CDialog(IDD, parent), task_(task) {
  startTimer_.setInterval(kStartDelayMs);
  pollTimer_.setInterval(kPollIntervalMs);
  cancelTimer_.setInterval(kCancelCheckMs);
  connect(&startTimer_, &QTimer::timeout, this, [this] { OnStartTimer(); });
  connect(&pollTimer_, &QTimer::timeout, this, [this] { OnPollTimer(); });
  connect(&cancelTimer_, &QTimer::timeout, this, [this] { OnCancelCheck(); });
}

CProgressDlg::~CProgressDlg() = default;

bool CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString title;
  // The title and the total are asked for before Start, so a job must be able to give both without
  // a running worker.
  task_->GetTitle(title);
  setWindowTitle(ToQString(title));
  if (auto* text = dynamic_cast<CStatic*>(GetDlgItem(IDC_PROGRESS_TEXT))) text->SetWindowText(title);
  if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(IDC_PROGRESS_BAR))) {
    // A total of 70000 becomes 65535 and a negative one becomes 0.
    bar->setRange(0, std::clamp(task_->GetTotal(), 0, kMaximumRange));
    bar->setValue(0);
  }
  startTimer_.start();
  return true;
}

void CProgressDlg::OnStartTimer() {
  // The timer is still running here, so a hidden dialog simply tries again 200 ms later.
  if (!isVisible()) return;
  startTimer_.stop();
  started_ = true;
  task_->Start();
  pollTimer_.start();
}

void CProgressDlg::OnPollTimer() {
  ++polls_;
  CString text;
  const int position = task_->GetProgress(text);
  if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(IDC_PROGRESS_BAR))) {
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
  }
  // Done must be tested before finished: a job that completed may report both, and the other order
  // would end it with IDCANCEL.
  if (task_->IsDone()) {
    pollTimer_.stop();
    EndDialog(static_cast<int>(IDOK));
    return;
  }
  if (task_->IsFinished()) {
    // The worker ended without finishing the work: nothing to wait for.
    pollTimer_.stop();
    EndDialog(static_cast<int>(IDCANCEL));
    return;
  }
  if (!text.empty()) {
    if (auto* status = dynamic_cast<CStatic*>(GetDlgItem(IDC_PROGRESS_TEXT))) status->SetWindowText(text);
  }
}

void CProgressDlg::OnCancel() {
  // A repeated Escape or click while waiting must not ask the job to cancel again.
  if (cancelling_) return;
  startTimer_.stop();
  // With polling stopped, a job that completes after the cancel can no longer end the dialog with
  // IDOK.
  pollTimer_.stop();
  if (!started_) {
    EndDialog(static_cast<int>(IDCANCEL));
    return;
  }
  cancelling_ = true;
  task_->Cancel();
  waitCursor_ = std::make_unique<CWaitCursor>();
  cancelTimer_.start();
}

void CProgressDlg::OnCancelCheck() {
  // The dialog stays open until the worker has finished, because the caller may delete the job
  // once DoModal returns.
  if (!task_->IsFinished()) return;
  cancelTimer_.stop();
  waitCursor_.reset();
  cancelling_ = false;
  EndDialog(static_cast<int>(IDCANCEL));
}
