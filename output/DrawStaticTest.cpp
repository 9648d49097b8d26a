// The preview statics: a picture drawn once through a memory bitmap, the
// label preview's three sample labels read back by zbar, refreshed when the
// label width changes.
#include "output/DrawStatic.h"

#include <gtest/gtest.h>

#include "engine/CNCConfig.h"
#include "output/TestBarcodeReader.h"
#include "testsupport/WidgetImages.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// The label width of the process-wide configuration, put back at the end.
class ScopedLabelWidth {
 public:
  explicit ScopedLabelWidth(float millimetres) : before_(CCNCConfig::GetReference().GetLabelWidth()) {
    CCNCConfig::GetReference().SetLabelWidth(millimetres);
  }
  ~ScopedLabelWidth() { CCNCConfig::GetReference().SetLabelWidth(before_); }

 private:
  float before_;
};

TEST(DrawLabelStatic, ShowsThreeSampleLabelsThatReadBack) {
  const ScopedLabelWidth width(50.8f);
  CDrawLabelStatic preview;
  preview.resize(820, 200);
  EXPECT_EQ(preview.GetPicture(), nullptr) << "nothing drawn before the first paint";
  const QImage picture = testsupport::SaveGrab(preview, QStringLiteral("output_label_preview"));
  ASSERT_NE(preview.GetPicture(), nullptr);
  EXPECT_EQ(preview.GetPicture()->GetSize(), CSize(820, 200));
  // Labels 200 hundredths of an inch apart: 192 pixels on a 96 dpi screen.
  // (The decoder reports a symbol once per picture, so each label is read
  // on its own.)
  for (const int left : {0, 192, 384}) {
    EXPECT_EQ(outputtest::ReadCode39(picture.copy(left, 0, 192, 200)), QStringList{QStringLiteral("00-0000000")})
        << left;
  }
  EXPECT_NE(picture.pixel(0, 5), kWhite);
  EXPECT_NE(picture.pixel(192, 5), kWhite);
  EXPECT_NE(picture.pixel(384, 5), kWhite);
  EXPECT_EQ(picture.pixel(576, 5), kWhite) << "three labels only";

  // The picture follows the label width when refreshed.
  {
    const ScopedLabelWidth wider(60.0f);  // 236 hundredths: 227 pixels
    preview.Refresh();
    const QImage refreshed = testsupport::Grab(preview);
    EXPECT_EQ(refreshed.pixel(192, 5), kWhite);
    EXPECT_NE(refreshed.pixel(227, 5), kWhite);
    EXPECT_EQ(outputtest::ReadCode39(refreshed.copy(227, 0, 227, 200)), QStringList{QStringLiteral("00-0000000")});
  }

  // Released, the next paint builds a new picture of the current size.
  preview.ReleaseBitmap();
  EXPECT_EQ(preview.GetPicture(), nullptr);
  preview.resize(400, 120);
  testsupport::Grab(preview);
  ASSERT_NE(preview.GetPicture(), nullptr);
  EXPECT_EQ(preview.GetPicture()->GetSize(), CSize(400, 120));
}

TEST(DrawReportStatic, KeepsItsFontSizes) {
  CDrawReportStatic preview;
  preview.resize(100, 40);
  EXPECT_EQ(preview.GetReportFontSize(), 80);
  EXPECT_EQ(preview.GetBarcodeFontSize(), 80);
  const QImage blank = testsupport::Grab(preview);
  EXPECT_TRUE(testsupport::InkBounds(blank, Qt::white).isNull());
  preview.SetReportFontSize(90);
  preview.SetBarcodeFontSize(70);
  EXPECT_EQ(preview.GetReportFontSize(), 90);
  EXPECT_EQ(preview.GetBarcodeFontSize(), 70);
  EXPECT_EQ(CDrawLabelStatic().GetFontSize(), 80);
}

}  // namespace
