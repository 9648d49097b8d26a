/*
 * Checks the flag table through its public methods: lookup, adding, removing, and the trip through
 * the flat block. The tests share the one process-wide table, so the fixture flushes it before and
 * after each of them. Entries takes a snapshot in table order, and comparing it with kBuiltIn plus
 * the expected additions checks names, values and order at once. The block tests either use
 * GetBuffer's output, whole or cut, or build the bytes by hand.
 */
#include "recorddb/FootFlag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every test starts from the built-in table and leaves it so.
class FootFlags : public ::testing::Test {
 protected:
  void SetUp() override { CFootFlag::GetRef().Flush(); }
  void TearDown() override { CFootFlag::GetRef().Flush(); }
  CFootFlag& table = CFootFlag::GetRef();

  std::vector<std::pair<std::string, int32_t>> Entries() const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (int i = 0; i < table.GetNum(); ++i) {
      CString name;
      table.GetString(name, i);
      out.emplace_back(name, table.Retrieve(i)->value);
    }
    return out;
  }
};

// Written out again rather than taken from the table, so a change to the built-in list makes these
// tests fail.
const std::vector<std::pair<std::string, int32_t>> kBuiltIn = {
    {"NONE", 1},      {"NEW", 10},         {"LEGACY", 20}, {"READY", 50},     {"REVIEWING", 60},
    {"REVIEWED", 61}, {"FABRICATING", 80}, {"MILLED", 90}, {"COMPLETE", 100}, {"BATCHED", 101},
};

TEST_F(FootFlags, FreshTableHoldsTheTenBuiltInStatesInOrder) {
  EXPECT_EQ(Entries(), kBuiltIn);
  CString name;
  EXPECT_TRUE(table.GetFlagName(61, name));
  EXPECT_EQ(name, "REVIEWED");
  EXPECT_EQ(table.GetFlag("milled"), 90);
  EXPECT_EQ(table.GetFlag("MiLlEd"), 90);
  EXPECT_EQ(table.GetFlag("unknown"), -1);

  name = "untouched";
  EXPECT_FALSE(table.GetFlagName(7, name));
  EXPECT_EQ(name, "untouched");
  // Ten built-ins occupy indexes 0 to 9, so 10 is the first index outside the table.
  table.GetString(name, 10);
  EXPECT_EQ(name, "");
  table.GetString(name, -1);
  EXPECT_EQ(name, "");
  EXPECT_EQ(table.Retrieve(10), nullptr);
  EXPECT_EQ(table.Retrieve(-1), nullptr);

  EXPECT_EQ(CFootFlag::GetInitFlag(), 10);
  EXPECT_EQ(CFootFlag::GetReadyFlag(), 50);
  EXPECT_EQ(CFootFlag::GetMilledFlag(), 90);
  EXPECT_EQ(CFootFlag::GetCompleteFlag(), 100);
  EXPECT_EQ(CFootFlag::GetBatchFlag(), 101);
}

TEST_F(FootFlags, FindMatchesValueOrNameInTableOrder) {
  // The value of one entry and the name of a later one: the earlier entry wins.
  const CHAR_LONG_STRUCT* found = table.Find("batched", 20);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->name, "LEGACY");
  EXPECT_EQ(table.Find(nullptr, 101)->value, 101);
  // No entry has the value -5, so only the name can match.
  EXPECT_EQ(table.Find("complete", -5)->value, 100);
  EXPECT_EQ(table.Find("nothing", 5), nullptr);
  EXPECT_EQ(table.Find(nullptr, 5), nullptr);
}

TEST_F(FootFlags, UserStatesTakeTheSmallestFreeValueFrom200) {
  EXPECT_TRUE(table.Insert("RUSH"));
  EXPECT_TRUE(table.Insert("HOLD"));
  EXPECT_EQ(table.GetFlag("rush"), 200);
  EXPECT_EQ(table.GetFlag("hold"), 201);

  EXPECT_TRUE(table.RemoveFlag("rush"));
  EXPECT_EQ(table.GetFlag("RUSH"), -1);
  EXPECT_TRUE(table.Insert("WAIT"));
  EXPECT_EQ(table.GetFlag("WAIT"), 200);
  // WAIT has taken the freed 200 and HOLD still has 201, so LATE gets 202. The table then has the
  // ten built-ins and three user states.
  EXPECT_TRUE(table.Insert("LATE"));
  EXPECT_EQ(table.GetFlag("LATE"), 202);
  EXPECT_EQ(table.GetNum(), 13);
}

