// Save Batch of 200 feet: the multi-sheet G-code job on its worker and the
// NC saver, at the default settings and with raster passes only
// (PASS_DIRECTION 0), against writing the same bytes to the same number of
// files with plain buffered writes in the same run; the job's items computed
// on one thread and on every core.
//
// Counters:
//   job_ms, save_ms   the job (path computation and program text) and the
//                     saver, per Save Batch
//   plain_ms          the same files written with fopen/fwrite/fclose
//   number_ms         storing the next batch number alone (part of every
//                     save: the settings database writes it at once)
//   threads           the job's item threads
//   sheets, lines_per_sheet, bytes_per_sheet
//   rate_vs_plain     plain_ms / (job_ms + save_ms): the Save Batch output
//                     rate as a fraction of plain writing
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/FootCustomerStruct.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/jobs/SheetGCodeJob.h"
#include "engine/save/BatchSheetSaverNC.h"
#include "mfc/StringFormat.h"
#include "morvell/TestStoredFeet.h"
#include "morvell/TestSyntheticFeet.h"
#include "recorddb/Customer.h"
#include "recorddb/Notifier.h"
#include "testsupport/TempDataRoot.h"

namespace {

constexpr int kFeet = 200;

class BenchController : public CBatchedSheetsController {
 public:
  BenchController() = default;
};

// Keeps the layouts' messages off the benchmark's output.
class QuietNotifier : public CNotifier {
 public:
  QuietNotifier() : previous_(CNotifier::Install(this)) {}
  ~QuietNotifier() override { CNotifier::Install(previous_); }
  void Notify(Severity, const CString&) override {}

 private:
  CNotifier* previous_;
};

// Left and right feet of sizes 5 to 9, each scan of its own.
CFootCustomerStruct* MakeItem(int n) {
  db_Client client{};
  const std::string id = mfc::FormatString("C%d", n / 2);
  std::strncpy(client.ID, id.c_str(), sizeof client.ID - 1);
  std::strncpy(client.FirstName, "Ann", sizeof client.FirstName - 1);
  std::strncpy(client.LastName, "Lee", sizeof client.LastName - 1);
  std::unique_ptr<CFoot> foot =
      testsupport::StoredFoot(testsupport::SyntheticScan(static_cast<short>(n % 2), static_cast<short>(5 + n % 5), n));
  foot->SetIDString(id.c_str());
  return new CFootCustomerStruct(new CCustomer(client), foot.release());
}

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The text of a block as the saver writes it.
std::string TextOf(const CBlockTextArray& block) {
  std::string text;
  for (int i = 0; i < block.GetSize(); ++i) {
    text += block.GetAt(i);
    text += "\r\n";
  }
  return text;
}

void BM_SaveBatch(benchmark::State& state) {
  testsupport::TempDataRoot root;
  QuietNotifier quiet;
  CCNCConfig& config = CCNCConfig::GetReference();
  const short passDirection = config.GetPassDirection();
  const short generated = config.GetGCodesGenerated();
  if (state.range(0) >= 0) config.SetPassDirection(static_cast<short>(state.range(0)));
  config.SetGCodesGenerated(0);

  BenchController controller;
  CSmartFootCustomerStructList items(true);
  for (int n = 0; n < kFeet; ++n) items.AddAtTail(MakeItem(n));
  if (!controller.InsertItems(nullptr, &items)) state.SkipWithError("not every foot fits the batch");
  CBasePackedSheetArray sheets(false);
  controller.GetSheets(sheets);

  double job = 0, save = 0, plain = 0, number = 0;
  double lines = 0, bytes = 0;
  int threads = 0;
  for (auto _ : state) {
    job += SecondsOf([&] {
      CMultiSheetGCodeTask task(&sheets);
      if (state.range(1) > 0) task.SetTileThreads(static_cast<int>(state.range(1)));
      threads = task.GetTileThreads();
      task.Start();
      // Polled as the progress dialog polls, without taking a core from the job.
      while (!task.IsFinished()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (!task.IsDone()) state.SkipWithError(task.GetErrorText().c_str());
    });
    save += SecondsOf([&] {
      CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
      CString errors;
      if (!saver.SaveBatch(controller, errors)) state.SkipWithError(errors.c_str());
    });

    state.PauseTiming();
    std::vector<std::string> files;
    lines = bytes = 0;
    for (int s = 0; s < sheets.GetSize(); ++s) {
      CBasePackedSheet& sheet = *sheets.GetAt(s);
      for (CBlockTextArray* block : {&sheet.GetContourBlockAsWritten(), &sheet.GetTrimBlockAsWritten()}) {
        files.push_back(TextOf(*block));
        lines += block->GetSize();
        bytes += static_cast<double>(files.back().size());
      }
    }
    number += SecondsOf([&] { config.IncrementNextBatchNum(); });
    const std::filesystem::path folder = std::filesystem::path(root.Path()) / "plain";
    std::filesystem::create_directories(folder);
    state.ResumeTiming();

    plain += SecondsOf([&] {
      for (std::size_t f = 0; f < files.size(); ++f) {
        std::FILE* out = std::fopen((folder / std::to_string(f)).c_str(), "wb");
        if (out == nullptr || std::fwrite(files[f].data(), 1, files[f].size(), out) != files[f].size())
          state.SkipWithError("plain write failed");
        if (out != nullptr) std::fclose(out);
      }
    });
  }

  const double n = static_cast<double>(state.iterations());
  const double sheetCount = static_cast<double>(sheets.GetSize());
  state.counters["job_ms"] = job * 1e3 / n;
  state.counters["save_ms"] = save * 1e3 / n;
  state.counters["plain_ms"] = plain * 1e3 / n;
  state.counters["number_ms"] = number * 1e3 / n;
  state.counters["threads"] = threads;
  state.counters["sheets"] = sheetCount;
  state.counters["lines_per_sheet"] = lines / sheetCount;
  state.counters["bytes_per_sheet"] = bytes / sheetCount;
  state.counters["rate_vs_plain"] = (job + save) > 0 ? plain / (job + save) : 0;
  state.SetBytesProcessed(static_cast<int64_t>(bytes * n));

  config.SetPassDirection(passDirection);
  config.SetGCodesGenerated(generated);
}
// Pass direction -1: the default; 0: raster passes only. Threads 1: the
// items in turn; 0: the job's default (every core).
BENCHMARK(BM_SaveBatch)
    ->ArgNames({"pass_direction", "threads"})
    ->ArgsProduct({{-1, 0}, {1, 0}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
