#include "mfcgui/DisplayCheck.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>
#include <string>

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

  static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};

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
      {std::string("offscreen"), none, closed, ""},
      {std::string("offscreen"), none, none, ""},
      {none, std::string("wayland-0"), none, ""},
  };
  DisplayEnvironment environment;
  for (const auto& c : cases) {
    DisplayEnvironment::Set("QT_QPA_PLATFORM", c.platform);
    DisplayEnvironment::Set("WAYLAND_DISPLAY", c.wayland);
    DisplayEnvironment::Set("DISPLAY", c.display);
    EXPECT_EQ(MissingDisplay(), c.missing) << c.platform.value_or("-") << " " << c.wayland.value_or("-") << " "
                                           << c.display.value_or("-");
  }
}

// An X server that loses its last client resets itself and drops what
// connects meanwhile (the test's own Xvfb does). Another client coming and
// going all the time does not make the check miss the display, and a held
// check keeps the server from resetting, so what connects next (Qt, in a
// program) finds it.
TEST(DisplayCheck, AServerThatResetsIsFoundAndAHeldCheckKeepsItUp) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr) << "the test runs under xvfb-run";
  DisplayEnvironment environment;
  DisplayEnvironment::Set("QT_QPA_PLATFORM", std::string("xcb"));

  std::atomic<bool> stop{false};
  std::atomic<int> visits{0};
  std::thread visitor([&] {
    while (!stop) {
      xcb_disconnect(xcb_connect(display, nullptr));
      ++visits;
    }
  });
  for (int i = 0; i < 30; ++i) EXPECT_EQ(MissingDisplay(), "") << i;
  stop = true;
  visitor.join();
  EXPECT_GT(visits.load(), 0);

  CDisplayCheck held;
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
