// The test data service: the listening socket, one exchange per connection
// and the scripted misbehaviours.

#include "netclient/TestDataService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "recorddb/ByteImage.h"
#include "recorddb/ClientDatabase.h"
#include "workstation/scramblers/BaseBufferer.h"

namespace corvane_test {

namespace {

// 64 MiB, or 67,108,864 bytes. ReadRequest compares the announced length with it before
// allocating, as the four-byte length field could ask for almost 4 GiB.
constexpr std::size_t kMaxRequestBytes = 64u << 20;

// Writes only the length and code fields, so the caller must pass at least 58 zeroed bytes. A
// length of 65,534 fits the short field at offset 56; 65,535 equals the marker 0xFFFF and so
// already needs the wide field at offset 0.
void PutHeader(unsigned char* out, uint16_t code, std::size_t payloadLength) {
  if (payloadLength < 0xFFFF) {
    byteimage::PutU16(out + 56, static_cast<uint16_t>(payloadLength));
  } else {
    byteimage::PutU32(out, static_cast<uint32_t>(payloadLength));
    byteimage::PutU16(out + 56, 0xFFFF);
  }
  byteimage::PutU16(out + 4, code);
}

}  // namespace

Bytes BuildReply(uint16_t code, const std::string& text, const Bytes& payload) {
  Bytes reply(kHeaderBytes + payload.size(), 0);
  PutHeader(reply.data(), code, payload.size());
  // The text area runs from offset 6 to 55. A longer text would run into the length field at 56,
  // and one of exactly 50 bytes has no zero after it.
  std::memcpy(reply.data() + 6, text.data(), std::min<std::size_t>(text.size(), 50));
  std::copy(payload.begin(), payload.end(), reply.begin() + kHeaderBytes);
  return reply;
}

Bytes BuildRequest(uint16_t taskCode, const Bytes& payload) {
  Bytes request(kHeaderBytes + payload.size(), 0);
  PutHeader(request.data(), taskCode, payload.size());
  std::copy(payload.begin(), payload.end(), request.begin() + kHeaderBytes);
  return request;
}

TestDataService::TestDataService(const std::string& databaseFolder) {
  // The folder has to exist before the database is opened in it; nothing happens when it is
  // already there.
  std::filesystem::create_directories(databaseFolder);
  database_ = std::make_unique<CClientDatabase>(databaseFolder.c_str(), "Zerud", new CBaseBufferer());
}

// Stop has to run here, while the database, the lock and the Exchange override still exist. By the
// time the base destructor runs they are gone, and a connection still being served would use them.
TestDataService::~TestDataService() { Stop(); }

// The three values change under one lock, so Converse copies a matching set. A connection that has
// already taken its copy keeps the old mode.
void TestDataService::SetMisbehaviour(Misbehaviour mode, std::size_t chunkBytes, int pauseMs) {
  std::lock_guard<std::mutex> hold(lock_);
  mode_ = mode;
  chunkBytes_ = chunkBytes;
  pauseMs_ = pauseMs;
}

void TestDataService::ScriptReply(uint16_t taskCode, Bytes reply) {
  std::lock_guard<std::mutex> hold(lock_);
  scripts_[taskCode] = std::move(reply);
}

void TestDataService::ClearScripts() {
  std::lock_guard<std::mutex> hold(lock_);
  scripts_.clear();
}

void TestDataService::SetResultLimit(std::size_t limit) {
  std::lock_guard<std::mutex> hold(lock_);
  resultLimit_ = limit;
}

Bytes TestDataService::LastRequest() const {
  std::lock_guard<std::mutex> hold(lock_);
  return lastRequest_;
}

// Stored before sending starts, so it holds the full reply even if the client hangs up midway.
// Exchanges that end without a reply leave the previous one in place.
Bytes TestDataService::LastReply() const {
  std::lock_guard<std::mutex> hold(lock_);
  return lastReply_;
}

void TestDataService::Exchange(int connection) {
  Converse(connection);
  // Counted on every way out of Converse, failed exchanges included. A client can have its
  // complete reply shortly before the count rises.
  ++exchanges_;
}

// The lock is held only to copy shared state, not while reading, answering or sending, so a test
// can call the setters and getters during a slow or stalled exchange.
void TestDataService::Converse(int connection) {
  Misbehaviour mode;
  std::size_t chunkBytes;
  int pauseMs;
  {
    std::lock_guard<std::mutex> hold(lock_);
    mode = mode_;
    chunkBytes = chunkBytes_;
    pauseMs = pauseMs_;
  }
  Bytes request;
  const bool whole = ReadRequest(connection, request, mode);
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Kept even when reading failed; header or payload bytes that did not arrive are then zeros.
    lastRequest_ = request;
  }
  // Has to come before the test of whole, because ReadRequest returns false on purpose in this
  // mode.
  if (mode == Misbehaviour::kResetWhileReceiving) {
    // Closing with a zero linger time resets the connection.
    linger reset{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    return;
  }
  if (!whole || mode == Misbehaviour::kAcceptAndClose) return;
  if (mode == Misbehaviour::kStall) {
    Pause(-1);
    return;
  }

  const uint16_t code = byteimage::GetU16(request.data() + 4);
  Bytes reply;
  bool scripted = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (auto it = scripts_.find(code); it != scripts_.end()) {
      // A copy, so the script may be replaced or cleared while this reply is being sent. The
      // separate flag lets an empty script count as a reply too.
      reply = it->second;
      scripted = true;
    }
  }
  // Answer takes the same non-recursive lock, so calling it inside the block above would deadlock.
  if (!scripted) reply = Answer(code, Bytes(request.begin() + kHeaderBytes, request.end()));
  {
    std::lock_guard<std::mutex> hold(lock_);
    lastReply_ = reply;
  }
  if (mode == Misbehaviour::kSlowChunks) {
    const int noDelay = 1;
    // Without this option TCP may hold back small chunks and merge them, and the client would not
    // see separate pieces.
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  }
  if (SendAll(connection, reply, mode == Misbehaviour::kSlowChunks ? chunkBytes : 0, pauseMs)) {
    // Ends the sending direction only after the last byte, so the client reads the whole reply and
    // then end of stream.
    shutdown(connection, SHUT_WR);
  }
}

