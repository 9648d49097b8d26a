// The blocking transport and the executor against the test data service:
// complete exchanges, every failure path and the one retry after a lookup.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netclient/RecordWriteTasks.h"
#include "netclient/RemoteTaskExecutor.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/StatusTasks.h"
#include "netclient/TestLoopbackServer.h"
#include "netclient/WinSocket.h"

namespace {

using corvane_test::Bytes;
using corvane_test::BuildReply;
using corvane_test::ClosedPort;
using corvane_test::SteeredPing;
using corvane_test::Misbehaviour;
using Clock = std::chrono::steady_clock;

class Transport : public corvane_test::ServiceTest {};

Bytes Pattern(std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(i % 251);
  return out;
}

TEST_F(Transport, PingExchangesOneRequestAndOneReply) {
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CPingTask(), nullptr), CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(executor.GetErrorCode(), 0);
  EXPECT_EQ(executor.GetResultString(), "Data service ready");
  EXPECT_EQ(Service().LastRequest(), corvane_test::BuildRequest(240, {}));
  EXPECT_EQ(executor.GetWinsockDescription(), "POSIX sockets, Version 2.2");
}

TEST_F(Transport, AcceptAndCloseIsAnInterruptedReply) {
  Service().SetMisbehaviour(Misbehaviour::kAcceptAndClose);
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CPingTask(), nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(executor.GetErrorCode(), 0);
  EXPECT_EQ(executor.GetResultString(), "Server response was interrupted");
}

TEST_F(Transport, ReplyInSlowChunksArrivesWhole) {
  const Bytes reply = BuildReply(64, "", Pattern(100000 - 58));
  ASSERT_EQ(reply.size(), 100000u);
  Service().ScriptReply(57, reply);
  Service().SetMisbehaviour(Misbehaviour::kSlowChunks, 7000, 15);

  auto* task = new CRetrieveStatusFlagSetTask();
  CRemoteTaskExecutor executor;
  ASSERT_EQ(executor.DoTask(task, nullptr), CRemoteTaskExecutor::kSucceeded);
  unsigned long length = 0;
  const unsigned char* kept = task->GetReceivedBuffer(length);
  ASSERT_EQ(length, reply.size() - 58);
  EXPECT_TRUE(std::equal(reply.begin() + 58, reply.end(), kept));
}

