// Sheet layout pictures on windows and on the default printer.

#include "workstation/printing/SheetDraw.h"

#include <QBrush>
#include <algorithm>

#include "controls/pannet/DCInfo.h"
#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/RectTile.h"
#include "mfc/StringFormat.h"
#include "mfcgui/ColorRef.h"
#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "output/LabelFonts.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/printing/JobNames.h"
#include "workstation/windowservices/PrinterDefaults.h"

namespace {

constexpr uint32_t kNoDefaultPrinter = 61271;
constexpr StringTableEntry kSheetDrawStrings[] = {{kNoDefaultPrinter, "Error finding default printer"}};
const CStringTableRegistration sheetDrawStrings(kSheetDrawStrings);

constexpr COLORREF kCacheBackground = RGB(250, 250, 255);
constexpr COLORREF kHatch = RGB(100, 120, 120);
constexpr COLORREF kTileFrame = RGB(250, 10, 20);
constexpr COLORREF kTile = RGB(255, 255, 255);
constexpr COLORREF kFrameTopLeft = RGB(100, 100, 100);
constexpr COLORREF kFrameBottomRight = RGB(0, 0, 0);
constexpr int kScreenLabelHeight = 12;
// Font angles count in tenths of a degree, so this is a quarter turn counter-clockwise: text runs
// from the bottom up.
constexpr int kUpwards = 900;
// The tile's text columns start this far right of its left edge and this far
// above its bottom, and lie this far apart.
constexpr int kTextLeft = 2;
constexpr int kTextBottom = 4;
constexpr int kColumnGap = 2;

// Whether the three texts fit inside the tile's one-unit frame in the font
// selected: three columns of the text's height side by side, the longest
// text along the tile.
bool TileTextsFit(CDC& dc, const CRect& tile, const CString (&texts)[3], CSize& largest) {
  largest = CSize(0, 0);
  for (const CString& text : texts) {
    const CSize size = dc.GetTextExtent(text);
    largest.cx = std::max(largest.cx, size.cx);
    largest.cy = std::max(largest.cy, size.cy);
  }
  // Text runs up the tile, so its height counts across the tile and its length along it. With a
  // text height of 12 the columns need 2 + 36 + 4 = 42, hence a tile at least 43 wide; a text 60
  // long needs a tile at least 65 high.
  const int across = kTextLeft + 3 * largest.cy + 2 * kColumnGap;
  return across <= tile.Width() - 1 && largest.cx <= tile.Height() - kTextBottom - 1;
}

}  // namespace

bool CreateTahomaFont(CFont& font, int height, int weight) {
  LOGFONT logFont;
  logFont.lfHeight = height;
  logFont.lfWeight = weight;
  logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  SetFaceName(logFont, "Tahoma");
  return CreateInstalledFont(font, logFont);
}

CBaseSheetDraw::CBaseSheetDraw(CBasePackedSheet* sheet) : m_pSheet(sheet) {}

CBaseSheetDraw::~CBaseSheetDraw() { CBaseSheetDraw::ReleaseMemoryDC(); }

void CBaseSheetDraw::ReleaseMemoryDC() {
  if (!m_pBitmap) return;
  // The bitmap is taken out of the memory context before it is freed, or the context would still
  // refer to it.
  if (m_pMemoryDC) m_pMemoryDC->SelectObject(static_cast<CBitmap*>(nullptr));
  m_pBitmap.reset();
  m_pMemoryDC.reset();
}

std::unique_ptr<CFont> CBaseSheetDraw::CreateLabelFont(int height) {
  LOGFONT logFont;
  logFont.lfHeight = height;
  logFont.lfEscapement = kUpwards;
  logFont.lfOrientation = kUpwards;
  logFont.lfWeight = FW_BOLD;
  logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  SetFaceName(logFont, "Tahoma");
  auto font = std::make_unique<CFont>();
  CreateInstalledFont(*font, logFont);
  return font;
}

// The sheet is not owned and must outlive its use here; null is allowed and draws no layout. The
// cached picture is dropped before Refresh(), so the next Draw() cannot show the old sheet.
void CBaseSheetDraw::SetSheet(CBasePackedSheet* sheet) {
  m_pSheet = sheet;
  ReleaseMemoryDC();
  Refresh();
}

// Paints from a cached bitmap and lays the sheet out only when there is none. The client size
// matters only at that moment, so after a resize ReleaseMemoryDC() has to be called first, or the
// picture keeps its old size.
bool CBaseSheetDraw::Draw(CDC& target, const CRect& client) {
  if (!m_pBitmap) {
    if (!CreateMemoryDC(target, client.Width(), client.Height())) return false;
    m_pMemoryDC->SetPrinting(false);
    DrawSheet(*m_pMemoryDC, client.Width(), client.Height());
  }
  const CSize size = m_pBitmap->GetSize();
  return target.BitBlt(0, 0, size.cx, size.cy, m_pMemoryDC.get(), 0, 0, SRCCOPY);
}

