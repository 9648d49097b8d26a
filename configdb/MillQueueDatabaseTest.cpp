/*
 * Checks the mill queue and its log on record files under a temporary data root, and the search
 * keys and the bridge's ownership without files. Small helpers build entries, flatten a result
 * list to "ID/foot" strings and expose a search's key bytes, so the expectations compare plain
 * values. The database tests insert entries and read them back through search objects; as results
 * are compared as ordered lists, they also pin the order in which an index delivers its entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "configdb/MillQueueDatabase.h"
#include "kabrin/PathMap.h"
#include "recorddb/ByteImage.h"
#include "recorddb/RecordFixtures.h"
#include "recorddb/SmartByteRecordList.h"
#include "testsupport/TempDataRoot.h"

namespace {

constexpr const char* kFolder = "c:\\dudevize\\data\\";

// The record starts zeroed, so both dates stay empty until a caller sets them.
db_MillQueue Entry(const char* id, int32_t foot, const char* last, const char* first) {
  db_MillQueue q{};
  byteimage::SetFieldText(q.Clinician, "Dr. Vale");
  byteimage::SetFieldText(q.LastName, last);
  byteimage::SetFieldText(q.FirstName, first);
  byteimage::SetFieldText(q.ID, id);
  q.FootNumber = foot;
  q.Size = 9;
  byteimage::SetFieldText(q.Covering, "Leather");
  return q;
}

// A carve time of 0 means the entry was not carved: the carve date is then left unset and not
// written as a zero time.
CMillQueue Queued(const char* id, int32_t foot, const char* last, const char* first, int32_t due, int32_t carve = 0) {
  CMillQueue q(Entry(id, foot, last, first));
  q.SetDueDate(due);
  if (carve != 0) q.SetCarveDate(carve);
  return q;
}

// "ID/foot" of every entry of a list, in list order.
std::vector<std::string> Entries(CSmartByteRecordList* list) {
  // The list comes as a new object owned by the caller, so it is deleted here. A null list gives
  // an empty vector, which lets a test expect "no match" as {}.
  std::unique_ptr<CSmartByteRecordList> owned(list);
  std::vector<std::string> out;
  if (!owned) return out;
  for (POSITION at = owned->GetHeadPosition(); at != nullptr;) {
    db_MillQueue q{};
    // GetNext hands out the entry and moves the position on; after the last entry the position is
    // null and the loop ends.
    owned->GetNext(at)->GetData(&q);
    out.push_back(byteimage::FieldText(q.ID) + "/" + std::to_string(q.FootNumber));
  }
  return out;
}

// The string takes its length from GetKeyLen and not from a terminator, because a key may hold the
// raw bytes of a number.
std::string KeyOf(CBaseSearchType& search) {
  std::unique_ptr<unsigned char[]> key(search.GetKeyBuffer());
  return std::string(reinterpret_cast<char*>(key.get()), static_cast<size_t>(search.GetKeyLen()));
}

class MillQueueDatabaseTest : public ::testing::Test {
 protected:
  // The root_ member is constructed before SetUp runs, so the temporary root is in place when the
  // folder path is mapped.
  void SetUp() override { std::filesystem::create_directories(kabrin::MapPath(kFolder)); }
  testsupport::TempDataRoot root_;
};

TEST(MillQueueSearches, KeysHoldTheirTextsCutToTheIndex) {
  CMillQueueSearchByName lee("", "Lee");
  // Without a first name the key is just the typed text, with no padding, so it can match longer
  // last names too.
  EXPECT_EQ(KeyOf(lee), "Lee");
  CMillQueueSearchByName both("Oak", "Elm");
  // The last name fills 31 characters before the first name starts: 3 letters of "Elm" and 28
  // blanks, then "Oak".
  EXPECT_EQ(KeyOf(both), "Elm" + std::string(28, ' ') + "Oak");
  CMillQueueSearchByName longLast(nullptr, std::string(70, 'x').c_str());
  EXPECT_EQ(longLast.GetKeyLen(), 62) << "the index compares 62 name characters";
  CMillQueueSearchByID longId(std::string(60, 'i').c_str());
  EXPECT_EQ(longId.GetKeyLen(), 50) << "the index compares 50 ID characters";
  CMillQueueSearchByIDFootNumber foot("A12", 0x01020304);
  EXPECT_EQ(foot.GetKeyLen(), 54);
  // The ID is padded to 50 characters and the foot number follows as 4 bytes, lowest first:
  // 0x01020304 becomes 04 03 02 01. That makes the 54 bytes of the key.
  EXPECT_EQ(KeyOf(foot), "A12" + std::string(47, ' ') + "\x04\x03\x02\x01");
  CMillQueueSearchByGreaterCarveStamp carve(1000);
  EXPECT_EQ(carve.GetKeyNo(), 5);
  EXPECT_TRUE(carve.UseGreaterOrEqual());
  // The time is right-aligned in 16 characters, so comparing the text orders such times as
  // numbers: a blank sorts before a digit.
  EXPECT_EQ(KeyOf(carve), std::string(12, ' ') + "1000");
}

// The bridge's flag covers only the record handed in. Decoding gives it another record, and
// neither that step nor its destructor may delete the caller's.
TEST(MillQueueBridge, ANonOwningBridgeLeavesTheCallersRecord) {
  CMillQueue mine = Queued("A1", 1, "Lee", "Ann", 10);
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> stored(mine.CopyBuffer(size));
  {
    // The inner block destroys the bridge before the last check, so a wrong delete in the
    // destructor would be noticed as well.
    CMillQueueBridge bridge(&mine, false);
    bridge.MakeData(stored.get());  // the bridge now owns a record of its own
    EXPECT_NE(bridge.GetRecord(), &mine);
    EXPECT_EQ(bridge.GetRecord()->InfoString().substr(0, 2), "A1");
  }
  EXPECT_EQ(mine.InfoString().substr(0, 2), "A1");
}

TEST_F(MillQueueDatabaseTest, ACustomersQueuedFeetAreStoredOnce) {
  CMillQueueDatabase queue(kFolder);
  ASSERT_TRUE(queue.Created());
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 2);
  customer->InsertComponent(new CFoot(fixtures::FootFields("Site", "A12", 7)));  // nothing queued
  EXPECT_EQ(queue.InsertCustomer(*customer), 0);
  // The second pass is refused for both feet, and the list below still shows one entry per foot.
  EXPECT_EQ(queue.InsertCustomer(*customer), isam::kDuplicateKey) << "ID and foot number are unique in the queue";

  EXPECT_EQ(Entries(queue.RetrieveQueue()), (std::vector<std::string>{"A12/1", "A12/2"}));
  // The lower-case ID finds the entry stored as "A12", so the search ignores case.
  CMillQueueSearchByIDFootNumber second("a12", 2);
  std::unique_ptr<CMillQueue> found(queue.Find(second));
  ASSERT_NE(found, nullptr);
  CByteRecord* component =
      customer->GetComponentList()->Retrieve(1)->GetComponentList()->FindComponentType(kMillQueueType);
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> original(component->CopyBuffer(size));
  // The component's bytes are decoded into a new entry first, so the comparison is between two
  // entries that were both read from bytes.
  CMillQueue asStored(original.get(), true);
  EXPECT_TRUE(found->SameAs(&asStored));
}

TEST_F(MillQueueDatabaseTest, SearchesByIDNameAndDate) {
  CMillQueueDatabase queue(kFolder);
  CMillQueueLogDatabase log(kFolder);
  // ID, name, due date and carve date each put these four entries in a different order from the
  // one they are inserted in, so a result read from the wrong index stands out.
  for (CMillQueue q : {Queued("B7", 1, "Okafor", "Ben", 3000, 50), Queued("A12", 1, "Lee", "Ann", 2000, 70),
                       Queued("A120", 2, "Leeds", "Cy", 1000, 60), Queued("C3", 1, "Lee", "Bo", 4000)}) {
    // The loop variable owns the entry, so the bridge must not delete it.
    CMillQueueBridge bridge(&q, false);
    ASSERT_TRUE(queue.Insert(bridge));
  }
  struct Case {
    std::unique_ptr<CBaseSearchType> search;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases;
  // The ID is matched as a prefix: "a12" selects A12 and also A120.
  cases.push_back({std::make_unique<CMillQueueSearchByID>("a12"), {"A12/1", "A120/2"}});
  // An empty ID selects every entry, here in insertion order and not in ID order.
  cases.push_back({std::make_unique<CMillQueueSearchByID>(""), {"B7/1", "A12/1", "A120/2", "C3/1"}});
  // "lee" also matches "Leeds". The two Lees come first, ordered by first name, Ann before Bo.
  cases.push_back({std::make_unique<CMillQueueSearchByName>("", "lee"), {"A12/1", "C3/1", "A120/2"}});
  cases.push_back({std::make_unique<CMillQueueSearchByName>("bo", "Lee"), {"C3/1"}});
  cases.push_back({std::make_unique<CMillQueueSearchByName>("", "Lees"), {}});
  // The bound is inclusive: the entry due at exactly 2000 is in the result, the one due at 1000 is
  // not.
  cases.push_back({std::make_unique<CMillQueueSearchByGreaterTimeStamp>(2000), {"A12/1", "B7/1", "C3/1"}});
  cases.push_back({std::make_unique<CMillQueueSearchByGreaterTimeStamp>(5000), {}});
  // Carve times 60 and 70 pass the bound of 55 and 50 does not; C3, which has no carve date, is
  // left out as well.
  cases.push_back({std::make_unique<CMillQueueSearchByGreaterCarveStamp>(55), {"A120/2", "A12/1"}});
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Entries(queue.FindMatching(*cases[i].search)), cases[i].expected) << "case " << i;
  }
  EXPECT_EQ(log.RetrieveQueue(), nullptr) << "the log is a file of its own";

  CStringArray keys;
  queue.RetrieveKeys(2, keys);
  ASSERT_EQ(keys.size(), 4u);
  // Index 2 pads the ID with blanks, and a blank sorts before "0", so A12 comes ahead of A120.
  EXPECT_EQ(keys[0], "[A12" + std::string(47, ' ') + "][1]");
}

TEST_F(MillQueueDatabaseTest, UpdateRewritesTheNamedEntry) {
  CMillQueueDatabase queue(kFolder);
  CMillQueue q = Queued("A12", 1, "Lee", "Ann", 2000);
  CMillQueueBridge bridge(&q, false);
  ASSERT_TRUE(queue.Insert(bridge));
  CMillQueueSearchByIDFootNumber entry("A12", 1);
  std::unique_ptr<CMillQueue> stored(queue.Find(entry));
  ASSERT_NE(stored, nullptr);
  // The covering and the carve time given here, "Cork" and 5000, are what the checks below read
  // back from the file.
  stored->PrepForLog("Ito", "Cork", "Soft", 10, 5000);
  ASSERT_TRUE(queue.Update(entry, *stored));
  std::unique_ptr<CMillQueue> again(queue.Find(entry));
  db_MillQueue fields{};
  again->GetData(&fields);
  EXPECT_EQ(byteimage::FieldText(fields.Covering), "Cork");
  EXPECT_EQ(byteimage::FieldText(fields.CarveDate), "            5000");
  // The count stays at one, so the update replaced the entry and did not add a second.
  EXPECT_EQ(queue.GetNumberOfRecords(), 1);
  CMillQueueSearchByIDFootNumber missing("A12", 2);
  EXPECT_FALSE(queue.Update(missing, *stored));
  EXPECT_EQ(queue.Find(missing), nullptr);
}

TEST_F(MillQueueDatabaseTest, DeleteMatchRemovesOneEqualEntryOfTheLog) {
  CMillQueueLogDatabase log(kFolder);
  ASSERT_TRUE(log.Created());
  EXPECT_TRUE(std::filesystem::exists(kabrin::MapPath(std::string(kFolder) + "MILLQUEUELOG.dtd")));
  CMillQueue milled = Queued("A12", 1, "Lee", "Ann", 2000, 3000);
  // Differs from the first entry only in its carve date, so a match on ID and foot number alone
  // would delete too much.
  CMillQueue other = Queued("A12", 1, "Lee", "Ann", 2000, 4000);
  ASSERT_TRUE(log.Insert(milled));
  ASSERT_TRUE(log.Insert(other));
  ASSERT_TRUE(log.Insert(milled)) << "the log keeps a foot many times";
  EXPECT_EQ(log.GetNumberOfRecords(), 3);

  // Built with the setters (dates left-aligned) and compared in the stored form.
  db_MillQueue wanted{};
  milled.GetData(&wanted);
  EXPECT_TRUE(log.DeleteMatch(wanted));
  EXPECT_EQ(log.GetNumberOfRecords(), 2);
  EXPECT_TRUE(log.DeleteMatch(wanted));
  // The entry was inserted twice, so two deletes succeed and the third finds nothing; the entry
  // carved at 4000 remains.
  EXPECT_FALSE(log.DeleteMatch(wanted));
  EXPECT_EQ(log.GetNumberOfRecords(), 1);

  db_MillQueue unknown = Entry("A12", 2, "Lee", "Ann");
  EXPECT_FALSE(log.DeleteMatch(unknown));
  CMillQueueDatabase queue(kFolder);
  // The queue is still empty here: entries of the log are out of its reach even in the same
  // folder.
  EXPECT_FALSE(queue.DeleteMatch(wanted));
  CMillQueueBridge bridge(&milled, false);
  ASSERT_TRUE(queue.Insert(bridge));
  EXPECT_TRUE(queue.DeleteMatch(wanted));
  EXPECT_EQ(queue.GetNumberOfRecords(), 0);
  EXPECT_EQ(log.GetNumberOfRecords(), 1);
}

}  // namespace
