#pragma once
// Mills for tests and benchmarks, with no machine attached. Both take the
// guard band and cutter diameter they are given and a table plane of the
// test's choosing, z = planeA x + planeB y (mm).

#include "mill/MillHardware.h"
#include "mill/NullHardware.h"
#include "mill/SimulatedMachineBus.h"
#include "pellock/Clock.h"

// The simulated mill (model 5811: a small mill that does not reverse right
// feet; 80, 40 and 63 steps per millimetre).
class CTestMillHardware : public CNullHardware {
 public:
  explicit CTestMillHardware(short guardBand = 9, double cutterMM = 38.1) : CNullHardware(new CMillCircuitBoard(), true) {
    SetConfigStore(nullptr);
    Initialize();
    SetGuardBand(guardBand);
    SetCutHeadMM(cutterMM);
  }
  double EvalCalPlane(double x, double y) override { return planeA * x + planeB * y; }
  double planeA = 0.0;
  double planeB = 0.0;
};

// A full-size mill (model 5011) on a simulated machine; like every
// full-size mill it reverses right feet.
struct SimulatedMachine {
  CSimulatedMachineBus machine;
  pellock::CFakeClock clock;
};
class CLargeTestMill : private SimulatedMachine, public CMillHardware {
 public:
  explicit CLargeTestMill(short guardBand = 9, double cutterMM = 38.1)
      : CMillHardware(new CMillCircuitBoard(machine, clock, 0x308), true) {
    machine.SetMemoryWord(kLayoutAddress, kLayoutMarker);
    machine.SetMemoryWord(kModelAddress, 5011);
    SetConfigStore(nullptr);
    Initialize();
    SetGuardBand(guardBand);
    SetCutHeadMM(cutterMM);
  }
  double EvalCalPlane(double x, double y) override { return planeA * x + planeB * y; }
  double planeA = 0.0;
  double planeB = 0.0;
};
