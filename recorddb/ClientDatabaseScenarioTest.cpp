// The workstation's use of its local database: customers and feet stored,
// the folder closed and reopened, and every kind of record search run.

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientDatabaseTestSupport.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/SmartByteRecordList.h"

namespace {

using clientdb_test::DatabaseFolder;
using clientdb_test::MakeCustomer;
using clientdb_test::MakeFoot;

// GetNext answers the record at pos and moves pos on, so the loop has no step of its own. The
// records stay with the list; only their IDs are copied.
std::vector<std::string> Ids(CSmartByteRecordList& list) {
  std::vector<std::string> ids;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) ids.push_back(list.GetNext(pos)->GetIDString());
  return ids;
}

// The inner block closes the first database before the folder is opened again, so every later
// check reads what the files kept, not what an object in memory still held.
TEST(ClientDatabaseScenarioTest, StoredCustomersAndFeetSurviveReopening) {
  DatabaseFolder folder;
  long before = 0;
  {
    auto db = folder.Open();
    ASSERT_EQ(db->GetError(), 0);
    auto heron = MakeCustomer({"", "Heron", "Ka", "555-0100", "Dover", "03820"});
    // Nothing is stored yet, so the counter starts at 00. The ID is only proposed, and must be set
    // on the customer and inserted before it counts as taken.
    const CString id = db->CreateUniqueID("Heron");
    ASSERT_EQ(id, "HERON00");
    heron->SetIDString(id);
    auto owl = MakeCustomer({"OWL0001", "Owlet", "Mira", "777-0199", "Exeter", "03833"});

    // Taken before the first insert, in whole seconds. The search by insertion time includes its
    // start, so a foot stored within this same second is still found.
    before = static_cast<long>(std::time(nullptr));
    // Declared after db, so it ends before the database closes. Each insert below takes the same
    // re-entrant lock again on this thread, and without the Commit all five would be undone.
    CClientDatabase::CWriteTransaction transaction(*db);
    ASSERT_EQ(transaction.Status(), 0);
    ASSERT_EQ(db->InsertCustomer(*heron), 0);
    ASSERT_EQ(db->InsertCustomer(*owl), 0);
    auto left = MakeFoot(id, 0, 1000, 1);
    left->InsertComments("Left foot: high arch");
    ASSERT_EQ(db->InsertFoot(*left), 0);
    ASSERT_EQ(db->InsertFoot(*MakeFoot(id, 1, 1001, 2)), 0);
    ASSERT_EQ(db->InsertFoot(*MakeFoot("OWL0001", 1, 1002, 3)), 0);
    ASSERT_EQ(transaction.Commit(), 0);
  }

  auto db = folder.Open();
  ASSERT_EQ(db->GetError(), 0);
  EXPECT_EQ(db->GetNumberOfCustomerRecords(), 2);
  EXPECT_EQ(db->GetNumberOfFootRecords(), 3);

  // Stored IDs are upper case; the search has to find them from a lower-case prefix.
  CAllCustomerByIdSearch byId("heron");
  CSmartByteRecordList idResult;
  byId.PerformSearch(*db, idResult);
  EXPECT_EQ(Ids(idResult), (std::vector<std::string>{"HERON00"}));

  CAllCustomerByNameSearch byName("owl", "");
  CSmartByteRecordList nameResult;
  byName.PerformSearch(*db, nameResult);
  ASSERT_EQ(Ids(nameResult), (std::vector<std::string>{"OWL0001"}));
  EXPECT_EQ(static_cast<CCustomer*>(nameResult.GetHead())->GetFirstName(), "Mira");

  CAllCustomerByPhoneSearch byPhone("555-01");
  CSmartByteRecordList phoneResult;
  byPhone.PerformSearch(*db, phoneResult);
  EXPECT_EQ(Ids(phoneResult), (std::vector<std::string>{"HERON00"}));

  // Without feet the search lists a customer once, however many of its feet match: HERON00 has two
  // new feet and one entry.
  CFootDateSearch byTime(before, false);
  CSmartByteRecordList timeResult;
  EXPECT_EQ(byTime.PerformSearch(*db, timeResult), 0);
  EXPECT_EQ(Ids(timeResult), (std::vector<std::string>{"HERON00", "OWL0001"}));

  // What the workstation does with one result: the customer with all feet.
  CCustomerByIdSearch exact("HERON00");
  std::unique_ptr<CCustomer> customer(db->RetrieveExactCustomer(exact));
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->GetLastName(), "Heron");
  CAllFeetByIdSearch feet("HERON00");
  CSmartByteRecordList footList;
  db->RetrieveMatchingFeetWithComponents(feet, footList);
  ASSERT_EQ(footList.GetCount(), 2);
  auto* left = static_cast<CFoot*>(footList.GetHead());
  auto* right = static_cast<CFoot*>(footList.GetTail());
  EXPECT_EQ(left->GetWhichFoot(), 0);
  EXPECT_EQ(left->GetLocalFootNumber(), 1);
  EXPECT_EQ(left->GetCommentString(), "Left foot: high arch");
  // The expected foot is built again from the same side, date and seed. It carries no comment, so
  // the comment is compared separately above.
  EXPECT_TRUE(left->SameAs(MakeFoot("HERON00", 0, 1000, 1).get()));
  EXPECT_EQ(right->GetLocalFootNumber(), 2);
  EXPECT_EQ(right->GetDate(), 1001);
  EXPECT_TRUE(right->SameAs(MakeFoot("HERON00", 1, 1001, 2).get()));

  CUniqueFootByNumIdSearch owlFoot("OWL0001", 1);
  std::unique_ptr<CFoot> owl(db->RetrieveExactFoot(owlFoot));
  ASSERT_NE(owl, nullptr);
  EXPECT_TRUE(owl->SameAs(MakeFoot("OWL0001", 1, 1002, 3).get()));
}

