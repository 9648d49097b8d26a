// Conformance of the ISAM library: every operation's normal path and codes.
#include "isam/Isam.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "isam/IsamTestFiles.h"
#include "isam/IsamTestLocks.h"
#include "isam/Layout.h"
#include "testsupport/TempDataRoot.h"

using isamtest::CodeOf;
using isamtest::CodeTarget;
using isamtest::Description;
using isamtest::kRecordLength;
using isamtest::Record;
using isamtest::ValueOf;

namespace {

class IsamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_.Folder("db");
    std::filesystem::create_directories(folder_);
    ASSERT_EQ(isam::Start(22, 16, 32, 22), isam::kOk);
  }
  void TearDown() override {
    isam::Stop();
    isam::SetLockWait(10000);
  }

  // A new pair with its schema, open.
  isam::FileNumber Create(Description& d) {
    EXPECT_EQ(isam::CreateFiles(&d.file, ".dat", ".idx", 2270, 0, 0), isam::kOk);
    EXPECT_EQ(isam::StoreSchema(d.file.resultFileNumber, d.fields, 4), isam::kOk);
    return d.file.resultFileNumber;
  }
  isam::FileNumber CreateFixed(const std::string& base = "items") {
    fixed_ = std::make_unique<Description>(folder_, base, false);
    return Create(*fixed_);
  }
  isam::FileNumber CreateVariable(const std::string& base = "notes") {
    variable_ = std::make_unique<Description>(folder_, base, true);
    return Create(*variable_);
  }

  // Adds a permanent index on the Group field (bytes 36..39) with its marker file.
  static isam::Code AddGroupIndex(isam::FileNumber f, const std::string& marker) {
    isam::iseg group{3, 4, isam::kSegFieldUpper};
    isam::iidx index{8, 0, 1, 0, 0, 1, &group, marker.c_str()};
    isam::ifil addition{};
    addition.dataFileNumber = f;
    addition.numIndexes = 1;
    addition.indexes = &index;
    addition.resultFileNumber = -1;
    return isam::AddPermanentIndex(&addition);
  }

  static void AddAll(isam::FileNumber f, const std::vector<std::vector<uint8_t>>& records) {
    for (const auto& r : records) ASSERT_EQ(isam::AddRecord(f, r.data()), isam::kOk);
  }

  // Codes of the records met walking index k (or the data file for k = 0).
  static std::vector<std::string> WalkCodes(isam::FileNumber f, int k) {
    std::vector<std::string> codes;
    uint8_t r[kRecordLength];
    for (isam::Code c = isam::FirstRecord(static_cast<isam::FileNumber>(f + k), r); c == isam::kOk;
         c = isam::NextRecord(static_cast<isam::FileNumber>(f + k), r)) {
      codes.push_back(CodeOf(r));
    }
    return codes;
  }

  testsupport::TempDataRoot root_;
  std::string folder_;
  std::unique_ptr<Description> fixed_, variable_;
};

using Codes = std::vector<std::string>;

TEST_F(IsamTest, CreateOpenAndCloseByDescriptionAndByName) {
  const isam::FileNumber f = CreateFixed();
  ASSERT_GE(f, 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "items.dat"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "items.idx"));
  AddAll(f, {Record("A1", "Ann", 1)});

  // Create never truncates an existing pair.
  Description again(folder_, "items", false);
  EXPECT_EQ(isam::CreateFiles(&again.file, ".dat", ".idx", 2270, 0, 0), isam::kFileExists);
  EXPECT_EQ(isam::LastFileError(), isam::kFileExists);
  EXPECT_EQ(isam::CountRecords(f), 1);

  ASSERT_EQ(isam::CloseFiles(&fixed_->file), isam::kOk);
  EXPECT_EQ(isam::CountRecords(f), 0);
  EXPECT_EQ(isam::LastLowLevelError(), isam::kBadNumber);  // a closed number is dead

  ASSERT_EQ(isam::OpenFiles(&again.file, ".dat", ".idx", 0), isam::kOk);
  EXPECT_NE(again.file.resultFileNumber, f);  // numbers are not handed out again
  EXPECT_EQ(isam::CountRecords(again.file.resultFileNumber), 1);
  ASSERT_EQ(isam::CloseFile(again.file.resultFileNumber), isam::kOk);

  const std::string name = folder_ + "items.dat";
  const isam::FileNumber byName = isam::OpenFileByName(-1, name.c_str(), 129);
  ASSERT_GE(byName, 0);
  EXPECT_EQ(isam::GetIndexProperty(static_cast<isam::FileNumber>(byName + 2), 1), 24);
  EXPECT_EQ(isam::CountRecords(byName), 1);
}

TEST_F(IsamTest, MissingFilesReportTwelve) {
  Description d(folder_, "absent", false);
  EXPECT_EQ(isam::OpenFiles(&d.file, ".dat", ".idx", 0), isam::kFileNotFound);
  EXPECT_EQ(d.file.resultFileNumber, -1);
  EXPECT_EQ(isam::LastFileError(), isam::kFileNotFound);
  const std::string name = folder_ + "absent.dat";
  EXPECT_LT(isam::OpenFileByName(-1, name.c_str(), 129), 0);
  EXPECT_EQ(isam::LastFileError(), isam::kFileNotFound);
  // An empty data file (a create that never finished) counts as missing and
  // is completed by the next create.
  { std::FILE* empty = std::fopen(name.c_str(), "w"); std::fclose(empty); }
  EXPECT_EQ(isam::OpenFiles(&d.file, ".dat", ".idx", 0), isam::kFileNotFound);
  EXPECT_EQ(isam::CreateFiles(&d.file, ".dat", ".idx", 2270, 0, 0), isam::kOk);
  // A file that is not ours is refused and left as it was.
  const std::string foreign = folder_ + "foreign.dat";
  { std::FILE* file = std::fopen(foreign.c_str(), "w"); std::fputs("plain text, no records here\n", file); std::fclose(file); }
  EXPECT_LT(isam::OpenFileByName(-1, foreign.c_str(), 129), 0);
  EXPECT_EQ(isam::LastFileError(), isam::kNotOurFile);
  Description over(folder_, "foreign", false);
  EXPECT_EQ(isam::CreateFiles(&over.file, ".dat", ".idx", 2270, 0, 0), isam::kFileExists);
  EXPECT_EQ(std::filesystem::file_size(foreign), 28u);
  // A folder that does not exist is not created.
  Description nowhere(folder_ + "no/such/", "x", false);
  EXPECT_EQ(isam::CreateFiles(&nowhere.file, ".dat", ".idx", 2270, 0, 0), isam::kFileNotFound);
}

TEST_F(IsamTest, IndexNumbersFollowTheDataFileNumber) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("B", "Bo", 7), Record("A", "Al", 9)});
  uint8_t key[64] = {};
  EXPECT_EQ(isam::GetIndexProperty(static_cast<isam::FileNumber>(f + 1), 1), 12);
  EXPECT_EQ(isam::GetIndexProperty(static_cast<isam::FileNumber>(f + 3), 1), 8);
  EXPECT_EQ(isam::GetIndexProperty(static_cast<isam::FileNumber>(f + 4), 1), 0);  // no fourth index
  EXPECT_EQ(isam::LastLowLevelError(), isam::kBadNumber);
  EXPECT_NE(isam::FirstKey(static_cast<isam::FileNumber>(f + 1), key), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 12), "A           ");
  uint8_t description[256];
  const isam::Length size = isam::GetFileDescription(f, 0, nullptr);
  ASSERT_GT(size, 14);
  ASSERT_EQ(isam::GetFileDescription(f, size, description), size);
  EXPECT_EQ(description[isam::kDescriptionIndexCountOffset], 3);
}

