/*
 * Tests the listener on its own, then the worker on a simulated machine. The fixture binds
 * hardware, listener and thread; each test queues small processes, resumes the thread and polls
 * until it signals its exit. A process that returns false ends the list, so whether the completion
 * report arrives tells how far the list got. Flags set by the stepping process show the test
 * thread where the worker stands.
 */
#include "mill/MillThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "mill/MillHardware.h"
#include "mill/NullHardware.h"
#include "mill/SimulatedMachineBus.h"
#include "mill/SimulatedMillTesting.h"

namespace {

// The vectors have no lock. The tests that use a worker read them only after it has signalled its
// exit.
class CRecordingSink : public CMillListenerSink {
 public:
  void OnMillProgress(CutThreadInfo info) override { progress.push_back(info.Percent()); }
  void OnMillError(long code, long extra) override { errors.push_back({code, extra}); }
  void OnMillComplete(long value) override { completions.push_back(value); }
  std::vector<int> progress;
  std::vector<std::pair<long, long>> errors;
  std::vector<long> completions;
};

TEST(MillThreadListenerTest, ReportsReachTheSinkByValue) {
  CMillThreadListener silent;
  CutThreadInfo info;
  silent.SignalError(MILL_ERROR_Z_HOME, 0);  // no sink: nothing happens
  silent.SignalComplete(1);
  silent.Update(info);

  CRecordingSink first, second;
  CMillThreadListener listener(&first);
  EXPECT_EQ(listener.SetListenerSink(&second), &first);
  // Each swap answers the sink it displaced. The first sink is back in place before any report is
  // sent, which is why the second stays empty.
  EXPECT_EQ(listener.SetListenerSink(&first), &second);
  info.percentComplete = 40;
  listener.Update(info);
  info.percentComplete = 90;  // the sink kept its own copy
  listener.SignalError(MILL_ERROR_INTERLOCK_OPEN, 1);
  listener.SignalComplete(7);
  EXPECT_EQ(first.progress, std::vector<int>{40});
  EXPECT_EQ(first.errors, (std::vector<std::pair<long, long>>{{240, 1}}));
  EXPECT_EQ(first.completions, std::vector<long>{7});
  EXPECT_TRUE(second.progress.empty());

  CutThreadInfo copy;
  copy = info;
  // Self-assignment must leave the value alone; the 90 taken over from info is still there
  // afterwards.
  copy = copy;
  EXPECT_EQ(copy.Percent(), 90);
}

// A process whose work is a function of the interrupt and the listener.
class CFuncProcess : public CProcess {
 public:
  explicit CFuncProcess(std::function<bool(CInterrupt&, CMillThreadListener*)> work) : work_(std::move(work)) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override {
    // The cast gives null for a missing listener or one of another kind, so each work function
    // tests the pointer before it reports.
    return work_(interrupt, dynamic_cast<CMillThreadListener*>(listener));
  }
  bool Resume() override { return false; }
  CString GetName() override { return "CFuncProcess"; }

 private:
  std::function<bool(CInterrupt&, CMillThreadListener*)> work_;
};

// Polls up to 5000 times with a sleep of at least 1 ms, so it gives up after about five seconds or
// more. The condition is asked once more at the end, so it must stay true once met and have no
// side effects.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 5000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

// A mill on the simulated machine driven by a mill thread.
class MillThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hw_ = tornvik_testing::StartSimulatedMill(machine_, clock_, 4010);
    // Each axis starts away from home, so homing has real steps to make: X has to come back from
    // 300 to 0.
    machine_.SetDistanceFromHome(CSimulatedMachineBus::kX, 300);
    machine_.SetDistanceFromHome(CSimulatedMachineBus::kY, 200);
    machine_.SetDistanceFromHome(CSimulatedMachineBus::kZ, 100);
    thread_ = std::make_unique<CMillThread>();
    thread_->SetHardware(hw_.get());
    thread_->SetListener(&listener_);
  }
  // The thread goes first. The flags are declared after it and would otherwise be destroyed while
  // a stepping process could still write to them.
  void TearDown() override { thread_.reset(); }

  // Homes the transport; reports 242 when it fails.
  CProcess* Home() {
    // The interrupt is handed down into the homing, so an open interlock can fail it. The false
    // answer then keeps the rest of the list from running.
    return new CFuncProcess([this](CInterrupt& interrupt, CMillThreadListener* listener) {
      const short r = hw_->HomeTransport(true, true, true, &interrupt);
      if (r == 0 && listener != nullptr) listener->SignalError(MILL_ERROR_TRANSPORT_HOME, 0);
      return r != 0;
    });
  }
  // Steps X away from home until interrupted, reporting progress.
  CProcess* StepUntilStopped() {
    return new CFuncProcess([this](CInterrupt& interrupt, CMillThreadListener* listener) {
      hw_->UnparkTransport();
      CutThreadInfo info;
      for (long i = 0;; ++i) {
        // A paused worker waits inside Interrupt, so the flag stays true for as long as the pause
        // holds and goes false before the next step.
        atCheckPoint_.store(true);
        const bool stop = interrupt.Interrupt(i);
        atCheckPoint_.store(false);
        if (stop) break;
        hw_->Step(kRequestXForward, 0xEF, 1);
        info.percentComplete = static_cast<int32_t>(i % 100);
        // The first report comes with step 0, so a test that has seen X move far enough can rely
        // on at least one report.
        if (listener != nullptr && i % 1000 == 0) listener->Update(info);
      }
      // Set after the last step and before the return, so the destruction test can tell that the
      // loop really ended.
      stepperEnded_.store(true);
      return false;
    });
  }
  CProcess* Complete() {
    return new CFuncProcess([](CInterrupt&, CMillThreadListener* listener) {
      if (listener != nullptr) listener->SignalComplete(1);
      return true;
    });
  }

  CSimulatedMachineBus machine_;
  pellock::CFakeClock clock_;
  std::unique_ptr<CMillHardware> hw_;
  CRecordingSink sink_;
  // Takes the address of the sink, which is therefore declared before it and destroyed after it.
  CMillThreadListener listener_{&sink_};
  std::unique_ptr<CMillThread> thread_;
  std::atomic<bool> atCheckPoint_{false};  // the stepper waits inside its check point
  std::atomic<bool> stepperEnded_{false};
};

