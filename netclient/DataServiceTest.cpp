// The tasks of the record search and the record writes end to end: the
// executor against the test data service and its client database.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "netclient/CustomerTasks.h"
#include "netclient/FootReportTasks.h"
#include "netclient/RecordWriteTasks.h"
#include "netclient/RemoteTaskExecutor.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/StatusTasks.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ByteImage.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/RecordFixtures.h"

namespace {

using corvane_test::Bytes;

// One customer to store. The number of insertion times decides how many feet it gets, and the
// times themselves are what the time search and the address check look at.
struct Stored {
  const char* id;
  const char* last;
  const char* first;
  std::vector<int32_t> insertTimes;  // one foot each
};

// The values are chosen for the searches: "DOE" begins two identifiers, "Roe" is the last name of
// one customer, and the insertion times rise by 100 so that a time between two of them splits the
// feet.
const Stored kRecords[] = {
    {"DOE01", "Doe", "John", {1700000100, 1700000200}},
    {"DOE02", "Doe", "Jane", {1700000300}},
    {"ROE01", "Roe", "Ann", {1700000400}},
};

// Fills the service's database before each test and gives the tests two ways to run a task: Run
// keeps executor and task for inspection, Fetch uses its own and leaves those of Run alone.
class DataService : public corvane_test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The seed runs on across customers, so each foot has its own content. The second foot of
    // DOE01 gets seed 2, and the report test expects its date to be 1700000002.
    int seed = 1;
    for (const Stored& s : kRecords) {
      CCustomer customer(fixtures::ClientFields(s.last, s.first, s.id));
      ASSERT_EQ(Db().InsertCustomer(customer), 0);
      for (int32_t time : s.insertTimes) {
        auto foot = fixtures::FullFoot(s.id, seed++);
        // The foot number is passed as 0; the tests expect the stored feet of each customer to be
        // numbered from 1.
        CFootDateNumber date(foot->GetDate(), time, s.id, 0);
        ASSERT_EQ(Db().InsertFoot(*foot, date), 0);
      }
    }
  }

  CClientDatabase& Db() { return Service().Database(); }

  // Runs the task; answers the executor's result and keeps its text. The
  // task lives until the next run.
  int Run(CSocketTask* task) {
    // Replacing the executor ends the previous one and its task, so a task pointer from an earlier
    // Run must not be used after this line.
    executor_ = std::make_unique<CRemoteTaskExecutor>();
    const int result = executor_->DoTask(task, nullptr);
    text_ = executor_->GetResultString();
    return result;
  }

  // The customer with its feet, fetched through the service (null when none).
  std::unique_ptr<CCustomer> Fetch(const char* id) {
    auto* task = new CCustomerByIdWithFeetTask(id);
    CRemoteTaskExecutor executor;
    // A failed task and a missing customer both come back as null; a test that must tell them
    // apart has to run the task itself, as the check for NOBODY does.
    if (executor.DoTask(task, nullptr) != CRemoteTaskExecutor::kSucceeded) return nullptr;
    CSmartByteRecordList* list = task->GetRecordList();
    if (list == nullptr || list->GetCount() != 1) return nullptr;
    // RemoveHead takes the customer out of the list, so it outlives the task and the local
    // executor, and the caller owns it.
    return std::unique_ptr<CCustomer>(static_cast<CCustomer*>(list->RemoveHead()));
  }

  std::unique_ptr<CRemoteTaskExecutor> executor_;
  CString text_;
};

// A null list gives no identifiers, just as an empty one does, so a comparison with an empty
// vector does not show which it was.
std::vector<std::string> Ids(CSmartByteRecordList* records) {
  std::vector<std::string> ids;
  if (records == nullptr) return ids;
  for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) ids.push_back(records->GetNext(pos)->GetIDString());
  return ids;
}

// Flattens the record with its components into a new array. The tests make a fresh one for each
// task and neither reuse nor free it after handing it over.
unsigned char* TreeArray(CByteRecord& record, unsigned long& size) { return record.GetCompleteBuffer(size); }

