#include "mfcgui/DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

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

}  // namespace

std::string MissingDisplay() {
  if (!UsesX()) return "";
  const std::string display = Value("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  // The handshake Qt would make; an unreachable server or a refused one
  // leaves the connection in error.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool failed = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  if (failed) return "no X server answers at DISPLAY \"" + display + "\"";
  return "";
}
