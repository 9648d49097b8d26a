// The manifest report: columns sized from the fonts, rows laid out cell by
// cell, the one-line comment, page headers and page breaks in printed PDFs,
// and a forty-item sheet of the engine printed on the report printer with
// its barcodes read back.
#include "workstation/printing/ManifestReport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/PackedSheet.h"
#include "mfc/StringFormat.h"
#include "mfcgui/QtText.h"
#include "output/Code39Bars.h"
#include "output/TestBarcodeReader.h"
#include "output/TestLabelImages.h"
#include "output/TestPrinters.h"
#include "testsupport/FaultyPrinter.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/WidgetImages.h"
#include "workstation/printing/AltPrinter.h"

namespace {

// Checks the report at two levels: single drawer calls paint into a 600 dpi picture whose pixels
// and widths are compared, and whole jobs print to PDF files whose text, title, page count and
// barcodes are read back. Report and AddTwoReports build the input, PageImage supplies a drawing
// context, and PrintReports attaches the report printer for tests that bring their own reports.
// The fixture holds two font sizes of the shared configuration at 80 while a test runs, because
// the expected dots are worked out from them. Printers that fail at a chosen point drive the error
// texts.
class BatchController : public CBatchedSheetsController {
 public:
  BatchController() = default;
};

using outputtest::FakePrinters;
using outputtest::ScopedReportPrinter;
using outputtest::WhiteImage;

constexpr int kSize = 80;  // PRINTFONTSIZE and BATCODEFONTSIZE of these tests

// An item with a value for everything but the comment, so a test sets just what it is about. Side
// 0 prints as "Left" and sex 0 as "Male".
struct ReportSpec {
  const char* id = "RP-1";
  const char* first = "Ann";
  const char* last = "Lee";
  short side = 0;
  short sex = 0;
  short size = 9;
  const char* density = "FIRM";
  const char* style = "SPORT";
  const char* covering = "VINYL";
  CString comment;
};

std::unique_ptr<CClientFootReportEx> Report(const ReportSpec& spec) {
  // The braces clear the record and each strncpy stops one byte short of its field, so the last
  // byte stays zero: a text too long for its field is cut but still terminated.
  db_ClientFootInfo info{};
  std::strncpy(info.first, spec.first, sizeof info.first - 1);
  std::strncpy(info.last, spec.last, sizeof info.last - 1);
  std::strncpy(info.id, spec.id, sizeof info.id - 1);
  std::strncpy(info.density, spec.density, sizeof info.density - 1);
  std::strncpy(info.covering, spec.covering, sizeof info.covering - 1);
  info.shoeSize = spec.size;
  info.foot = spec.side;
  info.sex = spec.sex;
  std::vector<char> comment(spec.comment.begin(), spec.comment.end());
  info.commentLength = static_cast<uint16_t>(comment.size());
  // An empty comment is a null pointer with length 0. Otherwise the pointer leads into the local
  // vector, which holds no closing zero, so commentLength is what bounds the text.
  info.comment = comment.empty() ? nullptr : comment.data();
  auto report = std::make_unique<CClientFootReportEx>(info);
  report->SetStyle(spec.style);
  return report;
}

// The page headers' clock stands still.
class FixedClockReportPrinter : public CManifestReportPrinter {
 protected:
  // Makes the time in the page headers a known text, "Mar 05 14:07:09 2024", that the tests can
  // search for.
  CTime32 GetCurrentTime() const override { return CTime32(2024, 3, 5, 14, 7, 9); }
};

// The text of each page of a PDF.
QStringList PdfPages(const QString& pdf) {
  // Pages are parted by form feeds. One after the last page leaves a blank piece at the end, which
  // is dropped: "a\fb\f" splits into three pieces and gives two pages. A blank page before the end
  // still counts.
  QStringList pages = testsupport::PdfText(pdf).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The pattern has to occur somewhere in the text, not to cover it.
bool Matches(const QString& text, const char* pattern) {
  return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

class ManifestReportTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    // The configuration is one shared object, so the sizes found here are kept and put back in
    // TearDown. The base's SetUp runs before they are read and its TearDown after they are
    // restored, which keeps the two fixtures nested.
    BatchTest::SetUp();
    CCNCConfig& config = CCNCConfig::GetReference();
    printFontSize_ = config.GetPrintFontSize();
    barcodeFontSize_ = config.GetBarcodeFontSize();
    config.SetPrintFontSize(kSize);
    config.SetBarcodeFontSize(kSize);
  }
  void TearDown() override {
    CCNCConfig::GetReference().SetPrintFontSize(printFontSize_);
    CCNCConfig::GetReference().SetBarcodeFontSize(barcodeFontSize_);
    BatchTest::TearDown();
  }

 private:
  short printFontSize_ = 0;
  short barcodeFontSize_ = 0;
};

// A picture standing for a 600 dpi page, drawn on in device dots.
class PageImage {
 public:
  // The members are built in the order they are declared, and that order matters: the painter
  // needs the picture and the context needs the painter. The font comes last, so it can only be
  // selected in the body.
  PageImage(int width, int height) : image_(WhiteImage(width, height, 600)), painter_(&image_), dc_(painter_) {
    dc_.SelectObject(&font_);
  }
  CDC& dc() { return dc_; }
  QImage& image() { return image_; }
  const CManifestFont& font() const { return font_; }
  // The picture is passed as the device so that the font is measured at the picture's resolution,
  // the one the drawer draws with.
  QFontMetrics Metrics() const { return QFontMetrics(font_.GetQFont(), &image_); }
  int Advance(const char* text) const { return Metrics().horizontalAdvance(QString::fromLatin1(text)); }
  // Ends the painting; the tests call it before they save the picture or look at its pixels.
  void End() { painter_.end(); }

