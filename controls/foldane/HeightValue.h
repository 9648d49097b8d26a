#pragma once
// Foldane's height value, foldane::CHeightValue
// (controls/shared/HeightValue.inc, the same source as Pannet's).

#include <cstdint>

namespace foldane {
#include "controls/shared/HeightValue.inc"
}  // namespace foldane
