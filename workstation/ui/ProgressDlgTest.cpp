/*
 * Runs CProgressDlg in its real modal loop, with its real timers, against a fake job whose worker
 * thread the tests can hold at a chosen step. SteppedTask records the calls it receives and guards
 * the state it shares with the worker by one mutex. Since DoModal blocks the test, When plants a
 * polling timer beforehand that acts from inside the loop. The cases cover a job that completes,
 * one cancelled in mid-step, one cancelled before it started and one whose worker failed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mfc/StringFormat.h"
#include "mfcgui/Static.h"
#include "testsupport/WidgetImages.h"
#include "workstation/ui/ProgressDlg.h"

namespace {

// A job of a number of steps on a worker thread of its own. With gated
// steps, each step waits until the test lets it pass; otherwise it runs
// through at once. Cancelling takes effect between steps.
class SteppedTask : public CProgressTask {
 public:
  SteppedTask(int steps, bool gated) : steps_(steps), gated_(gated) {}
  ~SteppedTask() override {
    // Grants a permit for every step, so a worker still waiting at the gate can run out; otherwise
    // the join would hang. A job that was never started has no thread to join.
    Release(steps_);
    if (worker_.joinable()) worker_.join();
  }

  int GetTotal() override {
    Log("total");
    // Independent of the number of steps, so a test can claim 70000 while running three.
    return total;
  }
  void Start() override {
    Log("start");
    // Plays a worker that failed: finished without being done, and no thread is created.
    if (failToStart) {
      std::lock_guard hold(mutex_);
      finished_ = true;
      return;
    }
    worker_ = std::thread([this] { Run(); });
  }
  void Cancel() override {
    Log("cancel");
    std::lock_guard hold(mutex_);
    // Only sets the flag and doesn't wake the gate, so a worker held in a step stays there until
    // Release. The cancel test depends on this.
    cancel_ = true;
  }
  int GetProgress(CString& text) override {
    std::lock_guard hold(mutex_);
    // The index counts from 0 and the text from 1: index 1 reads "Creating item 2".
    text = mfc::FormatString("Creating item %d", index_ + 1);
    return index_;
  }
  int GetStatusCode() override { return 0; }
  bool IsDone() override {
    std::lock_guard hold(mutex_);
    return done_;
  }
  bool IsFinished() override {
    std::lock_guard hold(mutex_);
    ++finishedAsked;
    return finished_;
  }
  void GetTitle(CString& title) override {
    Log("title");
    title = "Batch 12  Total Elements 3";
  }
  CString GetErrorText() override { return failToStart ? "the worker could not be started" : ""; }

  // Lets gated steps pass.
  void Release(int count) {
    std::lock_guard hold(mutex_);
    // Permits add up, so one given before the worker exists still counts for its first step.
    permits_ += count;
    gate_.notify_all();
  }
  bool InStep(int step) {
    std::lock_guard hold(mutex_);
    return waitingIn_ == step;
  }
  int StepsDone() {
    std::lock_guard hold(mutex_);
    return stepsDone_;
  }
  std::vector<std::string> Calls() {
    std::lock_guard hold(mutex_);
    return calls_;
  }

  int total = 3;
  bool failToStart = false;
  std::atomic<int> finishedAsked{0};

 private:
  // Takes the mutex itself, and std::mutex can't be locked twice by one thread, so callers must
  // log before they lock.
  void Log(const char* call) {
    std::lock_guard hold(mutex_);
    calls_.push_back(call);
  }
  void Run() {
    for (int step = 0; step < steps_; ++step) {
      std::unique_lock hold(mutex_);
      // The flag is looked at only between steps; a step already begun is completed and counted.
      if (cancel_) break;
      index_ = step;
      if (gated_) {
        waitingIn_ = step;
        // The wait gives up the mutex while blocked, which lets the dialog and the test query the
        // job during a step.
        gate_.wait(hold, [this] { return permits_ > 0; });
        --permits_;
        waitingIn_ = -1;
      }
      ++stepsDone_;
    }
    std::lock_guard hold(mutex_);
    // A cancel that comes after the last step but before this line still leaves the job not done.
    done_ = !cancel_;
    finished_ = true;
  }

  const int steps_;
  const bool gated_;
  std::mutex mutex_;
  std::condition_variable gate_;
  std::thread worker_;
  std::vector<std::string> calls_;
  int permits_ = 0;
  int index_ = 0;
  int waitingIn_ = -1;
  int stepsDone_ = 0;
  bool cancel_ = false;
  bool done_ = false;
  bool finished_ = false;
};

// Checks a condition every 10 ms while the dialog runs and acts once it holds.
void When(QObject* scope, std::function<bool()> condition, std::function<void()> action) {
  // As a child of scope, the timer goes away with it if the condition never holds.
  auto* timer = new QTimer(scope);
  QObject::connect(timer, &QTimer::timeout, scope, [timer, condition, action] {
    if (!condition()) return;
    // Stopped before the action so that it can't fire again. Deletion is deferred because the
    // timer is still emitting its signal.
    timer->stop();
    timer->deleteLater();
    action();
  });
  timer->start(10);
}

CProgressDlg* ShownDialog() { return dynamic_cast<CProgressDlg*>(QApplication::activeModalWidget()); }

TEST(ProgressDlg, AJobDoneWithinASecondEndsAtTheFirstPollWithOk) {
  SteppedTask task(3, false);
  CProgressDlg dialog(&task, nullptr);
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
  // The job is through long before the first poll, a second after the start, so one poll must be
  // enough.
  EXPECT_EQ(dialog.GetPollCount(), 1);
  EXPECT_EQ(task.Calls(), (std::vector<std::string>{"title", "total", "start"}));
  EXPECT_EQ(task.StepsDone(), 3);
}

TEST(ProgressDlg, CancelAsksTheJobToStopAndWaitsForItsWorkersStep) {
  SteppedTask task(3, true);
  task.total = 70000;
  CProgressDlg dialog(&task, nullptr);
  QObject scope;
  bool stillOpenWhileTheStepRuns = false;
  QString caption, status;
  int range = 0;
  // Step 0 passes; during step 1 the user cancels; the dialog waits until
  // the worker ends its step; step 2 never runs.
  task.Release(1);
  // Waiting for a poll as well makes sure that the status line and the bar have been updated
  // before they are read.
  When(&scope, [&] { return task.InStep(1) && dialog.GetPollCount() >= 1; }, [&] {
    caption = dialog.windowTitle();
    status = QString::fromStdString(dynamic_cast<CStatic*>(dialog.GetDlgItem(1091))->GetWindowText());
    range = qobject_cast<QProgressBar*>(dialog.GetDlgItem(1043))->maximum();
    testsupport::SaveGrab(dialog, QStringLiteral("workstation_progress_dialog"));
    qobject_cast<QPushButton*>(dialog.GetDlgItem(IDCANCEL))->click();
    // The one poll so far asked once, so a count of 3 means that two cancel checks found the
    // worker still busy.
    When(&scope, [&] { return task.finishedAsked >= 3; }, [&] {
      stillOpenWhileTheStepRuns = dialog.isVisible() && dialog.IsCancelling();
      // Lets step 1 end; the worker then sees the cancel flag and leaves before step 2, so two
      // steps are counted.
      task.Release(1);
    });
  });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDCANCEL));
  EXPECT_TRUE(stillOpenWhileTheStepRuns);
  EXPECT_EQ(task.StepsDone(), 2) << "the third step never ran";
  EXPECT_FALSE(task.IsDone());
  EXPECT_TRUE(task.IsFinished());
  EXPECT_EQ(caption, QStringLiteral("Batch 12  Total Elements 3"));
  EXPECT_EQ(status, QStringLiteral("Creating item 2"));
  EXPECT_EQ(range, 65535) << "the bar's range holds at most 65535";
  const std::vector<std::string> calls = task.Calls();
  // Guards the index below: title, total and start come first, so the cancel is the fourth call.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[3], "cancel");
}

TEST(ProgressDlg, CancelledBeforeTheJobStartedItEndsAtOnceAndTheJobNeverStarts) {
  SteppedTask task(3, false);
  CProgressDlg dialog(&task, nullptr);
  QObject scope;
  // Looking every 10 ms finds the dialog well inside the 200 ms start delay.
  When(&scope, [] { return ShownDialog() != nullptr; }, [] { QTest::keyClick(ShownDialog(), Qt::Key_Escape); });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDCANCEL));
  EXPECT_EQ(task.Calls(), (std::vector<std::string>{"title", "total"}));
  EXPECT_EQ(dialog.GetPollCount(), 0);
}

TEST(ProgressDlg, AJobWhoseWorkerFailedEndsTheDialogWithCancel) {
  SteppedTask task(3, false);
  task.failToStart = true;
  CProgressDlg dialog(&task, nullptr);
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDCANCEL));
  EXPECT_EQ(dialog.GetPollCount(), 1);
  EXPECT_FALSE(task.IsDone());
  EXPECT_EQ(task.GetErrorText(), "the worker could not be started");
}

}  // namespace
