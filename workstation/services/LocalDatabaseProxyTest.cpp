// The local proxy on a temporary client database.

#include "workstation/services/LocalDatabaseProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/FootCustomerStruct.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/RecordFixtures.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/services/ProxyTestLists.h"
#include "workstation/scramblers/BaseBufferer.h"

namespace {

// The two insertion times lie 800 apart, so a search from kLate onwards takes in the late foot and
// leaves out the early ones.
constexpr int32_t kEarly = 1'700'000'100;
constexpr int32_t kLate = 1'700'000'900;

using proxy_test::FootNumbers;
using proxy_test::Ids;

// Each test gets a fixture object of its own, so it starts from a newly filled database and may
// change it without affecting the others.
class LocalProxy : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* db = new CClientDatabase(root_.Folder("local").c_str(), "Zerud", new CBaseBufferer());
    ASSERT_EQ(db->GetError(), 0);
    // The proxy has to exist before the first customer is added, because Db() reaches the database
    // through it. From here on the proxy owns db.
    proxy_ = std::make_unique<CLocalDatabaseProxy>(db);
    // John Doe has three feet (one inserted late), Jane Doe none, Al Doer one;
    // Ann Roe's feet carry the numbers 3 and 5.
    AddCustomer("Doe", "John", "DOE01", {kEarly, kEarly, kLate});
    AddCustomer("Doe", "Jane", "DOE02", {});
    AddCustomer("Doer", "Al", "DOER01", {kEarly});
    AddCustomer("Roe", "Ann", "ROE01", {});
    // The gap between 3 and 5 lets the tests tell stored numbers from mere positions in the list,
    // and gives them a number, 4, that is absent although the customer exists.
    for (int number : {3, 5}) {
      auto foot = fixtures::FullFoot("ROE01", number);
      foot->SetLocalFootNumber(number);
      ASSERT_EQ(Db().ImportFoot(*foot, true), 0);
    }
  }

  void AddCustomer(const char* last, const char* first, const char* id, const std::vector<int32_t>& insertTimes) {
    CCustomer customer(fixtures::ClientFields(last, first, id));
    ASSERT_EQ(Db().InsertCustomer(customer), 0);
    int seed = 1;
    for (int32_t time : insertTimes) {
      auto foot = fixtures::FullFoot(id, seed++);
      // The foot keeps its own date; only the insertion time is set by the caller, which is what
      // the time search is tested on.
      CFootDateNumber date(foot->GetDate(), time, id, 0);
      ASSERT_EQ(Db().InsertFoot(*foot, date), 0);
    }
  }

  CClientDatabase& Db() { return *proxy_->GetLocalDatabase(); }

  // Members are destroyed in reverse order, so the proxy closes the database before the folder
  // object it was opened in goes away. Keep root_ declared first.
  testsupport::TempDataRoot root_;
  std::unique_ptr<CLocalDatabaseProxy> proxy_;
};