void CBaseSheetDraw::DrawSheet(CDC& dc, int width, int height) {
  float xScale = 0, yScale = 0;
  if (!GetScale(width, height, xScale, yScale)) return;
  const CRect whole(0, 0, width, height);
  dc.FillRect(whole, QBrush(ToQColor(kHatch), Qt::BDiagPattern));

  // On paper the configured size is added to the screen height, so a setting of 80 gives 80 + 12 =
  // 92; on screen the height stays 12.
  const int fontHeight =
      dc.IsPrinting() ? CCNCConfig::GetReference().GetPrintFontSize() + kScreenLabelHeight : kScreenLabelHeight;
  const std::unique_ptr<CFont> font = CreateLabelFont(fontHeight);
  CFont* previous = dc.SelectObject(font.get());

  CRectTilesList& tiles = m_pSheet->GetTiles();
  POSITION pos = tiles.HeadPosition();
  // Counts the tiles from 1 in list order, and this number is printed as "List #" on the tile.
  int place = 1;
  while (CBaseRectTile* tile = tiles.RetrieveNext(pos)) {
    CRect rect = tile->GetRect();
    ScaleRect(rect, xScale, yScale);
    // Sheet coordinates grow upwards while drawing coordinates grow downwards. Scaling comes
    // first, because the flip uses the height in drawing units.
    FlipRect(rect, height);
    OnItemDrawn(tile, rect);
    dc.FillSolidRect(rect, kTile);
    dc.FrameRect(rect, kTileFrame);
    const CString texts[] = {tile->GetCustomerID(), tile->GetName(),
                             mfc::FormatString("%s  (List #%d)", tile->GetSideText().c_str(), place)};
    DrawTileTexts(dc, rect, texts, fontHeight);
    ++place;
  }

  // The old font goes back before the label font is freed at the end of the function.
  dc.SelectObject(previous);
  dc.Draw3dRect(whole, kFrameTopLeft, kFrameBottomRight);
}

void CBaseSheetDraw::DrawTileTexts(CDC& dc, const CRect& tile, const CString (&texts)[3], int fontHeight) {
  // A smaller font for a small tile: first the height the sheet's font
  // overshoots by, then a unit at a time, down to half the sheet's height.
  std::unique_ptr<CFont> smaller;
  CFont* const sheetFont = dc.GetCurrentFont();
  CSize largest;
  int height = fontHeight;
  while (!TileTextsFit(dc, tile, texts, largest) && height > fontHeight / 2) {
    const double across = static_cast<double>(tile.Width() - 1 - kTextLeft - 2 * kColumnGap) / (3 * largest.cy);
    // The lower bound of 1 avoids a division by zero when all three texts are empty.
    const double along = static_cast<double>(tile.Height() - kTextBottom - 1) / std::max(largest.cx, 1);
    const int guess = static_cast<int>(height * std::min(across, along));
    // Taking at least one unit off makes each round progress even when the guess is no smaller;
    // half the height is the floor, also for a negative guess from a very narrow tile. For
    // example, height 92 with texts 92 high in a tile 201 wide gives 194 / 276, a guess of 64, and
    // three columns of 64 then need 198 of the 200 available.
    height = std::max(fontHeight / 2, std::min(height - 1, guess));
    smaller = CreateLabelFont(height);
    dc.SelectObject(smaller.get());
  }
  // What still does not fit is cut at the frame.
  const int saved = dc.SaveDC();
  // The clip is narrowed within the one already set, such as the page area in Print(), and
  // RestoreDC() brings that one back.
  dc.IntersectClipRect(CRect(tile.left + 1, tile.top + 1, tile.right - 1, tile.bottom - 1));
  CRect rect = tile;
  rect.bottom -= kTextBottom;
  rect.left += kTextLeft;
  CSize size;
  // Each column is as wide as its text is high. With a text height of 12 the columns start 2, 16
  // and 30 units from the tile's left edge.
  rect.left += DrawTileText(dc, rect, texts[0], size) + kColumnGap;
  rect.left += DrawTileText(dc, rect, texts[1], size) + kColumnGap;
  DrawTileText(dc, rect, texts[2], size);
  dc.RestoreDC(saved);
  // This follows RestoreDC(), which brings back the font current at SaveDC(), possibly the smaller
  // one. The next tile then starts from the full height again.
  dc.SelectObject(sheetFont);
}

// Refuses a missing sheet and one without width or length, which would mean dividing by zero. The
// two scales are independent, so the sheet fills the area even if that distorts it.
bool CBaseSheetDraw::GetScale(int width, int height, float& xScale, float& yScale) const {
  if (m_pSheet == nullptr) return false;
  const auto sheetWidth = static_cast<uint32_t>(m_pSheet->GetWidth());
  const auto sheetLength = static_cast<uint32_t>(m_pSheet->GetLength());
  if (sheetWidth == 0 || sheetLength == 0) return false;
  xScale = static_cast<float>(width) / static_cast<float>(sheetWidth);
  yScale = static_cast<float>(height) / static_cast<float>(sheetLength);
  return true;
}

