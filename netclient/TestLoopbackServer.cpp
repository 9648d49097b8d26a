// The listening thread of the test peers.

#include "netclient/TestLoopbackServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "netclient/TestLoopback.h"

namespace corvane_test {

// Serves connections one after another on a single thread, with a pipe as the stop signal. Stop
// writes one byte that is never read, so every later wait on the pipe also ends at once. Stop
// joins before it closes the descriptors, because the thread polls them until it returns.
TestLoopbackServer::~TestLoopbackServer() { Stop(); }

bool TestLoopbackServer::Start() {
  if (listener_ >= 0) return true;
  if (pipe2(wake_, O_CLOEXEC) != 0) return false;
  listener_ = BindLoopback(port_, 16);
  if (listener_ < 0) {
    Stop();
    return false;
  }
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void TestLoopbackServer::Stop() {
  if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  for (int* fd : {&listener_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool TestLoopbackServer::WaitReadable(int fd) {
  for (;;) {
    pollfd waiting[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(waiting, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // The wake pipe wins when both are ready. An error or hangup on fd also counts as readable, so
    // the caller's next accept4 or recv reports it.
    return waiting[1].revents == 0;
  }
}

bool TestLoopbackServer::Pause(int milliseconds) {
  pollfd wake{wake_[0], POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&wake, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return ready == 0;
}

void TestLoopbackServer::Serve() {
  while (WaitReadable(listener_)) {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Exchange(connection);
    close(connection);
  }
}

}  // namespace corvane_test