 private:
  QImage image_;
  QPainter painter_;
  CDC dc_;
  CManifestFont font_{kSize};
};

// Two reports of different widths.
void AddTwoReports(CFootReportExPtrArray& reports) {
  reports.Add(Report({}).release());
  // Wider than the default report in identifier, name and covering, so those widths must come from
  // this one. Its style is empty, so the style width must come from the first report, and a
  // maximum taken from one report alone would show.
  ReportSpec wide;
  wide.id = "RP-22222";
  wide.first = "Christopher";
  wide.last = "Montgomery";
  wide.side = 1;
  wide.sex = 1;
  wide.size = 12;
  wide.density = "SOFT";
  wide.style = "";
  wide.covering = "NEOPRENE BLACK";
  reports.Add(Report(wide).release());
}

// Without a heel counter the "%s" is empty and two blanks stay between "CNC" and "SHEET". The
// second case sets the heel-counter bit in the same word as number 3, and the title must still say
// 3.
TEST(ManifestTitle, NamesTheSheetItsBatchAndAHeelCounter) {
  struct Case {
    uint32_t word;
    int32_t batch;
    const char* title;
  };
  const Case cases[] = {{3, 12, "CNC  SHEET 3 BATCH 12"},
                        {3 | CBasePackedSheet::kHeelCounterBit, 12, "CNC HC SHEET 3 BATCH 12"},
                        {0, -1, "CNC  SHEET 0 BATCH -1"}};
  for (const Case& c : cases) {
    const CBasePackedSheet sheet(9900, 15240, c.word, c.batch);
    EXPECT_EQ(CManifestReportPrinter::GetTitle(sheet), c.title);
  }
}

TEST_F(ManifestReportTest, ColumnsAreMeasuredFromTheFonts) {
  PageImage page(2400, 200);
  CFootReportExPtrArray reports(true, 2);
  AddTwoReports(reports);
  CBaseReportDrawer drawer(true);
  drawer.MeasureColumns(page.dc(), reports, 0);

  // The box follows from this height with both products cut to whole dots: a height of 97 would
  // give a side of 72 (from 72.75) and a left edge of 12 (from 12.96).
  const int rowTextHeight = std::max(kSize, page.Metrics().height());  // barcode em or name
  const int box = static_cast<int>(std::trunc(rowTextHeight * 0.75));
  const int boxLeft = static_cast<int>(std::trunc(box * 0.18));
  // "*RP-22222   *": 13 characters of 13 modules less the last gap, a module
  // being 80 / 24 dots rounded.
  const int idWidth = (13 * 13 - 1) * 3;
  // Each width is that of the wider of the two reports or of a fixed text. Index 8 has no column
  // of its own and must stay 0; the identifier's width works out as 168 modules of 3 dots, 504.
  const struct {
    int column;
    int width;
  } widths[] = {
      {CBaseReportDrawer::kIdColumn, idWidth},
      {CBaseReportDrawer::kNameColumn, page.Advance("MontgomeryChristopher,    ")},
      {CBaseReportDrawer::kSideColumn, page.Advance("RIGHT  ")},
      {CBaseReportDrawer::kGenderColumn, page.Advance("FEMALE  ")},
      {CBaseReportDrawer::kShoeSizeColumn, page.Advance("QQ  ")},
      {CBaseReportDrawer::kDensityColumn, std::max(page.Advance("FIRM  "), page.Advance("SOFT  "))},
      {CBaseReportDrawer::kStyleColumn, page.Advance("SPORT  ")},
      {CBaseReportDrawer::kCoveringColumn, page.Advance("NEOPRENE BLACK  ")},
      {8, 0},
  };
  for (const auto& w : widths) EXPECT_EQ(drawer.GetColumnWidth(w.column), w.width) << w.column;
  EXPECT_EQ(drawer.GetRowTextHeight(), rowTextHeight);
  EXPECT_EQ(drawer.GetCheckBox(), CRect(boxLeft, 0, boxLeft + box, box));
  EXPECT_EQ(drawer.GetPageRect(), CRect(0, 0, 2400, 0));
  EXPECT_EQ(drawer.GetCommentWidth(), 2400 - box - 2);

  // Measuring from the second report on leaves the first one out.
  drawer.MeasureColumns(page.dc(), reports, 1);
  // The second report has no style, so just the two trailing blanks are left. A width kept from
  // the first measuring would still be that of "SPORT  ".
  EXPECT_EQ(drawer.GetColumnWidth(CBaseReportDrawer::kStyleColumn), page.Advance("  "));
}

TEST_F(ManifestReportTest, ARowIsBoxBarcodeAndCellsEachOneColumnOnAndARule) {
  PageImage page(3600, 400);
  CFootReportExPtrArray reports(true, 2);
  AddTwoReports(reports);
  CBaseReportDrawer drawer(true);
  drawer.MeasureColumns(page.dc(), reports, 0);
  const int y = 100;
  const int used = drawer.DrawRow(page.dc(), *reports[0], y);
  page.End();
  testsupport::SaveImage(page.image(), QStringLiteral("output_manifest_row"));
  const QImage& image = page.image();

  CFont caption;
  caption.CreateFont(-32, 0, 0, 0, 400, 0, 0, 0, 0, 3, 0, 2, 0x22, "Liberation Sans");
  // The identifier is as high as the barcode's 80 dots and one line of its caption, so the
  // caption's font is built again here to get that line's height in the picture.
  const int idHeight = kSize + QFontMetrics(caption.GetQFont(), &image).height();
  EXPECT_EQ(used, idHeight + 32);
  EXPECT_EQ(drawer.GetRowHeight(page.dc(), *reports[0]), used);

  // The box at y, the barcode after it reads the identifier.
  const CRect box = drawer.GetCheckBox();
  EXPECT_EQ(image.pixelColor(box.left, y), QColor(Qt::black));
  // A black corner and a white centre show that the box is an outline, left empty for a mark.
  EXPECT_EQ(image.pixelColor(box.CenterPoint().x, y + box.Height() / 2), QColor(Qt::white));
  // The strip is as high as the barcode alone, which leaves the caption out, and reaches 610 dots
  // past the box.
  EXPECT_EQ(outputtest::ReadCode39(image.copy(0, y, box.right + 10 + 600, kSize)), QStringList{"RP-1"});

  // Each cell starts one column width right of the one before, from the
  // barcode's left edge moved 2 right; the blanks between cells stay white.
  const int textHeight = page.Metrics().height();
  const char* cells[] = {"Lee, Ann", "Left", "Male", "9", "FIRM", "SPORT", "VINYL"};
  // The cells' starting place before the first column width is added. The loop adds width 0 before
  // it looks for the name, width 1 before the side, and so on, as DrawRow does.
  int x = box.Width() + 10 + 2;
  for (int c = 0; c < 7; ++c) {
    x += drawer.GetColumnWidth(c);
    const int width = page.Advance(cells[c]);
    EXPECT_FALSE(testsupport::InkBounds(image, Qt::white, QRect(x, y, width, textHeight)).isNull()) << cells[c];
    const int nextX = x + drawer.GetColumnWidth(c + 1);
    if (c < 6) {
      // The checked strip starts one dot after the text's advance and ends one dot before the next
      // cell, so a glyph edge that spills by a dot does not fail the test.
      EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(x + width + 1, y, nextX - x - width - 2, textHeight),
                                            Qt::white))
          << "between " << cells[c] << " and the next cell";
    }
  }
  // The rule 24 dots below the cells, which end with the identifier's caption.
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(0, y + idHeight + 24, 3600, 1), Qt::black));
  // Rows 1 to 22 below the identifier must be white, so together with the check above the rule
  // cannot start early; row 23, next to the rule, is left unchecked.
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(0, y + idHeight + 1, 3600, 22), Qt::white));
}

