#include "mfcgui/DisplayCheck.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Tries before a display counts as unreachable, and the pause between them:
// long enough for a server that is resetting to listen again.
constexpr int kAttempts = 5;
constexpr std::chrono::milliseconds kPause(100);

std::string Value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The platform Qt will use is X: none is named and there is no Wayland
// display to choose instead, or the name is "xcb" (with options after a colon).
bool UsesX() {
  const std::string platform = Value("QT_QPA_PLATFORM");
  if (platform.empty()) return Value("WAYLAND_DISPLAY").empty();
  return platform.substr(0, platform.find(':')) == "xcb";
}

// The handshake Qt would make; an unreachable server or a refused one
// leaves the connection in error. Null when every attempt failed.
xcb_connection_t* Connect(const std::string& display) {
  for (int attempt = 1;; ++attempt) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) return connection;
    xcb_disconnect(connection);
    if (attempt == kAttempts) return nullptr;
    std::this_thread::sleep_for(kPause);
  }
}

}  // namespace

CDisplayCheck::CDisplayCheck() {
  if (!UsesX()) return;
  const std::string display = Value("DISPLAY");
  if (display.empty()) {
    missing_ = "DISPLAY is not set";
    return;
  }
  connection_ = Connect(display);
  if (connection_ == nullptr) missing_ = "no X server answers at DISPLAY \"" + display + "\"";
}

CDisplayCheck::~CDisplayCheck() { Release(); }

void CDisplayCheck::Release() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
  connection_ = nullptr;
}

std::string MissingDisplay() { return CDisplayCheck().Missing(); }
