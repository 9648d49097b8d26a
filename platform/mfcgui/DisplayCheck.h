#pragma once
// Whether a program can show windows at all, asked before its application
// object is made: Qt ends the process with an abort of its own when the X
// server it is to use cannot be reached, so a program checks first and says
// in its own words what is missing.
//
// The check looks where Qt will look. The platforms Qt tries, in order:
// those of a "-platform" argument, else of QT_QPA_PLATFORM, else Wayland
// (when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland") and then
// X ("xcb"); a list separated by ';' is tried in turn, each entry a name
// with options after a colon. For X, the display of a "-display" argument,
// else DISPLAY; its screen number (":0.1") must name a screen the server
// has. Arguments are read as Qt reads them: "--name" as "-name", the
// options of Qt that take the next argument as their value skipped with it
// (so "-qwindowtitle -display" names a title, not a display); there is no
// "-display=..." form. When X cannot be reached the next platform of the
// list is Qt's to try; any other platform Qt checks itself.
//
// An X server that loses its last client resets itself and drops the
// connections that arrive meanwhile (a bare Xvfb does), which takes the
// longer the busier the machine is; it keeps listening all the while. The
// check therefore tries again, at growing intervals for up to kResetWait,
// while something listens at the display. A display of this machine (":N",
// "unix:N") where nothing listens is reported at once, and so is a server
// that refuses the connection (no authorization, say), with the reason it
// gives (libxcb writes it to standard error; the check takes it from there
// into its message, so it is said once); one the check cannot look at (on
// another host, or with a protocol named) only after kResetWait. A
// program holds the check's connection until its application object has
// connected, so that its own check never leaves the server to reset just
// as Qt connects.

#include <chrono>
#include <string>

struct xcb_connection_t;

// The check, with its connection to the X server held until Release (or
// the end of the object).
class CDisplayCheck {
 public:
  // How long the check keeps trying a server that drops its connections.
  static constexpr std::chrono::seconds kResetWait{5};

  // For a program started with these arguments (argv[0] the program) in
  // this process's environment.
  CDisplayCheck(int argc, const char* const* argv);
  ~CDisplayCheck();
  CDisplayCheck(const CDisplayCheck&) = delete;
  CDisplayCheck& operator=(const CDisplayCheck&) = delete;

  // Why no display can be reached, e.g. "DISPLAY is not set",
  // "no X server answers at DISPLAY \":99\"", "no X server answers at
  // -display \":99\"", "the X server at DISPLAY \":99.5\" has no screen 5" or
  // "the X server at DISPLAY \":0\" refused the connection: <its reason>";
  // empty when one answers, or when Qt is to try another platform than X
  // first or after it, which it checks itself.
  const std::string& Missing() const { return missing_; }
  // Closes the held connection (once the application object has its own).
  void Release();

 private:
  std::string missing_;
  xcb_connection_t* connection_ = nullptr;
};

// The check on its own, its connection closed again.
std::string MissingDisplay(int argc = 0, const char* const* argv = nullptr);
