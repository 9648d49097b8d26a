// Identifiers of report rows: plain text, or a barcode with its caption
// under it, beside the row's check box.
#include "output/IDDrawer.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "engine/CNCConfig.h"
#include "output/Code39Bars.h"
#include "output/TestBarcodeReader.h"
#include "output/TestLabelImages.h"
#include "testsupport/WidgetImages.h"

namespace {

using outputtest::WhiteImage;

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Follows one boxed identifier through rectangle, heights and pixels. The box is 40 wide, so the
// barcode starts at x = 50, and dy puts both box and barcode at y = 100.
TEST(BarcodeFontIDDrawer, DrawsTheBarcodeBesideTheBoxAndTheCaptionUnderIt) {
  QImage image = WhiteImage(900, 400, 300);
  QPainter painter(&image);
  CDC dc(painter);  // device units, as the report draws
  CBarcodeFontIDDrawer drawer(72);  // 72 dots: a module of 3 dots
  const CRect box(7, 0, 47, 40);
  CRect rect(0, 0, 0, 0);
  const int height = drawer.DrawId("ab-12", dc, rect, box, 100);

  // Code39Modules has one entry for each module of the symbol, the asterisks included, and each
  // module is 3 dots wide here.
  const int width = static_cast<int>(Code39Modules("*AB-12*").size()) * 3;
  EXPECT_EQ(drawer.MeasureText(dc, "ab-12"), CSize(width, 72));
  // The left edge is 0 + 40 + 10 for the frame, plus the 2 added after drawing; the bars
  // themselves start at 50.
  EXPECT_EQ(rect, CRect(52, 100, 52 + width, 172)) << "left on the barcode, two further right";
  CFont caption;
  // The caption font as the drawer makes it: 72 x 0.4 cut to 28, in the face that stands in for MS
  // Sans Serif.
  caption.CreateFont(-28, 0, 0, 0, 400, 0, 0, 0, 0, 3, 0, 2, 0x22, "Liberation Sans");
  const int captionHeight = QFontMetrics(caption.GetQFont(), &image).height();
  EXPECT_EQ(height, 72 + captionHeight);
  EXPECT_EQ(drawer.GetTextHeight(dc, "ab-12"), height);
  // No font was selected in this context beforehand, so putting the font back means null.
  EXPECT_EQ(dc.GetCurrentFont(), nullptr) << "the context's font is put back";
  testsupport::SaveImage(image, QStringLiteral("output_report_id"));

  // The box: a black outline at dy, white inside.
  EXPECT_EQ(image.pixel(7, 100), kBlack);
  // A rectangle's right and bottom edges lie outside it, so the last outline pixel is (47 - 1, 140
  // - 1).
  EXPECT_EQ(image.pixel(46, 139), kBlack);
  EXPECT_EQ(image.pixel(27, 120), kWhite);
  // The barcode from x = box width + 10 at dy reads the identifier upper-cased.
  EXPECT_EQ(image.pixel(50, 100), kBlack);
  // The asterisks are the symbol's start and stop characters, so the decoded text comes without
  // them.
  EXPECT_EQ(outputtest::ReadCode39(image.copy(0, 100, 900, 72)), QStringList{QStringLiteral("AB-12")});
  // The caption starts 4 to the right, 95 % of the barcode's height down.
  const QRect captionInk = testsupport::InkBounds(image.copy(0, 172, 900, 228), Qt::white).translated(0, 172);
  // The caption's left is 4 + 50 = 54 and its top 68 + 100 = 168. Ink is looked for from row 172
  // only, below the last row of the bars, so that they do not count as caption.
  EXPECT_GE(captionInk.left(), 54);
  EXPECT_LT(captionInk.top(), 168 + captionHeight);
  EXPECT_LT(captionInk.right(), 54 + QFontMetrics(caption.GetQFont(), &image).horizontalAdvance(QStringLiteral("ab-12")));
}

TEST(BarcodeFontIDDrawer, TakesItsSizeFromTheConfigurationUnlessGiven) {
  EXPECT_EQ(CBarcodeFontIDDrawer().GetFontSize(), CCNCConfig::GetReference().GetBarcodeFontSize());
  EXPECT_EQ(CBarcodeFontIDDrawer(33).GetFontSize(), 33);
  // Digits and blanks pass through the upper-casing unchanged.
  EXPECT_EQ(CBarcodeFontIDDrawer::BarcodeText("ab 1"), "*AB 1*");
}

TEST(BaseIDDrawer, WritesTheTextWhereItIsToldWithoutABox) {
  QImage image = WhiteImage(400, 200, 96);
  QPainter painter(&image);
  CDC dc(painter);
  CFont font;
  font.CreateFont(-20, 0, 0, 0, 400, 0, 0, 0, 0, 3, 0, 2, 0x22, "Liberation Sans");
  // The base drawer has no font of its own and takes whatever the caller selected.
  dc.SelectObject(&font);
  CBaseIDDrawer drawer;
  CRect rect(5, 5, 5, 5);
  const int height = drawer.DrawId("12-345", dc, rect, CRect(), 100);
  const QFontMetrics metrics(font.GetQFont(), &image);
  EXPECT_EQ(height, metrics.height());
  EXPECT_EQ(drawer.GetTextHeight(dc, "12-345"), metrics.height());
  // Left is 5 + 2; the top stays at 5 although dy is 100, because the frame is empty.
  EXPECT_EQ(rect, CRect(7, 5, 7 + metrics.horizontalAdvance(QStringLiteral("12-345")), 5 + metrics.height()));
  EXPECT_EQ(drawer.MeasureText(dc, "12-345"), CSize(metrics.horizontalAdvance(QStringLiteral("12-345")), metrics.height()));
  EXPECT_LT(testsupport::InkBounds(image, Qt::white).bottom(), 5 + metrics.height()) << "dy moves only a boxed text";
}

}  // namespace
