/*
 * Checks the settings reader from the caller's side: files are made under c/cfg in the data root
 * but asked for as c:\cfg paths, so the path mapping is tested along with the outcomes.
 */
#include "kabrin/SettingsTextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

using kabrin::SettingsTextRead;

TEST(SettingsTextFile, ReadsOnlyRegularFilesUpToTheLimit) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Path() + "/c/cfg/";
  // Also makes the cfg folder on the way to folder.ini, so it has to come first: an ofstream
  // creates no folders.
  std::filesystem::create_directories(folder + "folder.ini");
  std::ofstream(folder + "plain.ini", std::ios::binary) << "Key=1\r\n";
  // With the limit of 100 passed below, this file just fits and the next is one byte too long.
  ASSERT_TRUE(testsupport::WritePaddedFile(folder + "full.ini", "Key=2", 100));
  ASSERT_TRUE(testsupport::WritePaddedFile(folder + "over.ini", "Key=3", 101));
  ASSERT_TRUE(testsupport::MakeLink(folder + "linked.ini", folder + "plain.ini"));
  ASSERT_TRUE(testsupport::MakeLink(folder + "zero.ini", "/dev/zero"));
  ASSERT_TRUE(testsupport::MakeFifo(folder + "fifo.ini"));

  struct Case {
    const char* path;
    SettingsTextRead outcome;
    std::size_t size;
  } cases[] = {
      {"c:\\cfg\\plain.ini", SettingsTextRead::kRead, 7},
      {"c:\\cfg\\linked.ini", SettingsTextRead::kRead, 7},  // a link to a regular file is followed
      {"c:\\cfg\\full.ini", SettingsTextRead::kRead, 100},
      {"c:\\cfg\\over.ini", SettingsTextRead::kTooLarge, 0},
      {"c:\\cfg\\zero.ini", SettingsTextRead::kNotRegular, 0},
      {"c:\\cfg\\fifo.ini", SettingsTextRead::kNotRegular, 0},  // refused without waiting for a writer
      {"c:\\cfg\\folder.ini", SettingsTextRead::kNotRegular, 0},
      {"c:\\cfg\\missing.ini", SettingsTextRead::kMissing, 0},
      {"c:\\cfg\\plain.ini\\below", SettingsTextRead::kMissing, 0},
      {"", SettingsTextRead::kMissing, 0},
  };
  for (const Case& c : cases) {
    // Starts non-empty so that the expected size 0 proves the text is cleared on failure.
    CString text = "left over";
    EXPECT_EQ(kabrin::ReadSettingsTextFile(c.path, text, 100), c.outcome) << c.path;
    EXPECT_EQ(text.size(), c.size) << c.path;
  }
  CString text;
  // Leaves out the limit to cover the default one, and compares the content, not just its size.
  ASSERT_EQ(kabrin::ReadSettingsTextFile("c:\\cfg\\plain.ini", text), SettingsTextRead::kRead);
  EXPECT_EQ(text, "Key=1\r\n");
}

}  // namespace