// Two threads insert customers with feet and search at once: no error and
// no record lost.
TEST(ClientDatabaseScenarioTest, TwoThreadsInsertAndSearchAtOnce) {
  DatabaseFolder folder;
  auto db = folder.Open();
  ASSERT_EQ(db->GetError(), 0);
  constexpr int kPerThread = 60;
  std::atomic<int> failures{0};

  // Each thread has its own prefix, and 1000 + i keeps the IDs equally long (A1000 to A1059), so
  // neither thread's inserts can change what the other one counts.
  auto worker = [&](char prefix) {
    for (int i = 0; i < kPerThread; ++i) {
      const std::string id = std::string(1, prefix) + std::to_string(1000 + i);
      if (db->InsertCustomer(*MakeCustomer({id, std::string(1, prefix) + "Name", "X", "1"})) != 0) ++failures;
      auto foot = MakeFoot(id, static_cast<short>(i % 2), 100 + i, i);
      // Feet are numbered per customer, so the first foot of each new ID gets 1 whatever the other
      // thread stores meanwhile.
      if (db->InsertFoot(*foot) != 0 || foot->GetLocalFootNumber() != 1) ++failures;
      CAllFeetByIdSearch feet(id.c_str());
      CSmartByteRecordList found;
      db->RetrieveMatchingFeet(feet, found);
      if (found.GetCount() != 1) ++failures;
      CAllCustomerByIdSearch all(std::string(1, prefix).c_str());
      CSmartByteRecordList customers;
      // After round i this prefix has exactly i + 1 customers, for example 1 after A1000.
      if (all.PerformSearch(*db, customers) != 0 || customers.GetCount() != i + 1) ++failures;
    }
  };
  std::thread a(worker, 'A');
  std::thread b(worker, 'B');
  a.join();
  b.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(db->GetNumberOfCustomerRecords(), 2 * kPerThread);
  EXPECT_EQ(db->GetNumberOfFootRecords(), 2 * kPerThread);
  int dates = 0;
  // Walked only after both threads have ended. reset reads the next record first and then frees
  // the one before it.
  for (std::unique_ptr<CFootDateNumber> d(db->GetFirstFootDateRec()); d != nullptr; d.reset(db->GetNextFootDateRec())) {
    ++dates;
  }
  EXPECT_EQ(dates, 2 * kPerThread);
}

}  // namespace
