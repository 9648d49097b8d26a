#include "engine/SitePrefixTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "configdb/ByteFields.h"
#include "configdb/ConfigDatabase.h"
#include "configdb/TestRawSetting.h"
#include "kabrin/SettingsTextFile.h"
#include "morvell/ScaleFactorTable.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

using Entries = std::vector<std::string>;

// Turns the out-parameter listing into a value that a single EXPECT_EQ can compare. Raw entries
// carry the type index, where ListEntries shows the type's name.
Entries Raw(const CSitePrefixTable& table) {
  CStringArray out;
  table.ListRawEntries(out);
  return out;
}

// Binary mode hands the carriage returns to the comparison untranslated. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SitePrefixTable, ReadsEntryLines) {
  struct Case {
    const char* line;
    Entries entries;
  } cases[] = {
      {"ab , 1", {"AB, 1"}},
      {"no comma here", {}},
      {"ab,", {"AB, "}},  // an empty index text, which reads as type 0
      {" cd ,0, ignored, parts", {"CD, 0"}},
      {" , 1", {}},  // no prefix
      {"", {}},
  };
  // A fresh table for each case, so that an ignored line shows as an empty list and not as what
  // the previous line left.
  for (const Case& c : cases) {
    CSitePrefixTable table;
    table.AddEntryFromLine(c.line);
    EXPECT_EQ(Raw(table), c.entries) << c.line;
  }
  CSitePrefixTable table;
  table.AddEntryFromLine("ab,");
  // Index 0 is a real type, unlike the -1 of an unknown prefix, so the line without an index did
  // make an entry.
  EXPECT_EQ(table.LookupType("AB"), 0);

  // A later line for the same prefix replaces the earlier one.
  CSitePrefixTable replaced(CStringArray{"ab, 0", "AB, 1"});
  // Both lines give the prefix AB once the case is folded, so one entry is left and it holds the
  // later index.
  EXPECT_EQ(Raw(replaced), (Entries{"AB, 1"}));
}

TEST(SitePrefixTable, LooksUpNamesAndRemovesEntries) {
  CSitePrefixTable table;
  table.SetPrefix(" AB ", 1);
  table.SetPrefix("CD", 0);
  table.SetPrefix("EF", 2);
  // An empty prefix is dropped silently, hence three entries after four calls.
  table.SetPrefix("", 1);  // never stored
  EXPECT_EQ(table.GetCount(), 3);
  EXPECT_EQ(table.LookupType("ab"), 1) << "the prefix is upper-cased";
  EXPECT_EQ(table.LookupType("XY"), -1);
  EXPECT_EQ(table.LookupType(""), -1);
  EXPECT_EQ(table.GetTypeNameForPrefix("CD"), "RXM WIDE");
  EXPECT_EQ(table.GetTypeNameForPrefix("XY"), "");
  EXPECT_EQ(CSitePrefixTable::GetTypeCount(), 3);
  EXPECT_EQ(CSitePrefixTable::GetTypeName(1), "RXM EXTRA WIDE");
  // Index 2 lies within the count of 3 but has no name, so an empty name does not tell an unnamed
  // type from an index out of range.
  EXPECT_EQ(CSitePrefixTable::GetTypeName(2), "");
  EXPECT_EQ(CSitePrefixTable::GetTypeName(-1), "");

  CStringArray display;
  table.ListEntries(display);
  EXPECT_EQ(display, (CStringArray{"AB, RXM EXTRA WIDE", "CD, RXM WIDE", "EF, "}));

  // The display text and the raw text have only the prefix before the comma in common, and either
  // one removes the entry.
  table.RemoveEntry("CD, RXM WIDE");  // a display line
  table.RemoveEntry("EF");            // no comma: nothing
  EXPECT_EQ(Raw(table), (Entries{"AB, 1", "EF, 2"}));
  table.RemoveEntry("EF, 2");  // an entry text
  EXPECT_EQ(Raw(table), (Entries{"AB, 1"}));
}

// The text file of the sites pane below a temporary data root.
struct SitesFile {
  SitesFile() { std::filesystem::create_directories(root.Path() + "/c/dudevize/data"); }
  // Must stay declared before disk: members are initialised in declaration order, and disk is
  // built from root.Path().
  testsupport::TempDataRoot root;
  const char* path = "c:\\dudevize\\data\\siteprefixes.txt";
  const std::string disk = root.Path() + "/c/dudevize/data/siteprefixes.txt";
};

