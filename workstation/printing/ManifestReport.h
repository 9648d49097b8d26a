#pragma once
// The manifest (fabrication) report of one sheet on the report printer: a
// page header with the sheet's title and the time, then one row per item: a
// check box, the identifier as a Code 39 barcode with its caption under it,
// the name, side, gender, shoe size, density, style and covering, and the
// comment on one line, each row closed by a rule.
//
// Everything is drawn in the printer's device dots (MM_TEXT) on the
// printer's own painter, page by page: no picture of a page is ever made.
//
// Rows never split across pages: a row that does not fit below the last one
// starts the next page. A row taller than the whole space below a page's
// header is drawn there, cut at the bottom of the page, and the job goes on.
//
// A failed job answers false with the text the user sees (the printer texts
// of AltPrinter.h):
//   no printer context                      the report printer's own text
//   the document does not start             string 164
//   a page does not start or cannot end     string 165
//   the document cannot be finished         string 192
// A document that started and failed is aborted.
//
// CFullCommentReportDrawer prints the whole comment, wrapped within the
// comment width, under the row's identifier.

#include <memory>
#include <vector>

#include "containers/SmartPtrArray.h"
#include "kabrin/Time32.h"
#include "mfc/Geometry.h"
#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/Gdi.h"
#include "output/IDDrawer.h"
#include "recorddb/BufferReport.h"

class CBasePackedSheet;

// The report's text font: "Tahoma" (Liberation Sans here), height minus the
// size, weight 600, variable pitch of the Swiss family.
class CManifestFont : public CFont {
 public:
  // The size PRINTFONTSIZE of the CNC configuration.
  CManifestFont();
  explicit CManifestFont(int size);
};

// The reports of one sheet, one per item; deletes them while owning.
class CFootReportExPtrArray : public CSmartPtrArray<CClientFootReportEx> {
 public:
  CFootReportExPtrArray(bool owning, int growBy) : CSmartPtrArray<CClientFootReportEx>(owning, growBy) {}
};

class CReportDrawer {
 public:
  virtual ~CReportDrawer() = default;
  // Replaces the identifier drawer: barcode with caption, or plain text.
  virtual void CreateIDDrawer(bool barcodeIds) = 0;
  // Measures what the rows need, from the first report on.
  virtual void MeasureColumns(CDC& /*dc*/, const CFootReportExPtrArray& /*reports*/, int /*first*/) {}
  // Draws the page's header; answers the y where its first row starts.
  virtual int DrawPageHeader(CDC& /*dc*/, int /*page*/, const CTime32& /*time*/, const CString& /*a*/,
                             const CString& /*b*/) {
    return 0;
  }
  // Draws the row at y; answers the height it took.
  virtual int DrawRow(CDC& dc, const CClientFootReportEx& report, int y) = 0;
  // The height the row needs.
  virtual int GetRowHeight(CDC& dc, const CClientFootReportEx& report) = 0;
};

class CBaseReportDrawer : public CReportDrawer {
 public:
  // Indexes of the column widths.
  enum Column {
    kIdColumn,
    kNameColumn,
    kSideColumn,
    kGenderColumn,
    kShoeSizeColumn,
    kDensityColumn,
    kStyleColumn,
    kCoveringColumn,
    kColumnCount = 9  // the last one is only cleared
  };

  // With barcode identifiers the identifier drawer is a CBarcodeFontIDDrawer
  // of BATCODEFONTSIZE; else identifiers are text in the context's font.
  explicit CBaseReportDrawer(bool barcodeIds);

