#pragma once
// The modal dialog every long batch job runs under: it starts the job
// (CProgressTask, engine/batch/ProgressTask.h) once its window shows, shows
// the job's progress once a second, lets the user cancel, and ends with IDOK
// when the job reports done or IDCANCEL otherwise. Callers use the job's
// results only after IDOK.
//
// Everything runs on timers: the window thread never sleeps.
//  - Start: 200 ms after the dialog opens (and only once it is visible) the
//    job starts and the once-a-second poll begins.
//  - Poll: the bar and the status line take the job's progress; a job done
//    ends the dialog with IDOK; a job finished without being done (its
//    worker failed) ends it with IDCANCEL, and its owner shows the job's
//    error text.
//  - Cancel (the button, Escape, the close button): the job is asked to
//    stop and the dialog checks every 200 ms, under the wait cursor, until
//    its worker has finished; then IDCANCEL. Cancelled before the job
//    started, the dialog ends at once and the job never starts.
// The bar's range is the job's total, at most 65535.
//
// Template 140, kept in code: text 1091, progress bar 1043, Cancel (2).
// The dialog never deletes the job; the caller does, after DoModal.

#include <QTimer>
#include <memory>

#include "engine/batch/ProgressTask.h"
#include "mfcgui/Dialog.h"
#include "workstation/services/WaitCursor.h"

class CProgressDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 140;
  static constexpr UINT IDC_PROGRESS_BAR = 1043;
  static constexpr UINT IDC_PROGRESS_TEXT = 1091;
  static constexpr int kStartDelayMs = 200;
  static constexpr int kPollIntervalMs = 1000;
  static constexpr int kCancelCheckMs = 200;
  static constexpr int kMaximumRange = 65535;

  CProgressDlg(CProgressTask* task, QWidget* parent);
  ~CProgressDlg() override;

  bool OnInitDialog() override;
  void OnCancel() override;

  // How many polls ran (for tests: a job done within the first second ends
  // at the first).
  int GetPollCount() const { return polls_; }
  bool IsCancelling() const { return cancelling_; }

 private:
  void OnStartTimer();
  void OnPollTimer();
  void OnCancelCheck();

  CProgressTask* task_;
  QTimer startTimer_;
  QTimer pollTimer_;
  QTimer cancelTimer_;
  bool started_ = false;
  bool cancelling_ = false;
  int polls_ = 0;
  std::unique_ptr<CWaitCursor> waitCursor_;
};
