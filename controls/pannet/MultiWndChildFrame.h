#pragma once
// Pannet's MDI child frame of several views, CMultiWndChildFrame
// (controls/shared/MultiWndChildFrame.inc, the same source as Foldane's).

#include <QMdiArea>
#include <QMdiSubWindow>

#include "mfc/Geometry.h"
#include "mfcgui/WindowStyles.h"

#include "controls/shared/MultiWndChildFrame.inc"
