/*
 * Runs a list of processes on one thread while other threads pause, stop or watch it. Resume
 * starts Run, which executes the processes from the current index on; they call back into
 * Interrupt, where a pause blocks them and a stop is reported. One condition variable serves both
 * sides of the pause: the worker announces that it is held or has ended, the controller that the
 * pause is lifted or a stop was requested.
 */
#include "kabrin/WorkerThread.h"

#include <chrono>
#include <exception>

CWorkerThread::~CWorkerThread() { StopAndJoin(); }

void CWorkerThread::StopAndJoin() {
  // The stop is set before the pause is lifted, so a held worker wakes to the stop and does not
  // resume its work.
  TerminateProcess();
  UnpauseThread();
  if (thread_.joinable()) thread_.join();
}

int CWorkerThread::AddProcess(CProcess* process) {
  std::lock_guard<std::mutex> lock(mutex_);
  processes_.Add(process);
  return processes_.GetSize() - 1;
}

void CWorkerThread::SetProcesses(CProcessPtrArray& processes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) return;
  processes_.Flush();
  for (int i = 0; i < processes.GetSize(); ++i) processes_.Add(processes.GetAt(i));
  current_.store(processes.GetCurrentIndex());
  processes_.SetFlags(processes.GetFlags());
  const bool deletes = processes.WillDelete();
  // With deletion off, the flush drops the pointers without freeing the processes that now belong
  // to the worker.
  processes.SetDelete(false);
  processes.Flush();
  processes.SetDelete(deletes);
}

void CWorkerThread::RemoveProcesses(CProcessPtrArray& processes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_.load()) return;
  processes.Flush();
  processes.SetDelete(true);
  for (int i = 0; i < processes_.GetSize(); ++i) processes.Add(processes_.GetAt(i));
  processes.SetCurrentIndex(current_.load());
  processes.SetFlags(processes_.GetFlags());
  processes_.SetDelete(false);
  processes_.Flush();
  processes_.SetDelete(true);
}

int CWorkerThread::GetNumProcesses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return processes_.GetSize();
}

void CWorkerThread::SetListener(CThreadListener* listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = listener;
}

int CWorkerThread::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) return 0;
  started_ = true;
  // Set before the thread exists, so that a pause requested right after Resume does not take the
  // worker for ended.
  running_.store(true);
  thread_ = std::thread(&CWorkerThread::Run, this);
  return 1;
}

void CWorkerThread::TerminateProcess() {
  {
    // Under the lock, so that a worker about to wait for a pause sees it.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  pauseChanged_.notify_all();
}

bool CWorkerThread::PauseThread(unsigned timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The request outlasts a timeout: a worker that reaches a check point later is still held until
  // UnpauseThread.
  paused_.store(true);
  return pauseChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [this] { return held_.load() || !running_.load(); });
}

void CWorkerThread::UnpauseThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_.store(false);
  }
  pauseChanged_.notify_all();
}

bool CWorkerThread::Interrupt(long /*index*/) {
  if (paused_.load() && !stop_.load()) {
    std::unique_lock<std::mutex> lock(mutex_);
    held_.store(true);
    pauseChanged_.notify_all();
    pauseChanged_.wait(lock, [this] { return !paused_.load() || stop_.load(); });
    held_.store(false);
  }
  return stop_.load();
}

std::string CWorkerThread::GetFailure() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

void CWorkerThread::Run() {
  bool allDone = true;
  try {
    CThreadListener* listener = nullptr;
    int count = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      listener = listener_;
      count = processes_.GetSize();
    }
    for (int i = current_.load(); i < count; ++i) {
      // Stored before the work, so after a stop or failure the index names the process that ended
      // the list.
      current_.store(i);
      if (stop_.load() || !processes_.GetAt(i)->Execute(*this, listener)) {
        allDone = false;
        break;
      }
    }
    // Three processes leave index 2, an empty list 0.
    if (allDone) current_.store(count > 0 ? count - 1 : 0);
  } catch (const std::exception& e) {
    allDone = false;
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = e.what();
  } catch (...) {
    allDone = false;
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = "unknown exception";
  }
  try {
    CleanupProcess();
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A failure of the list takes precedence over one in the cleanup.
    if (failure_.empty()) failure_ = "exception in cleanup";
  }
  finished_.store(allDone);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Changed under the lock, so PauseThread cannot miss it between testing its condition and
    // going to sleep.
    running_.store(false);
  }
  pauseChanged_.notify_all();
  // Set last, so whoever sees the exit also sees the final result.
  exited_.store(true);
}
