#pragma once
// Pannet's height value, CHeightValue (controls/shared/HeightValue.inc, the
// same source as Foldane's).

#include <cstdint>

#include "controls/shared/HeightValue.inc"
