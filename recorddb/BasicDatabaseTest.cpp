/*
 * Runs a concrete keyed database over files in a temporary folder, mostly once with fixed and once
 * with variable records. Small record, search and file classes supply what the database asks of
 * its collaborators: an image to store, a key with flags, and a signal on destruction. The fixture
 * inserts four records whose insertion order differs from their key order, so that the expected
 * lists show which walk was taken. Separate tests cover short buffers, growing buffers and file
 * ownership.
 */
#include "recorddb/BasicDatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/ClientSearches.h"
#include "recorddb/TestItemFile.h"
#include "testsupport/TempDataRoot.h"

namespace {

using isamtest::CodeOf;
using isamtest::kRecordLength;

// A test record: the item layout; for variable files the Group field holds
// the length of the tail behind the fixed part.
class CItemRecord : public CDataRecord {
 public:
  // The tail length is stored low byte first in bytes 36 to 39. A tail of 3000 (0x0BB8) gives B8,
  // 0B, 00, 00, which MakeData reads back.
  CItemRecord(const std::string& code, const std::string& name, int32_t value, size_t tail = 0)
      : image_(isamtest::Record(code, name, value, std::string(tail, 't'))) {
    for (int i = 0; i < 4; ++i) image_[36 + static_cast<size_t>(i)] = static_cast<uint8_t>(tail >> (8 * i));
  }
  // The cast only serves MakeData's signature; the bytes are read and not changed.
  explicit CItemRecord(const unsigned char* image) { CItemRecord::MakeData(const_cast<unsigned char*>(image)); }

  void GetData(void* target) override { static_cast<CItemRecord*>(target)->image_ = image_; }
  void SetData(void* source) override { image_ = static_cast<CItemRecord*>(source)->image_; }
  void MakeData(unsigned char* image) override {
    // The image must really hold kRecordLength plus tail bytes, as the copy below trusts this
    // field. The top byte is made unsigned before the shift by 24, which could otherwise reach the
    // sign bit of an int.
    const uint32_t tail = image[36] | (image[37] << 8) | (image[38] << 16) | (static_cast<uint32_t>(image[39]) << 24);
    image_.assign(image, image + kRecordLength + tail);
  }
  long GetBufferSize() const override { return static_cast<long>(image_.size()); }
  // Returns a new array at each call, never a pointer into image_, so the receiver can release it.
  // Null plays the record that cannot be stored.
  unsigned char* GetDataBuffer() override {
    if (unstorable_) return nullptr;
    auto* copy = new unsigned char[image_.size()];
    std::memcpy(copy, image_.data(), image_.size());
    return copy;
  }

  std::string Code() const { return CodeOf(image_.data()); }
  int32_t Value() const { return isamtest::ValueOf(image_.data()); }
  size_t Size() const { return image_.size(); }
  bool unstorable_ = false;

 private:
  std::vector<uint8_t> image_;
};

// A search whose answers are set by the test: the constructor fixes key and sizes, and the public
// flags choose direction and duplicate handling.
class CItemSearch : public CBaseSearchType {
 public:
  CItemSearch(short k, const std::string& key, short keyLength, unsigned long bufferSize = kRecordLength)
      : CBaseSearchType(k), key_(key), keyLength_(keyLength), bufferSize_(bufferSize) {}
  short GetKeyLen() const override { return keyLength_; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override {
    // Length 0 stands for a search without a key, which makes RetrieveMatching return all records.
    if (keyLength_ == 0) return nullptr;
    // make_unique zeroes the array, so a text shorter than the key length is padded: "B" with
    // length 12 is B and eleven zero bytes.
    auto key = std::make_unique<unsigned char[]>(static_cast<size_t>(keyLength_));
    std::memcpy(key.get(), key_.data(), std::min(key_.size(), static_cast<size_t>(keyLength_)));
    return key;
  }
  bool UseGreaterOrEqual() const override { return greater; }
  bool UseLessOrEqual() const override { return less; }
  unsigned long GetDataBufferSize() const override { return bufferSize_; }
  bool DuplicatesAllowed() const override { return duplicates; }
  bool greater = false, less = false, duplicates = false;

 private:
  std::string key_;
  short keyLength_;
  unsigned long bufferSize_;
};

class CItemDatabase : public CBasicDatabase {
 public:
  CItemDatabase(CBaseRecordFile* file, bool owns) : CBasicDatabase(file, owns) {}
  ~CItemDatabase() override = default;
  using CBasicDatabase::FirstVariableGreaterLesserOrEqual;