TEST_F(ManifestReportTest, ACommentIsOneLineShortenedToEndBeforeTheCoveringMargin) {
  PageImage page(6000, 200);
  CFootReportExPtrArray reports(true, 2);
  AddTwoReports(reports);
  CBaseReportDrawer drawer(true);
  drawer.MeasureColumns(page.dc(), reports, 0);
  const int covering = drawer.GetColumnWidth(CBaseReportDrawer::kCoveringColumn);

  // One of each kind of break, each between two words, so each must turn into exactly one blank.
  CString shortComment = "Heel spur\nleft side\tsoft top\rcover";
  // The rectangle has no width because only its left and top count; DrawComment measures the text
  // from that corner and then moves it right.
  CRect rect(300, 20, 300, 20);
  EXPECT_EQ(drawer.DrawComment(shortComment, page.dc(), rect, 0), 0);
  EXPECT_EQ(shortComment, "Heel spur left side soft top cover");
  EXPECT_EQ(rect.left, 300 + covering);
  EXPECT_EQ(rect.Width(), page.Advance("Heel spur left side soft top cover"));

  CString longComment;
  // Sixty words are far more than the space left before the margin, so this comment has to be
  // shortened. The checks then look at both ends: the first words are kept and the last three
  // characters are dots.
  for (int i = 0; i < 60; ++i) longComment += mfc::FormatString("word%d\n", i);
  CRect longRect(300, 20, 300, 20);
  drawer.DrawComment(longComment, page.dc(), longRect, 0);
  ASSERT_GE(longComment.size(), 3u);
  EXPECT_EQ(longComment.substr(longComment.size() - 3), "...");
  EXPECT_EQ(longComment.find('\n'), CString::npos);
  EXPECT_EQ(longComment.rfind("word0 word1 ", 0), 0u);
  EXPECT_LE(longRect.right, 6000 - covering) << "ends before HORZRES less the covering width";
  EXPECT_EQ(longRect.Width(), page.Advance(longComment.c_str()));
  page.End();
  // The pixels confirm what the rectangle says: nothing is drawn in the strip as wide as the
  // covering column at the right edge.
  EXPECT_TRUE(testsupport::IsFilledWith(page.image(), QRect(6000 - covering, 0, covering, 200), Qt::white));

  CString empty;
  // An empty comment returns before anything is measured, so the rectangle must come back
  // untouched; DrawRow needs that to place its rule below the cells.
  CRect unchanged(1, 2, 3, 4);
  EXPECT_EQ(drawer.DrawComment(empty, page.dc(), unchanged, 0), 0);
  EXPECT_EQ(unchanged, CRect(1, 2, 3, 4));
}

