// The viewer's drop road for a saved sheet program of about 6 MB (in
// millimetres, CR LF, as the engine saves it): the file dropped on the
// window is read, its points shown, its lines converted to inches and to a
// PIM program, and both texts shown in the panes, until the window is idle
// again; against two plain-text panes showing the same file's text (read,
// decoded, set in each). Both sides run in alternating batches and are
// timed in CPU time of the whole process (a load's worker included).
// The windows are not shown (the offscreen platform has no GL for the
// viewer's 3-D pane); the text panes are sized as on screen.
// Counters: ours_ms and base_ms CPU per run, ratio the median of the
// per-batch ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "BenchApplication.h"
#include "mfc/StringFormat.h"
#include "testsupport/TempDataRoot.h"
#include "viewer/app/FormViews.h"
#include "viewer/app/GlimrowApp.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/SplitterWnd3Way.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A sheet program as the line writer words it: passes of feed moves between
// pull-outs, about 6 MB.
std::string WriteSheetProgram(const std::string& folder) {
  CBlockTextArray block;
  int n = 1;
  auto add = [&](const std::string& text) { block.Append(mfc::FormatString("N%d %s", n++, text.c_str())); };
  add("(MM units, feedrate override off, feedrate mode per min, motion from origin)");
  add("G21 G40 G49");
  add("G50 G80");
  add("G90 G94");
  for (int pass = 0; pass < 1500; ++pass) {
    add("G00 Z35.56000  (pull out to max z)");
    add(mfc::FormatString("G00 X%.5f Y%.5f Z30.50000  (go to preparatory position at z sheet top)", 40.0 + pass % 30,
                          10.0 + pass / 30));
    for (int i = 0; i < 100; ++i) {
      add(mfc::FormatString("G1 X%.5f Y%.5f Z%.5f%s", 40.0 + i * 0.5, 10.0 + pass * 0.2, 12.7 - (i % 37) * 0.1,
                            i == 0 ? "  F1000.00" : ""));
    }
  }
  add("G00 Z35.56000  (pull out to max z)");
  const std::string path = folder + "/Contour.NC";
  if (!block.SaveToFile(path.c_str())) std::abort();
  return path;
}

// Runs the event loop until the window has finished the load.
void Settle(glimrow::CSplitterWnd3Way& splitter) {
  QApplication::processEvents();
  while (splitter.IsLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_ViewerDropSheetProgram(benchmark::State& state) {
  bench::Application();
  testsupport::TempDataRoot root;
  const std::string path = WriteSheetProgram(root.Path());

  glimrow::CGlimrowApp app;  // the string table
  glimrow::CMainFrame frame;
  if (!frame.OnCreate()) std::abort();
  frame.resize(1200, 800);
  glimrow::CSplitterWnd3Way& splitter = *frame.Splitter();

  QWidget plain;
  plain.resize(1200, 800);
  QPlainTextEdit first(&plain), second(&plain);
  first.setLineWrapMode(QPlainTextEdit::NoWrap);
  second.setLineWrapMode(QPlainTextEdit::NoWrap);
  first.setGeometry(splitter.NCPane()->Edit()->geometry());
  second.setGeometry(splitter.PIMPane()->Edit()->geometry());

  std::vector<double> ratios;
  double ours = 0, base = 0;
  int runs = 0;
  for (auto _ : state) {
    double t[2] = {};
    for (int i = 0; i < 2; ++i) {
      const int side = (i + runs) % 2;
      const double start = CpuSeconds();
      if (side == 0) {
        splitter.LoadDroppedFile(path);
        Settle(splitter);
      } else {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        const QString text = QString::fromUtf8(file.readAll());
        first.setPlainText(text);
        second.setPlainText(text);
        QApplication::processEvents();
      }
      t[side] = CpuSeconds() - start;
    }
    if (splitter.NCPane()->Edit()->document()->blockCount() < 150000) std::abort();
    ours += t[0];
    base += t[1];
    if (t[1] > 0) ratios.push_back(t[0] / t[1]);
    ++runs;
  }
  state.counters["ours_ms"] = ours * 1e3 / runs;
  state.counters["base_ms"] = base * 1e3 / runs;
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_ViewerDropSheetProgram)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
