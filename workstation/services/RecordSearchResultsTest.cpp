// The record search's results without a window: joining customers with
// their reports (text order, first customer of an id, reports without a
// customer, records and reports of other kinds), the customers' updates from
// their reports, the sort keys, taking a store's lists twice and removing.

#include "workstation/services/RecordSearchResults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"
#include "workstation/services/DatabaseProxy.h"

namespace {

using Results = CRecordSearchResults;

// Builds a customer from the shared fixture fields, whose style "Sport" and density "Medium" the
// tests below expect when no report changes them. The caller owns the result until a list takes
// it.
CCustomer* NewCustomer(const char* id, const char* last, const char* first, short shoeSize = 8) {
  db_Client fields = fixtures::ClientFields(last, first, id);
  fields.ShoeSize = shoeSize;
  return new CCustomer(fields);
}

db_ClientFootInfo FootInfo(const char* id, short side, short size, short sex, int32_t date, const char* density) {
  // Zeroing first gives every field not set below a known value; snprintf then cuts an overlong id
  // or density to its field and terminates it.
  db_ClientFootInfo info{};
  std::snprintf(info.id, sizeof info.id, "%s", id);
  std::snprintf(info.density, sizeof info.density, "%s", density);
  info.foot = side;
  info.shoeSize = size;
  info.sex = sex;
  info.date = date;
  return info;
}

// An extended report, which carries a style.
CClientFootReport* NewReport(const char* id, short side, short size, short sex = 0, int32_t date = 0,
                             const char* density = "Firm", const char* style = "Walk") {
  // The defaults matter to the expected texts: sex 0 prints as "M", and date 0 is the first second
  // of 1970.
  db_ClientFootInfo info = FootInfo(id, side, size, sex, date, density);
  auto* report = new CClientFootReportEx(info);
  report->SetStyle(style);
  return report;
}

// A plain report, which carries no style.
CClientFootReport* NewPlainReport(const char* id, short size, const char* density) {
  db_ClientFootInfo info = FootInfo(id, 0, size, 0, 0, density);
  return new CClientFootReport(info);
}

// A store that hands the lists it was given.
class ListProxy : public CDatabaseProxy {
 public:
  // Ownership of both lists passes to the store, which holds them until TakeFrom collects them.
  void Give(CSmartByteRecordList* records, CSmartBufferReportList* reports) {
    records_.reset(records);
    reports_.reset(reports);
  }
  // The searches are stubs that fetch nothing, since the tests place the lists through Give.
  bool SearchById(const CString&) override { return true; }
  bool SearchByName(const CString&) override { return true; }
  bool SearchByTime(long) override { return true; }
  CCustomer* RetrieveCustomerWithFeet(const CString&, CWnd*) override { return nullptr; }
};

class RecordSearchResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctime_r prints local time, so the zone is pinned to UTC to make the expected date texts hold
    // on any machine; tzset makes the C library read the variable again.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }

  // The results of one store answer.
  void Take(CSmartByteRecordList* records, CSmartBufferReportList* reports) {
    // Giving and taking go together, so the lists a test passes in belong to results_ afterwards
    // and the test must not delete them.
    proxy_.Give(records, reports);
    results_.TakeFrom(proxy_);
  }
  static std::vector<std::string> IdsOf(const std::vector<Results::ShownCustomer>& shown) {
    std::vector<std::string> ids;
    for (const Results::ShownCustomer& customer : shown) ids.push_back(customer.customer->GetIDString());
    return ids;
  }

  ListProxy proxy_;
  Results results_;
};

