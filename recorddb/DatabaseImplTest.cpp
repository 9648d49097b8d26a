/*
 * Tests CDatabaseImpl against real files in a temporary folder, and the start-up outcome kept by
 * CSetup. The fixture creates one data file with variable records and stores its schema; Add
 * writes records of a chosen size and Key turns an index number into the absolute key number the
 * calls expect. The cases sit on the edges: 2048 against 2049 bytes, a buffer one byte short, and
 * a bracket left without a commit.
 */
#include "recorddb/DatabaseImpl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "isam/IsamTestFiles.h"
#include "recorddb/IsamErrors.h"
#include "recorddb/Setup.h"
#include "testsupport/TempDataRoot.h"

namespace {

using isamtest::CodeTarget;
using isamtest::Record;

TEST(Setup, StartsOnceAndKeepsItsOutcome) {
  CDatabaseImpl first, second;
  EXPECT_EQ(CSetup::Init(), 0);
  EXPECT_EQ(CSetup::Init(), CSetup::Error);
  unsigned char block[128] = {};
  block[isam::kFileErrorOffset] = 77;
  // Code 0 means no error even without a state block. For another code the value is taken from the
  // block at kFileErrorOffset, or is -1 when there is no block.
  EXPECT_EQ(CSetup::StartError(0, nullptr), 0);
  EXPECT_EQ(CSetup::StartError(9, nullptr), -1);  // refused, no state block
  EXPECT_EQ(CSetup::StartError(9, block), 77);
}

class DatabaseImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = root_.Folder("db");
    std::filesystem::create_directories(folder);
    d_ = std::make_unique<isamtest::Description>(folder, "v", true);
    ASSERT_EQ(isam::CreateFiles(&d_->file, ".dat", ".idx", 2270, 0, 0), 0);
    f_ = d_->file.resultFileNumber;
    ASSERT_EQ(isam::StoreSchema(f_, d_->fields, 4), 0);
  }
  // Runs before the members are destroyed, so the file is closed while the folder object still
  // exists.
  void TearDown() override { isam::CloseFile(f_); }

  // A record of exactly n bytes under code c.
  void Add(const std::string& c, size_t n) {
    // n must be at least kRecordLength; the subtraction is unsigned and would wrap around to a
    // huge length.
    auto r = Record(c, "name", 0, std::string(n - isamtest::kRecordLength, 't'));
    ASSERT_EQ(db_.AddVariableRecord(r.data(), f_, static_cast<int32_t>(r.size())), 0);
  }
  // Key(1) orders by code and Key(2) by name, as the searches below use them.
  short Key(int k) const { return static_cast<short>(f_ + k); }

  CDatabaseImpl db_;
  testsupport::TempDataRoot root_;
  std::unique_ptr<isamtest::Description> d_;
  short f_ = -1;
};

// Both records carry the name "name", so the set on Key(2) holds A and then B. Indexes 2047 and
// 2048 are their last bytes, which shows that neither was cut. After B the set ends with 101.
TEST_F(DatabaseImplTest, SetReadsReturnWholeRecordsAroundTheFirstBufferSize) {
  Add("A", 2048);
  Add("B", 2049);
  std::vector<uint8_t> prefix(20, 0);
  std::memcpy(prefix.data(), "name", 4);
  short code = -1;
  std::unique_ptr<unsigned char[]> a(db_.FirstInVariableSet(prefix.data(), 4, Key(2), f_, code));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(a[0], 'A');
  EXPECT_EQ(a[2047], 't');
  std::unique_ptr<unsigned char[]> b(db_.NextInVariableSet(f_, Key(2), code));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[2048], 't');  // the longer record came whole
  EXPECT_EQ(db_.NextInVariableSet(f_, Key(2), code), nullptr);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(db_.FirstInVariableSet(CodeTarget("zz").data(), 2, Key(1), f_, code), nullptr);
  EXPECT_EQ(code, 101);
}

TEST_F(DatabaseImplTest, LengthTestedReadsReportTheFullLength) {
  Add("A", 500);
  std::vector<unsigned char> buffer(600, 0xEE);
  // One byte too few. Index 499 is the record's last byte, so it must still hold the 0xEE filler
  // after the 153.
  int32_t len = 499;
  EXPECT_EQ(db_.ReadEqualVariableRecord(CodeTarget("A").data(), buffer.data(), len, Key(1)), 153);
  EXPECT_EQ(len, 500);
  EXPECT_EQ(buffer[499], 0xEE);
  EXPECT_EQ(db_.ReadEqualVariableRecord(CodeTarget("A").data(), buffer.data(), len, Key(1)), 0);
  EXPECT_EQ(buffer[499], 't');

  // Reset before each read, because a 153 leaves the full length of 500 in len.
  len = 100;
  EXPECT_EQ(db_.FirstInVariableSetToBuffer(CodeTarget("A").data(), buffer.data(), 1, len, Key(1)), 153);
  EXPECT_EQ(len, 500);
  len = 100;
  EXPECT_EQ(db_.ReadGreaterOrEqualVariableRecord(Key(1), CodeTarget("").data(), buffer.data(), len), 153);
  len = 100;
  EXPECT_EQ(db_.ReadLessOrEqualVariableRecord(Key(1), CodeTarget("Z").data(), buffer.data(), len), 153);

  // Reading the current record with a short buffer reads nothing.
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  // Depends on the reads above: although they ended in 153, they left A as the current record.
  len = 300;
  EXPECT_EQ(db_.ReadVariableRecord(f_, buffer.data(), len), 153);
  EXPECT_EQ(len, 500);
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_EQ(db_.ReadVariableRecord(f_, buffer.data(), len), 0);
  EXPECT_EQ(buffer[0], 'A');
}

TEST_F(DatabaseImplTest, TransactionBracketStoresAllOrNothing) {
  {
    CTransactionBracket bracket(db_);
    Add("A", 50);
    Add("B", 50);
    EXPECT_EQ(bracket.Commit(), 0);
    // The bracket answers the second commit itself, without calling the library again.
    EXPECT_EQ(bracket.Commit(), isam::kNoTransaction);
  }
  {
    CTransactionBracket bracket(db_);
    Add("C", 50);
  }  // left without a commit: undone
  // C is gone from the index too: two keys remain and the last one is B.
  EXPECT_EQ(db_.CountKeys(Key(1)), 2);
  unsigned char key[64] = {};
  EXPECT_NE(db_.LastKey(key, Key(1)), 0);
  EXPECT_EQ(key[0], 'B');
}

TEST_F(DatabaseImplTest, ErrorsOfTheLastCallsAreReadable) {
  EXPECT_EQ(isam::OpenFileByName(-1, "/nonexistent/folder/x.dat", 129), -1);
  EXPECT_EQ(IsamFileError(), 12);
  // The count alone shows no error; the refused key number appears only in the low-level error
  // read next.
  EXPECT_EQ(db_.CountKeys(Key(7)), 0);
  EXPECT_EQ(IsamLowLevelError(), isam::kBadNumber);
}

}  // namespace
