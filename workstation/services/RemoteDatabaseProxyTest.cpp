// The remote proxy, the executor of the dialogs and the service ping against
// the test data service on 127.0.0.1.

#include "workstation/services/RemoteDatabaseProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FootCustomerStruct.h"
#include "netclient/ProtocolHeader.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/StatusTasks.h"
#include "netclient/TestLoopback.h"
#include "netclient/TestScriptedPeer.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/RecordFixtures.h"
#include "workstation/services/ProxyTestLists.h"
#include "workstation/services/RemoteTaskExecutorMC.h"
#include "workstation/services/WaitCursor.h"

namespace {

using corvane_test::Bytes;

using proxy_test::FootNumbers;
using proxy_test::Ids;

// The base SetUp runs first, since the inserts need the service's database. The expected lists in
// the tests follow from this stock.
class RemoteProxy : public corvane_test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Two customers share the identifier prefix DOE and have two feet and one; ROE01 has none. The
    // times rise from foot to foot, so a time between two of them splits the stock.
    const struct {
      const char* id;
      const char* last;
      const char* first;
      std::vector<int32_t> insertTimes;
    } stored[] = {
        {"DOE01", "Doe", "John", {1700000100, 1700000200}},
        {"DOE02", "Doe", "Jane", {1700000300}},
        {"ROE01", "Roe", "Ann", {}},
    };
    int seed = 1;
    for (const auto& s : stored) {
      CCustomer customer(fixtures::ClientFields(s.last, s.first, s.id));
      ASSERT_EQ(Service().Database().InsertCustomer(customer), 0);
      for (int32_t time : s.insertTimes) {
        // The seed runs on across customers: 1 and 2 for DOE01, 3 for DOE02. The foot numbers
        // expected by the tests start at 1 again for each customer.
        auto foot = fixtures::FullFoot(s.id, seed++);
        CFootDateNumber date(foot->GetDate(), time, s.id, 0);
        ASSERT_EQ(Service().Database().InsertFoot(*foot, date), 0);
      }
    }
  }

  // The task code of the last request the service received.
  int LastTaskCode() {
    // The code lies in bytes 4 and 5, low byte first: 240 arrives as 240, 0 and gives 240 + (0 <<
    // 8). A request shorter than 6 bytes gives -1, which matches none of the expected codes.
    const Bytes request = Service().LastRequest();
    return request.size() < 6 ? -1 : request[4] | (request[5] << 8);
  }

  CRemoteDatabaseProxy proxy_;
};

TEST_F(RemoteProxy, SearchesRunReportTasksByIdNameAndTime) {
  struct Case {
    const char* what;
    std::function<bool(CRemoteDatabaseProxy&)> search;
    int code;
    std::vector<std::string> customers;
    std::vector<int32_t> feet;
  };
  // By time, 1700000150 leaves out DOE01's first foot at 1700000100 and keeps its second and the
  // one of DOE02, hence feet 2 and 1. The last case shows that a search without hits still
  // succeeds, with empty lists.
  const Case cases[] = {
      {"by id", [](CRemoteDatabaseProxy& p) { return p.SearchById("DOE"); }, 85, {"DOE01", "DOE02"}, {1, 2, 1}},
      {"by name", [](CRemoteDatabaseProxy& p) { return p.SearchByName("Doe, Jane"); }, 87, {"DOE02"}, {1}},
      {"by time", [](CRemoteDatabaseProxy& p) { return p.SearchByTime(1700000150); }, 86, {"DOE01", "DOE02"},
       {2, 1}},
      {"nothing", [](CRemoteDatabaseProxy& p) { return p.SearchById("XYZ"); }, 85, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.search(proxy_));
    EXPECT_EQ(LastTaskCode(), c.code);
    EXPECT_EQ(Ids(proxy_.TakeRecordList(false)), c.customers);
    EXPECT_EQ(FootNumbers(proxy_.TakeReportList(false)), c.feet);
    // The text counts feet, not customers: the search by id finds two customers and reports 3
    // records.
    EXPECT_EQ(proxy_.GetErrorText(), std::to_string(c.feet.size()) + " record(s) received");
    EXPECT_FALSE(proxy_.IsAtMax());
  }
}

