// Reading a sheet-sized NC file (a million feed lines as the line writer
// writes them) into points, against a plain pass that only splits the same
// file into lines, in the same run; and the same lines read from a text
// block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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

// The baseline: the same file split into lines, as the reader reads it.
void BM_SplitFileIntoLines(benchmark::State& state) {
  File file = Open(TheProgram().path);
  char* buffer = nullptr;
  std::size_t capacity = 0;
  for (auto _ : state) {
    std::rewind(file.get());
    long lines = 0;
    std::size_t bytes = 0;
    ssize_t length;
    while ((length = getline(&buffer, &capacity, file.get())) >= 0) {
      ++lines;
      bytes += static_cast<std::size_t>(length);
    }
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(bytes);
  }
  std::free(buffer);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SplitFileIntoLines)->Unit(benchmark::kMillisecond);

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
