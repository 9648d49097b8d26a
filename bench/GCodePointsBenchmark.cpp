// Reading a sheet-sized NC file (a million feed lines as the line writer
// writes them) into points, against a plain pass that only splits the same
// file into lines, in the same run; and the same lines read from a text
// block.
//
// BM_ReadAgainstLineSplit times the two passes in alternating batches (the
// side that goes first turns with each batch), so a busy machine slows both
// alike; its counters:
//   read_ms   reading the file into points, milliseconds per pass
//   split_ms  splitting the file into lines, milliseconds per pass
//   ratio     read / split, the median over the batches
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/GCodeLineWriter.h"
#include "engine/nctext/BlockTextArray.h"
#include "output/gcodepoints/GCodePoints.h"
#include "testsupport/TempDataRoot.h"

namespace {

constexpr int kLines = 1000000;

class BenchConfig : public CCNCConfig {
 public:
  BenchConfig() : CCNCConfig() {}
};

// The program's lines and the file that holds them, made once.
struct Program {
  Program() {
    BenchConfig config;
    CGCodeLineWriter writer(config);
    CGCodeWriterValues values;
    writer.CopyValues(values);
    CShortPointList3d pass;
    pass.Create(kLines);
    for (int i = 0; i < kLines; ++i) {
      pass[i] = {static_cast<short>(i % 4000 - 2000), static_cast<short>(i / 4000 * 20 - 2500),
                 static_cast<short>(-127 - i % 37), 0};
    }
    GCodeLineNumber line = 1;
    writer.WriteFeedPass(block, line, pass, values);
    path = root.Path() + "/Contour.NC";
    if (!block.SaveToFile(path.c_str())) std::abort();
  }
  testsupport::TempDataRoot root;
  CBlockTextArray block{1280000, 1300};
  std::string path;
};

Program& TheProgram() {
  static Program program;
  return program;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Open(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) std::abort();
  return file;
}

void BM_ReadGCodePointsFromFile(benchmark::State& state) {
  File file = Open(TheProgram().path);
  CSmartPOINT3DList points;
  for (auto _ : state) {
    points.Flush();
    ReadGCodePoints(points, file.get(), 1.0f);
    benchmark::DoNotOptimize(points.Count());
  }
  if (points.Count() != kLines) state.SkipWithError("not one point per line");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadGCodePointsFromFile)->Unit(benchmark::kMillisecond);

// The baseline: the file split into lines by the C library, one pass.
long SplitIntoLines(std::FILE* file) {
  static char* buffer = nullptr;
  static std::size_t capacity = 0;
  std::rewind(file);
  long lines = 0;
  std::size_t bytes = 0;
  ssize_t length;
  while ((length = getline(&buffer, &capacity, file)) >= 0) {
    ++lines;
    bytes += static_cast<std::size_t>(length);
  }
  benchmark::DoNotOptimize(bytes);
  return lines;
}

void BM_SplitFileIntoLines(benchmark::State& state) {
  File file = Open(TheProgram().path);
  for (auto _ : state) benchmark::DoNotOptimize(SplitIntoLines(file.get()));
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SplitFileIntoLines)->Unit(benchmark::kMillisecond);

template <class F>
double Milliseconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void BM_ReadAgainstLineSplit(benchmark::State& state) {
  File file = Open(TheProgram().path);
  CSmartPOINT3DList points;
  const auto read = [&] { ReadGCodePoints(points, file.get(), 1.0f); };
  const auto split = [&] {
    if (SplitIntoLines(file.get()) != kLines) std::abort();
  };
  double readTotal = 0, splitTotal = 0;
  std::vector<double> ratios;
  for (auto _ : state) {
    points.Flush();  // freeing the last read's points is not part of a read
    double readMs, splitMs;
    if (ratios.size() % 2 == 0) {
      readMs = Milliseconds(read);
      splitMs = Milliseconds(split);
    } else {
      splitMs = Milliseconds(split);
      readMs = Milliseconds(read);
    }
    readTotal += readMs;
    splitTotal += splitMs;
    ratios.push_back(readMs / splitMs);
  }
  if (points.Count() != kLines) state.SkipWithError("not one point per line");
  if (ratios.empty()) return;
  const double n = static_cast<double>(ratios.size());
  state.counters["read_ms"] = readTotal / n;
  state.counters["split_ms"] = splitTotal / n;
  state.counters["ratio"] = Median(ratios);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadAgainstLineSplit)->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_ReadGCodePointsFromBlock(benchmark::State& state) {
  const CBlockTextArray& block = TheProgram().block;
  CSmartPOINT3DList points;
  for (auto _ : state) {
    points.Flush();
    ReadGCodePoints(points, block, 1.0f);
    benchmark::DoNotOptimize(points.Count());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadGCodePointsFromBlock)->Unit(benchmark::kMillisecond);

}  // namespace
