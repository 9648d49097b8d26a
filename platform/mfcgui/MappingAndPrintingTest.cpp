/*
 * Checks how a device context maps logical units to dots and how it runs a print job. The mapping
 * tests draw on images of 600 dots per inch, so expected positions follow from a factor of six and
 * a flipped y axis. The printer tests install a provider for the whole process, attach one of its
 * printers to a context and go through StartDoc, StartPage, EndPage and EndDoc, with calls out of
 * order in between. Results are read back from the PDF file, or from the log of a printer made to
 * fail, and the earlier provider is put back afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPrinter>
#include <cmath>

#include "mfcgui/DeviceContext.h"
#include "mfcgui/PrinterProvider.h"
#include "testsupport/FaultyPrinter.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/WidgetImages.h"

namespace {

// A white image at 600 dots per inch: one hundredth of an inch is six dots.
QImage Image600(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // Qt keeps the resolution in whole dots per metre: 600 / 0.0254 rounds to 23622, which is
  // 599.999 dots per inch.
  image.setDotsPerMeterX(static_cast<int>(std::lround(600 / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(600 / 0.0254)));
  image.fill(Qt::white);
  return image;
}

// The negative height is the em size in logical units, so the size in dots depends on the mapping
// mode of the context the font is selected into.
void CreateArial(CFont& font, int height) {
  LOGFONT logFont;
  logFont.lfHeight = height;
  SetFaceName(logFont, "Arial");
  font.CreateFontIndirect(logFont);
}

TEST(MappingMode, LoEnglishIsHundredthsOfAnInchWithYGrowingUpward) {
  // Ten dots are enough: the mapping depends on the resolution, and the points converted below may
  // lie outside the image.
  QImage image = Image600(10, 10);
  CDC dc(image);
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  EXPECT_EQ(dc.SetMapMode(MM_LOENGLISH), MM_TEXT);
  EXPECT_EQ(dc.SetMapMode(7), 0) << "an unknown mode changes nothing";
  EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);

  POINT points[] = {{100, -50}, {-3, 2}, {0, 0}};
  // Each hundredth is six dots and y changes sign: (100, -50) becomes (600, 300), and (-3, 2)
  // becomes (-18, -12).
  dc.LPtoDP(points, 3);
  EXPECT_EQ(points[0].x, 600);
  EXPECT_EQ(points[0].y, 300) << "below the top is negative y";
  EXPECT_EQ(points[1].x, -18);
  EXPECT_EQ(points[1].y, -12);
  EXPECT_EQ(points[2].x, 0);
  // 601 / 6 = 100.17 rounds to 100, while y falls on an exact half and shows which way halves go.
  POINT back{601, 303};
  dc.DPtoLP(&back);
  EXPECT_EQ(back.x, 100);
  EXPECT_EQ(back.y, -51) << "303 dots are 50.5 hundredths, rounded away from zero";

  // A y-up rectangle becomes a y-down one of the device.
  CRect rect(0, 0, 200, -100);
  dc.LPtoDP(&rect);
  EXPECT_EQ(rect, CRect(0, 0, 1200, 600));

  dc.SetMapMode(MM_TEXT);
  POINT same{7, 9};
  dc.LPtoDP(&same);
  EXPECT_EQ(same.x, 7);
  EXPECT_EQ(same.y, 9);
}

TEST(MappingMode, TextIsSizedInLogicalUnitsAndDrawnUprightFromTheTopLeft) {
  // The same text drawn at 0.24 inch under MM_LOENGLISH and at 144 dots under
  // MM_TEXT gives the same picture: no mirrored glyphs, the cell's top-left
  // corner at the rectangle's.
  CFont logical, dots;
  CreateArial(logical, -24);
  CreateArial(dots, -144);
  QImage english = Image600(1400, 400);
  QImage text = Image600(1400, 400);
  int heightEnglish = 0;
  // An empty rectangle at the starting corner: DT_CALCRECT only moves its right and bottom edges.
  // The corner (20, -10) is the dot (120, 60), where the MM_TEXT drawing starts.
  CRect calculated(20, -10, 20, -10);
  {
    // The block ends the context first and then the painter, so painting on the image is finished
    // before it is saved and compared.
    QPainter painter(&english);
    CDC dc(painter);
    dc.SelectObject(&logical);
    dc.SetMapMode(MM_LOENGLISH);
    heightEnglish = dc.DrawText("Label 12", calculated, DT_SINGLELINE | DT_CALCRECT);
    CRect rect = calculated;
    dc.DrawText("Label 12", rect, DT_SINGLELINE);
  }
  {
    QPainter painter(&text);
    CDC dc(painter);
    dc.SelectObject(&dots);
    CRect rect(120, 60, 1400, 400);
    dc.DrawText("Label 12", rect, DT_SINGLELINE);
  }
  testsupport::SaveImage(english, QStringLiteral("mfcgui_loenglish_text"));
  EXPECT_EQ(english, text);

  QFont font = dots.GetQFont();
  const QFontMetrics metrics(font, &text);
  // Measured in dots and brought back to hundredths of an inch; a cell of 163 dots would give 27.
  const int expectedHeight = static_cast<int>(std::lround(metrics.height() / 6.0));
  EXPECT_EQ(heightEnglish, -expectedHeight) << "downward heights are negative";
  EXPECT_EQ(calculated.bottom, -10 - expectedHeight);
  EXPECT_EQ(calculated.right, 20 + std::lround(metrics.horizontalAdvance(QStringLiteral("Label 12")) / 6.0));

  // A context made on the image itself, used here for measuring only.
  CDC info(text);
  info.SelectObject(&logical);
  info.SetMapMode(MM_LOENGLISH);
  // The font handed out is already in device size: 24 hundredths x 6 = 144 dots.
  EXPECT_EQ(info.GetQFont().pixelSize(), 144);
  const CSize extent = info.GetTextExtent("Label 12");
  EXPECT_EQ(extent.cy, expectedHeight) << "extents stay positive";
}

TEST(MappingMode, FillsTakeLogicalRectangles) {
  QImage image = Image600(200, 200);
  {
    QPainter painter(&image);
    CDC dc(painter);
    dc.SetMapMode(MM_LOENGLISH);
    dc.FillSolidRect(CRect(1, -2, 11, -12), RGB(0, 0, 0));
  }
  // Left 1 and top -2 become 6 and 12, right 11 and bottom -12 become 66 and 72, so the ink is 60
  // dots each way.
  EXPECT_EQ(testsupport::InkBounds(image, Qt::white), QRect(6, 12, 60, 60));
}

// A provider with two PDF printers, "Labels" (the default) and "Reports".
// Each test names its own files: tests run in parallel processes.
struct TwoPdfPrinters {
  explicit TwoPdfPrinters(const QString& prefix = QStringLiteral("mfcgui")) {
    auto provider = std::make_unique<CPdfPrinterProvider>();
    labelsPdf = testsupport::SamplesFolder() + QLatin1Char('/') + prefix + QStringLiteral("_labels_printer.pdf");
    reportsPdf = testsupport::SamplesFolder() + QLatin1Char('/') + prefix + QStringLiteral("_reports_printer.pdf");
    // Files left by an earlier run must go, or the checks for content and for a missing file would
    // judge old output.
    QFile::remove(labelsPdf);
    QFile::remove(reportsPdf);
    provider->AddPrinter(QStringLiteral("Labels"), labelsPdf, QPageSize(QPageSize::A4), 600,
                         QMarginsF(3.5, 3.5, 3.5, 3.5));
    provider->AddPrinter(QStringLiteral("Reports"), reportsPdf);
    // Install hands back the provider it replaces; it is kept here so that the destructor can put
    // it back.
    previous = CPrinterProvider::Install(std::move(provider));
  }
  ~TwoPdfPrinters() { CPrinterProvider::Install(std::move(previous)); }
  // The cast to a reference throws std::bad_cast if a provider of another kind has been installed
  // meanwhile.
  CPdfPrinterProvider& Provider() { return dynamic_cast<CPdfPrinterProvider&>(CPrinterProvider::Get()); }

  QString labelsPdf, reportsPdf;
  std::unique_ptr<CPrinterProvider> previous;
};

TEST(PdfPrinters, EachPrinterHasItsFileAndOneIsTheDefault) {
  TwoPdfPrinters printers(QStringLiteral("mfcgui_provider"));
  CPdfPrinterProvider& provider = printers.Provider();
  EXPECT_EQ(provider.GetPrinterNames(), QStringList({QStringLiteral("Labels"), QStringLiteral("Reports")}));
  EXPECT_EQ(provider.GetDefaultPrinterName(), QStringLiteral("Labels")) << "the first printer added";
  EXPECT_EQ(provider.CreatePrinter(QStringLiteral("Reports"))->outputFileName(), printers.reportsPdf);
  EXPECT_EQ(provider.CreatePrinter(QStringLiteral("Labels"))->pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(provider.CreatePrinter(QStringLiteral("Other")), nullptr);
  // GetPdfPath follows the default printer, so changing the default changes the path it answers.
  provider.SetDefaultPrinter(QStringLiteral("Reports"));
  EXPECT_EQ(provider.GetPdfPath(), printers.reportsPdf);
  // An empty name means no default at all: the printers remain, but CreateDefaultPrinter answers
  // null.
  provider.SetDefaultPrinter(QString());
  EXPECT_EQ(provider.GetDefaultPrinterName(), QString());
  EXPECT_EQ(provider.CreateDefaultPrinter(), nullptr);
  EXPECT_TRUE(CPdfPrinterProvider().GetPrinterNames().isEmpty());
}

// Each call out of order must answer SP_ERROR and leave the job as it was, which the steps after
// it prove by succeeding.
TEST(PrinterContext, BracketsPagesOfOneDocument) {
  TwoPdfPrinters printers;
  CDC dc;
  EXPECT_FALSE(dc.Attach(nullptr));
  ASSERT_TRUE(dc.Attach(printers.Provider().CreatePrinter(QStringLiteral("Labels"))));
  EXPECT_FALSE(dc.Attach(printers.Provider().CreatePrinter(QStringLiteral("Labels")))) << "one printer per context";
  EXPECT_EQ(dc.StartPage(), SP_ERROR) << "no document yet";
  // A4 is 210 mm wide, and 210 - 2 x 3.5 = 203.
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 203) << "A4 less 3.5 mm on each side";
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);

  DOCINFO info;
  info.cbSize = 20;
  info.lpszDocName = "Two pages";
  ASSERT_GT(dc.StartDoc(info), 0);
  EXPECT_EQ(dc.StartDoc(info), SP_ERROR) << "a document is open";
  CFont font;
  // Under MM_LOENGLISH this is 0.12 inch, or 72 dots on this printer. The font is made and
  // selected before the mode is set, so the size must follow the later mode.
  CreateArial(font, -12);
  dc.SelectObject(&font);
  dc.SetMapMode(MM_LOENGLISH);
  for (const char* text : {"First page", "Second page"}) {
    ASSERT_GT(dc.StartPage(), 0);
    // The refused call must not disturb the open page: its EndPage still succeeds and the file
    // ends up with two pages, not four.
    EXPECT_EQ(dc.StartPage(), SP_ERROR) << "a page is open";
    dc.TextOut(0, 0, text);
    EXPECT_GT(dc.EndPage(), 0);
  }
  EXPECT_EQ(dc.EndPage(), SP_ERROR);
  EXPECT_GT(dc.EndDoc(), 0);
  EXPECT_EQ(dc.EndDoc(), SP_ERROR);
  EXPECT_EQ(dc.StartPage(), SP_ERROR) << "the document has ended";

  // Read only after EndDoc, since the PDF is complete only once the document has ended.
  EXPECT_EQ(testsupport::PdfPageCount(printers.labelsPdf), 2);
  const QString pdfText = testsupport::PdfText(printers.labelsPdf);
  EXPECT_TRUE(pdfText.contains(QStringLiteral("First page")));
  EXPECT_TRUE(pdfText.contains(QStringLiteral("Second page")));
  // The constructor removed this file, so its absence shows that the job went to the Labels
  // printer alone.
  EXPECT_FALSE(QFile::exists(printers.reportsPdf));
}

TEST(PrinterContext, ADocumentThatCannotBeginFails) {
  // The folder does not exist, so the output file cannot be opened. Attaching still works; the
  // failure appears at StartDoc.
  auto provider = std::make_unique<CPdfPrinterProvider>(QStringLiteral("Nowhere"),
                                                        QDir::tempPath() + QStringLiteral("/no/such/folder/out.pdf"));
  std::unique_ptr<CPrinterProvider> previous = CPrinterProvider::Install(std::move(provider));
  CDC dc;
  ASSERT_TRUE(dc.Attach(CPrinterProvider::Get().CreateDefaultPrinter()));
  DOCINFO info;
  EXPECT_EQ(dc.StartDoc(info), SP_ERROR);
  EXPECT_FALSE(dc.IsDocumentOpen());
  // A failed StartDoc keeps the printer attached, so Detach still has one to hand back.
  EXPECT_NE(dc.Detach(), nullptr);
  EXPECT_FALSE(dc.HasPrinter());
  CPrinterProvider::Install(std::move(previous));
}

// A printer in error starts no page, a page it fell into error on does not
// end well, and a document it cannot finish fails at its end.
TEST(PrinterContext, APrinterInErrorFailsItsPagesAndAFinishThatFailsIsReported) {
  using testsupport::PrinterFault;
  struct Case {
    PrinterFault fault;
    bool pageStarts;
    bool pageEnds;
    bool documentEnds;
  };
  // Columns: fault, page starts, page ends, document ends. Where no page starts, the third value
  // is not looked at. The first two faults spoil a page yet let the document end well; the last
  // does the reverse.
  const Case cases[] = {
      {PrinterFault::kNoPage, false, false, true},
      {PrinterFault::kFailsOnceDrawn, true, false, true},
      {PrinterFault::kCannotFinish, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    testsupport::PrinterJobLog log;
    CDC dc;
    ASSERT_TRUE(dc.Attach(std::make_unique<testsupport::FaultyPrinter>(c.fault, log)));
    DOCINFO info;
    info.cbSize = 20;
    info.lpszDocName = "Faulty";
    // Every fault lets the document begin, so the differences show only from StartPage on.
    ASSERT_GT(dc.StartDoc(info), 0);
    EXPECT_EQ(dc.StartPage() > 0, c.pageStarts);
    if (c.pageStarts) {
      dc.TextOut(0, 0, "Text");
      EXPECT_EQ(dc.EndPage() > 0, c.pageEnds);
      // For the printer that cannot finish, this opens a second page that is still open when
      // EndDoc is called.
      EXPECT_EQ(dc.StartPage() > 0, c.pageEnds) << "no page after one that failed";
    }
    EXPECT_EQ(dc.EndDoc() > 0, c.documentEnds);
    // Whatever fails, the job is begun once and ended once, so an error does not leave it open on
    // the printer.
    EXPECT_EQ(log.begun, 1);
    EXPECT_EQ(log.ended, 1);
  }
}

}  // namespace
