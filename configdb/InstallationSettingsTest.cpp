#include "configdb/InstallationSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "configdb/ApplicationSettings.h"
#include "kabrin/PathMap.h"
#include "testsupport/TempDataRoot.h"

using namespace configdb;

TEST(InstallationSettings, DefaultPasswordRules) {
  testsupport::TempDataRoot root;
  const CString folder = "c:\\dudevize\\data\\";
  std::filesystem::create_directories(kabrin::MapPath(folder));
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"DefaultPassword=abc\n", "abc"},
      {"# comment\n\n  defaultpassword =with space \r\n", "with space "},
      {"; other\r\nOther=1\r\nDefaultPassword=\r\n", ""},
      {"DefaultPassword=12345678901234567\n", ""},  // longer than the stored field
      {"DefaultPassword=1234567890123456", "1234567890123456"},
      {"NoEquals\nDefaultPassword=x=y\n", "x=y"},
  };
  for (const Case& c : cases) {
    std::ofstream(kabrin::MapPath(folder + kInstallationFileName), std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(ReadInstallationPassword(folder), c.expected) << c.text;
  }
  EXPECT_EQ(ReadInstallationPassword("c:\\missing\\"), "");
}

// This program never names another configuration folder, so the settings
// start in the default one.
TEST(ApplicationSettingsDefaults, ConfigurationFolderStartsAsTheMillDataFolder) {
  testsupport::TempDataRoot root;
  EXPECT_EQ(CApplicationSettings::GetReference().GetConfigDirectory(), "c:\\dudevize\\data\\");
}
