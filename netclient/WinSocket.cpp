// The blocking TCP exchange over POSIX sockets.

#include "netclient/WinSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>

#include "configdb/ApplicationSettings.h"
#include "mfc/StringFormat.h"
#include "netclient/SocketConnect.h"
#include "netclient/SocketStartup.h"
#include "netclient/SocketTask.h"

namespace {

// Runs one request and reply per Connect: open, check the peer, send everything, shut down the
// sending side, read to the end of the stream. Send and Receive share one deadline, and
// PrepareCall trims each call's time-out to what is left of it. The reply collects in buffer_,
// with received_ marking the valid part, and outlives the connection. CClientWinSocket supplies
// the request from its task and passes the reply back to it. Default time-outs are shared under a
// mutex and copied at construction, so changing them leaves existing sockets alone.
std::mutex& DefaultsLock() {
  static std::mutex lock;
  return lock;
}

SocketTimeouts& Defaults() {
  static SocketTimeouts timeouts;
  return timeouts;
}

bool SetTimeout(int fd, int option, int milliseconds) {
  timeval tv{};
  tv.tv_sec = milliseconds / 1000;
  tv.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
  return setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

// Gives the socket the time-out of its next send or receive call, the
// call's own cut to what is left until the deadline, unless it has it
// already; false when the deadline has passed or the option cannot be set.
bool PrepareCall(int fd, int option, int ownMs, std::chrono::steady_clock::time_point deadline, int& current) {
  // Rounding up keeps a remainder of 0.4 ms at 1 ms instead of 0, since a zero SO_SNDTIMEO or
  // SO_RCVTIMEO means waiting without end. With 45000 ms per call and 60000 ms left the wait is
  // 45000; with 20000 ms left it is 20000.
  const long long left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  if (left <= 0) return false;
  const int wait = static_cast<int>(std::min<long long>(ownMs, left));
  if (wait == current) return true;
  current = wait;
  return SetTimeout(fd, option, wait);
}

}  // namespace

CWinSocket::CWinSocket()
    : buffer_(new unsigned char[kInitialCapacity]()), capacity_(kInitialCapacity), timeouts_(GetDefaultTimeouts()) {}

CWinSocket::~CWinSocket() { CloseSocket(); }

unsigned char* CWinSocket::GetSendBuffer(unsigned long& length) {
  length = 0;
  return nullptr;
}

void CWinSocket::SetDefaultTimeouts(const SocketTimeouts& timeouts) {
  std::lock_guard<std::mutex> hold(DefaultsLock());
  Defaults() = timeouts;
}

SocketTimeouts CWinSocket::GetDefaultTimeouts() {
  std::lock_guard<std::mutex> hold(DefaultsLock());
  return Defaults();
}

int CWinSocket::Connect(const char* address, unsigned port) {
  if (!corvane::StartSockets().started) return -1;
  CloseSocket();
  received_ = 0;
  if (!OpenSocket(address, port)) return -2;
  if (!CheckPeerSocket(address, port)) {
    CloseSocket();
    return -2;
  }
  // The clock starts only after connecting, which has its own time-out. With the defaults the
  // bound is 45000 + 2 x 45000 = 135000 ms for sending and receiving together.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeouts_.ExchangeMs());
  int code = Send(deadline);
  if (code == 0) code = Receive(deadline);
  CloseSocket();
  return code;
}

bool CWinSocket::Connect() {
  const CApplicationSettings& settings = CApplicationSettings::GetReference();
  return Connect(settings.RetrieveServerAddress().c_str(), settings.RetrieveServerPortNum()) == 0;
}

bool CWinSocket::OpenSocket(const char* address, unsigned port) {
  CloseSocket();
  socket_ = corvane::ConnectTcp(address, port, timeouts_.connectMs);
  return socket_ >= 0;
}

bool CWinSocket::CheckPeerSocket(const char* address, unsigned port) {
  sockaddr_in peer{};
  if (address == nullptr || GetPeerSocketInfo(peer) != 0) return false;
  char text[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) == nullptr) return false;
  return std::strcmp(text, address) == 0 && ntohs(peer.sin_port) == port;
}

void CWinSocket::CloseSocket() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