TEST(SitePrefixTable, SavesTheFileSortedByteWiseWithCarriageReturnLineFeed) {
  const SitesFile file;
  const char* path = file.path;
  const std::string& disk = file.disk;

  CSitePrefixTable empty;
  EXPECT_FALSE(empty.SaveToFile(path));
  EXPECT_FALSE(std::filesystem::exists(disk)) << "an empty table writes nothing";

  CSitePrefixTable table;
  table.SetPrefix("ZX", 1);
  table.SetPrefix("AB", 0);
  // SetPrefix keeps the case it is given, while reading a line upper-cases it. That is why ab is
  // stored beside AB here and collides with it after the load below.
  table.SetPrefix("ab", 1);  // lower case sorts after every capital
  ASSERT_TRUE(table.SaveToFile(path));
  // The order is that of the character codes: A is 65, Z is 90 and a is 97, so ab comes last
  // although AB and ab differ only in case.
  EXPECT_EQ(ReadBytes(disk), "AB, 0\r\nZX, 1\r\nab, 1\r\n");

  CSitePrefixTable loaded;
  loaded.SetPrefix("QQ", 0);
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(Raw(loaded), (Entries{"AB, 1", "ZX, 1"})) << "emptied first; ab is read as AB and replaces it";

  EXPECT_FALSE(loaded.LoadFromFile("c:\\dudevize\\data\\missing.txt"));
  EXPECT_EQ(loaded.GetCount(), 0) << "a failed load leaves the table empty";
  EXPECT_FALSE(table.SaveToFile("c:\\no such folder\\siteprefixes.txt"));
}

// A FIFO or a huge file in place of the text file loads nothing and says
// why; the reader neither waits nor reads without bound.
TEST(SitePrefixTable, LoadsOnlyARegularFileOfSaneSize) {
  const SitesFile file;
  const char* path = file.path;
  const std::string& disk = file.disk;
  CSitePrefixTable table;
  CString problem;
  // Puts an entry back before every load, so that a count of 0 afterwards proves the load emptied
  // the table.
  const auto load = [&] {
    table.SetPrefix("QQ", 0);
    return table.LoadFromFile(path, &problem);
  };

  ASSERT_TRUE(testsupport::MakeFifo(disk));
  bool ended = false;
  // Opening a FIFO for reading normally blocks until a writer opens it; ended tells whether the
  // load came back by itself.
  EXPECT_FALSE(testsupport::WithFifoReleased(disk, load, ended));
  EXPECT_TRUE(ended) << "the reader waited for a writer";
  EXPECT_EQ(problem, "c:\\dudevize\\data\\siteprefixes.txt is not a regular file.");
  EXPECT_EQ(table.GetCount(), 0);

  const std::string lines = "AB, 1\r\nCD, 0\r\n";
  // One byte past the limit is refused; the same content at exactly the limit loads further down.
  ASSERT_TRUE(testsupport::WritePaddedFile(disk, lines, kabrin::kSettingsTextLimit + 1));
  EXPECT_FALSE(load());
  EXPECT_EQ(problem, "c:\\dudevize\\data\\siteprefixes.txt is larger than 1 MB.");
  EXPECT_EQ(table.GetCount(), 0);

  // Up to the limit the file is read as before; a missing one says nothing.
  ASSERT_TRUE(testsupport::WritePaddedFile(disk, lines, kabrin::kSettingsTextLimit));
  EXPECT_TRUE(load());
  // The text still held the complaint about the size, so a load that succeeds clears it.
  EXPECT_EQ(problem, "");
  // The padding that fills the file up to the limit adds no entries of its own.
  EXPECT_EQ(Raw(table), (Entries{"AB, 1", "CD, 0"}));
  std::filesystem::remove(disk);
  EXPECT_FALSE(load());
  EXPECT_EQ(problem, "");
}

