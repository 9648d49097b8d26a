#pragma once
// The barcode face "Code39HalfInch", which no installed font provides: text
// in it is drawn as the bars of a Code 39 symbol, as the barcode font drew
// its glyphs.
//
// A text "*DATA*" is the symbol of DATA: the standard set (0-9, A-Z, "-",
// ".", blank, "$", "/", "+", "%"), "*" as start and stop, no check
// character. The modules come from zint: narrow elements one module, wide
// ones two. Any other text (a character outside the set, a "*" inside, no
// "*" around, nothing between them) has no bars: it measures as an empty
// width of one line's height and draws nothing.
//
// Sizes: the bars are one line high, the font's em height (0.24 inch for the
// labels' -24 under MM_LOENGLISH). The narrow module is that height / 24
// (kModulesPerLineHeight), rounded to whole device dots and at least one,
// so every bar and space is a whole number of dots: 0.01 inch (six dots at
// 600 dpi, one pixel on a screen) for the labels, whose identifier symbol
// "*00-0000000*" (155 modules) then fits the 2-inch label. Measuring and
// drawing use the same numbers, so the measured extent is the drawn one.

#include <vector>

#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"

inline constexpr const char* kCode39Face = "Code39HalfInch";
inline constexpr int kModulesPerLineHeight = 24;

// True while the context's selected font is the barcode face.
bool IsCode39FontSelected(const CDC& dc);

// The modules of the symbol of a "*DATA*" text from left to right, true for
// a bar; empty when the text has no symbol.
std::vector<bool> Code39Modules(const CString& text);

// Lays the bars of a text out on a context in its current font: the device
// dots of one module, of the symbol's width and of its height.
struct Code39Layout {
  Code39Layout(const CDC& dc, const CString& text);
  std::vector<bool> modules;
  int moduleDots = 0;
  int widthDots = 0;
  int heightDots = 0;
};

// DrawText of a text in the barcode face: with DT_CALCRECT sets the
// rectangle's right and bottom to the symbol's extent; otherwise draws the
// bars in the text colour from the rectangle's top-left corner (on the
// background colour in opaque mode), cut at the rectangle unless DT_NOCLIP.
// Returns the height, signed as the mapping mode gives it.
int DrawCode39Text(CDC& dc, const CString& text, CRect& rect, UINT format);
// The extent of the symbol in logical units (width 0 without bars).
CSize MeasureCode39Text(const CDC& dc, const CString& text);
