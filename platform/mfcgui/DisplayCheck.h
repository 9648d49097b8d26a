#pragma once
// Whether a program can show windows at all, asked before its application
// object is made: Qt ends the process with an abort of its own when the X
// server it is to use cannot be reached, so a program checks first and says
// in its own words what is missing.

#include <string>

// Why no display can be reached, e.g. "DISPLAY is not set" or
// "no X server answers at DISPLAY \":99\""; empty when one answers, or when
// Qt is to use another platform than X (QT_QPA_PLATFORM names one, or
// WAYLAND_DISPLAY is set and no platform is named), which it checks itself.
std::string MissingDisplay();
