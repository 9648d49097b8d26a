// The height grid of one foot (a stored left foot, size 9) with and without
// the lift to the exact ball envelope, and the writing of its contours
// (raster and rows) as G-code, at the default settings (38.1 mm cutter, 2 mm
// spacing) and at the finest spacing (1 mm); and, run once, the gouge
// measurement of every cutter and spacing.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "engine/GCodeLineWriter.h"
#include "engine/nctext/BlockTextArray.h"
#include "engine/toolpath/Contour.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/MillDataEx.h"
#include "engine/toolpath/TestGougeCheck.h"
#include "engine/toolpath/TestToolpathFixtures.h"
#include "testsupport/TempDataRoot.h"

namespace {

using toolpath_testing::MakeMill;

CFootBuilder* NewFoot() {
  static const CFootScan scan = testsupport::SyntheticScan(0, 9, 0);
  std::unique_ptr<CFoot> record = testsupport::StoredFoot(scan);
  return new CFootBuilder(*record, false);
}

// CPU time of the whole process (every thread), milliseconds.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Wall time is the figure; the process's CPU time over all threads per
// build (counter cpu_ms) shows the work when the machine is shared.
void BM_GridBuild(benchmark::State& state) {
  const short spacing = static_cast<short>(state.range(0));
  const bool lift = state.range(1) != 0;
  std::unique_ptr<CMill> mill = MakeMill(381, spacing);
  mill->SetFootBuilder(NewFoot());
  mill->GetFootBuilder()->NegativeMillGeometryRealization(0.0);
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    CMillDataEx grid(*mill, spacing, mill->GetHardware()->GetGuardBand(), 305);
    grid.SetEnvelopeLift(lift);
    if (!grid.CreateNegative(true)) state.SkipWithError("no grid");
    benchmark::DoNotOptimize(grid.At(0, 0));
  }
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridBuild)->ArgNames({"spacing", "lift"})->Args({20, 0})->Args({20, 1})->Args({10, 0})->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ContourWriting(benchmark::State& state) {
  testsupport::TempDataRoot root;
  toolpath_testing::ScopedSettings settings;
  const short spacing = static_cast<short>(state.range(0));
  settings->SetPathSpacingTenthsMM(spacing);
  std::unique_ptr<CMill> mill = MakeMill(381, spacing);
  mill->SetFootBuilder(NewFoot());
  mill->SetCutOrientation(new CNegativeCutEx(305, 0.0));
  CGCodeLineWriter writer(CCNCConfig::GetReference());
  CGCodeWriterValues values;
  writer.CopyValues(values);
  CBlockTextArray block(1280000, 1300);
  long lines = 0;
  for (auto _ : state) {
    block.Rewind();
    unsigned counter = 0;
    CBackAndForthContour raster(mill.get());
    raster.SetStepSpacing(20);
    raster.WriteGCode(block, writer, values, counter);
    CSideToSideContour rows(mill.get(), false);
    rows.SetStepSpacing(20);
    rows.WriteGCode(block, writer, values, counter);
    lines = counter;
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ContourWriting)->ArgNames({"spacing"})->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

// The gouge measurement over every cutter and spacing, all five test feet
// and the three kinds, without and with the lift: a ball at every node and
// every tool position of the written contours. Runs once and prints the
// table (deepest cut and mean material left at the nodes, tenths).
void BM_GougeTable(benchmark::State& state) {
  using namespace toolpath_testing;
  testsupport::TempDataRoot root;
  ScopedSettings settings;
  settings->SetUseFeatures(CCNCConfig::FEATURE_ZERO_OFFSETS);
  settings->SetSmoothing(0);
  settings->SetContourPlunge(1);
  for (auto _ : state) {
    std::printf("\ncutter/spacing  deepest cut without / with lift   mean material left without / with lift (tenths)\n");
    for (const CutterPair& pair : kCutterPairs) {
      settings->SetCutHeadTenthsMM(pair.cutter);
      settings->SetPathSpacingTenthsMM(pair.spacing);
      GougeFigures before, after;
      for (const TestFoot& foot : StandardFeet()) {
        for (GougeKind kind : {GougeKind::kNegative, GougeKind::kClipped, GougeKind::kPositive}) {
          CMillDataEx::SetEnvelopeLiftDefault(false);
          GougeGrid unlifted = BuildGougeGrid(pair, foot, kind);
          CheckGougeGrid(unlifted, pair, true, before);
          CMillDataEx::SetEnvelopeLiftDefault(true);
          GougeGrid lifted = BuildGougeGrid(pair, foot, kind);
          CheckGougeGrid(lifted, pair, true, after);
        }
      }
      std::printf("%3d/%-2d          %6.2f / %5.2f                     %5.2f / %5.2f\n", pair.cutter, pair.spacing,
                  before.deepest, after.deepest, before.MeanMaterial(), after.MeanMaterial());
      if (after.deepest > 1.0) state.SkipWithError("a ball reaches more than a tenth below the surface");
    }
  }
}
BENCHMARK(BM_GougeTable)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
