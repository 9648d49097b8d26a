/*
 * Exercises Foldane's own builds of the controls it shares in source with other libraries, plus
 * its dialog template. Most checks make an object, feed it a small generated image or known
 * numbers, and compare pixels or computed values. Temporary folders hold the image files and
 * vanish with the test. The frame test also needs a shown MDI area and a short run of the event
 * loop, because resizing reaches the views through events.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTemporaryDir>

#include "controls/TestImageFiles.h"
#include "controls/foldane/Bitmaps.h"
#include "controls/foldane/DCInfo.h"
#include "controls/foldane/DividerStatic.h"
#include "controls/foldane/DialogTemplates.h"
#include "controls/foldane/HeightValue.h"
#include "controls/foldane/MultiWndChildFrame.h"
#include "controls/foldane/PopupWnd.h"
#include "controls/foldane/StaticFonts.h"
#include "mfcgui/DialogTemplate.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/Static.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"

namespace {

TEST(FoldaneBitmapButtonEx, ReadsAnyImageFormatAndFallsBackToTheNormalImage) {
  QTemporaryDir folder;
  const QString normal = folder.filePath(QStringLiteral("normal.png"));
  const QString disabled = folder.filePath(QStringLiteral("disabled.png"));
  ASSERT_TRUE(controltest::Quadrants(16, 12).save(normal, "PNG"));
  QImage grey(16, 12, QImage::Format_RGB32);
  grey.fill(QColor(128, 128, 128));
  ASSERT_TRUE(grey.save(disabled, "PNG"));

  foldane::CBitmapButtonEx button;
  ASSERT_TRUE(button.LoadBitmaps(normal.toStdString(), "", "", ""));
  // The loaded picture is converted to ARGB32, whatever format the file had.
  EXPECT_EQ(button.GetNormalImage().GetImage().format(), QImage::Format_ARGB32);
  button.resize(16, 12);
  const QImage up = testsupport::Grab(button);
  EXPECT_EQ(up.pixelColor(2, 2), QColor(255, 0, 0));
  const QImage down = testsupport::GrabPressed(button);
  // Only a normal image has been supplied, so the pressed button must look exactly like the
  // resting one.
  EXPECT_EQ(down, up);
  testsupport::SaveImage(down, QStringLiteral("foldane_bitmap_button_pressed"));

  // Loading again on the same button replaces its images, this time with a grey one for the
  // disabled state, which is grabbed only after setEnabled(false).
  ASSERT_TRUE(button.LoadBitmaps(normal.toStdString(), "", "", disabled.toStdString()));
  button.setEnabled(false);
  EXPECT_EQ(testsupport::Grab(button).pixelColor(2, 2), QColor(128, 128, 128));
}

TEST(FoldaneShared, TheSharedClassesAreFoldanesOwn) {
  foldane::CDividerStatic divider;
  EXPECT_EQ(divider.cursor().shape(), Qt::SizeVerCursor);

  QImage image(1000, 800, QImage::Format_RGB32);
  // 4000 dots per metre is 4 per millimetre, so the 1000 pixel width measures 250 mm.
  image.setDotsPerMeterX(4000);
  image.setDotsPerMeterY(4000);
  CDC dc(image);
  const foldane::CDCInfo info(dc);
  EXPECT_EQ(info.GetMMWidth(), 250);
  // The 200 by 100 shape is fitted into 100 by 100 with its proportions kept: a scale of one half
  // gives 100 by 50.
  EXPECT_EQ(foldane::CDCInfo::ScaleRect(dc, 200, 100, 100, 100), CRect(0, 0, 100, 50));

  LOGFONT logFont;
  ASSERT_TRUE(foldane::CStaticFonts::GetHelviticaFont()->GetLogFont(&logFont));
  // Compared letter for letter, so the spelling is part of what callers may rely on.
  EXPECT_EQ(GetFaceName(logFont), "Helvitica");

  foldane::CColorButton swatch;
  EXPECT_EQ(swatch.GetColor(), RGB(0, 0, 0));
  QTemporaryDir folder;
  const QString gif = folder.filePath(QStringLiteral("q.gif"));
  ASSERT_TRUE(controltest::WriteGif(gif, controltest::Quadrants(6, 6)));
  foldane::CBitmapEx bitmap;
  EXPECT_EQ(bitmap.LoadImageA(gif.toStdString().c_str()), 1);
  // Pixel (5, 5) is the last one of the 6 by 6 picture, in its bottom right quadrant.
  EXPECT_EQ(bitmap.GetImage().pixelColor(5, 5), QColor(255, 255, 255));
}

// A frame with one view filling its client area.
class OneViewFrame : public foldane::CMultiWndChildFrame {
 public:
  int CreateViews(CREATESTRUCT* /*create*/) override {
    // Parented to the client window, which deletes the view, so the frame keeps only a plain
    // pointer.
    view = new QWidget(GetClientWindow());
    return 0;
  }
  void ScaleViews(int cx, int cy) override {
    // The pointer is null until CreateViews has run, so a resize that arrives earlier is ignored.
    if (view != nullptr) view->setGeometry(0, 0, cx, cy);
  }
  QWidget* view = nullptr;
};