TEST_F(RecordSearchResultsTest, JoinsEachReportToTheFirstCustomerOfItsIdInTextOrder) {
  auto* records = new CSmartByteRecordList();
  // Added out of text order on purpose, so that the expected a1, A9, A9, B7 can come from the sort
  // alone.
  records->AddTail(NewCustomer("B7", "Lee", "Al"));
  records->AddTail(NewCustomer("A9", "Lee", "Bo"));
  CCustomer* twin = NewCustomer("A9", "Lee", "Bo");  // the same text: after the first
  records->AddTail(twin);
  records->AddTail(NewCustomer("a1", "Ray", "Cy"));  // case ignored: before "A9"
  records->AddTail(fixtures::FullFoot("A9", 1).release());  // not a customer
  auto* reports = new CSmartBufferReportList();
  reports->AddAtTail(NewReport("A9", 0, 10, 1, 0));
  // No customer has this id, so the report must be skipped in the join yet still counted in the
  // list.
  reports->AddAtTail(NewReport("GONE", 1, 9));
  db_FootStatus status{};
  std::snprintf(status.id, sizeof status.id, "A9");
  reports->AddAtTail(new CFootStatusReport(status));  // not a foot report
  // 86400 seconds are one day, hence "Jan  2" in the text. Being the last report of A9, it also
  // decides the style and density shown.
  reports->AddAtTail(NewReport("A9", 1, 11, 1, 86400, "Soft", "Dress"));
  Take(records, reports);

  const std::vector<Results::ShownCustomer> shown = results_.Join();
  // Ignoring case, "a1" precedes "A9" because '1' is below '9'. The two A9 texts are equal, so the
  // stable sort keeps their list order and the twin comes second.
  ASSERT_EQ(IdsOf(shown), (std::vector<std::string>{"a1", "A9", "A9", "B7"}));
  EXPECT_EQ(shown[2].customer, twin);
  EXPECT_EQ(shown[0].text, "a1  Ray, Cy");
  EXPECT_EQ(shown[1].text, "A9  Lee, Bo  Dress Soft") << "style and density of the last report";
  EXPECT_EQ(shown[2].text, "A9  Lee, Bo");
  EXPECT_EQ(shown[3].text, "B7  Lee, Al");
  ASSERT_EQ(shown[1].reports.size(), 2u);
  // ctime pads the day to two places, which explains the double space before a one-digit day.
  EXPECT_EQ(shown[1].reports[0].text, "Thu Jan  1 00:00:00 1970 L 10 F");
  EXPECT_EQ(shown[1].reports[1].text, "Fri Jan  2 00:00:00 1970 R 11 F");
  EXPECT_TRUE(shown[0].reports.empty() && shown[2].reports.empty() && shown[3].reports.empty());
  // Three foot reports and the foot status make 4: the join skips entries without taking them out.
  EXPECT_EQ(results_.GetReports()->Count(), 4) << "unshown reports stay in the list";
  EXPECT_EQ(results_.GetRecords()->GetCount(), 5);
}

TEST_F(RecordSearchResultsTest, ReportsUpdateTheirCustomersSizeStyleAndDensity) {
  struct Case {
    const char* what;
    short shoeSize;
    std::vector<short> reportSizes;  // extended reports, "Walk" "Firm"
    short expectedSize;
  };
  // The sizes trace the update rule: 0 takes 9 and then 7, 8 ignores 9 and drops to 7, 8 stays
  // below both 9 and 10, and without reports even 0 is kept.
  const Case cases[] = {
      {"no size: the smallest report", 0, {9, 7}, 7},
      {"a smaller report", 8, {9, 7}, 7},
      {"only larger reports", 8, {9, 10}, 8},
      {"no report: unchanged", 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* records = new CSmartByteRecordList();
    records->AddTail(NewCustomer("C1", "Doe", "Jo", c.shoeSize));
    auto* reports = new CSmartBufferReportList();
    for (short size : c.reportSizes) reports->AddAtTail(NewReport("C1", 0, size));
    // Without this, Take would append to the lists of the previous case, and the check for exactly
    // one customer would fail.
    results_.Clear();
    Take(records, reports);
    const std::vector<Results::ShownCustomer> shown = results_.Join();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].customer->GetShoeSize(), c.expectedSize);
    // The fixture's own style and density show through when there was no report to replace them.
    EXPECT_EQ(shown[0].customer->GetStyle(), c.reportSizes.empty() ? "Sport" : "Walk");
    EXPECT_EQ(shown[0].customer->GetDensity(), c.reportSizes.empty() ? "Medium" : "Firm");
  }

  // A plain report has no style: the customer keeps its own.
  auto* records = new CSmartByteRecordList();
  records->AddTail(NewCustomer("C1", "Doe", "Jo"));
  auto* reports = new CSmartBufferReportList();
  // Size 6 is below the customer's default 8, so a plain report still lowers the size and sets the
  // density; just the style is beyond it.
  reports->AddAtTail(NewPlainReport("C1", 6, "Soft"));
  results_.Clear();
  Take(records, reports);
  const std::vector<Results::ShownCustomer> shown = results_.Join();
  EXPECT_EQ(shown[0].text, "C1  Doe, Jo  Sport Soft");
  EXPECT_EQ(shown[0].customer->GetShoeSize(), 6);
}

