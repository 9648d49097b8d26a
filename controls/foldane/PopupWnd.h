#pragma once
// Foldane's balloon popup, foldane::CPopupWnd (controls/shared/PopupWnd.inc,
// the same source as Pannet's).

#include <QWidget>
#include <cstddef>
#include <memory>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"

namespace foldane {
#include "controls/shared/PopupWnd.inc"
}  // namespace foldane
