#pragma once
// The X displays of a program started by a test.

#include <string>

namespace testsupport {

// A DISPLAY value that names no running X server: a display number nobody
// holds on this machine.
std::string ClosedDisplay();

}  // namespace testsupport
