#pragma once
// The windows of a program started by a test, on the X server of DISPLAY
// (tests under xvfb-run), seen and closed as a window manager would.

#include <sys/types.h>

#include <chrono>
#include <string>

namespace testsupport {

// Asks every top-level window the process (a child of the test) shows to
// close, as the close button of a title bar does (WM_DELETE_WINDOW), and
// again every 100 ms while it runs (a message shown at start-up closes
// first, then the window behind it), until it ends or the time is up; one
// still running then is killed. The number of windows asked; the process
// is not reaped.
int CloseWindowsUntilEnd(pid_t pid, std::chrono::seconds limit);

// A DISPLAY value that names no running X server: a display number nobody
// holds on this machine.
std::string ClosedDisplay();

}  // namespace testsupport
