// The manifest report: measuring, page headers, rows and the print job.

#include "workstation/printing/ManifestReport.h"

#include <algorithm>
#include <cmath>

#include "controls/pannet/DCInfo.h"
#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/RectTile.h"
#include "mfc/StringFormat.h"
#include "output/LabelFonts.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/services/TextHelpers.h"

namespace {

// Lays out a sheet's items as rows and pages them onto the report printer. PrintSheetReport
// attaches the printer, turns the tiles into reports and hands them to PrintReport, which selects
// the font, measures, and then draws headers and rows. MeasureColumns fills the column widths,
// check box and comment width that the row methods read, so it has to run first and with the same
// font selected. Page breaks are decided from GetRowHeight while DrawRow's answer moves the
// position on, so the two must give the same height for a report.
constexpr UINT kLine = DT_SINGLELINE | DT_NOPREFIX;
// Added to the height of the header text: a text 97 dots high puts the first row at 125, which is
// 23 dots below the rule's last stroke at 102.
constexpr int kFirstRowBelowHeader = 28;
constexpr int kRowSpacing = 32;
constexpr int kRuleBelowCells = 24;
constexpr int kGapBetweenRows = 2;

// The text's single-line rectangle from the rectangle's top-left corner.
CRect CalcLine(CDC& dc, const CString& text, const CRect& from) {
  CRect rect(from.left, from.top, from.left, from.top);
  // DT_CALCRECT makes DrawText size the rectangle and draw nothing; callers then draw with the
  // same kLine flags, so text and rectangle agree. DT_NOPREFIX keeps an '&' in a name as a printed
  // character.
  dc.DrawText(text, rect, kLine | DT_CALCRECT);
  return rect;
}

int Width(CDC& dc, const CString& text) { return dc.GetTextExtent(text).cx; }

void HorizontalLine(CDC& dc, int y, int right) {
  dc.MoveTo(0, y);
  dc.LineTo(right, y);
}

CString WithBlanksForBreaks(CString text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t' || c == '\r'; }, ' ');
  return text;
}

// Selects a font for as long as it lives.
class CSelectedFont {
 public:
  // The font has to outlive this object, since it stays selected until the destructor puts the
  // previous one back; PrintReport therefore declares its font first.
  CSelectedFont(CDC& dc, CFont& font) : dc_(dc), previous_(dc.SelectObject(&font)) {}
  ~CSelectedFont() { dc_.SelectObject(previous_); }
  CSelectedFont(const CSelectedFont&) = delete;
  CSelectedFont& operator=(const CSelectedFont&) = delete;

 private:
  CDC& dc_;
  CFont* previous_;
};

}  // namespace

CManifestFont::CManifestFont() : CManifestFont(CCNCConfig::GetReference().GetPrintFontSize()) {}

CManifestFont::CManifestFont(int size) {
  LOGFONT logFont;
  // A negative height asks for the size of the characters, not of the line cell, so size 80 gives
  // an em of 80 dots.
  logFont.lfHeight = -size;
  logFont.lfWeight = FW_SEMIBOLD;
  logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  SetFaceName(logFont, "Tahoma");
  CreateInstalledFont(*this, logFont);
}

// Inside a constructor the virtual call reaches this class's version; an override in a derived
// class takes no part here.
CBaseReportDrawer::CBaseReportDrawer(bool barcodeIds) { CreateIDDrawer(barcodeIds); }

void CBaseReportDrawer::CreateIDDrawer(bool barcodeIds) {
  // The former drawer is destroyed here, so a reference taken from GetIDDrawer must not be kept
  // across this call.
  m_pIDDrawer.reset();
  if (barcodeIds) {
    m_pIDDrawer = std::make_unique<CBarcodeFontIDDrawer>();
  } else {
    m_pIDDrawer = std::make_unique<CBaseIDDrawer>();
  }
}