TEST_F(IsamTest, UniqueConflictWritesNothing) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A1", "Ann", 1), Record("B2", "Bea", 2)});
  uint8_t r[kRecordLength];
  ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("B2").data(), r), isam::kOk);

  // Same code in another case: mode 15 folds it, so the key is taken.
  auto clash = Record("a1", "Zed", 99);
  EXPECT_EQ(isam::AddRecord(f, clash.data()), isam::kDuplicateKey);
  EXPECT_EQ(isam::CountRecords(f), 2);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + k)), 2) << k;
  // The current record is still the one read before.
  ASSERT_EQ(isam::ReReadRecord(f, r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "B2");

  // A rewrite onto a taken key is refused the same way.
  auto moved = Record("A1", "Bea", 2);
  EXPECT_EQ(isam::RewriteRecord(f, moved.data()), isam::kDuplicateKey);
  EXPECT_EQ(WalkCodes(f, 1), (Codes{"A1", "B2"}));

  // Inside a bracket the refused add leaves the other writes standing.
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  auto c3 = Record("C3", "Cy", 3);
  EXPECT_EQ(isam::AddRecord(f, c3.data()), isam::kOk);
  EXPECT_EQ(isam::AddRecord(f, clash.data()), isam::kDuplicateKey);
  ASSERT_EQ(isam::CommitTransaction(), isam::kOk);
  EXPECT_EQ(WalkCodes(f, 1), (Codes{"A1", "B2", "C3"}));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + k)), 3) << k;
}

TEST_F(IsamTest, DuplicatesComeBackInInsertionOrder) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("3", "Smith", 0), Record("1", "Jones", 0), Record("2", "Smith", 0), Record("0", "Smith", 0)});
  std::vector<uint8_t> target(24, 0);
  std::memcpy(target.data(), "Smith", 5);
  uint8_t r[kRecordLength];
  Codes codes;
  const auto name = static_cast<isam::FileNumber>(f + 2);
  for (isam::Code c = isam::FirstInSet(name, target.data(), r, 20); c == isam::kOk; c = isam::NextInSet(name, r)) {
    codes.push_back(CodeOf(r));
  }
  EXPECT_EQ(codes, (Codes{"3", "2", "0"}));
  EXPECT_EQ(isam::NextInSet(name, r), isam::kNoRecord);
  // Each key carries the record's position behind the name, big-endian.
  uint8_t key[64] = {};
  const isam::Position pos = isam::FirstKey(name, key);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 20), "Jones               ");
  EXPECT_EQ(key[23], 2);
}

TEST_F(IsamTest, KeySetsBySignificantLength) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("AB1", "x", 0), Record("AC1", "x", 0), Record("AB2", "x", 0), Record("B", "x", 0)});
  const auto code = static_cast<isam::FileNumber>(f + 1);
  struct Case {
    const char* target;
    short length;
    Codes expected;
  } cases[] = {
      {"AB", 2, {"AB1", "AB2"}},
      {"ab", 2, {"AB1", "AB2"}},  // the target is folded like the keys
      {"A", 1, {"AB1", "AB2", "AC1"}},
      {"", 0, {"AB1", "AB2", "AC1", "B"}},  // length 0: every key
      {"Q", 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> target = CodeTarget(c.target);
    uint8_t r[kRecordLength];
    Codes got;
    isam::Code rc = isam::FirstInSet(code, target.data(), r, c.length);
    for (; rc == isam::kOk; rc = isam::NextInSet(code, r)) got.push_back(CodeOf(r));
    EXPECT_EQ(rc, isam::kNoRecord) << c.target;
    EXPECT_EQ(got, c.expected) << c.target;
  }
}

// Sets over the value index (keys in ordered form: big-endian, sign bit
// flipped), whose prefixes end in 0xFF bytes, are all 0xFF or reach into the
// position bytes behind the key body: each set is exactly its keys, also
// when a write comes between two steps, and a plain walk taken up at the
// set's last record goes on beyond the set.
TEST_F(IsamTest, SetsEndWhereTheirPrefixEnds) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("FE", "n", 0x00FE0000),    // 80 FE 00 00, position 1
             Record("FF00", "n", 0x00FF0000),  // 80 FF 00 00
             Record("FFFF", "n", 0x00FFFFFF),  // 80 FF FF FF
             Record("NEXT", "n", 0x01000000),  // 81 00 00 00
             Record("TOP0", "n", 0x7FFFFF00),  // FF FF FF 00
             Record("TOP", "n", 0x7FFFFFFF),   // FF FF FF FF
             Record("FF00B", "n", 0x00FF0000)});  // 80 FF 00 00, position 7
  const auto value = static_cast<isam::FileNumber>(f + 3);
  auto little = [](uint32_t v) {
    return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 24)};
  };
  auto withPosition = [&](uint32_t v, uint8_t position) {
    std::vector<uint8_t> t = little(v);
    t.insert(t.end(), {0, 0, 0, position});
    return t;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> target;  // ordered bytes below 4, the field's int from 4 on
    short length;
    Codes expected;
  } cases[] = {
      {"ends in 0xFF", {0x80, 0xFF}, 2, {"FF00", "FF00B", "FFFF"}},
      {"ends in two 0xFF", {0x80, 0xFF, 0xFF}, 3, {"FFFF"}},
      {"all 0xFF", {0xFF, 0xFF}, 2, {"TOP0", "TOP"}},
      {"whole body, all 0xFF", little(0x7FFFFFFF), 4, {"TOP"}},
      {"one byte", {0x80}, 1, {"FE", "FF00", "FF00B", "FFFF"}},
      {"into the position", withPosition(0x00FF0000, 7), 8, {"FF00B"}},
      {"part of the position", withPosition(0x00FF0000, 7), 6, {"FF00", "FF00B"}},
  };
  for (const Case& c : cases) {
    for (bool bracket : {false, true}) {
      if (bracket) isam::LockControl(2);
      uint8_t r[kRecordLength];
      Codes got;
      isam::Code rc = isam::FirstInSet(value, c.target.data(), r, c.length);
      for (; rc == isam::kOk; rc = isam::NextInSet(value, r)) got.push_back(CodeOf(r));
      if (bracket) isam::LockControl(0);
      EXPECT_EQ(rc, isam::kNoRecord) << c.what;
      EXPECT_EQ(got, c.expected) << c.what << (bracket ? " in a lock bracket" : "");
    }
  }

  uint8_t r[kRecordLength];
  const std::vector<uint8_t> prefix{0x80, 0xFF};
  isam::LockControl(2);
  // The walk by value takes up where the set stopped.
  ASSERT_EQ(isam::FirstInSet(value, prefix.data(), r, 2), isam::kOk);
  ASSERT_EQ(isam::NextInSet(value, r), isam::kOk);
  ASSERT_EQ(isam::NextInSet(value, r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "FFFF");
  ASSERT_EQ(isam::NextRecord(value, r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "NEXT");
  // A record another handle adds to the set ahead of the walk is met; the
  // set still ends where it did.
  const isam::FileNumber other = isam::OpenFileByName(-1, (folder_ + "items.dat").c_str(), 129);
  ASSERT_GE(other, 0);
  ASSERT_EQ(isam::FirstInSet(value, prefix.data(), r, 2), isam::kOk);
  auto added = Record("FF01", "n", 0x00FF0001);  // 80 FF 00 01
  ASSERT_EQ(isam::AddRecord(other, added.data()), isam::kOk);
  Codes rest;
  isam::Code rc = isam::NextInSet(value, r);
  for (; rc == isam::kOk; rc = isam::NextInSet(value, r)) rest.push_back(CodeOf(r));
  isam::LockControl(0);
  EXPECT_EQ(rc, isam::kNoRecord);
  EXPECT_EQ(rest, (Codes{"FF00B", "FF01", "FFFF"}));
  EXPECT_EQ(isam::CloseFile(other), isam::kOk);
}

TEST_F(IsamTest, TargetsAreFoldedLikeTheirSegments) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("heron00", "Mc Kay", 5)});
  uint8_t r[kRecordLength];
  // Mode 15 keys: stored upper-cased; a lower-case target finds them, also
  // when given space-padded instead of zero-filled.
  EXPECT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("Heron00").data(), r), isam::kOk);
  std::vector<uint8_t> padded(12, ' ');
  std::memcpy(padded.data(), "HERON00", 7);
  EXPECT_NE(isam::FindKey(static_cast<isam::FileNumber>(f + 1), padded.data()), 0);
  // Mode 14 (text, not folded): only the exact case matches.
  std::vector<uint8_t> name(20, 0);
  std::memcpy(name.data(), "mc kay", 6);
  EXPECT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 2), name.data(), r), isam::kNoRecord);
  std::memcpy(name.data(), "Mc Kay", 6);
  EXPECT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 2), name.data(), r), isam::kOk);
}

