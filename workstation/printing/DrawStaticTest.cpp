// The preview statics: a picture drawn once through a memory bitmap, the
// label preview's three sample labels read back by zbar, refreshed when the
// label width changes.
#include "workstation/printing/DrawStatic.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScreen>
#include <cmath>
#include <optional>

#include "engine/CNCConfig.h"
#include "mfcgui/PrinterProvider.h"
#include "output/TestPrinters.h"
#include "output/TestBarcodeReader.h"
#include "testsupport/WidgetImages.h"
#include "workstation/printing/ManifestReport.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// The label width of the process-wide configuration, put back at the end.
class ScopedLabelWidth {
 public:
  explicit ScopedLabelWidth(float millimetres) : before_(CCNCConfig::GetReference().GetLabelWidth()) {
    CCNCConfig::GetReference().SetLabelWidth(millimetres);
  }
  ~ScopedLabelWidth() { CCNCConfig::GetReference().SetLabelWidth(before_); }

 private:
  float before_;
};

TEST(DrawLabelStatic, ShowsThreeSampleLabelsThatReadBack) {
  const ScopedLabelWidth width(50.8f);
  CDrawLabelStatic preview;
  preview.resize(820, 200);
  EXPECT_EQ(preview.GetPicture(), nullptr) << "nothing drawn before the first paint";
  const QImage picture = testsupport::SaveGrab(preview, QStringLiteral("output_label_preview"));
  ASSERT_NE(preview.GetPicture(), nullptr);
  EXPECT_EQ(preview.GetPicture()->GetSize(), CSize(820, 200));
  // Labels 200 hundredths of an inch apart: 192 pixels on a 96 dpi screen.
  // (The decoder reports a symbol once per picture, so each label is read
  // on its own.)
  for (const int left : {0, 192, 384}) {
    EXPECT_EQ(outputtest::ReadCode39(picture.copy(left, 0, 192, 200)), QStringList{QStringLiteral("00-0000000")})
        << left;
  }
  EXPECT_NE(picture.pixel(0, 5), kWhite);
  EXPECT_NE(picture.pixel(192, 5), kWhite);
  EXPECT_NE(picture.pixel(384, 5), kWhite);
  EXPECT_EQ(picture.pixel(576, 5), kWhite) << "three labels only";

  // The picture follows the label width when refreshed.
  {
    const ScopedLabelWidth wider(60.0f);  // 236 hundredths: 227 pixels
    preview.Refresh();
    const QImage refreshed = testsupport::Grab(preview);
    EXPECT_EQ(refreshed.pixel(192, 5), kWhite);
    EXPECT_NE(refreshed.pixel(227, 5), kWhite);
    EXPECT_EQ(outputtest::ReadCode39(refreshed.copy(227, 0, 227, 200)), QStringList{QStringLiteral("00-0000000")});
  }

  // Released, the next paint builds a new picture of the current size.
  preview.ReleaseBitmap();
  EXPECT_EQ(preview.GetPicture(), nullptr);
  preview.resize(400, 120);
  testsupport::Grab(preview);
  ASSERT_NE(preview.GetPicture(), nullptr);
  EXPECT_EQ(preview.GetPicture()->GetSize(), CSize(400, 120));
}

// The height of the picture's first bar: the dark run down its first dark column.
int FirstBarHeight(const QImage& picture) {
  for (int x = 0; x < picture.width(); ++x) {
    int y = 0;
    while (y < picture.height() && qGray(picture.pixel(x, y)) < 128) ++y;
    if (y > 0) return y;
  }
  return 0;
}

// The ink height of "Label, Dummy" in the report font of that size.
int NameInkHeight(int fontSize, const QImage& picture) {
  CManifestFont font(fontSize);
  return QFontMetrics(font.GetQFont(), &picture).tightBoundingRect(QStringLiteral("Label, Dummy")).height();
}

