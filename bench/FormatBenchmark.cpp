// The G-code writer formats every coordinate through the locale-independent
// formatter; this measures its cost per line.
#include <benchmark/benchmark.h>

#include "mfc/StringFormat.h"

static void BM_FormatCoordinateLine(benchmark::State& state) {
  double x = 0.0;
  for (auto _ : state) {
    std::string line = mfc::FormatString("N%d X%.5f Y%.5f Z%.5f", 10, x, x * 0.5, -x);
    benchmark::DoNotOptimize(line);
    x += 0.1;
  }
}
BENCHMARK(BM_FormatCoordinateLine);
