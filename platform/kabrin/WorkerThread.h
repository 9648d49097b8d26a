#pragma once
// A worker thread that runs a list of processes once, in order.
//
// The worker is created suspended; Resume starts it. Stopping and pausing
// are cooperative: processes call Interrupt at their check points, where a
// pause holds the worker until it is lifted and a stop request answers true.
// No exception leaves the thread: one thrown by a process ends the list and
// is kept as text. The destructor asks the list to stop, lifts any pause and
// joins the thread before the processes are freed.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "kabrin/Interrupt.h"
#include "kabrin/Process.h"
#include "kabrin/ThreadListener.h"

class CWorkerThread : public CInterrupt {
 public:
  CWorkerThread() = default;
  ~CWorkerThread() override;
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  // Takes the process over; answers its index in the list.
  int AddProcess(CProcess* process);
  // Takes over every process of the list, its current index and its flags;
  // the list is left empty. Refused (nothing moves) once the worker started.
  void SetProcesses(CProcessPtrArray& processes);
  // Moves the processes out into the list, which then owns them; the list's
  // current index is the process that ran last (or was to run next). Refused
  // while the worker runs.
  void RemoveProcesses(CProcessPtrArray& processes);
  int GetNumProcesses() const;
  void SetListener(CThreadListener* listener);

  // Starts the thread: 1 when started, 0 when it was started before.
  int Resume();
  // True from Resume until the list has ended.
  bool IsRunning() const { return running_.load(); }
  // True when every process of the list ran to success.
  bool WasFinished() const { return finished_.load(); }
  // Asks the list to stop at its next check point.
  void TerminateProcess();
  // True once the thread has ended.
  bool ExitSignalled() const { return exited_.load(); }

  // Holds the worker at its next check point. Waits up to timeoutMs for the
  // worker to get there; true when it is held (or not running at all).
  bool PauseThread(unsigned timeoutMs = 2000);
  void UnpauseThread();
  bool IsPaused() const { return paused_.load(); }

  // Check point of the running processes: waits while paused; true when a
  // stop was requested.
  bool Interrupt(long index) override;

  // The stop request itself, for waits below the processes that cannot be
  // given the interrupt.
  const std::atomic<bool>& StopFlag() const { return stop_; }

  // Text of an exception that ended the list, empty when none.
  std::string GetFailure() const;

 protected:
  // Asks the list to stop, lifts any pause and waits for the thread to end.
  // Derived workers call it first in their destructors, so that the thread
  // never runs on a half-destroyed object.
  void StopAndJoin();
  // Runs on the worker thread after the list has ended.
  virtual void CleanupProcess() {}
  bool StopRequested() const { return stop_.load(); }

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable pauseChanged_;
  CProcessPtrArray processes_;
  CThreadListener* listener_ = nullptr;
  std::thread thread_;
  bool started_ = false;
  std::atomic<bool> running_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> exited_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> held_{false};
  std::atomic<int> current_{0};
  std::string failure_;
};
