#pragma once
// A stand-in X server at a display number of its own on this machine, for
// the tests of a client that must wait out a server that resets and tell a
// refusal from it: it listens at the display's socket file, drops the first
// handshakes it is sent (an X server drops what connects while it resets,
// for longer the busier the machine is) and answers every later one with
// the setup of a server of one screen, keeping that connection open until
// it ends, or, given a refusal, refuses it with that reason, as a server
// does to a client without its authorization, and closes it. A connection
// closed before its handshake (a look whether anything listens) is neither
// dropped nor answered. Crash ends it as a killed server ends:
// nothing listens any more, and the socket file stays until the object
// goes.

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class DroppingXServer {
 public:
  static constexpr int kDropsAll = -1;

  // Drops the first `drops` handshakes (every one with kDropsAll); refuses
  // the later ones with this reason when one is given.
  explicit DroppingXServer(int drops, std::string refusal = "") : drops_(drops), refusal_(std::move(refusal)) {
    mkdir("/tmp/.X11-unix", 01777);
    // Far above the numbers of the servers started here (xvfb-run -a
    // counts up from 99) and of ClosedDisplay (from 4000).
    for (int number = 5000; number < 6000 && listener_ < 0; ++number) {
      const std::string file = "/tmp/.X11-unix/X" + std::to_string(number);
      if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
      const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
      if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        if (listen(listener, 16) != 0) throw std::runtime_error("cannot listen at " + file);
        listener_ = listener;
        file_ = file;
        display_ = ":" + std::to_string(number);
      } else {
        close(listener);
      }
    }
    if (listener_ < 0) throw std::runtime_error("no display number free for a stand-in X server");
    thread_ = std::thread([this] { Serve(); });
  }

  ~DroppingXServer() {
    Crash();
    unlink(file_.c_str());
  }

  DroppingXServer(const DroppingXServer&) = delete;
  DroppingXServer& operator=(const DroppingXServer&) = delete;

  // The DISPLAY value that names it, ":N".
  const std::string& Display() const { return display_; }
  // The handshakes it was sent so far, dropped or answered.
  int Handshakes() const { return handshakes_; }

  // Stops listening and closes every connection, leaving the socket file.
  void Crash() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    close(listener_);
    for (const int connection : answered_) close(connection);
    answered_.clear();
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      // The fixed part of a handshake: byte order, protocol version and the
      // lengths of the authorization; a look closes without sending one.
      const timeval patience{2, 0};
      setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
      std::array<char, 12> request{};
      if (recv(connection, request.data(), request.size(), MSG_WAITALL) != static_cast<ssize_t>(request.size())) {
        close(connection);
        continue;
      }
      const int handshake = ++handshakes_;
      if (drops_ == kDropsAll || handshake <= drops_) {
        close(connection);
        continue;
      }
      if (!refusal_.empty()) {
        const std::vector<uint8_t> refused = Refusal(refusal_);
        send(connection, refused.data(), refused.size(), MSG_NOSIGNAL);
        close(connection);
        continue;
      }
      const std::array<uint8_t, 80> setup = Setup();
      send(connection, setup.data(), setup.size(), MSG_NOSIGNAL);
      answered_.push_back(connection);
    }
  }

  // A refusal with its reason (at most 255 bytes), padded to four bytes, in
  // this machine's byte order.
  static std::vector<uint8_t> Refusal(const std::string& reason) {
    std::vector<uint8_t> refused(8 + (reason.size() + 3) / 4 * 4);
    const auto put16 = [&refused](size_t at, uint16_t value) { std::memcpy(&refused[at], &value, sizeof value); };
    refused[0] = 0;  // failed
    refused[1] = static_cast<uint8_t>(reason.size());
    put16(2, 11);  // protocol 11.0
    put16(6, static_cast<uint16_t>((refused.size() - 8) / 4));
    std::memcpy(&refused[8], reason.data(), reason.size());
    return refused;
  }

  // The setup a server of one screen without depths sends, in this
  // machine's byte order (the order a client here asks for).
  static std::array<uint8_t, 80> Setup() {
    std::array<uint8_t, 80> setup{};
    const auto put16 = [&setup](size_t at, uint16_t value) { std::memcpy(&setup[at], &value, sizeof value); };
    const auto put32 = [&setup](size_t at, uint32_t value) { std::memcpy(&setup[at], &value, sizeof value); };
    setup[0] = 1;  // success
    put16(2, 11);  // protocol 11.0
    put16(6, (setup.size() - 8) / 4);
    put32(12, 0x00200000);  // resource ids: base and mask
    put32(16, 0x001fffff);
    put16(26, 0xffff);  // longest request
    setup[28] = 1;      // screens
    setup[32] = 32;     // scan lines: unit and pad
    setup[33] = 32;
    setup[34] = 8;  // keycodes
    setup[35] = 255;
    put16(40 + 20, 640);  // the screen: width and height
    put16(40 + 22, 480);
    return setup;
  }

  const int drops_;
  const std::string refusal_;
  int listener_ = -1;
  std::string file_;
  std::string display_;
  std::atomic<int> handshakes_{0};
  std::atomic<bool> stop_{false};
  std::vector<int> answered_;
  std::thread thread_;
};

}  // namespace testsupport
