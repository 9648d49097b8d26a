// The scripted peer of the tests.

#include "netclient/TestScriptedPeer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvane_test {

namespace {

// Plays one exchange per connection on the server thread: collect the request, record it, choose
// the reply, send it, then drain the connection. The script, its position, the stall flag and the
// recorded requests are shared with callers on other threads under lock_. Exchange holds that lock
// only while it records and chooses, so a stalled or slow connection does not block Script,
// SetStall or Requests.
constexpr std::size_t kMaxRequest = 1u << 20;

bool EndsHttpHead(const Bytes& request) {
  static const char kBlankLine[] = "\r\n\r\n";
  return std::search(request.begin(), request.end(), kBlankLine, kBlankLine + 4) != request.end();
}

}  // namespace

void TestScriptedPeer::Script(std::vector<Bytes> replies) {
  std::lock_guard<std::mutex> hold(lock_);
  replies_ = std::move(replies);
  next_ = 0;
}

void TestScriptedPeer::SetStall(bool stall) {
  std::lock_guard<std::mutex> hold(lock_);
  stall_ = stall;
}

std::vector<Bytes> TestScriptedPeer::Requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

void TestScriptedPeer::Exchange(int connection) {
  Bytes request;
  unsigned char chunk[4096];
  for (;;) {
    if (end_ == RequestEnd::kHttpHead && EndsHttpHead(request)) break;
    if (request.size() > kMaxRequest || !WaitReadable(connection)) return;
    const ssize_t n = recv(connection, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    request.insert(request.end(), chunk, chunk + n);
  }
  Bytes reply;
  bool stall = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(request);
    stall = stall_;
    if (!replies_.empty()) {
      // next_ keeps counting past the end and the index is clamped: with two replies, the first
      // four connections get indexes 0, 1, 1, 1. Script sets it back to 0.
      reply = replies_[std::min(next_, replies_.size() - 1)];
      ++next_;
    }
  }
  if (stall) {
    Pause(-1);
    return;
  }
  std::size_t sent = 0;
  while (sent < reply.size()) {
    const ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
  shutdown(connection, SHUT_WR);
  // Let the client read everything before the connection goes.
  while (WaitReadable(connection) && recv(connection, chunk, sizeof chunk, 0) > 0) {
  }
}

}  // namespace corvane_test