TEST_F(IsamTest, NullKeysAreLeftOut) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "", 1), Record("B", "Bo", 2), Record("C", "   ", 3)});
  EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 2)), 1);
  EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 1)), 3);
  EXPECT_EQ(WalkCodes(f, 2), (Codes{"B"}));
}

TEST_F(IsamTest, SignedIntegerSegmentsOrderByValue) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("a", "x", 3), Record("b", "x", -5), Record("c", "x", 70000), Record("d", "x", -100),
             Record("e", "x", 3)});
  EXPECT_EQ(WalkCodes(f, 3), (Codes{"d", "b", "a", "e", "c"}));
  const auto value = static_cast<isam::FileNumber>(f + 3);
  uint8_t r[kRecordLength];
  auto target = [](int32_t v) {
    std::vector<uint8_t> t(4);
    for (int i = 0; i < 4; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return t;
  };
  struct Case {
    int32_t target;
    bool lessOrEqual;
    isam::Code code;
    int32_t found;
  } cases[] = {
      {0, false, isam::kOk, 3},       {0, true, isam::kOk, -5},         {3, false, isam::kOk, 3},
      {3, true, isam::kOk, 3},        {70001, false, isam::kNoRecord, 0}, {-101, true, isam::kNoRecord, 0},
      {-100, true, isam::kOk, -100},
  };
  for (const Case& c : cases) {
    const auto t = target(c.target);
    const isam::Code rc =
        c.lessOrEqual ? isam::ReadLessOrEqual(value, t.data(), r) : isam::ReadGreaterOrEqual(value, t.data(), r);
    EXPECT_EQ(rc, c.code) << c.target;
    if (rc == isam::kOk) {
      EXPECT_EQ(ValueOf(r), c.found) << c.target;
    }
  }
  // Less-or-equal over duplicates lands on the last of them.
  ASSERT_EQ(isam::ReadLessOrEqual(value, target(3).data(), r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "e");
}

TEST_F(IsamTest, WalksInFileAndKeyOrderBothWays) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("C", "x", 0), Record("A", "x", 0), Record("B", "x", 0)});
  EXPECT_EQ(WalkCodes(f, 0), (Codes{"C", "A", "B"}));
  EXPECT_EQ(WalkCodes(f, 1), (Codes{"A", "B", "C"}));
  uint8_t r[kRecordLength];
  const auto code = static_cast<isam::FileNumber>(f + 1);
  ASSERT_EQ(isam::ReadEqual(code, CodeTarget("C").data(), r), isam::kOk);
  ASSERT_EQ(isam::PreviousRecord(code, r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "B");
  ASSERT_EQ(isam::PreviousRecord(f, r), isam::kOk);  // file order: C, A, B
  EXPECT_EQ(CodeOf(r), "A");
  ASSERT_EQ(isam::PreviousRecord(f, r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "C");
  EXPECT_EQ(isam::PreviousRecord(f, r), isam::kNoRecord);
  // Reading at a position; position 0 names no record.
  ASSERT_EQ(isam::ReadRecordAt(f, 2, r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "A");
  EXPECT_EQ(isam::ReadRecordAt(f, 0, r), isam::kNoRecord);
  EXPECT_EQ(isam::ReadRecordAt(f, 9, r), isam::kNoRecord);
}

TEST_F(IsamTest, KeyWalkLeavesTheRecordWalkAlone) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "x", 0), Record("B", "x", 0), Record("C", "x", 0)});
  const auto code = static_cast<isam::FileNumber>(f + 1);
  uint8_t r[kRecordLength], key[64] = {};
  ASSERT_EQ(isam::FirstRecord(code, r), isam::kOk);
  EXPECT_EQ(isam::LastKey(code, key), 3);
  EXPECT_EQ(isam::FirstKey(code, key), 1);
  EXPECT_EQ(isam::NextKey(code, key), 2);
  EXPECT_EQ(isam::NextKey(code, key), 3);
  EXPECT_EQ(isam::NextKey(code, key), 0);
  ASSERT_EQ(isam::NextRecord(code, r), isam::kOk);
  EXPECT_EQ(CodeOf(r), "B");
  EXPECT_EQ(isam::GreaterOrEqualKey(code, CodeTarget("bb").data(), key), 3);
  EXPECT_EQ(key[0], 'C');
  EXPECT_EQ(isam::FindKey(code, CodeTarget("bb").data()), 0);
  EXPECT_EQ(isam::FindKey(code, CodeTarget("b").data()), 2);
  isam::Length length = 64;
  ASSERT_NE(isam::CurrentKeyText(code, key, &length), nullptr);
  EXPECT_EQ(length, 12);
  EXPECT_EQ(key[0], 'B');
}

TEST_F(IsamTest, ReadsGoOnAfterTheCurrentRecordIsDeleted) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "n", 0), Record("B", "n", 0), Record("C", "n", 0), Record("D", "m", 0)});
  std::vector<uint8_t> target(24, 0);
  target[0] = 'n';
  uint8_t r[kRecordLength];
  const auto name = static_cast<isam::FileNumber>(f + 2);
  // Delete the whole set while walking it.
  int deleted = 0;
  for (isam::Code c = isam::FirstInSet(name, target.data(), r, 1); c == isam::kOk; c = isam::NextInSet(name, r)) {
    ASSERT_EQ(isam::DeleteRecord(f), isam::kOk);
    ++deleted;
  }
  EXPECT_EQ(deleted, 3);
  // A deleted current record cannot be deleted, re-read or rewritten again.
  EXPECT_EQ(isam::DeleteRecord(f), isam::kNoCurrentRecord);
  EXPECT_EQ(isam::ReReadRecord(f, r), isam::kNoCurrentRecord);
  EXPECT_EQ(isam::RewriteRecord(f, r), isam::kNoCurrentRecord);
  EXPECT_EQ(WalkCodes(f, 1), (Codes{"D"}));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + k)), 1);
  // The wrong kind of call is refused.
  EXPECT_EQ(isam::DeleteVariableRecord(f), isam::kWrongRecordKind);
}

// A handle whose current record was deleted through another handle must not
// act on a record added later: positions are never given out twice, also
// after the highest one was deleted and the pair reopened.
TEST_F(IsamTest, StaleCurrentRecordNeverReachesANewRecord) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "n", 1), Record("B", "n", 2), Record("C", "n", 3)});
  const std::string name = folder_ + "items.dat";
  const isam::FileNumber other = isam::OpenFileByName(-1, name.c_str(), 129);
  ASSERT_GE(other, 0);
  uint8_t r[kRecordLength];
  auto rewritten = Record("C", "n", 30);
  for (bool rewrite : {true, false}) {
    SCOPED_TRACE(rewrite ? "rewrite" : "delete");
    // This handle reads the last record; the other deletes it and adds one.
    ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("C").data(), r), isam::kOk);
    ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(other + 1), CodeTarget("C").data(), r), isam::kOk);
    ASSERT_EQ(isam::DeleteRecord(other), isam::kOk);
    auto added = Record(rewrite ? "D" : "E", "n", 4);
    ASSERT_EQ(isam::AddRecord(other, added.data()), isam::kOk);
    EXPECT_EQ(rewrite ? isam::RewriteRecord(f, rewritten.data()) : isam::DeleteRecord(f), isam::kNoCurrentRecord);
    ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget(rewrite ? "D" : "E").data(), r),
              isam::kOk);
    EXPECT_EQ(ValueOf(r), 4);
    // Put C back as the last record for the next round.
    auto c = Record("C", "n", 3);
    ASSERT_EQ(isam::AddRecord(f, c.data()), isam::kOk);
  }
  EXPECT_EQ(WalkCodes(f, 0), (Codes{"A", "B", "D", "E", "C"}));

  // The highest position given out survives the pair's closing.
  ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("C").data(), r), isam::kOk);
  ASSERT_EQ(isam::DeleteRecord(f), isam::kOk);
  ASSERT_EQ(isam::CloseFile(other), isam::kOk);
  ASSERT_EQ(isam::CloseFiles(&fixed_->file), isam::kOk);
  const isam::FileNumber g = isam::OpenFileByName(-1, name.c_str(), 129);
  ASSERT_GE(g, 0);
  auto last = Record("F", "n", 6);
  ASSERT_EQ(isam::AddRecord(g, last.data()), isam::kOk);
  const isam::Position lastDeleted = 7;  // A, B, C, D, C again, E, C again
  EXPECT_GT(isam::FindKey(static_cast<isam::FileNumber>(g + 1), CodeTarget("F").data()), lastDeleted);
}

