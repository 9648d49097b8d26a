#pragma once
// Sizing helpers of Foldane's buttons and headers.

#include <QWidget>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"

namespace foldane {

// Sizes the window to the bitmap without moving it; false when the bitmap
// is empty.
bool SizeWindowToBitmap(const CBitmap& bitmap, QWidget& window);
// The rectangle one line of text needs in the font (the window's own font
// when null): measured from (0, 0, 1, 1) as a single vertically centred line.
void MeasureTextRect(RECT& rect, QWidget& window, CFont* font, const CString& text);

}  // namespace foldane
