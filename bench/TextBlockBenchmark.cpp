// A sheet program of a million G-code lines kept in text blocks and saved,
// against writing the same lines through a plain buffered stream in the same
// run; and the PIM conversion of such a program.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "engine/nctext/PimConversion.h"
#include "mfc/StringFormat.h"

namespace {

constexpr int kLines = 1000000;

// Feed-pass lines as the line writer makes them, formatted once.
const std::vector<std::string>& ProgramLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made;
    made.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
      const double x = 40.0 + (i % 4000) * 0.2;
      const double y = 10.0 + (i / 4000) * 2.0;
      made.push_back(mfc::FormatString("N%d G1 X%3.5f Y%3.5f Z%3.5f", i + 1, x, y, 12.7 + (i % 37) * 0.01));
    }
    return made;
  }();
  return lines;
}

std::string OutputPath() { return (std::filesystem::temp_directory_path() / "zv-textblock-bench.NC").string(); }

void Report(benchmark::State& state) {
  std::size_t bytes = 0;
  for (const std::string& line : ProgramLines()) bytes += line.size() + 2;
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The sheet's contour block: 1,280,000-byte blocks, grow-by 1,300.
void BM_TextBlocksAppendAndSave(benchmark::State& state) {
  const std::vector<std::string>& lines = ProgramLines();
  const std::string path = OutputPath();
  for (auto _ : state) {
    CBlockTextArray block(1280000, 1300);
    for (const std::string& line : lines) block.Append(line.c_str());
    if (!block.SaveToFile(path.c_str())) state.SkipWithError("save failed");
  }
  Report(state);
  std::filesystem::remove(path);
}
BENCHMARK(BM_TextBlocksAppendAndSave)->Unit(benchmark::kMillisecond);

// The same lines through a plain buffered stream.
void BM_PlainBufferedStreamWrite(benchmark::State& state) {
  const std::vector<std::string>& lines = ProgramLines();
  const std::string path = OutputPath();
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      state.SkipWithError("open failed");
      break;
    }
    for (const std::string& line : lines) {
      std::fputs(line.c_str(), file);
      std::fputs("\r\n", file);
    }
    std::fclose(file);
  }
  Report(state);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PlainBufferedStreamWrite)->Unit(benchmark::kMillisecond);

// A sheet that is run again: rewound and refilled in its kept blocks.
void BM_TextBlocksRewindAndRefill(benchmark::State& state) {
  const std::vector<std::string>& lines = ProgramLines();
  CBlockTextArray block(1280000, 1300);
  for (auto _ : state) {
    block.Rewind();
    for (const std::string& line : lines) block.Append(line.c_str());
    benchmark::DoNotOptimize(block.GetAt(kLines - 1));
  }
  Report(state);
}
BENCHMARK(BM_TextBlocksRewindAndRefill)->Unit(benchmark::kMillisecond);

// The in-place PIM conversion of the whole program.
void BM_ConvertBlockToPIM(benchmark::State& state) {
  const std::vector<std::string>& lines = ProgramLines();
  for (auto _ : state) {
    state.PauseTiming();
    CBlockTextArray block(1280000, 1300);
    for (const std::string& line : lines) block.Append(line.c_str());
    state.ResumeTiming();
    CString errors;
    ConvertBlockToPIM(block, "000001", errors);
    benchmark::DoNotOptimize(block.GetAt(block.GetSize() - 1));
  }
  Report(state);
}
BENCHMARK(BM_ConvertBlockToPIM)->Unit(benchmark::kMillisecond);

}  // namespace
