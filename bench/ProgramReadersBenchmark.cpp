// Every reader of a G-code or PIM program file, each given the files that
// cost it most. Files of exactly the program limit (kProgramFileLimit):
//  - /0 short lines: "X\n" again and again, a coordinate line (one point,
//    one line in each of the viewer's stores) for every two bytes;
//  - /1 empty lines: "\n" again and again, a line for every byte;
//  - /2 one line: "X1 " again and again without a line end.
// The viewer refuses these (more lines, or a longer line, than it takes);
// its readers get the files at its own limits (viewer/nc/ProgramRead.h):
//  - /3 the most lines: kProgramLineLimit lines of "X";
//  - /4 the most lines filled: kProgramLineLimit lines filling the program
//    limit ("N1234567 X1 X1 YYYY...YY" and "...Y1"), whose lines in inches
//    and PIM program come near the text limit (kProgramTextLimit);
//  - /5 the longest lines: lines of kProgramLineBytes up to the program
//    limit, "X1 " again and again and then "Y", their lines in inches and
//    PIM program near the text limit.
// The readers:
//  - BM_PointsOfAProgramFile: the points of Open G-code file and of the
//    saved-sheet view (ReadGCodeFilePoints; the view reads two files);
//  - BM_TextStoreOfAProgramFile: a saved sheet's program loaded into the
//    sheet's contour block (CBlockTextArray::LoadFromFile; a sheet has two);
//  - BM_ViewerReadOfAProgramFile: the viewer's read of a dropped NC program
//    (CProgramRead: lines, points, inch lines, PIM program), the inch box
//    unchecked, so that every store is kept;
//  - BM_ViewerLoadOfAProgramFile: the viewer's load, the inch box checked as
//    the viewer starts, to its two text panes filled (edit controls not
//    shown, so no line is laid out).
// Each read is timed with the freeing of what it made. Counters: file_mb
// the file's size; peak_mb the most memory the read held at once (the peak
// of the resident size above what was resident before the read, from
// /proc/self/status; free memory is given back and the peak reset before
// each read);
// made the points (points, viewer load) or lines (text store, viewer read)
// the read made.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QObject>
#include <QPlainTextEdit>
#include <QWidget>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "BenchApplication.h"
#include "engine/batch/PackedSheet.h"
#include "engine/nctext/BlockTextArray.h"
#include "output/gcodepoints/GCodeFile.h"
#include "testsupport/TempDataRoot.h"
#include "viewer/app/ProgramLoad.h"
#include "viewer/nc/ProgramRead.h"

namespace {

enum Content : int { kShortLines, kEmptyLines, kOneLine, kMostLines, kMostLinesFilled, kLongestLines };

const char* NameOf(Content content) {
  switch (content) {
    case kShortLines:
      return "short lines";
    case kEmptyLines:
      return "empty lines";
    case kOneLine:
      return "one line";
    case kMostLines:
      return "the most lines";
    case kMostLinesFilled:
      return "the most lines filled";
    case kLongestLines:
      return "the longest lines";
  }
  return "";
}

// Room left under the text limit for the PIM program's header and preamble.
constexpr std::size_t kPIMHeadBytes = 4096;

// The bytes of a file of each content.
std::string BytesOf(Content content) {
  std::string bytes;
  const auto limit = static_cast<std::size_t>(kProgramFileLimit);
  switch (content) {
    case kShortLines:
    case kEmptyLines:
    case kOneLine: {
      const std::string unit = content == kShortLines ? "X\n" : content == kEmptyLines ? "\n" : "X1 ";
      while (bytes.size() < limit) bytes += unit;
      bytes.resize(limit);
      break;
    }
    case kMostLines:
      for (int i = 0; i < glimrow::kProgramLineLimit; ++i) bytes += "X\n";
      break;
    case kMostLinesFilled: {
      // Lines of the length that fills the program limit (some a byte
      // longer), each numbered as the PIM program numbers it (from 13, after
      // its preamble), so that the PIM program is the lines in inches with
      // its header and preamble; then " X1 X1 " (each "X1" is "X0.039" in
      // inches), 'Y' up to the length and "YY", or "Y1" (4 more in inches)
      // on as many lines as keep both under the text limit.
      const std::size_t lines = static_cast<std::size_t>(glimrow::kProgramLineLimit);
      const std::size_t length = limit / lines - 1, longer = limit % lines;
      const std::size_t inches = (limit - lines) + 8 * lines;
      const std::size_t grown = (glimrow::kProgramTextLimit - kPIMHeadBytes - inches) / 4;
      for (std::size_t i = 0; i < lines; ++i) {
        std::string line = std::to_string(i + 13);
        line.insert(line.begin(), 'N');
        line += " X1 X1 ";
        line.resize(length + (i < longer ? 1 : 0) - 2, 'Y');
        bytes += line + (i < grown ? "Y1\n" : "YY\n");
      }
      break;
    }
    case kLongestLines: {
      // As many lines of kProgramLineBytes as the program limit holds, "X1 "
      // again and again and then 'Y': as many words as keep the lines in
      // inches (4 more a word) and the PIM program (a number of at most 9
      // more a line) under the text limit.
      const std::size_t lines = limit / (glimrow::kProgramLineBytes + 1);
      const std::size_t words =
          ((glimrow::kProgramTextLimit - kPIMHeadBytes) / lines - glimrow::kProgramLineBytes - 9) / 4;
      std::string line;
      for (std::size_t i = 0; i < words; ++i) line += "X1 ";
      line.resize(glimrow::kProgramLineBytes, 'Y');
      line += '\n';
      for (std::size_t i = 0; i < lines; ++i) bytes += line;
      break;
    }
  }
  return bytes;
}

// The files, each written at its first use and kept to the end.
class Files {
 public:
  const std::string& Path(Content content) {
    const auto found = paths_.find(content);
    if (found != paths_.end()) return found->second;
    const std::string path = root_.Path() + "/" + std::to_string(content) + ".nc";
    const std::string bytes = BytesOf(content);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
    return paths_.emplace(content, path).first->second;
  }

