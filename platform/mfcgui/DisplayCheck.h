#pragma once
// Whether a program can show windows at all, asked before its application
// object is made: Qt ends the process with an abort of its own when the X
// server it is to use cannot be reached, so a program checks first and says
// in its own words what is missing.
//
// An X server that loses its last client resets itself and drops the
// connections that arrive meanwhile (a bare Xvfb does). The check therefore
// tries a few times before it gives up, and a program holds the check's
// connection until its application object has connected, so that its own
// check never leaves the server to reset just as Qt connects.

#include <string>

struct xcb_connection_t;

// The check, with its connection to the X server held until Release (or
// the end of the object).
class CDisplayCheck {
 public:
  CDisplayCheck();
  ~CDisplayCheck();
  CDisplayCheck(const CDisplayCheck&) = delete;
  CDisplayCheck& operator=(const CDisplayCheck&) = delete;

  // Why no display can be reached, e.g. "DISPLAY is not set" or
  // "no X server answers at DISPLAY \":99\""; empty when one answers, or
  // when Qt is to use another platform than X (QT_QPA_PLATFORM names one,
  // or WAYLAND_DISPLAY is set and no platform is named), which it checks
  // itself.
  const std::string& Missing() const { return missing_; }
  // Closes the held connection (once the application object has its own).
  void Release();

 private:
  std::string missing_;
  xcb_connection_t* connection_ = nullptr;
};

// The check on its own, its connection closed again.
std::string MissingDisplay();
