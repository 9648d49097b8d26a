// The sheet-by-sheet job on its worker thread (see BatchProcess.h).

#include "engine/batch/BatchProcess.h"

#include <exception>
#include <system_error>

#include "engine/batch/BatchTexts.h"
#include "engine/batch/PackedSheet.h"
#include "kabrin/ThreadPriority.h"
#include "mfc/StringFormat.h"

// A std::thread destroyed while joinable ends the program, so the worker is joined here at the
// latest. After a job's own StopAndJoin there is nothing left to join.
CBatchProcess::~CBatchProcess() { StopAndJoin(); }

void CBatchProcess::StopAndJoin() {
  {
    CSingleLock lock(m_lock);
    m_bCancel = true;
  }
  // Joined with m_lock released: the worker still needs the lock for IsCancelled and SetFinished,
  // so waiting under it would deadlock.
  if (m_worker.joinable()) m_worker.join();
}

int CBatchProcess::GetTotal() {
  CSingleLock lock(m_lock);
  return m_pCurrentSheet != nullptr ? m_pCurrentSheet->GetTileCount() : 0;
}

void CBatchProcess::Start() {
  std::thread previous;
  {
    CSingleLock lock(m_lock);
    if (m_worker.joinable() && !m_bFinished) return;  // the earlier run still works
    // A finished worker stays joinable until it is joined. Moving it out leaves m_worker empty,
    // since assigning a new thread to a joinable one would end the program.
    previous = std::move(m_worker);
  }
  // A finished worker only has its return left; it takes no lock any more.
  if (previous.joinable()) previous.join();

  CSingleLock lock(m_lock);
  m_nProgressIndex = 0;
  m_bCancel = false;
  m_bDone = false;
  m_bFinished = false;
  m_bFailed = false;
  m_sErrorText.clear();
  try {
    // The thread is created under m_lock, so its own locked calls wait until Start is through with
    // the flags and m_worker.
    m_worker = std::thread(&CBatchProcess::WorkerMain, this);
  } catch (const std::system_error& error) {
    // Without a worker nothing on this path would call SetFinished, and a caller polling
    // IsFinished would wait forever.
    m_bFinished = true;
    m_bFailed = true;
    m_sErrorText = mfc::FormatString(batchtext::kWorkerNotStarted, error.what());
  }
}

void CBatchProcess::Cancel() {
  CSingleLock lock(m_lock);
  m_bCancel = true;
}

int CBatchProcess::GetProgress(CString& text) {
  CSingleLock lock(m_lock);
  text = mfc::FormatString(batchtext::kCreatingItem, m_nProgressIndex + 1);
  return m_nProgressIndex;
}

bool CBatchProcess::IsDone() {
  CSingleLock lock(m_lock);
  return m_bDone;
}

bool CBatchProcess::IsFinished() {
  CSingleLock lock(m_lock);
  return m_bFinished;
}

void CBatchProcess::GetTitle(CString& title) {
  CSingleLock lock(m_lock);
  title = m_pCurrentSheet != nullptr ? m_pCurrentSheet->GetTitle() : CString();
}

CString CBatchProcess::GetErrorText() {
  CSingleLock lock(m_lock);
  return m_sErrorText;
}

void CBatchProcess::SetProgressIndex(int index) { StoreProgressIndex(index); }

void CBatchProcess::StoreProgressIndex(int index) {
  CSingleLock lock(m_lock);
  m_nProgressIndex = index;
}

void CBatchProcess::Run() {
  ProcessSheet();
  EndRun();
}

void CBatchProcess::EndRun() {
  bool complete = false;
  {
    CSingleLock lock(m_lock);
    complete = !m_bCancel && !m_bFailed;
  }
  // A cancellation that comes now is too late: the work is complete.
  if (complete) CommitRun();
  CSingleLock lock(m_lock);
  // CommitRun ran without the lock and may have called Fail, so m_bFailed is read again. If
  // CommitRun throws, this line is skipped and m_bDone keeps the false from Start.
  m_bDone = complete && !m_bFailed;
}

void CBatchProcess::SetCurrentSheet(CBasePackedSheet* sheet) {
  CSingleLock lock(m_lock);
  m_pCurrentSheet = sheet;
}

CBasePackedSheet* CBatchProcess::GetCurrentSheet() {
  CSingleLock lock(m_lock);
  return m_pCurrentSheet;
}

bool CBatchProcess::IsCancelled() {
  CSingleLock lock(m_lock);
  return m_bCancel;
}

void CBatchProcess::SetFinished() {
  CSingleLock lock(m_lock);
  m_bFinished = true;
}

void CBatchProcess::Fail(const CString& text) {
  CSingleLock lock(m_lock);
  m_bFailed = true;
  m_bDone = false;
  // The line break goes only between texts: none before the first, and no second one when the
  // earlier text already ends in a break.
  if (!m_sErrorText.empty() && m_sErrorText.back() != '\n') m_sErrorText += '\n';
  m_sErrorText += text;
}

bool CBatchProcess::HasFailed() {
  CSingleLock lock(m_lock);
  return m_bFailed;
}

void CBatchProcess::WorkerMain() {
  kabrin::SetCurrentThreadPriority(kabrin::ThreadPriority::kHighest);
  try {
    BeginRun();
    Run();
  } catch (const std::exception& error) {
    Fail(mfc::FormatString(batchtext::kJobStopped, error.what()));
  } catch (...) {
    Fail(mfc::FormatString(batchtext::kJobStopped, "unknown error"));
  }
  // Comes last on the normal and the failing path, so whoever sees IsFinished return true can read
  // a settled m_bDone and error text.
  SetFinished();
}