 protected:
  // CItemRecord copies the image into its own vector, so the database may reuse or free its buffer
  // afterwards.
  CDataRecord* CreateRecord(unsigned char* image) override { return new CItemRecord(image); }
};

// A record file that reports its end.
class CWatchedFile : public CTestItemFile {
 public:
  // The flag must outlive the file, because the destructor writes through the pointer.
  CWatchedFile(const char* folder, bool* gone) : CTestItemFile(folder, "watched"), gone_(gone) {}
  ~CWatchedFile() override { *gone_ = true; }

 private:
  bool* gone_;
};

// Takes over the list and deletes it. Null also becomes an empty vector, so tests that expect null
// compare the pointer directly.
std::vector<std::string> Codes(CSmartDataRecordList* list) {
  std::vector<std::string> codes;
  if (list == nullptr) return codes;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    codes.push_back(static_cast<CItemRecord*>(list->GetNext(pos))->Code());
  }
  delete list;
  return codes;
}

using List = std::vector<std::string>;

// The parameter chooses the file kind: false for fixed records, true for variable ones.
class BasicDatabaseTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    folder_ = root_.Folder("db");
    variable_ = GetParam();
    db_ = std::make_unique<CItemDatabase>(new CTestItemFile(folder_.c_str(), "items", variable_), true);
    ASSERT_TRUE(db_->Created());
    // Variable records are long enough to need the second read.
    const size_t tail = variable_ ? 3000 : 0;
    // Inserted as B, D, A, C so that file order differs from key order. Two records share the name
    // Ann, and one name is blank to show that it gets no key.
    for (const auto& [code, name, value] : std::vector<std::tuple<std::string, std::string, int>>{
             {"B", "Ann", 2}, {"D", "Ann", 4}, {"A", "Bob", 1}, {"C", "", 3}}) {
      CItemRecord r(code, name, value, tail);
      ASSERT_TRUE(db_->Insert(r)) << code;
    }
  }
  unsigned long Buffer() const { return kRecordLength; }

  testsupport::TempDataRoot root_;
  std::string folder_;
  bool variable_ = false;
  // Declared last and so destroyed first: the database and its file go before root_.
  std::unique_ptr<CItemDatabase> db_;
};

// Every search hands its key out the same way: a client database search
// given to a keyed database is read there and never freed.
TEST_P(BasicDatabaseTest, AClientSearchServesAKeyedDatabase) {
  CCustomerByIdSearch byId("b");  // the ID blank-padded to 50 bytes, index 1
  std::unique_ptr<CDataRecord> found(db_->Retrieve(byId));
  // The search reports a data size of 0. The variable path raises that to 1 and grows after the
  // first read, while the fixed path refuses it before reading.
  if (variable_) {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<CItemRecord*>(found.get())->Code(), "B");
  } else {
    EXPECT_EQ(found, nullptr);  // its data buffer size (0) cannot take a fixed record
  }
}

TEST_P(BasicDatabaseTest, RetrieveMatchingChoosesTheWalkBySearch) {
  CItemSearch every(1, "", 0);
  EXPECT_EQ(Codes(db_->RetrieveMatching(every)), (List{"B", "D", "A", "C"}));  // data file order
  // Only the first three bytes of the name key are significant, so both Ann records form the set.
  CItemSearch set(2, "Ann", 3);
  EXPECT_EQ(Codes(db_->RetrieveMatching(set)), (List{"B", "D"}));
  CItemSearch none(2, "Zed", 3);
  EXPECT_EQ(db_->RetrieveMatching(none), nullptr);  // null, not an empty list
  CItemSearch fromB(1, "B", 12);
  fromB.greater = true;
  EXPECT_EQ(Codes(db_->RetrieveMatching(fromB)), (List{"B", "C", "D"}));
  // The last key still yields a list of one, while a start beyond it fails on the first read and
  // yields null.
  CItemSearch atLast(1, "D", 12), beyond(1, "E", 12);
  atLast.greater = beyond.greater = true;
  EXPECT_EQ(Codes(db_->RetrieveMatching(atLast)), (List{"D"}));
  EXPECT_EQ(db_->RetrieveMatching(beyond), nullptr);
  // Cz sorts after C and before D, so the walk starts at C without an exact match and goes down to
  // A.
  CItemSearch downFromC(1, "Cz", 12);
  downFromC.less = true;
  EXPECT_EQ(Codes(db_->RetrieveMatching(downFromC)), (List{"C", "B", "A"}));
}

