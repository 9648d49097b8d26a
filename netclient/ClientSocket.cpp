// The non-blocking socket of the event-driven exchange.

#include "netclient/ClientSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "netclient/ErrorTexts.h"
#include "netclient/ReplyTexts.h"
#include "netclient/SocketConnect.h"
#include "netclient/SocketTask.h"
#include "netclient/WinSocket.h"

CSocketParent::~CSocketParent() {
  // With the flag cleared the pointer is let go without deleting, and whoever took the socket must
  // delete it; otherwise the member's own destructor does.
  if (!deleteSocket_) (void)socket_.release();
}

CString CSocketParent::RetrieveErrorString(int code) { return CSocketTask::RetrieveErrorString(code); }

void CSocketParent::AdoptSocket(std::unique_ptr<CClientSocket> socket) { socket_ = std::move(socket); }

void CSocketParent::DestroySocket() { socket_.reset(); }

CClientSocket::CClientSocket(CSocketParent& parent) : parent_(parent) {
  const long size = parent.GetReceiveSize();
  // A size outside 1 to kMaxReplyBytes leaves the capacity at 0 as well; the first OnReceive then
  // asks Reserve for room.
  if (size > 0 && static_cast<unsigned long>(size) <= CWinSocket::kMaxReplyBytes) {
    receive_.reset(new (std::nothrow) unsigned char[static_cast<unsigned long>(size)]());
    if (receive_ != nullptr) capacity_ = static_cast<unsigned long>(size);
  }
}

CClientSocket::~CClientSocket() {
  closing_ = true;
  if (fd_ >= 0) {
    shutdown(fd_, SHUT_WR);
    unsigned char drop[kDrainChunkBytes];
    // Unread bytes at close can make TCP reset the connection, so what has already arrived is read
    // away. MSG_DONTWAIT ends the loop once nothing is waiting.
    while (recv(fd_, drop, sizeof drop, MSG_DONTWAIT) > 0) {
    }
    close(fd_);
  }
}

bool CClientSocket::Create() {
  if (fd_ < 0) fd_ = corvane::OpenTcpSocket();
  return fd_ >= 0;
}

bool CClientSocket::Connect(const char* address, unsigned port, int timeoutMs) {
  if (!Create()) return false;
  if (!corvane::ConnectSocket(fd_, address, port, timeoutMs)) {
    // A socket whose connect failed cannot connect again.
    close(fd_);
    // If no replacement can be made, fd_ stays negative and Create tries again on the next
    // Connect.
    fd_ = corvane::OpenTcpSocket();
    return false;
  }
  const int flags = fcntl(fd_, F_GETFL, 0);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  // Starts the idle clock; otherwise CheckIdle would measure from the clock's epoch.
  lastActivity_ = std::chrono::steady_clock::now();
  return true;
}

bool CClientSocket::SetSendBuffer(const unsigned char* bytes, unsigned long length) {
  // An empty request still gets one byte, because a non-null send_ is what makes GetWantedEvents
  // ask for POLLOUT and lets OnSend shut down the sending side.
  send_.reset(new (std::nothrow) unsigned char[length == 0 ? 1 : length]);
  if (send_ == nullptr) return false;
  if (length > 0) std::memcpy(send_.get(), bytes, length);
  sendLength_ = length;
  sent_ = 0;
  return true;
}

short CClientSocket::GetWantedEvents() const { return static_cast<short>(send_ != nullptr ? POLLOUT : POLLIN); }

bool CClientSocket::HandleEvents(short revents) {
  // Returns before the clock is touched, so an empty poll does not count as activity.
  if (revents == 0) return true;
  lastActivity_ = std::chrono::steady_clock::now();
  if ((revents & (POLLERR | POLLNVAL)) != 0) {
    int error = 0;
    socklen_t size = sizeof error;
    // OnClose takes 0 for a finished reply, so an unknown error must become a nonzero code.
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error == 0) error = EIO;
    return OnClose(error);
  }
  if ((revents & POLLOUT) != 0 && send_ != nullptr && !OnSend(0)) return false;
  // A hang-up is read like data: bytes may still wait before recv answers 0.
  if ((revents & (POLLIN | POLLHUP)) != 0) return OnReceive(0);
  return true;
}

bool CClientSocket::CheckIdle(std::chrono::steady_clock::time_point now, std::chrono::milliseconds limit) {
  // Silence exactly as long as the limit already ends the exchange.
  if (now - lastActivity_ < limit) return true;
  return OnClose(ETIMEDOUT);
}

bool CClientSocket::CheckDeadline(std::chrono::steady_clock::time_point now,
                                  std::chrono::steady_clock::time_point deadline) {
  if (now < deadline) return true;
  return OnClose(ETIMEDOUT);
}

bool CClientSocket::OnSend(int error) {
  if (error != 0) return OnClose(error);
  while (sent_ < sendLength_) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that could end the
    // process.
    const ssize_t n = send(fd_, send_.get() + sent_, sendLength_ - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The rest stays in send_ from sent_ on, and the next POLLOUT continues there.
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      corvane::ReportDataTransferError(errno);
      return Fail();
    }
    sent_ += static_cast<unsigned long>(n);
  }
  // Dropping the buffer switches GetWantedEvents to POLLIN.
  send_.reset();
  // The server sees the end of the request, as with the blocking transport.
  shutdown(fd_, SHUT_WR);
  return true;
}

bool CClientSocket::OnReceive(int error) {
  if (closing_) return true;
  if (error != 0) return OnClose(error);
  for (;;) {
    if (received_ == capacity_ && !Reserve(capacity_ + 1)) {
      corvane::ShowLibraryMessage(corvane::kTextReceiveFailed, corvane::kStyleError);
      return Fail();
    }
    // Never reads past the buffer: with a capacity of 524288 and 1000 bytes held, at most 523288
    // are asked for.
    const unsigned long want = std::min(kReadChunkBytes, capacity_ - received_);
    const ssize_t n = recv(fd_, receive_.get() + received_, want, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      corvane::ReportDataTransferError(errno);
      return Fail();
    }
    // The server's close marks the end of the reply, even when no byte came.
    if (n == 0) return OnClose(0);
    received_ += static_cast<unsigned long>(n);
    if (received_ > CWinSocket::kMaxReplyBytes) {
      corvane::ShowLibraryMessage(corvane::kTextReceiveFailed, corvane::kStyleError);
      return Fail();
    }
  }
}

// Tells the parent first, since the reply buffer dies with the socket. The notification may itself
// destroy this object, so the parent is held in a local and no member is read afterwards. Callers
// must pass on the false without touching the socket again.
bool CClientSocket::OnClose(int error) {
  CSocketParent& parent = parent_;
  if (error != 0) {
    parent.NotifySocketDelete();
  } else {
    parent.NotifySocketSuccess(receive_.get(), static_cast<int>(received_));
  }
  // The exchange is over: the socket goes.
  if (parent.GetSocket() == this) parent.DestroySocket();
  return false;
}

bool CClientSocket::Fail() {
  // Closing here makes the destructor skip its shutdown and draining; EIO then leads OnClose to
  // NotifySocketDelete.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  return OnClose(EIO);
}

bool CClientSocket::Reserve(unsigned long needed) {
  return corvane::GrowReplyBuffer(receive_, capacity_, received_, needed);
}
