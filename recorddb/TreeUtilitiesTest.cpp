/*
 * Checks the key fields in both directions, from text or number to field and back, and then the
 * three-hour shift. The fields are compared as exact 16-byte strings, so the padding counts as
 * well as the digits.
 */
#include "recorddb/TreeUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Field(const unsigned char* f) { return std::string(reinterpret_cast<const char*>(f), 16); }

TEST(TreeUtilities, DateStringsAreRightAlignedInSixteenSpaces) {
  CTreeUtilities u;
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"1700000000", "      1700000000"},
      {"12345678901234567890", "1234567890123456"},
      {"", "                "},
  };
  for (const Case& c : cases) {
    unsigned char field[17];
    // The 17th byte is a marker that shows any write past the field.
    field[16] = 'X';
    u.DateStringToBuffer(field, c.text);
    EXPECT_EQ(Field(field), c.field) << c.text;
    EXPECT_EQ(field[16], 'X');  // no zero byte, nothing past the field
  }
}

TEST(TreeUtilities, FootDateSearchFieldsAndTheirTimes) {
  CTreeUtilities u;
  unsigned char field[16];
  EXPECT_TRUE(u.PrepFootDateSearch(field, 1700000000L));
  EXPECT_EQ(Field(field), "      1700000000");
  EXPECT_EQ(u.BufferToTime(reinterpret_cast<char*>(field), 16), 1700000000L);
  // The sign stays next to the digits, after the padding, so the reader finds it once the spaces
  // are skipped.
  u.PrepFootDateSearch(field, -42);
  EXPECT_EQ(Field(field), "             -42");
  EXPECT_EQ(u.BufferToTime(reinterpret_cast<char*>(field), 16), -42);
  // Only the given length is read; no number gives 0.
  EXPECT_EQ(u.BufferToTime("  123456", 5), 123);
  // Blank and non-numeric texts take different ways through the parser, and both end in 0.
  EXPECT_EQ(u.BufferToTime("   ", 3), 0);
  EXPECT_EQ(u.BufferToTime("abc", 3), 0);
  unsigned char text[] = "\t 987 rest";
  EXPECT_EQ(u.BytesToTime(text), 987);
}

TEST(TreeUtilities, ImportAndExportShiftByThreeHours) {
  CTreeUtilities u;
  long time = 1000000;
  u.AdjustTimeForImport(time);
  EXPECT_EQ(time, 1010800);
  u.AdjustTimeForExport(time);
  EXPECT_EQ(time, 1000000);
  long zero = -10800;  // shown as the epoch, whatever the time zone
  const CString text = u.AdjustedImportedTime(zero);
  EXPECT_EQ(zero, -10800);
  EXPECT_EQ(text.size(), 24u);
  // The shifted time is 0, which is still the last day of 1969 in zones west of Greenwich.
  EXPECT_TRUE(text.ends_with("1970") || text.ends_with("1969")) << text;
}

}  // namespace
