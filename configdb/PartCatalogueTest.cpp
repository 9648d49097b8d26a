/*
 * Checks the parts catalogue from the single record up to the stored file. The record tests turn
 * text lines and byte images into fields and back, without a database. The fixture then stores
 * five parts in a database under a temporary data root, and its tests run searches and key
 * listings against them. The expected lists depend on index order and on the inserted values, so a
 * change to a part in the fixture changes several tests. The last test covers files whose folder
 * is missing or holds just one of the two catalogues.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "configdb/PartCatalogue.h"
#include "kabrin/PathMap.h"
#include "testsupport/TempDataRoot.h"

namespace {

// Must equal the default folder of the database constructor, because the fixture creates this
// directory and then builds the database without an argument.
constexpr const char* kFolder = "c:\\dudevize\\data\\";

// "Model/ArchHeight" of every record of a list, in list order.
std::vector<std::string> Names(CSmartDataRecordList* list) {
  // Takes ownership of the list, so a call can be passed straight in. A null list gives an empty
  // vector, which lets a search without matches compare equal to {}.
  std::unique_ptr<CSmartDataRecordList> owned(list);
  std::vector<std::string> names;
  if (!owned) return names;
  for (POSITION at = owned->GetHeadPosition(); at != nullptr;) {
    auto* part = static_cast<COrrindelPartRecord*>(owned->GetNext(at));
    names.push_back(part->Model + "/" + std::to_string(part->ArchHeight));
  }
  return names;
}

// The record constructor takes a non-const CString reference, so the literal needs a named copy
// first.
COrrindelPartRecord Part(const char* line) {
  CString text = line;
  return COrrindelPartRecord(text);
}

TEST(PartRecord, LinesFillTheFieldsTheyHold) {
  struct Case {
    const char* line;
    const char* model;
    const char* type;
    const char* size;
    int height, length, width;
  } cases[] = {
      {"Sport Pro,Full,M9,12,210,60", "SportPro", "Full", "M9", 12, 210, 60},
      {"Walker,3/4,W7", "Walker", "3/4", "W7", 5, 6, 7},               // dimensions keep their values
      {"A,B,C,1,2,3,extra,9", "A", "B", "C", 1, 2, 3},                 // a seventh field is ignored
      {" Flat\tFoot \n,T ,S,x9,-4,", "FlatFoot", "T", "S", 0, -4, 0},  // no digits give 0
      {"NoComma", "old", "old", "old", 5, 6, 7},                       // changes nothing
      {"", "old", "old", "old", 5, 6, 7},
  };
  for (const Case& c : cases) {
    COrrindelPartRecord record;
    // Every field starts with a recognisable value, so a field the line does not reach can be told
    // from one set to empty or 0.
    record.Model = record.Type = record.SizeCode = "old";
    record.ArchHeight = 5, record.ArchLength = 6, record.HeelWidth = 7;
    CString line = c.line;
    record.Parse(line);
    EXPECT_EQ(record.Model, c.model) << c.line;
    EXPECT_EQ(record.Type, c.type) << c.line;
    EXPECT_EQ(record.SizeCode, c.size) << c.line;
    EXPECT_EQ(record.ArchHeight, c.height) << c.line;
    EXPECT_EQ(record.ArchLength, c.length) << c.line;
    EXPECT_EQ(record.HeelWidth, c.width) << c.line;
  }
  COrrindelPartRecord parsed = Part("X1,Y2,Z3,-1,2,3");
  CString csv = parsed.GetCSV();
  EXPECT_EQ(csv, "X1,Y2,Z3,-1,2,3");
  // Parsing the written line and writing it again must give the same text, the negative height
  // included.
  EXPECT_EQ(Part(csv.c_str()).GetCSV(), csv);
}

TEST(PartRecord, ImagesCutTextsToTheirFields) {
  COrrindelPartRecord record;
  // Two characters more than the 128-byte field. Byte 128 must still be the first 't' of the type,
  // and the size code starts at 128 + 32 = 160.
  record.Model = std::string(130, 'm');
  record.Type = std::string(32, 't');  // fills its field: no terminator
  record.SizeCode = "S";
  // The length has four different bytes, which shows the byte order: the low byte 04 lands at 214
  // and the high byte 01 at 217.
  record.ArchHeight = -3, record.ArchLength = 0x01020304, record.HeelWidth = 9;
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  EXPECT_EQ(image[128], 't');
  EXPECT_EQ(image[160], 'S');
  EXPECT_EQ(image[214], 0x04);
  EXPECT_EQ(image[217], 0x01);
  COrrindelPartRecord back(image.get());
  EXPECT_EQ(back.Model, std::string(128, 'm'));
  EXPECT_EQ(back.Type, std::string(32, 't'));
  EXPECT_EQ(back.SizeCode, "S");
  EXPECT_EQ(back.ArchHeight, -3);
  EXPECT_EQ(back.ArchLength, 0x01020304);
  EXPECT_EQ(back.HeelWidth, 9);
}

class PartCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory has to exist before the database is built, since the constructor does not
    // create a missing folder.
    std::filesystem::create_directories(kabrin::MapPath(kFolder));
    db_ = std::make_unique<COrrindelPartDatabase>();
    ASSERT_TRUE(db_->Created());
    // Three parts share height 12, two share length 210 with different types, and Delta spells its
    // type in lower case, so duplicates, combined keys and case folding are all covered.
    const char* lines[] = {"ALPHA,Full,M8,10,200,55", "Bravo,Full,M9,12,210,60", "Charlie,3/4,M9,12,210,58",
                           "Delta,full,W7,14,190,52", "Echo,Full,W8,12,230,61"};
    for (const char* line : lines) {
      COrrindelPartRecord part = Part(line);
      ASSERT_TRUE(db_->Insert(part)) << line;
    }
  }

  // Declared before the database so that it is destroyed after it; the files are let go before
  // their temporary root.
  testsupport::TempDataRoot root_;
  std::unique_ptr<COrrindelPartDatabase> db_;
};

TEST_F(PartCatalogueTest, TheWholeDescriptionFindsOnePartInAnyCase) {
  COrrindelPartRecord wanted = Part("bravo,full,m9,12,210,60");
  COrrindelPartSearch search(wanted);
  EXPECT_EQ(wanted.Model, "BRAVO") << "building the key upper-cases the record";
  std::unique_ptr<CDataRecord> found(db_->Retrieve(search));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(static_cast<COrrindelPartRecord&>(*found).Model, "Bravo");

  // Differs from Bravo in the heel width alone, 61 instead of 60, so every part of the description
  // must count in the match.
  COrrindelPartRecord other = Part("Bravo,Full,M9,12,210,61");
  COrrindelPartSearch miss(other);
  EXPECT_EQ(db_->Retrieve(miss), nullptr);
  COrrindelPartRecord same = Part("BRAVO,FULL,m9,12,210,60");
  EXPECT_FALSE(db_->Insert(same)) << "the description is unique whatever the case";

  COrrindelPartSearch all;
  EXPECT_EQ(Names(db_->RetrieveMatching(all)).size(), 5u);
  // The dimensions given here do not narrow the search: no part measures 1, 2, 3, yet all five
  // come back.
  COrrindelPartSearch alsoAll(1, 2, 3, 0);
  EXPECT_EQ(Names(db_->RetrieveMatching(alsoAll)).size(), 5u);
}

TEST_F(PartCatalogueTest, OneDimensionSearchesGoExactUpOrDown) {
  struct Case {
    std::unique_ptr<CBaseSearchType> search;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<COrrindelPartSearchArchHeight>(12, 0), {"Bravo/12", "Charlie/12", "Echo/12"}});
  // An upward search starts with the parts equal to the value and goes on in key order, so Delta
  // with 14 follows the three 12s although it was inserted before Echo.
  cases.push_back(
      {std::make_unique<COrrindelPartSearchArchHeight>(12, 1), {"Bravo/12", "Charlie/12", "Echo/12", "Delta/14"}});
  // The value itself need not be stored: from 11 downwards the first part met is ALPHA with 10.
  cases.push_back({std::make_unique<COrrindelPartSearchArchHeight>(11, -1), {"ALPHA/10"}});
  cases.push_back({std::make_unique<COrrindelPartSearchArchLength>(205, 1), {"Bravo/12", "Charlie/12", "Echo/12"}});
  // Downward results run from the value towards smaller ones, so length 200 comes before 190.
  cases.push_back({std::make_unique<COrrindelPartSearchArchLength>(200, -1), {"ALPHA/10", "Delta/14"}});
  cases.push_back({std::make_unique<COrrindelPartSearchHeelWidth>(58, 0), {"Charlie/12"}});
  cases.push_back({std::make_unique<COrrindelPartSearchHeelWidth>(59, 0), {}});
  // Charlie has length 210 too but is of type 3/4, so only Bravo fits.
  cases.push_back({std::make_unique<COrrindelPartSearchArchLengthType>("full", 210), {"Bravo/12"}});
  cases.push_back({std::make_unique<COrrindelPartSearchArchLengthType>("FULL", 190), {"Delta/14"}});
  cases.push_back({std::make_unique<COrrindelPartSearchArchLengthType>("3/4", 200), {}});
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Names(db_->RetrieveMatching(*cases[i].search)), cases[i].expected) << "case " << i;
  }
}

TEST_F(PartCatalogueTest, KeysReadAsText) {
  CStringArray keys;
  db_->RetrieveKeys(5, keys);
  ASSERT_EQ(keys.size(), 5u);
  // The first key has length 210 although 190 and 200 are stored: the type leads the order, and
  // "3/4" sorts before "FULL". The text still shows the length first.
  EXPECT_EQ(keys[0].substr(0, 7), "[210  3");
  keys.clear();
  db_->RetrieveKeys(2, keys);
  EXPECT_EQ(keys, (CStringArray{"10", "12", "12", "12", "14"}));
  keys.clear();
  db_->RetrieveKeys(1, keys);
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].substr(0, 5), "ALPHA");
  // The description key ends with height, length and heel width, here ALPHA's 10, 200 and 55.
  EXPECT_EQ(keys[0].substr(keys[0].size() - 10), " 10 200 55");
}

TEST(PartCatalogueFiles, ExistsOpensNothingAndAMissingFolderIsNotCreated) {
  testsupport::TempDataRoot root;
  const char* folder = "c:\\dudevize\\parts\\";
  EXPECT_FALSE(COrrindelPartDatabase::Exists(folder));
  EXPECT_FALSE(std::filesystem::exists(kabrin::MapPath(folder)));
  {
    COrrindelPartSKUDatabase missing(folder);
    EXPECT_FALSE(missing.Created());
    // A database whose file could not be created still accepts a search and answers null.
    EXPECT_EQ(missing.RetrieveMatching(*std::make_unique<COrrindelPartSearch>()), nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(kabrin::MapPath(folder)));
  std::filesystem::create_directories(kabrin::MapPath(folder));
  COrrindelPartSKUDatabase sku(folder);
  EXPECT_TRUE(sku.Created());
  EXPECT_TRUE(COrrindelPartSKUDatabase::Exists(folder));
  // The two catalogues have separate file names, so creating one in a folder does not make the
  // other exist.
  EXPECT_FALSE(COrrindelPartDatabase::Exists(folder));
}

}  // namespace