 private:
  testsupport::TempDataRoot root_;
  std::map<Content, std::string> paths_;
};

Files& TheFiles() {
  static Files files;
  return files;
}

// A figure of /proc/self/status in kB.
long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

// Times the read once per iteration and reports its peak memory and what
// it made (read answers the count).
template <class Read>
void Measure(benchmark::State& state, Read read) {
  const auto content = static_cast<Content>(state.range(0));
  const std::string& path = TheFiles().Path(content);
  state.SetLabel(NameOf(content));
  double peak = 0;
  long made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);  // memory freed before is no longer resident, so reusing it counts
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = StatusKilobytes("VmRSS");
    state.ResumeTiming();
    made = read(path);
    state.PauseTiming();
    peak = std::max(peak, static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024);
    state.ResumeTiming();
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
  state.counters["peak_mb"] = peak;
  state.counters["made"] = static_cast<double>(made);
}

// The contents at the program limit, and those at the viewer's limits;
// timed in milliseconds.
void EveryContent(benchmark::internal::Benchmark* run) {
  run->Arg(kShortLines)->Arg(kEmptyLines)->Arg(kOneLine)->Unit(benchmark::kMillisecond);
}
void TheViewersContents(benchmark::internal::Benchmark* run) {
  run->Arg(kMostLines)->Arg(kMostLinesFilled)->Arg(kLongestLines)->Unit(benchmark::kMillisecond);
}

void BM_PointsOfAProgramFile(benchmark::State& state) {
  Measure(state, [](const std::string& path) {
    CSmartPOINT3DList points;
    if (ReadGCodeFilePoints(points, path, 1.0f) != kabrin::FileRead::kRead) std::abort();
    return static_cast<long>(points.Count());
  });
}
BENCHMARK(BM_PointsOfAProgramFile)->Apply(EveryContent)->Iterations(3);

void BM_TextStoreOfAProgramFile(benchmark::State& state) {
  Measure(state, [](const std::string& path) {
    CBlockTextArray lines(CBasePackedSheet::kContourBlockBytes, CBasePackedSheet::kBlockLinesGrowBy);
    if (!lines.LoadFromFile(path.c_str(), kabrin::PathForm::kLocal)) std::abort();
    return static_cast<long>(lines.GetSize());
  });
}
BENCHMARK(BM_TextStoreOfAProgramFile)->Apply(EveryContent)->Iterations(3);

void BM_ViewerReadOfAProgramFile(benchmark::State& state) {
  Measure(state, [](const std::string& path) {
    glimrow::CProgramRead read(path, true, false);
    if (read.Read() != glimrow::CProgramRead::Result::kRead) std::abort();
    return static_cast<long>(read.NCLines().GetSize());
  });
}
BENCHMARK(BM_ViewerReadOfAProgramFile)->Apply(TheViewersContents)->Iterations(1);

void BM_ViewerLoadOfAProgramFile(benchmark::State& state) {
  bench::Application();
  QWidget window;
  Measure(state, [&](const std::string& path) {
    QPlainTextEdit nc, pim;
    glimrow::CProgramLoad load(&window, path, true, true);
    QEventLoop loop;
    QObject::connect(&load, &glimrow::CProgramLoad::Read, &loop, [&] {
      if (!load.WasRead()) std::abort();
      load.FillPanes(&nc, &pim);
    });
    QObject::connect(&load, &glimrow::CProgramLoad::Finished, &loop, &QEventLoop::quit);
    load.Start();
    loop.exec();
    return static_cast<long>(load.TakePoints()->GetSize());
  });
}
BENCHMARK(BM_ViewerLoadOfAProgramFile)->Apply(TheViewersContents)->Iterations(1);

}  // namespace