TEST_F(DataService, FootReportSearchesByIdNameAndTime) {
  struct Case {
    const char* name;
    CFootReportTask* task;
    unsigned short reportType;
    std::vector<int32_t> footNumbers;
    std::vector<std::string> customers;
  };
  // Identifiers match by their beginning: "DOE" finds feet 1 and 2 of DOE01 and foot 1 of DOE02,
  // hence three reports but two customers. The time 1700000250 leaves just the feet inserted at
  // 1700000300 and 1700000400. The last case sends the older code 39 and expects the other report
  // type.
  const Case cases[] = {
      {"by id (85)", new CFootReportByIDTask("DOE", true), 11104, {1, 2, 1}, {"DOE01", "DOE02"}},
      {"by name (87)", new CFootReportByNameTask("Doe, Jane", ""), 11104, {1}, {"DOE02"}},
      {"by last name (87)", new CFootReportByNameTask("Roe", ""), 11104, {1}, {"ROE01"}},
      {"by time (86)", new CFootReportByTimeTask(1700000250, true), 11104, {1, 1}, {"DOE02", "ROE01"}},
      {"by id, old form (39)", new CFootReportByIDTask("ROE"), 10032, {1}, {"ROE01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The executor lives to the end of the loop body, because the task is still read after DoTask.
    CRemoteTaskExecutor executor;
    ASSERT_EQ(executor.DoTask(c.task, nullptr), CRemoteTaskExecutor::kSucceeded);
    EXPECT_EQ(executor.GetResultString(), std::to_string(c.footNumbers.size()) + " record(s) received");
    // Stealing passes both lists to the test, so the unique pointers delete them and the task's
    // destructor lets them go.
    std::unique_ptr<CSmartBufferReportList> reports(c.task->StealReportList());
    std::unique_ptr<CSmartByteRecordList> customers(c.task->StealRecordList());
    std::vector<int32_t> numbers;
    for (POSITION pos = reports->HeadPosition(); pos != nullptr;) {
      CBufferReport* report = reports->RetrieveNext(pos);
      EXPECT_EQ(report->GetTypeId(), c.reportType);
      numbers.push_back(static_cast<CClientFootReport*>(report)->GetFootNumber());
    }
    EXPECT_EQ(numbers, c.footNumbers);
    EXPECT_EQ(Ids(customers.get()), c.customers);
    EXPECT_FALSE(c.task->ReturnBufferAtMax());
  }
}

TEST_F(DataService, ReportsCarryTheStoredFieldsAndLatestInsertion) {
  auto* task = new CFootReportByIDTask("DOE01", true);
  ASSERT_EQ(Run(task), CRemoteTaskExecutor::kSucceeded);
  // The tail is the second foot of DOE01, the one inserted at 1700000200.
  auto* report = static_cast<CClientFootReportEx*>(task->GetReportList()->RetrieveTail());
  EXPECT_EQ(report->GetLast(), "Doe");
  EXPECT_EQ(report->GetFirst(), "John");
  EXPECT_EQ(report->GetCovering(), "Leather");
  EXPECT_EQ(report->GetStyle(), "Sport");
  EXPECT_EQ(report->GetInsertDate(), 1700000200);
  EXPECT_EQ(report->GetDate(), 1700000002);
  EXPECT_EQ(report->GetFootComment().size(), 200u);
  auto* customer = static_cast<CCustomer*>(task->GetRecordList()->GetHead());
  // The customer made from the reports carries the later of its two insertion times, 1700000100
  // and 1700000200, as text in the address field.
  EXPECT_EQ(customer->GetAddress(), "1700000200");
}

TEST_F(DataService, ResultLimitAnswersAtMax) {
  // Three feet match "DOE", so a limit of 2 cuts the answer; the task still succeeds and reports
  // the cut through ReturnBufferAtMax.
  Service().SetResultLimit(2);
  auto* task = new CFootReportByIDTask("DOE", true);
  ASSERT_EQ(Run(task), CRemoteTaskExecutor::kSucceeded);
  EXPECT_TRUE(task->ReturnBufferAtMax());
  EXPECT_EQ(task->GetReportList()->Count(), 2);
}

TEST_F(DataService, CustomerSearchesInTheServerForm) {
  // The phone search expects all three customers, as the fixtures give them the same number. "XYZ"
  // matches nobody and must still succeed, with the text "0 record(s) for XYZ".
  const std::pair<CClientByIDTask*, std::vector<std::string>> cases[] = {
      {new CClientByIDTask("DOE"), {"DOE01", "DOE02"}},
      {new CClientByNameTask("Roe, Ann"), {"ROE01"}},
      {new CClientByPhoneTask("555-0100"), {"DOE01", "DOE02", "ROE01"}},
      {new CClientByIDTask("XYZ"), {}},
  };
  for (const auto& [task, ids] : cases) {
    CRemoteTaskExecutor executor;
    ASSERT_EQ(executor.DoTask(task, nullptr), CRemoteTaskExecutor::kSucceeded) << task->GetSearchText();
    EXPECT_EQ(Ids(task->GetRecordList()), ids) << task->GetSearchText();
    EXPECT_EQ(executor.GetResultString(), std::to_string(ids.size()) + " record(s) for " + task->GetSearchText());
  }
}

TEST_F(DataService, FetchesACustomerWithFullFeet) {
  std::unique_ptr<CCustomer> customer = Fetch("DOE01");
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->GetLastName(), "Doe");
  CSmartByteRecordList* feet = customer->GetComponentList();
  ASSERT_EQ(feet->GetCount(), 2);

  // The same feet are read straight from the database, past the service, as the reference for the
  // comparison below.
  CAllFeetByIdSearch byId("DOE01");
  CSmartByteRecordList stored;
  Db().RetrieveMatchingFeetWithComponents(byId, stored);
  ASSERT_EQ(stored.GetCount(), 2);
  POSITION s = stored.GetHeadPosition();
  // Both lists are walked in step. The two count checks above keep the second position from
  // running out, and the comparison relies on both sides giving the feet in the same order.
  for (POSITION pos = feet->GetHeadPosition(); pos != nullptr;) {
    auto* fetched = static_cast<CFoot*>(feet->GetNext(pos));
    auto* local = static_cast<CFoot*>(stored.GetNext(s));
    // A foot from the service carries its number there as the remote number too, which the
    // database's own copy lacks; the loop sets it on that copy before comparing whole trees.
    EXPECT_EQ(fetched->GetRemoteFootNumber(), fetched->GetLocalFootNumber());
    // Apart from the remote number, the very foot the database holds.
    local->SetRemoteFootNumber(local->GetLocalFootNumber());
    EXPECT_EQ(fixtures::TreeOf(*fetched), fixtures::TreeOf(*local));
    EXPECT_EQ(fetched->GetCommentString().size(), 200u);
  }
  // An unknown customer is an empty answer, not a failure.
  auto* none = new CCustomerByIdWithFeetTask("NOBODY");
  EXPECT_EQ(Run(none), CRemoteTaskExecutor::kSucceeded);
  // The list must exist and be empty, which Fetch could not show since it answers null here.
  EXPECT_EQ(none->GetRecordList()->GetCount(), 0);
}

// The steps build on each other: NEW01 is stored with foot 1, changed, given foot 2, and then
// loses foot 1. Moving or dropping a step changes the numbers and counts expected later.
TEST_F(DataService, AddUpdateAndDeleteRecords) {
  // Add a customer with one foot.
  auto added = fixtures::CustomerWithFeet("New", "Nia", "NEW01", 1);
  unsigned long size = 0;
  unsigned char* tree = TreeArray(*added, size);
  ASSERT_EQ(Run(new CAddNewRecordTask(tree, size)), CRemoteTaskExecutor::kSucceeded);
  // The count covers the whole tree: one customer and one foot.
  EXPECT_EQ(text_, "2 record(s) stored");
  // Adding it again is refused and stores nothing.
  tree = TreeArray(*added, size);
  EXPECT_EQ(Run(new CAddNewRecordTask(tree, size)), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(text_, "Server was unable to perform task");
  std::unique_ptr<CCustomer> fetched = Fetch("NEW01");
  ASSERT_NE(fetched, nullptr);
  // Still one foot, so the refused second add did not append a copy.
  ASSERT_EQ(fetched->GetComponentList()->GetCount(), 1);

  // Update the customer and its foot.
  fetched->SetCovering("Cork");
  // The change is made on the fetched tree, so the foot goes back with the number the service gave
  // it.
  static_cast<CFoot*>(fetched->GetComponentList()->GetHead())->SetThickness(55);
  tree = TreeArray(*fetched, size);
  ASSERT_EQ(Run(new CUpdateRecordTask(tree, size)), CRemoteTaskExecutor::kSucceeded);
  fetched = Fetch("NEW01");
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->GetCovering(), "Cork");
  EXPECT_EQ(static_cast<CFoot*>(fetched->GetComponentList()->GetHead())->GetThickness(), 55);

  // Add a second foot: the reply names its number.
  auto foot = fixtures::FullFoot("NEW01", 9);
  // Here the foot alone is the tree; its customer is named by the identifier it was made with.
  tree = TreeArray(*foot, size);
  auto* addFoot = new CAddNewFootTask(tree, size);
  ASSERT_EQ(Run(addFoot), CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(text_, "Feet stored");
  // Foot 1 is taken, so the new foot becomes 2.
  EXPECT_EQ(addFoot->GetIds(), (CIdList{2}));

  // Delete the first foot; deleting it again is refused.
  const auto deletion = [] {
    // The key is nine bytes: the foot number 1 in four bytes, then the five characters of "NEW01"
    // without a terminator.
    Bytes key(4 + 5);
    byteimage::PutI32(key.data(), 1);
    std::memcpy(key.data() + 4, "NEW01", 5);
    // The task is given a new[] array of its own, as the vector ends with the lambda. Each call
    // builds a new task because Run does not keep the earlier one.
    auto* bytes = new unsigned char[key.size()];
    std::memcpy(bytes, key.data(), key.size());
    return new CDeleteFootTask(bytes, static_cast<unsigned long>(key.size()));
  };
  ASSERT_EQ(Run(deletion()), CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(text_, "Foot deleted");
  EXPECT_EQ(Run(deletion()), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(text_, "no results from Server");
  fetched = Fetch("NEW01");
  ASSERT_NE(fetched, nullptr);
  ASSERT_EQ(fetched->GetComponentList()->GetCount(), 1);
  // The remaining foot keeps number 2; deleting foot 1 does not renumber it.
  EXPECT_EQ(static_cast<CFoot*>(fetched->GetComponentList()->GetHead())->GetLocalFootNumber(), 2);

  // A customer update for a customer the service does not have is refused.
  CCustomer stranger(fixtures::ClientFields("Nobody", "No", "NOBODY"));
  tree = TreeArray(stranger, size);
  EXPECT_EQ(Run(new CUpdateCustomerTask(tree, size)), CRemoteTaskExecutor::kFailed);
}

// A write or status reply may carry a text as long as a reply: the
// executor's text, which reaches a message, shows a screenful of it; the
// task keeps it whole.
TEST_F(DataService, LongReplyTextsAreShownCutAndKeptWhole) {
  std::string text(200000, 'x');
  // Every seventh character is a changing letter, starting with 'a', 'h' and 'o', so a text cut or
  // shifted at the wrong place does not compare equal as a plain run of 'x' could.
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
  // The shown form is the first 1000 characters and three dots, 1003 in all.
  const std::string shown = text.substr(0, 1000) + "...";
  struct Case {
    uint16_t code;
    CSocketTask* task;
  } cases[] = {
      {34, new CAddNewRecordTask(new unsigned char[1]{0}, 1)},
      {53, new CDeleteFootTask(new unsigned char[1]{0}, 1)},
      {58, new CSetFabStatusTask("A12", 1, 2, "note")},
      {240, new CPingTask()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The scripted reply stands in for the service's own answer to that code, so the one-byte
    // payloads of the tasks above need not be valid records.
    Service().ScriptReply(c.code, corvane_test::BuildReply(64, "", Bytes(text.begin(), text.end())));
    EXPECT_EQ(Run(c.task), CRemoteTaskExecutor::kSucceeded);
    EXPECT_EQ(text_, shown);
    EXPECT_EQ(c.task->GetInfoString(), text);
  }
  // A text of the limit is shown as it is.
  Service().ScriptReply(240, corvane_test::BuildReply(64, "", Bytes(text.begin(), text.begin() + 1000)));
  EXPECT_EQ(Run(new CPingTask()), CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(text_, text.substr(0, 1000));
}

}  // namespace
