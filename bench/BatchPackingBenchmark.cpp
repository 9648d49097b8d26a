// Automatic sheet packing of a batch of 500 feet, with its occupancy and
// sheet count beside those of a MaxRects best-short-side-fit packing of the
// same tiles (computed here, for comparison only); and the cost of one full
// re-layout as the batch grows from 50 to 500 feet, for both layouts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/FootCustomerStruct.h"
#include "engine/batch/FixedPositionBatchedSheets.h"
#include "engine/batch/PackedBatchedSheets.h"
#include "mfc/Geometry.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "testsupport/TempDataRoot.h"

namespace {

// The process-wide settings at their defaults, below a data root of their own.
CCNCConfig& Settings() {
  static testsupport::TempDataRoot root;
  static CCNCConfig& config = [] () -> CCNCConfig& {
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    return CCNCConfig::GetReference();
  }();
  return config;
}

// A batch of feet of a lab: sizes 5 to 13, both sides, the three built-in
// orthotic types, customers with two feet each; the same batch every run.
CSmartFootCustomerStructList* NewFeet(int count) {
  auto* items = new CSmartFootCustomerStructList(true);
  std::mt19937 random(500);
  for (int i = 0; i < count; ++i) {
    db_Client client{};
    std::snprintf(client.ID, sizeof client.ID, "C%05d", i / 2);
    std::strcpy(client.FirstName, "Ann");
    std::strcpy(client.LastName, "Lee");
    db_FootRecord foot{};
    foot.FootSize = static_cast<int16_t>(5 + random() % 9);
    foot.WhichFoot = static_cast<int16_t>(i % 2);
    foot.OType = static_cast<int16_t>(random() % 3);
    foot.Date = 1000000 + i;
    std::strcpy(foot.ID, client.ID);
    items->AddAtTail(new CFootCustomerStruct(new CCustomer(client), new CFoot(foot)));
  }
  return items;
}

// A packed layout of count feet at the default settings.
std::unique_ptr<CPackedBatchedSheets> PackedBatch(int count) {
  const CCNCConfig& config = Settings();
  auto layout = std::make_unique<CPackedBatchedSheets>(config.GetSheetWidthTenthsMM(), config.GetSheetLengthTenthsMM());
  std::unique_ptr<CSmartFootCustomerStructList> feet(NewFeet(count));
  layout->AddItems(feet.get());
  return layout;
}

// MaxRects with the best-short-side-fit rule: of all free rectangles of
// the bin and all tiles left, the pair whose shorter leftover side is
// smallest is placed next (no turning: tiles keep their orientation).
class MaxRectsBin {
 public:
  MaxRectsBin(int width, int height) { free_.push_back(CRect(0, 0, width, height)); }

  // Places the best tile of the list and erases it; false when none fits.
  bool PlaceBest(std::vector<CSize>& tiles, long long& area) {
    int bestShort = std::numeric_limits<int>::max(), bestLong = bestShort;
    std::size_t bestTile = tiles.size();
    CRect bestRect;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      for (const CRect& f : free_) {
        if (tiles[t].cx > f.Width() || tiles[t].cy > f.Height()) continue;
        const int dx = f.Width() - tiles[t].cx, dy = f.Height() - tiles[t].cy;
        const int shortSide = std::min(dx, dy), longSide = std::max(dx, dy);
        if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
          bestShort = shortSide;
          bestLong = longSide;
          bestTile = t;
          bestRect = CRect(f.TopLeft(), tiles[t]);
        }
      }
    }
    if (bestTile == tiles.size()) return false;
    area += static_cast<long long>(tiles[bestTile].cx) * tiles[bestTile].cy;
    tiles.erase(tiles.begin() + static_cast<long>(bestTile));
    Split(bestRect);
    return true;
  }

 private:
  void Split(const CRect& used) {
    std::vector<CRect> next;
    for (const CRect& f : free_) {
      CRect common;
      if (!common.IntersectRect(f, used)) {
        next.push_back(f);
        continue;
      }
      if (used.left > f.left) next.push_back(CRect(f.left, f.top, used.left, f.bottom));
      if (used.right < f.right) next.push_back(CRect(used.right, f.top, f.right, f.bottom));
      if (used.top > f.top) next.push_back(CRect(f.left, f.top, f.right, used.top));
      if (used.bottom < f.bottom) next.push_back(CRect(f.left, used.bottom, f.right, f.bottom));
    }
    // Keep only maximal rectangles.
    free_.clear();
    for (std::size_t i = 0; i < next.size(); ++i) {
      bool contained = false;
      for (std::size_t j = 0; j < next.size() && !contained; ++j) {
        if (i == j) continue;
        const CRect& a = next[i];
        const CRect& b = next[j];
        const bool inside = a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
        contained = inside && (a != b || j < i);
      }
      if (!contained) free_.push_back(next[i]);
    }
  }

  std::vector<CRect> free_;
};