TEST_F(RemoteProxy, AtMaxAndFailedRunsKeepTheListsAndTheText) {
  // Three feet match DOE, so a limit of 2 cuts the result after DOE01's feet 1 and 2 and raises
  // the at-max flag.
  Service().SetResultLimit(2);
  ASSERT_TRUE(proxy_.SearchById("DOE"));
  EXPECT_TRUE(proxy_.IsAtMax());
  CSmartBufferReportList* reports = proxy_.TakeReportList(false);
  CSmartByteRecordList* records = proxy_.TakeRecordList(false);
  EXPECT_EQ(FootNumbers(reports), (std::vector<int32_t>{1, 2}));

  // A refused search leaves both lists; the error text is the executor's.
  Service().ScriptReply(87, corvane_test::BuildReply(corvane_test::kReplyRefused, "busy", {}));
  // The name search sends code 87 and so meets the scripted refusal. The refusal's own text, busy,
  // does not reach the caller, and the at-max flag falls although the old lists stay.
  EXPECT_FALSE(proxy_.SearchByName("Doe"));
  EXPECT_EQ(proxy_.TakeReportList(false), reports);
  EXPECT_EQ(proxy_.TakeRecordList(false), records);
  EXPECT_EQ(proxy_.GetErrorText(), "no results from Server");
  EXPECT_FALSE(proxy_.IsAtMax());

  proxy_.Reset();
  EXPECT_EQ(proxy_.TakeReportList(false), nullptr);
  EXPECT_EQ(proxy_.GetErrorText(), "");
}

TEST_F(RemoteProxy, FetchesACustomerWithFeetAndBuildsItems) {
  std::unique_ptr<CCustomer> customer(proxy_.RetrieveCustomerWithFeet("DOE01", nullptr));
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(LastTaskCode(), 38);
  ASSERT_EQ(customer->GetComponentList()->GetCount(), 2);
  EXPECT_EQ(proxy_.RetrieveCustomerWithFeet("NOBODY", nullptr), nullptr);

  CSmartMapStringToLongArray selection;
  // Foot 9 is not stored, so of the three selected feet just DOE01's foot 2 becomes an item.
  // Missing feet are passed over without failing the rest.
  selection.Insert("DOE01", new CLongArray{2, 9});
  selection.Insert("ROE01", new CLongArray{1});  // a customer without feet
  CSmartFootCustomerStructList items;
  proxy_.BuildFootCustomerList(selection, items, nullptr);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.RetrieveHead()->GetFoot()->GetRemoteFootNumber(), 2);
  EXPECT_EQ(items.RetrieveHead()->GetCustomer()->GetIDString(), "DOE01");

  std::unique_ptr<CFoot> foot(proxy_.FindFootByRemoteNumber("DOE01", 1, nullptr));
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(foot->GetLocalFootNumber(), 1);
}

// A fetch wants exactly one customer; a well-formed reply with two is taken as no result rather
// than as the first of them.
TEST_F(RemoteProxy, AFetchAnsweredWithTwoCustomersGivesNone) {
  CSmartByteRecordList two;
  two.AddTail(fixtures::CustomerWithFeet("Doe", "John", "DOE01", 1).release());
  two.AddTail(fixtures::CustomerWithFeet("Doe", "John", "DOE01", 1).release());
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> tree(two.GetBuffer(length));
  ASSERT_NE(tree, nullptr);
  Service().ScriptReply(38, corvane_test::BuildReply(corvane_test::kReplyOK, "", Bytes(tree.get(), tree.get() + length)));
  EXPECT_EQ(proxy_.RetrieveCustomerWithFeet("DOE01", nullptr), nullptr);
  // The service does store foot 1 of DOE01, so null here comes from the scripted reply and not
  // from missing data.
  EXPECT_EQ(proxy_.FindFootByRemoteNumber("DOE01", 1, nullptr), nullptr);
}

class RecordingDisplay : public CWaitCursorDisplay {
 public:
  void Show() override { log += "show "; }
  void Hide() override { log += "hide "; }
  std::string log;
};

using ServicePing = RemoteProxy;