// The same across processes: another process deletes this handle's current
// record (the last one) and adds a record.
TEST_F(IsamTest, StaleCurrentRecordOfAnotherProcessNeverReachesANewRecord) {
  const isam::FileNumber created = CreateFixed();
  AddAll(created, {Record("A", "n", 1), Record("B", "n", 2)});
  ASSERT_EQ(isam::CloseFile(created), isam::kOk);
  const std::string name = folder_ + "items.dat";
  // The other process starts first: connections are never carried across a fork.
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    isam::Stop();
    isam::Start(22, 16, 32, 22);
    char byte = 0;
    (void)!read(go[0], &byte, 1);
    const isam::FileNumber g = isam::OpenFileByName(-1, name.c_str(), 129);
    uint8_t r[kRecordLength];
    auto added = Record("C", "n", 3);
    const bool ok = g >= 0 &&
                    isam::ReadEqual(static_cast<isam::FileNumber>(g + 1), CodeTarget("B").data(), r) == isam::kOk &&
                    isam::DeleteRecord(g) == isam::kOk && isam::AddRecord(g, added.data()) == isam::kOk;
    (void)!write(done[1], ok ? "y" : "n", 1);
    _exit(0);
  }
  const isam::FileNumber f = isam::OpenFileByName(-1, name.c_str(), 129);
  ASSERT_GE(f, 0);
  uint8_t r[kRecordLength];
  ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("B").data(), r), isam::kOk);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  char result = 0;
  ASSERT_EQ(read(done[0], &result, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(result, 'y');
  auto rewritten = Record("B", "n", 20);
  EXPECT_EQ(isam::RewriteRecord(f, rewritten.data()), isam::kNoCurrentRecord);
  EXPECT_EQ(isam::DeleteRecord(f), isam::kNoCurrentRecord);
  EXPECT_EQ(WalkCodes(f, 1), (Codes{"A", "C"}));
  ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("C").data(), r), isam::kOk);
  EXPECT_EQ(ValueOf(r), 3);
  for (int fd : {go[0], go[1], done[0], done[1]}) close(fd);
}

// Inside a lock bracket walks step on from where they stopped; a write to
// the file, by this handle or another, makes the next step seek afresh from
// the current record, and two handles walk the same file apart.
TEST_F(IsamTest, WalksInALockBracketStepOnAndSeekAgainAfterAWrite) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "n", 1), Record("B", "n", 2), Record("C", "n", 3), Record("D", "n", 4), Record("E", "n", 5)});
  const isam::FileNumber other = isam::OpenFileByName(-1, (folder_ + "items.dat").c_str(), 129);
  ASSERT_GE(other, 0);
  const auto byCode = static_cast<isam::FileNumber>(f + 1), otherByCode = static_cast<isam::FileNumber>(other + 1);
  uint8_t r[kRecordLength], s[kRecordLength];
  Codes walked, otherWalked;
  isam::LockControl(2);
  ASSERT_EQ(isam::FirstRecord(byCode, r), isam::kOk);
  walked.push_back(CodeOf(r));
  ASSERT_EQ(isam::NextRecord(byCode, r), isam::kOk);
  walked.push_back(CodeOf(r));
  ASSERT_EQ(isam::DeleteRecord(f), isam::kOk);  // B goes; the walk goes on behind it
  ASSERT_EQ(isam::NextRecord(byCode, r), isam::kOk);
  walked.push_back(CodeOf(r));
  ASSERT_EQ(isam::AddRecord(other, Record("CC", "n", 6).data()), isam::kOk);  // right behind C
  ASSERT_EQ(isam::FirstRecord(otherByCode, s), isam::kOk);
  otherWalked.push_back(CodeOf(s));
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(isam::NextRecord(byCode, r), isam::kOk);
    walked.push_back(CodeOf(r));
    ASSERT_EQ(isam::NextRecord(otherByCode, s), isam::kOk);
    otherWalked.push_back(CodeOf(s));
  }
  ASSERT_EQ(isam::RewriteRecord(f, Record("D", "n", 40).data()), isam::kOk);
  ASSERT_EQ(isam::PreviousRecord(byCode, r), isam::kOk);
  walked.push_back(CodeOf(r));
  ASSERT_EQ(isam::NextRecord(byCode, r), isam::kOk);
  EXPECT_EQ(ValueOf(r), 40);
  walked.push_back(CodeOf(r));
  while (isam::NextRecord(byCode, r) == isam::kOk) walked.push_back(CodeOf(r));
  isam::LockControl(0);
  EXPECT_EQ(walked, (Codes{"A", "B", "C", "CC", "D", "CC", "D", "E"}));
  EXPECT_EQ(otherWalked, (Codes{"A", "C", "CC"}));
}

namespace {
// Runs `work` in a child process that starts before the parent opens
// anything (connections are never carried across a fork) and waits for the
// parent's go; the parent's Go() then waits until the work is done.
class Helper {
 public:
  template <class Work>
  explicit Helper(Work work) {
    if (pipe(go_) != 0 || pipe(done_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      isam::Stop();
      isam::Start(22, 16, 32, 22);
      char byte = 0;
      (void)!read(go_[0], &byte, 1);
      const char ok = work() ? 'y' : 'n';
      (void)!write(done_[1], &ok, 1);
      _exit(0);
    }
  }
  ~Helper() {
    for (int fd : {go_[0], go_[1], done_[0], done_[1]}) close(fd);
  }
  bool Go() {
    char result = 0;
    if (pid_ <= 0 || write(go_[1], "g", 1) != 1 || read(done_[0], &result, 1) != 1) return false;
    int status = 0;
    waitpid(pid_, &status, 0);
    return result == 'y';
  }

 private:
  int go_[2] = {-1, -1}, done_[2] = {-1, -1};
  pid_t pid_ = -1;
};
}  // namespace

// A listing inside a lock bracket reads one state of the file from its first
// record to its last, whatever another process commits meanwhile.
TEST_F(IsamTest, ALockBracketReadsOneStateOfTheFile) {
  const isam::FileNumber created = CreateFixed();
  AddAll(created, {Record("A", "n", 1), Record("B", "n", 2), Record("C", "n", 3)});
  ASSERT_EQ(isam::CloseFile(created), isam::kOk);
  const std::string name = folder_ + "items.dat";
  Helper adder([&] {
    const isam::FileNumber g = isam::OpenFileByName(-1, name.c_str(), 129);
    return g >= 0 && isam::AddRecord(g, Record("BB", "n", 4).data()) == isam::kOk;
  });
  const isam::FileNumber f = isam::OpenFileByName(-1, name.c_str(), 129);
  ASSERT_GE(f, 0);
  const auto byCode = static_cast<isam::FileNumber>(f + 1);
  uint8_t r[kRecordLength];
  Codes walked;
  isam::LockControl(2);
  ASSERT_EQ(isam::FirstRecord(byCode, r), isam::kOk);
  walked.push_back(CodeOf(r));
  ASSERT_TRUE(adder.Go());
  while (isam::NextRecord(byCode, r) == isam::kOk) walked.push_back(CodeOf(r));
  EXPECT_EQ(isam::CountRecords(f), 3);
  isam::LockControl(0);
  EXPECT_EQ(walked, (Codes{"A", "B", "C"}));
  EXPECT_EQ(isam::CountRecords(f), 4);
  EXPECT_EQ(WalkCodes(f, 1), (Codes{"A", "B", "BB", "C"}));
}

// A bracket that keeps one file's state never reads another file at a newer
// state than that: once a newer state of the second file is read, the first
// file is read anew. Another process adds a record to the first file, then
// to the second; whoever sees the second record sees the first.
TEST_F(IsamTest, ALockBracketNeverReadsOneFileBehindAnother) {
  Description second(folder_, "other", false);
  {
    const isam::FileNumber a = CreateFixed(), b = Create(second);
    AddAll(a, {Record("A", "n", 1)});
    AddAll(b, {Record("A", "n", 1)});
    ASSERT_EQ(isam::CloseFile(a), isam::kOk);
    ASSERT_EQ(isam::CloseFile(b), isam::kOk);
  }
  const std::string firstName = folder_ + "items.dat", secondName = folder_ + "other.dat";
  Helper adder([&] {
    const isam::FileNumber a = isam::OpenFileByName(-1, firstName.c_str(), 129);
    const isam::FileNumber b = isam::OpenFileByName(-1, secondName.c_str(), 129);
    return a >= 0 && b >= 0 && isam::AddRecord(a, Record("N", "n", 2).data()) == isam::kOk &&
           isam::AddRecord(b, Record("N", "n", 2).data()) == isam::kOk;
  });
  const isam::FileNumber a = isam::OpenFileByName(-1, firstName.c_str(), 129);
  const isam::FileNumber b = isam::OpenFileByName(-1, secondName.c_str(), 129);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  uint8_t r[kRecordLength];
  isam::LockControl(2);
  ASSERT_EQ(isam::FirstRecord(static_cast<isam::FileNumber>(a + 1), r), isam::kOk);  // the first file's state is kept
  ASSERT_TRUE(adder.Go());
  EXPECT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(b + 1), CodeTarget("N").data(), r), isam::kOk);
  EXPECT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(a + 1), CodeTarget("N").data(), r), isam::kOk);
  isam::LockControl(0);
}

