// The height grid of one foot (a stored left foot, size 9) with and without
// the lift to the exact ball envelope, and the writing of its contours
// (raster and rows) as G-code, at the default settings (38.1 mm cutter, 2 mm
// spacing) and at the finest spacing (1 mm).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/GCodeLineWriter.h"
#include "engine/nctext/BlockTextArray.h"
#include "engine/toolpath/Contour.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/MillDataEx.h"
#include "engine/toolpath/TestToolpathFixtures.h"
#include "testsupport/TempDataRoot.h"

namespace {

using toolpath_testing::MakeMill;

CFootBuilder* NewFoot() {
  static const CFootScan scan = testsupport::SyntheticScan(0, 9, 0);
  std::unique_ptr<CFoot> record = testsupport::StoredFoot(scan);
  return new CFootBuilder(*record, false);
}

void BM_GridBuild(benchmark::State& state) {
  const short spacing = static_cast<short>(state.range(0));
  const bool lift = state.range(1) != 0;
  std::unique_ptr<CMill> mill = MakeMill(381, spacing);
  mill->SetFootBuilder(NewFoot());
  mill->GetFootBuilder()->NegativeMillGeometryRealization(0.0);
  for (auto _ : state) {
    CMillDataEx grid(*mill, spacing, mill->GetHardware()->GetGuardBand(), 305);
    grid.SetEnvelopeLift(lift);
    if (!grid.CreateNegative(true)) state.SkipWithError("no grid");
    benchmark::DoNotOptimize(grid.At(0, 0));
  }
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

}  // namespace
