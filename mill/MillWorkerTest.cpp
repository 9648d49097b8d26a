/*
 * Tests the mill together with its worker: setting a list, starting, stopping, resuming and
 * destroying it. The first tests use tiny processes whose runs can be counted; the later ones run
 * a whole milling job on the simulated machine. For those, a rig logs the model's step counts
 * beside the machine's position at each step, and the tests compare the log with paths computed
 * again. Work runs on the worker thread, so the tests wait until the mill is idle before they read
 * the log.
 */
#include "mill/Mill.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "mill/AnalyticTestFoot.h"
#include "mill/BackAndForthProcess.h"
#include "mill/CutOrientation.h"
#include "mill/CutPathProcess.h"
#include "mill/MillData.h"
#include "mill/MillingStrategies.h"
#include "mill/ProcessTesting.h"
#include "mill/TestMillHardware.h"

namespace {

using tornvik_testing::CAnalyticTestFoot;
using tornvik_testing::SimulatedMillRig;

// The limit is real time from the steady clock, not the rig's own clock. The condition is asked
// again after the loop, so one met during the last sleep still counts.
bool WaitFor(const std::function<bool()>& condition, int seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

// A process that runs its work until the interrupt answers true.
class CLoopProcess : public CProcess {
 public:
  explicit CLoopProcess(std::function<void()> work = [] {}) : work_(std::move(work)) {}
  // Never answers true: it can end only through the interrupt, so it keeps the mill busy until a
  // stop and leaves the list unfinished.
  bool Execute(CInterrupt& interrupt, CThreadListener*) override {
    for (long i = 0; !interrupt.Interrupt(i); ++i) work_();
    return false;
  }
  bool Resume() override { return false; }
  CString GetName() override { return "CLoopProcess"; }

 private:
  std::function<void()> work_;
};

// Succeeds at once. The counter may be null; otherwise it shows how often processes of this kind
// have run.
class CQuickProcess : public CProcess {
 public:
  explicit CQuickProcess(std::atomic<int>* runs = nullptr) : runs_(runs) {}
  bool Execute(CInterrupt&, CThreadListener*) override {
    if (runs_ != nullptr) runs_->fetch_add(1);
    return true;
  }
  bool Resume() override { return false; }
  CString GetName() override { return "CQuickProcess"; }

 private:
  std::atomic<int>* runs_;
};

TEST(Mill, OriginsComeFromTheOrientation) {
  for (bool large : {false, true}) {
    CMillHardware* hardware = large ? static_cast<CMillHardware*>(new CLargeTestMill) : new CTestMillHardware;
    // Set before the mill exists, so both origins are settled when the orientation picks one of
    // them.
    hardware->UpdateOrigin1(CLongPoint3d{100, 200, 300});
    CMill mill(hardware, true);
    CLongPoint3d origin{7, 8, 9};
    mill.GetCurrentOrigin(origin);
    EXPECT_EQ(origin, (CLongPoint3d{7, 8, 9})) << "untouched without an orientation";
    mill.SetFootBuilder(new CAnalyticTestFoot(1));
    mill.SetCutOrientation(new CNegativeCut);
    mill.GetCurrentOrigin(origin);
    CLongPoint3d expected;
    if (large) {
      hardware->GetOrigin2(expected);  // a right foot on a machine that reverses it
    } else {
      hardware->GetOrigin1(expected);
    }
    EXPECT_EQ(origin, expected) << large;
    CDoublePoint3d mm;
    mill.GetOrigin(1, mm);
    // Counts become millimetres by division, so the step size here is a number of steps per
    // millimetre: at 50, the 100 counts would give 2.
    EXPECT_DOUBLE_EQ(mm.x, 100 / hardware->DeltaXStepSize());
    EXPECT_DOUBLE_EQ(mm.y, 200 / hardware->DeltaYStepSize());
  }
}

TEST(Mill, WorkerOperationsWhileIdleAndBusy) {
  SimulatedMillRig rig;
  CMill& mill = *rig.mill;
  EXPECT_FALSE(mill.IsBusy());
  EXPECT_FALSE(mill.IsInterlocked());
  CMillThread* before = mill.GetMillThread();
  EXPECT_EQ(mill.TerminateMillingNoResume(), 1);
  EXPECT_NE(mill.GetMillThread(), before) << "an idle mill gets a new worker";
  EXPECT_EQ(mill.SetProcess(new CQuickProcess), 1);

  CProcessPtrArray list;
  // The looping process comes first, so the mill is certain to be busy during all the refused
  // calls below.
  list.Add(new CLoopProcess);
  list.Add(new CQuickProcess);
  EXPECT_EQ(mill.SetProcessing(list), 2);
  EXPECT_EQ(list.GetSize(), 0) << "the worker took the processes over";
  EXPECT_EQ(mill.StartMilling(), 1);
  EXPECT_TRUE(mill.IsBusy());
  CProcessPtrArray more;
  more.Add(new CQuickProcess);
  EXPECT_EQ(mill.SetProcessing(more), -1);
  // A refused process is not taken over, so the unique pointer frees it at the end of the test.
  auto refused = std::make_unique<CQuickProcess>();
  EXPECT_EQ(mill.SetProcess(refused.get()), -1) << "refused; the caller keeps it";
  EXPECT_EQ(mill.StartMilling(), -1);
  EXPECT_EQ(mill.ResumePreviousMilling(), -1);
  EXPECT_EQ(mill.TerminateMilling(), 1);
  // The stop may answer before the worker has ended, so the test waits before it looks at the
  // machine.
  EXPECT_TRUE(WaitFor([&] { return !mill.IsBusy(); }));
  EXPECT_TRUE(mill.CouldResume());
  EXPECT_TRUE(rig.Hardware().ZHomed()) << "brought to rest";
  // The latch bit is set when the motor is off, so a value other than zero is the resting state.
  EXPECT_NE(rig.machine.OutputLatch() & CMillHardware::kLatchCutMotor, 0);
}

TEST(Mill, ShortListThatEndsBeforeTheStartCheckCountsAsStarted) {
  SimulatedMillRig rig;
  std::atomic<int> runs{0};
  // Twenty rounds give the worker many chances to finish its one process before the start looks at
  // it. Whichever comes first, the answer must be 1.
  for (int i = 0; i < 20; ++i) {
    CProcessPtrArray list;
    list.Add(new CQuickProcess(&runs));
    ASSERT_EQ(rig.mill->SetProcessing(list), 1);
    EXPECT_EQ(rig.mill->StartMilling(), 1);
    // A busy mill would refuse the next round's list with -1.
    EXPECT_TRUE(WaitFor([&] { return !rig.mill->IsBusy(); }));
  }
  EXPECT_EQ(runs.load(), 20);
  EXPECT_FALSE(rig.mill->CouldResume());
  EXPECT_EQ(rig.mill->ResumePreviousMilling(), 0) << "a finished list has nothing to resume";
}

TEST(Mill, ResumeRunsTheListAgainFromTheProcessBeforeTheStop) {
  SimulatedMillRig rig;
  std::atomic<int> runs{0};
  std::atomic<bool> loop{true};
  CProcessPtrArray list;
  list.Add(new CQuickProcess(&runs));
  list.Add(new CQuickProcess(&runs));
  // Loops until stopped the first time; passes at once the second time.
  class CStopOnce : public CProcess {
   public:
    explicit CStopOnce(std::atomic<bool>* loop) : loop_(loop) {}
    bool Execute(CInterrupt& interrupt, CThreadListener*) override {
      // The exchange answers true on the first run only, which then loops until stopped. On the
      // resumed run it answers false and the process passes at once.
      if (!loop_->exchange(false)) return true;
      while (!interrupt.Interrupt(0)) std::this_thread::yield();
      return false;
    }
    bool Resume() override { return false; }
    CString GetName() override { return "CStopOnce"; }

   private:
    std::atomic<bool>* loop_;
  };
  list.Add(new CStopOnce(&loop));
  list.Add(new CQuickProcess(&runs));
  rig.mill->SetProcessing(list);
  ASSERT_EQ(rig.mill->StartMilling(), 1);
  // Two runs mean that both quick processes ahead of the looping one are done, so the stop cannot
  // cut them off.
  ASSERT_TRUE(WaitFor([&] { return runs.load() == 2; }));
  rig.mill->TerminateMilling();
  ASSERT_TRUE(WaitFor([&] { return !rig.mill->IsBusy(); }));
  ASSERT_EQ(runs.load(), 2);
  EXPECT_EQ(rig.mill->ResumePreviousMilling(), 1);
  ASSERT_TRUE(WaitFor([&] { return !rig.mill->IsBusy(); }));
  // The list is quick, quick, stop-once, quick, and it stopped at index 2. Resuming at index 1
  // adds one run, the stop-once process now passes, and the last quick one adds another: 2 + 2 =
  // 4.
  EXPECT_EQ(runs.load(), 4) << "the process before the stopped one runs again, then the rest";
  EXPECT_FALSE(rig.mill->CouldResume());
}

TEST(Mill, DestructionJoinsTheWorkerBeforeFreeingWhatItUses) {
  auto rig = std::make_unique<SimulatedMillRig>();
  rig->mill->SetFootBuilder(new CAnalyticTestFoot(0));
  CMill* mill = rig->mill.get();
  std::atomic<long> reads{0};
  ASSERT_EQ(mill->SetProcess(new CLoopProcess([mill, &reads] {
              // One is added so that a foot whose side is 0 still makes the count grow.
              if (mill->GetFootBuilder() != nullptr) reads.fetch_add(mill->GetFootBuilder()->GetLeftRight() + 1);
              mill->GetHardware()->ReadMotorLoad();
            })),
            1);
  ASSERT_EQ(mill->StartMilling(), 1);
  // Waits until the worker is well inside its loop, so the destruction below meets a process in
  // use of the foot model and the hardware.
  ASSERT_TRUE(WaitFor([&] { return reads.load() > 10; }));
  rig->mill.reset();  // the sanitizers catch a worker that outlives the mill's parts
  EXPECT_GT(reads.load(), 10);
}

// The basic strategy on the simulated machine: a small foot, its grid, a
// spindle that comes up at once. Every step logs the machine's counts.
struct EndToEndRig : tornvik_testing::SmallFootMillRig {
  EndToEndRig() {
    machine.SetDistanceFromHome(CSimulatedMachineBus::kX, 400);
    machine.SetDistanceFromHome(CSimulatedMachineBus::kY, 300);
    machine.SetDistanceFromHome(CSimulatedMachineBus::kZ, 200);
    auto& delay = RecordSteps();
    delay.onStep = [this] {
      CLongPoint3d p;
      // The model's counts and the machine's position are taken in the same callback, so each pair
      // belongs to the same step.
      Hardware().GetStepCounts(p.x, p.y, p.z);
      const CLongPoint3d at{static_cast<int32_t>(machine.DistanceFromHome(CSimulatedMachineBus::kX)),
                            static_cast<int32_t>(machine.DistanceFromHome(CSimulatedMachineBus::kY)),
                            static_cast<int32_t>(machine.DistanceFromHome(CSimulatedMachineBus::kZ))};
      std::lock_guard<std::mutex> lock(logLock);
      // A position is logged only when the counts have changed. Both lists grow together, so index
      // k means the same moment in each.
      if (positions.empty() || !(positions.back() == p)) {
        positions.push_back(p);
        machinePositions.push_back(at);
      }
    };
  }
  // Hands the strategy to the mill, keeping its cut paths to look at.
  void Load(CStandardMilling& strategy) {
    // The paths are collected before the hand-over, which empties the strategy's list. The
    // pointers own nothing and are good only while the mill keeps the processes.
    for (int i = 0; i < strategy.GetSize(); ++i) {
      if (auto* path = dynamic_cast<CCutPathProcess*>(strategy.GetAt(i))) paths.push_back(path);
    }
    // Six processes are in the job, and the tests find three cut paths among them. A failed
    // assertion leaves only this method, not the test that called it.
    ASSERT_EQ(mill->SetProcessing(strategy), 6);
  }
  std::mutex logLock;
  // The model's step counts and, beside them, where the machine stands.
  std::vector<CLongPoint3d> positions;
  std::vector<CLongPoint3d> machinePositions;
  std::vector<CCutPathProcess*> paths;
};

// The raster computed again, pass by pass, as the engine drives it.
class CReplayRaster : public CCutBackAndForthProcess {
 public:
  using CCutBackAndForthProcess::CCutBackAndForthProcess;
  using CCutBackAndForthProcess::ComputeNextPath;
  using CCutBackAndForthProcess::ComputeTurnPath;
};

// Allows one step on each axis separately: (10, 5, 3) is near (11, 4, 3) but not (12, 5, 3).
bool Near(const CLongPoint3d& a, const CLongPoint3d& b) {
  return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && std::abs(a.z - b.z) <= 1;
}

TEST(Mill, BasicMillingRunsOnTheSimulatedMachine) {
  EndToEndRig rig;
  {
    // The strategy is gone before the start; the mill has taken its processes over and needs
    // nothing more from it.
    CBasicMilling basic(*rig.mill);
    rig.Load(basic);
  }
  ASSERT_EQ(rig.paths.size(), 3u);
  // Simulated time, so the spindle's three seconds can be checked without a real wait of that
  // length.
  const uint64_t t0 = rig.clock.NowMicroseconds();
  ASSERT_EQ(rig.mill->StartMilling(), 1);
  ASSERT_TRUE(WaitFor([&] { return !rig.mill->IsBusy(); }));
  EXPECT_TRUE(rig.sink.errors.empty());
  EXPECT_FALSE(rig.mill->CouldResume()) << "every process ran to its end";
  EXPECT_GE(rig.clock.NowMicroseconds() - t0, 3000000u) << "the spindle start alone takes 3 s";
  ASSERT_FALSE(rig.sink.progress.empty());
  EXPECT_LT(rig.sink.progress.front(), 10) << "the perimeter starts the job's progress";
  EXPECT_GE(rig.sink.progress.back(), 15) << "the raster reports last";
  // The machine moved exactly as the model counted: the two differ by the
  // same offset on every step (Z counts upward, the machine towards home).
  ASSERT_FALSE(rig.positions.empty());
  const CLongPoint3d& m0 = rig.machinePositions[0];
  const CLongPoint3d& c0 = rig.positions[0];
  for (size_t k = 0; k < rig.positions.size(); ++k) {
    const CLongPoint3d& m = rig.machinePositions[k];
    const CLongPoint3d& c = rig.positions[k];
    ASSERT_EQ(m.x - m0.x, c.x - c0.x) << k;
    ASSERT_EQ(m.y - m0.y, c.y - c0.y) << k;
    // The sign is turned for Z alone: when the count has risen by 5 since the first entry, the
    // machine must stand 5 steps nearer home.
    ASSERT_EQ(m.z - m0.z, -(c.z - c0.z)) << k;
  }
  // The machine passed through every point of every path, in order, within
  // one step of its conversion. The raster keeps only its last pass, so its
  // passes and turns are computed again as the engine would.
  size_t cursor = 0;
  // Counts the points really matched, so that the check above 200 below fails if the paths were
  // empty or skipped.
  int points = 0;
  // The cursor is shared by all calls and never moves back, so a point counts only if the machine
  // reached it after the points before it, across paths as well. A failed assertion in here leaves
  // the lambda, not the test.
  auto follow = [&](CCutPathProcess& path) {
    for (int i = 1; i < path.GetCount(); ++i) {
      CLongPoint3d from, to;
      path.CalculateCutPath(i - 1, from, to);
      // A segment that converts to no movement makes no step, so there is nothing in the log to
      // look for.
      if (from == to) continue;
      while (cursor < rig.positions.size() && !Near(rig.positions[cursor], to)) ++cursor;
      ASSERT_LT(cursor, rig.positions.size()) << path.GetName() << " point " << i;
      ++points;
    }
  };
  // The first two paths still hold all their points after the run and can be read as they are.
  follow(*rig.paths[0]);
  follow(*rig.paths[1]);
  auto& ran = dynamic_cast<CCutBackAndForthProcess&>(*rig.paths[2]);
  // The spacing of the finished raster may be negative, so its size is passed. Equal pass counts,
  // checked next, show that the two rasters divide the foot alike.
  CReplayRaster raster(*rig.mill, static_cast<short>(std::abs(ran.GetPassSpacing())), 1, 100, 15, 100);
  ASSERT_EQ(raster.GetPassCount(), ran.GetPassCount());
  int passes = 0;
  while (raster.GetCurrentPass() < raster.GetPassCount()) {
    raster.ComputeNextPath();
    follow(raster);
    ++passes;
    raster.ComputeTurnPath();
    // Asked again because the pass number may have moved on since the loop's test. After the last
    // pass there is no turn to follow.
    if (raster.GetCurrentPass() < raster.GetPassCount()) follow(raster);
  }
  EXPECT_EQ(passes, ran.GetPassCount());
  EXPECT_GT(points, 200);
  const unsigned char latch = rig.machine.OutputLatch();
  EXPECT_NE(latch & CMillHardware::kLatchCutMotor, 0) << "finished: spindle off";
  EXPECT_NE(latch & CMillHardware::kLatchVacuum, 0) << "finished: vacuum off";
}

TEST(Mill, StopRequestEndsTheJobSafelyAndTheJobResumes) {
  EndToEndRig rig;
  {
    CBasicMilling basic(*rig.mill);
    rig.Load(basic);
  }
  // At the fourth report the worker waits until the stop has asked it to
  // hold, so that the stop lands in the middle of the perimeter.
  std::atomic<bool> reached{false};
  // Taken before the start, so that the callback and the later check look at the worker that runs
  // this job.
  CMillThread* worker = rig.mill->GetMillThread();
  // Runs on the worker thread. Holding it here until the pause request shows keeps the perimeter
  // from finishing before the stop arrives.
  rig.sink.onProgress = [&](int count) {
    if (count != 4) return;
    // Lets the test thread go on to the stop. It must come before the wait, because the pause
    // waited for comes from that very stop.
    reached = true;
    while (!worker->IsPaused()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  ASSERT_EQ(rig.mill->StartMilling(), 1);
  ASSERT_TRUE(WaitFor([&] { return reached.load(); }));
  EXPECT_EQ(rig.mill->TerminateMilling(), 1);
  ASSERT_TRUE(WaitFor([&] { return !rig.mill->IsBusy(); }));
  EXPECT_TRUE(worker->ExitSignalled());
  EXPECT_TRUE(rig.mill->CouldResume());
  const unsigned char latch = rig.machine.OutputLatch();
  EXPECT_NE(latch & CMillHardware::kLatchCutMotor, 0) << "spindle off";
  EXPECT_NE(latch & CMillHardware::kLatchVacuum, 0) << "vacuum off";
  EXPECT_TRUE(rig.Hardware().ZHomed()) << "Z raised";
  EXPECT_TRUE(rig.sink.errors.empty());
  ASSERT_TRUE(rig.paths[0]->IsStopped());
  const int stoppedAt = rig.paths[0]->GetCurrentIndex();
  // Together with the next check this places the stop strictly between the first and last points,
  // so the resumed run has a part already cut and a part still to cut.
  EXPECT_GT(stoppedAt, 0);
  EXPECT_LT(stoppedAt, rig.paths[0]->GetCount() - 1);

  // Resumed: the spindle comes back up and the perimeter goes on from where
  // it stopped; then the rest of the job runs.
  rig.sink.onProgress = nullptr;
  EXPECT_EQ(rig.mill->ResumePreviousMilling(), 1);
  ASSERT_TRUE(WaitFor([&] { return !rig.mill->IsBusy(); }));
  EXPECT_FALSE(rig.mill->CouldResume()) << "every process ran to its end";
  // The last index is the count less one, so the perimeter was followed to its end after the
  // resume.
  EXPECT_EQ(rig.paths[0]->GetCurrentIndex(), rig.paths[0]->GetCount() - 1);
  EXPECT_TRUE(rig.sink.errors.empty());
}

TEST(Mill, OpenInterlockReportsError240) {
  EndToEndRig rig;
  {
    CBasicMilling basic(*rig.mill);
    rig.Load(basic);
  }
  // The interlock opens from inside the worker's own report, so the cut is sure to be under way.
  // No stop is requested; the worker's interrupt alone has to end the job.
  rig.sink.onProgress = [&](int count) {
    if (count == 4) rig.machine.SetInterlockClosed(false);
  };
  ASSERT_EQ(rig.mill->StartMilling(), 1);
  ASSERT_TRUE(WaitFor([&] { return !rig.mill->IsBusy(); }));
  EXPECT_TRUE(rig.mill->IsInterlocked());
  // The whole list is compared, so a second report of the same open interlock would fail the test
  // as surely as none.
  EXPECT_EQ(rig.sink.errors, (std::vector<std::pair<long, long>>{{240, 1}}));
  EXPECT_TRUE(rig.mill->CouldResume());
  EXPECT_TRUE(rig.paths[0]->IsStopped()) << "the perimeter stopped at the open interlock";
  const unsigned char latch = rig.machine.OutputLatch();
  // As after a requested stop, set bits mean off: an open interlock must leave the machine in the
  // same resting state.
  EXPECT_NE(latch & CMillHardware::kLatchCutMotor, 0) << "spindle off";
  EXPECT_NE(latch & CMillHardware::kLatchVacuum, 0) << "vacuum off";
}

}  // namespace
