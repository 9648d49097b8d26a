// Code 39 bars in place of the barcode font: read back by zbar, sized from
// the line height in whole device dots, nothing for text outside the set.
#include "output/Code39Bars.h"

#include <gtest/gtest.h>

#include "output/TestBarcodeReader.h"
#include "output/TestLabelImages.h"
#include "testsupport/WidgetImages.h"

namespace {

using outputtest::NamedFontContext;
using outputtest::ReadCode39;
using outputtest::WhiteImage;

// Draws each text in the barcode face, one below the other (0.5 inch apart).
QImage DrawSymbols(const QStringList& texts, int dotsPerInch) {
  // Five texts at 600 dpi give 1800 x 1800 dots: half an inch for each, plus half an inch to
  // spare.
  QImage image = WhiteImage(dotsPerInch * 3, dotsPerInch * texts.size() / 2 + dotsPerInch / 2, dotsPerInch);
  NamedFontContext context(image, "Code39HalfInch");
  // Logical units are hundredths of an inch with y pointing up, so -10 is 0.1 inch below the top
  // edge and each step of -50 moves down half an inch.
  int top = -10;
  for (const QString& text : texts) {
    CRect rect(10, top, 10, top);
    // The first call grows the empty rectangle to the symbol's extent; without it, the second
    // would cut the bars away.
    DrawFontText(context.dc(), text.toStdString(), rect, DT_SINGLELINE | DT_CALCRECT);
    DrawFontText(context.dc(), text.toStdString(), rect, DT_SINGLELINE);
    top -= 50;
  }
  return image;
}

TEST(Code39Bars, EveryCharacterOfTheSetReadsBack) {
  // The first four texts hold 10 + 13 + 13 + 7 = 43 characters, the whole set without the star.
  const QStringList data = {QStringLiteral("0123456789"), QStringLiteral("ABCDEFGHIJKLM"),
                            QStringLiteral("NOPQRSTUVWXYZ"), QStringLiteral("-. $/+%"), QStringLiteral("00-0000000")};
  QStringList texts;
  for (const QString& symbol : data) texts.append(QLatin1Char('*') + symbol + QLatin1Char('*'));
  // Printer, half resolution and screen: six, three and one dot per module.
  for (const int dpi : {600, 300, 96}) {
    SCOPED_TRACE(dpi);
    const QImage image = DrawSymbols(texts, dpi);
    if (dpi == 96) testsupport::SaveImage(image, QStringLiteral("output_code39_character_set"));
    // The reader is expected to return the data without the stars, in the order drawn.
    EXPECT_EQ(ReadCode39(image), data);
  }
}

TEST(Code39Bars, ModulesAreALineHeightOverTwentyFourInWholeDots) {
  EXPECT_EQ(Code39Modules("*A*").size(), 38u) << "start, A, stop: 3 x 12 modules and 2 gaps";
  // Twelve characters of 12 modules with 11 gaps between them: 144 + 11 = 155.
  EXPECT_EQ(Code39Modules("*00-0000000*").size(), 155u);

  struct Case {
    int dpi;
    int heightDots;  // the label font's 0.24 inch
    int moduleDots;
  };
  // At 96 dpi, 0.24 inch is 23.04 dots, hence 23, and 23 / 24 rounds to one dot per module.
  for (const Case& c : {Case{600, 144, 6}, Case{300, 72, 3}, Case{96, 23, 1}}) {
    SCOPED_TRACE(c.dpi);
    QImage image = WhiteImage(3 * c.dpi, c.dpi, c.dpi);
    NamedFontContext context(image, "Code39HalfInch");
    CRect rect(10, -10, 10, -10);
    const int height = DrawFontText(context.dc(), "*00-0000000*", rect, DT_SINGLELINE | DT_CALCRECT);
    const int widthDots = 155 * c.moduleDots;
    // Negative because y points up. At 96 dpi, 23 dots are 23.96 units, which rounds to 24.
    EXPECT_EQ(height, -static_cast<int>(std::lround(c.heightDots * 100.0 / c.dpi)));
    EXPECT_EQ(rect.bottom, -10 + height);
    // At 600 dpi, 930 dots are 155 units; at 96 dpi, 155 dots are 161.46, hence 161.
    EXPECT_EQ(rect.Width(), std::lround(widthDots * 100.0 / c.dpi));
    const CSize extent = GetFontTextExtent(context.dc(), "*00-0000000*");
    EXPECT_EQ(extent.cx, rect.Width());
    EXPECT_EQ(extent.cy, -height);

    // What is drawn is the measured extent, from the rectangle's corner.
    CRect drawn = rect;
    DrawFontText(context.dc(), "*00-0000000*", drawn, DT_SINGLELINE);
    // Ten units are 60 dots at 600 dpi, 30 at 300 and 9.6, rounded to 10, at 96.
    const int left = static_cast<int>(std::lround(10 * c.dpi / 100.0));
    const int top = static_cast<int>(std::lround(10 * c.dpi / 100.0));
    EXPECT_EQ(testsupport::InkBounds(image, Qt::white), QRect(left, top, widthDots, c.heightDots));
    // The first bar and the space after it: one module each (start "*").
    EXPECT_NE(image.pixel(left, top), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(left + c.moduleDots, top), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(left + c.moduleDots - 1, top), qRgb(255, 255, 255));
  }
}

TEST(Code39Bars, BarsAreCutAtTheRectangleUnlessToldNot) {
  for (const bool clip : {true, false}) {
    QImage image = WhiteImage(1800, 300, 600);
    NamedFontContext context(image, "Code39HalfInch");
    // The rectangle is 300 dots wide, but "*ABC*" needs 5 x 12 + 4 = 64 modules of six dots, 384
    // in all. Uncut bars therefore pass dot 300.
    CRect rect(0, 0, 50, -24);
    DrawFontText(context.dc(), "*ABC*", rect, DT_SINGLELINE | (clip ? 0 : DT_NOCLIP));
    const QRect ink = testsupport::InkBounds(image, Qt::white);
    EXPECT_EQ(ink.right() < 300, clip) << ink.right();
  }
}

TEST(Code39Bars, TextThatIsNoSymbolDrawsNoBars) {
  // In turn: lower case, a star inside, no stars around, nothing between them, too short, a
  // non-ASCII byte, and an underscore, which is outside the set.
  for (const char* text : {"*abc*", "*A*B*", "ABC", "**", "*", "*\xe9*", "*A_B*"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Code39Modules(text).empty());
    QImage image = WhiteImage(600, 300, 600);
    NamedFontContext context(image, "Code39HalfInch");
    CRect rect(0, 0, 0, 0);
    const int height = DrawFontText(context.dc(), text, rect, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(rect.Width(), 0);
    EXPECT_EQ(height, -24) << "the line keeps its height";
    // With clipping, the zero-width rectangle might hide stray bars; DT_NOCLIP makes the check
    // that nothing is drawn meaningful.
    DrawFontText(context.dc(), text, rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_TRUE(testsupport::InkBounds(image, Qt::white).isNull());
  }
}

}  // namespace