TEST_F(ManifestReportTest, TheFullCommentDrawerWrapsTheWholeCommentWithinTheCommentWidth) {
  PageImage page(1600, 1400);
  ReportSpec spec;
  // Every seventh part ends with a line feed and the others with a tab, so both kinds of break
  // have to become places where blanks may be trimmed.
  for (int i = 0; i < 30; ++i) spec.comment += mfc::FormatString(i % 7 == 6 ? "part%d\n" : "part%d\t", i);
  CFootReportExPtrArray reports(true, 1);
  reports.Add(Report(spec).release());
  CFullCommentReportDrawer drawer(true);
  drawer.MeasureColumns(page.dc(), reports, 0);

  const std::vector<CString> lines = drawer.SplitComment(page.dc(), spec.comment);
  ASSERT_GT(lines.size(), 2u);
  // The blanks at the ends of lines are dropped when wrapping, so the two texts are compared
  // without blanks. Equal strings then mean that no character was lost, doubled or moved between
  // lines.
  CString kept, given;
  for (const CString& line : lines) {
    EXPECT_LE(page.Advance(line.c_str()), drawer.GetCommentWidth()) << line;
    EXPECT_NE(line.front(), ' ');
    EXPECT_NE(line.back(), ' ');
    for (char c : line) kept += c != ' ' ? CString(1, c) : CString();
  }
  // The comparison with ' ' drops the tabs and line feeds of the given comment too, which the
  // lines hold as blanks.
  for (char c : spec.comment) given += c > ' ' ? CString(1, c) : CString();
  EXPECT_EQ(kept, given) << "every character, in order";

  CBaseReportDrawer base(true);
  base.MeasureColumns(page.dc(), reports, 0);
  const int lineHeight = page.Metrics().height() + 2;
  // The base drawer gives the height without the comment, and each wrapped line adds its text
  // height and 2 dots. GetRowHeight and DrawRow are both held to this sum, because page breaks
  // rely on them agreeing.
  const int height = base.GetRowHeight(page.dc(), *reports[0]) + static_cast<int>(lines.size()) * lineHeight;
  EXPECT_EQ(drawer.GetRowHeight(page.dc(), *reports[0]), height);
  const int y = 20;
  EXPECT_EQ(drawer.DrawRow(page.dc(), *reports[0], y), height);
  page.End();
  testsupport::SaveImage(page.image(), QStringLiteral("output_manifest_full_comment"));
  // The lines under the identifier, from the box's width + 2; the rule below the last.
  const int idHeight = height - static_cast<int>(lines.size()) * lineHeight - 32;
  const int commentTop = y + idHeight;
  const QRect ink = testsupport::InkBounds(page.image(), Qt::white,
                                           QRect(0, commentTop, 1600, static_cast<int>(lines.size()) * lineHeight));
  EXPECT_GE(ink.left(), drawer.GetCheckBox().Width() + 2);
  const int ruleY = commentTop + static_cast<int>(lines.size()) * lineHeight + 24;
  EXPECT_TRUE(testsupport::IsFilledWith(page.image(), QRect(0, ruleY, 1600, 1), Qt::black));
}

