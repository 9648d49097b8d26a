// The sheet G-code job (see SheetGCodeJob.h).

#include "engine/jobs/SheetGCodeJob.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/RectTile.h"
#include "engine/jobs/JobTexts.h"
#include "engine/jobs/ProgramRenumbering.h"
#include "engine/jobs/SheetTileWriter.h"
#include "engine/toolpath/VirtualMill.h"
#include "mill/Mill.h"

namespace {

// GCODESGENERATED.
constexpr short kContourOnly = 1;
constexpr short kTrimOnly = 2;
constexpr short kMerged = 3;

// The blocks of one item's lines written aside.
constexpr unsigned kItemBlockBytes = 64 * 1024;
constexpr int kItemLinesGrowBy = 1300;

int DefaultTileThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The lines of one item written aside, and where they are on their way:
// computed (numbered from 0), given the numbers they continue from, then
// numbered on. The flags are read and set under the threads' mutex.
struct ItemLines {
  std::unique_ptr<CBlockTextArray> contour;
  std::unique_ptr<CBlockTextArray> trim;
  bool failed = false;
  CString error;
  std::exception_ptr exception;
  bool skipped = false;  // not computed: the run was cancelled
  bool computed = false;
  GCodeLineNumber contourFrom = 0;
  GCodeLineNumber trimFrom = 0;
  bool numbered = false;
};

// The threads of one sheet and the work they share: items to compute in
// order, items to number on. Asked to stop and joined when it goes, so no
// thread outlives the items it writes into.
class ItemThreads {
 public:
  ~ItemThreads() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads) thread.join();
  }
  // Under the mutex, then tells every waiting thread.
  template <class Change>
  void Tell(Change change) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      change();
    }
    changed.notify_all();
  }

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable changed;
  // Under the mutex:
  bool stop = false;
  int nextItem = 0;
  std::deque<int> toNumber;
  bool allGivenNumbers = false;  // the job's thread has handed out every item's numbers
};

}  // namespace

CBatchSheetGCodeProcessor::CBatchSheetGCodeProcessor() : m_nTileThreads(DefaultTileThreads()) {}

CBatchSheetGCodeProcessor::CBatchSheetGCodeProcessor(std::unique_ptr<CGCodePostProcessor> postProcessor)
    : m_pPostProcessor(std::move(postProcessor)), m_nTileThreads(DefaultTileThreads()) {}

CBatchSheetGCodeProcessor::~CBatchSheetGCodeProcessor() { StopAndJoin(); }

void CBatchSheetGCodeProcessor::SetPostProcessor(std::unique_ptr<CGCodePostProcessor> postProcessor) {
  m_pPostProcessor = std::move(postProcessor);
}

void CBatchSheetGCodeProcessor::SetTileThreads(int threads) { m_nTileThreads = std::max(1, threads); }

void CBatchSheetGCodeProcessor::BeginRun() { m_pending.clear(); }

void CBatchSheetGCodeProcessor::CommitRun() {
  for (SheetPrograms& programs : m_pending) {
    CBasePackedSheet& sheet = *programs.sheet;
    sheet.ResetBlocks(true);
    sheet.ClearFileNames();
    sheet.GetContourBlockAsWritten().Swap(*programs.contour);
    sheet.GetTrimBlockAsWritten().Swap(*programs.trim);
    sheet.SetProgramComplete(true);
  }
  m_pending.clear();
}

