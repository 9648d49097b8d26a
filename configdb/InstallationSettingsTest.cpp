/*
 * Checks the default password through real files, so that reading and parsing are tested together.
 * Each case writes installation.ini into the configuration folder and asks
 * ReadInstallationPassword for the result; a FIFO and an oversized file then take its place. Every
 * test makes its TempDataRoot first, before a path is mapped or the settings are created.
 */
#include "configdb/InstallationSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "configdb/ApplicationSettings.h"
#include "kabrin/PathMap.h"
#include "kabrin/SettingsTextFile.h"
#include "testsupport/SpecialFiles.h"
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
  // A value of 17 characters gives no password rather than a shortened one, while 16 are accepted
  // even without a line end. The first '=' alone splits the line, so "x=y" stays whole, and blanks
  // are dropped around the key but kept in the value.
  const Case cases[] = {
      {"DefaultPassword=abc\n", "abc"},
      {"# comment\n\n  defaultpassword =with space \r\n", "with space "},
      {"; other\r\nOther=1\r\nDefaultPassword=\r\n", ""},
      {"DefaultPassword=12345678901234567\n", ""},  // longer than the stored field
      {"DefaultPassword=1234567890123456", "1234567890123456"},
      {"NoEquals\nDefaultPassword=x=y\n", "x=y"},
  };
  for (const Case& c : cases) {
    // Truncating removes the rest of a longer earlier case, and the temporary stream closes the
    // file before it is read.
    std::ofstream(kabrin::MapPath(folder + kInstallationFileName), std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(ReadInstallationPassword(folder), c.expected) << c.text;
  }
  EXPECT_EQ(ReadInstallationPassword("c:\\missing\\"), "");
}

// A FIFO or a huge file in place of the file is no file: the reader
// neither waits nor reads without bound.
TEST(InstallationSettings, OnlyARegularFileOfSaneSizeIsRead) {
  testsupport::TempDataRoot root;
  const CString folder = "c:\\dudevize\\data\\";
  const std::string file = kabrin::MapPath(folder + kInstallationFileName);
  std::filesystem::create_directories(kabrin::MapPath(folder));
  const auto read = [&folder] { return ReadInstallationPassword(folder); };

  ASSERT_TRUE(testsupport::MakeFifo(file));
  bool ended = false;
  EXPECT_EQ(testsupport::WithFifoReleased(file, read, ended), "");
  EXPECT_TRUE(ended) << "the reader waited for a writer";

  const std::string text = "DefaultPassword=abc\n";
  // Both sizes carry the same text, so the single byte above the limit decides between "" and
  // "abc".
  ASSERT_TRUE(testsupport::WritePaddedFile(file, text, kabrin::kSettingsTextLimit + 1));
  EXPECT_EQ(read(), "") << "a file over 1 MB";
  ASSERT_TRUE(testsupport::WritePaddedFile(file, text, kabrin::kSettingsTextLimit));
  EXPECT_EQ(read(), "abc") << "a file of 1 MB";
}

// This program never names another configuration folder, so the settings
// start in the default one.
TEST(ApplicationSettingsDefaults, ConfigurationFolderStartsAsTheMillDataFolder) {
  testsupport::TempDataRoot root;
  EXPECT_EQ(CApplicationSettings::GetReference().GetConfigDirectory(), "c:\\dudevize\\data\\");
}
