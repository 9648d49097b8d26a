#include "mfcgui/DisplayCheck.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The first pause between tries at a server that drops connections; each
// further pause is twice the one before, the last try coming at the end of
// CDisplayCheck::kResetWait.
constexpr std::chrono::milliseconds kFirstPause(50);

// What is written to standard error while the object lives, kept from it:
// libxcb writes there the reason an X server gives for refusing a
// connection (no authorization, say), the only sign that the server
// answered. Where standard error is not open, or no file can be made for
// it, nothing is kept and everything goes where it went.
class CStandardErrorCapture {
 public:
  CStandardErrorCapture() {
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (saved_ < 0) return;
    file_ = memfd_create("display-check", MFD_CLOEXEC);
    if (file_ < 0 || dup2(file_, STDERR_FILENO) < 0) Restore();
  }
  ~CStandardErrorCapture() { Restore(); }
  CStandardErrorCapture(const CStandardErrorCapture&) = delete;
  CStandardErrorCapture& operator=(const CStandardErrorCapture&) = delete;

  // Puts standard error back and hands over what was written to it.
  std::string End() {
    std::string text;
    if (file_ >= 0 && lseek(file_, 0, SEEK_SET) == 0) {
      char block[1024];
      for (ssize_t got; (got = read(file_, block, sizeof block)) > 0;) text.append(block, static_cast<size_t>(got));
    }
    Restore();
    return text;
  }

 private:
  void Restore() {
    if (saved_ >= 0 && file_ >= 0) dup2(saved_, STDERR_FILENO);
    if (file_ >= 0) close(file_);
    if (saved_ >= 0) close(saved_);
    file_ = saved_ = -1;
  }

  int saved_ = -1;
  int file_ = -1;
};

// A refusal's reason as one line: each run of blanks and line ends one
// space, NULs dropped, nothing blank at either end.
std::string OneLine(const std::string& text) {
  std::string line;
  bool blank = false;
  for (const char c : text) {
    if (c == '\0') continue;
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

// One handshake with the server; refusal gets the reason a server that
// answered with a refusal gave, else it is empty.
xcb_connection_t* ConnectOnce(const std::string& display, int& screen, std::string& refusal) {
  CStandardErrorCapture capture;
  xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
  const std::string written = capture.End();
  refusal.clear();
  if (xcb_connection_has_error(connection) == XCB_CONN_ERROR) refusal = OneLine(written);
  // Anything else written meanwhile goes where it was to go.
  if (refusal.empty() && !written.empty()) {
    [[maybe_unused]] const ssize_t put = write(STDERR_FILENO, written.data(), written.size());
  }
  return connection;
}

std::string Value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsSet(const char* name) { return std::getenv(name) != nullptr; }

// An option as Qt compares it: "--name" counts as "-name".
std::string_view OptionName(std::string_view argument) {
  if (argument.size() > 1 && argument[0] == '-' && argument[1] == '-') argument.remove_prefix(1);
  return argument;
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What Qt takes from the arguments before its X connection: the platform
// list of "-platform" and the display of "-display" (empty when not given).
// Three passes, as Qt makes them: the application's own options, the
// platform options, the X options; each takes the arguments it knows (an
// option with a value together with the argument after it) and leaves the
// rest to the next.
struct QtArguments {
  std::string platform;
  bool platformGiven = false;
  std::string display;
  bool displayGiven = false;
};

QtArguments ReadQtArguments(int argc, const char* const* argv, const std::string& platformBefore) {
  std::vector<std::string_view> rest;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr) rest.emplace_back(argv[i]);
  }
  // One pass: takesValue(name) says whether the option takes the next
  // argument; seen(name, value) hears each one taken.
  const auto pass = [&rest](auto takesValue, auto seen) {
    std::vector<std::string_view> kept;
    for (size_t i = 0; i < rest.size(); ++i) {
      const std::string_view name = OptionName(rest[i]);
      if (rest[i].empty() || rest[i][0] != '-' || !takesValue(name)) {
        kept.push_back(rest[i]);
      } else if (i + 1 < rest.size()) {
        seen(name, rest[++i]);
      }
    }
    rest = kept;
  };
  QtArguments result;
  result.platform = platformBefore;
  pass([](std::string_view name) { return IsOneOf(name, {"-plugin", "-session", "-style"}); },
       [](std::string_view, std::string_view) {});
  pass(
      [&result](std::string_view name) {
        // X's own names of the window options count while X is first.
        const bool xFirst = result.platform.rfind("xcb", 0) == 0;
        return IsOneOf(name, {"-platformpluginpath", "-platform", "-platformtheme", "-qwindowgeometry",
                              "-qwindowtitle", "-qwindowicon"}) ||
               (xFirst && IsOneOf(name, {"-geometry", "-title", "-icon"}));
      },
      [&result](std::string_view name, std::string_view value) {
        if (name != "-platform") return;
        result.platform = value;
        result.platformGiven = true;
      });
  pass([](std::string_view name) { return IsOneOf(name, {"-display", "-name", "-visual"}); },
       [&result](std::string_view name, std::string_view value) {
         if (name != "-display") return;
         result.display = value;
         result.displayGiven = true;
       });
  return result;
}

// The platforms Qt tries without a platform named: Wayland first on a
// Wayland session, then X.
std::string DefaultPlatforms() {
  const bool wayland = IsSet("WAYLAND_DISPLAY") || Value("XDG_SESSION_TYPE") == "wayland";
  return wayland ? "wayland;xcb" : "xcb";
}

// The entries of a platform list, each its name in lower case (options
// after a colon dropped), empty entries left out.
std::vector<std::string> PlatformNames(const std::string& list) {
  std::vector<std::string> names;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    name = name.substr(0, name.find(':'));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// Whether a connection can be made at the unix socket of this name (a
// leading NUL byte names an abstract one): false only when nothing is
// there or nothing listens.
bool Listens(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::copy(name.begin(), name.end(), address.sun_path);
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0) return true;
  const int result = connect(probe, reinterpret_cast<const sockaddr*>(&address),
                             static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size()));
  const int error = result == 0 ? 0 : errno;
  close(probe);
  return error != ENOENT && error != ECONNREFUSED;
}

