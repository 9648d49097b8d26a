// The information static: fonts, measuring and painting.

#include "controls/pannet/TextBitmapStatic.h"

#include "mfcgui/Window.h"

CTextBitmapStatic::CTextBitmapStatic(QWidget* parent) : CStatic(parent) {}

void CTextBitmapStatic::SetInfoString(const char* text) {
  // A null text is stored as the empty string, which paints as background only.
  info_ = text == nullptr ? CString() : CString(text);
  update();
  // Paints at once instead of waiting for the event loop.
  repaint();
}

void CTextBitmapStatic::InstallFont(const LOGFONT& logFont) {
  font_.DeleteObject();
  font_.CreateFontIndirect(logFont);
}

void CTextBitmapStatic::SetFont(LOGFONT& logFont) {
  // A negative height asks for a character height, so -12 becomes -16. The change stays in the
  // caller's structure: passing the same one again enlarges it again.
  logFont.lfHeight -= 4;
  logFont.lfWeight = FW_BOLD;
  SetFaceName(logFont, "Times New Roman");
  InstallFont(logFont);
}

void CTextBitmapStatic::CreateInstallFont(const char* face, int height, int weight, int underline) {
  const std::optional<QFont> windowFont = GetWindowFont(*this);
  LOGFONT logFont = windowFont ? LogFontFromQFont(*windowFont) : GetMessageFont();
  logFont.lfHeight = height;
  // Without a face name the one from the starting font is kept.
  if (face != nullptr && *face != '\0') SetFaceName(logFont, face);
  logFont.lfWeight = weight;
  logFont.lfUnderline = static_cast<uint8_t>(underline);
  InstallFont(logFont);
}

void CTextBitmapStatic::GetRect(CRect& rect) {
  CDC dc(*static_cast<QPaintDevice*>(this));
  CFont* old = dc.SelectObject(&font_);
  rect.SetRect(0, 0, 1, 1);
  // DT_CALCRECT draws nothing; it only changes the rectangle to the size needed.
  dc.DrawText(info_, rect, format_ | DT_CALCRECT);
  dc.SelectObject(old);
}

int CTextBitmapStatic::GetTextHeight(int width) {
  CDC dc(*static_cast<QPaintDevice*>(this));
  CFont* old = dc.SelectObject(&font_);
  CRect rect(0, 0, width, 0);
  dc.DrawText(info_, rect, format_ | DT_CALCRECT);
  dc.SelectObject(old);
  return rect.Height();
}

int CTextBitmapStatic::ContainsScreenPoint(const CPoint& point) const { return GetWindowRect(*this).PtInRect(point) ? 1 : 0; }

void CTextBitmapStatic::DrawTextA(CDC& dc) {
  CRect rect = GetClientRect(*this);
  dc.FillSolidRect(rect, background_);
  if (info_.empty()) return;
  // With no font installed, the current one is kept and the later restore selects it again.
  CFont* old = font_.IsEmpty() ? dc.GetCurrentFont() : dc.SelectObject(&font_);
  // A 100 x 40 client area leaves 90 x 30 for the text.
  rect.DeflateRect(5, 5);
  dc.DrawText(info_, rect, format_);
  dc.SelectObject(old);
}

void CTextBitmapStatic::paintEvent(QPaintEvent* /*event*/) {
  CPaintDC dc(this);
  DrawTextA(dc);
}