TEST(SitePrefixTable, ListedSettingRoundTrip) {
  testsupport::TempDataRoot root;
  CSitePrefixTable table;
  table.SetPrefix("ZX", 1);
  table.SetPrefix("AB", 0);
  ASSERT_TRUE(table.SaveToDatabase("c:\\zoruvavu\\data"));  // the separator is added

  // The raw record: a count, then 260-byte zero-padded items.
  CConfigDatabase db("c:\\zoruvavu\\data\\");
  configdb_test::RawSetting raw("SITE_PREFIX_LIST");
  ASSERT_EQ(db.RetrieveRecord(raw), 0);
  // 4 + 2 * 260 = 524 bytes, all zero at first, so the comparison also covers the padding behind
  // each text. The items start at offsets 4 and 264.
  std::vector<unsigned char> expected(4 + 2 * 260);
  configdb::PutU32(expected.data(), 2);
  // AB comes first although ZX was set first: the record is sorted like the file.
  configdb::PutText(expected.data() + 4, 260, "AB, 0");
  configdb::PutText(expected.data() + 264, 260, "ZX, 1");
  EXPECT_EQ(raw.Bytes(), expected);

  CSitePrefixTable loaded;
  loaded.SetPrefix("QQ", 0);
  ASSERT_TRUE(loaded.LoadFromDatabase("c:\\zoruvavu\\data\\"));
  EXPECT_EQ(Raw(loaded), Raw(table));

  EXPECT_FALSE(loaded.LoadFromDatabase("c:\\zoruvavu\\other\\"));
  EXPECT_EQ(loaded.GetCount(), 0);
  // Unlike SaveToFile, saving an empty table here succeeds, and it replaces the two items saved
  // above.
  ASSERT_TRUE(CSitePrefixTable().SaveToDatabase("c:\\zoruvavu\\data\\"));
  EXPECT_FALSE(loaded.LoadFromDatabase("c:\\zoruvavu\\data\\")) << "a list without items loads nothing";
}

TEST(SitePrefixTable, SitePrefixOfARecordIdentifier) {
  // The first two characters are skipped and up to four are taken, so a short identifier gives a
  // shorter prefix and one of two characters gives none.
  EXPECT_EQ(GetSitePrefix("12ABCD345"), "ABCD");
  EXPECT_EQ(GetSitePrefix("ABCDEFGH"), "CDEF");
  EXPECT_EQ(GetSitePrefix("12AB"), "AB");
  EXPECT_EQ(GetSitePrefix("12A"), "A");
  EXPECT_EQ(GetSitePrefix("AB"), "");
  EXPECT_EQ(GetSitePrefix(nullptr), "");

  CStringArray parts;
  // Blanks and empty parts are kept, so trimming is left to the caller; three commas give four
  // parts.
  SplitAtCommas("a, b,,c ", parts);
  EXPECT_EQ(parts, (CStringArray{"a", " b", "", "c "}));
  parts.clear();
  SplitAtCommas("no comma", parts);
  // Text without a comma gives no parts at all, not one part holding the whole text.
  EXPECT_TRUE(parts.empty());
}

// Site types and ortho types are numbered separately and meet through their names: 12ABCD345 gives
// the prefix ABCD, site type 0, the name RXM WIDE, and then ortho type 2, which is declared with
// the rxm_wide names.
TEST(SitePrefixTable, OrthoTypeOfARecordComesFromItsSiteType) {
  const CScaleFactorTable scaleFactors(
      "REFERENCE_LENGTH 2800\nSIZES 9 10\n"
      "TYPE 0 0 STANDARD_TOP STANDARD_BOTTOM\nSCALE 9 1.0 1.0\n"
      "TYPE 1 0 RXM_EXTRA_WIDE_TOP RXM_EXTRA_WIDE_BOTTOM\nSCALE 9 1.0 1.2\n"
      "TYPE 2 0 rxm_wide_top rxm_wide_bottom\nSCALE 9 1.0 1.1\n");
  // Stops here if the text was not understood, since the cases expecting -1 could then pass for
  // the wrong reason.
  ASSERT_EQ(scaleFactors.Error(), "");
  CSitePrefixTable table;
  table.SetPrefix("ABCD", 0);
  table.SetPrefix("WXYZ", 1);
  table.SetPrefix("PLAI", 2);
  struct Case {
    short sex;
    const char* id;
    short type;
  } cases[] = {
      {0, "12ABCD345", 2},   // wide; names compared without case
      {0, "12WXYZ999", 1},   // extra wide
      {0, "12PLAIN00", -1},  // the type without a name
      {0, "12QQQQ000", -1},  // no entry
      {1, "12ABCD345", -1},  // only sex code 0
      {0, "A", -1},          // an empty prefix
  };
  for (const Case& c : cases) EXPECT_EQ(table.GetOrthoTypeForRecord(c.sex, c.id, scaleFactors), c.type) << c.id;
  // The built-in scale factors hold no wide types.
  EXPECT_EQ(table.GetOrthoTypeForRecord(0, "12ABCD345"), -1);
}

TEST(SitePrefixTable, TheProcessWideTableStartsEmpty) {
  EXPECT_EQ(&CSitePrefixTable::GetReference(), &CSitePrefixTable::GetReference());
  // Holds only while no other test in the same process fills the shared table.
  EXPECT_EQ(CSitePrefixTable::GetReference().GetCount(), 0);
}

}  // namespace
