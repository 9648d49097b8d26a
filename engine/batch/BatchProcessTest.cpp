// Sheet-by-sheet jobs on their worker: titles and totals, progress across
// sheets, cancellation between tiles, failures that end a run without it
// being done, and the worker's start and end.
#include "engine/batch/BatchProcess.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/MultiBatchSheetTask.h"

namespace {

using batchtest::BatchTest;
using batchtest::MakeItem;
using batchtest::SizedTile;

// A gate the worker waits at until the test opens it.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// A job that visits the tiles of its sheet as the real jobs do and keeps
// what it saw; it can hold at a chosen tile, throw there, or fail there.
class VisitingJob : public CBatchProcess {
 public:
  ~VisitingJob() override { StopAndJoin(); }

  void ProcessSheet() override {
    CBasePackedSheet* sheet = GetCurrentSheet();
    sheets.push_back(sheet);
    for (int i = 0; i < sheet->GetTileCount(); ++i) {
      SetProgressIndex(i);
      CString text;
      const int index = GetProgress(text);
      seen.emplace_back(index, text);
      if (static_cast<int>(seen.size()) == holdAt) {
        reached.Open();
        release.Wait();
      }
      if (static_cast<int>(seen.size()) == throwAt) throw std::runtime_error("grid too large");
      if (static_cast<int>(seen.size()) == failAt) Fail("first failure");
      if (IsCancelled()) return;
    }
  }

  std::vector<CBasePackedSheet*> sheets;
  std::vector<std::pair<int, CString>> seen;
  int holdAt = -1, throwAt = -1, failAt = -1;  // counted in tiles, from 1
  Gate reached, release;
};

using MultiJob = CMultiBatchSheetTaskTempl<VisitingJob>;

void WaitFinished(CProgressTask& task) {
  while (!task.IsFinished()) std::this_thread::yield();
}

class BatchProcessTest : public BatchTest {
 protected:
  // Sheets of batch 4 with the given tile counts, numbered from 0.
  void MakeSheets(std::initializer_list<int> tileCounts) {
    uint32_t number = 0;
    for (int count : tileCounts) {
      auto* sheet = new CBasePackedSheet(9900, 15240, number++, 4);
      for (int i = 0; i < count; ++i) sheet->AddTile(new SizedTile(MakeItem({}), 100, 100));
      sheets_.Add(sheet);
    }
  }

  CBasePackedSheetArray sheets_;
};

TEST_F(BatchProcessTest, AJobOverNoSheetsIsEmptyAndDoneAtOnce) {
  MultiJob job(&sheets_);
  CString title;
  job.GetTitle(title);
  EXPECT_EQ(title, "Batch is empty");
  EXPECT_EQ(job.GetTotal(), 0);
  EXPECT_FALSE(job.IsDone());
  EXPECT_FALSE(job.IsFinished());
  job.Start();
  WaitFinished(job);
  EXPECT_TRUE(job.IsDone());
  EXPECT_TRUE(job.sheets.empty());
  EXPECT_EQ(job.GetErrorText(), "");
  EXPECT_EQ(job.GetStatusCode(), 0);
}

TEST_F(BatchProcessTest, ProgressRunsAcrossTheSheetsInOrder) {
  MakeSheets({5, 3, 2});
  MultiJob job(&sheets_);
  CString title;
  job.GetTitle(title);
  EXPECT_EQ(title, "Batch 4  Total Elements 10");
  EXPECT_EQ(job.GetTotal(), 10);
  job.Start();
  WaitFinished(job);
  EXPECT_TRUE(job.IsDone());
  ASSERT_EQ(job.sheets.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(job.sheets[i], sheets_.GetAt(i));
  ASSERT_EQ(job.seen.size(), 10u);
  EXPECT_EQ(job.seen[0].second, "Creating item 1");
  EXPECT_EQ(job.seen[7].first, 7) << "the third tile of the second sheet";
  EXPECT_EQ(job.seen[7].second, "Creating item 8");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(job.seen[i].first, i);
  CString text;
  EXPECT_EQ(job.GetProgress(text), 9);
}

TEST_F(BatchProcessTest, ASingleSheetJobShowsItsSheet) {
  MakeSheets({3});
  VisitingJob job;
  CString title = "old";
  job.GetTitle(title);
  EXPECT_EQ(title, "");
  EXPECT_EQ(job.GetTotal(), 0);
  job.SetCurrentSheet(sheets_.GetAt(0));
  job.GetTitle(title);
  EXPECT_EQ(title, "BATCH 4 SHEET 0 ");
  EXPECT_EQ(job.GetTotal(), 3);
  job.Start();
  WaitFinished(job);
  EXPECT_TRUE(job.IsDone());
  EXPECT_EQ(job.seen.size(), 3u);
}

TEST_F(BatchProcessTest, CancelInTheSecondSheetStopsBetweenTiles) {
  MakeSheets({2, 3, 4});
  MultiJob job(&sheets_);
  job.holdAt = 3;  // the first tile of the second sheet
  job.Start();
  job.reached.Wait();
  EXPECT_FALSE(job.IsFinished());
  job.Start();  // refused while the worker runs
  job.Cancel();
  job.release.Open();
  WaitFinished(job);
  EXPECT_FALSE(job.IsDone());
  EXPECT_EQ(job.sheets.size(), 2u) << "the third sheet is never processed";
  EXPECT_EQ(job.seen.size(), 3u) << "the tile in work ends, no further tile starts";
  EXPECT_EQ(job.GetErrorText(), "") << "a cancellation is no failure";
}

TEST_F(BatchProcessTest, AnExceptionEndsTheRunFinishedNotDoneWithItsText) {
  MakeSheets({2, 2});
  MultiJob job(&sheets_);
  job.throwAt = 2;
  job.Start();
  WaitFinished(job);
  EXPECT_FALSE(job.IsDone());
  EXPECT_EQ(job.sheets.size(), 1u);
  EXPECT_EQ(job.GetErrorText(), "The job stopped on an error: grid too large");

  // A new run starts clean; a failure the work reports keeps the earlier
  // texts and stops before the next sheet.
  job.failAt = 1;
  job.throwAt = 2;
  job.seen.clear();
  job.sheets.clear();
  job.Start();
  WaitFinished(job);
  EXPECT_FALSE(job.IsDone());
  EXPECT_EQ(job.sheets.size(), 1u);
  EXPECT_EQ(job.GetErrorText(), "first failure\nThe job stopped on an error: grid too large");
}

TEST_F(BatchProcessTest, AFailedSheetStopsTheRunBeforeTheNextSheet) {
  MakeSheets({1, 1, 1});
  MultiJob job(&sheets_);
  job.failAt = 2;
  job.Start();
  WaitFinished(job);
  EXPECT_FALSE(job.IsDone());
  EXPECT_EQ(job.sheets.size(), 2u);
  EXPECT_EQ(job.GetErrorText(), "first failure");
}

TEST_F(BatchProcessTest, DestroyingARunningJobWaitsForItsWorker) {
  MakeSheets({4});
  auto job = std::make_unique<MultiJob>(&sheets_);
  job->holdAt = 1;
  job->Start();
  job->reached.Wait();
  MultiJob* running = job.get();
  std::thread opener([running] { running->release.Open(); });
  job.reset();  // cancels, then joins: the worker sees the cancel after its tile
  opener.join();
  SUCCEED();
}

}  // namespace