// After the last handle anywhere closes, the data file alone holds every
// record: a plain copy of the closed pair opens complete.
TEST_F(IsamTest, APlainCopyOfAClosedPairIsComplete) {
  const isam::FileNumber f = CreateVariable();
  for (int i = 0; i < 40; ++i) ASSERT_EQ(isam::AddVariableRecord(f, Record("K" + std::to_string(i), "n", i, std::string(2000, 'x')).data(), kRecordLength + 2000), isam::kOk);
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  for (int i = 40; i < 60; ++i) ASSERT_EQ(isam::AddVariableRecord(f, Record("K" + std::to_string(i), "n", i).data(), kRecordLength), isam::kOk);
  ASSERT_EQ(isam::CommitTransaction(), isam::kOk);
  ASSERT_EQ(isam::CloseFile(f), isam::kOk);
  const std::string copies = root_.Folder("copies");
  std::filesystem::create_directories(copies);
  for (const char* file : {"notes.dat", "notes.idx"}) std::filesystem::copy_file(folder_ + file, copies + file);
  Description copy(copies, "notes", true);
  ASSERT_EQ(isam::OpenFiles(&copy.file, ".dat", ".idx", 0), isam::kOk);
  EXPECT_EQ(isam::CountRecords(copy.file.resultFileNumber), 60);
}

TEST_F(IsamTest, RewriteMovesTheKeysInOneStep) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "Old", 1), Record("B", "x", 2)});
  uint8_t r[kRecordLength];
  ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("A").data(), r), isam::kOk);
  auto changed = Record("Z", "", 50);
  ASSERT_EQ(isam::RewriteRecord(f, changed.data()), isam::kOk);
  EXPECT_EQ(WalkCodes(f, 1), (Codes{"B", "Z"}));
  EXPECT_EQ(WalkCodes(f, 2), (Codes{"B"}));  // the new name is blank: no key
  EXPECT_EQ(WalkCodes(f, 3), (Codes{"B", "Z"}));
  EXPECT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(f + 1), CodeTarget("A").data(), r), isam::kNoRecord);
  ASSERT_EQ(isam::AfterRewrite(f, 2), isam::kOk);
}

TEST_F(IsamTest, VariableRecordsAndShortBuffers) {
  const isam::FileNumber f = CreateVariable();
  const std::string tail(3000, 'v');
  auto longRecord = Record("L", "x", 1, tail);
  auto shortRecord = Record("S", "x", 2);
  ASSERT_EQ(isam::AddVariableRecord(f, longRecord.data(), static_cast<isam::Length>(longRecord.size())), isam::kOk);
  ASSERT_EQ(isam::AddVariableRecord(f, shortRecord.data(), kRecordLength), isam::kOk);
  EXPECT_EQ(isam::AddVariableRecord(f, shortRecord.data(), kRecordLength - 1), isam::kRecordTooShort);
  EXPECT_EQ(isam::AddRecord(f, shortRecord.data()), isam::kWrongRecordKind);

  // A fixed read of a variable file gives the fixed part.
  uint8_t fixedPart[kRecordLength + 8];
  std::memset(fixedPart, 0xEE, sizeof fixedPart);
  ASSERT_EQ(isam::FirstRecord(f, fixedPart), isam::kOk);
  EXPECT_EQ(CodeOf(fixedPart), "L");
  EXPECT_EQ(fixedPart[kRecordLength], 0xEE);

  // A positioning read copies what fits and reports the full length.
  std::vector<uint8_t> small(100 + 16, 0xEE);
  isam::Length length = 100;
  ASSERT_EQ(isam::ReadEqualVariable(static_cast<isam::FileNumber>(f + 1), CodeTarget("L").data(), small.data(), &length),
            isam::kOk);
  EXPECT_EQ(length, static_cast<isam::Length>(longRecord.size()));
  EXPECT_EQ(small[99], 'v');
  EXPECT_EQ(small[100], 0xEE);  // nothing past the buffer
  EXPECT_EQ(isam::CurrentVariableLength(f), length);
  // The read of the current record refuses a short buffer outright.
  std::fill(small.begin(), small.end(), 0xEE);
  EXPECT_EQ(isam::ReadCurrentVariable(f, small.data(), 100), isam::kBufferTooSmall);
  EXPECT_EQ(small[0], 0xEE);
  std::vector<uint8_t> whole(static_cast<size_t>(length));
  ASSERT_EQ(isam::ReadCurrentVariable(f, whole.data(), length), isam::kOk);
  EXPECT_EQ(whole, longRecord);

  // Rewrite to another length; walks in both orders.
  auto grown = Record("S", "x", 2, "tail");
  ASSERT_EQ(isam::ReadEqualVariable(static_cast<isam::FileNumber>(f + 1), CodeTarget("s").data(), small.data(), &length),
            isam::kOk);
  ASSERT_EQ(isam::RewriteVariableRecord(f, grown.data(), static_cast<isam::Length>(grown.size())), isam::kOk);
  length = static_cast<isam::Length>(small.size());
  ASSERT_EQ(isam::FirstVariableRecord(static_cast<isam::FileNumber>(f + 1), small.data(), &length), isam::kOk);
  EXPECT_EQ(CodeOf(small.data()), "L");
  length = static_cast<isam::Length>(small.size());
  ASSERT_EQ(isam::NextVariableRecord(static_cast<isam::FileNumber>(f + 1), small.data(), &length), isam::kOk);
  EXPECT_EQ(length, static_cast<isam::Length>(grown.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(small.data()) + kRecordLength, 4), "tail");
  ASSERT_EQ(isam::DeleteVariableRecord(f), isam::kOk);
  length = static_cast<isam::Length>(small.size());
  EXPECT_EQ(isam::FirstInVariableSet(static_cast<isam::FileNumber>(f + 1), CodeTarget("S").data(), small.data(), 1,
                                     &length),
            isam::kNoRecord);
}

