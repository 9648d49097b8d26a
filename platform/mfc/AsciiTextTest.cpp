/*
 * Checks the ASCII text helpers on plain letters, on bytes above 127 and on texts that trim to
 * nothing.
 */
#include "mfc/AsciiText.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiText, CaseMappingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(mfc::MakeUpper("abc xyz 09_"), "ABC XYZ 09_");
  EXPECT_EQ(mfc::MakeLower("ABC Xyz"), "abc xyz");
  const std::string high = "\xe4\xf6\xfc\xc4";  // single-byte accented letters
  EXPECT_EQ(mfc::MakeUpper(high), high);
  EXPECT_EQ(mfc::MakeLower(high), high);
}

TEST(AsciiText, CompareNoCase) {
  EXPECT_EQ(mfc::CompareNoCase("Lee", "LEE"), 0);
  // The first two letters match without case, so E against F decides.
  EXPECT_LT(mfc::CompareNoCase("lee", "LEF"), 0);
  EXPECT_GT(mfc::CompareNoCase("b", "A"), 0);
  EXPECT_LT(mfc::CompareNoCase("ab", "ABC"), 0);
  EXPECT_GT(mfc::CompareNoCase("\xe4", "z"), 0);  // high bytes compare unsigned
  // These bytes are a case pair in some code pages, but here they stay different.
  EXPECT_NE(mfc::CompareNoCase("\xe4", "\xc4"), 0);
}

TEST(AsciiText, Trimming) {
  EXPECT_EQ(mfc::Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(mfc::TrimLeft("  a "), "a ");
  EXPECT_EQ(mfc::TrimRight("  a "), "  a");
  EXPECT_EQ(mfc::Trim("   "), "");
  EXPECT_EQ(mfc::Trim(""), "");
}

}  // namespace
