/*
 * Pins how text, colours, fonts, dialog units and numbers cross between the platform's conventions
 * and Qt's. Text, colours and fonts are converted there and back, so a loss in either direction
 * shows. The results depend on the machine: the font tests need suitable faces installed, and the
 * locale test needs a German locale. That last test also changes the numeric locale of the whole
 * process while it runs.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <clocale>
#include <cstdio>

#include "mfc/StringFormat.h"
#include "mfcgui/ColorRef.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/LogFont.h"
#include "mfcgui/QtText.h"

namespace {

TEST(QtText, WesternCodePageCrossesBothWays) {
  // The byte 0x81 has no printable character in the code page; it crosses as U+0081 so that it
  // comes back unchanged.
  const CString bytes = "A\x80 \xE9t\xE9 \x93quoted\x94 \x81";
  const QString text = ToQString(bytes);
  EXPECT_EQ(text, QString::fromUtf8("A\u20AC \u00E9t\u00E9 \u201Cquoted\u201D \u0081"));
  EXPECT_EQ(FromQString(text), bytes);
  // The second character is a surrogate pair in UTF-16, yet gives one question mark, not two.
  EXPECT_EQ(FromQString(QString::fromUtf8("\u4E2D\U0001F600x")), "??x");
  EXPECT_TRUE(ToQString(static_cast<const char*>(nullptr)).isEmpty());
}

TEST(ColorRef, KeepsRedInTheLowByte) {
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), 0x00332211u);
  EXPECT_EQ(GetRValue(0x00332211u), 0x11);
  EXPECT_EQ(GetBValue(0x00332211u), 0x33);
  EXPECT_EQ(ToQColor(RGB(240, 230, 140)), QColor(240, 230, 140));
  EXPECT_EQ(ColorRefFromQColor(QColor(1, 2, 3)), RGB(1, 2, 3));
}

TEST(LogFont, FaceNamesAreCutAtThirtyOneCharacters) {
  LOGFONT logFont;
  SetFaceName(logFont, CString(40, 'x'));
  EXPECT_EQ(GetFaceName(logFont), CString(31, 'x'));
  SetFaceName(logFont, "Arial");
  EXPECT_EQ(GetFaceName(logFont), "Arial");
}

TEST(LogFont, BecomesTheQtFontItStandsFor) {
  LOGFONT logFont;
  // A negative height is the character height without internal leading, which is Qt's pixel size:
  // -16 becomes 16.
  logFont.lfHeight = -16;
  logFont.lfWeight = FW_BOLD;
  logFont.lfUnderline = 1;
  SetFaceName(logFont, "Times New Roman");
  const QFont font = ToQFont(logFont);
  EXPECT_EQ(font.pixelSize(), 16);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.underline());
  // The metric-compatible face stands in for the platform's face.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Serif"));

  // The way back gives the face name asked for, not that of the substitute which draws it.
  const LOGFONT back = LogFontFromQFont(font);
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfUnderline, 1);
  EXPECT_EQ(GetFaceName(back), "Times New Roman");
}

TEST(LogFont, PositiveHeightIsTheCellHeight) {
  for (int cell : {13, 20, 40}) {
    LOGFONT logFont;
    logFont.lfHeight = cell;
    SetFaceName(logFont, "Arial");
    const QFontMetrics metrics(ToQFont(logFont));
    EXPECT_NEAR(metrics.height(), cell, 1) << cell;
  }
}

TEST(DialogUnits, FollowTheDialogFontMetrics) {
  const QFontMetrics metrics(DialogFont());
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const CDialogUnits units;
  // The average letter width, rounded half up: 338 pixels for 52 letters give 338 / 26 = 13, and
  // (13 + 1) / 2 = 7.
  EXPECT_EQ(units.BaseX(), (letters / 26 + 1) / 2);
  EXPECT_EQ(units.BaseY(), metrics.height());
  EXPECT_EQ(units.ToPixelsX(4), units.BaseX());
  EXPECT_EQ(units.ToPixelsY(8), units.BaseY());
  const CRect rect = units.ToPixels(CRect(0, 0, 230, 220));
  EXPECT_EQ(rect.Width(), MulDiv(230, units.BaseX(), 4));
  EXPECT_EQ(rect.Height(), MulDiv(220, units.BaseY(), 8));
}

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // 5 * 3 / 2 is 7.5 and gives 8, its negative -8. The product of 1 << 30 and 4 does not fit in 32
  // bits, so it must be formed wider, and a zero denominator gives -1.
  for (const Case& c : {Case{5, 3, 2, 8}, Case{-5, 3, 2, -8}, Case{7, 6, 4, 11}, Case{1, 1, 3, 0}, Case{2, 1, 3, 1},
                        Case{5, 1, -2, -3}, Case{1 << 30, 4, 4, 1 << 30}, Case{3, 3, 0, -1}}) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " " << c.numerator << " " << c.denominator;
  }
}

// The application takes its numeric locale from the environment; the
// system's number text must not follow it.
TEST(Locale, NumbersIgnoreTheApplicationsNumericLocale) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  // Proves that the comma locale is in force; otherwise the checks below would pass without
  // testing anything.
  EXPECT_STREQ(printed, "1,5");
  EXPECT_EQ(mfc::FormatString("%.5f", 1.5), "1.50000");
  EXPECT_EQ(mfc::ParseDouble("2.25"), 2.25);
  // Puts the decimal point back for tests that run later in the same process.
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
