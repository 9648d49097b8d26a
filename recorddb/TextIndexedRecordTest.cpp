/*
 * Tests named records both in a real file in a temporary folder and as bare images in memory. A
 * small database class joins the text-indexed file to the text record, and two helpers store and
 * find records by name through it. The remaining tests build a record's image, read it back into a
 * second record and compare, including one image with a damaged size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "recorddb/BasicDatabase.h"
#include "recorddb/TextIndexSearch.h"
#include "recorddb/TextIndexedRecordFile.h"
#include "recorddb/TextMappedRecord.h"
#include "testsupport/TempDataRoot.h"

namespace {

constexpr int kKey = 16;

// A name-to-text database on a text-indexed file.
class CTextDatabase : public CBasicDatabase {
 public:
  CTextDatabase(const std::string& folder, bool caseFlag)
      : CBasicDatabase(new CTextIndexedRecordFile(kKey, folder.c_str(), "names", ".dtn", ".itn", true, caseFlag), true) {}
  ~CTextDatabase() override = default;

 protected:
  // Makes each record read from the file a CTextMappedRecord, which the cast in Find relies on.
  CDataRecord* CreateRecord(unsigned char* image) override { return new CTextMappedRecord(kKey, image); }
};

// Both flags are false, so only an equal name matches. The caller owns the record; the result is
// null when nothing was found.
std::unique_ptr<CTextMappedRecord> Find(CTextDatabase& db, const char* name) {
  CTextIndexSearch search(kKey, name, false, false);
  return std::unique_ptr<CTextMappedRecord>(static_cast<CTextMappedRecord*>(db.Retrieve(search)));
}

// Gives false when the name is already in the file, since the index is unique.
bool Store(CTextDatabase& db, const char* name, const char* text) {
  CTextMappedRecord record(kKey);
  record.SetKeyString(name);
  record.SetDataString(text);
  return db.Insert(record);
}

class TextIndexedTest : public ::testing::Test {
 protected:
  // Must stay declared before folder_, whose initializer uses it.
  testsupport::TempDataRoot root_;
  std::string folder_ = root_.Folder("config");
};

TEST_F(TextIndexedTest, TheFileHasItsLayout) {
  CTextDatabase db(folder_, false);
  ASSERT_TRUE(db.Created());
  EXPECT_TRUE(std::filesystem::exists(folder_ + "names.dtn"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "names.itn"));
  CStringArray schema;
  db.GetSchema(schema);
  EXPECT_EQ(schema, (CStringArray{"Name", "Size"}));
  CTextIndexedRecordFile file(kKey, folder_.c_str(), "other", ".dtn", ".itn", false, true);
  EXPECT_EQ(file.GetKeyLength(1), kKey);
  EXPECT_TRUE(file.IsVariableRecord());
  EXPECT_EQ(file.GetDODAMap(), "Name 16 bytes\nSize 4 bytes\n");
}

TEST_F(TextIndexedTest, NamesAreStoredCutAndFoundByTheirCase) {
  CTextDatabase folded(folder_, false);
  // A stored name holds at most 15 characters, as the 16th byte stays zero. The first name just
  // fits; the second has 21 characters and is cut to 15.
  const std::string exact(kKey - 1, 'n'), longer(kKey + 5, 'm');
  ASSERT_TRUE(Store(folded, exact.c_str(), "a"));
  ASSERT_TRUE(Store(folded, longer.c_str(), "b"));
  auto found = Find(folded, exact.c_str());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetKeyString(), exact);
  found = Find(folded, longer.substr(0, kKey - 1).c_str());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetDataString(), "b");
  // A search of key length or more characters can never equal a stored name.
  EXPECT_EQ(Find(folded, longer.c_str()), nullptr);

  ASSERT_TRUE(Store(folded, "MILLTYPE", "upper"));
  EXPECT_FALSE(Store(folded, "milltype", "again"));  // the same name
  found = Find(folded, "MillType");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetDataString(), "upper");
  EXPECT_EQ(found->GetKeyString(), "MILLTYPE");  // kept upper-cased

  const std::string caseFolder = root_.Folder("exact");
  CTextDatabase exactCase(caseFolder, true);
  ASSERT_TRUE(Store(exactCase, "MILLTYPE", "upper"));
  // With the case flag set, the two spellings are different names, so both can be stored.
  EXPECT_EQ(Find(exactCase, "milltype"), nullptr);
  EXPECT_TRUE(Store(exactCase, "milltype", "lower"));
  EXPECT_EQ(Find(exactCase, "milltype")->GetDataString(), "lower");
}

TEST_F(TextIndexedTest, LongBodiesAreReadWholeAndReplaced) {
  CTextDatabase db(folder_, false);
  // Far longer than the 20 bytes, 16 + 4, that the search gives as its data buffer size, so the
  // record has to be read again at full length.
  const std::string body(5000, 'x');
  ASSERT_TRUE(Store(db, "BIG", body.c_str()));
  ASSERT_TRUE(Store(db, "EMPTY", ""));
  EXPECT_EQ(Find(db, "big")->GetDataString(), body);
  EXPECT_EQ(Find(db, "EMPTY")->GetDataString(), "");

  CTextMappedRecord shorter(kKey);
  shorter.SetKeyString("BIG");
  shorter.SetDataString("tiny");
  CTextIndexSearch big(kKey, "BIG", false, false);
  ASSERT_TRUE(db.Update(big, shorter));
  // Nothing of the longer body may be left behind the new text.
  EXPECT_EQ(Find(db, "BIG")->GetDataString(), "tiny");

  // Searches for names equal to or after C: BIG sorts before it, which leaves EMPTY alone.
  CTextIndexSearch from(kKey, "C", false, true);
  std::unique_ptr<CSmartDataRecordList> after(db.RetrieveMatching(from));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Count(), 1);
  EXPECT_EQ(static_cast<CTextMappedRecord*>(after->RetrieveHead())->GetKeyString(), "EMPTY");
  ASSERT_TRUE(db.Delete(big));
  EXPECT_EQ(db.GetNumberOfRecords(), 1);

  CTextMappedRecord keyless(kKey);
  keyless.SetDataString("no name");
  // Without a name there is no image, and so nothing that could be inserted.
  EXPECT_EQ(keyless.GetDataBuffer(), nullptr);
  EXPECT_FALSE(db.Insert(keyless));
}

TEST(TextMappedRecord, StoredFormAndCopies) {
  CTextMappedRecord record(kKey);
  record.SetKeyString("KEY");
  EXPECT_EQ(record.GetBufferSize(), kKey + 4);
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image[kKey], 0);  // size 0, no body
  CTextMappedRecord back(kKey, image.get());
  EXPECT_EQ(back.GetKeyString(), "KEY");
  EXPECT_EQ(back.GetDataString(), "");

  record.SetDataString("text");
  // Copying clears the target's text first, so without the check for the same object the text
  // would be lost.
  record.SetData(&record);  // onto itself: unchanged
  EXPECT_EQ(record.GetDataString(), "text");
  CTextMappedRecord copy(record);
  record.SetDataString("changed");
  EXPECT_EQ(copy.GetDataString(), "text");
  EXPECT_EQ(copy.GetKeyString(), "KEY");
}

TEST(TextMappedByteRecord, CountsBytesAndItems) {
  CTextMappedByteRecord record(kKey);
  record.SetKey("SHAPE");
  unsigned char bytes[3] = {1, 2, 3};
  // A byte count of 0 stores no bytes even though the pointer is valid, but the item count of 5 is
  // kept.
  record.SetData(bytes, 0, 5);
  long byteCount = -1, itemCount = -1;
  // With no bytes to return, both counts keep their preset -1.
  EXPECT_EQ(record.GetData(byteCount, itemCount), nullptr);
  EXPECT_EQ(byteCount, -1);
  EXPECT_EQ(itemCount, -1);
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  EXPECT_EQ(image[kKey], 4);       // size: the item count alone
  EXPECT_EQ(image[kKey + 4], 5);   // item count
  CTextMappedByteRecord back(kKey, image.get());
  EXPECT_EQ(back.GetRawSize(), 0);
  EXPECT_EQ(back.GetNumData(), 5);

  record.SetData(bytes, 3, 1);
  image.reset(record.GetDataBuffer());
  // Three bytes, the 16-byte name and two four-byte fields: 27.
  EXPECT_EQ(record.GetBufferSize(), 3 + kKey + 8);
  CTextMappedByteRecord full(kKey, image.get());
  std::unique_ptr<unsigned char[]> got(full.GetData(byteCount, itemCount));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(byteCount, 3);
  EXPECT_EQ(itemCount, 1);
  EXPECT_EQ(got[2], 3);
  CTextMappedByteRecord copy(full);
  full.SetData(&full);
  EXPECT_EQ(full.GetRawSize(), 3);
  EXPECT_EQ(copy.GetKeyString(), "SHAPE");
  EXPECT_EQ(copy.GetRawSize(), 3);

  // The field held 7, the three bytes plus four for the item count.
  image[kKey] = 2;  // a damaged size that cannot hold the item count
  CTextMappedByteRecord damaged(kKey, image.get());
  EXPECT_EQ(damaged.GetRawSize(), 0);
  EXPECT_EQ(damaged.GetNumData(), 0);
}

}  // namespace