TEST_P(BasicDatabaseTest, RetrieveUpdateDeleteOneRecord) {
  CItemSearch c(1, "c", 12);  // the index folds case
  std::unique_ptr<CDataRecord> found(db_->Retrieve(c));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(static_cast<CItemRecord*>(found.get())->Value(), 3);
  // The search offers only kRecordLength bytes, so the full 3000-byte tail shows that the buffer
  // grew.
  EXPECT_EQ(static_cast<CItemRecord*>(found.get())->Size(), kRecordLength + (variable_ ? 3000u : 0u));

  // In a variable file the rewrite also shrinks the tail from 3000 to 10 bytes.
  CItemRecord changed("C", "Cy", 30, variable_ ? 10 : 0);
  ASSERT_TRUE(db_->Update(c, changed));
  found.reset(db_->Retrieve(c));
  EXPECT_EQ(static_cast<CItemRecord*>(found.get())->Value(), 30);

  CItemSearch missing(1, "Q", 12);
  EXPECT_EQ(db_->Retrieve(missing), nullptr);
  // Update and Delete must find the record first; a failed search leaves the count at 4.
  EXPECT_FALSE(db_->Update(missing, changed));
  EXPECT_FALSE(db_->Delete(missing));
  EXPECT_EQ(db_->GetNumberOfRecords(), 4);
  ASSERT_TRUE(db_->Delete(c));
  EXPECT_EQ(db_->Retrieve(c), nullptr);
  EXPECT_EQ(db_->GetNumberOfRecords(), 3);
}

TEST_P(BasicDatabaseTest, RefusedWritesChangeNothing) {
  // The index folds case, so b collides with the stored B.
  CItemRecord twin("b", "Other", 9);
  EXPECT_FALSE(db_->Insert(twin));  // unique code exists
  CItemRecord unstorable("E", "x", 5);
  unstorable.unstorable_ = true;
  EXPECT_FALSE(db_->Insert(unstorable));
  CItemSearch b(1, "B", 12);
  EXPECT_FALSE(db_->Update(b, unstorable));
  // The image itself can be stored; the update is refused because code A belongs to another
  // record.
  CItemRecord clash("A", "x", 5, variable_ ? 1 : 0);
  EXPECT_FALSE(db_->Update(b, clash));  // would take A's key
  EXPECT_EQ(db_->GetNumberOfRecords(), 4);
  // The index is counted as well as the records, to show that no refused write left a key behind.
  CStringArray keys;
  db_->RetrieveKeys(1, keys);
  EXPECT_EQ(keys.size(), 4u);
  std::unique_ptr<CDataRecord> stillB(db_->Retrieve(b));
  ASSERT_NE(stillB, nullptr);
  EXPECT_EQ(static_cast<CItemRecord*>(stillB.get())->Value(), 2);
}

TEST_P(BasicDatabaseTest, KeyListingsAndMatches) {
  CStringArray keys, unique;
  db_->RetrieveKeys(2, keys);  // duplicates: the position bytes end the text
  // Four records give three keys: Ann, Ann and Bob. Removing the repeated text leaves two.
  ASSERT_EQ(keys.size(), 3u);  // the blank name has no key
  EXPECT_EQ(keys[0], keys[1]);
  db_->RetrieveUniqueKeys(2, unique);
  EXPECT_EQ(unique.size(), 2u);
  EXPECT_EQ(unique[1].substr(0, 3), "Bob");

  unsigned char key[40] = "Bob";
  EXPECT_TRUE(db_->MatchKey(2, key, 3));
  // With length 0 no bytes are compared, so it is enough that the index has a key.
  EXPECT_TRUE(db_->MatchKey(2, key, 0));
  unsigned char longer[40] = "A";
  // Builds the stored form of code A, one letter and eleven blanks. Length 30 is cut to the key's
  // 12 bytes, so the X at index 12 plays no part, but the one at index 3 does.
  std::memset(longer + 1, ' ', 11);
  longer[12] = 'X';  // past the 12-byte key: not compared
  EXPECT_TRUE(db_->MatchKey(1, longer, 30));
  longer[3] = 'X';
  EXPECT_FALSE(db_->MatchKey(1, longer, 30));

  CItemDatabase empty(new CTestItemFile(folder_.c_str(), "empty", variable_), true);
  // Length 0 matches any key, but here there is none to visit, so the answer is false.
  EXPECT_FALSE(empty.MatchKey(1, key, 0));
  EXPECT_EQ(empty.RetrieveMatching(*std::make_unique<CItemSearch>(1, "", 0)), nullptr);
  EXPECT_TRUE(empty.IsNew());
  CStringArray schema;
  empty.GetSchema(schema);
  EXPECT_EQ(schema.size(), 4u);
  EXPECT_EQ(empty.GetRecordFileName(), folder_ + "empty");
}

