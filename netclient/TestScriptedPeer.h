#pragma once
// A peer for the tests that answers every connection with scripted bytes:
// it listens on 127.0.0.1 at a free port, reads one request (until the
// client closes its sending direction, or until the blank line that ends an
// HTTP request head), sends the next scripted reply (the last one again when
// the script runs out) and closes. It serves the query server, the label
// server and the address-lookup page of the tests.

#include <mutex>
#include <string>
#include <vector>

#include "netclient/TestDataService.h"
#include "netclient/TestLoopbackServer.h"

namespace corvane_test {

class TestScriptedPeer : public TestLoopbackServer {
 public:
  enum class RequestEnd { kClientShutdown, kHttpHead };

  explicit TestScriptedPeer(RequestEnd end = RequestEnd::kClientShutdown) : end_(end) {}
  ~TestScriptedPeer() override { Stop(); }

  // The replies, one per connection in turn.
  void Script(std::vector<Bytes> replies);
  // Reads the request and answers nothing until Stop.
  void SetStall(bool stall);

  std::vector<Bytes> Requests() const;
  int Exchanges() const { return static_cast<int>(Requests().size()); }

 private:
  void Exchange(int connection) override;

  RequestEnd end_;

  mutable std::mutex lock_;
  std::vector<Bytes> replies_;
  std::size_t next_ = 0;
  bool stall_ = false;
  std::vector<Bytes> requests_;
};

// Bytes of a text (no terminator).
inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace corvane_test