TEST_F(RecordSearchResultsTest, SortOrderOfEveryKeyKeepsEqualCustomersInOrder) {
  // Keeps the customers alive while SortOrder works on bare pointers, which it does not own.
  std::vector<std::unique_ptr<CCustomer>> owned;
  auto add = [&](const char* id, const char* last, short size, const char* style, const char* density) {
    owned.emplace_back(NewCustomer(id, last, "X", size));
    owned.back()->SetStyle(style);
    owned.back()->SetDensity(density);
  };
  // The mixed case is deliberate: compared byte by byte, "lab02" would fall after "LAB03" and
  // "walk" after "Walk". The expected orders hold only if case is ignored and ties keep the order
  // of these calls.
  add("lab02", "doe", 7, "Dress", "Soft");
  add("LAB01", "Doe", 8, "walk", "Firm");
  add("LAB03", "Roe", 8, "Sport", "medium");
  add("LAB00", "Doe", 9, "Walk", "Soft");
  std::vector<const CCustomer*> customers;
  for (const auto& customer : owned) customers.push_back(customer.get());

  struct Case {
    const char* key;
    int value;
    std::vector<std::size_t> order;
  };
  // Each order lists positions in the sequence of the add calls. Key 2 belongs to no sort
  // constant, so it must give the same order as the id.
  const Case cases[] = {
      {"ID", Results::kSortById, {3, 1, 0, 2}},               // LAB00, LAB01, lab02, LAB03
      {"Last Name", Results::kSortByLastName, {0, 1, 3, 2}},  // doe, Doe, Doe as they stood, Roe
      {"Style", Results::kSortByStyle, {0, 2, 1, 3}},         // Dress, Sport, walk, Walk
      {"Density", Results::kSortByDensity, {1, 2, 0, 3}},     // Firm, medium, Soft, Soft
      {"Size", Results::kSortBySize, {0, 1, 2, 3}},           // 7, 8, 8, 9
      {"unknown: ID", 2, {3, 1, 0, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Results::SortOrder(customers, c.value), c.order) << c.key;
  }
  EXPECT_TRUE(Results::SortOrder({}, Results::kSortBySize).empty());
}

TEST_F(RecordSearchResultsTest, ASecondStoreAnswerIsAppendedAndRemovalsDeleteWhatTheListsOwn) {
  // Nothing was taken into this one, so both of its lists are null and each call must cope with
  // that.
  Results empty;
  empty.RemoveReport(nullptr);  // nothing taken yet: nothing to remove
  empty.RemoveCustomer(nullptr);
  EXPECT_TRUE(empty.Join().empty());

  auto* records = new CSmartByteRecordList();
  records->AddTail(NewCustomer("B1", "Bay", "Al"));
  auto* reports = new CSmartBufferReportList();
  reports->AddAtTail(NewReport("B1", 0, 9));
  Take(records, reports);
  // The pointers can be reused because the first pair of lists already belongs to results_.
  records = new CSmartByteRecordList();
  records->AddTail(NewCustomer("A1", "Ash", "Bo"));
  reports = new CSmartBufferReportList();
  reports->AddAtTail(NewReport("A1", 1, 8));
  reports->AddAtTail(NewReport("B1", 1, 7));
  // The results already hold lists, so this call goes through the appending branch of TakeFrom.
  Take(records, reports);
  EXPECT_EQ(proxy_.TakeRecordList(false), nullptr) << "the results took the lists";

  std::vector<Results::ShownCustomer> shown = results_.Join();
  // A1 arrived with the second answer but leads, since the join sorts by text and not by arrival.
  ASSERT_EQ(IdsOf(shown), (std::vector<std::string>{"A1", "B1"}));
  EXPECT_EQ(shown[1].reports.size(), 2u) << "reports of both answers join";
  EXPECT_EQ(results_.GetReports()->Count(), 3);

  // Both pointers come from the same join. Removing a report leaves the customers in place, so
  // shown[0] is still valid for the next call; after that the join is run again rather than
  // reading the old entries.
  results_.RemoveReport(shown[1].reports[0].report);
  results_.RemoveCustomer(shown[0].customer);
  shown = results_.Join();
  ASSERT_EQ(IdsOf(shown), (std::vector<std::string>{"B1"}));
  ASSERT_EQ(shown[0].reports.size(), 1u);
  // What remains of B1 is the report from the second answer: foot 1 gives "R", and the default sex
  // 0 gives "M".
  EXPECT_EQ(shown[0].reports[0].text, "Thu Jan  1 00:00:00 1970 R 7 M");
  // Three reports less the removed one leave 2, one of which no longer has a customer to be shown
  // under.
  EXPECT_EQ(results_.GetReports()->Count(), 2) << "A1's report stays until it is removed";

  // A list that does not own its records leaves the customer to its owner.
  const std::unique_ptr<CCustomer> kept(shown[0].customer);
  results_.GetRecords()->SetDelete(false);
  results_.RemoveCustomer(kept.get());
  EXPECT_EQ(results_.GetRecords()->GetCount(), 0);
  results_.Clear();
  EXPECT_EQ(results_.GetRecords(), nullptr);
  EXPECT_EQ(results_.GetReports(), nullptr);
}

}  // namespace