void BM_PackFiveHundredFeet(benchmark::State& state) {
  const CCNCConfig& config = Settings();
  short insetX = 0, insetY = 0;
  config.GetInsets(insetX, insetY);
  const int roomWidth = config.GetSheetWidthTenthsMM() - 2 * insetX;
  const int roomLength = config.GetSheetLengthTenthsMM() - 2 * insetY;

  std::unique_ptr<CPackedBatchedSheets> layout;
  for (auto _ : state) {
    layout = PackedBatch(500);
    benchmark::DoNotOptimize(layout->GetSheetCount());
  }

  // The same tiles (spacing included) for both packings; occupancy is the
  // tiles' area over the sheets' room, over all sheets and over all but the
  // last (how densely full sheets are packed).
  std::vector<CSize> tiles;
  std::vector<long long> sheetAreas;
  for (int s = 0; s < layout->GetSheetCount(); ++s) {
    const CRectTilesList& list = layout->GetSheet(s)->GetTiles();
    sheetAreas.push_back(0);
    for (POSITION pos = list.HeadPosition(); pos != nullptr;) {
      const CRect r = list.RetrieveNext(pos)->GetRect();
      tiles.push_back(r.Size());
      sheetAreas.back() += static_cast<long long>(r.Width()) * r.Height();
    }
  }
  std::vector<long long> binAreas;
  std::vector<CSize> left = tiles;
  while (!left.empty()) {
    MaxRectsBin bin(roomWidth, roomLength);
    long long area = 0;
    while (bin.PlaceBest(left, area)) {
    }
    if (area == 0) break;  // a tile no sheet holds
    binAreas.push_back(area);
  }
  const double room = static_cast<double>(roomWidth) * roomLength;
  const auto occupancy = [room](const std::vector<long long>& areas, bool withLast) {
    const std::size_t n = withLast ? areas.size() : areas.size() - 1;
    long long sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += areas[i];
    return n == 0 ? 0.0 : static_cast<double>(sum) / (room * static_cast<double>(n));
  };
  state.counters["tiles"] = static_cast<double>(tiles.size());
  state.counters["sheets"] = static_cast<double>(sheetAreas.size());
  state.counters["occupancy"] = occupancy(sheetAreas, true);
  state.counters["full_occupancy"] = occupancy(sheetAreas, false);
  state.counters["maxrects_sheets"] = static_cast<double>(binAreas.size());
  state.counters["maxrects_occupancy"] = occupancy(binAreas, true);
  state.counters["maxrects_full_occupancy"] = occupancy(binAreas, false);
}
BENCHMARK(BM_PackFiveHundredFeet)->Unit(benchmark::kMillisecond)->Iterations(3);

template <class Layout>
void Relayout(benchmark::State& state, std::unique_ptr<Layout> layout) {
  for (auto _ : state) benchmark::DoNotOptimize(layout->Rebuild());
  state.counters["sheets"] = layout->GetSheetCount();
  state.SetComplexityN(state.range(0));
}

void BM_PackedRelayout(benchmark::State& state) { Relayout(state, PackedBatch(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_PackedRelayout)->Unit(benchmark::kMillisecond)->DenseRange(50, 500, 50)->Complexity();

void BM_FixedPairsRelayout(benchmark::State& state) {
  const CCNCConfig& config = Settings();
  auto layout = std::make_unique<CFixedPositionBatchedSheets>(
      config.GetSheetWidthTenthsMM(), config.GetSheetLengthTenthsMM(), config.GetPairsPerRow(), config.GetRowLength());
  std::unique_ptr<CSmartFootCustomerStructList> feet(NewFeet(static_cast<int>(state.range(0))));
  layout->AddItems(feet.get());
  Relayout(state, std::move(layout));
}
BENCHMARK(BM_FixedPairsRelayout)->Unit(benchmark::kMillisecond)->DenseRange(50, 500, 50)->Complexity();

}  // namespace