void CBaseReportDrawer::MeasureColumns(CDC& dc, const CFootReportExPtrArray& reports, int first) {
  m_pageRect = CRect(0, 0, dc.GetDeviceCaps(HORZRES), 0);
  // The widths are maxima, so they start again from 0; otherwise measuring from a later report
  // would keep the widths of the reports it leaves out.
  std::fill(std::begin(m_nColumnWidths), std::end(m_nColumnWidths), 0);
  m_nRowTextHeight = 0;
  for (int i = std::max(first, 0); i < reports.GetSize(); ++i) {
    const CClientFootReportEx& report = *reports[i];
    const CSize id = m_pIDDrawer->MeasureText(dc, report.GetIDString() + "   ");
    m_nColumnWidths[kIdColumn] = std::max<int>(m_nColumnWidths[kIdColumn], id.cx);
    m_nRowTextHeight = std::max<int>(m_nRowTextHeight, id.cy);
    const CSize name = dc.GetTextExtent(report.GetLastFirst());
    m_nRowTextHeight = std::max<int>(m_nRowTextHeight, name.cy);
    // DrawRow puts a comma and one blank between the two names, so of the comma and four blanks
    // measured here three blanks remain as the gap to the next column.
    m_nColumnWidths[kNameColumn] = std::max(m_nColumnWidths[kNameColumn], Width(dc, report.GetLastFirst() + ",    "));
    m_nColumnWidths[kStyleColumn] = std::max(m_nColumnWidths[kStyleColumn], Width(dc, report.GetStyle() + "  "));
    m_nColumnWidths[kDensityColumn] = std::max(m_nColumnWidths[kDensityColumn], Width(dc, report.GetDensity() + "  "));
    m_nColumnWidths[kCoveringColumn] =
        std::max(m_nColumnWidths[kCoveringColumn], Width(dc, report.GetCovering() + "  "));
  }
  m_nColumnWidths[kSideColumn] = Width(dc, "RIGHT  ");
  m_nColumnWidths[kGenderColumn] = Width(dc, "FEMALE  ");
  m_nColumnWidths[kShoeSizeColumn] = Width(dc, "QQ  ");

  // A row text height of 100 gives a side of 75 and a box from 13 to 88, as 13.5 is cut to 13. On
  // a page 2400 dots wide the comment width is then 2323.
  const int side = static_cast<int>(std::trunc(m_nRowTextHeight * 0.75));
  m_checkBox = CRect(0, 0, side, side);
  m_checkBox.OffsetRect(static_cast<int>(std::trunc(side * 0.18)), 0);
  m_nCommentWidth = m_pageRect.right - side - 2;
}

int CBaseReportDrawer::DrawPageHeader(CDC& dc, int page, const CTime32& time, const CString& a, const CString& b) {
  const int right = dc.GetDeviceCaps(HORZRES);
  CString header = mfc::FormatString("Fab Report %s %s %s ", time.Format("%b %d %H:%M:%S %Y").c_str(), a.c_str(),
                                     b.c_str());
  header.erase(std::remove(header.begin(), header.end(), '\n'), header.end());
  CRect rect = CalcLine(dc, header, CRect());
  const int height = rect.Height();
  dc.DrawText(header, rect, kLine);

  const CString pageText = mfc::FormatString("Page %2d", page);
  CRect pageRect = CalcLine(dc, pageText, CRect());
  pageRect.OffsetRect(right - 2 - pageRect.right, 0);
  dc.DrawText(pageText, pageRect, kLine);

  for (int dy = 3; dy <= 5; ++dy) HorizontalLine(dc, height + dy, right);
  return height + kFirstRowBelowHeader;
}

int CBaseReportDrawer::GetRowHeight(CDC& dc, const CClientFootReportEx& report) {
  return m_pIDDrawer->GetTextHeight(dc, report.GetIDString()) + kRowSpacing;
}

