#pragma once
// Clocks behind the precise waits: the real monotonic clock and a fake one
// whose time only moves when somebody waits on it.

#include <atomic>
#include <cstdint>

namespace pellock {

class CClock {
 public:
  virtual ~CClock() = default;
  // Microseconds since an arbitrary start, never going back.
  virtual uint64_t NowMicroseconds() = 0;
  // Returns no earlier than the given number of microseconds from now.
  virtual void WaitMicroseconds(uint64_t micros) = 0;
};

// The monotonic clock. Waits below about a millisecond spin on the clock, so
// that they hold down to tens of microseconds; longer ones sleep first and
// spin the rest.
class CRealClock : public CClock {
 public:
  uint64_t NowMicroseconds() override;
  void WaitMicroseconds(uint64_t micros) override;
};

// The one process-wide real clock.
CClock& RealClock();

// Time that advances only by the waits made on it; no wait takes real time.
// Safe to share between threads.
class CFakeClock : public CClock {
 public:
  uint64_t NowMicroseconds() override { return now_.load(); }
  void WaitMicroseconds(uint64_t micros) override {
    now_.fetch_add(micros);
    waits_.fetch_add(1);
  }
  // Moves time forward without counting a wait.
  void Advance(uint64_t micros) { now_.fetch_add(micros); }
  // Number of waits made so far.
  uint64_t WaitCount() const { return waits_.load(); }

 private:
  std::atomic<uint64_t> now_{0};
  std::atomic<uint64_t> waits_{0};
};

}  // namespace pellock