INSTANTIATE_TEST_SUITE_P(FixedAndVariable, BasicDatabaseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Variable" : "Fixed"; });

TEST(BasicDatabase, ShortBuffersAreRefusedForFixedRecords) {
  testsupport::TempDataRoot root;
  CItemDatabase db(new CTestItemFile(root.Folder("db").c_str(), "items"), true);
  CItemRecord a("A", "x", 1);
  ASSERT_TRUE(db.Insert(a));
  // One byte short of a record is enough for refusal. Delete is refused too, because it reads the
  // record before removing it.
  CItemSearch small(1, "A", 12, kRecordLength - 1);
  EXPECT_EQ(db.Retrieve(small), nullptr);
  EXPECT_EQ(db.RetrieveMatching(small), nullptr);
  EXPECT_FALSE(db.Delete(small));
  CItemSearch whole(1, "A", 12, kRecordLength);
  EXPECT_NE(std::unique_ptr<CDataRecord>(db.Retrieve(whole)), nullptr);
}

TEST(BasicDatabase, VariableLookupsGrowTheirBuffer) {
  testsupport::TempDataRoot root;
  CItemDatabase db(new CTestItemFile(root.Folder("db").c_str(), "v", true), true);
  for (const char* code : {"A", "B"}) {
    CItemRecord r(code, "same", 1, 5000);
    ASSERT_TRUE(db.Insert(r));
  }
  CItemSearch byName(2, "same", 20);
  // Sends the lookup through the set read, where the larger second read is made on the current
  // record and not by key.
  byName.duplicates = true;  // the first of the set
  std::unique_ptr<CDataRecord> first(db.Retrieve(byName));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<CItemRecord*>(first.get())->Code(), "A");
  EXPECT_EQ(static_cast<CItemRecord*>(first.get())->Size(), kRecordLength + 5000u);

  CSmartByteBuffer data;
  // AA lies between the stored A and B, so each direction has exactly one nearest record.
  CItemSearch around(1, "AA", 12);
  EXPECT_FALSE(db.FirstVariableGreaterLesserOrEqual(data, around));  // no direction asked
  around.greater = true;
  ASSERT_TRUE(db.FirstVariableGreaterLesserOrEqual(data, around));
  EXPECT_EQ(data.GetBuffer()[0], 'B');
  // The last of the 5000 tail bytes, which shows that the record arrived whole.
  EXPECT_EQ(data.GetBuffer()[kRecordLength + 4999], 't');
  around.less = true;  // the second read wins
  ASSERT_TRUE(db.FirstVariableGreaterLesserOrEqual(data, around));
  EXPECT_EQ(data.GetBuffer()[0], 'A');
}

TEST(BasicDatabase, RecordFilesAreOwnedOrBorrowed) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("db");
  bool ownedGone = false, borrowedGone = false;
  auto* borrowed = new CWatchedFile(folder.c_str(), &borrowedGone);
  {
    CItemDatabase db(borrowed, false);
    // Replacing a borrowed file must not delete it; the database is then left without a file, and
    // the calls below show what each one returns in that state.
    db.InstallRecordFile(nullptr);
    EXPECT_FALSE(borrowedGone);
    EXPECT_FALSE(db.Created());
    EXPECT_EQ(db.GetNumberOfRecords(), -1);
    EXPECT_EQ(db.GetRecordFileName(), "");
    CItemRecord r("A", "x", 1);
    EXPECT_FALSE(db.Insert(r));
    CItemSearch every(1, "", 0);
    EXPECT_EQ(db.RetrieveMatching(every), nullptr);
  }
  EXPECT_FALSE(borrowedGone);
  // The database has gone without touching the file, so the test still owns it and releases it.
  delete borrowed;
  {
    CItemDatabase db(new CWatchedFile(folder.c_str(), &ownedGone), true);
    // The database was created as owner, so it deletes the watched file now and the replacement
    // when it is destroyed.
    db.InstallRecordFile(new CTestItemFile(folder.c_str(), "other"));
    EXPECT_TRUE(ownedGone);  // the owned file went with its replacement
  }
}

}  // namespace