// A silent peer times out after the receive time-out; a peer that drips
// its reply a byte at a time, each well inside the receive time-out, once
// the exchange has lasted its bound (send time-out + 2 x receive
// time-out). Both are receive failures.
TEST_F(Transport, StalledOrDrippingPeerTimesOutWithReceiveFailure) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    Misbehaviour mode;
    SocketTimeouts timeouts;
    milliseconds least;
    milliseconds most;
  };
  const SocketTimeouts drip{1000, 300, 300};
  // The service holds a stalled connection until it stops: the stall comes last.
  const Case cases[] = {
      // The 658-byte reply would take more than a minute; the slack above the
      // bound is for a loaded machine.
      {"drip", Misbehaviour::kSlowChunks, drip, milliseconds(drip.ExchangeMs()),
       milliseconds(drip.ExchangeMs() + 10000)},
      {"stall", Misbehaviour::kStall, {1000, 1000, kShortTimeoutMs}, milliseconds(kShortTimeoutMs - 50),
       milliseconds(kShortTimeoutMs * 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service().ScriptReply(240, BuildReply(64, "", Bytes(600, 'r')));
    Service().SetMisbehaviour(c.mode, 1, 100);
    CWinSocket::SetDefaultTimeouts(c.timeouts);
    CRemoteTaskExecutor executor;
    const auto start = Clock::now();
    EXPECT_EQ(executor.DoTask(new CPingTask(), nullptr), CRemoteTaskExecutor::kFailed);
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(executor.GetErrorCode(), -3);
    EXPECT_EQ(executor.GetResultString(), "Error creating data buffer");
    EXPECT_GE(elapsed, c.least);
    EXPECT_LT(elapsed, c.most);
  }
}

TEST_F(Transport, PeerThatResetsWhileWeSendGivesSendFailure) {
  Service().SetMisbehaviour(Misbehaviour::kResetWhileReceiving);
  // Larger than what the loopback buffers take, so the send is still going.
  const unsigned long size = 48ul << 20;
  auto* record = new unsigned char[size]();
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CAddNewRecordTask(record, size), nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(executor.GetErrorCode(), -4);
  EXPECT_EQ(executor.GetResultString(), "Server not responding");
}

// A peer that reads nothing while a request fills the loopback buffers and
// interrupts the sending thread with a signal each time they stay full (a
// send interrupted after it has moved bytes answers the count so far; one
// that has moved none fails with EINTR). Then it reads the whole request and
// answers "done".
class InterruptingPeer : public corvane_test::TestLoopbackServer {
 public:
  InterruptingPeer(std::shared_future<pthread_t> sender, int interrupts)
      : sender_(std::move(sender)), interrupts_(interrupts) {}
  ~InterruptingPeer() override { Stop(); }
  InterruptingPeer(const InterruptingPeer&) = delete;
  InterruptingPeer& operator=(const InterruptingPeer&) = delete;

  Bytes Request() const {
    std::lock_guard<std::mutex> hold(lock_);
    return request_;
  }
  int Interrupts() const {
    std::lock_guard<std::mutex> hold(lock_);
    return sent_;
  }

 private:
  void Exchange(int connection) override {
    for (int i = 0; i < interrupts_; ++i) {
      if (!WaitUntilFull(connection)) return;
      pthread_kill(sender_.get(), SIGUSR1);
      std::lock_guard<std::mutex> hold(lock_);
      ++sent_;
    }
    Bytes request;
    std::vector<unsigned char> chunk(1 << 16);
    for (;;) {
      if (!WaitReadable(connection)) return;
      const ssize_t n = recv(connection, chunk.data(), chunk.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      request.insert(request.end(), chunk.begin(), chunk.begin() + n);
    }
    (void)!send(connection, "done", 4, MSG_NOSIGNAL);
    std::lock_guard<std::mutex> hold(lock_);
    request_ = std::move(request);
  }

  // Waits until the bytes queued at the connection stop growing: the
  // sender waits for room.
  bool WaitUntilFull(int connection) {
    int last = -1;
    for (int still = 0; still < 5;) {
      if (!Pause(20)) return false;
      int queued = 0;
      if (ioctl(connection, FIONREAD, &queued) != 0) return false;
      still = queued > 0 && queued == last ? still + 1 : 0;
      last = queued;
    }
    return true;
  }

  std::shared_future<pthread_t> sender_;
  int interrupts_;
  mutable std::mutex lock_;
  Bytes request_;
  int sent_ = 0;
};

// Sends a fixed request.
class RequestSocket : public CWinSocket {
 public:
  explicit RequestSocket(const Bytes& request) : request_(request) {}
  unsigned char* GetSendBuffer(unsigned long& length) override {
    length = static_cast<unsigned long>(request_.size());
    auto* bytes = new unsigned char[request_.size()];
    std::memcpy(bytes, request_.data(), request_.size());
    return bytes;
  }

 private:
  const Bytes& request_;
};

void IgnoreSignal(int) {}

TEST(TransportSend, InterruptedSendsGoOnWithTheRestAndEveryByteArrivesInOrder) {
  struct sigaction quiet {};
  quiet.sa_handler = IgnoreSignal;
  sigemptyset(&quiet.sa_mask);
  quiet.sa_flags = 0;  // no restart: the interrupted send comes back
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR1, &quiet, &before), 0);

  // Far more than the loopback buffers hold.
  const Bytes request = Pattern(32ul << 20);
  std::promise<pthread_t> senderKnown;
  InterruptingPeer peer(senderKnown.get_future().share(), 3);
  ASSERT_TRUE(peer.Start());
  RequestSocket socket(request);
  int code = 1;
  std::thread sender([&] {
    senderKnown.set_value(pthread_self());
    code = socket.Connect("127.0.0.1", peer.Port());
  });
  sender.join();
  peer.Stop();
  sigaction(SIGUSR1, &before, nullptr);

  EXPECT_EQ(peer.Interrupts(), 3);
  EXPECT_EQ(code, 0);
  const Bytes arrived = peer.Request();
  ASSERT_EQ(arrived.size(), request.size());
  EXPECT_TRUE(arrived == request) << "every byte once, in order";
  ASSERT_EQ(socket.GetReceivedLength(), 4u);
  EXPECT_EQ(std::memcmp(socket.GetReceiveBuffer(), "done", 4), 0);
}