int CWinSocket::GetPeerSocketInfo(sockaddr_in& peer) {
  if (socket_ < 0) return kNotConnected;
  socklen_t size = sizeof peer;
  return getpeername(socket_, reinterpret_cast<sockaddr*>(&peer), &size);
}

CString CWinSocket::GetWinsockDescription() {
  const corvane::SocketStartupRecord& record = corvane::StartSockets();
  if (!record.started) return record.statusText;
  return mfc::FormatString("%s, Version %d.%d", record.description.c_str(), record.versionMajor,
                           record.versionMinor);
}

int CWinSocket::Send(Clock::time_point deadline) {
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> bytes(GetSendBuffer(length));
  // A request that could not be made is never sent.
  if (bytes == nullptr || length == 0) return -4;
  int timeoutMs = 0;
  unsigned long sent = 0;
  while (sent < length) {
    if (!PrepareCall(socket_, SO_SNDTIMEO, timeouts_.sendMs, deadline, timeoutMs)) return -4;
    // MSG_NOSIGNAL: a peer that has gone gives an error, never SIGPIPE.
    const ssize_t n = send(socket_, bytes.get() + sent, length - sent, MSG_NOSIGNAL);
    if (n < 0) {
      // Nothing was taken by this call, so sent stays and the same rest is offered again. The next
      // PrepareCall counts the time lost against the deadline.
      if (errno == EINTR) continue;
      return -4;
    }
    sent += static_cast<unsigned long>(n);
  }
  // The server sees the end of the request.
  return shutdown(socket_, SHUT_WR) == 0 ? 0 : -4;
}

int CWinSocket::Receive(Clock::time_point deadline) {
  int timeoutMs = 0;
  received_ = 0;
  for (;;) {
    if (!PrepareCall(socket_, SO_RCVTIMEO, timeouts_.receiveMs, deadline, timeoutMs)) {
      received_ = 0;
      return -3;
    }
    // Read straight into the buffer, growing it only when it is full.
    if (received_ == capacity_ && !Reserve(capacity_ + 1)) return -3;
    // The last term lets the reply run one byte past the limit. With exactly kMaxReplyBytes
    // received it asks for 1 byte: end of stream accepts the reply, one more byte refuses it. The
    // Reserve above guarantees free room, so want is never 0, which would make recv return 0 and
    // look like the end.
    const unsigned long want = std::min({kChunkBytes, capacity_ - received_, kMaxReplyBytes + 1 - received_});
    const ssize_t n = recv(socket_, buffer_.get() + received_, want, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A time-out (EAGAIN) is a failure like any other: the reply may be incomplete.
      received_ = 0;
      return -3;
    }
    if (n == 0) return 0;
    received_ += static_cast<unsigned long>(n);
    if (received_ > kMaxReplyBytes) {
      received_ = 0;
      return -3;
    }
  }
}

bool CWinSocket::Reserve(unsigned long needed) { return corvane::GrowReplyBuffer(buffer_, capacity_, received_, needed); }

namespace corvane {

bool GrowReplyBuffer(std::unique_ptr<unsigned char[]>& buffer, unsigned long& capacity, unsigned long kept,
                     unsigned long needed) {
  if (needed <= capacity) return true;
  const unsigned long limit = CWinSocket::kMaxReplyBytes + 1;
  if (needed > limit) return false;
  // A full 0x8000 buffer asked for 0x8001 grows to 0x10000. At 0x2000000 doubling would give
  // 0x4000000, but the limit cuts it to 0x2000001.
  const unsigned long grown = std::min(std::max(capacity * 2, needed), limit);
  std::unique_ptr<unsigned char[]> bigger(new (std::nothrow) unsigned char[grown]);
  if (bigger == nullptr) return false;
  if (kept > 0) std::memcpy(bigger.get(), buffer.get(), kept);
  buffer = std::move(bigger);
  capacity = grown;
  return true;
}

}  // namespace corvane

// Without a task the result is null with length 0, which Send turns into -4 before any byte goes
// out.
unsigned char* CClientWinSocket::GetSendBuffer(unsigned long& length) {
  length = 0;
  return task_ == nullptr ? nullptr : task_->GetSendBuffer(length);
}

bool CClientWinSocket::CreateReceivedList() {
  return task_ != nullptr && task_->CreateReceivedList(GetReceiveBuffer(), GetReceivedLength());
}