TEST_F(LocalProxy, NameSearchSplitsAtTheFirstCommaAndTrims) {
  struct Case {
    const char* text;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"Doe , John", {"DOE01"}},
      {"  Doe,Jane  ", {"DOE02"}},
      {"Doe", {"DOE02", "DOE01", "DOER01"}},  // no comma: the last name as a prefix
      {"Doe, J", {"DOE02", "DOE01"}},
      {"Roe, Ann, Lee", {}},                  // the first name is "Ann, Lee"
      {"Nobody", {}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(proxy_->SearchByName(c.text));
    // With false the list stays with the proxy, so nothing is freed here and the next search
    // replaces it.
    std::vector<std::string> ids = Ids(proxy_->TakeRecordList(false));
    std::vector<std::string> expected = c.ids;
    // Both sides are sorted, so the table fixes which customers are found and not the order in
    // which the search gives them.
    std::sort(ids.begin(), ids.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << c.text;
    EXPECT_EQ(proxy_->GetErrorText(), "");
    EXPECT_FALSE(proxy_->IsAtMax());
  }
}

// The prefix "DOE0" matches DOE01 and DOE02 but not DOER01, whose fourth character differs. DOE02
// has no feet, so all three reports come from DOE01.
TEST_F(LocalProxy, SearchGivesCustomersWithoutFeetAndOneReportPerFoot) {
  ASSERT_TRUE(proxy_->SearchById("DOE0"));
  CSmartByteRecordList* records = proxy_->TakeRecordList(false);
  EXPECT_EQ(Ids(records), (std::vector<std::string>{"DOE01", "DOE02"}));
  for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) {
    // The feet were moved out of each customer's list while the reports were made, so even DOE01
    // shows none.
    EXPECT_EQ(records->GetNext(pos)->GetComponentList()->GetCount(), 0);
  }
  CSmartBufferReportList* reports = proxy_->TakeReportList(false);
  ASSERT_EQ(reports->Count(), 3);
  // Remote numbers are the local numbers.
  EXPECT_EQ(FootNumbers(reports), (std::vector<int32_t>{1, 2, 3}));
  for (POSITION pos = reports->HeadPosition(); pos != nullptr;) {
    auto* report = static_cast<CClientFootReportEx*>(reports->RetrieveNext(pos));
    EXPECT_EQ(report->GetTypeId(), CClientFootReportEx::TYPE);
    EXPECT_EQ(report->GetIDString(), "DOE01");
    EXPECT_EQ(report->GetLast(), "Doe");
    EXPECT_EQ(report->GetStyle(), "Sport");
  }

  // Taking a list with release hands it over; the next search makes new ones.
  std::unique_ptr<CSmartBufferReportList> taken(proxy_->TakeReportList(true));
  EXPECT_EQ(taken.get(), reports);
  // After a release the proxy holds no list at all, and answers null until a search makes a new
  // one.
  EXPECT_EQ(proxy_->TakeReportList(false), nullptr);
  ASSERT_TRUE(proxy_->SearchById("ROE"));
  // The reports carry the stored numbers 3 and 5, not the positions 1 and 2.
  EXPECT_EQ(FootNumbers(proxy_->TakeReportList(false)), (std::vector<int32_t>{3, 5}));
  // The second search cleared only what the proxy still held; the list taken earlier keeps its
  // three reports.
  EXPECT_EQ(taken->Count(), 3);

  // A search without matches leaves empty lists, unlike the null seen after a release.
  ASSERT_TRUE(proxy_->SearchById("ZZZ"));
  EXPECT_EQ(proxy_->TakeRecordList(false)->GetCount(), 0);
  EXPECT_EQ(proxy_->TakeReportList(false)->Count(), 0);
}

