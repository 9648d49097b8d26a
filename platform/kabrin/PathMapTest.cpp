/*
 * Checks the path mapping by comparing texts, with no files made. Tables pair a given path with
 * the expected one, built on the temporary root's path where the result lies below the data root.
 * The root test changes environment variables of the whole process and has to put them back for
 * the tests that follow.
 */
#include "kabrin/PathMap.h"

#include <gtest/gtest.h>

#include "testsupport/TempDataRoot.h"

namespace {

TEST(PathMap, TableOfForms) {
  testsupport::TempDataRoot root;
  const std::string r = root.Path();
  // "D:relative\x" has no separator after the colon and still starts at the drive's folder, and
  // "e:" alone names that folder.
  struct Case {
    const char* given;
    std::string mapped;
  } cases[] = {
      {"c:\\zoruvavu\\data\\", r + "/c/zoruvavu/data/"},
      {"C:\\zoruvavu\\data\\Zerud.dtc", r + "/c/zoruvavu/data/Zerud.dtc"},
      {"c:/zoruvavu/data/Zerud.DTC", r + "/c/zoruvavu/data/Zerud.DTC"},
      {"c:\\dudevize/data\\MillConf", r + "/c/dudevize/data/MillConf"},
      {"D:relative\\x", r + "/d/relative/x"},
      {"e:", r + "/e/"},
      {"\\\\server\\share\\f.txt", r + "/unc/server/share/f.txt"},
      {"LAST_SAVED\\GCode\\", "LAST_SAVED/GCode/"},
      {"/tmp/already/posix", "/tmp/already/posix"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(kabrin::MapPath(c.given), c.mapped) << c.given;
}

// ".." of a drive or UNC path is resolved by the text alone and never
// climbs above the drive's folder (or the UNC share's): a stored or typed
// path cannot reach outside the data root.
TEST(PathMap, DotDotStaysBelowTheDriveFolder) {
  testsupport::TempDataRoot root;
  const std::string r = root.Path();
  // In "c:\a\..\..\b" the first ".." takes back "a", the second finds nothing and is ignored,
  // leaving "b". In the last case both ".." come before any name is held, so "x" lands directly
  // below "unc".
  struct Case {
    const char* given;
    std::string mapped;
  } cases[] = {
      {"c:\\..\\..\\..\\tmp\\x\\", r + "/c/tmp/x/"},
      {"c:\\a\\..\\..\\b", r + "/c/b"},
      {"c:\\a\\.\\b\\..\\c\\", r + "/c/a/c/"},
      {"c:..", r + "/c/"},
      {"C:/zoruvavu/../../..", r + "/c/"},
      {"d:x\\\\y//z", r + "/d/x/y/z"},
      {"\\\\server\\share\\..\\..\\x", r + "/unc/server/share/x"},
      {"\\\\..\\..\\x", r + "/unc/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(kabrin::MapPath(c.given), c.mapped) << c.given;
}

TEST(PathMap, NamesKeepTheirCase) {
  testsupport::TempDataRoot root;
  EXPECT_NE(kabrin::MapPath("c:\\d\\Zerud.dtc"), kabrin::MapPath("c:\\d\\Zerud.DTC"));
  EXPECT_NE(kabrin::MapPath("c:\\Data\\x"), kabrin::MapPath("c:\\data\\x"));
}

TEST(PathMap, RootComesFromTheOverrideOrHome) {
  {
    // The inner block ends this temporary root before the outer value of the variable is read
    // below.
    testsupport::TempDataRoot root;
    EXPECT_EQ(kabrin::DataRoot(), root.Path());
    // Trailing slashes are stripped, so that joining "/c" to the root gives no doubled separator.
    setenv(kabrin::kDataRootVariable, (root.Path() + "///").c_str(), 1);
    EXPECT_EQ(kabrin::DataRoot(), root.Path());
  }
  // Without the variable the root lies in the home folder.
  const char* outer = std::getenv(kabrin::kDataRootVariable);
  // Copied at once, because the pointer from getenv may no longer be valid after setenv or
  // unsetenv.
  const std::string saved = outer == nullptr ? std::string() : std::string(outer);
  const char* outerHome = std::getenv("HOME");
  const std::string savedHome = outerHome == nullptr ? std::string() : std::string(outerHome);
  unsetenv(kabrin::kDataRootVariable);
  setenv("HOME", "/home/lab", 1);
  // EXPECT rather than ASSERT matters here: a failure must not skip the lines that restore the
  // environment.
  EXPECT_EQ(kabrin::DataRoot(), "/home/lab/.zoruvavu");
  // An unset HOME is removed again instead of being set to an empty text, which would be a
  // different state.
  if (outerHome != nullptr) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  // The variable is already unset at this point, so without an outer value nothing is left to do.
  if (outer != nullptr) setenv(kabrin::kDataRootVariable, saved.c_str(), 1);
}

}  // namespace

// A local path splits at its last '/' only: a '\' is part of the name.
TEST(PathMap, LocalPathsSplitAtTheirLastSlash) {
  // In "x\..\..\outside/lab.sft" the only '/' comes before "lab.sft", so everything up to it is
  // the folder. A path ending in '/' has an empty name, a bare name an empty folder.
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/lab/drop/a.sft", "/lab/drop/", "a.sft"},
      {"drop/..\\secret.nc", "drop/", "..\\secret.nc"},
      {"x\\..\\..\\outside/lab.sft", "x\\..\\..\\outside/", "lab.sft"},
      {"bare.nc", "", "bare.nc"},
      {"/lab/", "/lab/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kabrin::LocalFolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(kabrin::LocalNameOf(c.path), c.name) << c.path;
  }
}
