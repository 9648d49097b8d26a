// The event-driven runner of a task against the test data service and a
// scripted query server: complete exchanges, the one lookup and retry, and
// every way an exchange can break.

#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "netclient/QueryTasks.h"
#include "netclient/RecordWriteTasks.h"
#include "netclient/RemoteTaskDlg.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/StatusTasks.h"
#include "netclient/TestScriptedPeer.h"
#include "recorddb/Notifier.h"

namespace {

using corvane_test::Bytes;
using corvane_test::BuildReply;
using corvane_test::ClosedPort;
using corvane_test::Misbehaviour;
using corvane_test::SteeredPing;
using Clock = std::chrono::steady_clock;

// Takes CRemoteTaskDlg through whole exchanges and checks how it ended, its error code and its
// shown text. A test prepares the data service or a scripted peer where needed, gives the dialog a
// new task, which the dialog then owns, and runs DoModal or pumps the events by hand.
// RecordingNotifier installs itself for its lifetime and collects what is reported; nested ones
// must go in reverse order, as each puts back the notifier it found.
class RecordingNotifier : public CNotifier {
 public:
  RecordingNotifier() : previous_(CNotifier::Install(this)) {}
  ~RecordingNotifier() override { CNotifier::Install(previous_); }
  // A copy would put the previous notifier back a second time.
  RecordingNotifier(const RecordingNotifier&) = delete;
  RecordingNotifier& operator=(const RecordingNotifier&) = delete;
  void Notify(Severity severity, const CString& text) override { seen.emplace_back(severity, text); }

  std::vector<std::pair<Severity, CString>> seen;

