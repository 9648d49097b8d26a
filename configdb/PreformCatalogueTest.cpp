/*
 * Exercises the preform table against real files: the stored byte image of a record, the
 * application record each table carries, reserved SKU numbers, part searches, the catalogue copy
 * and reloading from another folder. Each fixture test gets its data folder before its body runs
 * and then works through a table object opened on it. Search results go through one helper that
 * turns a list of records into "part:sku" texts, so order and content are compared together. Inner
 * scopes matter: they close one table before the next one opens the same files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "configdb/PreformCatalogue.h"
#include "kabrin/PathMap.h"
#include "recorddb/ByteImage.h"
#include "testsupport/TempDataRoot.h"

namespace {

constexpr const char* kFolder = "c:\\dudevize\\data\\";

// Reaches the table's own constructors.
class CTestPreformTable : public CPreformTable {
 public:
  CTestPreformTable() = default;
  explicit CTestPreformTable(CBaseRecordFile* file) : CPreformTable(file) {}
};

// Fields not passed in stay zero because the structure is value-initialised, so a test sets only
// what it checks.
db_Preform Preform(const char* qor, const char* velku, short sku, short footLength) {
  db_Preform data{};
  byteimage::SetFieldText(data.QorPart, qor);
  byteimage::SetFieldText(data.VelkuPart, velku);
  data.SKUType = sku;
  data.FootLength = footLength;
  return data;
}

// "part:sku" of every record, in list order.
std::vector<std::string> Entries(CSmartDataRecordList* list) {
  // Takes ownership of the list, so callers can pass a retrieval straight in; a null list, the
  // answer when nothing was found, becomes an empty vector.
  std::unique_ptr<CSmartDataRecordList> owned(list);
  std::vector<std::string> entries;
  if (!owned) return entries;
  // GetNext moves the position on as it returns the record, so the loop header has no step of its
  // own.
  for (POSITION at = owned->GetHeadPosition(); at != nullptr;) {
    auto* record = static_cast<CPreformData*>(owned->GetNext(at));
    entries.push_back(record->GetVelkuPart() + ":" + std::to_string(record->GetSKUType()));
  }
  return entries;
}

class PreformCatalogueTest : public ::testing::Test {
 protected:
  // root_ is already constructed when this runs, and the folder has to exist before a test body
  // opens a table in it.
  void SetUp() override { std::filesystem::create_directories(kabrin::MapPath(kFolder)); }
  testsupport::TempDataRoot root_;
};

TEST(PreformData, ImageHoldsTheFieldsInOrder) {
  db_Preform data = Preform("Q-1", "V-1", -2, 260);
  data.WomensMinSize = 0x0102;
  CPreformData record(data);
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image.get())), "Q-1");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image.get() + 31)), "V-1");
  EXPECT_EQ(byteimage::GetI16(image.get() + 62), -2);
  EXPECT_EQ(byteimage::GetI16(image.get() + 64), 260);
  // The number is stored low byte first: 0x0102 becomes 02 at byte 76 and 01 at byte 77.
  EXPECT_EQ(image[76], 0x02);
  EXPECT_EQ(image[77], 0x01);
  CPreformData back(image.get());
  EXPECT_EQ(back.GetVelkuPart(), "V-1");
  EXPECT_EQ(back.GetSKUType(), -2);
  db_Preform out{};
  back.GetData(&out);
  EXPECT_EQ(out.WomensMinSize, 0x0102);
}

TEST_F(PreformCatalogueTest, EveryTableHoldsExactlyOneApplicationSKU) {
  {
    // This table lives only in the inner scope, so the count further down comes from a second open
    // of files that already hold the record.
    CTestPreformTable table;
    ASSERT_TRUE(table.Created());
    std::unique_ptr<CDataRecord> app(table.RetrieveAppSKU());
    ASSERT_NE(app, nullptr);
    db_Preform data{};
    app->GetData(&data);
    EXPECT_EQ(data.SKUType, 81);
    EXPECT_EQ(data.FootLength, -1);
    EXPECT_EQ(data.MensMaxSize, -1);
    EXPECT_EQ(data.MensMinSize, 0);
    EXPECT_EQ(data.QorPart[0], 0);
  }
  CTestPreformTable table;  // opening again adds nothing
  EXPECT_EQ(table.GetNumberOfRecords(), 1);

  // Setting the number replaces the one record, whether the value repeats (81) or changes (90,
  // 95), so the count stays at 1.
  EXPECT_TRUE(table.SetAppSKU(81));
  EXPECT_TRUE(table.SetAppSKU(90));
  EXPECT_TRUE(table.SetAppSKU(95));
  EXPECT_EQ(table.GetNumberOfRecords(), 1);
  // The search finds the record from a lower-case part, while IsAppSKU below accepts only the
  // upper-case spelling.
  CPreformExactPartSearch exact("appsku", 95);
  std::unique_ptr<CDataRecord> found(table.Retrieve(exact));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(static_cast<CPreformData&>(*found).GetSKUType(), 95);

  EXPECT_TRUE(CPreformTable::IsAppSKU("APPSKU"));
  EXPECT_FALSE(CPreformTable::IsAppSKU("appsku"));
  EXPECT_EQ(table.GetMasterSKU(), 32766);
  EXPECT_EQ(table.GetMasterSKUName(), "PACK ALL");
}

TEST_F(PreformCatalogueTest, ReservedSKUsAreUniqueAndListedInOrder) {
  CTestPreformTable table;
  // A fresh table already holds its application record, yet the reserved list is null: that record
  // does not count as reserved.
  EXPECT_EQ(table.RetrieveSKUList(), nullptr);
  EXPECT_TRUE(table.InsertSKU("Winter", 12));
  EXPECT_TRUE(table.InsertSKU("Summer", 7));
  EXPECT_FALSE(table.InsertSKU("Other name", 12)) << "an SKU is reserved once";
  EXPECT_EQ(Entries(table.RetrieveSKUList()), (std::vector<std::string>{"RESSKU:12", "RESSKU:7"}));
  // By SKU: one number, or from a number downwards (raw byte order).
  CPreformSKUSearch seven(7, false);
  EXPECT_EQ(Entries(table.RetrieveMatching(seven)), (std::vector<std::string>{"RESSKU:7"}));
  // Starting at 12 and going down gives 12 and 7; the application record, whose number is 81, lies
  // above the start and stays out.
  CPreformSKUSearch down(12, true);
  EXPECT_EQ(Entries(table.RetrieveMatching(down)), (std::vector<std::string>{"RESSKU:12", "RESSKU:7"}));
}

TEST_F(PreformCatalogueTest, PartSearchesByPrefixOrWholePart) {
  // PF-100 is stored twice with different SKUs, which this table accepts; the catalogue file in
  // the updater test refuses a repeated part.
  CTestPreformTable table;
  for (db_Preform data : {Preform("Q1", "PF-100", 3, 250), Preform("Q2", "PF-1001", 3, 255),
                          Preform("Q3", "PF-100", 4, 250), Preform("Q4", "PX-9", 3, 240)}) {
    CPreformData record(data);
    ASSERT_TRUE(table.Insert(record));
  }
  // Without pad the text is a prefix, so "pf-100" also finds PF-1001; with pad only the whole part
  // matches. greaterOrEqual starts at the part and runs on to the end of the index, so PF-1001
  // brings PX-9 but not the earlier PF-100. Lower-case input finds upper-case parts.
  struct Case {
    const char* part;
    bool greaterOrEqual, pad;
    std::vector<std::string> expected;
  } cases[] = {
      {"pf-100", false, false, {"PF-100:3", "PF-100:4", "PF-1001:3"}},
      {"pf-100", false, true, {"PF-100:3", "PF-100:4"}},
      {"PF-1001", true, false, {"PF-1001:3", "PX-9:3"}},
      {"PZ", false, false, {}},
  };
  for (const Case& c : cases) {
    CPreformPartSearch search(c.part, c.greaterOrEqual, c.pad);
    EXPECT_EQ(Entries(table.RetrieveMatching(search)), c.expected) << c.part << " pad " << c.pad;
  }
  // An empty prefix matches every record: the four inserted ones and the application record.
  CPreformPartSearch every("", false, false);
  EXPECT_EQ(Entries(table.RetrieveMatching(every)).size(), 5u);  // with the application SKU
}

TEST_F(PreformCatalogueTest, TheUpdaterCopiesTheCatalogueOnce) {
  {
    CTestPreformTable catalogue(new CPreformRecordFile(kFolder));
    ASSERT_TRUE(catalogue.Created());
    EXPECT_EQ(catalogue.GetNumberOfRecords(), 0) << "the catalogue proper gets no application SKU";
    for (db_Preform data : {Preform("Q1", "PF-1", 5, 250), Preform("Q2", "PF-2", 6, 260)}) {
      CPreformData record(data);
      ASSERT_TRUE(catalogue.Insert(record));
    }
    // Only the part agrees, and in another letter case, with a stored record; the insert is still
    // refused because the key ignores case.
    db_Preform other = Preform("Q9", "pf-1", 9, 1);
    CPreformData samePart(other);
    EXPECT_FALSE(catalogue.Insert(samePart)) << "one record per maker's part";
  }
  CTestPreformTable table;
  { CPreformUpdater first(&table); }
  // One application record plus the two copied from the catalogue; a second updater must leave the
  // count at 3.
  EXPECT_EQ(table.GetNumberOfRecords(), 3);
  { CPreformUpdater second(&table); }
  EXPECT_EQ(table.GetNumberOfRecords(), 3);
}

TEST_F(PreformCatalogueTest, ReloadingSwapsTheFileAndChecksItsApplicationSKU) {
  CTestPreformTable table;
  // 40 marks the first folder's file, so reading 81 after the reload proves that a different file
  // was opened and given its own application record.
  ASSERT_TRUE(table.SetAppSKU(40));
  const char* other = "c:\\dudevize\\other\\";
  std::filesystem::create_directories(kabrin::MapPath(other));
  table.ReloadTable(other);
  std::unique_ptr<CDataRecord> app(table.RetrieveAppSKU());
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(static_cast<CPreformData&>(*app).GetSKUType(), 81);

  // A folder that does not exist leaves the table closed, retrieval answers null, and the folder
  // is not created as a side effect.
  table.ReloadTable("c:\\dudevize\\missing\\");
  EXPECT_FALSE(table.Created());
  EXPECT_EQ(table.RetrieveAppSKU(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(kabrin::MapPath("c:\\dudevize\\missing\\")));
}

}  // namespace
