/*
 * Checks the number choice against real files in a temporary data root, and the search alone
 * against a table built in memory. The folder tests create files where the mapped PIM folder lies,
 * then ask for the next number through the system's form of the path.
 */
#include "viewer/nc/PimNumber.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/TempDataRoot.h"

namespace {

using glimrow::FindNextPIMNumber;

// Makes the files in the mapped folder of "C:\GCODE\PIM\".
std::filesystem::path MakePIMFolder(const testsupport::TempDataRoot& root, const std::vector<std::string>& names) {
  const std::filesystem::path folder = std::filesystem::path(root.Path()) / "c" / "GCODE" / "PIM";
  std::filesystem::create_directories(folder);
  // The content is arbitrary, since only the names are looked at.
  for (const std::string& name : names) std::ofstream(folder / name) << "%\n";
  return folder;
}

TEST(PimNumber, TheFirstGapOfTheFolder) {
  struct Case {
    std::vector<std::string> files;
    const char* number;
  } cases[] = {
      {{}, "000001"},
      {{"000001.pim", "000003.pim"}, "000002"},  // the first gap, not the highest plus one
      {{"000001.PIM", "000002.Pim"}, "000003"},  // the workstation's upper-case names count
      {{"000002.pim"}, "000001"},
      // Only "dddddd.pim" takes a number.
      {{"000001.pim.bak", "00001.pim", "0000001.pim", "000001.nc", "00000a.pim", "000001pim"}, "000001"},
  };
  for (const Case& c : cases) {
    // A new root for each case keeps one case's files from taking numbers in the next.
    testsupport::TempDataRoot root;
    MakePIMFolder(root, c.files);
    // The preset text shows that a successful call replaces it.
    CString number = "unchanged";
    EXPECT_TRUE(FindNextPIMNumber(glimrow::kPIMFolder, number));
    EXPECT_EQ(number, c.number) << testing::PrintToString(c.files);
  }
}

TEST(PimNumber, FolderFormsAndAMissingFolder) {
  testsupport::TempDataRoot root;
  CString number;
  // Must run before MakePIMFolder below creates the folder.
  EXPECT_TRUE(FindNextPIMNumber("C:\\GCODE\\PIM\\", number));  // no folder yet
  EXPECT_EQ(number, "000001");

  const std::filesystem::path folder = MakePIMFolder(root, {"000001.pim"});
  for (const char* form : {"C:\\GCODE\\PIM", "c:/GCODE/PIM/", "C:\\GCODE\\PIM\\"}) {
    EXPECT_TRUE(FindNextPIMNumber(form, number)) << form;
    EXPECT_EQ(number, "000002") << form;
  }
  EXPECT_TRUE(FindNextPIMNumber(folder.string().c_str(), number));  // a POSIX path
  EXPECT_EQ(number, "000002");
}

TEST(PimNumber, EveryNumberTakenAnswersFalse) {
  // The table is passed straight to the search, which spares creating 999999 files.
  std::vector<bool> taken(glimrow::kLastPIMNumber + 1, true);
  EXPECT_EQ(glimrow::FirstFreePIMNumber(taken), 0);
  // With only the last entry free, the search must reach the end of its range, 999999 included.
  taken[glimrow::kLastPIMNumber] = false;
  EXPECT_EQ(glimrow::FirstFreePIMNumber(taken), 999999);
  taken[0] = false;  // 000000 is never handed out
  taken[glimrow::kLastPIMNumber] = true;
  EXPECT_EQ(glimrow::FirstFreePIMNumber(taken), 0);
}

}  // namespace
