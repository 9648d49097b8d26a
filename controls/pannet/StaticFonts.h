#pragma once
// Pannet's font factories (controls/shared/StaticFonts.inc, the same in
// Foldane).

#include <memory>

#include "mfcgui/Gdi.h"

#include "controls/shared/StaticFonts.inc"
