/*
 * Exercises the drawing context against pixels. Each test draws through a painter or a memory
 * context into an image, or measures through an information context, then compares the result with
 * Qt's own font metrics, with rectangles worked out by hand or with the bounds of the pixels that
 * differ from a background colour. Painters are ended, by scope or by hand, before their image is
 * read. Bitmaps and fonts are declared ahead of the contexts that select them, because a context
 * keeps plain pointers to both.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "mfcgui/DeviceContext.h"
#include "mfcgui/QtText.h"
#include "testsupport/WidgetImages.h"

namespace {

// A new QImage holds undefined pixels, so it is filled before use; the white is also the
// background the ink checks compare with. Format_RGB32 gives the 32 bits per pixel expected of
// BITSPIXEL below.
QImage WhiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// One font shared by the DrawText tests, created on the first call and kept for the whole run, so
// the pointer a context holds to it stays valid.
CFont& TestFont() {
  static CFont font;
  if (font.IsEmpty()) {
    LOGFONT logFont;
    logFont.lfHeight = -14;
    SetFaceName(logFont, "Arial");
    font.CreateFontIndirect(logFont);
  }
  return font;
}

TEST(DrawText, MeasuresWhatItDraws) {
  QImage image = WhiteImage(10, 10);
  CDC dc(image);
  dc.SelectObject(&TestFont());
  const QFontMetrics metrics(TestFont().GetQFont(), &image);
  // The metrics are taken for the same image the context measures on, so both work at one
  // resolution.
  const auto advance = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };

  struct Case {
    const char* text;
    UINT format;
    CRect start;
    CRect expected;
  };
  // QFontMetrics::height() is ascent plus descent without leading, which is the line height
  // DrawText uses.
  const int line = metrics.height();
  const int widestWord = std::max({advance("one"), advance("two"), advance("three")});
  const Case cases[] = {
      {"Single line", DT_SINGLELINE, CRect(0, 0, 1, 1), CRect(0, 0, advance("Single line"), line)},
      // Words break apart in a narrow rectangle; it widens to the widest word.
      {"one two three", DT_CENTER | DT_WORDBREAK, CRect(0, 0, 1, 1), CRect(0, 0, widestWord, 3 * line)},
      // Text that fits stays one line and the rectangle shrinks to it.
      {"one two three", DT_WORDBREAK, CRect(5, 5, 1000, 6), CRect(5, 5, 5 + advance("one two three"), 5 + line)},
      // Several lines keep a wider rectangle's width.
      {"one\ntwo", DT_LEFT, CRect(0, 0, 500, 1), CRect(0, 0, 500, 2 * line)},
      // '&' marks the next character; "&&" is one '&'; DT_NOPREFIX keeps them.
      {"&File", DT_SINGLELINE, CRect(0, 0, 1, 1), CRect(0, 0, advance("File"), line)},
      {"A&&B", DT_SINGLELINE, CRect(0, 0, 1, 1), CRect(0, 0, advance("A&B"), line)},
      {"A&&B", DT_SINGLELINE | DT_NOPREFIX, CRect(0, 0, 1, 1), CRect(0, 0, advance("A&&B"), line)},
  };
  // DrawText writes into the rectangle, so each case works on a copy. Only right and bottom may
  // change: the case starting at (5, 5) keeps that corner, and its right edge falls from 1000 to 5
  // plus the text's width.
  for (const Case& c : cases) {
    CRect rect = c.start;
    const int height = dc.DrawText(c.text, rect, c.format | DT_CALCRECT);
    EXPECT_EQ(rect, c.expected) << c.text;
    EXPECT_EQ(height, c.expected.Height()) << c.text;
  }
  // Measuring draws nothing.
  EXPECT_TRUE(testsupport::InkBounds(image, Qt::white).isNull());
}

TEST(DrawText, CentresInTheRectangleAndFillsOpaqueBackgrounds) {
  QImage image = WhiteImage(200, 60);
  {
    // The inner scope destroys the context first and the painter after it, so the image is
    // complete, and no longer being painted on, when it is read.
    QPainter painter(&image);
    CDC dc(painter);
    dc.SelectObject(&TestFont());
    dc.SetBkColor(RGB(255, 255, 0));
    dc.SetTextColor(RGB(0, 0, 0));
    CRect rect(0, 0, 200, 60);
    dc.DrawText("Centre", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  testsupport::SaveImage(image, QStringLiteral("mfcgui_drawtext_centred"));
  const QFontMetrics metrics(TestFont().GetQFont(), &image);
  const int width = metrics.horizontalAdvance(QStringLiteral("Centre"));
  // The division rounds down as the layout must: a text 43 dots wide would start at (200 - 43) / 2
  // = 78.
  const QRect cell((200 - width) / 2, (60 - metrics.height()) / 2, width, metrics.height());
  // Opaque mode: the text cell takes the background colour, nothing outside it.
  EXPECT_EQ(testsupport::InkBounds(image, Qt::white), cell);
  // pixel() also returns an alpha byte, which the mask removes. The expected value has red in its
  // highest byte, the order of QRgb and not that of a COLORREF.
  EXPECT_EQ(image.pixel(cell.topLeft()) & 0xFFFFFF, 0xFFFF00u);

  QImage transparent = WhiteImage(200, 60);
  {
    QPainter painter(&transparent);
    CDC dc(painter);
    dc.SelectObject(&TestFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(255, 255, 0));
    CRect rect(0, 0, 200, 60);
    dc.DrawText("Centre", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  const QRect ink = testsupport::InkBounds(transparent, Qt::white);
  EXPECT_TRUE(cell.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  EXPECT_EQ(testsupport::InkBounds(transparent, QColor(255, 255, 0)), QRect(0, 0, 200, 60));
}

TEST(DrawText, ClipsToTheRectangleUnlessToldNot) {
  for (const bool clip : {true, false}) {
    QImage image = WhiteImage(200, 40);
    {
      QPainter painter(&image);
      CDC dc(painter);
      dc.SelectObject(&TestFont());
      dc.SetBkMode(TRANSPARENT);
      CRect rect(0, 0, 20, 40);
      // The single line is wider than the 20 dots of the rectangle, so only clipping can hold it
      // back. QRect::right() is the last column inside, so clipped ink ends at 19 at the latest.
      dc.DrawText("Wide text", rect, DT_SINGLELINE | (clip ? 0 : DT_NOCLIP));
    }
    const QRect ink = testsupport::InkBounds(image, Qt::white);
    if (clip) {
      EXPECT_LT(ink.right(), 20);
    } else {
      EXPECT_GT(ink.right(), 20);
    }
  }
}

TEST(MemoryDC, CopiesTheSelectedBitmapClippedToIt) {
  CBitmap source;
  ASSERT_TRUE(source.CreateCompatibleBitmap(10, 4));
  source.GetImage().fill(QColor(10, 20, 30));
  // A marked far corner shows that the whole block arrives: copied to (5, 5), it must land at (5 +
  // 9, 5 + 3) = (14, 8).
  source.GetImage().setPixel(9, 3, qRgb(200, 0, 0));

  CBitmap target;
  ASSERT_TRUE(target.CreateCompatibleBitmap(30, 30));
  target.GetImage().fill(Qt::white);

  CDC sourceDC, targetDC;
  sourceDC.CreateCompatibleDC(nullptr);
  targetDC.CreateCompatibleDC(nullptr);
  // Without a bitmap a memory context draws nothing.
  EXPECT_FALSE(targetDC.BitBlt(0, 0, 10, 4, &sourceDC, 0, 0, SRCCOPY));
  sourceDC.SelectObject(&source);
  EXPECT_EQ(targetDC.SelectObject(&target), nullptr);
  // A block larger than the source copies only the source's pixels.
  EXPECT_TRUE(targetDC.BitBlt(5, 5, 20, 20, &sourceDC, 0, 0, SRCCOPY));
  const QImage& result = target.GetImage();
  EXPECT_EQ(result.pixel(5, 5) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
  EXPECT_EQ(result.pixel(14, 8) & 0xFFFFFF, qRgb(200, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(testsupport::InkBounds(result, Qt::white), QRect(5, 5, 10, 4));
  // Both contexts have bitmaps by now, so it is the raster operation, not SRCCOPY, that makes this
  // copy fail.
  EXPECT_FALSE(targetDC.BitBlt(0, 0, 1, 1, &sourceDC, 0, 0, 0x00EE0086));
}

// An edge is two rings, each one dot wide. Row 0 shows the outer ring, row 1 the inner one and
// column 19 the outer ring on the right. BF_ADJUST moves the rectangle inside both, from 0..20 to
// 2..18, and the middle keeps its white.
TEST(DeviceContext, EdgesTakeTheThreeDimensionalColours) {
  struct Case {
    UINT edge;
    int outerTopLeft, innerTopLeft, outerBottomRight;
  };
  for (const Case& c : {Case{EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DHILIGHT, COLOR_3DDKSHADOW},
                        Case{EDGE_SUNKEN, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DHILIGHT}}) {
    QImage image = WhiteImage(20, 20);
    QPainter painter(&image);
    CDC dc(painter);
    CRect rect(0, 0, 20, 20);
    EXPECT_TRUE(dc.DrawEdge(rect, c.edge, BF_RECT | BF_ADJUST));
    painter.end();
    EXPECT_EQ(rect, CRect(2, 2, 18, 18));
    EXPECT_EQ(ColorRefFromQColor(image.pixelColor(5, 0)), GetSysColor(c.outerTopLeft));
    EXPECT_EQ(ColorRefFromQColor(image.pixelColor(5, 1)), GetSysColor(c.innerTopLeft));
    EXPECT_EQ(ColorRefFromQColor(image.pixelColor(19, 10)), GetSysColor(c.outerBottomRight));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
  }
}

TEST(DeviceContext, AnImageAnswersItsOwnSizeAndResolution) {
  QImage image = WhiteImage(300, 150);
  // Dots per metre are whole numbers, so the way back to dpi has to round: 7559 x 0.0254 is
  // 191.9986, which must answer 192 and not 191.
  image.setDotsPerMeterX(3780);  // 96 dpi
  image.setDotsPerMeterY(7559);  // 192 dpi
  CDC dc(image);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 300);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 150);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 192);
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), image.widthMM());
  EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
  // Paper size belongs to printers, so an image answers 0.
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 0);
  // An information context draws nothing.
  dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 0));
  EXPECT_TRUE(testsupport::InkBounds(image, Qt::white).isNull());
}

// Each source pixel becomes a 4 x 4 block, since 2 pixels spread over 8 dots. The blocks must have
// exact colours, so blending between neighbouring pixels would fail the test.
TEST(MemoryDC, StretchesABlockOntoALargerRectangle) {
  CBitmap source;
  ASSERT_TRUE(source.CreateCompatibleBitmap(2, 2));
  source.GetImage().setPixel(0, 0, qRgb(255, 0, 0));
  source.GetImage().setPixel(1, 0, qRgb(0, 255, 0));
  source.GetImage().setPixel(0, 1, qRgb(0, 0, 255));
  source.GetImage().setPixel(1, 1, qRgb(255, 255, 255));
  CDC sourceDC;
  sourceDC.CreateCompatibleDC(nullptr);
  sourceDC.SelectObject(&source);

  QImage image = WhiteImage(20, 20);
  QPainter painter(&image);
  CDC dc(painter);
  EXPECT_TRUE(dc.StretchBlt(2, 4, 8, 8, &sourceDC, 0, 0, 2, 2, SRCCOPY));
  // A block reaching past the source fills only its own share of the target.
  EXPECT_TRUE(dc.StretchBlt(12, 0, 8, 8, &sourceDC, 1, 1, 2, 2, SRCCOPY));
  EXPECT_FALSE(dc.StretchBlt(0, 0, 0, 8, &sourceDC, 0, 0, 2, 2, SRCCOPY));
  painter.end();
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(2, 4, 4, 4), QColor(255, 0, 0)));
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(6, 4, 4, 4), QColor(0, 255, 0)));
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(2, 8, 4, 4), QColor(0, 0, 255)));
  // The fourth block is white and adds no ink, but the red, green and blue ones still span the
  // full 8 x 8 target. The second copy starts at the white pixel (1, 1), the only one of its block
  // inside the source, so anything drawn for the missing three in another colour would show as
  // ink.
  EXPECT_EQ(testsupport::InkBounds(image, Qt::white, QRect(0, 0, 12, 20)), QRect(2, 4, 8, 8));
  EXPECT_TRUE(testsupport::InkBounds(image, Qt::white, QRect(12, 0, 8, 20)).isNull());
}

TEST(DeviceContext, OriginAndClipTakeLogicalCoordinates) {
  QImage image = WhiteImage(40, 40);
  CBitmap bitmap;
  bitmap.Attach(image);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  // With this origin the clip covers device dots 10..29 across and 5..24 down, which gives the ink
  // bounds checked below.
  EXPECT_EQ(dc.SetViewportOrg(10, 5), CPoint(0, 0));
  EXPECT_EQ(dc.IntersectClipRect(CRect(0, 0, 20, 20)), SIMPLEREGION);
  // The fill covers logical (-5, -5) to (30, 30); the clip keeps (0, 0) to (20, 20).
  dc.FillSolidRect(CRect(-5, -5, 30, 30), RGB(0, 0, 0));
  EXPECT_EQ(testsupport::InkBounds(bitmap.GetImage(), Qt::white), QRect(10, 5, 20, 20));
  // Clips narrow each other; nothing is drawn through an empty one.
  EXPECT_EQ(dc.IntersectClipRect(CRect(30, 30, 40, 40)), NULLREGION);
  dc.FillSolidRect(CRect(0, 0, 40, 40), RGB(255, 0, 0));
  EXPECT_EQ(bitmap.GetImage().pixelColor(15, 10), QColor(0, 0, 0));
  // Clip and origin are separate states, so both are reset before logical and device coordinates
  // agree again.
  dc.SelectClipRgn(nullptr);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(CRect(35, 35, 40, 40), RGB(255, 0, 0));
  EXPECT_EQ(bitmap.GetImage().pixelColor(39, 39), QColor(255, 0, 0));

  // A kept clip and origin come back, and narrower clips since then go.
  dc.IntersectClipRect(CRect(0, 0, 10, 40));
  const int kept = dc.SaveDC();
  dc.SetViewportOrg(20, 0);
  dc.IntersectClipRect(CRect(0, 0, 5, 5));
  EXPECT_TRUE(dc.RestoreDC(kept));
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
  // The kept clip lets the band through only for x 0..9. The point (5, 32) lies outside the
  // narrower clip set after SaveDC, so it turns blue only if RestoreDC removed that one.
  dc.FillSolidRect(CRect(0, 30, 40, 35), RGB(0, 0, 255));
  EXPECT_EQ(bitmap.GetImage().pixelColor(5, 32), QColor(0, 0, 255)) << "inside the kept clip";
  EXPECT_NE(bitmap.GetImage().pixelColor(15, 32), QColor(0, 0, 255)) << "outside it";
  EXPECT_FALSE(dc.RestoreDC(kept)) << "a level is restored once";
  // SelectObject is overloaded for fonts and bitmaps, so a bare nullptr would be ambiguous.
  dc.SelectObject(static_cast<CBitmap*>(nullptr));
}

TEST(DeviceContext, AWindowsContextCopiesWhatTheWindowShows) {
  QWidget window;
  window.resize(30, 20);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(0, 128, 255));
  window.setPalette(palette);
  // The window is never shown, so its content must be rendered for the copy; with auto fill on, Qt
  // paints the background in the palette's Window colour.
  window.setAutoFillBackground(true);
  CDC windowDC(*static_cast<QPaintDevice*>(&window));
  CBitmap copy;
  ASSERT_TRUE(copy.CreateCompatibleBitmap(30, 20));
  CDC memory;
  memory.CreateCompatibleDC(&windowDC);
  memory.SelectObject(&copy);
  EXPECT_TRUE(memory.BitBlt(0, 0, 30, 20, &windowDC, 0, 0, SRCCOPY));
  EXPECT_TRUE(testsupport::IsFilledWith(copy.GetImage(), QRect(0, 0, 30, 20), QColor(0, 128, 255)));
  memory.SelectObject(static_cast<CBitmap*>(nullptr));
}

// The first line covers x 2..9 in row 5 and the second y 5..14 in column 10. The corner (10, 5) is
// therefore drawn by the second line, and the two together measure 9 x 10.
TEST(DeviceContext, LinesLeaveOutTheirEndPoint) {
  QImage image = WhiteImage(20, 20);
  {
    QPainter painter(&image);
    CDC dc(painter);
    EXPECT_EQ(dc.MoveTo(2, 5), CPoint(0, 0));
    EXPECT_TRUE(dc.LineTo(10, 5));
    EXPECT_TRUE(dc.LineTo(10, 15));  // on from where the first line ended
    dc.MoveTo(18, 18);
    dc.LineTo(18, 18);  // no length: nothing
  }
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(2, 5, 8, 1), Qt::black));
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(10, 5, 1, 10), Qt::black));
  EXPECT_EQ(image.pixelColor(10, 15), QColor(Qt::white)) << "the end point is left out";
  EXPECT_EQ(image.pixelColor(18, 18), QColor(Qt::white));
  EXPECT_EQ(testsupport::InkBounds(image, Qt::white), QRect(2, 5, 9, 10));
}

TEST(DeviceContext, EscapementTurnsTextOutUpwardsFromThePoint) {
  CFont upright, turned;
  LOGFONT logFont;
  logFont.lfHeight = -20;
  SetFaceName(logFont, "Arial");
  upright.CreateFontIndirect(logFont);
  // The same LOGFONT is reused, so the two fonts differ only in their angle: 900 tenths of a
  // degree, a quarter turn.
  logFont.lfEscapement = 900;
  logFont.lfOrientation = 900;
  turned.CreateFontIndirect(logFont);

  QImage image = WhiteImage(100, 200);
  CSize extent, uprightExtent;
  {
    QPainter painter(&image);
    CDC dc(painter);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&upright);
    uprightExtent = dc.GetTextExtent("Upwards");
    dc.SelectObject(&turned);
    extent = dc.GetTextExtent("Upwards");
    dc.TextOut(40, 180, "Upwards");
  }
  testsupport::SaveImage(image, QStringLiteral("mfcgui_text_upwards"));
  EXPECT_EQ(extent, uprightExtent) << "measured along the text";
  // The text runs up from (40, 180), its cell to the right of x 40.
  const QRect ink = testsupport::InkBounds(image, Qt::white);
  EXPECT_GE(ink.left(), 40);
  EXPECT_LE(ink.right(), 40 + extent.cy);
  EXPECT_LE(ink.bottom(), 180);
  EXPECT_GE(ink.top(), 180 - extent.cx);
  // Ink taller than three quarters of the text's length and narrower than one line can only come
  // from turned text.
  EXPECT_GT(ink.height(), extent.cx * 3 / 4);
  EXPECT_LT(ink.width(), extent.cy);
}

}  // namespace
