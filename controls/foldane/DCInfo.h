#pragma once
// Foldane's device-context snapshot, foldane::CDCInfo
// (controls/shared/DCInfo.inc, the same source as Pannet's).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "mfcgui/DeviceContext.h"

namespace foldane {
#include "controls/shared/DCInfo.inc"
}  // namespace foldane
