#include "configdb/InstallationSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "configdb/ApplicationSettings.h"
#include "configdb/OwnerOnlyFolder.h"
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

TEST(OwnerOnlyFolder, CreatesEveryMissingFolderOwnerOnlyAndKeepsExistingOnes) {
  testsupport::TempDataRoot root;
  std::filesystem::create_directories(kabrin::MapPath("c:\\lab\\"));
  ::chmod(kabrin::MapPath("c:\\lab").c_str(), 0755);
  ASSERT_TRUE(CreateOwnerOnlyFolder("c:\\lab\\settings\\deep\\"));
  struct stat info {};
  for (const char* made : {"c:\\lab\\settings", "c:\\lab\\settings\\deep"}) {
    ASSERT_EQ(::stat(kabrin::MapPath(made).c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\lab").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_TRUE(CreateOwnerOnlyFolder("c:\\lab\\settings\\deep\\"));

  std::ofstream(kabrin::MapPath("c:\\lab\\file")) << "x";
  EXPECT_FALSE(CreateOwnerOnlyFolder("c:\\lab\\file\\sub\\"));
}

// This program never names another configuration folder, so the settings
// start in the default one.
TEST(ApplicationSettingsDefaults, ConfigurationFolderStartsAsTheMillDataFolder) {
  testsupport::TempDataRoot root;
  EXPECT_EQ(CApplicationSettings::GetReference().GetConfigDirectory(), "c:\\dudevize\\data\\");
}
