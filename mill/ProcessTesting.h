#pragma once
// For tests of the milling processes: a mill on the simulated machine with
// a fake clock, a listener sink that records, an interrupt that stops on
// cue, and a step delay that records every step.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kabrin/Interrupt.h"
#include "mill/AnalyticTestFoot.h"
#include "mill/CutOrientation.h"
#include "mill/Mill.h"
#include "mill/SimulatedMachineBus.h"
#include "mill/SimulatedMillTesting.h"
#include "mill/StepDelay.h"
#include "pellock/Clock.h"

namespace tornvik_testing {

class CRecordingSink : public CMillListenerSink {
 public:
  void OnMillProgress(CutThreadInfo info) override {
    progress.push_back(info.Percent());
    const int count = progressCount.fetch_add(1) + 1;
    if (onProgress) onProgress(count);
  }
  void OnMillError(long code, long extra) override {
    errors.push_back({code, extra});
    if (onError) onError();
  }
  void OnMillComplete(long value) override { completions.push_back(value); }
  std::vector<int> progress;
  std::vector<std::pair<long, long>> errors;
  std::vector<long> completions;
  std::function<void()> onError;
  // Called on the reporting thread with the number of reports so far.
  std::function<void(int)> onProgress;
  // Read by other threads while the worker reports.
  std::atomic<int> progressCount{0};
};

// Answers false `calmCalls` times, then true (never, when negative).
class CScriptedInterrupt : public CInterrupt {
 public:
  explicit CScriptedInterrupt(long calmCalls = -1) : calm_(calmCalls) {}
  // Answers true once `condition` holds.
  explicit CScriptedInterrupt(std::function<bool()> condition) : calm_(-1), condition_(std::move(condition)) {}
  bool Interrupt(long index) override {
    indices.push_back(index);
    if (condition_) return condition_();
    if (calm_ < 0) return false;
    if (calm_ == 0) return true;
    --calm_;
    return false;
  }
  std::vector<long> indices;

 private:
  long calm_;
  std::function<bool()> condition_;
};

struct RecordedStep {
  unsigned char request;
  unsigned char mask;
  int kind;
  bool operator==(const RecordedStep&) const = default;
};

class CRecordingStepDelay : public CBaseStepDelay {
 public:
  explicit CRecordingStepDelay(pellock::CClock& clock) : CBaseStepDelay(SteppingModeInfo{}, clock) {}
  void Delay(CMillHardware&, unsigned char request, unsigned char mask, const int32_t*, int kind) override {
    steps.push_back({request, mask, kind});
    if (onStep) onStep();
  }
  std::vector<RecordedStep> steps;
  std::function<void()> onStep;
};

// A spindle sensor that reads a set speed.
class CSetSpeedLoad : public CMotorLoad {
 public:
  explicit CSetSpeedLoad(unsigned char rpm) : rpm_(rpm) {}
  unsigned char ReadRPM() override { return rpm_; }

 private:
  unsigned char rpm_;
};

// A started mill of the given model on the simulated machine, its transport
// at home, reporting to `sink`.
struct SimulatedMillRig {
  explicit SimulatedMillRig(short model = 4010) {
    mill = std::make_unique<CMill>(StartSimulatedMill(machine, clock, model).release(), true);
    mill->SetListenerSink(&sink);
  }
  CMillHardware& Hardware() { return *mill->GetHardware(); }
  // A spindle that reaches its nominal speed at once.
  void SpindleAtSpeed() { delete Hardware().InsertMotorLoad(new CSetSpeedLoad(Hardware().GetNominalRPM())); }
  // Installs a recording step delay in the hardware and lends it.
  CRecordingStepDelay& RecordSteps() {
    auto* delay = new CRecordingStepDelay(clock);
    Hardware().InsertStepDelay(delay);
    return *delay;
  }

  CSimulatedMachineBus machine;
  pellock::CFakeClock clock;
  CRecordingSink sink;
  std::unique_ptr<CMill> mill;
};

// A small analytic foot on the simulated machine, its negative grid built,
// with a spindle that comes up at once.
struct SmallFootMillRig : SimulatedMillRig {
  explicit SmallFootMillRig(short side = 0, int outlinePoints = 40) {
    AnalyticShape shape;
    shape.across = 100;
    shape.along = 150;
    shape.centreY = 100;
    shape.points = outlinePoints;
    mill->SetFootBuilder(new CAnalyticTestFoot(side, shape));
    mill->SetMinThickness(20);
    mill->SetCutOrientation(new CNegativeCut);
    SpindleAtSpeed();
  }
};

}  // namespace tornvik_testing
