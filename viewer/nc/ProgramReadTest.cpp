// The read of a dropped program in slices: the file's lines against the
// text block's own loading, and the points and both panes' lines against
// the whole-program operations, at slice sizes that cut the program
// anywhere; reports, stops and unreadable files.
#include "viewer/nc/ProgramRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nctext/TestTextLines.h"
#include "testsupport/TempDataRoot.h"
#include "viewer/nc/ViewerConversion.h"

namespace {

using testlines::Lines;
using testlines::Read;

std::string WriteFile(const testsupport::TempDataRoot& root, const std::string& name, const std::string& bytes) {
  const std::string path = root.Path() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The lines as the text block loads the file, every CR then dropped and a
// line kept up to its first NUL.
Lines LoadedAsBlock(const std::string& path) {
  CBlockTextArray block;
  EXPECT_TRUE(block.LoadFromFile(path.c_str()));
  Lines lines;
  for (std::string line : Read(block)) {
    std::erase(line, '\r');
    lines.push_back(line.c_str());
  }
  return lines;
}

TEST(ReadTextLines, GivesTheTextBlocksLinesWithoutCRs) {
  testsupport::TempDataRoot root;
  // Lines of the longest kind past a read block's end (1 MB), so that
  // lines cross block ends.
  std::string longLines;
  while (longLines.size() < (std::size_t{3} << 20)) longLines += std::string(glimrow::kProgramLineBytes, 'x') + "\r\n";
  const std::string cases[] = {
      "",
      "\n",
      "N1 G21\r\nN2 G1 X1\r\n",
      "N1 G21\nN2 G1 X1",
      "a\rb\r\r\nc\r",
      std::string("N1 X1\0 Y2\r\nN2\0\r\n", 16),
      "\xef\xbb\xbfN1 G1 X2\n\n\nlast",
      "first\n" + longLines + "after\n" + std::string(glimrow::kProgramLineBytes, 'x'),
  };
  int n = 0;
  for (const std::string& bytes : cases) {
    const std::string path = WriteFile(root, "case" + std::to_string(n++) + ".nc", bytes);
    CBlockTextArray lines;
    lines.Append("kept");
    std::vector<double> reports;
    ASSERT_TRUE(glimrow::ReadTextLines(path, lines, [&](double done) {
      reports.push_back(done);
      return true;
    }));
    Lines want = {"kept"};
    for (const std::string& line : LoadedAsBlock(path)) want.push_back(line);
    EXPECT_EQ(Read(lines), want) << "case " << n - 1;
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    if (!bytes.empty()) {
      EXPECT_EQ(reports.back(), 1.0);
    }
  }
}

TEST(ReadTextLines, UnreadableOrStoppedLeavesTheBlockAsItWas) {
  testsupport::TempDataRoot root;
  CBlockTextArray lines;
  lines.Append("kept");
  EXPECT_FALSE(glimrow::ReadTextLines(root.Path() + "/missing.nc", lines));
  EXPECT_FALSE(glimrow::ReadTextLines(root.Path(), lines));  // a folder
  std::string big;
  while (big.size() < 3000000) big += "N2 G1 X1\n";
  const std::string path = WriteFile(root, "big.nc", big);
  int reports = 0;
  EXPECT_FALSE(glimrow::ReadTextLines(path, lines, [&](double) { return ++reports < 2; }));
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(Read(lines), Lines{"kept"});
}

// A program at each of the viewer's limits is read whole; one just over is
// refused and leaves the block as it was. Lines are measured as the file
// holds them, without an LF or CR LF end; the last line needs no end.
TEST(ReadTextLines, TakesAProgramAtEachLimitAndRefusesOneJustOver) {
  testsupport::TempDataRoot root;
  const auto most = static_cast<std::size_t>(glimrow::kProgramLineLimit);
  const std::string longest(glimrow::kProgramLineBytes, 'x');
  // Whole lines of 1000 bytes up to a little before a read block's end
  // (1 MB), so that the next line crosses it.
  std::string upToBlockEnd;
  while (upToBlockEnd.size() + 1000 < (std::size_t{1} << 20) - 100) upToBlockEnd += std::string(999, 'y') + "\n";
  const int beforeBlockEnd = static_cast<int>(upToBlockEnd.size() / 1000);
  struct Case {
    const char* what;
    std::string bytes;
    int lines;  // read: the lines; refused: 0
  } cases[] = {
      {"the most lines", std::string(most, '\n'), glimrow::kProgramLineLimit},
      {"one line more", std::string(most + 1, '\n'), 0},
      {"the most lines, the last without an end", std::string(most - 1, '\n') + "X1", glimrow::kProgramLineLimit},
      {"one more without an end", std::string(most, '\n') + "X1", 0},
      {"the longest line", "N1\n" + longest + "\nN3\n", 3},
      {"one byte longer", "N1\n" + longest + "x\nN3\n", 0},
      {"the longest line ended by CR LF", "N1\r\n" + longest + "\r\nN3\r\n", 3},
      {"one byte longer ended by CR LF", "N1\r\n" + longest + "x\r\nN3\r\n", 0},
      {"the longest line across a block end", upToBlockEnd + longest + "\nN3\n", beforeBlockEnd + 2},
      {"one byte longer across a block end", upToBlockEnd + longest + "x\nN3\n", 0},
      {"the longest line last, without an end", "N1\n" + longest, 2},
      {"one byte longer last", "N1\n" + longest + "x", 0},
      {"one byte longer with a NUL inside", "N1\n" + std::string("x\0", 2) + longest, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteFile(root, "limit" + std::to_string(n++) + ".nc", c.bytes);
    CBlockTextArray lines;
    lines.Append("kept");
    EXPECT_EQ(glimrow::ReadTextLines(path, lines), c.lines > 0);
    EXPECT_EQ(lines.GetSize(), 1 + c.lines);
    EXPECT_STREQ(lines.GetAt(0), "kept");
    if (c.lines > 0 && c.lines < glimrow::kProgramLineLimit) {
      Lines want = {"kept"};
      for (const std::string& line : LoadedAsBlock(path)) want.push_back(line);
      EXPECT_EQ(Read(lines), want);
    }
  }
}

// What the panes showed when the program was read whole.
struct Whole {
  std::vector<POINT3D> points;
  Lines nc;
  Lines pim;
};

Whole ReadWhole(const std::string& path, bool isNC, bool inchBox) {
  Whole whole;
  CBlockTextArray loaded;
  EXPECT_TRUE(glimrow::ReadTextLines(path, loaded));
  glimrow::CSmartPOINT3DArray points;
  glimrow::ParseNCToPoints(points, loaded);
  for (int i = 0; i < points.GetSize(); ++i) whole.points.push_back(points.GetAt(i));
  if (!isNC) {
    whole.pim = Read(loaded);
    return whole;
  }
  CBlockTextArray inches, program;
  const bool converted = glimrow::ConvertLinesToInches(loaded, inches);
  whole.nc = Read(converted && inchBox ? inches : loaded);
  glimrow::ConvertLinesToPIM(converted ? inches : loaded, program);
  whole.pim = Read(program);
  return whole;
}

TEST(ProgramRead, InSlicesShowsWhatTheWholeProgramOperationsShow) {
  testsupport::TempDataRoot root;
  const std::string metric = WriteFile(root, "metric.nc",
                                       "N1 (MM units)\r\nN2 G21 G40 G49\r\nN3 G00 Z35.56000  (pull out to max z)\r\n"
                                       "N4 G1 X163.5 Y4.5 Z12.7  F1000.00\r\nN5 G2 X165.5 Y4.5 I1 J0\r\n"
                                       "N6 (** starting trim pass run **)\r\nN7 G1 X10 Y20 Z0.127\r\n");
  // Inches selected late: the conversion stops in a later slice.
  const std::string inch = WriteFile(root, "inch.nc", "N1 G90\r\nN2 G1 X1\r\nN3 G1 Y2\r\nN4 G1 Z3\r\nN5 G20\r\nN6 X4\r\n");
  // The unit code last: the points are scaled only once all are read.
  const std::string unitLast = WriteFile(root, "late.nc", "X25.4\nY50.8\nZ2.54\nG21\n");
  const std::string pim = WriteFile(root, "000007.pim", "% 000007,MX,\r\nN1 G40 G80 G90 ; G44\r\nN13 G01 X1 Y2 Z0.5\r\n");
  const std::string empty = WriteFile(root, "empty.nc", "");
  struct Case {
    std::string path;
    bool isNC;
    bool inchBox;
  } cases[] = {{metric, true, true}, {metric, true, false}, {inch, true, true}, {unitLast, true, true},
               {pim, false, true}, {empty, true, true}};
  for (const Case& c : cases) {
    const Whole whole = ReadWhole(c.path, c.isNC, c.inchBox);
    for (int slice : {1, 2, 3, glimrow::CProgramRead::kSliceLines}) {
      SCOPED_TRACE(c.path + " inch box " + std::to_string(c.inchBox) + ", slices of " + std::to_string(slice));
      glimrow::CProgramRead read(c.path, c.isNC, c.inchBox);
      std::vector<double> reports;
      ASSERT_EQ(read.Read([&](double done) { reports.push_back(done); return true; }, slice),
                glimrow::CProgramRead::Result::kRead);
      EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
      EXPECT_EQ(reports.back(), 1.0);
      EXPECT_EQ(Read(read.NCLines()), whole.nc);
      EXPECT_EQ(Read(read.PIMLines()), whole.pim);
      const auto points = read.TakePoints();
      ASSERT_EQ(points->GetSize(), static_cast<int>(whole.points.size()));
      for (int i = 0; i < points->GetSize(); ++i) {
        EXPECT_EQ(points->GetAt(i).x, whole.points[i].x);
        EXPECT_EQ(points->GetAt(i).y, whole.points[i].y);
        EXPECT_EQ(points->GetAt(i).z, whole.points[i].z);
      }
      // Once the NC pane's text is made its lines go; the PIM pane's stay.
      read.FreeNCLines();
      EXPECT_EQ(read.NCLines().GetSize(), 0);
      EXPECT_EQ(Read(read.PIMLines()), whole.pim);
    }
  }
}

std::size_t BytesOf(const Lines& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  return bytes;
}

// The lines in inches (when the whole program converts) and the PIM
// program may hold as many bytes of lines as the limit, not one more,
// however the slices cut them.
TEST(ProgramRead, RefusesAProgramWhoseInchLinesOrPIMProgramPassTheTextLimit) {
  testsupport::TempDataRoot root;
  std::string modal, words, inchesLast;
  for (int i = 0; i < 50; ++i) {
    modal += "N" + std::to_string(1000000000 + i) + " G90 G40 G80 G1 X" + std::to_string(i) + "\r\n";
    words += "G1 X1e9 Y" + std::to_string(i) + "\r\n";
    inchesLast += "X3e38 Y3e38 Z3e38\r\n";
  }
  inchesLast += "G20\r\n";
  enum Larger { kInches, kProgram, kProgramOfTheLoadedLines };
  struct Case {
    const char* what;
    std::string path;
    bool inchBox;
    Larger larger;
  } cases[] = {
      // The PIM program drops the lines' own numbers and modal codes.
      {"modal codes", WriteFile(root, "modal.nc", modal), true, kInches},
      {"modal codes, the box unchecked", WriteFile(root, "modal.nc", modal), false, kInches},
      // The PIM program's numbers, and G01 for G1.
      {"words", WriteFile(root, "words.nc", words), true, kProgram},
      // Far longer in inches, but the G20 at the end keeps the program as
      // loaded.
      {"inches last", WriteFile(root, "inches.nc", inchesLast), true, kProgramOfTheLoadedLines},
  };
  for (const Case& c : cases) {
    CBlockTextArray loaded, inches, program;
    ASSERT_TRUE(glimrow::ReadTextLines(c.path, loaded));
    // The lines in inches up to a G20, if there is one.
    const bool converted = glimrow::ConvertLinesToInches(loaded, 0, loaded.GetSize(), inches);
    glimrow::ConvertLinesToPIM(converted ? inches : loaded, program);
    const std::size_t inchBytes = BytesOf(Read(inches)), programBytes = BytesOf(Read(program));
    ASSERT_EQ(converted, c.larger != kProgramOfTheLoadedLines) << c.what;
    ASSERT_EQ(inchBytes > programBytes, c.larger != kProgram) << c.what;
    const std::size_t most = converted ? std::max(inchBytes, programBytes) : programBytes;
    for (int slice : {1, glimrow::CProgramRead::kSliceLines}) {
      for (std::size_t limit : {most, most - 1}) {
        SCOPED_TRACE(std::string(c.what) + ", slices of " + std::to_string(slice) + ", limit " + std::to_string(limit));
        glimrow::CProgramRead read(c.path, true, c.inchBox, glimrow::kPIMFolder, limit);
        EXPECT_EQ(read.Read(glimrow::ReadSteps(), slice), limit == most ? glimrow::CProgramRead::Result::kRead
                                                                         : glimrow::CProgramRead::Result::kUnreadable);
      }
    }
  }
}

TEST(ProgramRead, StopsWhenTheReportAsksAndTellsAnUnreadableFile) {
  testsupport::TempDataRoot root;
  std::string program;
  for (int i = 0; i < 100; ++i) program += "N" + std::to_string(i) + " G1 X" + std::to_string(i) + "\r\n";
  const std::string path = WriteFile(root, "part.nc", program);
  // Stopped in each pass: the lines, the points, the inches, the program.
  for (int stopAt : {1, 3, 40, 60}) {
    glimrow::CProgramRead read(path, true, true);
    int reports = 0;
    EXPECT_EQ(read.Read([&](double) { return ++reports < stopAt; }, 5), glimrow::CProgramRead::Result::kStopped);
    EXPECT_EQ(reports, stopAt);
  }
  glimrow::CProgramRead missing(root.Path() + "/missing.nc", true, true);
  EXPECT_EQ(missing.Read(), glimrow::CProgramRead::Result::kUnreadable);
}

}  // namespace
