#pragma once
// Foldane's font factories, foldane::CStaticFonts
// (controls/shared/StaticFonts.inc, the same source as Pannet's).

#include <memory>

#include "mfcgui/Gdi.h"

namespace foldane {
#include "controls/shared/StaticFonts.inc"
}  // namespace foldane
