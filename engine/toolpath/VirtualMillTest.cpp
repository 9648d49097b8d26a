// The process-wide mill on simulated hardware and its set-up for the
// cutter and path spacing of the settings.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/toolpath/TestToolpathFixtures.h"
#include "kabrin/PathMap.h"
#include "mill/ConfigFolderMillConfigStore.h"
#include "mill/StepDelay.h"
#include "testsupport/TempDataRoot.h"

namespace {

using toolpath_testing::ScopedSettings;

// Neither plain truncation nor plain rounding of cutter / (2 * spacing) gives this table: 127 at
// 40 is 1.59 and expects 1, while 381 at 40 is 4.76 and expects 5. Cutters 127 and 128 share one
// row of values, as do 381 and 382.
TEST(VirtualMill, GuardBandsByCutterAndSpacing) {
  const struct {
    short cutter;
    short bands[4];  // spacing 10, 20, 30, 40
  } table[] = {{127, {6, 3, 2, 1}}, {128, {6, 3, 2, 1}}, {254, {12, 6, 4, 3}}, {381, {19, 9, 6, 5}}, {382, {19, 9, 6, 5}}};
  for (const auto& row : table) {
    // The column index stands for the spacing: s = 1 is spacing 20, so cutter 381 expects
    // bands[1], which is 9.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(GuardBandForCutter(row.cutter, static_cast<short>(10 * (s + 1))), row.bands[s]) << row.cutter;
  }
  // Near misses must give -1 and not the band of the nearest pair: a spacing between two steps
  // (25), one step past the last (50), zero and negative spacings, and cutters one off a known
  // size (255, 126).
  for (const auto& [cutter, spacing] : {std::pair<short, short>{381, 25}, {381, 0}, {381, 50}, {381, -10}, {255, 20}, {0, 20}, {126, 10}}) {
    EXPECT_EQ(GuardBandForCutter(cutter, spacing), -1) << cutter << "/" << spacing;
  }
}

TEST(VirtualMill, ConfiguringSetsGuardBandAndCutterOrRefusesThePair) {
  testsupport::TempDataRoot root;
  ScopedSettings settings;
  // The fixture gets a different pair from the one set below, so the band of 9 can be traced to
  // the ConfigureVirtualMill call.
  std::unique_ptr<CMill> mill = toolpath_testing::MakeMill(127, 10);
  CString error;
  settings->SetCutHeadTenthsMM(381);
  settings->SetPathSpacingTenthsMM(20);
  ASSERT_TRUE(ConfigureVirtualMill(mill.get(), error));
  EXPECT_EQ(mill->GetHardware()->GetGuardBand(), 9);
  // The settings count in tenths and the hardware in millimetres, so 381 comes back as 38.1,
  // compared with a tolerance because 38.1 has no exact binary form.
  EXPECT_NEAR(mill->GetHardware()->GetCutHeadMM(), 38.1, 1e-5);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(GetGuardBandForSettings(), 9);
  EXPECT_EQ(GetCutterDiameterTenthsMM(), 381);
  EXPECT_DOUBLE_EQ(GetPathSpacingMM(), 2.0);

  settings->SetPathSpacingTenthsMM(25);
  EXPECT_FALSE(ConfigureVirtualMill(mill.get(), error));
  EXPECT_EQ(error, "Invalid Cut Path Dimensions");
  EXPECT_EQ(mill->GetHardware()->GetGuardBand(), 9) << "a refused pair changes nothing";
  // A fresh string is needed because error already holds this text from the refusal above. The
  // spacing goes back to 20, which leaves the null mill as the one reason to refuse.
  CString other;
  settings->SetPathSpacingTenthsMM(20);
  EXPECT_FALSE(ConfigureVirtualMill(nullptr, other));
  EXPECT_EQ(other, "Invalid Cut Path Dimensions");
}

// One test for everything about the process-wide mill: it is made once per
// process, and reads its configuration when it is.
TEST(VirtualMill, OneMillReadingTheConfigurationFolderOfTheDataRoot) {
  testsupport::TempDataRoot root;
  ScopedSettings settings;
  // The record must be saved under the temporary data root before the first GetVirtualMill call of
  // the process. A test that used that mill earlier would fix its configuration, and the X delay
  // of 1234 would not be found below.
  const CString folder = CCNCConfig::GetConfigFolder();
  tornvik::MillConfigValues stored;
  stored.SerialNumber = 4321;
  stored.XDelay = 1234;
  ASSERT_TRUE(tornvik::CConfigFolderMillConfigStore(folder.c_str()).Save(stored));

  CMill* mill = GetVirtualMill();
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(GetVirtualMill(), mill);
  CMillHardware* hardware = mill->GetHardware();
  ASSERT_NE(hardware, nullptr);
  EXPECT_TRUE(hardware->IsSimulation());
  EXPECT_TRUE(hardware->IsInitialized());
  EXPECT_EQ(hardware->GetModelNumber(), 5811);
  // The thickness is counted in tenths of a millimetre, so 1.6 mm reads as 16.
  EXPECT_EQ(mill->GetMinThickness(), 16) << "1.6 mm";
  ASSERT_NE(hardware->GetEmbeddedStepDelay(), nullptr);
  EXPECT_EQ(hardware->GetEmbeddedStepDelay()->GetMinXDelay(), 1234) << "the X delay of the folder's mill configuration";

  // Its configuration lives in that folder, below the data root.
  ASSERT_TRUE(hardware->SaveCurrentConfiguration());
  tornvik::MillConfigValues saved;
  ASSERT_TRUE(tornvik::CConfigFolderMillConfigStore(folder.c_str()).Load(saved));
  // The record saved above had serial number 4321. Reading 6666 back shows that the hardware's own
  // save replaced it in this very folder.
  EXPECT_EQ(saved.SerialNumber, 6666);
  // A reverse search from position 0 can match only at the start, so this checks that the mapped
  // path begins with the data root.
  EXPECT_EQ(std::filesystem::path(kabrin::MapPath(folder.c_str())).string().rfind(root.Path(), 0), 0u);

  CString error;
  settings->SetCutHeadTenthsMM(254);
  settings->SetPathSpacingTenthsMM(30);
  ASSERT_TRUE(ConfigureVirtualMill(mill, error));
  EXPECT_EQ(hardware->GetGuardBand(), 4);
}

}  // namespace