TEST(DrawReportStatic, ShowsTheSampleRowSizedForTheScreenAsThePrinterPrintsIt) {
  for (const bool withPrinter : {false, true}) {
    SCOPED_TRACE(withPrinter ? "a 600 dpi default printer" : "no printer");
    std::optional<outputtest::FakePrinters> printers;
    std::unique_ptr<CPrinterProvider> before;
    if (withPrinter) {
      printers.emplace(QStringLiteral("output_report_preview"));
    } else {
      before = CPrinterProvider::Install(std::make_unique<CPdfPrinterProvider>());
    }
    CDrawReportStatic preview;
    preview.resize(1800, 250);  // room for the row of the larger sizes below
    EXPECT_EQ(preview.GetReportFontSize(), 80);
    EXPECT_EQ(preview.GetBarcodeFontSize(), 80);
    const double screenDpi = std::lround(preview.screen()->logicalDotsPerInchY());
    const double scale = withPrinter ? screenDpi / 600.0 : 1.0;
    EXPECT_DOUBLE_EQ(preview.GetPrinterScale(), scale);

    const QImage picture = testsupport::SaveGrab(
        preview, withPrinter ? QStringLiteral("output_report_preview_600dpi") : QStringLiteral("output_report_preview"));
    const int barcode = static_cast<int>(std::trunc(80 * scale));
    EXPECT_EQ(FirstBarHeight(picture), barcode);
    // "*00-0000000*" has 155 modules of barcode / 24 pixels, at least one.
    const int barcodeWidth = 155 * std::max(1, static_cast<int>(std::lround(barcode / 24.0)));
    const QRect name = testsupport::InkBounds(picture, Qt::white, QRect(barcodeWidth + 2, 0, 1800, 250));
    EXPECT_GE(name.left(), barcodeWidth + 2) << "the name right of the barcode";
    EXPECT_NEAR(name.height(), NameInkHeight(static_cast<int>(std::trunc(80 * scale)), picture), 1);
    if (!withPrinter) {
      EXPECT_EQ(outputtest::ReadCode39(picture.copy(0, 0, barcodeWidth + 10, barcode)),
                QStringList{QStringLiteral("00-0000000")});
    }

    // New sizes redraw the picture.
    preview.SetReportFontSize(120);
    preview.SetBarcodeFontSize(100);
    EXPECT_EQ(preview.GetReportFontSize(), 120);
    EXPECT_EQ(preview.GetBarcodeFontSize(), 100);
    const QImage larger = testsupport::Grab(preview);
    EXPECT_EQ(FirstBarHeight(larger), static_cast<int>(std::trunc(100 * scale)));
    if (before) CPrinterProvider::Install(std::move(before));
  }
  EXPECT_EQ(CDrawLabelStatic().GetFontSize(), 80);
}

TEST(DrawReportStatic, ARowLargerThanThePictureIsDrawnAsLargeAsItFits) {
  // Without a printer the sizes count as screen pixels: at the dialog's
  // preview size even the smallest ones make a row wider than the picture.
  std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::make_unique<CPdfPrinterProvider>());
  struct Sizes {
    int report, barcode;
  };
  for (const Sizes sizes : {Sizes{80, 80}, Sizes{16, 36}, Sizes{148, 200}}) {
    SCOPED_TRACE(::testing::Message() << "report " << sizes.report << ", barcode " << sizes.barcode);
    CDrawReportStatic preview;
    preview.resize(596, 105);
    preview.SetReportFontSize(sizes.report);
    preview.SetBarcodeFontSize(sizes.barcode);
    const QImage picture = testsupport::Grab(preview);
    // The name ends inside the picture, and nothing touches its edges.
    const QRect ink = testsupport::InkBounds(picture, Qt::white);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.right(), picture.width() - 1);
    EXPECT_LT(ink.bottom(), picture.height() - 1);
    const int bar = FirstBarHeight(picture);
    EXPECT_GT(bar, 0);
    EXPECT_LE(bar, static_cast<int>(std::trunc(sizes.barcode * 1.0)));
    // Shrunk or not, the barcode still reads: its bars and spaces are whole
    // columns (above the caption, which starts at 95 % of the bars' height)
    // up to the name beside it.
    const int bars = bar * 9 / 10;
    int barsEnd = 1;
    while (barsEnd < picture.width()) {
      int dark = 0;
      for (int y = 0; y < bars; ++y) dark += qGray(picture.pixel(barsEnd, y)) < 128 ? 1 : 0;
      if (dark != 0 && dark != bars) break;
      ++barsEnd;
    }
    EXPECT_EQ(outputtest::ReadCode39(picture.copy(0, 0, barsEnd, bars)), QStringList{QStringLiteral("00-0000000")});
    if (sizes.report == 80) testsupport::SaveImage(picture, QStringLiteral("output_report_preview_fitted"));
  }
  CPrinterProvider::Install(std::move(before));
}

}  // namespace