TEST_F(FootFlags, RefusesBadNamesDuplicatesAndRemovingBuiltIns) {
  EXPECT_FALSE(table.Insert(nullptr));
  EXPECT_FALSE(table.Insert(""));
  EXPECT_FALSE(table.Insert("X"));
  EXPECT_FALSE(table.Insert("new"));  // NEW is built in
  EXPECT_TRUE(table.Insert("RUSH"));
  EXPECT_FALSE(table.Insert("Rush"));

  EXPECT_FALSE(table.RemoveFlag("NEW"));
  EXPECT_FALSE(table.RemoveFlag("batched"));
  EXPECT_FALSE(table.RemoveFlag("absent"));
  EXPECT_FALSE(table.RemoveFlag(nullptr));
  // Ten built-ins and RUSH: none of the refused calls changed the table.
  EXPECT_EQ(table.GetNum(), 11);

  EXPECT_FALSE(table.Removable("NEW", 10));
  EXPECT_FALSE(table.Removable("RUSH", 10));  // value below 200
  // RUSH was the first user state added, so 200 is its actual value; the call above fails on the
  // argument before any search.
  EXPECT_TRUE(table.Removable("RUSH", 200));
  EXPECT_FALSE(table.Removable("NEW", 200));  // finds NEW by name first: a built-in
}

TEST_F(FootFlags, LongNamesAreKeptAndComparedCutTo31) {
  const std::string longName(40, 'Q');
  EXPECT_TRUE(table.Insert(longName.c_str()));
  CString stored;
  // Index 10 is the first user entry.
  table.GetString(stored, 10);
  EXPECT_EQ(stored, std::string(31, 'Q'));
  EXPECT_FALSE(table.Insert(longName.c_str()));
  // The 41 characters differ from the stored name only after the 31st, so the cut form is the same
  // and counts as a duplicate.
  EXPECT_FALSE(table.Insert((longName + "Z").c_str()));
  // The lookup cuts its argument too, so the full 40-character name still finds the entry.
  EXPECT_EQ(table.GetFlag(longName), 200);
}

TEST_F(FootFlags, BuiltInBlockIs414BytesMarkedFOOTFLAGS) {
  int32_t size = 0;
  std::unique_ptr<unsigned char[]> block(table.GetBuffer(size));
  // A head of 54 bytes and ten entries of 36 make 414.
  ASSERT_EQ(size, 414);
  EXPECT_EQ(std::memcmp(block.get(), "FOOTFLAGS", 9), 0);
  for (int i = 9; i < 50; ++i) EXPECT_EQ(block[i], 0) << "offset " << i;
  // The count is put together byte by byte, lowest first, so the check does not depend on the
  // machine's byte order. It covers the entries alone: 10 x 36 = 360.
  EXPECT_EQ(block[50] | (block[51] << 8) | (block[52] << 16) | (block[53] << 24), 360);
  // Entry 5 is REVIEWED, 61: name zero-padded to 32 bytes, then the value.
  const unsigned char* entry = block.get() + 54 + 5 * 36;
  EXPECT_STREQ(reinterpret_cast<const char*>(entry), "REVIEWED");
  for (int i = 8; i < 32; ++i) EXPECT_EQ(entry[i], 0);
  EXPECT_EQ(entry[32], 61);
  EXPECT_EQ(entry[33] | entry[34] | entry[35], 0);
}

TEST_F(FootFlags, UpdateBringsBackTheUserStatesAfterTheBuiltIns) {
  ASSERT_TRUE(table.Insert("RUSH"));
  ASSERT_TRUE(table.Insert("HOLD"));
  ASSERT_TRUE(table.RemoveFlag("RUSH"));  // HOLD keeps 201
  int32_t size = 0;
  std::unique_ptr<unsigned char[]> block(table.GetBuffer(size));
  // Eleven entries: the ten built-ins and HOLD, which follows them directly now that RUSH is gone.
  ASSERT_EQ(size, 54 + 11 * 36);

  table.Flush();
  // OTHER is not in the block, so its absence afterwards shows that Update replaces the user
  // states and does not merge them.
  ASSERT_TRUE(table.Insert("OTHER"));
  ASSERT_TRUE(table.Update(block.get(), static_cast<size_t>(size)));
  auto expected = kBuiltIn;
  expected.emplace_back("HOLD", 201);
  EXPECT_EQ(Entries(), expected);
}

