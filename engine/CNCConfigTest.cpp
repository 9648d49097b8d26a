// The CNC configuration record in memory: defaults, feed-rate sets, feature
// bits and the derived values.
#include "engine/CNCConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/TempDataRoot.h"

namespace {

// Gives each test a record of its own to change, apart from the process-wide one that GetReference
// hands out.
class TestConfig : public CCNCConfig {
 public:
  TestConfig() : CCNCConfig() {}
};

// The config folder is static state that outlives a test, so SetUp puts the default back before a
// test body builds its record. As a fixture member, root_ already exists when SetUp runs and is
// removed only after the test body has ended, so the folders a new record makes land below it.
class CNCConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder); }
  testsupport::TempDataRoot root_;
};

TEST_F(CNCConfigTest, ANewRecordHoldsTheDefaultsAndMakesTheDefaultFolders) {
  TestConfig config;
  EXPECT_EQ(config.GetBMFolder(), "c:\\zoruvavu\\data\\");
  EXPECT_EQ(config.GetLocalDBFolder(), "c:\\zoruvavu\\data\\");
  EXPECT_EQ(config.GetArchiveFolder(), "c:\\zoruvavu\\data\\importarchive\\");
  EXPECT_EQ(config.GetImportFolder(), "c:\\zoruvavu\\data\\importsource\\");
  EXPECT_EQ(config.GetReportPrinter(), "");
  EXPECT_FLOAT_EQ(config.GetSheetLength(), 1524.0f);
  EXPECT_FLOAT_EQ(config.GetMaximumZ(), 35.56f);
  EXPECT_FLOAT_EQ(config.GetPcntClipHlCnt(), 0.3f);
  // Tenths of a millimetre: 381 stands for 38.1 mm.
  EXPECT_EQ(config.GetCutHeadTenthsMM(), 381);
  EXPECT_EQ(config.GetFeedRateSet(), 1);
  // The largest 32-bit unsigned value, so every label option bit starts set.
  EXPECT_EQ(config.GetLabelOptions(), 4294967295u);
  // 10 is 0x0A, the two bits 0x02 and 0x08; the feature test below shows them to be zero offsets
  // and cutoff elevation.
  EXPECT_EQ(config.GetUseFeatures(), 10u);
  EXPECT_EQ(config.GetNextBatchNum(), 1u);
  EXPECT_EQ(config.GetShowSheetTop(), 1);
  short x = 0, y = 0;
  config.GetInsets(x, y);
  EXPECT_EQ(x, 63);
  EXPECT_EQ(y, 63);
  // Created below the data root, through the path mapping.
  EXPECT_TRUE(std::filesystem::is_directory(root_.Path() + "/c/zoruvavu/data/importarchive"));
  EXPECT_TRUE(std::filesystem::is_directory(root_.Path() + "/c/zoruvavu/data/importsource"));
}

// Set 0 is the manual set and a new record starts on set 1. The plain getters read whichever set
// is current, while GetFeedRates reads a set by number without selecting it and fills the array in
// the order slow, fast, trim.
TEST_F(CNCConfigTest, FeedRatesFollowTheCurrentSetAndOnlyTheManualSetChanges) {
  TestConfig config;
  EXPECT_FLOAT_EQ(config.GetSlowFeedRate(), 1000.0f);  // "Firm Density"
  EXPECT_FLOAT_EQ(config.GetFastFeedRate(), 2400.0f);
  EXPECT_FLOAT_EQ(config.GetTrimFeedRate(), 400.0f);

  ASSERT_TRUE(config.SetFeedRateSet(2));
  // With set 2 current this call changes nothing: the slow feed stays at 1300, and the manual set,
  // read next by its number, still holds its own 1270.
  config.SetSlowFeedRate(5.0f);
  EXPECT_FLOAT_EQ(config.GetSlowFeedRate(), 1300.0f);
  float manual[3] = {};
  ASSERT_TRUE(config.GetFeedRates(0, manual));
  EXPECT_FLOAT_EQ(manual[0], 1270.0f);

  ASSERT_TRUE(config.SetFeedRateSet(0));
  config.SetSlowFeedRate(5.0f);
  config.SetFastFeedRate(6.0f);
  config.SetTrimFeedRate(7.0f);
  ASSERT_TRUE(config.GetFeedRates(0, manual));
  EXPECT_FLOAT_EQ(manual[0], 5.0f);
  EXPECT_FLOAT_EQ(manual[1], 6.0f);
  EXPECT_FLOAT_EQ(manual[2], 7.0f);
  // Feeds are held in millimetres, and the inch getter divides by 25.4: 7 / 25.4 is about 0.276.
  EXPECT_FLOAT_EQ(config.GetTrimFeedRateInches(), 7.0f / 25.4f);

  float soft[3] = {-1, -1, -1};
  EXPECT_TRUE(config.GetFeedRates(3, soft));
  EXPECT_FLOAT_EQ(soft[2], 800.0f);
  // The -1 filler would reveal a write: a set number past 3 must return false and leave the
  // caller's array as it was.
  float untouched[3] = {-1, -1, -1};
  EXPECT_FALSE(config.GetFeedRates(4, untouched));
  EXPECT_FLOAT_EQ(untouched[0], -1.0f);

  // Refused numbers on either side of the range 0 to 3 must leave the earlier choice, set 0, in
  // force.
  EXPECT_FALSE(config.SetFeedRateSet(4));
  EXPECT_FALSE(config.SetFeedRateSet(-1));
  EXPECT_EQ(config.GetFeedRateSet(), 0);
}

