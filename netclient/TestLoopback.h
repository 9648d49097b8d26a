#pragma once
// Loopback sockets for the test peers and servers: a listening socket at a
// free port of 127.0.0.1, and a free port on which nothing listens.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane_test {

// A socket bound to 127.0.0.1 at a free port, listening when backlog is not
// negative; -1 when that fails. The port goes to port.
inline int BindLoopback(unsigned short& port, int backlog) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (backlog >= 0 && listen(fd, backlog) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// A port of 127.0.0.1 on which nothing listens (until someone takes it).
inline unsigned short ClosedPort() {
  unsigned short port = 0;
  const int fd = BindLoopback(port, -1);
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace corvane_test
