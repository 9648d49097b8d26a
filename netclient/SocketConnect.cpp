// Connecting a TCP socket within a time-out.

#include "netclient/SocketConnect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace corvane {

namespace {

// Connects the blocking socket, waiting at most the time-out.
bool ConnectWithin(int fd, const sockaddr_in& target, int milliseconds) {
  // The old flags are kept so the last step can put the socket back into blocking mode.
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
  // A non-blocking connect usually reports EINPROGRESS; any other error is final and skips the
  // wait.
  if (!connected && errno == EINPROGRESS) {
    // A fixed deadline keeps an interrupted poll from restarting the whole time-out: 5000 ms
    // interrupted after 2000 leaves 3000.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd waiting{fd, POLLOUT, 0};
      // Clamped at zero because poll takes a negative time-out as waiting without end.
      const int ready = poll(&waiting, 1, static_cast<int>(std::max<long long>(0, left.count())));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 1) {
        // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
      }
      break;
    }
  }
  return connected && fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

int OpenTcpSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

bool ConnectSocket(int fd, const char* address, unsigned port, int timeoutMs) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  // The port is checked before the cast to 16 bits, which would turn 65536 into 0.
  if (fd < 0 || address == nullptr || port > 0xFFFF || inet_pton(AF_INET, address, &target.sin_addr) != 1) {
    return false;
  }
  target.sin_port = htons(static_cast<uint16_t>(port));
  return ConnectWithin(fd, target, timeoutMs);
}

int ConnectTcp(const char* address, unsigned port, int timeoutMs) {
  const int fd = OpenTcpSocket();
  if (fd < 0) return -1;
  if (!ConnectSocket(fd, address, port, timeoutMs)) {
    // A failed connect leaves the descriptor open, so it is closed here before its number is lost.
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace corvane
