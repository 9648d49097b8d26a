#pragma once
// Jobs that work sheet by sheet on a worker thread of their own while the
// progress dialog polls them (the contract is CProgressTask).
//
// CBatchProcess keeps everything the dialog reads (current sheet, progress
// index, the cancel, done and finished flags, the error text) under one
// critical section; every public operation holds it for its whole
// duration, and no other lock is taken while it is held. A job derives from
// it and supplies ProcessSheet: the work for the current sheet, which calls
// SetProgressIndex before each tile and looks at IsCancelled after it, so a
// cancellation takes effect between two tiles.
//
// Start runs the job on a new worker thread (highest priority where the
// process may raise it): Run, then SetFinished. No exception leaves the
// worker: one thrown by the work ends the run, its text is appended to the
// error text and the job is finished without being done. A job fails the
// same way when its work calls Fail (its text appended too; earlier texts
// are kept). A worker that cannot be created leaves the job finished and
// not done, with the reason in the error text.
//
// The task owns its worker: the destructor asks it to stop and waits for
// it, so a task is never freed under a running worker. Jobs call
// StopAndJoin first in their own destructors, so the worker never runs on a
// half-destroyed job.

#include <thread>

#include "engine/batch/ProgressTask.h"
#include "mfc/CriticalSection.h"
#include "mfc/MfcTypes.h"

class CBasePackedSheet;

class CBatchProcess : public CProgressTask {
 public:
  CBatchProcess() = default;
  ~CBatchProcess() override;
  CBatchProcess(const CBatchProcess&) = delete;
  CBatchProcess& operator=(const CBatchProcess&) = delete;

  // ---- the progress task ---------------------------------------------------------
  // The tile count of the current sheet, 0 without one.
  int GetTotal() override;
  // Clears the flags and the error text and starts the worker. Refused (no
  // effect) while an earlier run's worker has not finished.
  void Start() override;
  void Cancel() override;
  // "Creating item n" with n = progress index + 1; the progress index.
  int GetProgress(CString& text) override;
  int GetStatusCode() override { return 0; }
  bool IsDone() override;
  bool IsFinished() override;
  // The current sheet's title, or an empty text.
  void GetTitle(CString& title) override;
  CString GetErrorText() override;

  // ---- the work --------------------------------------------------------------------
  // The job's work for the current sheet.
  virtual void ProcessSheet() = 0;
  virtual void SetProgressIndex(int index);
  // Processes the current sheet (set by the caller before Start); done
  // unless cancelled or failed.
  virtual void Run();

  void SetCurrentSheet(CBasePackedSheet* sheet);
  CBasePackedSheet* GetCurrentSheet();
  bool IsCancelled();
  void SetFinished();
  // Appends the text (on a line of its own) to the error text; the run
  // will end without being done.
  void Fail(const CString& text);
  bool HasFailed();

 protected:
  // Asks the worker to stop and waits for it to end.
  void StopAndJoin();
  // Ends a run: when it was neither cancelled nor failed, CommitRun hands
  // the results over, and then the job is done.
  void EndRun();
  // Called on the worker at the end of a run that was neither cancelled nor
  // failed, before the job is marked done: a job that keeps its results
  // aside while it works (so that a cancelled or failed run leaves the
  // sheets as they were) hands them to the sheets here. Nothing by default.
  virtual void CommitRun() {}
  // Called on the worker before Run: a job drops what an earlier run that
  // did not complete kept aside. Nothing by default.
  virtual void BeginRun() {}
  // For runs that derive their own index from the tile of a sheet.
  void StoreProgressIndex(int index);

  CCriticalSection m_lock;

 private:
  // The worker thread's function.
  void WorkerMain();

  CBasePackedSheet* m_pCurrentSheet = nullptr;  // borrowed
  int32_t m_nProgressIndex = 0;
  bool m_bCancel = false;
  bool m_bDone = false;
  bool m_bFinished = false;
  bool m_bFailed = false;
  CString m_sErrorText;
  std::thread m_worker;
};