TEST(FoldaneShared, PopupHeightValueAndChildFrameAreFoldanesOwn) {
  foldane::CPopupWnd popup;
  // A fixed width makes the placement predictable: 120 pixels cannot fit into the first area,
  // which is 100 wide, so ShowBest refuses.
  popup.GetWindow()->setFixedWidth(120);
  EXPECT_FALSE(popup.ShowBest(CRect(0, 0, 100, 300), CPoint(50, 0), "Tip"));
  ASSERT_TRUE(popup.ShowBest(CRect(0, 0, 500, 300), CPoint(480, 9), "Tip"));
  // Starting at 480 the window would reach 600, so it is moved left to 500 - 120 = 380; the y of 9
  // fits and stays.
  EXPECT_EQ(popup.GetWindow()->pos(), QPoint(380, 9));

  foldane::CHeightValue height(0, 500, 100);
  EXPECT_TRUE(height.SetByPhysical(12.34));
  // The stored value counts tenths, so 12.34 becomes 123.
  EXPECT_EQ(height.AsStorable(), 123);
  // In tenths this is 65537, one more than 16 bits can count plus one, so it is refused and the
  // earlier 123 must survive.
  EXPECT_FALSE(height.SetByPhysical(6553.7));  // would wrap to 1
  EXPECT_EQ(height.AsStorable(), 123);

  QMdiArea area;
  area.resize(400, 300);
  testsupport::ShowAndExpose(area);
  OneViewFrame frame;
  ASSERT_TRUE(frame.Create(area, "Tool path", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150)));
  ASSERT_NE(frame.view, nullptr);
  frame.resize(220, 160);
  // Lets the resize travel from the frame to its client window and on to ScaleViews before the
  // sizes are compared.
  testsupport::RunEventsFor(10);
  EXPECT_EQ(frame.view->size(), frame.GetClientWindow()->size());
}

TEST(FoldaneTemplates, ThePlaceHolderViewIsAChildFormWithItsCentredText) {
  // The lookup works without any setup because a static object registers the template when the
  // library loads.
  const DialogTemplate* placeHolder = CDialogTemplates::Find(foldane::IDD_PLACE_HOLDER_VIEW);
  ASSERT_NE(placeHolder, nullptr);
  EXPECT_TRUE(placeHolder->style & WS_CHILD);
  QWidget form;
  const CSize size = BuildDialogItems(form, *placeHolder);
  const CDialogUnits units(DialogFont());
  // The template's 185 by 93 are dialog units, so the expected pixels are computed from the dialog
  // font rather than written down.
  EXPECT_EQ(size, CSize(units.ToPixelsX(185), units.ToPixelsY(93)));
  auto* text = form.findChild<CStatic*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetWindowText(), "Place Holder View");
  // The mask cuts away WS_CHILD, WS_VISIBLE and other bits, leaving the static's type to compare.
  EXPECT_EQ(text->GetStyle() & SS_TYPEMASK, SS_CENTER);
}

}  // namespace