// Whether an X server may still answer at a display whose connection
// failed. A server that resets keeps listening and drops only what
// connects meanwhile; where nothing listens at a display of this machine
// (":N" or "unix:N"), at neither socket libxcb tries (the abstract one,
// then the file), no server is there. Any other display (another host, a
// protocol named) cannot be looked at, and may answer.
bool MayAnswer(const std::string& display) {
  if (display.find('/') != std::string::npos) return true;
  char* hostText = nullptr;
  int number = 0;
  if (xcb_parse_display(display.c_str(), &hostText, &number, nullptr) == 0) return false;
  const std::unique_ptr<char, decltype(&std::free)> host(hostText, &std::free);
  if (host.get()[0] != '\0' && std::string_view(host.get()) != "unix") return true;
  const std::string file = "/tmp/.X11-unix/X" + std::to_string(number);
  return Listens(std::string(1, '\0') + file) || Listens(file);
}

// The handshake Qt would make; an unreachable server or a refused one
// leaves the connection in error, and so does a screen number the server
// has no screen for (libxcb checks it). A connection taken and dropped is
// tried again while the server may answer, for CDisplayCheck::kResetWait;
// one the server refused, with its reason, is not. Null when it never
// succeeded, with error the last try's error and refusal the reason of a
// refusal (else empty); screen gets the screen number of the display name.
xcb_connection_t* Connect(const std::string& display, int& screen, int& error, std::string& refusal) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + CDisplayCheck::kResetWait;
  Clock::duration pause = kFirstPause;
  for (;;) {
    xcb_connection_t* connection = ConnectOnce(display, screen, refusal);
    error = xcb_connection_has_error(connection);
    if (error == 0) return connection;
    xcb_disconnect(connection);
    const Clock::time_point now = Clock::now();
    if (error != XCB_CONN_ERROR || !refusal.empty() || now >= deadline || !MayAnswer(display)) return nullptr;
    std::this_thread::sleep_for(std::min(pause, deadline - now));
    pause *= 2;
  }
}

}  // namespace

CDisplayCheck::CDisplayCheck(int argc, const char* const* argv) {
  const std::string environmentPlatform = Value("QT_QPA_PLATFORM");
  const QtArguments arguments =
      ReadQtArguments(argc, argv, environmentPlatform.empty() ? DefaultPlatforms() : environmentPlatform);
  const bool fromArgument = arguments.displayGiven && !arguments.display.empty();
  const std::string display = fromArgument ? arguments.display : Value("DISPLAY");
  const std::string source = fromArgument ? "-display" : "DISPLAY";
  for (const std::string& platform : PlatformNames(arguments.platform)) {
    if (platform != "xcb") {
      missing_.clear();  // Qt's to check
      return;
    }
    if (display.empty()) {
      missing_ = "DISPLAY is not set";
      continue;
    }
    int screen = 0;
    int error = 0;
    std::string refusal;
    connection_ = Connect(display, screen, error, refusal);
    if (connection_ != nullptr) {
      missing_.clear();
      return;
    }
    const std::string server = "the X server at " + source + " \"" + display + "\"";
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN) {
      missing_ = server + " has no screen " + std::to_string(screen);
    } else if (!refusal.empty()) {
      missing_ = server + " refused the connection: " + refusal;
    } else {
      missing_ = "no X server answers at " + source + " \"" + display + "\"";
    }
  }
}

CDisplayCheck::~CDisplayCheck() { Release(); }

void CDisplayCheck::Release() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
  connection_ = nullptr;
}

std::string MissingDisplay(int argc, const char* const* argv) { return CDisplayCheck(argc, argv).Missing(); }
