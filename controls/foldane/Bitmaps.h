#pragma once
// Foldane's image loading and buttons, in namespace foldane: CBitmapEx,
// CBitmapButtonEx and CColorButton (controls/shared, the same source as
// Pannet's; Foldane's CBitmapButtonEx reads every format the image readers
// know, keeps the alpha channel and falls back to the normal image).

#include <memory>

#include "mfcgui/Button.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/Static.h"

namespace foldane {
inline constexpr bool kBitmapButtonExReadsAnyFormat = true;
#include "controls/shared/BitmapButtonEx.inc"
#include "controls/shared/BitmapEx.inc"
#include "controls/shared/ColorButton.inc"
}  // namespace foldane