TEST_F(FootFlags, UpdateSkipsEntriesAlreadyPresentOrWithShortNames) {
  // A hand-made block: RUSH 200, a duplicate of NEW, a one-letter name, and
  // an entry whose value repeats RUSH's.
  const std::vector<std::pair<std::string, int32_t>> entries = {
      {"RUSH", 200}, {"new", 300}, {"X", 301}, {"SLOW", 200}, {"HOLD", 250}};
  std::vector<unsigned char> block(54 + 36 * entries.size(), 0);
  std::memcpy(block.data(), "FOOTFLAGS", 9);
  // Five entries give 180, which fits in one byte; from eight entries on (288) the second count
  // byte would be needed too.
  block[50] = static_cast<unsigned char>(36 * entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    unsigned char* at = block.data() + 54 + 36 * i;
    std::memcpy(at, entries[i].first.data(), entries[i].first.size());
    at[32] = static_cast<unsigned char>(entries[i].second);
    // Values above 255 need the second byte: 300 is 0x012C, stored as 0x2C and then 0x01.
    at[33] = static_cast<unsigned char>(entries[i].second >> 8);
  }
  ASSERT_TRUE(table.Update(block.data(), block.size()));
  auto expected = kBuiltIn;
  // RUSH enters first and takes 200, so SLOW is refused for its value, "new" for matching NEW
  // without regard to case, and X for its length.
  expected.emplace_back("RUSH", 200);
  expected.emplace_back("HOLD", 250);
  EXPECT_EQ(Entries(), expected);
}

TEST_F(FootFlags, UpdateReadsOnlyTheBytesTheBlockHolds) {
  ASSERT_TRUE(table.Insert("RUSH"));
  ASSERT_TRUE(table.Insert("HOLD"));
  int32_t size = 0;
  std::unique_ptr<unsigned char[]> full(table.GetBuffer(size));
  ASSERT_EQ(size, 54 + 12 * 36);

  // The block states twelve entries but holds eleven and a half: a copy of
  // exactly that many bytes, so the sanitizer sees any read past its end.
  const size_t held = 54 + 11 * 36 + 18;
  auto cut = std::make_unique<unsigned char[]>(held);
  std::memcpy(cut.get(), full.get(), held);
  table.Flush();
  ASSERT_TRUE(table.Update(cut.get(), held));
  auto expected = kBuiltIn;
  // The copy is 54 + 396 + 18 = 468 bytes. RUSH, entry 10, ends at 450 and is read; HOLD would end
  // at 486, so reading stops before it.
  expected.emplace_back("RUSH", 200);
  EXPECT_EQ(Entries(), expected);

  // A byte count that points far past the block.
  cut[50] = 0xFF;
  cut[51] = 0xFF;
  cut[52] = 0xFF;
  // The count is now 0x7FFFFFFF, so only the length check in MakeFlags can end the loop.
  cut[53] = 0x7F;
  ASSERT_TRUE(table.Update(cut.get(), held));
  EXPECT_EQ(Entries(), expected);
}

TEST_F(FootFlags, UpdateRefusesABlockWithoutItsHeadAndKeepsTheTable) {
  ASSERT_TRUE(table.Insert("RUSH"));
  // One byte short of the 54-byte head.
  unsigned char head[53] = {};
  EXPECT_FALSE(table.Update(head, sizeof head));
  EXPECT_FALSE(table.Update(nullptr, 100));
  EXPECT_EQ(table.GetFlag("RUSH"), 200);

  // A head with a count of 4 or less brings only the built-ins.
  unsigned char empty[54] = {};
  empty[50] = 4;
  EXPECT_TRUE(table.Update(empty, sizeof empty));
  // This Update is accepted, so its flush has removed RUSH, which the two refused calls left in
  // place.
  EXPECT_EQ(Entries(), kBuiltIn);
}

}  // namespace
