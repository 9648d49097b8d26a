/*
 * Checks the scale-factor table from two sides: the shared built-in table for its ranges, growth
 * and name lookups, and tables built from a text for the rules such a text must keep. The first
 * two tests only query the instance from GetRef; the other two construct their own, so the
 * catalogues they set and the bad texts they load stay out of the shared one.
 */
#include "morvell/ScaleFactorTable.h"

#include "testsupport/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

// Answers IsValid as fixed at construction and finds no outline, so UseDatabase can be tried
// against both answers without outline data.
class StubCatalogue : public COutlineCatalogue {
 public:
  explicit StubCatalogue(bool valid) : valid_(valid) {}
  bool IsValid() const override { return valid_; }
  bool FindOutline(const char*, CShortPointList2d&) const override { return false; }

 private:
  bool valid_;
};

TEST(ScaleFactorTable, BuiltInTableCoversEveryTypeAndSize) {
  CScaleFactorTable& table = CScaleFactorTable::GetRef();
  ASSERT_TRUE(table.Error().empty()) << table.Error();
  EXPECT_EQ(table.GetMaxTypes(), 5);
  EXPECT_EQ(table.GetSmallestSize(), 3);
  EXPECT_EQ(table.GetSizeLimit(), 18);
  EXPECT_EQ(table.GetReferenceLength(), 2800);
  for (short type = 0; type < table.GetMaxTypes(); ++type) {
    ASSERT_NE(table.GetLookup(type), nullptr);
    // Restarting at 0 for each type also demands that its first factor is above zero.
    std::uint32_t previous = 0;
    for (short size = table.GetSmallestSize(); size < table.GetSizeLimit(); ++size) {
      const Correction* c = table.Get(type, size);
      ASSERT_NE(c, nullptr);
      EXPECT_GT(c->yFactor, previous) << "lengths grow with the size";
      previous = c->yFactor;
    }
  }
  // Factors are fixed point with 16 fractional bits, so 65536 is 1.0.
  EXPECT_EQ(table.Get(0, 9)->yFactor, 65536u);  // the reference size
  // Sizes run from 3 to 17: 2 lies just below, and 18 is the limit itself, which is exclusive.
  EXPECT_EQ(table.Get(0, 2), nullptr);
  EXPECT_EQ(table.Get(0, 18), nullptr);
  EXPECT_EQ(table.Get(5, 9), nullptr);
  EXPECT_EQ(table.Get(-1, 9), nullptr);
  EXPECT_EQ(table.GetLookup(5), nullptr);
}

TEST(ScaleFactorTable, FindsTypesByOutlineNames) {
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  // The flag turns on case-insensitive matching. Both names must belong to the same type, so a
  // sport top with a dress bottom gives -1.
  EXPECT_EQ(table.GetOrthoTypeIndex("SPORT_TOP", "SPORT_BOTTOM", false), 1);
  EXPECT_EQ(table.GetOrthoTypeIndex("sport_top", "Sport_Bottom", true), 1);
  EXPECT_EQ(table.GetOrthoTypeIndex("sport_top", "SPORT_BOTTOM", false), -1);
  EXPECT_EQ(table.GetOrthoTypeIndex("SPORT_TOP", "DRESS_BOTTOM", true), -1);
  EXPECT_EQ(table.GetOrthoTypeIndex("precise_male_top", "precise_male_bottom", true), 3);
  EXPECT_EQ(table.GetOrthoTypeIndex("PRECISE_FEMALE_TOP", "PRECISE_FEMALE_BOTTOM", true), 4);
  EXPECT_EQ(table.GetOrthoTypeIndex("PRECISE_MALE_TOP", "PRECISE_FEMALE_BOTTOM", true), -1);
  EXPECT_EQ(table.GetOrthoTypeIndex(nullptr, "X", true), -1);
}

TEST(ScaleFactorTable, UsesTheDatabaseOnlyWithAValidCatalogue) {
  testsupport::TempDataRoot root;
  CScaleFactorTable table(BuiltInScaleFactorText());
  table.SetDatabaseDirectory("c:\\zoruvavu\\data\\");  // an empty boundary map there
  EXPECT_EQ(table.GetDatabaseDirectory(), "c:\\zoruvavu\\data\\");
  // A directory alone is not enough: no catalogue has been set yet.
  EXPECT_FALSE(table.UseDatabase());
  table.SetOutlineCatalogue(std::make_unique<StubCatalogue>(false));
  EXPECT_FALSE(table.UseDatabase());
  table.SetOutlineCatalogue(std::make_unique<StubCatalogue>(true));
  EXPECT_TRUE(table.UseDatabase());
  table.SetOutlineCatalogue(nullptr);
  EXPECT_FALSE(table.UseDatabase());
}

TEST(ScaleFactorTable, RefusesMalformedTexts) {
  // "SIZES 5 7" excludes 7, so a good text needs one SCALE row each for 5 and 6.
  const std::string head = "REFERENCE_LENGTH 2800\nSIZES 5 7\nTYPE 0 0 A_TOP A_BOTTOM\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"missing size", head + "SCALE 5 1.0 1.0\n"},
      {"size outside range", head + "SCALE 5 1.0 1.0\nSCALE 6 1.0 1.0\nSCALE 7 1.0 1.0\n"},
      {"size twice", head + "SCALE 5 1.0 1.0\nSCALE 5 1.1 1.0\nSCALE 6 1.0 1.0\n"},
      {"zero factor", head + "SCALE 5 0 1.0\nSCALE 6 1.0 1.0\n"},
      {"not a number", head + "SCALE 5 1,0 1.0\nSCALE 6 1.0 1.0\n"},
      {"types out of order", "REFERENCE_LENGTH 2800\nSIZES 5 7\nTYPE 1 0 A B\n"},
      {"unknown line", head + "SCALE 5 1.0 1.0\nSCALE 6 1.0 1.0\nWIDTH 4\n"},
      {"no types", "REFERENCE_LENGTH 2800\nSIZES 5 7\n"},
      {"empty size range", "REFERENCE_LENGTH 2800\nSIZES 7 7\n"},
  };
  for (const auto& c : cases) {
    CScaleFactorTable table(c.text);
    EXPECT_EQ(table.GetMaxTypes(), 0) << c.name;
    EXPECT_EQ(table.Get(0, 5), nullptr) << c.name;
    EXPECT_FALSE(table.Error().empty()) << c.name;
  }
  CScaleFactorTable good(head + "# a comment\nSCALE 5 0.9 0.95 # trailing\nSCALE 6 1.0 1.0\n");
  EXPECT_EQ(good.GetMaxTypes(), 1) << good.Error();
  // The second SCALE number is the x factor, rounded to nearest: 0.95 * 65536 + 0.5 = 62259.7, cut
  // to 62259.
  EXPECT_EQ(good.Get(0, 5)->xFactor, static_cast<std::uint32_t>(0.95 * 65536 + 0.5));
}

}  // namespace