void CBaseSheetDraw::ScaleRect(CRect& rect, float xScale, float yScale) {
  // Each edge is scaled by itself and cut to a whole number, so tiles sharing an edge still share
  // it afterwards: 33 at a scale of 0.5 becomes 16 for both.
  rect.left = static_cast<int32_t>(static_cast<float>(rect.left) * xScale);
  rect.right = static_cast<int32_t>(static_cast<float>(rect.right) * xScale);
  rect.top = static_cast<int32_t>(static_cast<float>(rect.top) * yScale);
  rect.bottom = static_cast<int32_t>(static_cast<float>(rect.bottom) * yScale);
}

void CBaseSheetDraw::FlipRect(CRect& rect, int height) {
  // In an area 100 high, a rectangle from 10 to 30 becomes 70 to 90. The new top is held back
  // because the old one is still needed for the bottom.
  const int top = height - rect.bottom;
  rect.bottom = height - rect.top;
  rect.top = top;
}

void CBaseSheetDraw::CreateBitmap(CDC& /*dc*/, int width, int height) {
  ReleaseMemoryDC();
  auto bitmap = std::make_unique<CBitmap>();
  // On failure the member stays null, which CreateMemoryDC() and then Draw() report as false.
  if (bitmap->CreateCompatibleBitmap(width, height)) m_pBitmap = std::move(bitmap);
}

bool CBaseSheetDraw::CreateMemoryDC(CDC& dc, int width, int height) {
  CreateBitmap(dc, width, height);
  if (!m_pBitmap) return false;
  m_pMemoryDC = std::make_unique<CDC>();
  m_pMemoryDC->CreateCompatibleDC(&dc);
  m_pMemoryDC->SelectObject(m_pBitmap.get());
  m_pMemoryDC->FillSolidRect(CRect(0, 0, width, height), kCacheBackground);
  return true;
}

int CBaseSheetDraw::DrawTileText(CDC& dc, const CRect& rect, const CString& text, CSize& size) {
  dc.TextOut(rect.left, rect.bottom, text);
  size = dc.GetTextExtent(text);
  return size.cy;
}

bool CPrinterSheetDraw::Print(CString& error) {
  CAltPrinter printer;
  CDC dc;
  if (printer.Select()) {
    // The default printer in the orientation the operator set (Set to
    // Landscape); a context that cannot be made shows as a document that
    // does not start.
    if (std::unique_ptr<QPrinter> selected = printer.CreatePrinterDC()) {
      // The orientation is applied before the page size is read below, as turning the page swaps
      // width and height.
      CPrinterDefaults::Get().ApplyTo(*selected);
      dc.Attach(std::move(selected));
    }
  } else {
    // The application's own printer: the one chosen at start-up, in the
    // orientation the operator set.
    const CPrinterDefaults& defaults = CPrinterDefaults::Get();
    std::unique_ptr<QPrinter> fallback;
    if (!defaults.GetPrinterName().empty()) {
      fallback = CPrinterProvider::Get().CreatePrinter(ToQString(defaults.GetPrinterName()));
    }
    if (fallback) defaults.ApplyTo(*fallback);
    if (!fallback || !dc.Attach(std::move(fallback))) {
      error = CStringTable::Load(kNoDefaultPrinter);
      return false;
    }
  }
  const CDCInfo info(dc);
  const int width = info.GetWidthInPixels();
  const int height = info.GetHeightInPixels();

  // The name is held in a variable because the document info keeps only a pointer to its
  // characters.
  const CString name = m_pSheet != nullptr ? SheetJobName(kSheetLayoutJob, *m_pSheet) : GetApplicationName();
  DOCINFO docInfo;
  docInfo.cbSize = 20;
  docInfo.lpszDocName = name.c_str();
  if (dc.StartDoc(docInfo) < 1) {
    error = CAltPrinter::ErrorText(CAltPrinter::kStartDocFailed);
    return false;
  }
  if (dc.StartPage() < 1) {
    // Once the document has started, a failure on the way has to abort it, so that no
    // half-finished job is left open.
    dc.AbortDoc();
    error = CAltPrinter::ErrorText(CAltPrinter::kStartPageFailed);
    return false;
  }
  // Without a sheet the page still goes out, but blank: the title is empty and DrawSheet() returns
  // at once.
  const CString title = m_pSheet != nullptr ? m_pSheet->GetTitle() : CString();
  dc.TextOut(0, 0, title);
  const int titleHeight = dc.GetTextExtent(title).cy;
  // The layout below the title, drawn on the page itself.
  dc.SetPrinting(true);
  // Moves the origin below the title, so DrawSheet() can draw from (0, 0) as on a window. On a
  // page 6600 high with a title of 100 the layout gets 6500, and the clip keeps it within that.
  dc.SetViewportOrg(0, titleHeight);
  dc.IntersectClipRect(CRect(0, 0, width, height - titleHeight));
  DrawSheet(dc, width, height - titleHeight);
  dc.SelectClipRgn(nullptr);
  dc.SetViewportOrg(0, 0);
  if (dc.EndPage() < 1) {
    dc.AbortDoc();
    error = CAltPrinter::ErrorText(CAltPrinter::kStartPageFailed);
    return false;
  }
  if (dc.EndDoc() < 1) {
    error = CAltPrinter::ErrorText(CAltPrinter::kCannotDraw);
    return false;
  }
  return true;
}
