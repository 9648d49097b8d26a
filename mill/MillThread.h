#pragma once
// The worker that runs milling processes, and the listener that passes its
// reports on to the program.

#include <atomic>
#include <cstdint>

#include "kabrin/ThreadListener.h"
#include "kabrin/WorkerThread.h"

class CMillHardware;

// Codes of the reports, as the program's event loop may number them.
enum : unsigned {
  WM_MILL_PROGRESS = 0x0C02,
  WM_MILL_ERROR = 0x0C04,
  WM_MILL_COMPLETE = 0x0C08,
};

// Errors reported to the listener.
enum : long {
  MILL_ERROR_INTERLOCK_OPEN = 240,
  MILL_ERROR_Z_HOME = 241,
  MILL_ERROR_TRANSPORT_HOME = 242,
};

// Progress of the running process in percent. Shared by the processes and
// read by other threads, so it is held atomically and handed on by value.
struct CutThreadInfo {
  CutThreadInfo() = default;
  CutThreadInfo(const CutThreadInfo& other) : percentComplete(other.percentComplete.load()) {}
  CutThreadInfo& operator=(const CutThreadInfo& other) {
    if (this != &other) percentComplete.store(other.percentComplete.load());
    return *this;
  }
  int32_t Percent() const { return percentComplete.load(); }

  std::atomic<int32_t> percentComplete{0};
};

// What receives the reports: the program adapts it to its own event loop.
// Called on the worker thread; an error report is handled before the worker
// goes on.
class CMillListenerSink {
 public:
  virtual ~CMillListenerSink() = default;
  virtual void OnMillProgress(CutThreadInfo info) = 0;
  virtual void OnMillError(long code, long extra) = 0;
  virtual void OnMillComplete(long value) = 0;
};

class CMillThreadListener : public CThreadListener {
 public:
  // No sink: reports reach nobody.
  explicit CMillThreadListener(CMillListenerSink* sink = nullptr) : sink_(sink) {}
  CMillThreadListener(const CMillThreadListener& other) : CThreadListener(), sink_(other.sink_.load()) {}
  CMillThreadListener& operator=(const CMillThreadListener& other) {
    sink_.store(other.sink_.load());
    return *this;
  }

  using CThreadListener::Update;
  virtual void SignalError(long code, long extra);
  virtual void SignalComplete(long value);
  virtual void Update(CutThreadInfo& info);

  // Sets the sink; answers the previous one.
  CMillListenerSink* SetListenerSink(CMillListenerSink* sink) { return sink_.exchange(sink); }
  CMillListenerSink* GetListenerSink() const { return sink_.load(); }

 private:
  std::atomic<CMillListenerSink*> sink_;
};

// The mill's worker: its interrupt also fires while the machine's safety
// interlock is open. Its stop request reaches the waits inside a step of the
// bound hardware.
class CMillThread : public CWorkerThread {
 public:
  CMillThread() = default;
  ~CMillThread() override;

  // Binds the hardware (not owned; null for none).
  void SetHardware(CMillHardware* hardware);
  CMillHardware* GetHardware() const { return hardware_.load(); }

  bool Interrupt(long index) override;

 private:
  std::atomic<CMillHardware*> hardware_{nullptr};
};