int CBaseReportDrawer::DrawRow(CDC& dc, const CClientFootReportEx& report, int y) {
  CRect rect;
  // DrawId leaves in rect the place the cells start from. Each cell then moves by the width of the
  // column before it, hence index 0 for the name: from x 100 with widths 504 and 300, the name
  // starts at 604 and the side at 904.
  const int idHeight = m_pIDDrawer->DrawId(report.GetIDString(), dc, rect, m_checkBox, y);
  DrawCell(dc, mfc::FormatString("%s, %s", report.GetLast().c_str(), report.GetFirst().c_str()), rect, 0);
  DrawCell(dc, report.GetFoot() != 0 ? "Right" : "Left", rect, 1);
  DrawCell(dc, report.GetSex() != 0 ? "Female" : "Male", rect, 2);
  DrawCell(dc, mfc::FormatString("%d", report.GetShoeSize()), rect, 3);
  DrawCell(dc, report.GetDensity(), rect, 4);
  DrawCell(dc, report.GetStyle(), rect, 5);
  DrawCell(dc, report.GetCovering(), rect, 6);
  // Where the identifier reaches lower than the cells, the rectangle moves down so that the
  // comment and the rule clear it: y 100, identifier height 117 and cells ending at 196 move it by
  // 21 to 217, and the rule comes at 241.
  if (y + idHeight > rect.bottom) rect.OffsetRect(0, y + idHeight - rect.bottom);
  CString comment = report.GetFootComment();
  const int commentHeight = DrawComment(comment, dc, rect, y + idHeight);
  HorizontalLine(dc, rect.bottom + kRuleBelowCells, m_pageRect.right);
  return idHeight + commentHeight + kRowSpacing;
}

void CBaseReportDrawer::DrawCell(CDC& dc, const CString& text, CRect& rect, int column) {
  rect = CalcLine(dc, text, rect);
  rect.OffsetRect(m_nColumnWidths[column], 0);
  dc.DrawText(text, rect, kLine);
}

int CBaseReportDrawer::DrawComment(CString& comment, CDC& dc, CRect& rect, int /*y*/) {
  if (comment.empty()) return 0;
  comment = WithBlanksForBreaks(comment);
  const int covering = m_nColumnWidths[kCoveringColumn];
  CRect line = CalcLine(dc, comment, rect);
  line.OffsetRect(covering, 0);
  // With 6000 dots and a covering width of 700 the line must end by 5300, so one starting at 1000
  // has 4300 dots for its shortened text.
  const int end = m_pageRect.right - covering;
  if (line.right > end) {
    AbbreviateToWidth(end - line.left, comment, [&dc](const CString& text) { return Width(dc, text); });
    line = CalcLine(dc, comment, line);
  }
  dc.DrawText(comment, line, kLine);
  rect = line;
  return 0;
}

