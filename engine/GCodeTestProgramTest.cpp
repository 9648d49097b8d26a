// The test-program writer: header lines of both units, the text of every
// kind of move and the moves that make no line, line numbers, the file
// bytes in the C locale and a decimal-comma locale, and a full disk.
#include "engine/GCodeTestProgram.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(GCodeTestProgramTest, HeaderLinesOfBothUnits) {
  EXPECT_EQ(gcodetest::HeaderLine(GCodeTestUnits::kMillimetres, 0), "N0 G21 G40 G49");
  EXPECT_EQ(gcodetest::HeaderLine(GCodeTestUnits::kInches, 0), "N0 G20 G40 G49");
  for (GCodeTestUnits units : {GCodeTestUnits::kMillimetres, GCodeTestUnits::kInches}) {
    EXPECT_EQ(gcodetest::HeaderLine(units, 1), "N1 G50 G80");
    EXPECT_EQ(gcodetest::HeaderLine(units, 2), "N2 G90 G94");
    EXPECT_EQ(gcodetest::HeaderWords(units, 3), "");
  }
  EXPECT_EQ(gcodetest::JoinedHeaderWords(GCodeTestUnits::kMillimetres), "G21 G40 G49G50 G80G90 G94");
  EXPECT_EQ(gcodetest::JoinedHeaderWords(GCodeTestUnits::kInches), "G20 G40 G49G50 G80G90 G94");
}

TEST(GCodeTestProgramTest, MoveTexts) {
  const std::nullopt_t none = std::nullopt;
  struct Case {
    const char* what;
    GCodeTestMove move;
    std::optional<CString> text;
  };
  const Case cases[] = {
      {"feed move with a feed", {10, 5, none, 1000, false}, "G1  X10.000 Y5.000  F1000.000"},
      {"feed move without a feed", {2.5, none, none, none, false}, "G1  X2.500"},
      {"rapid move of Z alone", {none, none, 5, none, true}, "G0  Z5.000"},
      {"a rapid move ignores its feed", {1, 2, 3, 500, true}, "G0  X1.000 Y2.000 Z3.000"},
      {"feed alone", {none, none, none, 500, false}, "F500.000"},
      {"rounded to three decimals", {0.0005, 123456.78949, none, 0.25, false},
       "G1  X0.001 Y123456.789  F0.250"},
      {"negative values", {-1.5, none, -0.25, none, false}, "G1  X-1.500 Z-0.250"},
      {"nothing", {none, none, none, none, false}, none},
      {"a feed of a rapid move alone", {none, none, none, 500, true}, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gcodetest::MoveText(c.move), c.text) << c.what;
  }
}

TEST(GCodeTestProgramTest, ProgramLinesCarryTheirNumberAndTwoBlanks) {
  EXPECT_EQ(gcodetest::ProgramLine(3, "G1  X10.000"), "N3  G1  X10.000");
  EXPECT_EQ(gcodetest::ProgramLine(12, "F500.000"), "N12  F500.000");
}

// The bytes the writer puts into a file.
std::string Written(const std::vector<CString>& lines) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "no temporary file";
  EXPECT_TRUE(gcodetest::WriteProgram(file, lines));
  std::rewind(file);
  std::string bytes;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

TEST(GCodeTestProgramTest, WritesEveryLineWithCarriageReturnInEveryLocale) {
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
        << locale << " is not installed (scripts/install-deps makes de_DE.UTF-8)";
    std::vector<CString> lines;
    for (int i = 0; i < gcodetest::kHeaderLines; ++i) {
      lines.push_back(gcodetest::HeaderLine(GCodeTestUnits::kMillimetres, i));
    }
    lines.push_back(gcodetest::ProgramLine(3, *gcodetest::MoveText({10, 5, std::nullopt, 1000, false})));
    lines.push_back(gcodetest::ProgramLine(4, *gcodetest::MoveText({std::nullopt, std::nullopt, 5, std::nullopt, true})));
    EXPECT_EQ(Written(lines),
              "N0 G21 G40 G49\r\n"
              "N1 G50 G80\r\n"
              "N2 G90 G94\r\n"
              "N3  G1  X10.000 Y5.000  F1000.000\r\n"
              "N4  G0  Z5.000\r\n")
        << locale;
  }
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(Written({}), "");
}

// A disk that fills up (/dev/full takes no byte): the writer says so, for a
// program of a few lines that fits the stream's buffer as for a long one.
TEST(GCodeTestProgramTest, AnswersFalseWhenTheLinesDoNotReachTheFile) {
  for (std::size_t count : {std::size_t{1}, std::size_t{5000}}) {
    const std::vector<CString> lines(count, gcodetest::ProgramLine(3, "G1  X10.000"));
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr) << "/dev/full";
    EXPECT_FALSE(gcodetest::WriteProgram(full, lines)) << count << " lines";
    std::fclose(full);
  }
}

}  // namespace
