// The G-code line writer on a sheet-sized feed pass (a million points),
// against formatting the same lines with the locale-free printf helper in
// the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/CNCConfig.h"
#include "engine/GCodeLineWriter.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/StringFormat.h"
#include "testsupport/TempDataRoot.h"

namespace {

// Writes one shared list of points into a text block in two ways: through the line writer in a
// single call, and line by line through the format helper. Both use the same block dimensions and
// the same offsets, and both report points per second.
constexpr int kPoints = 1000000;

class BenchConfig : public CCNCConfig {
 public:
  BenchConfig() : CCNCConfig() {}
};

const CShortPointList3d& Pass() {
  static const CShortPointList3d pass = [] {
    CShortPointList3d made;
    made.Create(kPoints);
    // Rows of 4000 points, 250 in all. x runs from -2000 to 1999, y from -2500 to 2480 and z from
    // 127 to 163, so every value fits a short.
    for (int i = 0; i < kPoints; ++i) {
      made[i] = {static_cast<short>(i % 4000 - 2000), static_cast<short>(i / 4000 * 20 - 2500),
                 static_cast<short>(127 + i % 37), 0};
    }
    return made;
  }();
  return pass;
}

void BM_WriterFeedPass(benchmark::State& state) {
  // Declared before the configuration, so the data root exists while that is built and goes after
  // it.
  testsupport::TempDataRoot root;
  BenchConfig config;
  CGCodeLineWriter writer(config);
  CGCodeWriterValues values;
  writer.CopyValues(values);
  values.xOffset = 400.0f;
  values.yOffset = 300.0f;
  CBlockTextArray block(1280000, 1300);
  for (auto _ : state) {
    block.Rewind();
    GCodeLineNumber line = 1;
    writer.WriteFeedPass(block, line, Pass(), values);
    benchmark::DoNotOptimize(block.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_WriterFeedPass)->Unit(benchmark::kMillisecond);

void BM_FormatStringFeedPass(benchmark::State& state) {
  const CShortPointList3d& pass = Pass();
  CBlockTextArray block(1280000, 1300);
  for (auto _ : state) {
    block.Rewind();
    for (int i = 0; i < kPoints; ++i) {
      const CShortPoint3d& p = pass[i];
      // Tenths become millimetres before the offset is added. The first point (-2000, -2500, 127)
      // gives N1 G1 X200.00000 Y50.00000 Z12.70000; z takes no offset.
      const float x = static_cast<float>(p.x / 10.0f) + 400.0f;
      const float y = static_cast<float>(p.y / 10.0f) + 300.0f;
      const float z = static_cast<float>(p.z / 10.0f);
      block.Append(mfc::FormatString("N%u G1 X%3.5f Y%3.5f Z%3.5f", static_cast<unsigned>(i + 1), x, y, z).c_str());
    }
    benchmark::DoNotOptimize(block.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FormatStringFeedPass)->Unit(benchmark::kMillisecond);

}  // namespace
