/*
 * Runs real worker threads on small function-based processes and watches them from the test
 * thread. CFuncProcess supplies the work and records runs and destructions, while LoopUntilStopped
 * gives a process that keeps returning to its check point. WaitFor polls until the worker reaches
 * a wanted state, so the tests do not rely on how the threads are scheduled. The plain vector log
 * is read after ExitSignalled answers true, when the worker no longer writes to it.
 */
#include "kabrin/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A process whose work is a function; it logs its start and its destruction.
class CFuncProcess : public CProcess {
 public:
  // The log and the counter may be null; when given, they must outlive the process, whose
  // destructor still writes to the counter.
  CFuncProcess(std::function<bool(CInterrupt&)> work, std::vector<int>* log, int id, int* destroyed = nullptr)
      : work_(std::move(work)), log_(log), id_(id), destroyed_(destroyed) {}
  ~CFuncProcess() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override {
    listener_ = listener;
    if (log_ != nullptr) log_->push_back(id_);
    return work_(interrupt);
  }
  bool Resume() override { return false; }
  CString GetName() override { return "CFuncProcess"; }
  CThreadListener* listener_ = nullptr;

 private:
  std::function<bool(CInterrupt&)> work_;
  std::vector<int>* log_;
  int id_;
  int* destroyed_;
};

// Sleeps a millisecond between tries, up to 5000 times, so it gives up after five seconds or more.
// A condition that already holds costs no sleep.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 5000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

// Loops on the interrupt until it answers true, counting its rounds; the
// flag, when given, tells whether the worker is inside its check point.
std::function<bool(CInterrupt&)> LoopUntilStopped(std::atomic<long>& rounds, std::atomic<bool>* atCheckPoint = nullptr) {
  // The counter is captured by reference, so tests declare it before the worker, whose destructor
  // joins the thread first.
  return [&rounds, atCheckPoint](CInterrupt& interrupt) {
    for (;;) {
      if (atCheckPoint != nullptr) atCheckPoint->store(true);
      const bool stop = interrupt.Interrupt(rounds.load());
      if (atCheckPoint != nullptr) atCheckPoint->store(false);
      if (stop) return false;
      // Counted after a check that did not stop the loop, so a count above 0 proves that a check
      // point was passed.
      rounds.fetch_add(1);
      std::this_thread::yield();
    }
  };
}

TEST(WorkerThreadTest, RunsTheListInOrderOnceAndReportsTheEnd) {
  std::vector<int> log;
  CThreadListener listener;
  CWorkerThread worker;
  auto ok = [](CInterrupt&) { return true; };
  EXPECT_EQ(worker.AddProcess(new CFuncProcess(ok, &log, 1)), 0);
  EXPECT_EQ(worker.AddProcess(new CFuncProcess(ok, &log, 2)), 1);
  // The worker owns this process but lives to the end of the test, so the raw pointer can still be
  // read after the run.
  auto* third = new CFuncProcess(ok, &log, 3);
  worker.AddProcess(third);
  worker.SetListener(&listener);
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_FALSE(worker.ExitSignalled());
  EXPECT_EQ(worker.Resume(), 1);
  // Refused even if the list has already ended, so the answer does not depend on timing.
  EXPECT_EQ(worker.Resume(), 0);
  ASSERT_TRUE(WaitFor([&] { return worker.ExitSignalled(); }));
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_TRUE(worker.WasFinished());
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(third->listener_, &listener);
}

TEST(WorkerThreadTest, StopRequestEndsTheListAtTheNextInterrupt) {
  std::vector<int> log;
  std::atomic<long> rounds{0};
  CWorkerThread worker;
  worker.AddProcess(new CFuncProcess(LoopUntilStopped(rounds), &log, 1));
  worker.AddProcess(new CFuncProcess([](CInterrupt&) { return true; }, &log, 2));
  worker.Resume();
  // Makes sure that the stop meets a process at work and not a list that has yet to begin.
  ASSERT_TRUE(WaitFor([&] { return rounds.load() > 10; }));
  worker.TerminateProcess();
  ASSERT_TRUE(WaitFor([&] { return worker.ExitSignalled(); }));
  EXPECT_FALSE(worker.WasFinished());
  // Process 2 logs nothing, because a false answer from process 1 ends the loop in Run.
  EXPECT_EQ(log, std::vector<int>{1});

  CProcessPtrArray back;
  // Accepted because the run is over; a running worker would have kept its list.
  worker.RemoveProcesses(back);
  EXPECT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.GetCurrentIndex(), 0);  // the process that was stopped
  EXPECT_EQ(worker.GetNumProcesses(), 0);
}

