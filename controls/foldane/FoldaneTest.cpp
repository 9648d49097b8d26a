#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "controls/TestImageFiles.h"
#include "controls/foldane/Bitmaps.h"
#include "controls/foldane/DCInfo.h"
#include "controls/foldane/DividerStatic.h"
#include "controls/foldane/StaticFonts.h"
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
  EXPECT_EQ(button.GetNormalImage().GetImage().format(), QImage::Format_ARGB32);
  button.resize(16, 12);
  const QImage up = testsupport::Grab(button);
  EXPECT_EQ(up.pixelColor(2, 2), QColor(255, 0, 0));
  const QImage down = testsupport::GrabPressed(button);
  EXPECT_EQ(down, up);
  testsupport::SaveImage(down, QStringLiteral("foldane_bitmap_button_pressed"));

  ASSERT_TRUE(button.LoadBitmaps(normal.toStdString(), "", "", disabled.toStdString()));
  button.setEnabled(false);
  EXPECT_EQ(testsupport::Grab(button).pixelColor(2, 2), QColor(128, 128, 128));
}

TEST(FoldaneShared, TheSharedClassesAreFoldanesOwn) {
  foldane::CDividerStatic divider;
  EXPECT_EQ(divider.cursor().shape(), Qt::SizeVerCursor);

  QImage image(1000, 800, QImage::Format_RGB32);
  image.setDotsPerMeterX(4000);
  image.setDotsPerMeterY(4000);
  CDC dc(image);
  const foldane::CDCInfo info(dc);
  EXPECT_EQ(info.GetMMWidth(), 250);
  EXPECT_EQ(foldane::CDCInfo::ScaleRect(dc, 200, 100, 100, 100), CRect(0, 0, 100, 50));

  LOGFONT logFont;
  ASSERT_TRUE(foldane::CStaticFonts::GetHelviticaFont()->GetLogFont(&logFont));
  EXPECT_EQ(GetFaceName(logFont), "Helvitica");

  foldane::CColorButton swatch;
  EXPECT_EQ(swatch.GetColor(), RGB(0, 0, 0));
  QTemporaryDir folder;
  const QString gif = folder.filePath(QStringLiteral("q.gif"));
  ASSERT_TRUE(controltest::WriteGif(gif, controltest::Quadrants(6, 6)));
  foldane::CBitmapEx bitmap;
  EXPECT_EQ(bitmap.LoadImageA(gif.toStdString().c_str()), 1);
  EXPECT_EQ(bitmap.GetImage().pixelColor(5, 5), QColor(255, 255, 255));
}

}  // namespace