void CBatchSheetGCodeProcessor::ProcessSheet() {
  CBasePackedSheet* sheet = GetCurrentSheet();
  if (sheet == nullptr || sheet->IsEmpty()) return;
  CString error;
  if (!ConfigureVirtualMill(GetVirtualMill(), error)) {
    Fail(error);
    return;
  }

  // From the sheet's top edge down; the list only names the sheet's tiles.
  CRectTilesList ordered(false);
  ordered.AddAllSortedByTop(sheet->GetTiles());
  std::vector<CBaseRectTile*> items;
  for (POSITION pos = ordered.HeadPosition(); pos != nullptr;) items.push_back(ordered.RetrieveNext(pos));

  auto contour = std::make_unique<CBlockTextArray>(CBasePackedSheet::kContourBlockBytes,
                                                   CBasePackedSheet::kBlockLinesGrowBy);
  auto trim = std::make_unique<CBlockTextArray>(CBasePackedSheet::kTrimBlockBytes, CBasePackedSheet::kBlockLinesGrowBy);
  const short mode = CCNCConfig::GetReference().GetGCodesGenerated();
  SheetOutput output{mode != kTrimOnly ? contour.get() : nullptr, mode != kContourOnly ? trim.get() : nullptr, 0, 0,
                     CGCodeWriterValues{}};
  m_pWriter->CopyValues(output.values);
  CopyFeeds(output.values);

  if (output.contour != nullptr) m_pWriter->WriteProgramHeader(*contour, output.contourLine, output.values);
  if (output.trim != nullptr) {
    if (mode == kMerged) {
      m_pWriter->WriteComment(*trim, output.trimLine, jobtext::kStartingTrimRun);
    } else {
      m_pWriter->WriteProgramHeader(*trim, output.trimLine, output.values);
    }
  }

  const int threads = std::min<int>(m_nTileThreads, static_cast<int>(items.size()));
  const bool written = threads > 1 ? WriteItemsAtOnce(items, output, threads) : WriteItemsInTurn(items, output);
  if (!written) return;

  if (mode == kMerged) {
    AppendRenumbered(*contour, *trim, output.contourLine);
    trim->Rewind();
  }
  m_pending.push_back({sheet, std::move(contour), std::move(trim)});
}

bool CBatchSheetGCodeProcessor::WriteItemsInTurn(const std::vector<CBaseRectTile*>& items, SheetOutput& output) {
  CMill* mill = GetVirtualMill();
  CSheetTileWriter writer(*mill, *this);
  for (std::size_t index = 0; index < items.size(); ++index) {
    SetProgressIndex(static_cast<int>(index));
    auto* tile = dynamic_cast<CRectTile*>(items[index]);
    if (tile == nullptr) continue;
    CString error;
    if (!tile->IsSkip() && !writer.WriteTile(*tile, output.values, output.contour, output.contourLine, output.trim,
                                             output.trimLine, error)) {
      Fail(error);
    }
    writer.RestoreFeeds(output.values);
    mill->SetFootBuilder(nullptr);
    if (IsCancelled() || HasFailed()) return false;
  }
  return true;
}

