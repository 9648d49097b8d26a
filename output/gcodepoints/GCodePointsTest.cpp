// G-code lines to points: the words of one line, the modal state of a read,
// the scale, the two box rules, and the same results under a decimal-comma
// locale.
#include "output/gcodepoints/GCodePoints.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"

namespace {

struct LineCase {
  const char* line;
  bool coordinate;  // ParseGCodeLine's answer
  float x, y, z, f;  // the state afterwards, from (1, 2, 3, 4)
};

// Every case starts from x 1, y 2, z 3, f 4, so a value left alone shows.
const LineCase kLineCases[] = {
    {"N5 G00 Z35.56000  (pull out to max z)", true, 1, 2, 35.56f, 4},
    {"N2 G21 G40 G49", false, 1, 2, 3, 4},
    {"G1 X1.5 (X2.0)", true, 1.5f, 2, 3, 4},
    {"(MOVE X2.0) X1.5", true, 1.5f, 2, 3, 4},  // the X the machine executes, after the comment
    {"(A) X5 (B Y9) Y6 (C)", true, 5, 6, 3, 4},
    {"X1.5 (unclosed", true, 1.5f, 2, 3, 4},
    {"(unclosed X7.25", true, 7.25f, 2, 3, 4},  // an unclosed "(" hides nothing
    {"XABC", true, 0, 2, 3, 4},
    {"Xinf", true, 0, 2, 3, 0},  // the "f" of "inf" is the first F
    {"X-nan Ynan", true, 0, 0, 3, 4},
    {"X0x1A", true, 0, 2, 3, 4},
    {"X1e60", true, 0, 2, 3, 4},  // beyond float range
    {"X-1e60", true, 0, 2, 3, 4},
    {"X3.4e38", true, 3.4e38f, 2, 3, 4},
    {"x-.5 y+2E1 z 7", true, -0.5f, 20, 7, 4},
    {"G1 X10 X20", true, 10, 2, 3, 4},  // the first word of a letter
    {"G1 ; X5", false, 1, 2, 3, 4},     // a ";" ends the words
    {"( ; ) Y6", true, 1, 6, 3, 4},     // inside a comment a ";" ends nothing
    {"G1 X2 F300", true, 2, 2, 3, 300},
    {"G1 (rate F250)", false, 1, 2, 3, 250},  // an F in a comment sets f
    {"F", false, 1, 2, 3, 0},
    {"", false, 1, 2, 3, 4},
};

TEST(ParseGCodeLine, WordsOfOneLine) {
  for (const LineCase& c : kLineCases) {
    GCodeParseStruct state;
    state.x = 1;
    state.y = 2;
    state.z = 3;
    state.f = 4;
    EXPECT_EQ(ParseGCodeLine(state, c.line), c.coordinate) << c.line;
    EXPECT_EQ(state.x, c.x) << c.line;
    EXPECT_EQ(state.y, c.y) << c.line;
    EXPECT_EQ(state.z, c.z) << c.line;
    EXPECT_EQ(state.f, c.f) << c.line;
  }
}

TEST(ParseGCodeLine, TheStateMarksTheFirstBrackets) {
  const char* line = "G1 (A) X1 (B)";
  GCodeParseStruct state;
  ParseGCodeLine(state, line);
  EXPECT_EQ(state.commentStart, line + 3);
  EXPECT_EQ(state.commentEnd, line + 5);
  ParseGCodeLine(state, "X1");
  EXPECT_EQ(state.commentStart, nullptr);
  EXPECT_EQ(state.commentEnd, nullptr);
}

std::vector<POINT3D> PointsOf(const CSmartPOINT3DList& list) {
  std::vector<POINT3D> points;
  for (POSITION pos = list.HeadPosition(); pos != nullptr;) points.push_back(*list.RetrieveNext(pos));
  return points;
}

void ExpectPoint(const POINT3D& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
  EXPECT_EQ(p.flag, 0);
}

std::unique_ptr<CBlockTextArray> Block(const std::vector<const char*>& lines) {
  auto block = std::make_unique<CBlockTextArray>();
  for (const char* line : lines) block->Append(line);
  return block;
}

// A temporary file holding the text; closed and removed with the object.
struct TextFile {
  explicit TextFile(const std::string& text) : file(std::tmpfile(), &std::fclose) {
    std::fputs(text.c_str(), file.get());
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
};

void ExpectBox(const CSmartPOINT3DList& list, POINT3D min, POINT3D max) {
  ExpectPoint(list.MinCorner(), min.x, min.y, min.z);
  ExpectPoint(list.MaxCorner(), max.x, max.y, max.z);
}

constexpr POINT3D kEmptyMin{100000, 100000, 100000, 0};
constexpr POINT3D kEmptyMax{-100000, -100000, -100000, 0};

TEST(ReadGCodePoints, ValuesStayModalFromLineToLine) {
  const auto block = Block({"N1 G21", "X10", "Y5", "(comment only)", "Z-1.5 F400"});
  CSmartPOINT3DList list;
  ReadGCodePoints(list, *block, 1.0f);
  const std::vector<POINT3D> points = PointsOf(list);
  ASSERT_EQ(points.size(), 3u);
  ExpectPoint(points[0], 10, 0, 0);
  ExpectPoint(points[1], 10, 5, 0);
  ExpectPoint(points[2], 10, 5, -1.5);

  // The file form reads the same points, with LF or CR LF line ends.
  TextFile file("N1 G21\r\nX10\nY5\r\n(comment only)\nZ-1.5 F400");
  CSmartPOINT3DList fromFile;
  ReadGCodePoints(fromFile, file.file.get(), 1.0f);
  const std::vector<POINT3D> filePoints = PointsOf(fromFile);
  ASSERT_EQ(filePoints.size(), 3u);
  for (int i = 0; i < 3; ++i) ExpectPoint(filePoints[i], points[i].x, points[i].y, points[i].z);
}

TEST(ReadGCodePoints, TheScaleMultipliesTheFloatValueInDoublePrecision) {
  const auto block = Block({"X254.0 Y25.4 Z-2.54"});
  CSmartPOINT3DList list;
  ReadGCodePoints(list, *block, 0.03937f);
  const POINT3D* p = list.RetrieveHead();
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->x, 10.0, 1e-4);
  EXPECT_EQ(p->x, static_cast<double>(254.0f) * static_cast<double>(0.03937f));
  EXPECT_EQ(p->y, static_cast<double>(25.4f) * static_cast<double>(0.03937f));
  EXPECT_EQ(p->z, static_cast<double>(-2.54f) * static_cast<double>(0.03937f));
}

TEST(ReadGCodePoints, EmptyInputLeavesTheStartingBox) {
  CSmartPOINT3DList list;
  ReadGCodePoints(list, CBlockTextArray(), 1.0f);
  EXPECT_TRUE(list.IsEmpty());
  ExpectBox(list, kEmptyMin, kEmptyMax);

  TextFile file("");
  CSmartPOINT3DList fromFile;
  ReadGCodePoints(fromFile, file.file.get(), 1.0f);
  EXPECT_TRUE(fromFile.IsEmpty());
  ExpectBox(fromFile, kEmptyMin, kEmptyMax);
}

TEST(ReadGCodePoints, TheFileFormWidensOnlyAxesNamedWithADigit) {
  // Block form: every point widens all three axes.
  CSmartPOINT3DList block;
  ReadGCodePoints(block, *Block({"X-5 Y2", "X3 Y-1"}), 1.0f);
  ExpectBox(block, {-5, -1, 0, 0}, {3, 2, 0, 0});

  // File form: "X-5" and "Y-1" have a sign after the letter; no line names Z.
  TextFile file("X-5 Y2\nX3 Y-1\n");
  CSmartPOINT3DList fromFile;
  ReadGCodePoints(fromFile, file.file.get(), 1.0f);
  ASSERT_EQ(fromFile.Count(), 2);
  ExpectBox(fromFile, {3, 2, 100000, 0}, {3, 2, -100000, 0});

  // A leading point does not widen; the first letter anywhere counts,
  // comments included, in either case.
  TextFile point("X.5 y4\n");
  CSmartPOINT3DList fromPoint;
  ReadGCodePoints(fromPoint, point.file.get(), 1.0f);
  ExpectBox(fromPoint, {100000, 4, 100000, 0}, {-100000, 4, -100000, 0});
  TextFile comment("(x9) X.5 y4\n");
  CSmartPOINT3DList fromComment;
  ReadGCodePoints(fromComment, comment.file.get(), 1.0f);
  ExpectBox(fromComment, {0.5, 4, 100000, 0}, {0.5, 4, -100000, 0});
}

TEST(ReadGCodePoints, AReadAppendsButItsBoxCoversOnlyItsOwnPoints) {
  CSmartPOINT3DList list;
  ReadGCodePoints(list, *Block({"X100 Y100 Z100"}), 1.0f);
  ReadGCodePoints(list, *Block({"X1 Y2 Z3", "X4"}), 1.0f);
  ASSERT_EQ(list.Count(), 3);
  ExpectPoint(*list.RetrieveTail(), 4, 2, 3);
  ExpectBox(list, {1, 2, 3, 0}, {4, 2, 3, 0});

  // The file form reads from the start of the file whatever was read before.
  TextFile file("X7\nY8\n");
  std::fseek(file.file.get(), 0, SEEK_END);
  ReadGCodePoints(list, file.file.get(), 1.0f);
  ASSERT_EQ(list.Count(), 5);
  ExpectPoint(*list.RetrieveTail(), 7, 8, 0);
}

TEST(ReadGCodePoints, ALongLineIsReadWhole) {
  std::string line(100000, ' ');
  line += "X12.5";
  TextFile file(line + "\nY1\n");
  CSmartPOINT3DList list;
  ReadGCodePoints(list, file.file.get(), 1.0f);
  ASSERT_EQ(list.Count(), 2);
  ExpectPoint(*list.RetrieveHead(), 12.5, 0, 0);
}

TEST(ReadGCodePoints, TheFileFormReadsEachLineAsTheLineParserDoes) {
  // The file form scans its lines in a padded buffer with its own number
  // reader; every line of the word table and lines of numbers in many
  // forms must give the points that ParseGCodeLine gives, bit for bit.
  std::vector<std::string> lines;
  for (const LineCase& c : kLineCases) lines.emplace_back(c.line);
  const char* numbers[] = {"-199.89999", "0.12700", "12345678.5", "1234567.12345678", "-0", "+.5", "7.",
                           "1e3",        "2.5E-2",  "3.4e39",     "0000000012.25",    "99999999999999999999",
                           "1.00000005960464477", "-.", "16777217"};
  const std::size_t count = std::size(numbers);
  for (std::size_t i = 0; i < count * count; ++i) {
    lines.push_back(std::string("N") + std::to_string(i) + " G1 X" + numbers[i % count] + " Y" +
                    numbers[i / count] + " z" + numbers[(i * 7) % count] + (i % 3 == 0 ? "(c)" : ""));
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i % 2 == 0 ? "\r\n" : "\n");
  TextFile file(text);
  CSmartPOINT3DList fromFile;
  ReadGCodePoints(fromFile, file.file.get(), 1.0f);

  GCodeParseStruct state;
  std::vector<POINT3D> expected;
  for (const std::string& line : lines) {
    if (ParseGCodeLine(state, line.c_str())) expected.push_back({state.x, state.y, state.z, 0});
  }
  const std::vector<POINT3D> points = PointsOf(fromFile);
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(std::bit_cast<uint64_t>(points[i].x), std::bit_cast<uint64_t>(expected[i].x)) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(points[i].y), std::bit_cast<uint64_t>(expected[i].y)) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(points[i].z), std::bit_cast<uint64_t>(expected[i].z)) << i;
  }
}

TEST(ReadGCodePoints, ADecimalCommaLocaleChangesNothing) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);

  GCodeParseStruct state;
  const bool coordinate = ParseGCodeLine(state, "X1.5 Y-2.25 (X2,5) F1,5");
  CSmartPOINT3DList block;
  ReadGCodePoints(block, *Block({"X-5 Y2", "X3 Y-1"}), 0.03937f);
  TextFile file("X-5 Y2\nX3.5 Y-1\n");
  CSmartPOINT3DList fromFile;
  ReadGCodePoints(fromFile, file.file.get(), 1.0f);
  std::setlocale(LC_ALL, "C");

  EXPECT_STREQ(probe, "1,5") << "the locale did not take effect";
  EXPECT_TRUE(coordinate);
  EXPECT_EQ(state.x, 1.5f);
  EXPECT_EQ(state.y, -2.25f);
  EXPECT_EQ(state.f, 1.0f);
  EXPECT_NEAR(block.RetrieveHead()->x, -5 * 0.03937, 1e-6);
  ExpectBox(fromFile, {3.5, 2, 100000, 0}, {3.5, 2, -100000, 0});
}

}  // namespace
