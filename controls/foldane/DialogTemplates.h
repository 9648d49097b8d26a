#pragma once
// The dialog template in Foldane's resources: a child form with the centred
// text "Place Holder View". Nothing in the system opens it.

#include "mfcgui/Gdi.h"

namespace foldane {

inline constexpr UINT IDD_PLACE_HOLDER_VIEW = 101;

}  // namespace foldane
