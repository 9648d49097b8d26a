#pragma once
// The common part of the test peers: a listening socket at a free port of
// 127.0.0.1 and a thread that takes one connection at a time, hands it to
// Exchange and closes it. Stop wakes everything that waits through
// WaitReadable or WaitForStop, so a stalled exchange ends too.

#include <thread>

namespace corvane_test {

class TestLoopbackServer {
 public:
  virtual ~TestLoopbackServer();
  TestLoopbackServer(const TestLoopbackServer&) = delete;
  TestLoopbackServer& operator=(const TestLoopbackServer&) = delete;

  // Listens and serves on a thread of its own; false when no socket could
  // be bound.
  bool Start();
  // Ends an exchange in progress, closes the port and joins. A derived
  // class calls it in its destructor, before its own members go.
  void Stop();
  unsigned short Port() const { return port_; }

 protected:
  TestLoopbackServer() = default;

  // One accepted connection; it is closed afterwards.
  virtual void Exchange(int connection) = 0;
  // Waits until the socket can be read; false when Stop came first.
  bool WaitReadable(int fd);
  // Waits for Stop, at most the time given (-1: without end); false when
  // Stop came.
  bool Pause(int milliseconds);

 private:
  void Serve();

  int listener_ = -1;
  int wake_[2] = {-1, -1};
  unsigned short port_ = 0;
  std::thread thread_;
};

}  // namespace corvane_test
