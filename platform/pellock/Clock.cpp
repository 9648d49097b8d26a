#include "pellock/Clock.h"

#include <chrono>
#include <thread>

namespace pellock {

namespace {
// Below this a sleep is too coarse; the rest of every wait is spun.
constexpr uint64_t kSpinMicroseconds = 1000;
}

uint64_t CRealClock::NowMicroseconds() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void CRealClock::WaitMicroseconds(uint64_t micros) {
  const uint64_t end = NowMicroseconds() + micros;
  if (micros > kSpinMicroseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(micros - kSpinMicroseconds));
  }
  while (NowMicroseconds() < end) {
  }
}

CClock& RealClock() {
  static CRealClock clock;
  return clock;
}

}  // namespace pellock
