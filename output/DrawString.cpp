// Label lines: plain, word-wrapped and multi-font.

#include "output/DrawString.h"

#include <algorithm>
#include <cstdlib>

#include "output/LabelFonts.h"

namespace {

// The calculating and the drawing call share these flags, so both lay the text out alike; without
// DT_NOPREFIX an "&" would be taken as a prefix mark.
constexpr UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX;

}  // namespace

CDrawString::CDrawString(const CString& text, const CString& fontName) : m_text(text), m_fontName(fontName) {}

// The context keeps a pointer to the font, so the caller's font object must outlive the selection.
// When the name is not found nothing new is selected and the current font is answered, so callers
// can pass the result back to SelectObject either way, even when it is null.
CFont* CDrawString::SelectNamedFont(CDC& dc, CFont& font) const {
  if (!CreateNamedFont(font, m_fontName.c_str())) return dc.GetCurrentFont();
  return dc.SelectObject(&font);
}

int CDrawString::Draw(CDC& dc, CRect& rect, int maxWidth, bool measureOnly) {
  if (m_text.empty()) return 0;
  CFont font;
  CFont* previousFont = SelectNamedFont(dc, font);
  // Set before the calculation, so that the rectangle, maxWidth and the height share one unit.
  const int previousMode = dc.SetMapMode(MM_LOENGLISH);
  const int height = DrawFontText(dc, m_text, rect, kLineFormat | DT_CALCRECT);
  // Only the right edge moves, so the height already calculated still holds: a text 90 wide from
  // left 10 with maxWidth 30 ends at 40.
  if (rect.Width() > maxWidth) rect.right = rect.left + maxWidth;
  if (!measureOnly) DrawFontText(dc, m_text, rect, kLineFormat);
  dc.SetMapMode(previousMode);
  dc.SelectObject(previousFont);
  return height;
}

CRect CDrawString::Measure(CDC& dc) {
  CRect rect;
  if (m_text.empty()) return rect;
  CFont font;
  CFont* previousFont = SelectNamedFont(dc, font);
  DrawFontText(dc, m_text, rect, kLineFormat | DT_CALCRECT);
  dc.SelectObject(previousFont);
  return rect;
}

std::unique_ptr<CDrawString> CDrawString::Clone() const { return std::make_unique<CDrawString>(*this); }

int CWrapDrawString::Draw(CDC& dc, CRect& rect, int /*maxWidth*/, bool measureOnly) {
  if (GetText().empty()) return 0;
  CFont font;
  CFont* previousFont = SelectNamedFont(dc, font);
  const int previousMode = dc.SetMapMode(MM_LOENGLISH);
  // HORZRES counts device dots, so the edge is converted under the mode set above: a width of 600
  // dots at 600 dpi leaves 580 dots, or 97 units. A narrower rectangle keeps its own edge.
  POINT edge{dc.GetDeviceCaps(HORZRES) - 20, 0};
  dc.DPtoLP(&edge);
  rect.right = std::min(rect.right, edge.x);
  const UINT format = DT_WORDBREAK | DT_NOPREFIX | (measureOnly ? DT_CALCRECT : 0);
  const int height = DrawFontText(dc, GetText(), rect, format);
  dc.SetMapMode(previousMode);
  dc.SelectObject(previousFont);
  return height;
}

std::unique_ptr<CDrawString> CWrapDrawString::Clone() const { return std::make_unique<CWrapDrawString>(*this); }

CMultiFontDrawString::CMultiFontDrawString() : CDrawString(CString(), CString()) {}

CMultiFontDrawString::CMultiFontDrawString(const CMultiFontDrawString& other) : CDrawString(other) {
  // The parts are held by unique_ptr, so a copy clones each one; the virtual Clone keeps a
  // wrapping part wrapping.
  for (const auto& part : other.m_parts) m_parts.push_back(part->Clone());
}

void CMultiFontDrawString::AddPart(std::unique_ptr<CDrawString> part) {
  if (part) m_parts.push_back(std::move(part));
}

int CMultiFontDrawString::Draw(CDC& dc, CRect& rect, int maxWidth, bool measureOnly) {
  int tallest = 0;
  int used = 0;
  CRect span(rect.left, rect.top, rect.left, rect.top);
  for (const auto& part : m_parts) {
    // Each part starts from an empty rectangle where the last one ended and gets the width still
    // left: with 60 of 100 used, 40.
    CRect partRect(rect.left + used, rect.top, rect.left + used, rect.top);
    const int height = part->Draw(dc, partRect, std::max(0, maxWidth - used), measureOnly);
    // Heights are negative here, so magnitudes are compared: -23 wins over -17.
    if (std::abs(height) > std::abs(tallest)) tallest = height;
    used += partRect.Width();
    span.right = partRect.right;
  }
  span.bottom = span.top + tallest;
  rect = span;
  return tallest;
}

CRect CMultiFontDrawString::Measure(CDC& dc) {
  CRect tallest;
  for (const auto& part : m_parts) {
    const CRect rect = part->Measure(dc);
    if (std::abs(rect.Height()) > std::abs(tallest.Height())) tallest = rect;
  }
  return tallest;
}

CString CMultiFontDrawString::GetPartTexts() const {
  CString joined;
  for (const auto& part : m_parts) joined += part->GetText() + "\n";
  return joined;
}

CString CMultiFontDrawString::GetPartFontNames() const {
  CString joined;
  for (const auto& part : m_parts) joined += part->GetFontName() + "\n";
  return joined;
}

std::unique_ptr<CDrawString> CMultiFontDrawString::Clone() const {
  return std::make_unique<CMultiFontDrawString>(*this);
}
