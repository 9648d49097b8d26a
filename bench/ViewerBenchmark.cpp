// The viewer's two heavy roads, each timed in alternating batches against
// its baseline inside one benchmark, so a busy machine slows both alike:
//  - reading a million-line NC program (millimetres) into points in inches
//    (ParseNCToPoints over the loaded lines, and the load with it) against
//    a plain pass that only splits the same file into lines;
//  - a paint of the tool-path pane with 200,000 points (clear, path, dots,
//    ball, grid, plane) in an EGL framebuffer against one plain glDrawArrays
//    of the same points after the same clear.
// Counters: ours_ms and base_ms per run, ratio the median of the per-batch
// ratios.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "mfc/StringFormat.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/gl/EglFboContext.h"
#include "viewer/gl/DisplayList.h"
#include "viewer/gl/OGImpl.h"
#include "viewer/nc/NCPoints.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kPaintPoints = 200000;

// Our side and the baseline in alternating batches (the side that goes first
// turns with each batch).
class PairedRuns {
 public:
  template <class Ours, class Base>
  void Batch(Ours&& ours, Base&& base) {
    double t[2] = {};
    for (int i = 0; i < 2; ++i) {
      const int side = (i + batches_) % 2;
      t[side] = side == 0 ? Seconds(ours) : Seconds(base);
    }
    ours_ += t[0];
    base_ += t[1];
    if (t[1] > 0) ratios_.push_back(t[0] / t[1]);
    ++batches_;
  }
  void Report(benchmark::State& state, long itemsPerRun) {
    if (batches_ == 0) return;
    state.counters["ours_ms"] = ours_ * 1e3 / batches_;
    state.counters["base_ms"] = base_ * 1e3 / batches_;
    std::nth_element(ratios_.begin(), ratios_.begin() + static_cast<long>(ratios_.size() / 2), ratios_.end());
    state.counters["ratio"] = ratios_[ratios_.size() / 2];
    state.SetItemsProcessed(static_cast<long>(batches_) * itemsPerRun);
  }

 private:
  template <class F>
  static double Seconds(F& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double ours_ = 0, base_ = 0;
  std::vector<double> ratios_;
  int batches_ = 0;
};

// A sheet-sized program in millimetres as the line writer words it, saved once.
struct NCFile {
  NCFile() {
    CBlockTextArray block(1280000, 1300);
    block.Append("N1 G21 G40 G49");
    block.Append("N2 G90 G94");
    for (int i = 3; i <= kLines; ++i) {
      block.Append(mfc::FormatString("N%d G1 X%.5f Y%.5f Z%.5f", i, (i % 4000 - 2000) * 0.1,
                                     (i / 4000 * 20 - 2500) * 0.1, -12.7 - (i % 37) * 0.1));
    }
    path = root.Path() + "/Program.NC";
    if (!block.SaveToFile(path.c_str())) std::abort();
  }
  testsupport::TempDataRoot root;
  std::string path;
};

const NCFile& TheFile() {
  static NCFile file;
  return file;
}

// Splits the file into lines, touching each; answers the count.
long SplitIntoLines(std::FILE* file) {
  static char* buffer = nullptr;
  static std::size_t capacity = 0;
  std::rewind(file);
  long lines = 0;
  while (getline(&buffer, &capacity, file) >= 0) ++lines;
  return lines;
}

void BM_ViewerParseNCToPoints(benchmark::State& state) {
  const std::string& path = TheFile().path;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  CBlockTextArray lines(1280000, 1300);
  if (!lines.LoadFromFile(path.c_str(), kabrin::PathForm::kLocal)) std::abort();
  PairedRuns runs;
  for (auto _ : state) {
    runs.Batch(
        [&] {
          glimrow::CSmartPOINT3DArray points;
          glimrow::ParseNCToPoints(points, lines);
          benchmark::DoNotOptimize(points.Data());
          if (points.GetSize() != kLines - 2) std::abort();
        },
        [&] { benchmark::DoNotOptimize(SplitIntoLines(file)); });
  }
  runs.Report(state, kLines);
  std::fclose(file);
}
BENCHMARK(BM_ViewerParseNCToPoints)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ViewerLoadAndParseNCFile(benchmark::State& state) {
  const std::string& path = TheFile().path;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  PairedRuns runs;
  for (auto _ : state) {
    runs.Batch(
        [&] {
          CBlockTextArray lines(1280000, 1300);
          if (!lines.LoadFromFile(path.c_str(), kabrin::PathForm::kLocal)) std::abort();
          glimrow::CSmartPOINT3DArray points;
          glimrow::ParseNCToPoints(points, lines);
          benchmark::DoNotOptimize(points.Data());
        },
        [&] { benchmark::DoNotOptimize(SplitIntoLines(file)); });
  }
  runs.Report(state, kLines);
  std::fclose(file);
}
BENCHMARK(BM_ViewerLoadAndParseNCFile)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ViewerPaint200kPoints(benchmark::State& state) {
  constexpr int kSize = 800;
  gltest::EglFboContext context(kSize, kSize);
  if (!context.Ok()) {
    state.SkipWithError(context.Error().c_str());
    return;
  }
  // A raster of 200,000 points over 10 x 6 inches.
  auto points = std::make_unique<glimrow::CSmartPOINT3DArray>();
  points->Reserve(kPaintPoints);
  std::vector<float> plain;
  plain.reserve(3 * kPaintPoints);
  for (int i = 0; i < kPaintPoints; ++i) {
    const int row = i / 1000;
    const double x = (row % 2 == 0 ? i % 1000 : 999 - i % 1000) * 0.01;
    const POINT3D p{x, row * 0.03, -0.5 - (i % 37) * 0.001, 0};
    points->Add(p);
    plain.insert(plain.end(), {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  }
  glimrow::COGImpl impl;
  impl.CreateContext();
  impl.SetDisplayObject(std::make_unique<glimrow::CGLVectorDisplayArray>(std::move(points)));
  impl.Paint(kSize, kSize);  // compiles the own list

  PairedRuns runs;
  for (auto _ : state) {
    runs.Batch([&] { impl.Paint(kSize, kSize); },
               [&] {
                 // The same clear, view and points, one glDrawArrays.
                 glClearColor(0.78f, 0.78f, 0.9f, 1.0f);
                 glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                 glEnableClientState(GL_VERTEX_ARRAY);
                 glVertexPointer(3, GL_FLOAT, 0, plain.data());
                 glColor3f(0, 0, 1);
                 glDrawArrays(GL_LINE_STRIP, 0, kPaintPoints);
                 glDisableClientState(GL_VERTEX_ARRAY);
                 glFinish();
               });
  }
  runs.Report(state, kPaintPoints);
}
BENCHMARK(BM_ViewerPaint200kPoints)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
