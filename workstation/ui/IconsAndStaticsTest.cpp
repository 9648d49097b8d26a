/*
 * Checks the shared tree images, the toggling statics, the cursor a static can carry and the tree
 * that suspends its repainting. Most checks render the widget or image and compare single pixels,
 * so sizes, colours and offsets are set to known values first. Where the font decides a size, the
 * expected position is computed from the measured text instead. Some tests also save a picture of
 * what they drew, under a name that begins with "workstation_".
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <set>

#include "testsupport/WidgetImages.h"
#include "workstation/ui/IconImageList.h"
#include "workstation/ui/ToggleStatics.h"
#include "workstation/ui/TreeCtrlRedraw.h"

namespace {

TEST(IconImageList, ThirteenImagesOfOneListSharedByEveryTree) {
  CIconImageList& list = CIconImageList::GetReference();
  // Equal addresses prove one list, so an index taken in one tree is valid in another.
  EXPECT_EQ(&list, &CIconImageList::GetReference());
  const int indexes[] = {list.GetGlobeImage(),         list.GetSheetImage(),         list.GetCustomerImage(),
                         list.GetLeftFootImage(),      list.GetRightFootImage(),     list.GetPositiveBatchImage(),
                         list.GetNegativeBatchImage(), list.GetSpareImage(),         list.GetFolderImage(),
                         list.GetFileImage(),          list.GetPreciseImage(),       list.GetLeftSkipImage(),
                         list.GetRightSkipImage()};
  // This also catches a bitmap that failed to load, since its index would be -1.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(indexes[i], i) << "loaded in the table's order";
  EXPECT_EQ(list.GetImageCount(), 13);
  EXPECT_EQ(list.GetImageSize(), CSize(22, 20));

  // Every image is drawn on white, which the list makes transparent.
  QImage sheet(13 * 26, 24, QImage::Format_RGB32);
  // Each cell is 26 x 24: an image of 22 x 20 with a margin of 2 on every side. The grey ground
  // makes a white area that failed to become transparent visible in the picture.
  sheet.fill(QColor(224, 224, 224));
  QPainter painter(&sheet);
  for (int i = 0; i < 13; ++i) {
    const QImage image = list.GetImage(i).toImage();
    ASSERT_EQ(image.size(), QSize(22, 20)) << i;
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corner of image " << i;
    EXPECT_TRUE(testsupport::InkBounds(image, Qt::transparent).isValid()) << "image " << i << " draws something";
    painter.drawPixmap(i * 26 + 2, 2, list.GetImage(i));
  }
  // The painter must let go of the image before it is scaled and saved.
  painter.end();
  testsupport::SaveImage(sheet.scaled(sheet.size() * 4), QStringLiteral("workstation_tree_images"));

  // A left foot and an empty left place look different, as do the sides.
  EXPECT_NE(list.GetImage(list.GetLeftFootImage()).toImage(), list.GetImage(list.GetLeftSkipImage()).toImage());
  EXPECT_NE(list.GetImage(list.GetLeftFootImage()).toImage(), list.GetImage(list.GetRightFootImage()).toImage());
  EXPECT_NE(list.GetImage(list.GetLeftSkipImage()).toImage(), list.GetImage(list.GetRightSkipImage()).toImage());
}

// A toggle that counts its paintings.
class CountingToggle : public CToggleTextBitmapStatic {
 public:
  int drawn = 0;
  // Counts, then lets the base class paint, so the pixels checked by the test are the real ones.
  void DrawTextA(CDC& dc) override {
    ++drawn;
    CToggleTextBitmapStatic::DrawTextA(dc);
  }
};

TEST(ToggleTextBitmapStatic, ItRepaintsOnlyWhenItsStateChangesAndShowsTheOnColourWhileOn) {
  CountingToggle toggle;
  toggle.resize(60, 20);
  toggle.SetBackgroundColor(RGB(255, 255, 255));
  testsupport::ShowAndExpose(toggle);
  // Showing the window has painted it already, so the count starts over here.
  toggle.drawn = 0;
  toggle.SetOn(false);
  EXPECT_EQ(toggle.drawn, 0) << "the state it has: no repaint";
  toggle.SetOn(true);
  EXPECT_EQ(toggle.drawn, 1) << "repainted at once";
  // The on colour used while none has been set; the point (2, 2) lies in the background, near the
  // corner.
  EXPECT_EQ(testsupport::Grab(toggle).pixelColor(2, 2), QColor(240, 230, 140));
  EXPECT_EQ(toggle.GetBackgroundColor(), RGB(255, 255, 255)) << "the background is only borrowed";
  toggle.Toggle();
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(testsupport::Grab(toggle).pixelColor(2, 2), QColor(Qt::white));
  toggle.SetOn(true);
  // Set while the toggle is on, so the next painting must already use the new colour.
  toggle.SetOnColor(RGB(0, 128, 0));
  EXPECT_EQ(testsupport::Grab(toggle).pixelColor(2, 2), QColor(0, 128, 0));
}

TEST(CheckedBoxStatic, ABoxAsTallAsTheCaptionLeftOfItFilledWhileOn) {
  CCheckedBoxStatic box;
  box.resize(160, 30);
  box.SetBackgroundColor(RGB(200, 200, 255));
  box.SetDrawFormat(0);
  box.CreateInstallFont("MS SANS SERIF", -14, 900, 0);
  testsupport::ShowAndExpose(box);
  EXPECT_EQ(box.GetBoxOffset(), 5);

  // Without a caption only the background is painted.
  EXPECT_TRUE(testsupport::IsFilledWith(testsupport::Grab(box), QRect(0, 0, 160, 30), QColor(200, 200, 255)));

  box.SetInfoString("Positive Contours");
  CRect text;
  box.GetRect(text);
  // The box is a square whose side is the height of the caption, so the checks below follow the
  // font instead of fixed numbers.
  const int h = text.Height();
  // The top of the box when centred in the height of 30. With a text height of 16, d is 7, and the
  // box covers columns 5 to 20 and rows 7 to 22.
  const int d = (30 - h) / 2;
  CRect room;
  box.GetBoxTextRect(room);
  // Offset 5, then the box of side h, then the caption.
  EXPECT_EQ(room.Width(), text.Width() + 5 + h);

  QImage off = testsupport::SaveGrab(box, QStringLiteral("workstation_checked_box_off"));
  EXPECT_EQ(off.pixelColor(5, d), QColor(Qt::black)) << "frame corner";
  EXPECT_EQ(off.pixelColor(5 + h - 1, d + h - 1), QColor(Qt::black));
  EXPECT_EQ(off.pixelColor(5 + h / 2, d + h / 2), QColor(200, 200, 255)) << "an empty box while off";
  // The box's last column is 5 + h - 1, so a search that starts at 5 + h + 1 cannot take its frame
  // for caption ink.
  const QRect ink = testsupport::InkBounds(off, QColor(200, 200, 255), QRect(5 + h + 1, 0, 150 - h, 30));
  ASSERT_TRUE(ink.isValid());
  EXPECT_GE(ink.left(), 5 + h + 2) << "the caption starts right of the box";

  box.SetOn(true);
  QImage on = testsupport::SaveGrab(box, QStringLiteral("workstation_checked_box_on"));
  EXPECT_EQ(on.pixelColor(5 + h / 2, d + h / 2), QColor(240, 230, 140));
  EXPECT_EQ(on.pixelColor(5, d), QColor(Qt::black));
  EXPECT_EQ(on.pixelColor(2, 2), QColor(200, 200, 255)) << "only the box takes the on colour";
}

TEST(SetableCursorControl, TheOwnersCursorShowsOverTheStatic) {
  QWidget form;
  // The form is the Qt parent and deletes both statics, so the test does not.
  auto* plain = new CSetableCursorStatic(&form);
  EXPECT_FALSE(plain->GetCursorHandle().has_value());
  // Without this attribute Qt shows the parent's cursor over the widget.
  EXPECT_FALSE(plain->testAttribute(Qt::WA_SetCursor));
  CCheckedBoxStatic& box = *new CCheckedBoxStatic(&form);
  box.SetCursorHandle(LoadGroupCursor());
  ASSERT_TRUE(box.GetCursorHandle().has_value());
  EXPECT_EQ(box.cursor().shape(), Qt::BitmapCursor);
  // The hot spot is the pixel of the cursor image that does the pointing.
  EXPECT_EQ(box.cursor().hotSpot(), QPoint(6, 0));
  EXPECT_FALSE(box.cursor().pixmap().isNull());
  // An empty handle takes the cursor back, and the form's cursor applies again.
  box.SetCursorHandle(std::nullopt);
  EXPECT_FALSE(box.testAttribute(Qt::WA_SetCursor));
}

TEST(TreeCtrlRedraw, UpdatesAreSuspendedBetweenBeginAndEnd) {
  CTreeCtrlRedraw tree;
  // The first argument removes styles and the second adds them. This style is set to show that it
  // survives the update.
  tree.ModifyStyle(0, TVS_LINESATROOT);
  tree.BeginUpdate();
  EXPECT_FALSE(tree.updatesEnabled());
  // Masked, because the style set above is present as well.
  EXPECT_EQ(tree.GetStyle() & TVS_NOSCROLL, TVS_NOSCROLL);
  for (int i = 0; i < 50; ++i) tree.InsertItem("item", 0, 0);
  tree.EndUpdate();
  EXPECT_TRUE(tree.updatesEnabled());
  // Compared whole: TVS_NOSCROLL is gone again and the earlier style is all that remains.
  EXPECT_EQ(tree.GetStyle(), TVS_LINESATROOT);
  EXPECT_EQ(tree.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

}  // namespace