// The report printer with the reports printed into its PDF.
bool PrintReports(CManifestReportPrinter& printer, const CFootReportExPtrArray& reports, const CBasePackedSheet& sheet,
                  CString& error) {
  // Declared before the context, so the printer is still there when the context is destroyed. The
  // steps are those of PrintSheetReport without the tiles, which lets a test choose the names and
  // comments of its rows.
  CReportPrinter reportPrinter;
  CDC dc;
  if (!reportPrinter.AttachPrinterDC(dc)) {
    error = reportPrinter.GetErrorText();
    return false;
  }
  return printer.PrintReport(dc, reports, sheet, error);
}

TEST_F(ManifestReportTest, PagesCarryTheHeaderTheTitleOnlyFirstAndWholeRows) {
  FakePrinters printers(QStringLiteral("output_manifest_pages"));
  const ScopedReportPrinter reportPrinter(outputtest::kFakeReport);
  CFootReportExPtrArray reports(true, 45);
  std::vector<CString> ids, names;
  for (int i = 1; i <= 45; ++i) {
    ids.push_back(mfc::FormatString("RP-%04d", i));
    names.push_back(mfc::FormatString("Last%d, First%d", i, i));
    const CString first = mfc::FormatString("First%d", i), last = mfc::FormatString("Last%d", i);
    ReportSpec spec;
    spec.id = ids.back().c_str();
    spec.first = first.c_str();
    spec.last = last.c_str();
    spec.comment = mfc::FormatString("Note %d first line\nsecond line", i);
    // Item 7 gets a comment too long for its line. It stands early enough to be looked for on the
    // first page, where the end of this test checks that it was cut.
    if (i == 7) {
      for (int w = 0; w < 80; ++w) spec.comment += mfc::FormatString("\nlong%d", w);
    }
    reports.Add(Report(spec).release());
  }
  const CBasePackedSheet sheet(9900, 15240, 3, 12);
  FixedClockReportPrinter printer;
  CString error;
  ASSERT_TRUE(PrintReports(printer, reports, sheet, error)) << error;

  EXPECT_EQ(testsupport::PdfTitle(printers.ReportPdf()), "CNC  SHEET 3 BATCH 12");
  const QStringList pages = PdfPages(printers.ReportPdf());
  ASSERT_GE(pages.size(), 2);
  EXPECT_EQ(testsupport::PdfPageCount(printers.ReportPdf()), pages.size());
  // The title has two blanks after "CNC", so the pattern accepts one or more.
  EXPECT_TRUE(Matches(pages[0], "Fab Report Mar 05 14:07:09 2024 +CNC +SHEET 3 BATCH 12")) << qPrintable(pages[0]);
  EXPECT_TRUE(Matches(pages[0], "Page +1\\b"));
  for (int p = 1; p < pages.size(); ++p) {
    EXPECT_TRUE(Matches(pages[p], "Fab Report Mar 05 14:07:09 2024")) << p;
    EXPECT_FALSE(pages[p].contains(QStringLiteral("CNC"))) << "only the first page has the title";
    EXPECT_TRUE(Matches(pages[p], mfc::FormatString("Page +%d\\b", p + 1).c_str())) << p;
  }
  // Every row whole on one page: identifier, name and comment together.
  for (size_t i = 0; i < ids.size(); ++i) {
    // Counted over all pages: 0 would be a lost row and 2 a repeated one. The identifiers have
    // four digits each, so none is found inside another.
    int found = 0;
    for (const QString& text : pages) {
      const int count = static_cast<int>(text.count(ToQString(ids[i])));
      if (count == 0) continue;
      found += count;
      EXPECT_TRUE(text.contains(ToQString(names[i]))) << ids[i];
      EXPECT_TRUE(Matches(text, mfc::FormatString("Note %zu first line second line", i + 1).c_str())) << ids[i];
    }
    EXPECT_EQ(found, 1) << ids[i];
  }
  // The long comment, its line feeds made blanks, is cut to its line with "...".
  const QRegularExpressionMatch cut =
      QRegularExpression(QStringLiteral("Note 7 first line second line long0 long1 .*\\.\\.\\.$"),
                         QRegularExpression::MultilineOption)
          .match(pages[0]);
  EXPECT_TRUE(cut.hasMatch()) << qPrintable(pages[0]);
  // "long79" is the comment's last word, so its absence shows that the end was cut off.
  EXPECT_FALSE(pages[0].contains(QStringLiteral("long79")));
}

