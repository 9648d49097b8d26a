/*
 * Checks the mfcgui window helpers, resource loaders, static controls and buttons on real Qt
 * widgets. The control tests derive a small class that overrides protected hooks, grab the widget
 * so that it paints, and then read the grabbed pixels or the fields a hook filled in. Recorded
 * paint state changes only inside the hook, so a new grab has to come before each look at it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "mfcgui/Button.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Static.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"

namespace {

TEST(Window, ControlIdsAreObjectNames) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  // The widget in between makes this edit a grandchild of the form, so finding 1013 below needs a
  // search deeper than the direct children.
  auto* nested = new QLineEdit(new QWidget(&form));
  SetControlId(*edit, 1012);
  SetControlId(*nested, 1013);
  EXPECT_EQ(edit->objectName(), QStringLiteral("1012"));
  EXPECT_EQ(GetControlId(*edit), 1012u);
  EXPECT_EQ(GetControlId(form), 0u);
  EXPECT_EQ(FindControl(form, 1013), nested);
  EXPECT_EQ(FindControl(form, 1014), nullptr);
}

TEST(Window, OnlyAControlUnderASetFontHasAWindowFont) {
  QWidget form;
  QWidget bare;
  auto* control = new QWidget(&form);
  EXPECT_FALSE(GetWindowFont(*control).has_value());
  EXPECT_FALSE(GetWindowFont(bare).has_value());
  QFont font(QStringLiteral("Liberation Serif"));
  font.setPixelSize(19);
  // The font is set on the parent and not on the control, yet the control has to report it.
  form.setFont(font);
  ASSERT_TRUE(GetWindowFont(*control).has_value());
  EXPECT_EQ(GetWindowFont(*control)->pixelSize(), 19);
}

TEST(Window, DragOutlineIsOneRubberBandThatMoves) {
  QWidget main;
  main.resize(300, 200);
  testsupport::ShowAndExpose(main);
  // A CRect holds edges while a QRect holds an origin and a size: 53 - 50 gives the height 3
  // expected below.
  const CRect first(0, 50, 300, 53), second(0, 80, 300, 83);
  DrawDragRect(main, &first, nullptr);
  QWidget* band = GetDragOutline(main);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->geometry(), QRect(0, 50, 300, 3));
  DrawDragRect(main, &second, &first);
  EXPECT_EQ(GetDragOutline(main), band);
  EXPECT_EQ(band->geometry(), QRect(0, 80, 300, 3));
  // A null new rectangle ends the outline, so band must not be used after this call.
  DrawDragRect(main, nullptr, &second);
  EXPECT_EQ(GetDragOutline(main), nullptr);
}

TEST(Resources, NumberedImagesComeFromTheResources) {
  const QPixmap icon = LoadImageResource(11, IMAGE_ICON, 0, 0);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(16, 16));
  EXPECT_EQ(icon.toImage().pixelColor(8, 2), QColor(0x20, 0xA0, 0x40));
  EXPECT_EQ(icon.toImage().pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(LoadImageResource(11, IMAGE_ICON, 32, 32).size(), QSize(32, 32));
  EXPECT_TRUE(LoadImageResource(13, IMAGE_ICON, 0, 0).isNull());

  const QImage bitmap = LoadBitmapResource(900);
  ASSERT_FALSE(bitmap.isNull());
  EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
  EXPECT_EQ(bitmap.pixelColor(12, 12), QColor(255, 255, 0));
  EXPECT_TRUE(LoadBitmapResource(10).isNull());  // an icon is not a bitmap
  EXPECT_TRUE(LoadResourceBytes(RT_BITMAP, 900).has_value());
  // The type is part of the lookup: 900 is found as a bitmap but not under another type.
  EXPECT_FALSE(LoadResourceBytes("GIF", 900).has_value());
}

class ColouredStatic : public CStatic {
 public:
  int clicks = 0;

 protected:
  HBRUSH CtlColor(CDC* dc, UINT) override {
    dc->SetTextColor(RGB(255, 0, 0));
    return QBrush(QColor(0, 0, 255));
  }
  void OnClicked() override { ++clicks; }
};

TEST(Static, PaintsWithTheColoursItsColourRequestAnswers) {
  ColouredStatic label;
  label.resize(120, 30);
  label.SetWindowText("Label");
  const QImage image = testsupport::SaveGrab(label, QStringLiteral("mfcgui_static_coloured"));
  EXPECT_EQ(image.pixelColor(118, 28), QColor(0, 0, 255));
  // Glyph shapes vary with the font, so one pixel with red above 200 anywhere is enough; the blue
  // background has red 0 and cannot satisfy it.
  bool red = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red = red || image.pixelColor(x, y).red() > 200;
  }
  EXPECT_TRUE(red);

  // Clicks count only with SS_NOTIFY.
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(label.clicks, 0);
  label.ModifyStyle(0, SS_NOTIFY);
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(label.clicks, 1);
}

class RecordingButton : public CButton {
 public:
  // Matches none of the states expected after an owner-drawn paint, so it shows that DrawItem has
  // not run.
  UINT lastState = 0xFFFF;
  CRect lastRect;

 protected:
  void DrawItem(DRAWITEMSTRUCT* item) override {
    lastState = item->itemState;
    lastRect = item->rcItem;
    item->hDC->FillSolidRect(item->rcItem, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 0) : RGB(0, 255, 0));
  }
};

TEST(Button, OwnerDrawnButtonsPaintThroughDrawItem) {
  RecordingButton button;
  button.resize(40, 20);
  // A plain push button paints as Qt paints it.
  testsupport::Grab(button);
  EXPECT_EQ(button.lastState, 0xFFFFu);

  button.SetButtonStyle(BS_OWNERDRAW);
  QImage image = testsupport::Grab(button);
  EXPECT_EQ(button.lastState, 0u);
  EXPECT_EQ(button.lastRect, CRect(0, 0, 40, 20));
  EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 255, 0));
  button.setDown(true);
  image = testsupport::Grab(button);
  // Only the selected bit is compared, while the disabled check at the end allows no other bit;
  // hence the button is released before it is disabled.
  EXPECT_EQ(button.lastState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 0, 0));
  button.setDown(false);
  button.setEnabled(false);
  testsupport::Grab(button);
  EXPECT_EQ(button.lastState, ODS_DISABLED);
}

}  // namespace
