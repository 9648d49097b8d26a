// The envelope pass over one foot's height grid: our pass against the plain
// in-place walk, at the default setting (38.1 mm cutter, 2 mm step-over,
// guard band 9) and at the costliest one (38.1 mm at 1 mm, guard band 19).
// Both must give the same grid; the run stops with an error otherwise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "mill/BallGrid.h"
#include "mill/BallPasses.h"
#include "mill/BallPassesPlain.h"
#include "mill/Mill.h"
#include "mill/MillData.h"
#include "mill/TestMillHardware.h"
#include "morvell/TestSyntheticFeet.h"

namespace {

// Samples one foot's height grid for each pair of spacing and guard band, runs both envelope
// passes on copies of it and notes whether the results agree. The timed runs then work from that
// stored case, so sampling, kernel building and the comparison stay outside the measured loop.
class SampledGrid : public CMillData {
 public:
  using CMillData::CMillData;
  void Sample() {
    Fill();
    CalibrationCorrection();
  }
  std::vector<short> Cells() const { return std::vector<short>(m_grid.get(), m_grid.get() + m_cellCount); }
};

struct Case {
  std::vector<short> cells;
  std::vector<short> kernel;
  int rows = 0;
  int columns = 0;
  int r = 0;
  bool identical = false;
};

// A case is built at the first request for its pair and kept until exit. Adding another case
// leaves references handed out earlier valid, because std::map does not move its elements.
const Case& Prepare(short resolution, short guardBand) {
  static std::map<std::pair<short, short>, Case> cases;
  auto found = cases.find({resolution, guardBand});
  if (found != cases.end()) return found->second;
  auto* hardware = new CTestMillHardware(guardBand, 38.1);
  CMill mill(hardware, true);
  mill.SetFootBuilder(new CFootBuilder(testsupport::SyntheticScan(0, 10, 0)));
  mill.SetMinThickness(20);
  SampledGrid grid(mill, resolution, guardBand, 320);
  grid.Sample();
  Case c;
  c.cells = grid.Cells();
  c.rows = grid.GetXDim();
  c.columns = grid.GetYDim();
  c.r = guardBand;
  // The kernel size is 2 * guardBand + 1, so 19 for band 9 and 39 for band 19. The head size is
  // cut down to whole millimetres, not rounded.
  CBallGrid::BuildKernel(2 * guardBand + 1, static_cast<int>(std::trunc(hardware->GetCutHeadMM())), c.kernel);
  std::vector<short> fast = c.cells;
  std::vector<short> plain = c.cells;
  ballpass::Envelope(fast.data(), c.rows, c.columns, c.r, c.kernel.data());
  ballpass::PlainEnvelope(plain.data(), c.rows, c.columns, c.r, c.kernel.data());
  c.identical = fast == plain;
  return cases.emplace(std::make_pair(resolution, guardBand), std::move(c)).first->second;
}

template <bool kPlain>
void BM_EnvelopePass(benchmark::State& state) {
  const Case& c = Prepare(static_cast<short>(state.range(0)), static_cast<short>(state.range(1)));
  if (!c.identical) {
    state.SkipWithError("our envelope differs from the plain walk");
    return;
  }
  std::vector<short> grid;
  for (auto _ : state) {
    // Both passes rewrite the grid in place, so each iteration must start from the untouched
    // cells. The copy is timed too, at the same cost for either pass.
    grid = c.cells;
    if (kPlain) {
      ballpass::PlainEnvelope(grid.data(), c.rows, c.columns, c.r, c.kernel.data());
    } else {
      ballpass::Envelope(grid.data(), c.rows, c.columns, c.r, c.kernel.data());
    }
    benchmark::DoNotOptimize(grid.data());
  }
  state.counters["cells"] = static_cast<double>(c.cells.size());
}

}  // namespace

// Arguments: spacing (tenths), guard band.
BENCHMARK_TEMPLATE(BM_EnvelopePass, false)->Name("BM_EnvelopeOurs")->Args({20, 9})->Args({10, 19})->Unit(benchmark::kMillisecond)->UseRealTime();
// The same argument pairs as above, so the times compare. Each band is the 19.05 mm cutter radius
// in whole steps: 19.05 / 2 gives 9, 19.05 / 1 gives 19.
BENCHMARK_TEMPLATE(BM_EnvelopePass, true)->Name("BM_EnvelopePlain")->Args({20, 9})->Args({10, 19})->Unit(benchmark::kMillisecond)->UseRealTime();
