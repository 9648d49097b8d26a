/*
 * Tests a popup text window, a progress bar and a height value. The first two are checked through
 * their geometry and through pixels of grabbed images, with expected positions derived from the
 * font in use. The height value is plain arithmetic on tenths within a range and needs no window.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "controls/pannet/HeightValue.h"
#include "controls/pannet/PopupWnd.h"
#include "controls/pannet/ProgressCtrlEx.h"
#include "mfcgui/QtText.h"
#include "testsupport/WidgetImages.h"

namespace {

static_assert(!std::is_copy_constructible_v<CPopupWnd> && !std::is_copy_assignable_v<CPopupWnd>,
              "one popup, one window");

TEST(PopupWnd, ShowBestKeepsThePopupInsideTheBoundsOrRefuses) {
  CPopupWnd popup;
  QWidget* window = popup.GetWindow();
  ASSERT_NE(window, nullptr);
  // A fixed width makes the expected positions independent of the font.
  window->setFixedWidth(120);
  struct Case {
    CRect bounds;
    int pointX;
    bool shown;
    int x;
  };
  // Half the width is 60. A point at 20 would start the popup at -40, so it is held at 0; one at
  // 480 would start at 420 and end at 540, so it is moved back to 500 - 120 = 380. At 250 it fits,
  // starting at 190.
  const Case cases[] = {
      {CRect(0, 0, 100, 300), 50, false, 0},   // narrower than the popup
      {CRect(0, 0, 500, 300), 20, true, 0},    // held at the left edge
      {CRect(0, 0, 500, 300), 480, true, 380}, // held at the right edge
      {CRect(0, 0, 500, 300), 250, true, 190}, // centred on the point
      {CRect(40, 0, 160, 300), 60, true, 40},  // exactly as wide
  };
  for (const Case& c : cases) {
    // Hidden before each case, so that a popup left over from the previous one cannot pass for a
    // shown one.
    popup.Hide();
    EXPECT_EQ(popup.ShowBest(c.bounds, CPoint(c.pointX, 77), "Tip"), c.shown) << c.pointX;
    EXPECT_EQ(window->isVisible(), c.shown) << c.pointX;
    if (c.shown) {
      EXPECT_EQ(window->pos(), QPoint(c.x, 77)) << c.pointX;
    }
  }
}

TEST(PopupWnd, ShowsTheTextAtOrCentredOnThePointCutAt80Characters) {
  CPopupWnd popup;
  QWidget* window = popup.GetWindow();
  popup.Show(CPoint(30, 40), "Height 12.5 mm");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), QPoint(30, 40));
  EXPECT_EQ(popup.GetText(), "Height 12.5 mm");
  const QFontMetrics metrics(window->font());
  // Strictly larger than the text itself, which leaves room around it.
  EXPECT_GT(window->width(), metrics.horizontalAdvance(QStringLiteral("Height 12.5 mm")));
  EXPECT_GT(window->height(), metrics.height());

  const QImage image = testsupport::SaveGrab(*window, QStringLiteral("pannet_popup"));
  const QColor base = window->palette().color(QPalette::ToolTipBase);
  const QRect body(0, 8, window->width(), window->height() - 8);
  const QPoint centre = body.center();
  // Some pixels in the middle must differ from the background, which proves that text was drawn,
  // while the pixel near the bottom left corner must still be plain background.
  EXPECT_FALSE(testsupport::InkBounds(image, base, QRect(centre.x() - 20, centre.y() - 4, 40, 8)).isNull());  // text
  EXPECT_EQ(image.pixelColor(body.left() + 3, body.bottom() - 3), base);

  const int width = window->width();
  popup.ShowCentered(CPoint(200, 40), "Height 12.5 mm");
  // Uses the width of the first showing; the text is the same, so the width is too.
  EXPECT_EQ(window->pos(), QPoint(200 - width / 2, 40));

  // 84 characters, of which the last four must disappear.
  const std::string longText = std::string(80, 'a') + "TAIL";
  popup.Show(CPoint(0, 0), longText.c_str());
  EXPECT_EQ(popup.GetText(), std::string(80, 'a'));
  popup.Hide();
  EXPECT_FALSE(window->isVisible());
}

// The inside of a red letter (its edges blend with what lies beneath), and
// a pixel with a share of the blue bar.
bool Red(QColor color) { return color.red() > 200 && color.green() < 60 && color.blue() < 60; }
bool Bluish(QColor color) { return color.blue() - color.red() > 60; }

TEST(ProgressCtrlEx, UpdatePaintsTheBarAndThePercentageOverItInTheBackgroundColour) {
  CProgressCtrlEx progress;  // blue bar, red text, button face
  progress.resize(200, 20);
  testsupport::ShowAndExpose(progress);
  const QColor face = ToQColor(GetSysColor(COLOR_BTNFACE));
  // Before the first Update the control shows nothing but the button face.
  EXPECT_TRUE(testsupport::IsFilledWith(testsupport::Grab(progress), QRect(0, 0, 200, 20), face));

  progress.Update(50);
  EXPECT_EQ(progress.GetText(), "50 %");
  const QImage image = testsupport::SaveGrab(progress, QStringLiteral("pannet_progress_50"));
  // The text is measured in the application font, centred.
  const QFontMetrics metrics(QGuiApplication::font());
  // Repeats the centring with the same integer division as a reference for the pixel checks. At 50
  // % the bar ends at x 100, the middle of this cell, so the text lies half on the bar and half
  // beside it.
  const QRect cell((200 - metrics.horizontalAdvance(QStringLiteral("50 %"))) / 2, (20 - metrics.height()) / 2,
                   metrics.horizontalAdvance(QStringLiteral("50 %")), metrics.height());
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(0, 0, cell.left(), 20), QColor(0, 0, 255)));
  // From the column after the cell to the last one, x 199, there are 199 - cell.right() columns.
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(cell.right() + 1, 0, 199 - cell.right(), 20), face));
  const QRect ink = testsupport::InkBounds(image, face, QRect(100, 0, 100, 20));
  EXPECT_TRUE(cell.contains(ink));
  // Counts pixels on each side of x 100 instead of comparing images, because the letter shapes
  // depend on the font.
  int redOverBar = 0, lightOverBar = 0, redBeside = 0, blueBeside = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 200; ++x) {
      const QColor color = image.pixelColor(x, y);
      if (x < 100) {
        redOverBar += Red(color) ? 1 : 0;
        lightOverBar += (color.red() > 200 && color.green() > 200) ? 1 : 0;
      } else {
        redBeside += Red(color) ? 1 : 0;
        blueBeside += Bluish(color) ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(redOverBar, 0);
  EXPECT_GT(lightOverBar, 0);  // "50" in the background colour over the bar
  EXPECT_GT(redBeside, 0);     // "%" in the text colour beside it
  EXPECT_EQ(blueBeside, 0);

  // A new size makes a new picture; Refresh paints the last percentage again.
  progress.resize(300, 20);
  progress.Refresh();
  const QImage wider = testsupport::Grab(progress);
  // Half of 300 is 150, so column 149 is the last blue one and 150 the first in the face colour.
  EXPECT_EQ(wider.pixelColor(149, 1), QColor(0, 0, 255));
  EXPECT_EQ(wider.pixelColor(150, 1), face);
  progress.Update(0);
  EXPECT_EQ(progress.GetText(), "0 %");
  EXPECT_EQ(testsupport::Grab(progress).pixelColor(0, 1), face);
}

TEST(HeightValue, KeepsWholeTenthsWithinItsRange) {
  // The arguments are the minimum, the maximum and the value in tenths, so 100 reads as 10.0 and
  // 500 as 50.0.
  const CHeightValue start(0, 500, 100);
  EXPECT_DOUBLE_EQ(start.AsPhysical(), 10.0);
  EXPECT_DOUBLE_EQ(start.PhysicalMax(), 50.0);
  EXPECT_EQ(start.StorableMin(), 0);

  struct Case {
    double physical;
    bool accepted;
    short stored;
  };
  // 12.34 is stored as 123 tenths and -0.05 as 0, which is still in range. 50.1 would be 501
  // tenths and is refused. 6553.7 is 65537 tenths, which would wrap to 1 in 16 bits and look
  // valid; -6553.6 would wrap to 0.
  const Case physical[] = {
      {12.34, true, 123}, {-0.05, true, 0}, {50.0, true, 500}, {50.1, false, 100}, {-0.1, false, 100},
      // Tenths beyond 16 bits are refused, not wrapped into the range.
      {6553.7, false, 100}, {-6553.6, false, 100}, {1e12, false, 100},
      {std::numeric_limits<double>::quiet_NaN(), false, 100},
  };
  for (const Case& c : physical) {
    // A fresh copy for each case, so a refused value must leave the starting 100 in place.
    CHeightValue height = start;
    EXPECT_EQ(height.SetByPhysical(c.physical), c.accepted) << c.physical;
    EXPECT_EQ(height.AsStorable(), c.stored) << c.physical;
  }
  CHeightValue height(start);
  // One beyond either end is refused, while the maximum itself is accepted.
  EXPECT_FALSE(height.SetByStorable(501));
  EXPECT_FALSE(height.SetByStorable(-1));
  EXPECT_TRUE(height.SetByStorable(500));
  EXPECT_EQ(height.AsStorable(), 500);
  height = start;
  EXPECT_EQ(height.AsStorable(), 100);
}

}  // namespace