TEST(WorkerThreadTest, PauseHoldsTheWorkerAtItsCheckPointUntilLifted) {
  std::atomic<long> rounds{0};
  std::atomic<bool> atCheckPoint{false};
  CWorkerThread worker;
  worker.AddProcess(new CFuncProcess(LoopUntilStopped(rounds, &atCheckPoint), nullptr, 1));
  worker.Resume();
  ASSERT_TRUE(WaitFor([&] { return rounds.load() > 0; }));
  // The pause answers once the worker waits inside its check point, which
  // only an unpause or a stop ends.
  ASSERT_TRUE(worker.PauseThread());
  const long held = rounds.load();
  // The worker is blocked between the two stores to this flag, so the flag stays true and the
  // count cannot move.
  EXPECT_TRUE(atCheckPoint.load());
  EXPECT_EQ(rounds.load(), held);
  EXPECT_TRUE(worker.IsRunning());
  worker.UnpauseThread();
  // More than ten further rounds show that the same process carried on after the pause.
  ASSERT_TRUE(WaitFor([&] { return rounds.load() > held + 10; }));
  // A stop request releases a paused worker too.
  ASSERT_TRUE(worker.PauseThread());
  worker.TerminateProcess();
  ASSERT_TRUE(WaitFor([&] { return worker.ExitSignalled(); }));
}

TEST(WorkerThreadTest, PauseOfAWorkerThatNeverChecksGivesUp) {
  std::atomic<bool> release{false};
  CWorkerThread worker;
  worker.AddProcess(new CFuncProcess(
      [&release](CInterrupt&) {
        while (!release.load()) std::this_thread::yield();
        return true;
      },
      nullptr, 1));
  worker.Resume();
  // This process does not call Interrupt, so the worker is neither held nor ended when the 20 ms
  // run out.
  EXPECT_FALSE(worker.PauseThread(20));
  worker.UnpauseThread();
  // Released after the pause has timed out; released earlier, the list could end and PauseThread
  // would answer true.
  release.store(true);
  ASSERT_TRUE(WaitFor([&] { return worker.ExitSignalled(); }));
  EXPECT_TRUE(worker.WasFinished());
}

TEST(WorkerThreadTest, ExceptionsStayOnTheWorkerAndEndTheList) {
  std::vector<int> log;
  CWorkerThread worker;
  worker.AddProcess(new CFuncProcess([](CInterrupt&) -> bool { throw std::runtime_error("spindle fault"); }, &log, 1));
  worker.AddProcess(new CFuncProcess([](CInterrupt&) { return true; }, &log, 2));
  worker.Resume();
  ASSERT_TRUE(WaitFor([&] { return worker.ExitSignalled(); }));
  EXPECT_FALSE(worker.WasFinished());
  EXPECT_EQ(worker.GetFailure(), "spindle fault");
  // The exception leaves the loop in Run, so process 2 does not start.
  EXPECT_EQ(log, std::vector<int>{1});
}

TEST(WorkerThreadTest, ListsMoveWithOwnershipAndIndex) {
  int destroyed = 0;
  std::vector<int> log;
  auto ok = [](CInterrupt&) { return true; };
  {
    CProcessPtrArray list;
    for (int id = 1; id <= 3; ++id) list.Add(new CFuncProcess(ok, &log, id, &destroyed));
    // Index 1 is the process with id 2; process 1 moves along with the others but is not run.
    list.SetCurrentIndex(1);
    list.SetFlags(7);
    CWorkerThread worker;
    worker.SetProcesses(list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_TRUE(list.WillDelete());
    EXPECT_EQ(worker.GetNumProcesses(), 3);
    worker.Resume();
    ASSERT_TRUE(WaitFor([&] { return worker.ExitSignalled(); }));
    EXPECT_EQ(log, (std::vector<int>{2, 3}));  // starts at the list's current index
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 3);  // the worker freed them, the emptied list nothing

  destroyed = 0;
  // Declared outside the block, so the process it receives outlives the worker.
  CProcessPtrArray out;
  {
    CWorkerThread worker;
    worker.AddProcess(new CFuncProcess(ok, nullptr, 1, &destroyed));
    worker.RemoveProcesses(out);
  }
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(out.GetSize(), 1);
  // The list became the owner when it received the process, so emptying it frees the process.
  out.Flush();
  EXPECT_EQ(destroyed, 1);
}

TEST(WorkerThreadTest, DestructionStopsAndJoinsARunningOrPausedWorker) {
  int destroyed = 0;
  std::atomic<long> rounds{0};
  {
    CWorkerThread worker;
    worker.AddProcess(new CFuncProcess(LoopUntilStopped(rounds), nullptr, 1, &destroyed));
    worker.Resume();
    ASSERT_TRUE(WaitFor([&] { return rounds.load() > 0; }));
    // The block ends with the worker held; unless the destructor woke it, the join would wait
    // forever.
    worker.PauseThread();
  }
  // A count of 1 shows that the process was freed, and freed once.
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
