#pragma once
// The contract between a long batch job and the progress dialog that drives
// it. The job works on a worker thread of its own; the dialog, on the
// user-interface thread, reads the title and the total once, starts the
// job, polls its progress and whether it is done, and on Cancel asks it to
// stop and waits until its worker has finished. Every operation is safe to
// call while the worker runs.
//
// States: created -> running (Start) -> done and finished; cancelled and
// finished; or finished without being done when the work failed (its
// worker could not start, or the work stopped on an error, whose text
// GetErrorText keeps for the job's owner to show).

#include "mfc/MfcTypes.h"

class CProgressTask {
 public:
  virtual ~CProgressTask() = default;

  // The range of the progress bar.
  virtual int GetTotal() = 0;
  // Starts the work.
  virtual void Start() = 0;
  // Asks the work to stop.
  virtual void Cancel() = 0;
  // The current position; the text for the dialog's status line.
  virtual int GetProgress(CString& text) = 0;
  virtual int GetStatusCode() = 0;
  // The work ran to its end without being cancelled.
  virtual bool IsDone() = 0;
  // The worker has ended, successfully or not.
  virtual bool IsFinished() = 0;
  // The dialog's caption and first status text.
  virtual void GetTitle(CString& title) = 0;
  // Why the work ended without being done; empty when it did not fail.
  virtual CString GetErrorText() = 0;

 protected:
  CProgressTask() = default;
  CProgressTask(const CProgressTask&) = default;
  CProgressTask& operator=(const CProgressTask&) = default;
};
