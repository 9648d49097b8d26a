// Code 39 bars drawn as rectangles snapped to device dots.

#include "output/Code39Bars.h"

#include <QFontMetrics>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Turns "*DATA*" text into Code 39 modules through zint and paints them as filled rectangles on
// whole device dots. Code39Layout is the shared step: it takes the pattern from Code39Modules and
// derives the dot sizes from the font, so measuring and drawing agree. MeasureCode39Text drops the
// signs of the logical extent, while DrawCode39Text keeps them as the mapping mode gives them.
// Text without a symbol has no modules, hence no width but still a line height.
bool InStandardSet(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == ' ' || c == '$' ||
         c == '/' || c == '+' || c == '%';
}

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Logical extent of a span of device dots (signed as the mode gives it).
CSize DotsToLogical(const CDC& dc, int widthDots, int heightDots) {
  // Converting two points and subtracting cancels the origin offsets of the mapping and leaves
  // only the scale and its sign.
  POINT span[2] = {{0, 0}, {widthDots, heightDots}};
  dc.DPtoLP(span, 2);
  return CSize(span[1].x - span[0].x, span[1].y - span[0].y);
}

}  // namespace

bool IsCode39FontSelected(const CDC& dc) {
  LOGFONT logFont;
  const CFont* font = dc.GetCurrentFont();
  return font != nullptr && font->GetLogFont(&logFont) && GetFaceName(logFont) == kCode39Face;
}

std::vector<bool> Code39Modules(const CString& text) {
  if (text.size() < 3 || text.front() != '*' || text.back() != '*') return {};
  // zint adds the start and stop characters itself, so the stars must not be passed on.
  const CString data = text.substr(1, text.size() - 2);
  if (!std::all_of(data.begin(), data.end(), InStandardSet)) return {};

  const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) return {};
  symbol->symbology = BARCODE_CODE39;
  symbol->option_2 = 0;  // no check character
  symbol->show_hrt = 0;
  const int result =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  // Results below ZINT_ERROR are warnings and still leave a usable symbol.
  if (result >= ZINT_ERROR || symbol->rows < 1 || symbol->width <= 0) return {};
  std::vector<bool> modules(static_cast<size_t>(symbol->width));
  for (int x = 0; x < symbol->width; ++x) {
    // zint packs eight modules into a byte, lowest bit first: module 10 is bit 2 of byte 1.
    modules[static_cast<size_t>(x)] = ((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0;
  }
  return modules;
}

Code39Layout::Code39Layout(const CDC& dc, const CString& text) : modules(Code39Modules(text)) {
  const QFont font = dc.GetQFont();
  heightDots = font.pixelSize();
  // Qt answers -1 for a font sized in points; the line height from the metrics stands in then.
  if (heightDots <= 0) {
    QPaintDevice* device = dc.GetDevice();
    heightDots = (device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font)).height();
  }
  // A height of 144 dots gives 6 per module and 23 gives 1. A height of 10 would round to 0 and is
  // raised to 1.
  moduleDots = std::max(1, static_cast<int>(std::lround(heightDots / double(kModulesPerLineHeight))));
  widthDots = static_cast<int>(modules.size()) * moduleDots;
}

CSize MeasureCode39Text(const CDC& dc, const CString& text) {
  const Code39Layout layout(dc, text);
  const CSize extent = DotsToLogical(dc, layout.widthDots, layout.heightDots);
  return CSize(std::abs(extent.cx), std::abs(extent.cy));
}

int DrawCode39Text(CDC& dc, const CString& text, CRect& rect, UINT format) {
  const Code39Layout layout(dc, text);
  const CSize extent = DotsToLogical(dc, layout.widthDots, layout.heightDots);
  if (format & DT_CALCRECT) {
    rect.right = rect.left + extent.cx;
    rect.bottom = rect.top + extent.cy;
    return extent.cy;
  }
  if (layout.modules.empty()) return extent.cy;

  // The bars are laid in device dots from the rectangle's top-left corner.
  // They are cut only where the rectangle is smaller than the measured
  // extent: a rectangle as measured holds every bar, whatever the rounding
  // of its edges to device dots.
  CRect limit = rect;
  dc.LPtoDP(&limit);
  limit.NormalizeRect();
  POINT origin{rect.left, rect.top};
  dc.LPtoDP(&origin);
  CRect symbol(origin.x, origin.y, origin.x + layout.widthDots, origin.y + layout.heightDots);
  if (!(format & DT_NOCLIP)) {
    if (std::abs(rect.Width()) < std::abs(extent.cx)) symbol.right = std::min(symbol.right, limit.right);
    if (std::abs(rect.Height()) < std::abs(extent.cy)) symbol.bottom = std::min(symbol.bottom, limit.bottom);
  }

  // The positions are already in device dots, so painting needs MM_TEXT. The LPtoDP calls above
  // must run before this switch.
  const int previousMode = dc.SetMapMode(MM_TEXT);
  const COLORREF background = dc.GetBkColor();
  if (dc.GetBkMode() == OPAQUE && !symbol.IsRectEmpty()) dc.FillSolidRect(symbol, background);
  const COLORREF ink = dc.GetTextColor();
  const size_t count = layout.modules.size();
  for (size_t start = 0; start < count;) {
    if (!layout.modules[start]) {
      ++start;
      continue;
    }
    // Neighbouring bar modules become one rectangle: two modules of six dots are filled as a
    // single 12-dot bar.
    size_t end = start;
    while (end < count && layout.modules[end]) ++end;
    CRect bar(origin.x + static_cast<int>(start) * layout.moduleDots, symbol.top,
              origin.x + static_cast<int>(end) * layout.moduleDots, symbol.bottom);
    bar.right = std::min(bar.right, symbol.right);
    if (!bar.IsRectEmpty()) dc.FillSolidRect(bar, ink);
    start = end;
  }
  // FillSolidRect changes the context's background colour, so the caller's colour is put back.
  dc.SetBkColor(background);
  dc.SetMapMode(previousMode);
  return extent.cy;
}