 private:
  CNotifier* previous_;
};

class RemoteTaskDlg : public corvane_test::ServiceTest {};

TEST_F(RemoteTaskDlg, PingRunsFromTheTimerToTheReply) {
  CRemoteTaskDlg dialog(new CPingTask(), nullptr, true);
  // Taken before the timer is armed, so the measured time cannot come out shorter than the delay.
  const auto start = Clock::now();
  EXPECT_EQ(dialog.DoModal(), CRemoteTaskDlg::IDOK);
  // The exchange starts from the timer, 100 ms after opening.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(CRemoteTaskDlg::kStartDelayMs));
  EXPECT_TRUE(dialog.IsCapturing());
  EXPECT_EQ(dialog.GetErrorCode(), 0);
  EXPECT_EQ(dialog.GetResultString(), "Data service ready");
  // The same request bytes as the blocking executor.
  EXPECT_EQ(Service().LastRequest(), corvane_test::BuildRequest(240, {}));
  EXPECT_EQ(dialog.GetSocket(), nullptr);
}

TEST_F(RemoteTaskDlg, LargeReplyInSlowChunksArrivesWhole) {
  Bytes kept(200000);
  // The pattern repeats every 251 bytes, so a lost or moved piece shows unless its size is a
  // multiple of 251. Losing 7000 bytes would shift the pattern by 223.
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = static_cast<unsigned char>(i % 251);
  Service().ScriptReply(57, BuildReply(64, "", kept));
  Service().SetMisbehaviour(Misbehaviour::kSlowChunks, 7000, 2);
  auto* task = new CRetrieveStatusFlagSetTask();
  CRemoteTaskDlg dialog(task, nullptr, false);
  EXPECT_EQ(dialog.DoModal(), CRemoteTaskDlg::IDOK);
  EXPECT_EQ(dialog.GetResultString(), "Server download successful");
  unsigned long length = 0;
  const unsigned char* bytes = dialog.GetTask()->GetReceivedBuffer(length);
  ASSERT_EQ(length, kept.size());
  EXPECT_EQ(Bytes(bytes, bytes + length), kept);
}

TEST_F(RemoteTaskDlg, ALongReplyTextIsShownCutAndKeptWhole) {
  const std::string text(200000, 'y');
  Service().ScriptReply(240, BuildReply(64, "", Bytes(text.begin(), text.end())));
  CRemoteTaskDlg dialog(new CPingTask(), nullptr, false);
  EXPECT_EQ(dialog.DoModal(), CRemoteTaskDlg::IDOK);
  // The dialog shows the first 1000 characters and three dots, while the task still holds all
  // 200000.
  EXPECT_EQ(dialog.GetResultString(), text.substr(0, 1000) + "...");
  EXPECT_EQ(dialog.GetTask()->GetInfoString(), text);
}

TEST_F(RemoteTaskDlg, QueryTasksKeepTheirOwnFraming) {
  corvane_test::TestScriptedPeer peer;
  ASSERT_TRUE(peer.Start());
  peer.Script({{0x40, 0x00, 0x02, 0x00, 'o', 'k'}});
  PointQueryServerAt("127.0.0.1", peer.Port());
  CRemoteTaskDlg dialog(new CQueryPrintLabelTask(CString("abc")), nullptr, false);
  EXPECT_EQ(dialog.DoModal(), CRemoteTaskDlg::IDOK);
  EXPECT_EQ(dialog.GetResultString(), "ok");
  ASSERT_EQ(peer.Requests().size(), 1u);
  // The frame starts with the task code 0x12: DoTransaction offers a standard header, but the
  // query task drops it.
  EXPECT_EQ(peer.Requests()[0], (Bytes{0x12, 0x00, 0x03, 0x00, 'a', 'b', 'c'}));
}

TEST_F(RemoteTaskDlg, FailedConnectAsksForOneLookupAndRetriesOnce) {
  for (const corvane_test::LookupRetryCase& c : corvane_test::kLookupRetryCases) {
    SCOPED_TRACE(c.name);
    int lookups = 0;
    const unsigned after = c.retryReachesService ? Service().Port() : ClosedPort();
    // The first port is closed, so every case begins with a failed connect; the second port is the
    // one for the retry.
    CRemoteTaskDlg dialog(new SteeredPing(ClosedPort(), after, c.lookupWorks, lookups), nullptr, false);
    EXPECT_EQ(dialog.DoModal(), c.succeeds ? CRemoteTaskDlg::IDOK : CRemoteTaskDlg::IDCANCEL);
    // One lookup in every case: a retry that fails as well does not ask again.
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(dialog.GetErrorCode(), c.code);
    EXPECT_EQ(dialog.GetResultString(), c.text);
  }
}

TEST_F(RemoteTaskDlg, BrokenExchangesEndTheDialogWithTheirText) {
  struct Case {
    const char* name;
    Misbehaviour mode;
    CSocketTask* task;
    const char* text;
  };
  // The tasks are all made up front, and each goes to one dialog, which deletes it. The reset case
  // sends 48 MiB (50331648 zero bytes), a request too large to be gone in one go.
  const Case cases[] = {
      // The server closes without a reply: the task refuses an empty reply.
      {"accept and close", Misbehaviour::kAcceptAndClose, new CPingTask(), "Server response was interrupted"},
      // The server says nothing for longer than the receive time-out.
      {"stall", Misbehaviour::kStall, new CPingTask(), "Socket System error"},
      // The server resets while the request is still going out.
      {"reset", Misbehaviour::kResetWhileReceiving, new CAddNewRecordTask(new unsigned char[48ul << 20](), 48ul << 20),
       "Socket System error"},
  };
  // Set before the dialogs run, because they read these defaults when they connect and while they
  // wait. The stall case lasts as long as the receive time-out, so a short one keeps the test
  // quick.
  CWinSocket::SetDefaultTimeouts({kShortTimeoutMs, 1000, 1000});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service().SetMisbehaviour(c.mode);
    // A new one for each case, so that messages do not carry over to the next.
    RecordingNotifier notifier;
    CRemoteTaskDlg dialog(c.task, nullptr, false);
    const auto start = Clock::now();
    EXPECT_EQ(dialog.DoModal(), CRemoteTaskDlg::IDCANCEL);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    // The connection was made in each case, so the code stays 0 and only the text tells of the
    // break.
    EXPECT_EQ(dialog.GetErrorCode(), 0);
    EXPECT_EQ(dialog.GetResultString(), c.text);
    // A failed send is reported as a window would have shown it.
    for (const auto& [severity, text] : notifier.seen) {
      EXPECT_EQ(severity, CNotifier::NOTIFY_ERROR);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test; what follows the prefix is left open.
      EXPECT_EQ(text.rfind("Error during data transfer with Server: ", 0), 0u) << text;
    }
  }
}

