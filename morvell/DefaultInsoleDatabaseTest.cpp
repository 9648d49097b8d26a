/*
 * Checks that the default installation gives outlines equivalent to the built-in ones, and that it
 * writes only into an empty database. The first test records the built-in outlines, installs the
 * defaults, switches the shared scale-factor table to the new folder and compares. The second runs
 * the installer on a filled, an empty and a damaged database and looks at what each holds
 * afterwards. The shared table's directory is changed, so the order of those calls matters.
 */
#include "morvell/DefaultInsoleDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "morvell/BoundaryMapCatalogue.h"
#include "morvell/InsoleBoundary.h"
#include "morvell/ScaleFactorTable.h"
#include "testsupport/TempDataRoot.h"

namespace {

// Reads in binary mode so that the comparison sees the exact bytes; a file that cannot be opened
// yields an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The outline of a type and size from the table's current database, or the
// built-in one when the table has none.
CInsoleBoundary Outline(short type, short size, short side) {
  CInsoleBoundary boundary;
  EXPECT_TRUE(boundary.Create(type, size, side, 4));
  return boundary;
}

TEST(DefaultInsoleDatabase, AFreshFolderGetsEveryOutlineAndTheTypesTheBatchLooksFor) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("fresh");
  CScaleFactorTable& table = CScaleFactorTable::GetRef();

  // The built-in outlines, to compare the stored ones with.
  table.SetDatabaseDirectory("");
  // These must be collected before the table is switched to the new folder, since Outline builds
  // from whatever database the table uses at the time.
  std::vector<CInsoleBoundary> builtIn;
  for (short type = 0; type < table.GetMaxTypes(); ++type) {
    // The smallest size, 9 and the last size below the limit cover both ends of the range, where
    // scaling moves furthest from the reference.
    for (short size : {table.GetSmallestSize(), short{9}, static_cast<short>(table.GetSizeLimit() - 1)}) {
      for (short side : {0, 1}) builtIn.push_back(Outline(type, size, side));
    }
  }

  ASSERT_TRUE(InstallDefaultInsoleDatabase(folder.c_str()));
  table.SetDatabaseDirectory(folder.c_str());
  // Kept in a local and checked at the end, after the table has been switched back.
  const bool used = table.UseDatabase();
  // Runs through builtIn in the order it was filled, so both sets of loops must nest type, size
  // and side alike. With three sizes and two sides, type 1, size 9, side 1 is entry 6 + 2 + 1 = 9.
  std::size_t n = 0;
  for (short type = 0; type < table.GetMaxTypes(); ++type) {
    const BoundaryStringNameLookupStruct* names = table.GetLookup(type);
    CShortPointList2d found;
    EXPECT_TRUE(table.GetOutlineCatalogue()->FindOutline(names->topName.c_str(), found)) << names->topName;
    EXPECT_TRUE(table.GetOutlineCatalogue()->FindOutline(names->bottomName.c_str(), found)) << names->bottomName;
    // Scaled from the stored reference outline, each type, size and side
    // keeps the extents of its built-in outline (within rounding).
    for (short size : {table.GetSmallestSize(), short{9}, static_cast<short>(table.GetSizeLimit() - 1)}) {
      for (short side : {0, 1}) {
        CInsoleBoundary stored = Outline(type, size, side);
        CInsoleBoundary& expected = builtIn[n++];
        // Only the extents are compared, to within 3 units, because stored points are rounded to
        // whole numbers before they are scaled.
        EXPECT_NEAR(stored.GetMinX(), expected.GetMinX(), 3) << type << " " << size << " " << side;
        EXPECT_NEAR(stored.GetMaxX(), expected.GetMaxX(), 3) << type << " " << size << " " << side;
        EXPECT_NEAR(stored.GetMinY(), expected.GetMinY(), 3) << type << " " << size << " " << side;
        EXPECT_NEAR(stored.GetMaxY(), expected.GetMaxY(), 3) << type << " " << size << " " << side;
      }
    }
  }
  // Looked up while the table still uses the new folder. The two indices must also differ, so that
  // both pairs of names do not lead to the same type.
  const short male = table.GetOrthoTypeIndex("PRECISE_MALE_TOP", "PRECISE_MALE_BOTTOM", true);
  const short female = table.GetOrthoTypeIndex("PRECISE_FEMALE_TOP", "PRECISE_FEMALE_BOTTOM", true);
  table.SetDatabaseDirectory("");

  EXPECT_TRUE(used);
  EXPECT_GE(male, 0);
  EXPECT_GE(female, 0);
  EXPECT_NE(male, female);
}

TEST(DefaultInsoleDatabase, OnlyAnEmptyDatabaseIsFilled) {
  testsupport::TempDataRoot root;
  CShortPointList2d lab;
  // Three points is the smallest outline the catalogue accepts, and a single record is enough to
  // make the database count as filled.
  lab.Create(3);
  lab[0] = {600, -100};
  lab[1] = {300, 2000};
  lab[2] = {900, 2000};

  // A lab's own database keeps its outlines and gets nothing added.
  const std::string own = root.Folder("own");
  {
    CBoundaryMapOutlineCatalogue catalogue(own.c_str());
    ASSERT_TRUE(catalogue.StoreOutline("STANDARD_TOP", lab));
  }
  EXPECT_FALSE(InstallDefaultInsoleDatabase(own.c_str()));
  {
    CBoundaryMapOutlineCatalogue catalogue(own.c_str());
    CShortPointList2d found;
    ASSERT_TRUE(catalogue.FindOutline("STANDARD_TOP", found));
    // Still three points, so the lab's outline was not overwritten by the default of the same
    // name.
    EXPECT_EQ(found.GetCount(), 3);
    EXPECT_FALSE(catalogue.FindOutline("PRECISE_MALE_TOP", found));
  }

  // A database that was made but holds nothing is filled; a second run
  // changes nothing.
  const std::string empty = root.Folder("empty");
  { CBoundaryMapOutlineCatalogue made(empty.c_str()); }
  EXPECT_TRUE(InstallDefaultInsoleDatabase(empty.c_str()));
  // The first run left outlines behind, so this one stops at the IsValid check and returns false.
  EXPECT_FALSE(InstallDefaultInsoleDatabase(empty.c_str()));
  EXPECT_TRUE(CBoundaryMapOutlineCatalogue(empty.c_str()).IsValid());

  // A damaged database is neither repaired nor replaced.
  const std::string damaged = root.Folder("damaged");
  // An ofstream does not create missing directories, so the folder has to exist before the damaged
  // files are written.
  std::filesystem::create_directories(damaged);
  for (const char* extension : {".dtd", ".ixd"}) {
    std::ofstream(damaged + "BoundaryMap" + extension, std::ios::binary) << "not a record file, not an index";
  }
  EXPECT_FALSE(InstallDefaultInsoleDatabase(damaged.c_str()));
  EXPECT_FALSE(CBoundaryMapOutlineCatalogue(damaged.c_str()).IsValid());
  // Compared after both the installer and a catalogue have tried to open the database, so neither
  // attempt may have changed the files.
  for (const char* extension : {".dtd", ".ixd"}) {
    EXPECT_EQ(Bytes(damaged + "BoundaryMap" + extension), "not a record file, not an index") << extension;
  }

  EXPECT_FALSE(InstallDefaultInsoleDatabase(""));
}

}  // namespace
