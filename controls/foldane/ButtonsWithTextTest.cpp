// The bitmap-resource buttons and the sizing helpers, built as the G-code
// viewer builds them: from their source files alone, without the Foldane
// library.

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "controls/TestImageFiles.h"
#include "controls/foldane/BitmapButtonAuto.h"
#include "controls/foldane/WindowSizing.h"
#include "testsupport/WidgetImages.h"

namespace {

// A fixed family and pixel size, so that the expected sizes can be computed from QFontMetrics of
// the same font.
QFont CaptionFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  return font;
}

TEST(BitmapButtonAuto, PaintsItsBitmapResourceShiftedWhenPressed) {
  foldane::CBitmapButtonAuto button;
  button.resize(30, 30);
  // Resource 901 does not load, and a failed Setup must leave the window size alone even when
  // asked to size it.
  EXPECT_FALSE(button.Setup(901, true));
  EXPECT_EQ(button.size(), QSize(30, 30));
  ASSERT_TRUE(button.Setup(900, true));
  EXPECT_EQ(button.size(), QSize(16, 16));
  button.SetBackgroundColor(RGB(0, 0, 0));
  const QImage up = testsupport::Grab(button);
  EXPECT_EQ(up.pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(up.pixelColor(15, 15), QColor(255, 255, 0));
  const QImage down = testsupport::GrabPressed(button);
  // The shift uncovers the top row and left column, which show the background.
  EXPECT_EQ(down.pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(down.pixelColor(1, 1), QColor(255, 0, 0));
  EXPECT_EQ(down.pixelColor(8, 1), QColor(255, 0, 0));  // one pixel narrower: quadrants end at x = 8
  EXPECT_EQ(down.pixelColor(9, 1), QColor(0, 255, 0));
}

struct CaptionLayout {
  QSize size;
  QRect captionInk;
};

// Uses EXPECT because the function returns a value, and ASSERT works only in functions returning
// void.
CaptionLayout LayOutSave(int gap, int offset) {
  foldane::CBitmapButtonWithText button(nullptr, gap, offset);
  button.setFont(CaptionFont());
  EXPECT_TRUE(button.SetupWithText(900, "Save"));
  const QImage image = testsupport::SaveGrab(button, QStringLiteral("foldane_text_button_%1_%2").arg(gap).arg(offset));
  // The bitmap at its own size in the top-left corner.
  EXPECT_EQ(image.pixelColor(3, 3), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(12, 12), QColor(255, 255, 0));
  // The search for ink starts at x = 16, just past the bitmap, so whatever is not white there
  // belongs to the caption.
  return {button.size(), testsupport::InkBounds(image, Qt::white, QRect(16, 0, image.width() - 16, image.height()))};
}

TEST(BitmapButtonWithText, SizesItselfToTheBitmapAndTheCaption) {
  const QFontMetrics metrics(CaptionFont());
  const int width = metrics.horizontalAdvance(QStringLiteral("Save"));
  const int height = metrics.height();

  const CaptionLayout plain = LayOutSave(0, 0);
  // The caption height counts only where it exceeds the 16 pixels of the bitmap; the last 1 is the
  // spare pixel for the pressed shift.
  EXPECT_EQ(plain.size, QSize(16 + width + 1, std::max(16, height) + 1));
  EXPECT_GE(plain.captionInk.left(), 16);
  // Allows two pixels for the blank space a glyph may have at its left side.
  EXPECT_LE(plain.captionInk.left(), 18);
  EXPECT_LT(plain.captionInk.right(), 16 + width);

  // The viewer's Save button: the caption 4 pixels further right, 1 lower.
  const CaptionLayout viewer = LayOutSave(4, 1);
  EXPECT_EQ(viewer.size, QSize(16 + 4 + width + 1, std::max(16, height + 1) + 1));
  // Gap and offset may only move the caption, so its ink must be the same rectangle translated by
  // (4, 1).
  EXPECT_EQ(viewer.captionInk, plain.captionInk.translated(4, 1));
}

// Neither the button nor a parent is given a font here. SetupWithText returns before the total
// size is computed, so it stays 0 by 0 and there is no picture to copy over the white background.
TEST(BitmapButtonWithText, WithoutAWindowFontOnlyTheBitmapSizeIsTaken) {
  foldane::CBitmapButtonWithText button;
  EXPECT_FALSE(button.SetupWithText(900, "Save"));
  EXPECT_EQ(button.size(), QSize(16, 16));
  const QImage image = testsupport::Grab(button);
  EXPECT_TRUE(testsupport::IsFilledWith(image, image.rect(), Qt::white));
}

TEST(BitmapButtonWithText, KeepsItsComposedPictureUntilReleased) {
  QWidget form;
  // The font is set on the form and reaches the button as its child, which is enough for
  // SetupWithText to succeed.
  form.setFont(CaptionFont());
  foldane::CBitmapButtonWithText button(&form);
  ASSERT_TRUE(button.SetupWithText(900, "Save"));
  // Setup only measures; the picture needs a device context and waits for the first paint.
  EXPECT_EQ(button.GetComposedPicture(), nullptr);
  testsupport::Grab(button);
  const CBitmap* composed = button.GetComposedPicture();
  ASSERT_NE(composed, nullptr);
  EXPECT_EQ(composed->GetSize(), button.GetTotalSize());
  testsupport::Grab(button);
  // The same pointer after a second paint shows that the picture was reused, not rebuilt.
  EXPECT_EQ(button.GetComposedPicture(), composed);
  button.ReleaseBitmap();
  EXPECT_EQ(button.GetComposedPicture(), nullptr);
  // Pressed, the whole picture moves one pixel right and down.
  const QImage up = testsupport::Grab(button);
  const QImage down = testsupport::GrabPressed(button);
  EXPECT_EQ(down.pixelColor(1, 1), up.pixelColor(0, 0));
  EXPECT_EQ(down.pixelColor(0, 0), QColor(Qt::white));
}

TEST(WindowSizing, SizesAndMeasures) {
  QWidget window;
  window.resize(50, 50);
  CBitmap empty;
  // An empty bitmap is refused and the window keeps its size.
  EXPECT_FALSE(foldane::SizeWindowToBitmap(empty, window));
  EXPECT_EQ(window.size(), QSize(50, 50));
  CBitmap picture;
  picture.Attach(controltest::Quadrants(7, 9));
  EXPECT_TRUE(foldane::SizeWindowToBitmap(picture, window));
  EXPECT_EQ(window.size(), QSize(7, 9));

  CFont font;
  font.CreateFontIndirect(LogFontFromQFont(CaptionFont()));
  RECT rect{};
  foldane::MeasureTextRect(rect, window, &font, "Convert NC to Inches");
  // The metrics come from the CFont's own QFont, so both sides measure the font as it is after the
  // conversion to a logical font.
  const QFontMetrics metrics(font.GetQFont());
  EXPECT_EQ(CRect(rect), CRect(0, 0, metrics.horizontalAdvance(QStringLiteral("Convert NC to Inches")), metrics.height()));
}

}  // namespace