// A peer that is never silent for a receive time-out still ends at the
// exchange bound, as a broken exchange.
TEST_F(RemoteTaskDlg, DrippingPeerEndsAtTheExchangeBound) {
  // A byte about every 100 ms stays well within the 300 ms receive limit, so the idle check should
  // not end the exchange and the deadline has to.
  const SocketTimeouts timeouts{1000, 300, 300};
  CWinSocket::SetDefaultTimeouts(timeouts);
  // The 658-byte reply would take more than a minute.
  Service().ScriptReply(240, BuildReply(64, "", Bytes(600, 'r')));
  Service().SetMisbehaviour(Misbehaviour::kSlowChunks, 1, 100);
  CRemoteTaskDlg dialog(new CPingTask(), nullptr, false);
  const auto start = Clock::now();
  EXPECT_EQ(dialog.DoModal(), CRemoteTaskDlg::IDCANCEL);
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(dialog.GetErrorCode(), 0);
  EXPECT_EQ(dialog.GetResultString(), "Socket System error");
  // The deadline counts from the connection, which comes after the start delay, so the two add up;
  // time spent connecting only lengthens the run.
  const auto bound = std::chrono::milliseconds(CRemoteTaskDlg::kStartDelayMs + timeouts.ExchangeMs());
  EXPECT_GE(elapsed, bound);
  // Slack for a loaded machine.
  EXPECT_LT(elapsed, bound + std::chrono::milliseconds(10000));
}

TEST_F(RemoteTaskDlg, WithoutTaskOrRequestNothingIsSent) {
  // Without a task OnTimer sets -1 itself and does not reach DoTransaction.
  CRemoteTaskDlg none(nullptr, nullptr, false);
  EXPECT_EQ(none.DoModal(), CRemoteTaskDlg::IDCANCEL);
  EXPECT_EQ(none.GetErrorCode(), -1);
  EXPECT_EQ(none.GetResultString(), "Socket System error");

  // 65536 characters cannot be framed, so DoTransaction gives up before connecting. Its code is
  // -3, where the blocking executor reports -4 for such a task.
  CRemoteTaskDlg tooLong(new CQueryPrintLabelTask(CString(0x10000, 'x')), nullptr, false);
  EXPECT_EQ(tooLong.DoModal(), CRemoteTaskDlg::IDCANCEL);
  EXPECT_EQ(tooLong.GetErrorCode(), -3);
  EXPECT_EQ(tooLong.GetResultString(), "Error creating data buffer");
  EXPECT_EQ(Service().Exchanges(), 0);
}

TEST_F(RemoteTaskDlg, AnotherEventLoopCanDriveIt) {
  CRemoteTaskDlg dialog(new CPingTask(), nullptr, false);
  dialog.OnInitDialog();
  int turns = 0;
  // The turn limit makes a dialog that does not end fail the test instead of hanging it.
  while (!dialog.IsEnded() && turns < 10000) {
    // The program's own loop waits on the socket, then lets the dialog look.
    CClientSocket* socket = dialog.GetSocket();
    if (socket != nullptr) {
      pollfd waiting{socket->GetHandle(), socket->GetWantedEvents(), 0};
      // The outcome is not passed on; PumpEvents polls the socket again for itself.
      poll(&waiting, 1, 20);
    }
    // With a socket the waiting was done above, so 0 only looks. Without one PumpEvents waits up
    // to 5 ms, which lets the 100 ms start timer come due without a busy loop.
    dialog.PumpEvents(socket != nullptr ? 0 : 5);
    ++turns;
  }
  EXPECT_EQ(dialog.GetModalResult(), CRemoteTaskDlg::IDOK);
  EXPECT_EQ(dialog.GetResultString(), "Data service ready");
  EXPECT_GT(turns, 1);
}

}  // namespace
