#pragma once
// The windows of a program started by a test, on the X server of DISPLAY
// (tests under xvfb-run), seen and closed as a window manager would.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A top-level window a program showed: its X window id and its title as
// last seen (_NET_WM_NAME in UTF-8, else WM_NAME).
struct ShownWindow {
  uint32_t id = 0;
  std::string title;
};

// The windows' titles, in their order.
std::vector<std::string> Titles(const std::vector<ShownWindow>& windows);

// Asks every top-level window the process (a child of the test) shows to
// close, as the close button of a title bar does (WM_DELETE_WINDOW), and
// again every 100 ms while it runs (a message shown at start-up closes
// first, then the window behind it), until it ends or the time is up; one
// still running then is killed. With a title to wait for, no window is
// asked before the start has shown what it shows: a window whose title
// holds that text, or a dialog (a message box). The windows shown, each
// once, in the order first seen; the process is not reaped.
std::vector<ShownWindow> CloseWindowsUntilEnd(pid_t pid, std::chrono::seconds limit,
                                              const std::string& waitForTitle = "");

// A DISPLAY value that names no running X server: a display number nobody
// holds on this machine.
std::string ClosedDisplay();

}  // namespace testsupport