  void CreateIDDrawer(bool barcodeIds) override;
  // Page rectangle (0, 0, HORZRES, 0); the identifier width and the row text
  // height from each identifier followed by three blanks (as the identifier
  // drawer measures it) and each "last, first" name; the name, style,
  // density and covering widths from their widest values with their
  // trailing blanks; the fixed widths of "RIGHT  ", "FEMALE  " and "QQ  ";
  // the check box, a square of side trunc(row text height x 0.75) moved
  // right by trunc(side x 0.18); the comment width HORZRES - side - 2.
  void MeasureColumns(CDC& dc, const CFootReportExPtrArray& reports, int first) override;
  // "Fab Report <time> a b " at the top left, "Page %2d" ending 2 dots left
  // of the page's right edge, a rule three dots thick 3 dots below the
  // text; the first row starts 28 dots below the text's top.
  int DrawPageHeader(CDC& dc, int page, const CTime32& time, const CString& a, const CString& b) override;
  // The identifier drawer's height of the identifier + 32.
  int GetRowHeight(CDC& dc, const CClientFootReportEx& report) override;
  // The check box at y with the identifier right of it, then the cells,
  // each one column width right of the one before, the comment, and a rule
  // 24 dots below the cells. Answers the identifier's height + the
  // comment's + 32.
  int DrawRow(CDC& dc, const CClientFootReportEx& report, int y) override;

  // The text on one line from the rectangle's top left, moved right by the
  // column's width; the rectangle is left on the text.
  virtual void DrawCell(CDC& dc, const CString& text, CRect& rect, int column);
  // The comment with its line feeds, tabs and returns made blanks, on one
  // line from the rectangle's top left moved right by the covering width,
  // shortened (ending "...") to end before HORZRES less the covering width.
  // The comment is changed to what was drawn; the rectangle is left on it.
  // Answers the height the comment adds to the row: 0.
  virtual int DrawComment(CString& comment, CDC& dc, CRect& rect, int y);

  CBaseIDDrawer& GetIDDrawer() const { return *m_pIDDrawer; }
  int GetCommentWidth() const { return m_nCommentWidth; }
  int GetRowTextHeight() const { return m_nRowTextHeight; }
  int GetColumnWidth(int column) const { return m_nColumnWidths[column]; }
  const CRect& GetPageRect() const { return m_pageRect; }
  const CRect& GetCheckBox() const { return m_checkBox; }

 protected:
  std::unique_ptr<CBaseIDDrawer> m_pIDDrawer;
  int m_nCommentWidth = 0;
  int m_nRowTextHeight = 0;
  int m_nColumnWidths[kColumnCount] = {};
  CRect m_pageRect;
  CRect m_checkBox;
};

class CFullCommentReportDrawer : public CBaseReportDrawer {
 public:
  explicit CFullCommentReportDrawer(bool barcodeIds) : CBaseReportDrawer(barcodeIds) {}

  // The base's height with every comment line added.
  int GetRowHeight(CDC& dc, const CClientFootReportEx& report) override;
  // The whole comment (line feeds, tabs and returns made blanks), line
  // under line from y, each line starting at the check box's width + 2 and
  // holding as many characters as fit the comment width (at least one),
  // without leading or trailing blanks; a line is the text's height + 2
  // high. The rectangle's bottom is left at the last line's; answers the
  // lines' heights added.
  int DrawComment(CString& comment, CDC& dc, CRect& rect, int y) override;

  // The lines the comment is drawn in.
  std::vector<CString> SplitComment(CDC& dc, const CString& comment) const;
};

class CManifestReportPrinter {
 public:
  virtual ~CManifestReportPrinter() = default;

  // Prints the report of the sheet's items, in the sheet's tile order, on
  // the report printer; false with the error text when it fails.
  bool PrintSheetReport(CBasePackedSheet& sheet, CString& error);
  // The document of the reports on the printer context (its printer
  // attached, no document open).
  bool PrintReport(CDC& dc, const CFootReportExPtrArray& reports, const CBasePackedSheet& sheet, CString& error);

  // "CNC %s SHEET %lu BATCH %d": "HC" for a heel-counter sheet (else
  // nothing), the sheet number, the batch number.
  static CString GetTitle(const CBasePackedSheet& sheet);

 protected:
  // The time the page headers show.
  virtual CTime32 GetCurrentTime() const { return CTime32::GetCurrentTime(); }
};