TEST_F(ManifestReportTest, ASheetWithoutTilesPrintsTheHeaderOnly) {
  FakePrinters printers(QStringLiteral("output_manifest_empty"));
  const ScopedReportPrinter reportPrinter(outputtest::kFakeReport);
  CBasePackedSheet sheet(9900, 15240, 3 | CBasePackedSheet::kHeelCounterBit, 12);
  FixedClockReportPrinter printer;
  CString error;
  ASSERT_TRUE(printer.PrintSheetReport(sheet, error)) << error;
  EXPECT_EQ(testsupport::PdfPageCount(printers.ReportPdf()), 1);
  const QString text = testsupport::PdfText(printers.ReportPdf()).simplified();
  // With no rows this is the whole text of the document: the header with its title and the page
  // number, runs of blanks made single by simplified().
  EXPECT_EQ(text, QStringLiteral("Fab Report Mar 05 14:07:09 2024 CNC HC SHEET 3 BATCH 12 Page 1"));
}

TEST_F(ManifestReportTest, ARowTallerThanAPageIsCutThereAndTheJobGoesOn) {
  FakePrinters printers(QStringLiteral("output_manifest_tall_rows"));
  const ScopedReportPrinter reportPrinter(outputtest::kFakeReport);
  // TearDown puts the former size back. The first row does not fit below its header but is drawn
  // there because the page has no rows yet; that pushes y past the page's end, so the second row
  // starts page 2.
  CCNCConfig::GetReference().SetBarcodeFontSize(6000);  // a row of 6000 dots and more
  CFootReportExPtrArray reports(true, 2);
  reports.Add(Report({}).release());
  ReportSpec second;
  second.id = "RP-2";
  reports.Add(Report(second).release());
  const CBasePackedSheet sheet(9900, 15240, 3, 12);
  FixedClockReportPrinter printer;
  CString error;
  ASSERT_TRUE(PrintReports(printer, reports, sheet, error)) << error;
  const QStringList pages = PdfPages(printers.ReportPdf());
  // Two pages also rule out an empty page before a row that is too tall, which would make the
  // count higher.
  ASSERT_EQ(pages.size(), 2) << "one row a page";
  EXPECT_TRUE(Matches(pages[0], "Fab Report .*Page +1\\b"));
  EXPECT_TRUE(Matches(pages[1], "Fab Report .*Page +2\\b"));
}

