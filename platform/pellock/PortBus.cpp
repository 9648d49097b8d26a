/*
 * Keeps the process-wide default port bus in an atomic pointer, where null stands for the shared
 * null bus.
 */
#include "pellock/PortBus.h"

#include <atomic>

namespace pellock {

namespace {
std::atomic<CPortBus*> g_defaultBus{nullptr};
}

CPortBus& NullBus() {
  static CNullBus bus;
  return bus;
}

CPortBus& DefaultPortBus() {
  CPortBus* bus = g_defaultBus.load();
  return bus != nullptr ? *bus : NullBus();
}

void SetDefaultPortBus(CPortBus* bus) { g_defaultBus.store(bus); }

}  // namespace pellock
