/*
 * Checks the text, animated icon and hyperlink statics and the font factories by running them and
 * looking at what they paint. The text tests share a fixture that shows a label of 200 by 60
 * pixels and lets its first painting settle; its painting counter then tells an immediate repaint
 * from a later one. Images grabbed from the widgets are judged by the bounds of their ink or by
 * single pixel colours. The link test registers a handler for a URL scheme of its own, so the
 * click ends in a local object. The moc include at the end is needed because a Q_OBJECT class is
 * defined in this source file.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include "controls/pannet/AnimateIconStatic.h"
#include "controls/pannet/StaticFonts.h"
#include "controls/pannet/StaticLink.h"
#include "controls/pannet/TextBitmapStatic.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"

namespace {

// Counts what it paints, through the static's own painting.
class CountingStatic : public CTextBitmapStatic {
 public:
  int paints = 0;
  void DrawTextA(CDC& dc) override {
    ++paints;
    // The base class still does the painting, so counting does not alter the picture.
    CTextBitmapStatic::DrawTextA(dc);
  }
};

struct TextStatic : testing::Test {
  void SetUp() override {
    label.resize(200, 60);
    testsupport::ShowAndExpose(label);
    // Lets pending paint events run now, so that they are not counted as the work of a test.
    QTest::qWait(10);
  }
  CountingStatic label;
};

TEST_F(TextStatic, AFreshStaticIsWhiteAndShowsNewTextAtOnceCentredInside) {
  QImage image = testsupport::Grab(label);
  EXPECT_TRUE(testsupport::IsFilledWith(image, image.rect(), Qt::white));

  LOGFONT logFont;
  logFont.lfHeight = -14;
  SetFaceName(logFont, "Arial");
  label.InstallFont(logFont);
  const int before = label.paints;
  label.SetInfoString("Batch 12");
  EXPECT_GT(label.paints, before);  // painted within the call
  image = testsupport::SaveGrab(label, QStringLiteral("pannet_text_static"));
  const QFontMetrics metrics(label.GetFont().GetQFont());
  // The 200 pixels less 5 on each side leave 190. Text 50 pixels wide would thus get a cell
  // starting at 5 + (190 - 50) / 2 = 75.
  const int width = metrics.horizontalAdvance(QStringLiteral("Batch 12"));
  // Centred in the client area less 5 pixels on every side, on the first line.
  const QRect cell(5 + (190 - width) / 2, 5, width, metrics.height());
  const QRect ink = testsupport::InkBounds(image, Qt::white);
  EXPECT_TRUE(cell.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  // Glyphs may start slightly inside their advance width, so two pixels of slack are allowed on
  // the left.
  EXPECT_LE(ink.left(), cell.left() + 2);

  // Measured from a one-pixel rectangle, the words break apart.
  CRect needed;
  label.GetRect(needed);
  const int widestWord = std::max(metrics.horizontalAdvance(QStringLiteral("Batch")), metrics.horizontalAdvance(QStringLiteral("12")));
  // The width of one pixel forces a break at the space but not inside a word: the result is as
  // wide as the wider word and two lines high.
  EXPECT_EQ(needed, CRect(0, 0, widestWord, 2 * metrics.height()));
}

TEST_F(TextStatic, ANewBackgroundShowsAtTheNextPaint) {
  label.SetInfoString("Status");
  const int before = label.paints;
  label.SetBackgroundColor(RGB(0, 128, 0));
  label.SetDrawFormat(DT_LEFT | DT_SINGLELINE);
  QTest::qWait(20);
  // Neither setter paints, not even after 20 ms of events; the grab below brings about the
  // painting that shows the new colour.
  EXPECT_EQ(label.paints, before);
  const QImage image = testsupport::Grab(label);
  // The last pixel of the label, far from the text in the top left corner, shows background only.
  EXPECT_EQ(image.pixelColor(199, 59), QColor(0, 128, 0));
  EXPECT_EQ(label.GetDrawFormat(), DT_LEFT | DT_SINGLELINE);
}

TEST_F(TextStatic, FontsComeFromTheCallerOrTheWindowFont) {
  LOGFONT logFont;
  logFont.lfHeight = -12;
  logFont.lfWeight = FW_NORMAL;
  SetFaceName(logFont, "Arial");
  label.SetFont(logFont);
  // SetFont writes its own choice back into the caller's structure: height -12 becomes -16, the
  // weight becomes bold and the face is replaced. The installed font has the new height too.
  EXPECT_EQ(logFont.lfHeight, -16);
  EXPECT_EQ(logFont.lfWeight, FW_BOLD);
  EXPECT_EQ(GetFaceName(logFont), "Times New Roman");
  LOGFONT installed;
  ASSERT_TRUE(label.GetFont().GetLogFont(&installed));
  EXPECT_EQ(installed.lfHeight, -16);

  // Without a window font: the system's message font.
  label.CreateInstallFont("", -20, FW_BOLD, 1);
  ASSERT_TRUE(label.GetFont().GetLogFont(&installed));
  EXPECT_EQ(GetFaceName(installed), GetFaceName(GetMessageFont()));
  EXPECT_EQ(installed.lfHeight, -20);
  EXPECT_EQ(installed.lfWeight, FW_BOLD);
  EXPECT_EQ(installed.lfUnderline, 1);

  // With one: its face stays unless another is given; the window font itself is unchanged.
  QFont windowFont(QStringLiteral("Liberation Serif"));
  windowFont.setPixelSize(13);
  label.setFont(windowFont);
  label.CreateInstallFont(nullptr, -18, FW_NORMAL, 0);
  ASSERT_TRUE(label.GetFont().GetLogFont(&installed));
  EXPECT_EQ(GetFaceName(installed), "Liberation Serif");
  // The installed font is 18 pixels high while the widget's own font keeps its 13, so the derived
  // font is a separate copy.
  EXPECT_EQ(label.font().pixelSize(), 13);
  label.CreateInstallFont("An overly long face name that goes past the field", -18, FW_NORMAL, 0);
  ASSERT_TRUE(label.GetFont().GetLogFont(&installed));
  // The face name field holds 32 characters including the terminator, so the first 31 remain.
  EXPECT_EQ(GetFaceName(installed), "An overly long face name that g");
}

TEST_F(TextStatic, ScreenPointsInsideTheWindow) {
  const CRect window = GetWindowRect(label);
  EXPECT_TRUE(label.ContainsScreenPoint(window.TopLeft()));
  // Right and bottom are exclusive: a label 200 wide at x = 100 covers 100 to 299, and 300 is
  // already outside.
  EXPECT_FALSE(label.ContainsScreenPoint(window.BottomRight()));
}

// Icons 10, 11 and 12 are discs of different colours.
UINT ShownIcon(const CAnimateIconStatic& icons) {
  const QImage image = icons.GetIcon().toImage();
  // Zero stands for no picture and 1 for a picture of some other colour, so neither can be
  // mistaken for the ids 10 to 12.
  if (image.isNull()) return 0;
  const QColor centre = image.pixelColor(8, 3);
  if (centre == QColor(0xC0, 0x20, 0x20)) return 10;
  if (centre == QColor(0x20, 0xA0, 0x40)) return 11;
  if (centre == QColor(0x20, 0x40, 0xC0)) return 12;
  return 1;
}

TEST(AnimateIcon, ShowsTheIconsInTurnEitherWay) {
  CAnimateIconStatic icons;
  // With an empty list there is nothing to show, and both calls report it by returning false.
  EXPECT_FALSE(icons.Next());
  EXPECT_FALSE(icons.Start());
  icons.Add(10);
  icons.Add(std::list<UINT>{11, 12});
  std::vector<UINT> shown;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(icons.Next());
    shown.push_back(ShownIcon(icons));
  }
  // The first step shows the first icon rather than the second, and the fourth wraps round to the
  // start.
  EXPECT_EQ(shown, (std::vector<UINT>{10, 11, 12, 10}));

  icons.ClearList();
  icons.Add(std::list<UINT>{10, 11, 12});
  icons.SetReverse();
  shown.clear();
  for (int i = 0; i < 4; ++i) {
    icons.Next();
    shown.push_back(ShownIcon(icons));
  }
  // In reverse the sequence begins with the last icon and wraps from the first back to the last.
  EXPECT_EQ(shown, (std::vector<UINT>{12, 11, 10, 12}));

  // A missing icon shows nothing and the sequence goes on.
  icons.ClearList();
  icons.Add(std::list<UINT>{99, 10});
  icons.SetForward();
  EXPECT_TRUE(icons.Next());
  // Next returned true for the missing icon 99 as well: its result tells that a step was made, not
  // that a picture was found.
  EXPECT_EQ(ShownIcon(icons), 0u);
  EXPECT_TRUE(icons.Next());
  EXPECT_EQ(ShownIcon(icons), 10u);
}

TEST(AnimateIcon, TheTimerRunsUntilStoppedWhichShowsTheFirstIcon) {
  CAnimateIconStatic icons;
  icons.Add(std::list<UINT>{10, 11, 12});
  icons.SetDelay(500);
  // Setting a delay does not start the timer; only Start does.
  EXPECT_FALSE(icons.IsRunning());
  EXPECT_EQ(icons.GetDelay(), 500u);
  icons.SetReverse();
  icons.SetDelay(5);
  ASSERT_TRUE(icons.Start());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownIcon(icons) == 11; }, 2000));  // 12 first, then 11
  icons.SetDelay(10);
  // Changing the delay of a running animation does not stop it.
  EXPECT_TRUE(icons.IsRunning());
  icons.Stop();
  EXPECT_FALSE(icons.IsRunning());
  EXPECT_EQ(ShownIcon(icons), 10u);
  // Stopped, the sequence goes forward from the start again.
  icons.Next();
  // Stop showed icon 10. A step in reverse from there would give 12, so 11 shows that Stop also
  // set the direction back to forward.
  EXPECT_EQ(ShownIcon(icons), 11u);
}

// Opens URLs of the scheme "zvlink" and records them.
class LinkReceiver : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  // Qt calls the handler by its name, "Open", so it has to be a slot taking a QUrl.
  void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(StaticLink, TurnsToTheVisitedColourOnceItsTargetOpens) {
  LinkReceiver receiver;
  QDesktopServices::setUrlHandler(QStringLiteral("zvlink"), &receiver, "Open");
  QWidget window;
  window.resize(300, 80);
  // Declared after its parent, the link is destroyed before it. The window therefore does not try
  // to delete a child that lives on the stack.
  CStaticLink link(&window);
  link.setGeometry(10, 10, 200, 30);
  link.SetWindowText("zvlink://orders/42");
  testsupport::ShowAndExpose(window);

  const auto inkIs = [&](COLORREF color) {
    const QImage image = testsupport::Grab(link);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // The match is exact, so blended edge pixels do not count, but a single solid pixel of the
        // text or its underline is enough.
        if (ColorRefFromQColor(image.pixelColor(x, y)) == color) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inkIs(link.GetLinkColor()));
  // CtlColor adds this style, so it is checked after the link has been shown and painted.
  EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
  EXPECT_FALSE(link.IsVisited());

  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_TRUE(link.IsVisited());
  ASSERT_EQ(receiver.opened.size(), 1);
  // No target was set, so the click used the window text.
  EXPECT_EQ(receiver.opened.front(), QUrl(QStringLiteral("zvlink://orders/42")));
  EXPECT_TRUE(inkIs(link.GetVisitedColor()));
  EXPECT_FALSE(inkIs(link.GetLinkColor()));
  testsupport::SaveGrab(window, QStringLiteral("pannet_static_link_visited"));
  // Handlers are registered for the whole process, so the scheme is released again for whatever
  // runs next.
  QDesktopServices::unsetUrlHandler(QStringLiteral("zvlink"));
}

TEST(StaticLink, ATargetThatCannotOpenStaysUnvisited) {
  CStaticLink link;
  link.resize(200, 30);
  link.SetTarget("http://[broken");
  // The text has a scheme and is parsed as a URL, but its unclosed bracket makes it invalid under
  // strict parsing. Nothing is handed to the desktop.
  link.HandleClicked();
  EXPECT_FALSE(link.IsVisited());
  link.AssignCursor(QCursor(Qt::PointingHandCursor));
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

TEST(StaticFonts, MakeTheFontsTheTableNames) {
  struct Case {
    std::unique_ptr<CFont> font;
    int height, weight, quality, pitchAndFamily;
    const char* face;
  };
  Case cases[] = {{CStaticFonts::GetArialFont(-13, 700), -13, 700, PROOF_QUALITY, 0, "Arial"},
                  {CStaticFonts::GetSanSerifFont(-11), -11, 500, PROOF_QUALITY, 0, "MS Sans Serif"},
                  {CStaticFonts::GetHelviticaFont(), 10, 500, DEFAULT_QUALITY, 0x22, "Helvitica"}};
  // The arguments left out in the table test the defaults: weight 500 for the second and third
  // font, and height 10 for the third.
  for (const Case& c : cases) {
    LOGFONT logFont;
    ASSERT_TRUE(c.font->GetLogFont(&logFont));
    EXPECT_EQ(logFont.lfHeight, c.height) << c.face;
    EXPECT_EQ(logFont.lfWeight, c.weight) << c.face;
    EXPECT_EQ(logFont.lfQuality, c.quality) << c.face;
    EXPECT_EQ(logFont.lfPitchAndFamily, c.pitchAndFamily) << c.face;
    EXPECT_EQ(GetFaceName(logFont), c.face);
    // One sum covers four fields that are all expected to be zero.
    EXPECT_EQ(logFont.lfWidth + logFont.lfItalic + logFont.lfUnderline + logFont.lfCharSet, 0);
  }
  // QFontInfo names the font really used, not the one asked for. The check needs a system that
  // substitutes Liberation Sans for Arial.
  EXPECT_EQ(QFontInfo(cases[0].font->GetQFont()).family(), QStringLiteral("Liberation Sans"));
}

}  // namespace

#include "StaticsTest.moc"