TEST_F(ManifestReportTest, FailedJobsSayWhy) {
  // No printer at all.
  {
    // This provider is given no printers, so attaching fails before a document exists and the text
    // comes from the report printer, not from the job.
    std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::make_unique<CPdfPrinterProvider>());
    const ScopedReportPrinter reportPrinter("");
    CBasePackedSheet sheet(9900, 15240, 1, 1);
    CString error;
    EXPECT_FALSE(CManifestReportPrinter().PrintSheetReport(sheet, error));
    EXPECT_EQ(error, "Error creating access to selected printer") << "no printer, not a drawing fault";
    CPrinterProvider::Install(std::move(before));
  }
  FakePrinters printers(QStringLiteral("output_manifest_failures"));
  const CBasePackedSheet sheet(9900, 15240, 3, 12);
  // A document that cannot start: nothing is drawn.
  {
    // The folder does not exist, so the file cannot be opened and the job fails at StartDoc.
    printers.Provider().AddPrinter(QStringLiteral("Unwritable"), QDir::tempPath() + "/no/such/folder/report.pdf");
    const ScopedReportPrinter reportPrinter("Unwritable");
    CFootReportExPtrArray reports(true, 2);
  AddTwoReports(reports);
    CString error;
    EXPECT_FALSE(PrintReports(*std::make_unique<FixedClockReportPrinter>(), reports, sheet, error));
    EXPECT_EQ(error, "The printer could not initialize the document");
  }
  // A second page that cannot start ends the job.
  {
    const QString pdf = testsupport::SamplesFolder() + QStringLiteral("/output_manifest_one_page.pdf");
    std::unique_ptr<CPrinterProvider> before =
        CPrinterProvider::Install(std::make_unique<outputtest::OnePagePrinterProvider>(pdf));
    const ScopedReportPrinter reportPrinter("One Page");
    CFootReportExPtrArray reports(true, 60);
    // Enough rows to overflow one page, so that the job has to ask for the second page this
    // printer refuses.
    for (int i = 0; i < 60; ++i) reports.Add(Report({}).release());
    FixedClockReportPrinter printer;
    CString error;
    // The result is kept so that the former provider is back in place before anything is checked.
    const bool printed = PrintReports(printer, reports, sheet, error);
    CPrinterProvider::Install(std::move(before));
    EXPECT_FALSE(printed);
    EXPECT_EQ(error, "The printer could not start the page");
  }
}

