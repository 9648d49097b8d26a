#pragma once
// Precise waits in milliseconds and microseconds over a clock.

#include "pellock/Clock.h"

class CPerformanceTimer {
 public:
  // Waits on the real clock.
  CPerformanceTimer() : clock_(&pellock::RealClock()) {}
  explicit CPerformanceTimer(pellock::CClock& clock) : clock_(&clock) {}
  virtual ~CPerformanceTimer() = default;

  void MillisecondDelay(unsigned long millis) { clock_->WaitMicroseconds(static_cast<uint64_t>(millis) * 1000); }
  void MicrosecondDelay(unsigned long micros) { clock_->WaitMicroseconds(micros); }

  pellock::CClock& Clock() const { return *clock_; }

 private:
  pellock::CClock* clock_;
};
