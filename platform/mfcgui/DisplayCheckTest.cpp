#include "mfcgui/DisplayCheck.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/DroppingXServer.h"
#include "testsupport/ProgramWindows.h"

namespace {

// The display variables of this process, put back at the end.
class DisplayEnvironment {
 public:
  DisplayEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~DisplayEnvironment() {
    for (size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i]);
  }
  DisplayEnvironment(const DisplayEnvironment&) = delete;
  DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"};

 private:
  std::vector<std::optional<std::string>> saved_;
};

// Qt ends a program that cannot reach its X server; any other platform it
// checks itself.
TEST(DisplayCheck, NamesWhatIsMissingOnlyWhereQtWouldUseX) {
  const std::string closed = testsupport::ClosedDisplay();
  const std::string noServer = "no X server answers at DISPLAY \"" + closed + "\"";
  const std::optional<std::string> none;
  const struct {
    std::optional<std::string> platform, wayland, display;
    std::string missing;
  } cases[] = {
      {none, none, none, "DISPLAY is not set"},
      {none, none, std::string(""), "DISPLAY is not set"},
      {none, none, closed, noServer},
      {none, none, std::string("no-display-here"), "no X server answers at DISPLAY \"no-display-here\""},
      {std::string(""), none, closed, noServer},
      {std::string("xcb"), none, none, "DISPLAY is not set"},
      {std::string("xcb"), std::string("wayland-0"), closed, noServer},
      {std::string("xcb:nomitshm"), none, closed, noServer},
      {std::string("XCB"), none, closed, noServer},
      {std::string("offscreen"), none, closed, ""},
      {std::string("offscreen"), none, none, ""},
      {none, std::string("wayland-0"), none, ""},
      // X first, then a platform Qt falls back on when X cannot be reached.
      {std::string("xcb;offscreen"), none, closed, ""},
  };
  DisplayEnvironment environment;
  DisplayEnvironment::Set("XDG_SESSION_TYPE", none);
  for (const auto& c : cases) {
    DisplayEnvironment::Set("QT_QPA_PLATFORM", c.platform);
    DisplayEnvironment::Set("WAYLAND_DISPLAY", c.wayland);
    DisplayEnvironment::Set("DISPLAY", c.display);
    EXPECT_EQ(MissingDisplay(), c.missing) << c.platform.value_or("-") << " " << c.wayland.value_or("-") << " "
                                           << c.display.value_or("-");
  }
}

// The display Qt opens is that of a "-display" argument before DISPLAY, on
// the platform of a "-platform" argument before QT_QPA_PLATFORM, and its
// screen must exist: Qt cannot connect to ":N.5" of a server of one screen
// and aborts. The arguments are read as Qt reads them.
TEST(DisplayCheck, LooksAtTheDisplayAndPlatformQtTakesFromItsArguments) {
  const char* live = std::getenv("DISPLAY");
  ASSERT_NE(live, nullptr) << "the test runs under xvfb-run";
  const std::string server = std::string(live).substr(0, std::string(live).find('.'));
  const std::string closed = testsupport::ClosedDisplay();
  const std::string noServer = "no X server answers at DISPLAY \"" + closed + "\"";
  const std::optional<std::string> none;
  const struct {
    std::optional<std::string> platform, session, display;
    std::vector<std::string> arguments;
    std::string missing;
  } cases[] = {
      {none, none, server, {"-display", closed}, "no X server answers at -display \"" + closed + "\""},
      {none, none, closed, {"-display", server}, ""},
      {none, none, closed, {"--display", server}, ""},
      {none, none, none, {"file.nc", "-display", server}, ""},
      // No "-display=" form: Qt opens DISPLAY.
      {none, none, closed, {"-display=" + server}, noServer},
      // A "-display" without a value is no option.
      {none, none, server, {"-display"}, ""},
      // The title option takes "-display" as its value.
      {none, none, closed, {"-qwindowtitle", "-display", server}, noServer},
      {none, none, server + ".5", {}, "the X server at DISPLAY \"" + server + ".5\" has no screen 5"},
      {none, none, closed, {"-display", server + ".3"}, "the X server at -display \"" + server + ".3\" has no screen 3"},
      {none, none, server + ".0", {}, ""},
      {std::string("offscreen"), none, closed, {"-platform", "xcb"}, noServer},
      {std::string("offscreen"), none, server, {"-platform", "xcb", "-display", closed},
       "no X server answers at -display \"" + closed + "\""},
      {std::string("xcb"), none, closed, {"--platform", "offscreen"}, ""},
      {std::string("xcb"), none, closed, {"-platform", "minimal"}, ""},
      {none, std::string("wayland"), closed, {"-platform", "xcb:nomitshm"}, noServer},
      // The style option takes "-platform" as its value.
      {none, none, closed, {"-style", "-platform", "offscreen"}, noServer},
      // A Wayland session: Wayland is tried first, and is Qt's to check.
      {none, std::string("wayland"), closed, {}, ""},
      {none, std::string("x11"), closed, {}, noServer},
  };
  DisplayEnvironment environment;
  DisplayEnvironment::Set("WAYLAND_DISPLAY", none);
  for (const auto& c : cases) {
    DisplayEnvironment::Set("QT_QPA_PLATFORM", c.platform);
    DisplayEnvironment::Set("XDG_SESSION_TYPE", c.session);
    DisplayEnvironment::Set("DISPLAY", c.display);
    std::vector<const char*> argv{"program"};
    std::string shown;
    for (const std::string& argument : c.arguments) {
      argv.push_back(argument.c_str());
      shown += " " + argument;
    }
    EXPECT_EQ(MissingDisplay(static_cast<int>(argv.size()), argv.data()), c.missing)
        << c.platform.value_or("-") << " " << c.session.value_or("-") << " " << c.display.value_or("-") << shown;
  }
}

