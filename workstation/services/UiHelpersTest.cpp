/*
 * Checks the windowless helpers, mostly with tables of inputs and expected results in which a row
 * states one rule or edge case. The shortening tests supply their own character widths, so no font
 * or window is involved. The last test depends on the running process: its program name, its
 * current folder and its socket record.
 */
#include "workstation/services/UiHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

TEST(UiHelpers, RoundProductRoundsHalfAwayFromZero) {
  struct Case {
    float a, b, half;
    int expected;
  };
  // With half 0.5, -2.5 becomes -3.0 and stays -3; 1.6 x 10 becomes 16.5 and is cut to 16. The
  // rows with half 0 show plain truncation: 2.9 gives 2 and -2.9 gives -2.
  const Case cases[] = {
      {2.5f, 1.0f, 0.5f, 3}, {-2.5f, 1.0f, 0.5f, -3}, {0.0f, 5.0f, 0.5f, 0},  {1.6f, 10.0f, 0.5f, 16},
      {2.4f, 1.0f, 0.5f, 2}, {-2.4f, 1.0f, 0.5f, -2}, {2.9f, 1.0f, 0.0f, 2},  {-2.9f, 1.0f, 0.0f, -2},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundProduct(c.a, c.b, c.half), c.expected) << c.a << " x " << c.b;
}

TEST(UiHelpers, PathHelpersTakeBothSeparators) {
  struct Append {
    const char* folder;
    const char* expected;
  };
  // The separator follows the one the folder already uses, and a backslash is added when it has
  // none. An empty folder stays empty, and one that ends in a separator gets no second.
  for (const Append& c : {Append{"c:\\data", "c:\\data\\"}, Append{"c:\\data\\", "c:\\data\\"}, Append{"", ""},
                          Append{"/tmp/import", "/tmp/import/"}, Append{"/tmp/import/", "/tmp/import/"},
                          Append{"data", "data\\"}}) {
    CString folder = c.folder;
    AppendBackslash(folder);
    EXPECT_EQ(folder, c.expected) << c.folder;
  }

  struct Split {
    const char* path;
    const char* folder;
    const char* name;
  };
  // Without a separator both halves are the whole path. A separator at the very end does not give
  // an empty name: the last folder is the name and keeps it.
  const Split splits[] = {
      {"c:\\x\\y.nc", "c:\\x", "y.nc"},
      {"\\x", "\\x", "x"},  // the only separator is the first character
      {"/home/lab/in/a.sft", "/home/lab/in", "a.sft"},
      {"c:\\mixed/dir\\f.abt", "c:\\mixed/dir", "f.abt"},
      {"plain.abt", "plain.abt", "plain.abt"},
      {"c:\\dir\\", "c:\\dir", "dir\\"},
      {"", "", ""},
  };
  for (const Split& s : splits) {
    EXPECT_EQ(GetFolderOfPath(s.path), s.folder) << s.path;
    EXPECT_EQ(GetFileNameOfPath(s.path), s.name) << s.path;
  }
}

TEST(UiHelpers, SitePrefixTakesCharactersThreeToSix) {
  EXPECT_EQ(GetSitePrefix("ABCDEFGH"), "CDEF");
  EXPECT_EQ(GetSitePrefix("AB"), "");
  EXPECT_EQ(GetSitePrefix("ABC"), "C");
}

TEST(UiHelpers, TextHelpers) {
  CString text = " \t a\tb\r\nc \n";
  TrimAllWhite(text);
  EXPECT_EQ(text, "abc");

  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  CopyBounded(buffer, "abcdef", 3);
  EXPECT_EQ(std::string(buffer, 8), "abc#####");  // no terminator
  CopyBounded(buffer, "xy", 5);
  EXPECT_EQ(std::string(buffer, 8), "xyc#####");
}

TEST(UiHelpers, AbbreviateToWidthEndsWithDotsAndFits) {
  // Characters 7 units wide: the estimate is exact, so the result fits.
  constexpr int kWidth = 7;
  const auto width = [](const CString& t) { return static_cast<int>(t.size()) * kWidth; };
  struct Case {
    const char* text;
    int available;
    const char* expected;
  };
  // For 202 units 28 characters fit, 25 are kept, and the blank at the cut is trimmed. For 14
  // units 2 - 3 is raised to 0, which leaves the dots.
  const Case cases[] = {
      {"Heel cup too deep on the left", 140, "Heel cup too deep..."},
      {"Heel cup too deep on the left", 203, "Heel cup too deep on the left"},  // fits already
      {"Heel cup too deep on the left", 202, "Heel cup too deep on the..."},
      {"Heel cup      trimmed", 105, "Heel cup..."},  // blanks before the dots go
      {"Heel", 14, "..."},                            // no room for any character
  };
  for (const Case& c : cases) {
    CString text = c.text;
    const RECT available{0, 0, c.available, 10};
    const RECT needed{0, 0, width(text), 10};
    AbbreviateToWidth(&available, &needed, text);
    EXPECT_EQ(text, c.expected) << c.text << " in " << c.available;
    if (text != c.text) {
      // The dots alone are 21 wide and may exceed the space, hence the larger of the two.
      EXPECT_LE(width(text), std::max(c.available, width("...")));
    }
  }
}

TEST(UiHelpers, AbbreviateToWidthWithAMeasureFitsUnevenText) {
  // Wide capitals first, narrow letters after: an average width would
  // overflow, the measure does not.
  const auto measure = [](const CString& t) {
    int w = 0;
    for (char c : t) w += (c >= 'A' && c <= 'Z') ? 12 : 4;
    return w;
  };
  CString text = "WWWWWWWWWWiiiiiiiiiiiiiiiiiiii";
  AbbreviateToWidth(100, text, measure);
  // Seven capitals and the dots take 7 x 12 + 3 x 4 = 96; an eighth would make 108.
  EXPECT_EQ(text, "WWWWWWW...");
  EXPECT_LE(measure(text), 100);
  CString fits = "Wii";
  AbbreviateToWidth(100, fits, measure);
  EXPECT_EQ(fits, "Wii");
  CString none = "WWWW";
  AbbreviateToWidth(5, none, measure);
  EXPECT_EQ(none, "...");
}

TEST(UiHelpers, ProgramFolderAndSocketRecord) {
  // Tied to the name of the test program, so renaming that fails here.
  EXPECT_EQ(std::filesystem::path(GetProgramPath()).filename(), "workstation_services_tests");
  EXPECT_EQ(GetWorkingFolder(), std::filesystem::current_path().string());
  const corvane::SocketStartupRecord* record = GetSocketStartupData();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record, GetSocketStartupData());
  EXPECT_TRUE(record->started);
  EXPECT_EQ(record->versionMajor, 2);
  EXPECT_EQ(record->versionMinor, 2);
}

}  // namespace