TEST_F(MillThreadTest, RunsAListOnTheMachineToCompletion) {
  thread_->AddProcess(Home());
  thread_->AddProcess(Complete());
  ASSERT_EQ(thread_->Resume(), 1);
  ASSERT_TRUE(WaitFor([&] { return thread_->ExitSignalled(); }));
  EXPECT_TRUE(thread_->WasFinished());
  EXPECT_EQ(machine_.DistanceFromHome(CSimulatedMachineBus::kX), 0);
  EXPECT_EQ(sink_.completions, std::vector<long>{1});
  EXPECT_TRUE(sink_.errors.empty());
}

TEST_F(MillThreadTest, StopRequestEndsTheListAtTheNextInterrupt) {
  thread_->AddProcess(Home());
  thread_->AddProcess(StepUntilStopped());
  thread_->AddProcess(Complete());
  thread_->Resume();
  // X starts at 300 and homing takes it to 0, so a distance above 2000 can come only from the
  // stepping process.
  ASSERT_TRUE(WaitFor([&] { return machine_.DistanceFromHome(CSimulatedMachineBus::kX) > 2000; }));
  EXPECT_TRUE(hw_->GetStopSignal() != nullptr && !hw_->StopRequested());
  thread_->TerminateProcess();
  EXPECT_TRUE(hw_->StopRequested());  // the waits inside a step see it too
  ASSERT_TRUE(WaitFor([&] { return thread_->ExitSignalled(); }));
  EXPECT_FALSE(thread_->WasFinished());
  // The stepping process returned false, so the completion process behind it in the list never
  // ran.
  EXPECT_TRUE(sink_.completions.empty());
  EXPECT_FALSE(sink_.progress.empty());
  int32_t x, y, z;
  hw_->GetStepCounts(x, y, z);
  // The model's count and the machine's position still agree, so the stop did not leave a step
  // made but not counted.
  EXPECT_EQ(x, machine_.DistanceFromHome(CSimulatedMachineBus::kX));
}

TEST_F(MillThreadTest, PauseHoldsTheTransportUntilUnpaused) {
  thread_->AddProcess(StepUntilStopped());
  thread_->Resume();
  ASSERT_TRUE(WaitFor([&] { return machine_.StepsMade(CSimulatedMachineBus::kX) > 100; }));
  // The pause answers once the worker waits inside its check point, which
  // only an unpause or a stop ends.
  ASSERT_TRUE(thread_->PauseThread());
  // Read while the worker is held, so the count stands still and makes a firm base for the wait
  // for 100 more steps below.
  const int64_t held = machine_.StepsMade(CSimulatedMachineBus::kX);
  EXPECT_TRUE(atCheckPoint_.load());
  // While held, the caller may drive the machine itself.
  hw_->VacuumOff();
  thread_->UnpauseThread();
  ASSERT_TRUE(WaitFor([&] { return machine_.StepsMade(CSimulatedMachineBus::kX) > held + 100; }));
  thread_->TerminateProcess();
  ASSERT_TRUE(WaitFor([&] { return thread_->ExitSignalled(); }));
}

TEST_F(MillThreadTest, OpenInterlockInterruptsWithoutAStopRequest) {
  // Called straight from the test thread, with no worker running, to check the answer on its own.
  EXPECT_FALSE(thread_->Interrupt(0));
  machine_.SetInterlockClosed(false);
  EXPECT_TRUE(thread_->Interrupt(0));
  thread_->AddProcess(Home());
  thread_->AddProcess(Complete());
  thread_->Resume();
  ASSERT_TRUE(WaitFor([&] { return thread_->ExitSignalled(); }));
  EXPECT_FALSE(thread_->WasFinished());
  // Homing fails at the open interlock and reports 242 with extra 0. Comparing the whole list also
  // rules out a second report.
  EXPECT_EQ(sink_.errors, (std::vector<std::pair<long, long>>{{MILL_ERROR_TRANSPORT_HOME, 0}}));
  thread_->SetHardware(nullptr);
  // The interlock is still open, but with no hardware bound only the base class's stop request
  // counts.
  EXPECT_FALSE(thread_->Interrupt(0));
}

TEST_F(MillThreadTest, DestructionJoinsTheWorkerAndUnbindsTheHardware) {
  thread_->AddProcess(StepUntilStopped());
  thread_->Resume();
  ASSERT_TRUE(WaitFor([&] { return machine_.StepsMade(CSimulatedMachineBus::kX) > 10; }));
  thread_.reset();  // stops, joins, unbinds
  EXPECT_EQ(hw_->GetStopSignal(), nullptr);
  EXPECT_TRUE(stepperEnded_.load());  // the process had returned before the thread object went

  // Binding another hardware releases the first.
  CNullHardware other(new CMillCircuitBoard(), true);
  // Declared after the hardware, so it is destroyed first and can still clear its stop signal
  // there.
  CMillThread worker;
  worker.SetHardware(hw_.get());
  worker.SetHardware(&other);
  EXPECT_EQ(hw_->GetStopSignal(), nullptr);
  EXPECT_NE(other.GetStopSignal(), nullptr);
  EXPECT_FALSE(worker.Interrupt(0));  // the simulated interlock is always closed
}

}  // namespace