bool CBatchSheetGCodeProcessor::WriteItemsAtOnce(const std::vector<CBaseRectTile*>& items, SheetOutput& output,
                                                 int threads) {
  while (static_cast<int>(m_tileMills.size()) < threads) m_tileMills.push_back(MakeVirtualMill());
  std::vector<std::unique_ptr<CSheetTileWriter>> writers;
  for (int t = 0; t < threads; ++t) {
    CString error;
    if (!ConfigureVirtualMill(m_tileMills[t].get(), error)) {
      Fail(error);
      return false;
    }
    writers.push_back(std::make_unique<CSheetTileWriter>(*m_tileMills[t], *this));
  }

  // Every item starts from the sheet's values with the feeds restored, as
  // it does after the item before it.
  CGCodeWriterValues start = output.values;
  writers.front()->RestoreFeeds(start);
  const int count = static_cast<int>(items.size());
  std::vector<ItemLines> lines(static_cast<std::size_t>(count));
  ItemThreads pool;  // after the lines: joined before they go

  // One item's lines aside; anything thrown is kept for the job's thread.
  auto compute = [&](CSheetTileWriter& writer, ItemLines& item, CBaseRectTile* base) {
    try {
      auto* tile = dynamic_cast<CRectTile*>(base);
      if (tile == nullptr || tile->IsSkip()) return;
      if (output.contour != nullptr) item.contour = std::make_unique<CBlockTextArray>(kItemBlockBytes, kItemLinesGrowBy);
      if (output.trim != nullptr) item.trim = std::make_unique<CBlockTextArray>(kItemBlockBytes, kItemLinesGrowBy);
      CGCodeWriterValues values = start;
      GCodeLineNumber contourLine = 0;
      GCodeLineNumber trimLine = 0;
      item.failed =
          !writer.WriteTile(*tile, values, item.contour.get(), contourLine, item.trim.get(), trimLine, item.error);
    } catch (...) {
      item.exception = std::current_exception();
    }
  };
  // The item's lines numbered on from the numbers it was given.
  auto numberOn = [](ItemLines& item) {
    try {
      for (auto [block, from] : {std::pair{&item.contour, item.contourFrom}, std::pair{&item.trim, item.trimFrom}}) {
        if (!*block) continue;
        auto numbered = std::make_unique<CBlockTextArray>(kItemBlockBytes, kItemLinesGrowBy);
        AppendNumberedOn(*numbered, **block, from);
        *block = std::move(numbered);
      }
    } catch (...) {
      item.exception = std::current_exception();
    }
  };
  // Numbering on goes first: it is the short step the job's thread waits for.
  auto work = [&](CSheetTileWriter& writer) {
    for (;;) {
      int toNumber = -1;
      int toCompute = -1;
      {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.changed.wait(lock, [&] {
          return pool.stop || !pool.toNumber.empty() || pool.nextItem < count || pool.allGivenNumbers;
        });
        if (pool.stop) return;
        if (!pool.toNumber.empty()) {
          toNumber = pool.toNumber.front();
          pool.toNumber.pop_front();
        } else if (pool.nextItem < count) {
          toCompute = pool.nextItem++;
        } else {
          return;
        }
      }
      if (toNumber >= 0) {
        ItemLines& item = lines[static_cast<std::size_t>(toNumber)];
        numberOn(item);
        pool.Tell([&] { item.numbered = true; });
      } else {
        ItemLines& item = lines[static_cast<std::size_t>(toCompute)];
        item.skipped = IsCancelled();
        if (!item.skipped) compute(writer, item, items[static_cast<std::size_t>(toCompute)]);
        pool.Tell([&] { item.computed = true; });
      }
    }
  };
  for (int t = 0; t < threads; ++t) pool.threads.emplace_back(work, std::ref(*writers[static_cast<std::size_t>(t)]));

  // In order: progress, failure and cancel as each item is computed, and
  // the numbers its lines continue from.
  for (int index = 0; index < count; ++index) {
    SetProgressIndex(index);
    ItemLines& item = lines[static_cast<std::size_t>(index)];
    {
      std::unique_lock<std::mutex> lock(pool.mutex);
      pool.changed.wait(lock, [&] { return item.computed; });
    }
    if (item.skipped) return false;
    if (item.exception) std::rethrow_exception(item.exception);
    if (item.failed) {
      Fail(item.error);
      return false;
    }
    item.contourFrom = output.contourLine;
    item.trimFrom = output.trimLine;
    if (item.contour) output.contourLine += static_cast<GCodeLineNumber>(item.contour->GetSize());
    if (item.trim) output.trimLine += static_cast<GCodeLineNumber>(item.trim->GetSize());
    pool.Tell([&] {
      if (item.contour || item.trim) {
        pool.toNumber.push_back(index);
      } else {
        item.numbered = true;
      }
    });
    if (IsCancelled() || HasFailed()) return false;
  }
  pool.Tell([&] { pool.allGivenNumbers = true; });

  // The numbered lines join the programs in order, their text not copied.
  for (ItemLines& item : lines) {
    {
      std::unique_lock<std::mutex> lock(pool.mutex);
      pool.changed.wait(lock, [&] { return item.numbered; });
    }
    if (item.exception) std::rethrow_exception(item.exception);
    if (item.contour) output.contour->TakeLinesOf(*item.contour);
    if (item.trim) output.trim->TakeLinesOf(*item.trim);
  }
  return true;
}