TEST_F(IsamTest, SchemaFormsAndErrors) {
  const isam::FileNumber f = CreateFixed();
  const isam::Length namesSize = isam::GetSchema(f, 0, nullptr, isam::kSchemaNames);
  ASSERT_EQ(namesSize, 6 + 6 + 7 + 7);  // per field: length byte, name, zero
  std::vector<uint8_t> names(static_cast<size_t>(namesSize));
  ASSERT_EQ(isam::GetSchema(f, namesSize, names.data(), isam::kSchemaNames), namesSize);
  EXPECT_EQ(names[0], 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(names.data()) + 1), "Code");
  const isam::Length mapSize = isam::GetSchema(f, 0, nullptr, isam::kSchemaMap);
  std::vector<uint8_t> map(static_cast<size_t>(mapSize));
  ASSERT_EQ(isam::GetSchema(f, mapSize, map.data(), isam::kSchemaMap), mapSize);
  EXPECT_EQ(map[12], 4);                  // number of fields
  EXPECT_EQ(map[16 + 4 * 2], 4);          // "Value": an int32 takes 4 bytes
  EXPECT_EQ(map[4], 16 + 4 * 4);          // names part follows the entries
  EXPECT_EQ(isam::GetSchema(f, 3, names.data(), isam::kSchemaNames), 0);
  EXPECT_EQ(isam::LastLowLevelError(), isam::kBufferTooSmall);

  // A file without a schema cannot place field segments.
  Description bare(folder_, "bare", false);
  ASSERT_EQ(isam::CreateFiles(&bare.file, ".dat", ".idx", 2270, 0, 0), isam::kOk);
  EXPECT_EQ(isam::GetSchema(bare.file.resultFileNumber, 0, nullptr, isam::kSchemaNames), 0);
  EXPECT_EQ(isam::LastLowLevelError(), isam::kNoSchema);
  auto r = Record("A", "x", 1);
  EXPECT_EQ(isam::AddRecord(bare.file.resultFileNumber, r.data()), isam::kNoSchema);
  EXPECT_EQ(isam::CountRecords(bare.file.resultFileNumber), 0);
  EXPECT_EQ(isam::LastLowLevelError(), isam::kOk);
}

TEST_F(IsamTest, PermanentIndexIsBuiltAndOpensWithThePair) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "x", 0, ""), Record("B", "y", 0)});
  // Index on the Group field, in a marker file of its own.
  const std::string marker = folder_ + "items.axg";
  ASSERT_EQ(AddGroupIndex(f, marker), isam::kOk);
  isam::AfterPermanentIndex(-1);
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 4)), 2);  // built from the records there
  auto c = Record("C", "z", 0);
  ASSERT_EQ(isam::AddRecord(f, c.data()), isam::kOk);
  EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 4)), 3);  // and kept up to date

  ASSERT_EQ(isam::CloseFile(f), isam::kOk);
  std::filesystem::remove(marker);
  Description again(folder_, "items", false);
  ASSERT_EQ(isam::OpenFiles(&again.file, ".dat", ".idx", 0), isam::kOk);
  const isam::FileNumber g = again.file.resultFileNumber;
  uint8_t description[512];
  ASSERT_GT(isam::GetFileDescription(g, sizeof description, description), 0);
  EXPECT_EQ(description[isam::kDescriptionIndexCountOffset], 4);
  EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(g + 4)), 3);
  EXPECT_TRUE(std::filesystem::exists(marker));  // written again on open
}

// The names of the index file and of permanent index files kept inside a
// data file are plain names of the pair's folder: a data file naming any
// other place is refused on open, and nothing is written there.
TEST_F(IsamTest, StoredIndexFileNamesOutsideThePairsFolderRefuseTheOpen) {
  const isam::FileNumber f = CreateFixed();
  ASSERT_EQ(AddGroupIndex(f, folder_ + "items.axg"), isam::kOk);
  // A permanent index whose file lies elsewhere is not added.
  std::filesystem::create_directories(folder_ + "sub");
  EXPECT_EQ(AddGroupIndex(f, folder_ + "sub/items.axh"), isam::kBadArgument);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "sub/items.axh"));
  ASSERT_EQ(isam::CloseFile(f), isam::kOk);
  const std::string name = folder_ + "items.dat";

  // The stored layout as a crafted file would hold it.
  auto storeLayout = [&](const isam::detail::Layout& layout) {
    const isam::detail::Bytes bytes = isam::detail::EncodeLayout(layout);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(name.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE meta SET value=?1 WHERE name='layout'", -1, &write, nullptr), SQLITE_OK);
    sqlite3_bind_blob(write, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
  };
  isam::detail::Layout original;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(name.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name='layout'", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(read, 0));
    const isam::detail::Bytes bytes(data, data + sqlite3_column_bytes(read, 0));
    sqlite3_finalize(read);
    sqlite3_close(db);
    ASSERT_TRUE(isam::detail::DecodeLayout(bytes, original));
  }
  const std::string outside = root_.Folder("outside");
  std::filesystem::create_directories(outside);
  const std::vector<std::string> badNames = {"../escaped.idx", outside + "abs.idx", "sub/in.idx", "..",
                                             ".", "a\\b.idx", std::string("nul\0.idx", 8)};
  for (bool permanent : {false, true}) {
    for (const std::string& bad : badNames) {
      SCOPED_TRACE((permanent ? "permanent index " : "index file ") + bad);
      isam::detail::Layout crafted = original;
      (permanent ? crafted.indexes.back().markerName : crafted.indexFileName) = bad;
      storeLayout(crafted);
      EXPECT_LT(isam::OpenFileByName(-1, name.c_str(), 129), 0);
      EXPECT_EQ(isam::LastFileError(), isam::kNotOurFile);
      Description d(folder_, "items", false);
      EXPECT_EQ(isam::RebuildFiles(&d.file, ".dat", ".idx", 2270, 0, 0), isam::kNotOurFile);
      EXPECT_FALSE(std::filesystem::exists(folder_ + "../escaped.idx"));
      EXPECT_FALSE(std::filesystem::exists(outside + "abs.idx"));
      EXPECT_FALSE(std::filesystem::exists(folder_ + "sub/in.idx"));
    }
  }
  storeLayout(original);
  EXPECT_GE(isam::OpenFileByName(-1, name.c_str(), 129), 0);
}

TEST_F(IsamTest, RebuildMakesEveryIndexFromTheRecords) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "x", 1), Record("B", "", 2), Record("C", "y", 3)});
  ASSERT_EQ(isam::CloseFiles(&fixed_->file), isam::kOk);
  // Damage the indexes behind the library's back.
  const std::string data = folder_ + "items.dat";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(data.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP INDEX x1; UPDATE rec SET k1=x'41'; UPDATE rec SET k3=NULL WHERE pos=2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::filesystem::remove(folder_ + "items.idx");

  Description d(folder_, "items", false);
  ASSERT_EQ(isam::RebuildFiles(&d.file, ".dat", ".idx", 2270, 0, 0), isam::kOk);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "items.idx"));
  ASSERT_EQ(isam::OpenFiles(&d.file, ".dat", ".idx", 0), isam::kOk);
  const isam::FileNumber g = d.file.resultFileNumber;
  EXPECT_EQ(WalkCodes(g, 1), (Codes{"A", "B", "C"}));
  EXPECT_EQ(WalkCodes(g, 2), (Codes{"A", "C"}));
  EXPECT_EQ(WalkCodes(g, 3), (Codes{"A", "B", "C"}));
  // Rebuild needs the pair to itself.
  EXPECT_EQ(isam::RebuildFiles(&d.file, ".dat", ".idx", 2270, 0, 0), isam::kFileLocked);
}

