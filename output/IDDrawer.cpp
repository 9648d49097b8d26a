// Identifiers of report rows, as text or as barcode with a caption.

#include "output/IDDrawer.h"

#include <cmath>

#include "engine/CNCConfig.h"
#include "mfc/AsciiText.h"
#include "output/Code39Bars.h"
#include "output/LabelFonts.h"

namespace {

constexpr UINT kIdFormat = DT_SINGLELINE | DT_NOPREFIX;

// FillSolidRect leaves its colour as the context's background colour, so the old one is put back
// for the text that follows. The outline comes after the fill, which would otherwise paint over
// it.
void DrawFrame(CDC& dc, const CRect& frame) {
  const COLORREF background = dc.GetBkColor();
  dc.FillSolidRect(frame, RGB(255, 255, 255));
  dc.FrameRect(frame, RGB(0, 0, 0));
  dc.SetBkColor(background);
}

}  // namespace

CSize CBaseIDDrawer::MeasureText(CDC& dc, const CString& text) { return GetFontTextExtent(dc, text); }

int CBaseIDDrawer::GetTextHeight(CDC& dc, const CString& text) {
  CRect rect;
  return DrawFontText(dc, text, rect, kIdFormat | DT_CALCRECT);
}

// The rectangle is calculated before it is moved, so the shift changes neither its size nor the
// returned height. A frame 40 wide with dy 100 puts a text given at (0, 0) at (50, 100). Without a
// frame dy has no effect.
int CBaseIDDrawer::DrawId(const CString& text, CDC& dc, CRect& rect, const CRect& frame, int dy) {
  const int height = DrawFontText(dc, text, rect, kIdFormat | DT_CALCRECT);
  if (!frame.IsRectEmpty()) {
    rect.OffsetRect(frame.Width() + 10, dy);
    CRect moved = frame;
    moved.OffsetRect(0, dy);
    DrawFrame(dc, moved);
  }
  DrawFontText(dc, text, rect, kIdFormat);
  rect.OffsetRect(2, 0);
  return height;
}

CBarcodeFontIDDrawer::CBarcodeFontIDDrawer() : m_nFontSize(CCNCConfig::GetReference().GetBarcodeFontSize()) {
  CreateFonts();
}

CBarcodeFontIDDrawer::CBarcodeFontIDDrawer(int fontSize) : m_nFontSize(fontSize) { CreateFonts(); }

void CBarcodeFontIDDrawer::CreateFonts() {
  LOGFONT barcode;
  barcode.lfHeight = -m_nFontSize;
  barcode.lfWeight = 500;
  barcode.lfOutPrecision = 3;
  barcode.lfQuality = PROOF_QUALITY;
  barcode.lfPitchAndFamily = VARIABLE_PITCH;
  SetFaceName(barcode, kCode39Face);
  CreateInstalledFont(m_barcodeFont, barcode);

  LOGFONT caption;
  // The fraction is cut toward zero: size 72 gives -28.8, so -28. A negative height asks for the
  // character height rather than the cell height.
  caption.lfHeight = static_cast<int32_t>(std::trunc(-m_nFontSize * 0.4f));
  caption.lfWeight = FW_NORMAL;
  caption.lfOutPrecision = 3;
  caption.lfQuality = PROOF_QUALITY;
  caption.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  SetFaceName(caption, "MS Sans Serif");
  CreateInstalledFont(m_captionFont, caption);
}

CString CBarcodeFontIDDrawer::BarcodeText(const CString& id) { return mfc::MakeUpper("*" + id + "*"); }

// There is room for one previous font, so each call needs its RestoreFont before the next; a
// second selection in between would lose the context's own font.
void CBarcodeFontIDDrawer::SelectFont(CDC& dc, CFont& font) { m_previousFont = dc.SelectObject(&font); }

void CBarcodeFontIDDrawer::RestoreFont(CDC& dc) {
  dc.SelectObject(m_previousFont);
  m_previousFont = nullptr;
}

CSize CBarcodeFontIDDrawer::MeasureText(CDC& dc, const CString& text) {
  SelectFont(dc, m_barcodeFont);
  // The call names the base class, since a virtual call would come back here; the selected barcode
  // font makes GetFontTextExtent measure bars.
  const CSize extent = CBaseIDDrawer::MeasureText(dc, BarcodeText(text));
  RestoreFont(dc);
  return extent;
}

int CBarcodeFontIDDrawer::GetTextHeight(CDC& dc, const CString& text) {
  SelectFont(dc, m_barcodeFont);
  const int barcode = CBaseIDDrawer::GetTextHeight(dc, BarcodeText(text));
  RestoreFont(dc);
  SelectFont(dc, m_captionFont);
  const int caption = CBaseIDDrawer::GetTextHeight(dc, text);
  RestoreFont(dc);
  // The two full heights are added although DrawId lets the caption overlap the barcode slightly,
  // so the sum is a little more than the depth the two rectangles cover.
  return barcode + caption;
}

int CBarcodeFontIDDrawer::DrawId(const CString& text, CDC& dc, CRect& rect, const CRect& frame, int dy) {
  // Copied first, because the base's DrawId moves the rectangle it is given.
  CRect captionRect = rect;
  SelectFont(dc, m_barcodeFont);
  const int barcode = CBaseIDDrawer::DrawId(BarcodeText(text), dc, rect, frame, dy);
  RestoreFont(dc);
  // For a barcode 72 high the caption goes down by trunc(68.4) = 68. The base then adds the
  // frame's shift and dy to this, just as it did for the barcode, and paints the frame again in
  // the same place.
  captionRect.OffsetRect(4, static_cast<int>(std::trunc(barcode * 0.95)));
  SelectFont(dc, m_captionFont);
  const int caption = CBaseIDDrawer::DrawId(text, dc, captionRect, frame, dy);
  RestoreFont(dc);
  return barcode + caption;
}
