#pragma once
// For tests: a mill of a given model on the simulated machine, started.

#include <memory>

#include "mill/MillHardware.h"
#include "mill/SimulatedMachineBus.h"

namespace tornvik_testing {

inline std::unique_ptr<CMillHardware> StartSimulatedMill(CSimulatedMachineBus& machine, pellock::CClock& clock,
                                                        short model) {
  machine.SetMemoryWord(CMillHardware::kLayoutAddress, CMillHardware::kLayoutMarker);
  machine.SetMemoryWord(CMillHardware::kModelAddress, static_cast<uint16_t>(model));
  auto hw = std::make_unique<CMillHardware>(new CMillCircuitBoard(machine, clock, 0x308), true);
  hw->SetConfigStore(nullptr);
  hw->Initialize();
  return hw;
}

}  // namespace tornvik_testing