TEST_F(Transport, ReplyAboveTheBoundIsRefused) {
  const unsigned long bound = CWinSocket::kMaxReplyBytes;
  Service().ScriptReply(57, BuildReply(64, "", Bytes(bound - 58 + 1, 1)));
  CRemoteTaskExecutor tooLarge;
  EXPECT_EQ(tooLarge.DoTask(new CRetrieveStatusFlagSetTask(), nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(tooLarge.GetErrorCode(), -3);

  Service().ScriptReply(57, BuildReply(64, "", Bytes(bound - 58, 1)));
  CRemoteTaskExecutor atBound;
  EXPECT_EQ(atBound.DoTask(new CRetrieveStatusFlagSetTask(), nullptr), CRemoteTaskExecutor::kSucceeded);
}

TEST_F(Transport, ReceiveBufferGrowsByDoubling) {
  Service().ScriptReply(240, BuildReply(240, "", Pattern(100000 - 58)));
  CPingTask task;
  task.SetProtocol(new CStandardHeader());
  CClientWinSocket socket(&task);
  EXPECT_EQ(socket.GetCapacity(), 0x8000u);
  ASSERT_EQ(socket.Connect("127.0.0.1", Service().Port()), 0);
  EXPECT_EQ(socket.GetReceivedLength(), 100000u);
  // 0x8000 -> 0x10000 -> 0x20000: never sized chunk by chunk.
  EXPECT_EQ(socket.GetCapacity(), 0x20000u);
  EXPECT_TRUE(socket.CreateReceivedList());
  EXPECT_EQ(task.GetInfoString().size(), 100000u - 58);
}

TEST_F(Transport, PeerCheckWantsTheExactAddressAndPort) {
  CWinSocket socket;
  sockaddr_in peer{};
  EXPECT_EQ(socket.GetPeerSocketInfo(peer), CWinSocket::kNotConnected);
  ASSERT_TRUE(socket.OpenSocket("127.0.0.1", Service().Port()));
  EXPECT_EQ(socket.GetPeerSocketInfo(peer), 0);
  EXPECT_TRUE(socket.CheckPeerSocket("127.0.0.1", Service().Port()));
  EXPECT_FALSE(socket.CheckPeerSocket("127.0.0.2", Service().Port()));
  EXPECT_FALSE(socket.CheckPeerSocket("127.0.0.1", Service().Port() + 1u));
  socket.CloseSocket();

  // Names and non-canonical dotted forms never reach a server.
  for (const char* address : {"localhost", "127.000.000.001", "127.1", "0x7f.0.0.1", ""}) {
    CWinSocket other;
    EXPECT_EQ(other.Connect(address, Service().Port()), -2) << address;
  }
  EXPECT_EQ(CWinSocket().Connect("127.0.0.1", 70000), -2);
}

TEST_F(Transport, ConnectGivesUpAfterItsTimeOut) {
  // A listener that accepts nothing with a full queue: further connects hang.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  std::vector<int> queued;
  for (int i = 0; i < 3; ++i) {
    queued.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    connect(queued.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }

  CWinSocket socket;
  socket.SetTimeouts({kShortTimeoutMs, 1000, 1000});
  const auto start = Clock::now();
  EXPECT_EQ(socket.Connect("127.0.0.1", ntohs(address.sin_port)), -2);
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(kShortTimeoutMs - 50));
  EXPECT_LT(elapsed, std::chrono::milliseconds(kShortTimeoutMs * 5));
  for (int fd : queued) close(fd);
  close(listener);
}

TEST_F(Transport, FailedConnectAsksForOneLookupAndRetriesOnce) {
  for (const corvane_test::LookupRetryCase& c : corvane_test::kLookupRetryCases) {
    SCOPED_TRACE(c.name);
    int lookups = 0;
    const unsigned after = c.retryReachesService ? Service().Port() : ClosedPort();
    CRemoteTaskExecutor executor;
    EXPECT_EQ(executor.DoTask(new SteeredPing(ClosedPort(), after, c.lookupWorks, lookups), nullptr),
              c.succeeds ? CRemoteTaskExecutor::kSucceeded : CRemoteTaskExecutor::kFailed);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(executor.GetErrorCode(), c.code);
    EXPECT_EQ(executor.GetResultString(), c.text);
  }
  // A connection that works asks for no lookup.
  int lookups = 0;
  CRemoteTaskExecutor direct;
  EXPECT_EQ(direct.DoTask(new SteeredPing(Service().Port(), 0, true, lookups), nullptr),
            CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(lookups, 0);
}

TEST_F(Transport, WithoutLookupPageTheSettingsEndpointFailsOnce) {
  PointSettingsAt("127.0.0.1", ClosedPort());
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CPingTask(), nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(executor.GetErrorCode(), -2);
  EXPECT_EQ(executor.GetResultString(), "Error connecting to Server");

  CRemoteTaskExecutor none;
  EXPECT_EQ(none.DoTask(nullptr, nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(none.GetResultString(), "Unspecified error");
}

}  // namespace