bool TestDataService::ReadRequest(int connection, Bytes& request, Misbehaviour mode) {
  request.assign(kHeaderBytes, 0);
  if (!ReadExactly(connection, request.data(), kHeaderBytes)) return false;
  if (mode == Misbehaviour::kResetWhileReceiving) return false;
  const uint16_t narrow = byteimage::GetU16(request.data() + 56);
  const std::size_t length = narrow == 0xFFFF ? byteimage::GetU32(request.data()) : narrow;
  if (length > kMaxRequestBytes) return false;
  // The header stays in front and the payload space follows it. For length 0 the next read returns
  // true at once, without waiting for data that will not come.
  request.resize(kHeaderBytes + length);
  return ReadExactly(connection, request.data() + kHeaderBytes, length);
}

bool TestDataService::ReadExactly(int connection, unsigned char* out, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    if (!WaitReadable(connection)) return false;
    // One recv may deliver only part of the bytes, so the loop goes on from got. A result of 0
    // means the peer closed early and counts as failure.
    const ssize_t n = recv(connection, out + got, count - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool TestDataService::SendAll(int connection, const Bytes& reply, std::size_t chunkBytes, int pauseMs) {
  // Chunk size 0 means one step for the whole reply. With 130 bytes and chunks of 50 the steps end
  // at 50, 100 and 130, with two pauses between them and none after the last.
  const std::size_t step = chunkBytes == 0 ? reply.size() : chunkBytes;
  std::size_t sent = 0;
  while (sent < reply.size()) {
    const std::size_t end = std::min(reply.size(), sent + step);
    while (sent < end) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
      // would end the test process.
      const ssize_t n = send(connection, reply.data() + sent, end - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    if (chunkBytes != 0 && sent < reply.size()) {
      if (!Pause(pauseMs)) return false;
    }
  }
  return true;
}

}  // namespace corvane_test