TEST_F(IsamTest, TransactionBracketGroupsWrites) {
  const isam::FileNumber f = CreateFixed();
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  for (int i = 0; i < 50; ++i) {
    auto r = Record("K" + std::to_string(i), "n", i);
    ASSERT_EQ(isam::AddRecord(f, r.data()), isam::kOk);
  }
  ASSERT_EQ(isam::CommitTransaction(), isam::kOk);
  EXPECT_EQ(isam::CountRecords(f), 50);

  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  auto extra = Record("X", "n", 0);
  ASSERT_EQ(isam::AddRecord(f, extra.data()), isam::kOk);
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);  // nested: the outermost decides
  ASSERT_EQ(isam::DeleteRecord(f), isam::kOk);
  ASSERT_EQ(isam::AddRecord(f, extra.data()), isam::kOk);
  ASSERT_EQ(isam::CommitTransaction(), isam::kOk);
  ASSERT_EQ(isam::AbortTransaction(), isam::kOk);
  EXPECT_EQ(isam::CountRecords(f), 50);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + k)), 50);

  // A file closed inside a bracket keeps what was written to it before.
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  Description other(folder_, "other", false);
  const isam::FileNumber g = Create(other);
  auto kept = Record("KEPT", "n", 1);
  ASSERT_EQ(isam::AddRecord(g, kept.data()), isam::kOk);
  ASSERT_EQ(isam::CloseFile(g), isam::kOk);
  ASSERT_EQ(isam::CommitTransaction(), isam::kOk);
  ASSERT_EQ(isam::OpenFiles(&other.file, ".dat", ".idx", 0), isam::kOk);
  EXPECT_EQ(isam::CountRecords(other.file.resultFileNumber), 1);

  // An inner abort undoes the whole bracket.
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  ASSERT_EQ(isam::AddRecord(f, extra.data()), isam::kOk);
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  ASSERT_EQ(isam::AbortTransaction(), isam::kOk);
  EXPECT_EQ(isam::CommitTransaction(), isam::kTransactionAborted);
  EXPECT_EQ(isam::CountRecords(f), 50);
  EXPECT_EQ(isam::CommitTransaction(), isam::kNoTransaction);
}

// A bracket's only file closed inside it stays with the bracket: a commit
// that fails (here the disk refuses the write) is the bracket's result,
// never a lost record behind a 0.
TEST_F(IsamTest, ClosingTheOnlyFileOfABracketLeavesTheCommitToTheBracket) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "n", 1)});
  const std::string name = folder_ + "items.dat";
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  auto added = Record("B", "n", 2);
  ASSERT_EQ(isam::AddRecord(f, added.data()), isam::kOk);
  ASSERT_EQ(isam::CloseFile(f), isam::kOk);
  {
    isamtest::FailingWrites failing;
    EXPECT_EQ(isam::CommitTransaction(), isam::kStorageError);
  }
  const isam::FileNumber g = isam::OpenFileByName(-1, name.c_str(), 129);
  ASSERT_GE(g, 0);
  EXPECT_EQ(WalkCodes(g, 1), (Codes{"A"}));
}

// A bracket over two files: the second file's writes and reads inside it go
// with the first file's transaction, and both commit or abort together.
TEST_F(IsamTest, BracketOverTwoFilesSettlesThemTogether) {
  const isam::FileNumber f = CreateFixed();
  const isam::FileNumber g = CreateVariable();
  auto first = Record("A1", "n", 1);
  auto second = Record("B1", "n", 2, "tail");
  const auto length = static_cast<isam::Length>(second.size());
  uint8_t r[kRecordLength];
  std::vector<uint8_t> buffer(64);
  isam::Length got = static_cast<isam::Length>(buffer.size());

  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  ASSERT_EQ(isam::AddRecord(f, first.data()), isam::kOk);
  ASSERT_EQ(isam::AddVariableRecord(g, second.data(), length), isam::kOk);
  EXPECT_EQ(isam::ReadEqualVariable(static_cast<isam::FileNumber>(g + 1), CodeTarget("B1").data(), buffer.data(), &got),
            isam::kOk);  // each file sees its own writes
  EXPECT_EQ(got, length);
  EXPECT_EQ(isam::AddVariableRecord(g, second.data(), length), isam::kDuplicateKey);
  EXPECT_EQ(isam::CountRecords(g), 1);
  // A new index of the second file would be filled without the bracket's writes.
  EXPECT_EQ(AddGroupIndex(g, folder_ + "notes.axg"), isam::kFileLocked);
  ASSERT_EQ(isam::AbortTransaction(), isam::kOk);
  EXPECT_EQ(isam::CountRecords(f), 0);
  EXPECT_EQ(isam::CountRecords(g), 0);

  // Committed: both files, seen also by a connection of their own.
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  ASSERT_EQ(isam::AddVariableRecord(g, second.data(), length), isam::kOk);
  ASSERT_EQ(isam::AddRecord(f, first.data()), isam::kOk);
  ASSERT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(g + 1), CodeTarget("B1").data(), r), isam::kOk);
  ASSERT_EQ(isam::RewriteVariableRecord(g, Record("B1", "m", 3, "t").data(), kRecordLength + 1), isam::kOk);
  ASSERT_EQ(isam::CommitTransaction(), isam::kOk);
  EXPECT_EQ(isam::ReadEqual(static_cast<isam::FileNumber>(g + 1), CodeTarget("B1").data(), r), isam::kOk);
  EXPECT_EQ(ValueOf(r), 3);
  for (const char* name : {"items.dat", "notes.dat"}) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ + name).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM rec", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1) << name;
    sqlite3_finalize(count);
    sqlite3_close(db);
  }

  // A refused write leaves the bracket whole; a file closed inside it keeps
  // its part until the others settle.
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  ASSERT_EQ(isam::AddRecord(f, Record("A2", "n", 4).data()), isam::kOk);
  ASSERT_EQ(isam::AddVariableRecord(g, Record("B2", "n", 5).data(), kRecordLength), isam::kOk);
  ASSERT_EQ(isam::CloseFile(f), isam::kOk);
  ASSERT_EQ(isam::RewriteVariableRecord(g, Record("B1", "n", 6).data(), kRecordLength), isam::kDuplicateKey);
  ASSERT_EQ(isam::AddVariableRecord(g, Record("B3", "n", 7).data(), kRecordLength), isam::kOk);
  ASSERT_EQ(isam::ReadEqualVariable(static_cast<isam::FileNumber>(g + 1), CodeTarget("B3").data(), buffer.data(), &got),
            isam::kOk);
  EXPECT_EQ(isam::CommitTransaction(), isam::kOk);
  ASSERT_EQ(isam::OpenFiles(&fixed_->file, ".dat", ".idx", 0), isam::kOk);
  EXPECT_EQ(isam::CountRecords(fixed_->file.resultFileNumber), 2);
  EXPECT_EQ(isam::CountRecords(g), 3);
}

// A bracket that died after fencing "parts" names "items" as its
// coordinator. A bracket of this process that writes "items" first cannot
// settle that fence (the outcome is sealed in "items", which it holds): the
// write to "parts" answers locked, and once the bracket ends the fence is
// settled, so the same bracket again goes through. The dead bracket is
// undone (its added record goes) and the mark sealing that is in "items".
TEST_F(IsamTest, ADeadBracketsFenceWaitsForTheBracketThatHoldsItsCoordinator) {
  Description items(folder_, "items", false), parts(folder_, "parts", false);
  const isam::FileNumber c = Create(items), p = Create(parts);
  ASSERT_EQ(isam::AddRecord(p, Record("P1", "n", 1).data()), isam::kOk);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ + "parts.dat").c_str(), &db), SQLITE_OK);
    char real[PATH_MAX];
    ASSERT_NE(::realpath((folder_ + "items.dat").c_str(), real), nullptr);
    const std::string fence = "INSERT INTO meta(name, value) VALUES('fence', randomblob(16) || '" + std::string(real) +
                              "'); INSERT INTO undo_rec(pos, present) SELECT pos, 0 FROM rec";
    ASSERT_EQ(sqlite3_exec(db, fence.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  isam::SetLockWait(300);
  for (isam::Code expected : {isam::kFileLocked, isam::kOk}) {
    ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
    ASSERT_EQ(isam::AddRecord(c, Record("C1", "n", 2).data()), isam::kOk);
    const isam::Code code = isam::AddRecord(p, Record("P2", "n", 3).data());
    EXPECT_EQ(code, expected);
    ASSERT_EQ(code == isam::kOk ? isam::CommitTransaction() : isam::AbortTransaction(), isam::kOk);
  }
  EXPECT_EQ(WalkCodes(c, 0), Codes{"C1"});
  EXPECT_EQ(WalkCodes(p, 0), Codes{"P2"});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder_ + "items.dat").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* mark = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM meta WHERE name='undecided'", -1, &mark, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mark), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(mark, 0), 1);
  sqlite3_finalize(mark);
  sqlite3_close(db);
}

