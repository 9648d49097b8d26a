#pragma once
// Foldane's MDI child frame of several views, foldane::CMultiWndChildFrame
// (controls/shared/MultiWndChildFrame.inc, the same source as Pannet's).

#include <QMdiArea>
#include <QMdiSubWindow>

#include "mfc/Geometry.h"
#include "mfcgui/WindowStyles.h"

namespace foldane {
#include "controls/shared/MultiWndChildFrame.inc"
}  // namespace foldane
