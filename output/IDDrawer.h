#pragma once
// Item identifiers in a report row. CBaseIDDrawer writes the identifier as
// text in the context's font; CBarcodeFontIDDrawer writes "*ID*" (upper-cased)
// as a Code 39 barcode in the barcode face and the identifier, in its own
// letter case, as a caption under it:
//   barcode font: face "Code39HalfInch", height -size, weight 500;
//   caption font: face "MS Sans Serif" (Liberation Sans here), height
//   trunc(-size x 0.4), weight 400.
// The size is BATCODEFONTSIZE of the CNC configuration unless given. Sizes
// are units of the context's mapping mode.

#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/Gdi.h"

class CBaseIDDrawer {
 public:
  CBaseIDDrawer() = default;
  virtual ~CBaseIDDrawer() = default;
  CBaseIDDrawer(const CBaseIDDrawer&) = delete;
  CBaseIDDrawer& operator=(const CBaseIDDrawer&) = delete;

  // The text's extent in the context's font.
  virtual CSize MeasureText(CDC& dc, const CString& text);
  // The height of a single-line calculation on an empty rectangle.
  virtual int GetTextHeight(CDC& dc, const CString& text);
  // Calculates the text's single-line rectangle at the rectangle's top-left
  // corner. With a frame that is not empty the text moves right by the
  // frame's width + 10 and down by dy, and the frame, moved down by dy, is
  // drawn as a rectangle (black outline, white inside). Draws the text,
  // leaves the rectangle on it moved 2 to the right and returns its height.
  virtual int DrawId(const CString& text, CDC& dc, CRect& rect, const CRect& frame, int dy);
};

class CBarcodeFontIDDrawer : public CBaseIDDrawer {
 public:
  CBarcodeFontIDDrawer();
  explicit CBarcodeFontIDDrawer(int fontSize);

  // The extent of the identifier's barcode.
  CSize MeasureText(CDC& dc, const CString& text) override;
  // The barcode's height plus the caption's.
  int GetTextHeight(CDC& dc, const CString& text) override;
  // The barcode as the base draws text (frame and dy included); then the
  // caption into the rectangle as it was given, moved right by 4 and down
  // by trunc(barcode height x 0.95), drawn the same way. Returns both
  // heights added; the rectangle is left on the barcode.
  int DrawId(const CString& text, CDC& dc, CRect& rect, const CRect& frame, int dy) override;

  int GetFontSize() const { return m_nFontSize; }
  // "*", the identifier, "*", upper-cased.
  static CString BarcodeText(const CString& id);

 private:
  void CreateFonts();
  void SelectFont(CDC& dc, CFont& font);
  void RestoreFont(CDC& dc);

  CFont m_barcodeFont;
  CFont m_captionFont;
  CFont* m_previousFont = nullptr;
  int m_nFontSize;
};