// Records live in the data file and its write-ahead log (and the log's
// index): all owner-only like the data file, whatever the process's mask.
TEST_F(IsamTest, EveryFileThatHoldsRecordsIsOwnerOnly) {
  const mode_t mask = ::umask(022);
  const isam::FileNumber f = CreateFixed();
  const isam::FileNumber g = CreateVariable();
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  ASSERT_EQ(isam::AddRecord(f, Record("A", "n", 1).data()), isam::kOk);
  ASSERT_EQ(isam::AddVariableRecord(g, Record("B", "n", 2).data(), kRecordLength), isam::kOk);
  EXPECT_EQ(isam::CommitTransaction(), isam::kOk);
  ::umask(mask);
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string file = entry.path().filename().string();
    if (file.find(".dat") == std::string::npos) continue;
    struct stat info {};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    ++seen;
  }
  EXPECT_EQ(seen, 6);  // two data files, each with its -wal and -shm
}

// A bracket takes any number of files; each commits, or none does.
TEST_F(IsamTest, BracketOverManyFilesCommitsThemAll) {
  std::vector<std::unique_ptr<Description>> pairs;
  std::vector<isam::FileNumber> files;
  for (int i = 0; i < 12; ++i) {
    pairs.push_back(std::make_unique<Description>(folder_, "f" + std::to_string(i), false));
    files.push_back(Create(*pairs.back()));
  }
  auto r = Record("K1", "n", 1);
  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  for (isam::FileNumber f : files) ASSERT_EQ(isam::AddRecord(f, r.data()), isam::kOk);
  ASSERT_EQ(isam::CommitTransaction(), isam::kOk);
  for (isam::FileNumber f : files) EXPECT_EQ(isam::CountRecords(f), 1);

  ASSERT_EQ(isam::BeginTransaction(), isam::kOk);
  for (isam::FileNumber f : files) ASSERT_EQ(isam::DeleteRecord(f), isam::kOk);
  ASSERT_EQ(isam::AbortTransaction(), isam::kOk);
  for (isam::FileNumber f : files) EXPECT_EQ(isam::CountRecords(f), 1);
}

TEST_F(IsamTest, ExclusiveOpenIsRefusedWhileAnotherHandleHoldsThePair) {
  const isam::FileNumber f = CreateFixed();
  const std::string name = folder_ + "items.dat";
  // In this process: a shared handle keeps an exclusive open out, and the reverse.
  EXPECT_LT(isam::OpenFileByName(-1, name.c_str(), 128), 0);
  EXPECT_EQ(isam::LastFileError(), isam::kFileLocked);
  const isam::FileNumber second = isam::OpenFileByName(-1, name.c_str(), 129);
  ASSERT_GE(second, 0);
  auto r = Record("A", "x", 0);
  ASSERT_EQ(isam::AddRecord(second, r.data()), isam::kOk);
  EXPECT_EQ(isam::CountRecords(f), 1);  // both handles see one file
  ASSERT_EQ(isam::CloseFile(second), isam::kOk);
  ASSERT_EQ(isam::CloseFile(f), isam::kOk);

  // In another process.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    isam::Stop();
    isam::Start(22, 16, 32, 22);
    const char ok = isam::OpenFileByName(-1, name.c_str(), 128) >= 0 ? 'y' : 'n';
    (void)!write(toParent[1], &ok, 1);
    char done = 0;
    (void)!read(toChild[0], &done, 1);
    _exit(0);
  }
  char opened = 0;
  ASSERT_EQ(read(toParent[0], &opened, 1), 1);
  ASSERT_EQ(opened, 'y');
  EXPECT_LT(isam::OpenFileByName(-1, name.c_str(), 129), 0);
  EXPECT_EQ(isam::LastFileError(), isam::kFileLocked);
  EXPECT_LT(isam::OpenFileByName(-1, name.c_str(), 128), 0);
  EXPECT_EQ(isam::LastFileError(), isam::kFileLocked);
  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_GE(isam::OpenFileByName(-1, name.c_str(), 128), 0);  // free again
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(IsamTest, TwoThreadsWriteSafely) {
  const isam::FileNumber f = CreateFixed();
  auto writer = [f](char prefix) {
    for (int i = 0; i < 40; ++i) {
      auto r = Record(std::string(1, prefix) + std::to_string(i), "n", i);
      EXPECT_EQ(isam::AddRecord(f, r.data()), isam::kOk);
    }
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  EXPECT_EQ(isam::CountRecords(f), 80);
  EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 1)), 80);
  // The lock control is recursive and belongs to the thread that took it.
  isam::LockControl(2);
  isam::LockControl(2);
  EXPECT_EQ(isam::CountRecords(f), 80);
  isam::LockControl(0);
  isam::LockControl(0);
  isam::LockControl(0);  // an extra release is ignored
  std::thread c([f] { EXPECT_EQ(isam::CountRecords(f), 80); });
  c.join();
}

TEST_F(IsamTest, StateBlockHoldsTheLastErrors) {
  void* instance = isam::CurrentInstance();
  const unsigned char* block = isam::StateBlock(instance);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(isam::StateBlock(nullptr), nullptr);
  Description d(folder_, "absent", false);
  isam::OpenFiles(&d.file, ".dat", ".idx", 0);
  EXPECT_EQ(block[isam::kFileErrorOffset] | (block[isam::kFileErrorOffset + 1] << 8), isam::kFileNotFound);
  isam::CountRecords(1234);
  EXPECT_EQ(block[isam::kLowLevelErrorOffset] | (block[isam::kLowLevelErrorOffset + 1] << 8), isam::kBadNumber);
  // Without a started library every call fails with its own code.
  isam::Stop();
  EXPECT_EQ(isam::CreateFiles(&d.file, ".dat", ".idx", 2270, 0, 0), isam::kNotStarted);
}

}  // namespace

namespace {

TEST_F(IsamTest, CopyHoldKeepsWritersOfOtherProcessesOut) {
  const isam::FileNumber f = CreateFixed();
  AddAll(f, {Record("A", "x", 0)});
  const std::string name = folder_ + "items.dat";
  EXPECT_FALSE(isam::FileInUse((folder_ + "nothing.dat").c_str()));
  EXPECT_TRUE(isam::FileInUse(name.c_str()));  // our own handle
  ASSERT_EQ(isam::CloseFile(f), isam::kOk);
  EXPECT_FALSE(isam::FileInUse(name.c_str()));

  // The writer starts first: connections are never carried across a fork.
  // It does not wait for locks, so its attempt under the hold answers at once.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    isam::Stop();
    isam::Start(22, 16, 32, 22);
    isam::SetLockWait(0);
    const isam::FileNumber g = isam::OpenFileByName(-1, name.c_str(), 129);
    auto r = Record("B", "y", 1);
    char step = 0;
    (void)!read(toChild[0], &step, 1);  // the hold is taken
    const char underHold = isam::AddRecord(g, r.data()) == isam::kFileLocked ? 'k' : 'w';
    (void)!write(toParent[1], &underHold, 1);
    (void)!read(toChild[0], &step, 1);  // the hold is gone
    // Whatever the parent's closing connection still does to the file
    // (a checkpoint) is waited for, as any writer would.
    isam::SetLockWait(10000);
    _exit(isam::AddRecord(g, r.data()) == isam::kOk ? 0 : 1);
  }
  auto hold = std::make_unique<isam::CopyHold>(name.c_str());
  ASSERT_EQ(hold->Result(), isam::kOk);
  ASSERT_EQ(write(toChild[1], "h", 1), 1);
  char underHold = 0;
  ASSERT_EQ(read(toParent[0], &underHold, 1), 1);
  EXPECT_EQ(underHold, 'k') << "a write went through while the hold was kept";
  // The file copied now holds the one record.
  const std::string copy = folder_ + "copy.dat";
  std::filesystem::copy_file(name, copy);
  hold.reset();
  ASSERT_EQ(write(toChild[1], "r", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const isam::FileNumber c = isam::OpenFileByName(-1, copy.c_str(), 129);
  ASSERT_GE(c, 0);
  EXPECT_EQ(isam::CountRecords(c), 1);
  const isam::FileNumber g = isam::OpenFileByName(-1, name.c_str(), 129);
  EXPECT_EQ(isam::CountRecords(g), 2);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

}  // namespace
