/*
 * Checks image loading, image copying and the bitmap and colour buttons against real files and
 * grabbed widget pixels. The ImageFiles fixture writes one picture per format into a temporary
 * folder, and the tests without it work on in-memory images or an embedded resource. Button tests
 * grab the widget released and pressed and compare single pixels of the two states. The pictures
 * from controltest::Quadrants are expected to be red at top left, green at top right, blue at
 * bottom left and white at bottom right.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "controls/TestImageFiles.h"
#include "controls/pannet/Bitmaps.h"
#include "testsupport/WidgetImages.h"

namespace {

// The using declarations make GetFileType callable from the tests, whatever its access in the
// base, and let a probe be constructed like a CBitmapEx.
class BitmapProbe : public CBitmapEx {
 public:
  using CBitmapEx::CBitmapEx;
  using CBitmapEx::GetFileType;
};

TEST(BitmapEx, FileTypesGoByTheExtensionAfterTheFirstCharacter) {
  struct Case {
    const char* path;
    int type;
  };
  // Case is ignored, and the extension may stand anywhere after the first character:
  // "archive.bmp.zip" counts as a bitmap (0) because of its ".bmp", while ".BMP" at the very start
  // does not and falls to 4. An empty path and an unlisted extension such as ".png" give 4 as
  // well.
  for (const Case& c : {Case{"c:\\images\\logo.bmp", 0}, Case{"icon.ICO", 1}, Case{"photo.jpg", 2},
                        Case{"photo.jpeg", 2}, Case{"anim.Gif", 3}, Case{"picture.png", 4}, Case{".BMP", 4},
                        Case{"x.BMP", 0}, Case{"archive.bmp.zip", 0}, Case{"", 4}}) {
    EXPECT_EQ(BitmapProbe::GetFileType(c.path), c.type) << c.path;
  }
}

// Each test gets its own fixture object and so its own folder, which QTemporaryDir deletes with
// the fixture. A failed ASSERT in SetUp keeps the test body from running on incomplete files.
struct ImageFiles : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    const QImage picture = controltest::Quadrants(16, 12);
    ASSERT_TRUE(picture.save(Path("q.bmp"), "BMP"));
    // Quality 100 keeps the lossy format close enough to the source colours for the thresholds the
    // loading test applies.
    ASSERT_TRUE(picture.save(Path("q.jpg"), "JPEG", 100));
    ASSERT_TRUE(picture.save(Path("q.png"), "PNG"));
    ASSERT_TRUE(controltest::WriteGif(Path("q.gif"), picture));
    // An icon with a transparent corner.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(255, 0, 0));
    icon.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    ASSERT_TRUE(icon.save(Path("i.ico"), "ICO"));
  }
  QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  // Returns by value, so a c_str() taken from the result is valid only until the end of the
  // calling expression.
  std::string PathText(const char* name) const { return Path(name).toStdString(); }

  QTemporaryDir folder;
};

TEST_F(ImageFiles, EachKnownFormatLoadsOnceAndOthersAreRefused) {
  for (const char* name : {"q.bmp", "q.jpg", "q.gif"}) {
    BitmapProbe bitmap;
    ASSERT_EQ(bitmap.LoadImageA(PathText(name).c_str()), 1) << name;
    const QImage& image = bitmap.GetImage();
    EXPECT_EQ(image.size(), QSize(16, 12)) << name;
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << name;
    // In a 16 by 12 picture the quadrants meet at x = 8 and y = 6; both sample points lie well
    // away from those borders, where JPEG blends neighbouring colours.
    const QColor topRight = image.pixelColor(12, 2), bottomLeft = image.pixelColor(2, 9);
    // Thresholds instead of exact colours, because the same checks run on the JPEG file.
    EXPECT_GT(topRight.green(), 200) << name;
    EXPECT_LT(topRight.red(), 60) << name;
    EXPECT_GT(bottomLeft.blue(), 200) << name;
    // A second load is refused and keeps the first bitmap.
    EXPECT_EQ(bitmap.LoadImageA(PathText("i.ico").c_str()), 0) << name;
    EXPECT_EQ(bitmap.GetImage().size(), QSize(16, 12)) << name;
  }
  // Two different refusals: q.png exists but has an extension that is not accepted, and none.bmp
  // has an accepted extension but no file behind it.
  BitmapProbe png, missing;
  EXPECT_EQ(png.LoadImageA(PathText("q.png").c_str()), 0);
  EXPECT_EQ(missing.LoadImageA(PathText("none.bmp").c_str()), 0);
  EXPECT_TRUE(png.IsEmpty());
}

TEST_F(ImageFiles, TransparentPartsOfPicturesTakeTheBackground) {
  CBitmapEx blue(RGB(0, 0, 255));
  ASSERT_EQ(blue.LoadImageA(PathText("i.ico").c_str()), 1);
  EXPECT_EQ(blue.GetImage().pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(blue.GetImage().pixelColor(8, 8), QColor(255, 0, 0));
  // Here the background comes with the load call, where the first bitmap got it from its
  // constructor.
  CBitmapEx green;
  ASSERT_EQ(green.LoadImageA(PathText("i.ico").c_str(), RGB(0, 255, 0)), 1);
  EXPECT_EQ(green.GetImage().pixelColor(0, 0), QColor(0, 255, 0));
}

TEST(BitmapEx, ImageResourcesLoadThroughTheirBytes) {
  int length = 0;
  // With a null buffer the call only reports the size, writing it to length; the buffers below are
  // sized from that.
  ASSERT_EQ(CBitmapEx::GetResource("910", "XPM", nullptr, length), 1);
  EXPECT_GT(length, 0);
  std::vector<BYTE> small(static_cast<size_t>(length - 1)), whole(static_cast<size_t>(length));
  // One byte less than the resource needs, so the copy must be refused.
  int shortLength = length - 1;
  EXPECT_EQ(CBitmapEx::GetResource("910", "XPM", small.data(), shortLength), 0);
  EXPECT_EQ(CBitmapEx::GetResource("910", "XPM", whole.data(), length), 1);
  EXPECT_FALSE(CBitmapEx::LoadFromBuffer(whole.data(), length).isNull());
  // Three bytes are too few for a picture, which shows as a null image.
  EXPECT_TRUE(CBitmapEx::LoadFromBuffer(small.data(), 3).isNull());

  CBitmapEx picture(RGB(255, 255, 0));
  ASSERT_EQ(picture.LoadImageA(910, "XPM"), 1);
  EXPECT_EQ(picture.GetImage().size(), QSize(8, 8));
  // The corner of the resource is transparent and takes the yellow background, while (4, 4) keeps
  // the picture's own colour.
  EXPECT_EQ(picture.GetImage().pixelColor(0, 0), QColor(255, 255, 0));
  EXPECT_EQ(picture.GetImage().pixelColor(4, 4), QColor(0x20, 0x40, 0xC0));
  CBitmapEx absent;
  EXPECT_EQ(absent.LoadImageA(911, "XPM"), 0);
}

TEST(BitmapEx, CopiesGoThroughThirtyTwoBitTopDownBuffers) {
  CBitmap source;
  source.Attach(controltest::Quadrants(10, 4));
  BITMAPINFO info{};
  CBitmapEx copy;
  // The call does two things: it hands the caller a buffer described by info, and it leaves the
  // same picture in copy, as the last comparison of this block shows.
  const std::unique_ptr<BYTE[]> pixels = copy.CopyImage(source.GetImage(), info);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(info.bmiHeader.biSize, 40u);
  EXPECT_EQ(info.bmiHeader.biWidth, 10);
  // A negative height marks rows stored from the top down, so the first bytes of the buffer are
  // the top left pixel.
  EXPECT_EQ(info.bmiHeader.biHeight, -4);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  // 10 pixels of 4 bytes make a 40-byte row, and 4 rows make 160 bytes; the last pixel therefore
  // starts at byte 156.
  EXPECT_EQ(info.bmiHeader.biSizeImage, 160u);
  // First pixel red (blue, green, red, 0), the last white.
  EXPECT_EQ(std::vector<BYTE>(pixels.get(), pixels.get() + 4), (std::vector<BYTE>{0, 0, 255, 0}));
  EXPECT_EQ(std::vector<BYTE>(pixels.get() + 156, pixels.get() + 160), (std::vector<BYTE>{255, 255, 255, 0}));
  EXPECT_EQ(copy.GetImage(), source.GetImage());

  CBitmap destination;
  // A different size beforehand shows that Copy replaces the destination instead of painting into
  // it.
  destination.Attach(controltest::Quadrants(3, 3));
  ASSERT_EQ(CBitmapEx::Copy(source, destination), 1);
  EXPECT_EQ(destination.GetSize(), CSize(10, 4));
  EXPECT_EQ(destination.GetImage().format(), QImage::Format_RGB32);
  EXPECT_EQ(destination.GetImage(), source.GetImage());
  CBitmap empty;
  // An empty source is refused and the destination keeps the 10 by 4 picture of the copy before.
  EXPECT_EQ(CBitmapEx::Copy(empty, destination), 0);
  EXPECT_EQ(destination.GetSize(), CSize(10, 4));
  // The cast gives the null the pointer type of the overload meant. The failed call must leave the
  // held picture alone, which the byte comparison below relies on.
  EXPECT_EQ(copy.CopyImage(static_cast<const CBitmap*>(nullptr)), 0);

  BITMAPINFO again{};
  const std::unique_ptr<BYTE[]> bytes = copy.GetBytes(again);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes.get(), pixels.get(), 160), 0);
}

TEST_F(ImageFiles, SetupPutsTheFileOnAButtonSizedToIt) {
  CButton button;
  CBitmapEx bitmap;
  EXPECT_EQ(bitmap.SetupButton(button, PathText("q.bmp").c_str()), &button);
  EXPECT_EQ(button.size(), QSize(16, 12));
  EXPECT_EQ(button.GetBitmap().size(), QSize(16, 12));
  EXPECT_EQ(bitmap.SetupButton(button, PathText("q.bmp").c_str()), nullptr);  // holds one already
  CStatic label;
  // Unlike the button, the static keeps its own size when it receives the picture.
  label.resize(50, 50);
  CBitmapEx forStatic;
  EXPECT_EQ(forStatic.SetupStatic(label, PathText("q.gif").c_str()), &label);
  EXPECT_EQ(label.size(), QSize(50, 50));
  EXPECT_FALSE(label.GetBitmap().isNull());
}

TEST_F(ImageFiles, ABitmapButtonPaintsNothingForAMissingStateImage) {
  QWidget window;
  window.setAutoFillBackground(true);
  QPalette palette;
  // Magenta occurs in none of the pictures, so finding it in a grab means the button painted
  // nothing there.
  palette.setColor(QPalette::Window, QColor(255, 0, 255));
  window.setPalette(palette);
  window.resize(40, 40);
  CBitmapButtonEx button(&window);
  button.setFocusPolicy(Qt::NoFocus);  // a focused button would want its (missing) focus image
  EXPECT_FALSE(button.LoadBitmaps(PathText("q.png"), "", "", ""));
  EXPECT_TRUE(button.GetNormalImage().IsEmpty());
  // Only the normal image decides the result: a selected image that does not load still gives
  // true.
  ASSERT_TRUE(button.LoadBitmaps(PathText("q.bmp"), "", PathText("none.bmp"), ""));
  button.setGeometry(0, 0, 16, 12);
  testsupport::ShowAndExpose(window);
  const QImage normal = testsupport::Grab(button);
  EXPECT_EQ(normal.pixelColor(2, 2), QColor(255, 0, 0));
  const QImage pressed = testsupport::GrabPressed(button);
  // Magenta here means the pressed button does not fall back to its normal image.
  EXPECT_EQ(pressed.pixelColor(2, 2), QColor(255, 0, 255));
  testsupport::SaveImage(pressed, QStringLiteral("pannet_bitmap_button_pressed"));

  // Loading again replaces the earlier images; with a selected image present the pressed button
  // paints red and green quadrants.
  ASSERT_TRUE(button.LoadBitmaps(PathText("q.bmp"), PathText("q.gif"), "", ""));
  EXPECT_EQ(testsupport::GrabPressed(button).pixelColor(2, 2), QColor(255, 0, 0));
  EXPECT_EQ(testsupport::GrabPressed(button).pixelColor(12, 2), QColor(0, 255, 0));
}

TEST(SimpleBitmapButton, PaintsItsBitmapUnderAnEdgeShiftedWhenPressed) {
  CSimpleBitmapButton button;
  CBitmap empty;
  EXPECT_FALSE(button.SetBitmap(empty));
  CBitmap picture;
  picture.Attach(controltest::Quadrants(20, 20));
  ASSERT_TRUE(button.SetBitmap(picture));
  EXPECT_TRUE(picture.IsEmpty());  // taken over
  EXPECT_EQ(button.size(), QSize(20, 20));
  QImage image = testsupport::Grab(button);
  // (10, 0) lies on the top edge, which is light while the button is raised and takes the shadow
  // colour while it is pressed.
  EXPECT_EQ(ColorRefFromQColor(image.pixelColor(10, 0)), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
  image = testsupport::GrabPressed(button);
  EXPECT_EQ(ColorRefFromQColor(image.pixelColor(10, 0)), GetSysColor(COLOR_3DSHADOW));
  // Shifted one pixel: the green quadrant now starts at x = 11.
  EXPECT_EQ(image.pixelColor(10, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(11, 5), QColor(0, 255, 0));
}

TEST(SimpleBitmapButton, TheCentredButtonPaintsItsImageAcrossTheMiddle) {
  struct Case {
    int imageWidth, expectedX;
  };
  // An image 40 wide in a button 100 wide starts at (100 - 40) / 2 = 30. One 120 wide is broader
  // than the button, so its ink begins at the left border.
  for (const Case& c : {Case{40, 30}, Case{120, 0}}) {
    CSimpleBitmapButtonCentered button;
    button.resize(100, 30);
    QImage black(c.imageWidth, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    CBitmap picture;
    picture.Attach(black);
    ASSERT_TRUE(button.SetBitmap(picture));
    EXPECT_EQ(button.size(), QSize(100, 30));  // the window keeps its size
    const QImage image = testsupport::Grab(button);
    // The button paints white around the image, so the bounds of everything not white are those of
    // the visible image.
    const QRect ink = testsupport::InkBounds(image, Qt::white);
    EXPECT_EQ(ink.left(), c.expectedX) << c.imageWidth;
    EXPECT_EQ(ink.top(), 0);
    EXPECT_EQ(ink.height(), 10);
    // Identical grabs prove that pressing adds neither an edge nor an offset.
    EXPECT_EQ(testsupport::GrabPressed(button), image);
  }
}

TEST(ColorButton, PaintsItsColourInsideTheEdge) {
  CColorButton plain;
  EXPECT_EQ(plain.GetColor(), RGB(0, 0, 0));
  EXPECT_EQ(plain.GetRcID(), 0u);
  CColorButton button(RGB(240, 230, 140));
  button.SetRcID(1033);
  EXPECT_EQ(button.GetRcID(), 1033u);
  button.resize(30, 20);
  QImage image = testsupport::SaveGrab(button, QStringLiteral("pannet_color_button"));
  // The edge takes 2 pixels on each side, which leaves 26 by 16 of the 30 by 20 button for the
  // colour.
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(2, 2, 26, 16), QColor(240, 230, 140)));
  EXPECT_EQ(ColorRefFromQColor(image.pixelColor(15, 0)), GetSysColor(COLOR_3DLIGHT));
  button.SetColor(RGB(0, 0, 255));
  // Pressing changes the edge only; the colour area stays where it was and shows the new colour.
  image = testsupport::GrabPressed(button);
  EXPECT_TRUE(testsupport::IsFilledWith(image, QRect(2, 2, 26, 16), QColor(0, 0, 255)));
  EXPECT_EQ(ColorRefFromQColor(image.pixelColor(15, 0)), GetSysColor(COLOR_3DSHADOW));
}

}  // namespace