std::vector<CString> CFullCommentReportDrawer::SplitComment(CDC& dc, const CString& comment) const {
  std::vector<CString> lines;
  const CString text = WithBlanksForBreaks(comment);
  std::size_t start = 0;
  // Each round takes at least one character, because low starts at 1 unmeasured, so the loop ends
  // even when a character is wider than the comment width. A comment of blanks gives no lines, and
  // a line may break inside a word.
  while (true) {
    while (start < text.size() && text[start] == ' ') ++start;
    if (start >= text.size()) break;
    // The longest prefix of what is left that fits; widths grow with the
    // count, so a binary search finds what cutting character by character
    // from the end would.
    std::size_t low = 1;
    std::size_t high = text.size() - start;
    while (low < high) {
      // Rounding up ends the search: with low 1 and high 2, a middle rounded down would be 1 and
      // low would not move. When 4 of 6 characters fit, the middles are 4 and 5, and low ends at
      // 4.
      const std::size_t middle = (low + high + 1) / 2;
      if (Width(dc, text.substr(start, middle)) <= m_nCommentWidth) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    CString line = text.substr(start, low);
    start += low;
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

int CFullCommentReportDrawer::GetRowHeight(CDC& dc, const CClientFootReportEx& report) {
  int height = CBaseReportDrawer::GetRowHeight(dc, report);
  // The same lines and the same 2 dots as in DrawComment: three lines of 97 dots add 297.
  for (const CString& line : SplitComment(dc, report.GetFootComment())) height += CalcLine(dc, line, CRect()).Height() + 2;
  return height;
}

int CFullCommentReportDrawer::DrawComment(CString& comment, CDC& dc, CRect& rect, int y) {
  int height = 0;
  for (const CString& line : SplitComment(dc, comment)) {
    CRect lineRect = CalcLine(dc, line, CRect(m_checkBox.Width() + 2, y + height, 0, 0));
    dc.DrawText(line, lineRect, kLine);
    height += lineRect.Height() + 2;
  }
  comment = WithBlanksForBreaks(comment);
  // DrawRow places its rule from this bottom; without lines the rectangle keeps the cells' bottom.
  if (height > 0) rect.bottom = std::max<int>(rect.bottom, y + height);
  return height;
}

CString CManifestReportPrinter::GetTitle(const CBasePackedSheet& sheet) {
  return mfc::FormatString("CNC %s SHEET %lu BATCH %d", sheet.IsHeelCounterSheet() ? "HC" : "",
                           static_cast<unsigned long>(sheet.GetSheetNumber()), sheet.GetBatchNumber());
}

bool CManifestReportPrinter::PrintSheetReport(CBasePackedSheet& sheet, CString& error) {
  CReportPrinter printer;
  CDC dc;
  if (!printer.AttachPrinterDC(dc)) {
    error = printer.GetErrorText();
    return false;
  }
  CFootReportExPtrArray reports(true, sheet.GetTileCount());
  CRectTilesList& tiles = sheet.GetTiles();
  POSITION pos = tiles.HeadPosition();
  while (const CBaseRectTile* tile = tiles.RetrieveNext(pos)) {
    // A tile that makes no report gets no row. The array was made owning, so it deletes the
    // released pointer.
    if (std::unique_ptr<CClientFootReportEx> report = tile->CreateFootReport()) reports.Add(report.release());
  }
  return PrintReport(dc, reports, sheet, error);
}

bool CManifestReportPrinter::PrintReport(CDC& dc, const CFootReportExPtrArray& reports, const CBasePackedSheet& sheet,
                                         CString& error) {
  CManifestFont font;
  const CSelectedFont selected(dc, font);
  CBaseReportDrawer drawer(true);
  drawer.MeasureColumns(dc, reports, 0);
  const CDCInfo info(dc);
  const int pageHeight = info.GetHeightInPixels();
  const int pageWidth = info.GetWidthInPixels();
  dc.SetPrinting(true);

  // Ends the job with the printer text of the code.
  const auto fail = [&](int code) {
    // The check leaves out a document that did not start or that EndDoc has already closed.
    if (dc.IsDocumentOpen()) dc.AbortDoc();
    error = CAltPrinter::ErrorText(code);
    return false;
  };

  const CString title = GetTitle(sheet);
  DOCINFO docInfo;
  docInfo.cbSize = 20;
  docInfo.lpszDocName = title.c_str();
  if (dc.StartDoc(docInfo) <= 0) return fail(CAltPrinter::kStartDocFailed);
  if (dc.StartPage() <= 0) return fail(CAltPrinter::kStartPageFailed);
  int page = 1;
  int y = drawer.DrawPageHeader(dc, page, GetCurrentTime(), title, " ");
  bool pageHasRows = false;
  // The index moves on only when a row is drawn, so a row that does not fit is tried again on the
  // next page, where pageHasRows is false and it is drawn in any case. The comparison is strict:
  // at y 6250 a row of 150 does not fit a page of 6400.
  for (int i = 0; i < reports.GetSize();) {
    const CClientFootReportEx& report = *reports[i];
    const bool fits = drawer.GetRowHeight(dc, report) + y < pageHeight;
    if (fits || !pageHasRows) {
      // A row that cannot fit even below a fresh header is cut at the page's bottom.
      if (!fits) dc.IntersectClipRect(CRect(0, 0, pageWidth, pageHeight));
      y += drawer.DrawRow(dc, report, y) + kGapBetweenRows;
      if (!fits) dc.SelectClipRgn(nullptr);
      pageHasRows = true;
      ++i;
      continue;
    }
    if (dc.EndPage() <= 0) return fail(CAltPrinter::kStartPageFailed);
    ++page;
    if (dc.StartPage() <= 0) return fail(CAltPrinter::kStartPageFailed);
    y = drawer.DrawPageHeader(dc, page, GetCurrentTime(), "", "");
    pageHasRows = false;
  }
  if (dc.EndPage() <= 0) return fail(CAltPrinter::kStartPageFailed);
  if (dc.EndDoc() <= 0) return fail(CAltPrinter::kCannotDraw);
  return true;
}