// An X server that loses its last client resets itself and drops what
// connects meanwhile, for longer the busier the machine is, while it keeps
// listening. The check tries again while something listens at the display,
// for up to CDisplayCheck::kResetWait: a server that drops more handshakes
// than a few quick tries would make is found once it answers, and one that
// never answers is reported in the end. Where nothing listens at a display
// of this machine no server is resetting there, and the check says so at
// once: a display never served, or one whose server was killed and left
// its socket file behind.
TEST(DisplayCheck, KeepsTryingOnlyWhileSomethingListensAtTheDisplay) {
  DisplayEnvironment environment;
  DisplayEnvironment::Set("QT_QPA_PLATFORM", std::string("xcb"));
  const auto noServer = [](const std::string& display) { return "no X server answers at DISPLAY \"" + display + "\""; };
  const auto missingAt = [](const std::string& display) {
    DisplayEnvironment::Set("DISPLAY", display);
    return MissingDisplay();
  };

  testsupport::DroppingXServer resetting(6);
  EXPECT_EQ(missingAt(resetting.Display()), "");
  EXPECT_EQ(resetting.Handshakes(), 7);

  testsupport::DroppingXServer silent(testsupport::DroppingXServer::kDropsAll);
  EXPECT_EQ(missingAt(silent.Display()), noServer(silent.Display()));
  EXPECT_GT(silent.Handshakes(), 1);

  testsupport::DroppingXServer killed(0);
  killed.Crash();
  const std::string closed = testsupport::ClosedDisplay();
  for (const std::string& display : {closed, "unix" + closed, killed.Display()}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(missingAt(display), noServer(display));
    EXPECT_LT(std::chrono::steady_clock::now() - start, CDisplayCheck::kResetWait) << display;
  }
}

// A server that refuses the connection (to a client without its
// authorization) has answered, so nothing is tried again: the check says
// so at once, with the server's reason, which libxcb writes to standard
// error at each refusal; the check's message is the one place it is said.
// A server that drops handshakes while it resets and then refuses is
// waited for as any resetting server is.
TEST(DisplayCheck, ARefusingServerIsReportedAtOnceWithItsReasonSaidOnce) {
  DisplayEnvironment environment;
  DisplayEnvironment::Set("QT_QPA_PLATFORM", std::string("xcb"));
  const struct {
    int drops;
    std::string reason, said;
  } cases[] = {
      {0, "Authorization required, but no authorization protocol specified\n",
       "Authorization required, but no authorization protocol specified"},
      {2, "No protocol specified", "No protocol specified"},
      {0, "  two\r\nlines\n\n", "two lines"},
  };
  for (const auto& c : cases) {
    testsupport::DroppingXServer refusing(c.drops, c.reason);
    DisplayEnvironment::Set("DISPLAY", refusing.Display());
    testing::internal::CaptureStderr();
    const std::string missing = MissingDisplay();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing, "the X server at DISPLAY \"" + refusing.Display() + "\" refused the connection: " + c.said);
    EXPECT_EQ(refusing.Handshakes(), c.drops + 1) << c.said;
    EXPECT_EQ(written, "") << c.said;
  }
}

// A program holds its check's connection until Qt has connected: while it
// is held the X server (the test's own Xvfb) has a client and does not
// reset, so what connects next finds it.
TEST(DisplayCheck, AHeldCheckKeepsTheServerFromResetting) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr) << "the test runs under xvfb-run";
  DisplayEnvironment environment;
  DisplayEnvironment::Set("QT_QPA_PLATFORM", std::string("xcb"));

  CDisplayCheck held(0, nullptr);
  ASSERT_EQ(held.Missing(), "");
  int refused = 0;
  for (int i = 0; i < 200; ++i) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    refused += xcb_connection_has_error(connection) != 0 ? 1 : 0;
    xcb_disconnect(connection);
  }
  EXPECT_EQ(refused, 0);
}

}  // namespace