TEST_F(ServicePing, AnswersTheServiceTextUnderTheWaitCursor) {
  RecordingDisplay display;
  CWaitCursorDisplay* previous = CWaitCursorDisplay::Install(&display);
  CString result;
  EXPECT_TRUE(PingDataService(result, nullptr));
  // Install keeps a bare pointer, so the former display goes back before the local one is
  // destroyed. The pings further down then leave the log alone.
  CWaitCursorDisplay::Install(previous);
  EXPECT_EQ(result, "Data service ready");
  EXPECT_EQ(LastTaskCode(), 240);
  EXPECT_EQ(display.log, "show hide ");

  Service().ScriptReply(240, corvane_test::BuildReply(240, "", {'p', 'o', 'n', 'g', ' ', '7'}));
  EXPECT_TRUE(PingDataService(result, nullptr));
  EXPECT_EQ(result, "pong 7");

  // A refusal is still an answer.
  Service().ScriptReply(240, corvane_test::BuildReply(corvane_test::kReplyRefused, "", {}));
  EXPECT_TRUE(PingDataService(result, nullptr));
  EXPECT_EQ(result, "Server not responding");
}

TEST_F(ServicePing, NoServerAndNoLookupPageIsAConnectionError) {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  // The settings are shared by the whole process, so both values are kept and put back at the end.
  // In between there are only EXPECTs, which go on after a failure; an ASSERT would return and
  // skip the restoring.
  const CString url = settings.RetrieveIPURL();
  const CString page = settings.RetrieveIPWebsite();
  settings.SetIPURL("");
  settings.SetIPWebsite("");
  Service().Stop();  // nothing listens at the port any more

  CString result = "untouched";
  EXPECT_FALSE(PingDataService(result, nullptr));
  EXPECT_EQ(result, " Error connecting to Server");
  const CRemoteTaskExecutorMC executor(new CPingTask(), nullptr, false);
  EXPECT_TRUE(executor.HasFailed());
  EXPECT_EQ(executor.GetConnectErrorCode(), -2);

  settings.SetIPURL(url);
  settings.SetIPWebsite(page);
}

TEST_F(ServicePing, AnUnreachableServiceIsLookedUpAndPingedAgain) {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  const CString url = settings.RetrieveIPURL();
  const CString page = settings.RetrieveIPWebsite();
  setenv("no_proxy", "127.0.0.1", 1);  // the page is read over HTTP
  corvane_test::TestScriptedPeer lookup(corvane_test::TestScriptedPeer::RequestEnd::kHttpHead);
  // Placed before the settings change, because a failed ASSERT leaves the test without restoring
  // them.
  ASSERT_TRUE(lookup.Start());
  // The page holds the address, a zero byte and the port in decimal. The zero byte is built as a
  // string of its own, because a C string literal would end there. body.size() counts it, so port
  // 5000 gives a length of 9 + 1 + 4 = 14.
  const std::string body = "127.0.0.1" + std::string(1, '\0') + std::to_string(Service().Port());
  lookup.Script({corvane_test::TextBytes("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                         "\r\n\r\n" + body)});
  settings.SetIPURL("127.0.0.1:" + std::to_string(lookup.Port()));
  settings.SetIPWebsite("/service.txt");
  // The first attempt must fail for the lookup to run, hence a port where nothing listens.
  PointSettingsAt("127.0.0.1", corvane_test::ClosedPort());

  CString result;
  EXPECT_TRUE(PingDataService(result, nullptr));
  EXPECT_EQ(result, "Data service ready");
  EXPECT_EQ(lookup.Exchanges(), 1);
  EXPECT_EQ(settings.RetrieveServerPortNum(), Service().Port());

  settings.SetIPURL(url);
  settings.SetIPWebsite(page);
}

// A header that notes it was used.
class NotingHeader : public CStandardHeader {
 public:
  explicit NotingHeader(bool& used) : used_(used) {}
  unsigned char* GetSendBuffer(CSocketTask& task, unsigned long& length) override {
    used_ = true;
    return CStandardHeader::GetSendBuffer(task, length);
  }

 private:
  bool& used_;
};

TEST_F(ServicePing, ExecutorKeepsTheHeaderATaskBrings) {
  bool used = false;
  auto* task = new CPingTask();
  // The header must be set before the executor is built, since its constructor runs the task at
  // once. The flag is declared first and so outlives the header that refers to it.
  task->SetProtocol(new NotingHeader(used));
  const CRemoteTaskExecutorMC executor(task, nullptr, false);
  EXPECT_FALSE(executor.HasFailed());
  EXPECT_EQ(executor.GetConnectErrorCode(), 0);
  EXPECT_TRUE(used);
  EXPECT_EQ(executor.GetResultString(), "Data service ready");
}

}  // namespace
