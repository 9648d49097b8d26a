// The named font table and the installed faces of its fonts.
#include "output/LogFontMap.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>

#include "output/LabelFonts.h"

namespace {

// Checks the font table against a second copy of its fixed entries, then the fonts created from
// the names. ExpectTheFixedEntries compares names and fields, both for the process-wide table and
// for a local one after Reset. The test that adds and replaces entries works on a table of its
// own, so the shared one keeps its defaults for the other tests.
struct Entry {
  const char* name;
  const char* face;
  int height, weight, out, quality, pitchAndFamily;
};

constexpr Entry kFixed[] = {
    {"Code39HalfInch", "Code39HalfInch", -24, 500, 3, 2, 0x02},
    {"SmallArial", "Arial", -10, 500, 3, 2, 0x02},
    {"SmallArialBold", "Arial", -10, 600, 3, 2, 0x02},
    {"SmallerArialBold", "Arial", -9, 600, 3, 2, 0x02},
    {"BoldArial", "Arial", -12, 600, 3, 2, 0x22},
    {"Arial", "Arial", -12, 500, 3, 2, 0x22},
    {"MS Sans Serif", "MS Sans Serif", -11, 500, 1, 2, 0x22},
    {"Big MS Sans Serif", "MS Sans Serif", -11, 600, 1, 2, 0x22},
    {"Tahoma", "Tahoma", -16, 400, 1, 2, 0x22},
    {"Lucida Console", "Lucida Console", -16, 0, 1, 2, 0x22},
};

void ExpectTheFixedEntries(CLogFontMap& table) {
  CStringArray names;
  table.GetNames(names);
  CStringArray expected;
  for (const Entry& entry : kFixed) expected.push_back(entry.name);
  // GetNames returns the names in ascending byte order, while kFixed does not. Comparing the whole
  // lists also catches an entry too many.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  for (const Entry& entry : kFixed) {
    SCOPED_TRACE(entry.name);
    const LOGFONT* font = table.Lookup(entry.name);
    // A failed ASSERT leaves just this function; the calling test goes on.
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetFaceName(*font), entry.face);
    EXPECT_EQ(font->lfHeight, entry.height);
    EXPECT_EQ(font->lfWeight, entry.weight);
    EXPECT_EQ(font->lfOutPrecision, entry.out);
    EXPECT_EQ(font->lfQuality, entry.quality);
    EXPECT_EQ(font->lfPitchAndFamily, entry.pitchAndFamily);
    // The fixed entries give no value for these fields, so they have to come out as zero.
    EXPECT_EQ(font->lfWidth, 0);
    EXPECT_EQ(font->lfCharSet, 0);
    EXPECT_EQ(font->lfClipPrecision, 0);
    EXPECT_EQ(font->lfItalic, 0);
  }
}

std::unique_ptr<LOGFONT> Font(const char* face, int height) {
  auto font = std::make_unique<LOGFONT>();
  SetFaceName(*font, face);
  font->lfHeight = height;
  return font;
}

TEST(LogFontMap, HoldsTheTenFixedEntriesUnderCaseSensitiveNames) {
  CLogFontMap& table = CLogFontMap::GetReference();
  EXPECT_EQ(&table, &CLogFontMap::GetReference());
  ExpectTheFixedEntries(table);
  EXPECT_EQ(table.Lookup("arial"), nullptr);
  EXPECT_EQ(table.Lookup(""), nullptr);
  EXPECT_EQ(table.Lookup(nullptr), nullptr);
  EXPECT_EQ(table.Lookup("Courier"), nullptr);
}

TEST(LogFontMap, AddKeepsWhatItCannotStoreAndReplacesWhatItDoes) {
  CLogFontMap table;
  // A one-character name stores nothing; the font stays the caller's.
  std::unique_ptr<LOGFONT> single = Font("Arial", -30);
  // std::move is only a cast here: Add takes a reference and moves from it when it stores the
  // font, so after a refusal the pointer still holds it.
  EXPECT_FALSE(table.Add("A", std::move(single)));
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(table.Lookup("A"), nullptr);
  // The same font serves again, since the refusal above left it in place.
  EXPECT_FALSE(table.Add(nullptr, std::move(single)));
  EXPECT_NE(single, nullptr);
  std::unique_ptr<LOGFONT> none;
  EXPECT_FALSE(table.Add("Nothing", std::move(none)));

  // A second font under a name replaces the first, which the table frees
  // (the leak check of the sanitizer build would report it otherwise).
  std::unique_ptr<LOGFONT> first = Font("Arial", -20);
  ASSERT_TRUE(table.Add("Ab", std::move(first)));
  EXPECT_EQ(first, nullptr);
  std::unique_ptr<LOGFONT> second = Font("Tahoma", -21);
  // Noted before the move, to show that the table keeps this very object and not a copy.
  const LOGFONT* secondAddress = second.get();
  ASSERT_TRUE(table.Add("Ab", std::move(second)));
  EXPECT_EQ(table.Lookup("Ab"), secondAddress);
  EXPECT_EQ(table.Lookup("Ab")->lfHeight, -21);

  // A font alone goes in under its face; one without a face stays out.
  ASSERT_TRUE(table.Add(Font("Arial", -40)));
  // This replaces the fixed "Arial" entry of height -12 and adds no name.
  EXPECT_EQ(table.Lookup("Arial")->lfHeight, -40);
  std::unique_ptr<LOGFONT> faceless = Font("", -5);
  EXPECT_FALSE(table.Add(std::move(faceless)));
  EXPECT_NE(faceless, nullptr);

  CStringArray names;
  table.GetNames(names);
  // Ten fixed names and "Ab"; the refused fonts added nothing.
  EXPECT_EQ(names.size(), 11u);

  // Has to drop "Ab" and bring "Arial" back to -12.
  table.Reset();
  ExpectTheFixedEntries(table);
}

TEST(LabelFonts, TheNamedFacesAreDrawnInTheLiberationFaces) {
  struct Case {
    const char* name;
    const char* installed;
  };
  const Case cases[] = {
      {"Arial", "Liberation Sans"},          {"BoldArial", "Liberation Sans"},
      {"SmallerArialBold", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},         {"Lucida Console", "Liberation Mono"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFont font;
    ASSERT_TRUE(CreateNamedFont(font, c.name));
    // QFontInfo tells the family really used, not the one asked for, so this needs the Liberation
    // fonts installed.
    EXPECT_EQ(QFontInfo(font.GetQFont()).family(), QString::fromLatin1(c.installed));
    LOGFONT logFont;
    font.GetLogFont(&logFont);
    // Only the face is exchanged; the height stays that of the table's entry.
    EXPECT_EQ(logFont.lfHeight, CLogFontMap::GetReference().Lookup(c.name)->lfHeight);
  }
  // Faces without a replacement come back unchanged.
  EXPECT_EQ(InstalledFace("Code39HalfInch"), "Code39HalfInch");
  EXPECT_EQ(InstalledFace("Courier New"), "Courier New");
  CFont missing;
  // Names are case-sensitive, so "arial" is unknown and the font stays empty.
  EXPECT_FALSE(CreateNamedFont(missing, "arial"));
  EXPECT_TRUE(missing.IsEmpty());
}

}  // namespace
