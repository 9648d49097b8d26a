// Sizing helpers of Foldane's buttons and headers.

#include "controls/foldane/WindowSizing.h"

#include "mfcgui/DeviceContext.h"
#include "mfcgui/Window.h"

namespace foldane {

// Sizes a window from a bitmap's dimensions, and measures a line of text through a device context
// on the window.
bool SizeWindowToBitmap(const CBitmap& bitmap, QWidget& window) {
  BITMAP info{};
  if (!bitmap.GetBitmap(&info)) return false;
  SizeWindow(window, info.bmWidth, info.bmHeight);
  return true;
}

void MeasureTextRect(RECT& rect, QWidget& window, CFont* font, const CString& text) {
  CDC dc(*static_cast<QPaintDevice*>(&window));
  CFont* old = dc.SelectObject(font);
  CRect measured(0, 0, 1, 1);
  // DT_CALCRECT only writes the needed extent into the rectangle; no text is drawn.
  dc.DrawText(text, measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
  dc.SelectObject(old);
  rect = measured;
}

}  // namespace foldane
