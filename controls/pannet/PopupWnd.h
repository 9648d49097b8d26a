#pragma once
// Pannet's balloon popup, CPopupWnd (controls/shared/PopupWnd.inc, the same
// source as Foldane's).

#include <QWidget>
#include <cstddef>
#include <memory>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"

#include "controls/shared/PopupWnd.inc"