// The last page or the document failing at its end is a failed job.
TEST_F(ManifestReportTest, AFailedLastPageOrDocumentEndFailsTheJob) {
  using testsupport::PrinterFault;
  struct Case {
    PrinterFault fault;
    const char* error;
    int aborted;
  };
  // The first fault shows when the only page ends, with the document still open, so it is aborted
  // once. The second shows when the document itself is closed; nothing is open after that, and no
  // abort may follow.
  const Case cases[] = {
      {PrinterFault::kFailsOnceDrawn, "The printer could not start the page", 1},
      {PrinterFault::kCannotFinish, "Unable to draw document on this printer", 0},
  };
  const CBasePackedSheet sheet(9900, 15240, 3, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    const testsupport::ScopedFaultyPrinters printers(c.fault);
    const ScopedReportPrinter reportPrinter("Faulty");
    CFootReportExPtrArray reports(true, 1);
    // One report makes one page, so the page that fails is also the last one and the failure
    // cannot come from a page break.
    reports.Add(Report({}).release());
    FixedClockReportPrinter printer;
    CString error;
    EXPECT_FALSE(PrintReports(printer, reports, sheet, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(printers.Log().begun, 1);
    EXPECT_EQ(printers.Log().aborted, c.aborted);
    EXPECT_GT(printers.Log().drawings, 0) << "the one page was drawn";
  }
}

TEST_F(ManifestReportTest, AFortyItemSheetPrintsEveryIdentifierOnceInReadableBarcodes) {
  // The sheet is made large so that all forty items land on one sheet; the two assertions after
  // the insertion hold the test to that.
  CCNCConfig::GetReference().SetSheetWidth(2400.0f);
  CCNCConfig::GetReference().SetSheetLength(3000.0f);
  const batchtest::RecordingNotifier notifier;  // the layout's insole-database message
  BatchController controller;
  CSmartFootCustomerStructList items(true);
  std::vector<CString> ids;
  for (int i = 1; i <= 40; ++i) {
    ids.push_back(mfc::FormatString("MF-%04d", i));
    batchtest::ItemSpec spec;
    spec.customerId = ids.back().c_str();
    spec.side = static_cast<short>(i % 2);
    items.AddAtTail(batchtest::MakeItem(spec));
  }
  ASSERT_TRUE(controller.InsertItems(nullptr, &items));
  ASSERT_EQ(controller.GetSheetCount(), 1);
  CBasePackedSheet& sheet = *controller.GetSheet(0);
  ASSERT_EQ(sheet.GetTileCount(), 40);

  FakePrinters printers(QStringLiteral("output_manifest_forty"));
  const ScopedReportPrinter reportPrinter(outputtest::kFakeReport);
  CString error;
  ASSERT_TRUE(CManifestReportPrinter().PrintSheetReport(sheet, error)) << error;

  const QStringList pages = PdfPages(printers.ReportPdf());
  ASSERT_GE(pages.size(), 2);
  EXPECT_EQ(testsupport::PdfPageCount(printers.ReportPdf()), pages.size());
  const QString all = pages.join(QLatin1Char('\f'));
  EXPECT_EQ(all.count(QStringLiteral("Fab Report")), pages.size());
  for (const CString& id : ids) EXPECT_EQ(all.count(ToQString(id)), 1) << id;

  // The barcodes of each page read back to the identifiers printed there, top
  // to bottom (600 dpi, the first two inches across: boxes and barcodes).
  for (int p = 0; p < pages.size(); ++p) {
    // The identifiers are taken from the page's text line by line, one from each line that has
    // one, so the list has the order in which the captions are read.
    QStringList expected;
    for (const QString& line : pages[p].split(QLatin1Char('\n'))) {
      const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("\\bMF-\\d{4}\\b")).match(line);
      if (id.hasMatch()) expected.append(id.captured());
    }
    // At 600 dpi the region is 2 inches wide and 8.5 inches high, which keeps the text of the
    // other columns away from the barcode reader.
    const QImage image = testsupport::PdfPageImage(printers.ReportPdf(), 600, p + 1, QRect(0, 0, 1200, 5100));
    ASSERT_FALSE(image.isNull());
    // Comparing whole lists checks the order and the number of barcodes as well as their content.
    EXPECT_EQ(outputtest::ReadCode39(image), expected) << "page " << p + 1;
  }
}

}  // namespace