// Each setter may touch its own bit only, so the checks compare the whole word and not just the
// matching getter.
TEST_F(CNCConfigTest, FeatureBitsAreSetAndClearedAlone) {
  TestConfig config;
  EXPECT_TRUE(config.GetUseZeroOffsets());
  EXPECT_TRUE(config.GetUseCutoffElevation());
  EXPECT_FALSE(config.GetUseLocalDatabase());
  EXPECT_FALSE(config.GetGeneratePIM());

  config.SetGeneratePIM(true);
  config.SetUseLocalDatabase(true);
  // 0x0A with 0x14 added gives 0x1E; clearing the two default features afterwards leaves just that
  // 0x14.
  EXPECT_EQ(config.GetUseFeatures(), 0x1Eu);
  config.SetUseZeroOffsets(false);
  config.SetUseCutoffElevation(false);
  EXPECT_EQ(config.GetUseFeatures(), 0x14u);
  // Bits that none of the named features use must survive a setter. Only 0x10 is added here, which
  // makes it the PIM bit and leaves 0x04 for the local database.
  config.SetUseFeatures(0xFFFF0001u);
  config.SetGeneratePIM(true);
  EXPECT_EQ(config.GetUseFeatures(), 0xFFFF0011u);
}

TEST_F(CNCConfigTest, DerivedValuesRoundHalvesAwayFromZero) {
  TestConfig config;
  EXPECT_EQ(config.GetTrimSpacingTenthsMM(), 298);
  // Half of 381 is 190.5, which rounds up to 191; integer division would give 190.
  EXPECT_EQ(config.GetCutHeadRadiusTenthsMM(), 191);
  EXPECT_EQ(config.GetSheetLengthTenthsMM(), 15240);
  EXPECT_EQ(config.GetSheetWidthTenthsMM(), 9900);
  EXPECT_EQ(config.GetSheetTopTenthsMM(), 305);
  EXPECT_EQ(config.GetTrimToolRadiusTenthsMM(30.5f, 1), 164);
  // Exactly twice the 164 of the line above.
  EXPECT_EQ(config.GetTrimToolRadiusTenthsMM(30.5f, 2), 328);
  // The taper grows in proportion to depth: 1.22785 mm at 10 mm makes about 4.366 mm at the
  // maximum Z of 35.56 mm, or 44 tenths after rounding.
  EXPECT_EQ(config.GetTrimToolTaperTenthsMM(), 44);
  EXPECT_NEAR(config.GetTrimToolTaper(10.0f), 1.22785f, 1e-5f);
  // Both offset sizes are 150 tenths, 15 mm, above the plain ones: 15240 to 15390 and 9900 to
  // 10050.
  EXPECT_EQ(config.GetSheetLengthWithOffsetTenthsMM(), 15390);
  EXPECT_EQ(config.GetSheetWidthWithOffsetTenthsMM(), 10050);
  EXPECT_EQ(config.GetHeelSheetLengthTenthsMM(), 15240);
  EXPECT_EQ(config.GetHeelSheetWidthTenthsMM(), 9900);
  EXPECT_FLOAT_EQ(config.GetMaximumZInches(), 1.4f);
  EXPECT_FLOAT_EQ(config.GetSheetTopInches(), 30.5f / 25.4f);

  config.SetSheetLength(1524.05f);  // 15240.5 tenths
  EXPECT_EQ(config.GetSheetLengthTenthsMM(), 15241);
  // A negative half tells the rounding modes apart: adding 0.5 and taking the floor would give
  // -12, while away from zero gives -13.
  config.SetSheetWidth(-1.25f);  // -12.5 tenths
  EXPECT_EQ(config.GetSheetWidthTenthsMM(), -13);
  config.SetCutHeadTenthsMM(127);
  EXPECT_EQ(config.GetCutHeadRadiusTenthsMM(), 64);

  // A zero angle means a straight tool: the taper vanishes at any depth, and the trim spacing
  // shrinks to the bare trim head.
  config.SetTrimToolAngle(0.0f);
  EXPECT_EQ(config.GetTrimToolTaper(35.56f), 0.0f);
  EXPECT_EQ(config.GetTrimToolTaperTenthsMM(), 0);
  EXPECT_EQ(config.GetTrimSpacingTenthsMM(), config.GetTrimHeadTenthsMM());
}

// Comparing addresses, not values, proves that both calls return the same object and not equal
// copies.
TEST_F(CNCConfigTest, TheProcessWideRecordIsOne) {
  CCNCConfig& first = CCNCConfig::GetReference();
  EXPECT_EQ(&first, &CCNCConfig::GetReference());
  EXPECT_EQ(CCNCConfig::GetConfigFolder(), "c:\\zoruvavu\\data\\");
}

}  // namespace
