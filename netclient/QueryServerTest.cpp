// The query-server tasks through the executor against a scripted query
// server: the frames on the wire and the answers.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "netclient/QueryTasks.h"
#include "netclient/RemoteTaskExecutor.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/TestScriptedPeer.h"

namespace {

using corvane_test::Bytes;
using corvane_test::TestScriptedPeer;
using corvane_test::TextBytes;

// Runs query tasks end to end through CRemoteTaskExecutor against a local peer that plays back
// scripted replies. SetUp starts the peer and then points the query server settings at its port,
// so a task finds it without being given an address. The tests hand a new task to DoTask and
// compare result, error code and text, and where it matters the bytes the peer recorded.
class QueryServer : public corvane_test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(peer_.Start());
    PointQueryServerAt("127.0.0.1", peer_.Port());
  }

  TestScriptedPeer peer_;
};

TEST_F(QueryServer, PrintLabelRequestAndAnswerTravelInQueryFrames) {
  // Reply code 0x40 (64), length 7 with the low byte first, then the seven letters.
  peer_.Script({{0x40, 0x00, 0x07, 0x00, 'p', 'r', 'i', 'n', 't', 'e', 'd'}});
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CQueryPrintLabelTask(CString("L1;L2")), nullptr), CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(executor.GetResultString(), "printed");
  ASSERT_EQ(peer_.Requests().size(), 1u);
  // 0x12 is 18, the label task's code; the length 5 counts the text without a terminator.
  EXPECT_EQ(peer_.Requests()[0], (Bytes{0x12, 0x00, 0x05, 0x00, 'L', '1', ';', 'L', '2'}));
  // The data service was not asked.
  EXPECT_EQ(Service().Exchanges(), 0);
}

TEST_F(QueryServer, AnswersAndRefusalsOfEachTask) {
  struct Case {
    const char* name;
    CSocketTask* task;
    Bytes reply;
    int result;
    const char* text;
  };
  // Ping takes 0xF0 as it takes any code, while 0x13 passes because 19 is the print client task's
  // own. 0x11 is 17, which the label task refuses, and the last reply announces 9 bytes but brings
  // 1, so ReadFrame fails.
  const Case cases[] = {
      {"ping with text", new CPingQueryTask(), {0xF0, 0x00, 0x02, 0x00, 'u', 'p'}, CRemoteTaskExecutor::kSucceeded, "up"},
      {"ping without text", new CPingQueryTask(), {0x40, 0x00, 0x00, 0x00}, CRemoteTaskExecutor::kSucceeded,
       "Server response was interrupted"},
      {"print client", new CQueryGetPrintClientTask("who", true), {0x13, 0x00, 0x03, 0x00, 'P', 'C', '1'},
       CRemoteTaskExecutor::kSucceeded, "PC1"},
      {"print label refused", new CQueryPrintLabelTask(CString("x")), {0x11, 0x00, 0x00, 0x00},
       CRemoteTaskExecutor::kFailed, "Server response was interrupted"},
      {"cut short", new CQueryPrintLabelTask(CString("x")), {0x40, 0x00, 0x09, 0x00, 'a'},
       CRemoteTaskExecutor::kFailed, "Server response was interrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer_.Script({c.reply});
    CRemoteTaskExecutor executor;
    EXPECT_EQ(executor.DoTask(c.task, nullptr), c.result);
    // The failing cases also keep code 0: the exchange itself went through, and the task turned
    // the reply down.
    EXPECT_EQ(executor.GetErrorCode(), 0);
    EXPECT_EQ(executor.GetResultString(), c.text);
  }
}

TEST_F(QueryServer, ATextTooLongForItsFrameIsNeverSent) {
  CRemoteTaskExecutor executor;
  // 0x10000 is 65536 characters, one more than a frame can announce, so GetSendBuffer gives null.
  EXPECT_EQ(executor.DoTask(new CQueryPrintLabelTask(CString(0x10000, 'x')), nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(executor.GetErrorCode(), -4);
  EXPECT_EQ(executor.GetResultString(), "Server not responding");
  // The peer sees the connection end without a byte.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The peer may count the exchange only after DoTask has returned, so the test waits for it
  // instead of reading the count at once.
  while (peer_.Exchanges() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(peer_.Requests().size(), 1u);
  EXPECT_TRUE(peer_.Requests()[0].empty());
}

TEST_F(QueryServer, UnreachableQueryServerAsksTheDataServiceLookupOnce) {
  CApplicationSettings::GetReference().SetQueryServerPortNum(corvane_test::ClosedPort());
  // No lookup page is configured: the lookup fails and nothing is retried.
  CApplicationSettings::GetReference().SetIPURL("");
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CPingQueryTask(), nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(executor.GetErrorCode(), -2);
  EXPECT_EQ(executor.GetResultString(), "Error connecting to Server");
  // The peer is still running, but the settings no longer name its port.
  EXPECT_EQ(peer_.Exchanges(), 0);
}

}  // namespace
