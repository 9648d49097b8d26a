#pragma once
// A data service of our own for the tests and the benchmarks: it listens on
// 127.0.0.1 at a free port, takes one request per connection (the 58-byte
// header and its payload), answers it from a real client database and
// closes the connection. It is written apart from the client library, so a
// test of the client checks it against an independent peer.
//
// Served task codes (reply code 64, or 65 when the result limit cut the
// answer; 99 with a reason in the header text when a request is refused):
//   51, 50, 60  customers by identifier prefix, name ("last, first"), phone:
//               customer images, one zero byte after each
//   38          the customer with this identifier and its feet with their
//               components (each foot's remote number = its local number):
//               the customer's record tree; empty when there is none
//   39, 85      foot reports of the customers whose identifier starts with
//               the text; 37, 40, 87 by name; 35, 86 by insertion time (at
//               or after); 55, 89 by insertion time from..to. The odd old
//               codes answer client-foot reports (10032), 85, 86, 87, 89
//               extended ones (11104)
//   34, 100     add: the payload is record trees; customers are inserted
//               with their feet, feet alone go to their existing customer
//   64          add, a customer that exists is overwritten
//   33, 101     update customers and numbered feet; 54 customers only
//   52          add feet: header text "Feet stored", payload their numbers
//   53          delete a foot: payload = the foot number (4 bytes) and the
//               customer identifier
//   240         ping: "Data service ready"
// Any other code is refused unless a reply is scripted for it.
//
// Misbehaviours for the transport's failure paths:
//   kStall             reads the request, then says nothing and keeps the
//                      connection open until Stop
//   kResetWhileReceiving resets the connection once it has read the first 58
//                      bytes of a request (send a large one to see it)
//   kSlowChunks        sends the reply in chunks of chunkBytes with a pause
//   kAcceptAndClose    reads the request and closes without a reply

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "netclient/TestLoopbackServer.h"

class CClientDatabase;

namespace corvane_test {

using Bytes = std::vector<unsigned char>;

inline constexpr uint16_t kReplyOK = 64;
inline constexpr uint16_t kReplyBufferAtMax = 65;
inline constexpr uint16_t kReplyRefused = 99;
inline constexpr std::size_t kHeaderBytes = 58;

// A complete reply: the header with code, text (cut at 50) and the payload
// length (escaped above 0xFFFE), then the payload.
Bytes BuildReply(uint16_t code, const std::string& text, const Bytes& payload);
// A complete request as the protocol frames it.
Bytes BuildRequest(uint16_t taskCode, const Bytes& payload);

enum class Misbehaviour { kNone, kStall, kResetWhileReceiving, kSlowChunks, kAcceptAndClose };

class TestDataService : public TestLoopbackServer {
 public:
  // Opens (creating when missing) the client database "Zerud" in the POSIX
  // folder, which ends with a slash.
  explicit TestDataService(const std::string& databaseFolder);
  ~TestDataService() override;

  // The database behind the service, for a test to fill and inspect between
  // exchanges.
  CClientDatabase& Database() { return *database_; }

  void SetMisbehaviour(Misbehaviour mode, std::size_t chunkBytes = 0, int pauseMs = 0);
  // Answers every request of the task code with exactly these bytes.
  void ScriptReply(uint16_t taskCode, Bytes reply);
  void ClearScripts();
  // At most this many customers or reports per answer; more give code 65.
  void SetResultLimit(std::size_t limit);

  // The last request as received and the last reply as sent.
  Bytes LastRequest() const;
  Bytes LastReply() const;
  int Exchanges() const { return exchanges_.load(); }

 private:
  void Exchange(int connection) override;
  void Converse(int connection);
  // Reads the whole request; false when the connection ended or Stop came first.
  bool ReadRequest(int connection, Bytes& request, Misbehaviour mode);
  bool ReadExactly(int connection, unsigned char* out, std::size_t count);
  bool SendAll(int connection, const Bytes& reply, std::size_t chunkBytes, int pauseMs);
  // The answer of the database (TestDataServiceRequests.cpp).
  Bytes Answer(uint16_t taskCode, const Bytes& payload);

  std::unique_ptr<CClientDatabase> database_;
  std::atomic<int> exchanges_{0};

  mutable std::mutex lock_;
  Misbehaviour mode_ = Misbehaviour::kNone;
  std::size_t chunkBytes_ = 0;
  int pauseMs_ = 0;
  std::size_t resultLimit_ = static_cast<std::size_t>(-1);
  std::map<uint16_t, Bytes> scripts_;
  Bytes lastRequest_;
  Bytes lastReply_;
};

}  // namespace corvane_test
