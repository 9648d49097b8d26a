/*
 * Runs the two name-mapped catalogues on files in a temporary data root. The tests cover creation
 * of a missing folder, lookup in another case than the stored name, replacement by data of another
 * size and refusal of a second record under one name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "configdb/NameMappedCatalogues.h"
#include "kabrin/PathMap.h"
#include "recorddb/TextIndexSearch.h"
#include "recorddb/TextMappedRecord.h"
#include "testsupport/TempDataRoot.h"

namespace {

// No test creates this folder beforehand, so opening a catalogue has to do it.
constexpr const char* kFolder = "c:\\dudevize\\maps\\new\\";

bool Exists(const std::string& path) { return std::filesystem::exists(kabrin::MapPath(path)); }

class NameMappedCataloguesTest : public ::testing::Test {
 protected:
  testsupport::TempDataRoot root_;
};

TEST_F(NameMappedCataloguesTest, AMissingFolderIsCreatedWithAnEmptyPair) {
  {
    CInsoleBoundaryDatabase boundaries(kFolder);
    ASSERT_TRUE(boundaries.Created());
    CTextIndexSearch any(CInsoleBoundaryDatabase::KEY_LENGTH, "ANY", false, false);
    // Searching an empty catalogue gives null.
    EXPECT_EQ(boundaries.Retrieve(any), nullptr);
  }
  EXPECT_TRUE(Exists(std::string(kFolder) + "BoundaryMap.dtd"));
  EXPECT_TRUE(Exists(std::string(kFolder) + "BoundaryMap.ixd"));
  CStyleModelDatabase styles("c:\\dudevize\\styles\\");
  ASSERT_TRUE(styles.Created());
  EXPECT_TRUE(Exists("c:\\dudevize\\styles\\StyleModelMap.dtd"));
  EXPECT_EQ(styles.GetNumberOfRecords(), 0);
}

TEST_F(NameMappedCataloguesTest, BoundaryBytesAreFoundByAnyCaseAndReplaced) {
  CInsoleBoundaryDatabase db(kFolder);
  unsigned char points[6] = {1, 2, 3, 4, 5, 6};
  CTextMappedByteRecord record(CInsoleBoundaryDatabase::KEY_LENGTH);
  record.SetKey("SPORT 9");
  // The byte size and the item count are separate values: 6 bytes here hold 3 items, and both must
  // come back.
  record.SetData(points, sizeof points, 3);
  ASSERT_TRUE(db.Insert(record));

  CTextIndexSearch lower(CInsoleBoundaryDatabase::KEY_LENGTH, "sport 9", false, false);
  std::unique_ptr<CDataRecord> found(db.Retrieve(lower));
  ASSERT_NE(found, nullptr);
  // The cast holds because this database's CreateRecord makes only CTextMappedByteRecord objects.
  auto& boundary = static_cast<CTextMappedByteRecord&>(*found);
  EXPECT_EQ(boundary.GetRawSize(), 6);
  EXPECT_EQ(boundary.GetNumData(), 3);

  // The new data is longer than the stored data, 10 bytes against 6, so the update has to cope
  // with a record that grows.
  unsigned char longer[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 7};
  boundary.SetData(longer, sizeof longer, 5);
  ASSERT_TRUE(db.Update(lower, boundary));
  std::unique_ptr<CDataRecord> again(db.Retrieve(lower));
  ASSERT_NE(again, nullptr);
  long bytes = 0, items = 0;
  // GetData returns an array the caller must delete, and sets both counts through its arguments.
  std::unique_ptr<unsigned char[]> data(static_cast<CTextMappedByteRecord&>(*again).GetData(bytes, items));
  EXPECT_EQ(bytes, 10);
  EXPECT_EQ(items, 5);
  EXPECT_EQ(data[9], 7);
  // Still one record, so the update replaced the old data and left no second copy.
  EXPECT_EQ(db.GetNumberOfRecords(), 1);
}

TEST_F(NameMappedCataloguesTest, StyleTextsAreFoundByAnyCase) {
  CStyleModelDatabase db(kFolder);
  CTextMappedRecord record(CStyleModelDatabase::KEY_LENGTH);
  record.SetKeyString("Dress Low");
  record.SetDataString("model text");
  ASSERT_TRUE(db.Insert(record));
  CTextIndexSearch search(CStyleModelDatabase::KEY_LENGTH, "DRESS LOW", false, false);
  std::unique_ptr<CDataRecord> found(db.Retrieve(search));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(static_cast<CTextMappedRecord&>(*found).GetDataString(), "model text");
  // The same name is already in the index, so the insert is refused.
  EXPECT_FALSE(db.Insert(record)) << "one record per name";
}

}  // namespace