// The third foot of DOE01 was inserted at exactly kLate, so this also shows that the bound is
// inclusive. The time only selects the customer: the feet are then fetched by identifier, which
// brings in the two early ones as well.
TEST_F(LocalProxy, TimeSearchFindsCustomersWithFeetInsertedSince) {
  ASSERT_TRUE(proxy_->SearchByTime(kLate));
  EXPECT_EQ(Ids(proxy_->TakeRecordList(false)), (std::vector<std::string>{"DOE01"}));
  // The reports are of every foot of the customer found.
  EXPECT_EQ(FootNumbers(proxy_->TakeReportList(false)), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(LocalProxy, RetrieveCustomerWithFeetAndFindFootByRemoteNumber) {
  std::unique_ptr<CCustomer> customer(proxy_->RetrieveCustomerWithFeet("ROE01", nullptr));
  ASSERT_NE(customer, nullptr);
  CSmartByteRecordList* feet = customer->GetComponentList();
  ASSERT_EQ(feet->GetCount(), 2);
  for (POSITION pos = feet->GetHeadPosition(); pos != nullptr;) {
    auto* foot = static_cast<CFoot*>(feet->GetNext(pos));
    EXPECT_EQ(foot->GetRemoteFootNumber(), foot->GetLocalFootNumber());
    EXPECT_GT(foot->GetComponentList()->GetCount(), 0);  // with its components
    EXPECT_EQ(foot->GetCommentString().size(), 200u);
  }
  EXPECT_EQ(proxy_->RetrieveCustomerWithFeet("NOBODY", nullptr), nullptr);
  EXPECT_EQ(proxy_->RetrieveCustomerWithFeet("ROE", nullptr), nullptr);  // exact only

  // Works with the stored number 5 because the proxy sets the remote number of each fetched foot
  // to its local number.
  std::unique_ptr<CFoot> five(proxy_->FindFootByRemoteNumber("ROE01", 5, nullptr));
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->GetLocalFootNumber(), 5);
  // An unknown number or customer gives none; the fetched feet are freed
  // (the sanitizer run checks).
  EXPECT_EQ(proxy_->FindFootByRemoteNumber("ROE01", 4, nullptr), nullptr);
  EXPECT_EQ(proxy_->FindFootByRemoteNumber("NOBODY", 1, nullptr), nullptr);
}

// Five numbers are asked for and three items come out: ROE01 has no foot 7, and NOBODY is not in
// the database. Such entries are passed over without stopping the rest.
TEST_F(LocalProxy, SelectionBecomesItemsOfTheFeetItNames) {
  CSmartMapStringToLongArray selection;
  selection.Insert("ROE01", new CLongArray{3, 7});
  selection.Insert("NOBODY", new CLongArray{1});
  selection.Insert("DOE01", new CLongArray{2, 1});
  CSmartFootCustomerStructList items;
  proxy_->BuildFootCustomerList(selection, items, nullptr);

  // DOE01 first (the map walks its keys in order), in the array's order.
  ASSERT_EQ(items.Count(), 3);
  std::vector<std::pair<std::string, int32_t>> got;
  for (POSITION pos = items.HeadPosition(); pos != nullptr;) {
    CFootCustomerStruct* item = items.RetrieveNext(pos);
    got.emplace_back(item->GetCustomer()->GetIDString(), item->GetFoot()->GetRemoteFootNumber());
    EXPECT_EQ(item->GetOType(), item->GetFoot()->GetOType());
    EXPECT_EQ(item->GetCustomer()->GetComponentList()->GetCount(), 0);
    EXPECT_EQ(item->GetCustomer()->GetLastName(), item->GetCustomer()->GetIDString() == "ROE01" ? "Roe" : "Doe");
    EXPECT_EQ(item->GetCustomer()->GetOperatorEmail(), "lab@example.org");
  }
  // DOE01 keeps the order 2, 1 of its array, so the numbers are not sorted on the way.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int32_t>>{{"DOE01", 2}, {"DOE01", 1}, {"ROE01", 3}}));
  // Each item owns a customer of its own.
  EXPECT_NE(items.Retrieve(0)->GetCustomer(), items.Retrieve(1)->GetCustomer());
}

// Neither customer is in the database, so the two reports can only come from the feet that the
// imported records carry. The second customer has none and adds no report.
TEST_F(LocalProxy, ImportedRecordsBecomeReports) {
  auto* imported = new CSmartByteRecordList();
  imported->AddTail(fixtures::CustomerWithFeet("New", "Nia", "NEW0100", 2).release());
  imported->AddTail(new CCustomer(fixtures::ClientFields("Old", "Ole", "OLD0100")));
  proxy_->BuildReports(imported);
  // The proxy keeps the very list it was given and now owns it, so the test must not delete it.
  // The pointer stays usable only until the next BuildReports call below replaces the list.
  EXPECT_EQ(proxy_->TakeRecordList(false), imported);
  EXPECT_EQ(imported->GetHead()->GetComponentList()->GetCount(), 0);  // feet freed
  EXPECT_EQ(FootNumbers(proxy_->TakeReportList(false)), (std::vector<int32_t>{1, 2}));

  proxy_->BuildReports(nullptr);
  ASSERT_NE(proxy_->TakeRecordList(false), nullptr);
  EXPECT_EQ(proxy_->TakeRecordList(false)->GetCount(), 0);
  EXPECT_EQ(proxy_->TakeReportList(false)->Count(), 0);
}

}  // namespace
