/*
 * Checks the device snapshots against three sources: a fake device with chosen capabilities, an
 * image of known resolution and the default printer of the installed provider. FakeDC overrides
 * GetDeviceCaps, through which the capabilities are read, so a test names just the values it cares
 * about. The last test replaces the installed printer provider and puts the previous one back at
 * its end.
 */
#include <gtest/gtest.h>

#include <map>

#include "controls/pannet/DCInfo.h"
#include "testsupport/PdfReadBack.h"

namespace {

// A device that answers the values it is given (0 for the others).
class FakeDC : public CDC {
 public:
  explicit FakeDC(std::initializer_list<std::pair<const int, int>> values) : CDC(image_), values_(values) {}
  int GetDeviceCaps(int index) const override {
    const auto found = values_.find(index);
    return found == values_.end() ? 0 : found->second;
  }

 private:
  QImage image_{1, 1, QImage::Format_RGB32};
  std::map<int, int> values_;
};

TEST(DCInfo, TechnologyAndDriverTexts) {
  struct Case {
    int technology;
    const char* text;
  };
  // Codes 0 to 6 have a text; 7 and -1 lie just outside that range and give an empty one.
  for (const Case& c : {Case{0, "Vector plotter"}, Case{1, "Raster display"}, Case{2, "Raster printer"},
                        Case{3, "Raster camera{"}, Case{4, "Character stream"}, Case{5, "Metafile"},
                        Case{6, "Display file"}, Case{7, ""}, Case{-1, ""}}) {
    FakeDC dc({{TECHNOLOGY, c.technology}});
    EXPECT_EQ(CDCInfo(dc).GetTechType(), c.text) << c.technology;
  }
  // The version is shown as hexadecimal digits without a prefix, so 0x400 reads "400", and the
  // unknown technology leaves its line without a value.
  FakeDC dc({{DRIVERVERSION, 0x400}, {TECHNOLOGY, 7}, {HORZSIZE, 250}, {VERTSIZE, 200}});
  EXPECT_EQ(CDCInfo(dc).GetInfoString(), "Driver Version: 400\nDiplay Type: \nDisplay Size: 250 x 200 mm");
  FakeDC hex({{DRIVERVERSION, 0xABC}});
  EXPECT_EQ(CDCInfo(hex).GetDriverVersion(), "ABC");
}

TEST(DCInfo, CapabilityTestsNeedAllTheirBits) {
  // The capabilities expected to be false are those whose bits are left out here.
  FakeDC dc({{RASTERCAPS, RC_BITBLT | RC_BITMAP64 | RC_BIGFONT}});
  const CDCInfo info(dc);
  EXPECT_TRUE(info.CanBitBlt());
  EXPECT_TRUE(info.DoesBigBitmaps());
  EXPECT_TRUE(info.DoesBigFonts());
  EXPECT_FALSE(info.NeedsBanding());
  EXPECT_FALSE(info.DoesDeviceBitmaps());
}

TEST(DCInfo, ScaleRectKeepsTheShapeAsTheDeviceShowsIt) {
  struct Case {
    int horzRes, vertRes, horzSize, vertSize, width, height, boxWidth, boxHeight;
    CRect expected;
  };
  // The first two cases have square pixels: 1000 / 250 and 800 / 200 are both 4 per millimetre.
  // 200 by 100 in a 100 by 100 box is limited by the width and halves to 100 by 50; in a box 20
  // high the height limits it, and a fifth gives 40 by 20. In the third case there are 4 pixels
  // per millimetre across but only 2 down.
  const Case cases[] = {
      {1000, 800, 250, 200, 200, 100, 100, 100, CRect(0, 0, 100, 50)},
      {1000, 800, 250, 200, 200, 100, 100, 20, CRect(0, 0, 40, 20)},
      // Pixels twice as tall as wide: a square needs half as many rows.
      {1000, 400, 250, 200, 100, 100, 100, 100, CRect(0, 0, 100, 50)},
      // Zero sizes give the empty rectangle.
      {1000, 800, 0, 200, 200, 100, 100, 100, CRect()},
      {1000, 800, 250, 200, 200, 100, 0, 100, CRect()},
      {1000, 800, 250, 200, 0, 0, 100, 100, CRect()},
  };
  for (const Case& c : cases) {
    FakeDC dc({{HORZRES, c.horzRes}, {VERTRES, c.vertRes}, {HORZSIZE, c.horzSize}, {VERTSIZE, c.vertSize}});
    EXPECT_EQ(CDCInfo::ScaleRect(dc, c.width, c.height, c.boxWidth, c.boxHeight), c.expected)
        << c.horzRes << " " << c.width << " " << c.boxWidth << "x" << c.boxHeight;
  }
}

TEST(DCInfo, SnapshotOfAnImage) {
  QImage image(1000, 800, QImage::Format_RGB32);
  // 4000 dots per metre are 4 per millimetre, so 1000 by 800 pixels measure 250 by 200 mm. Per
  // inch that is 4000 * 0.0254 = 101.6, rounded to 102.
  image.setDotsPerMeterX(4000);
  image.setDotsPerMeterY(4000);
  CDC dc(image);
  const CDCInfo info(dc);
  EXPECT_EQ(info.GetWidthInPixels(), 1000);
  EXPECT_EQ(info.GetHeightInPixels(), 800);
  EXPECT_EQ(info.GetMMWidth(), 250);
  EXPECT_EQ(info.GetMMHeight(), 200);
  EXPECT_EQ(info.GetPixelsPerHorzInch(), 102);  // 4000 dots per metre
  EXPECT_EQ(info.GetBitsPerPixel(), 32);
  EXPECT_EQ(info.GetTechType(), "Raster display");
  EXPECT_TRUE(info.CanBitBlt());
  // An image has no page with unprintable margins, so the physical page size reads 0.
  EXPECT_EQ(info.GetPhysicalWidthInPixels(), 0);
  EXPECT_EQ(CDCInfo::ScaleRect(dc, 200, 100, 100, 20), CRect(0, 0, 40, 20));
}

TEST(PrinterDCInfo, SnapshotOfTheDefaultPrinter) {
  // Must stand before the snapshot, whose constructor asks for the default printer at once.
  const testsupport::ScopedPdfPrinter pdf(QStringLiteral("pannet_printer_snapshot.pdf"), QStringLiteral("Labels"),
                                          QPageSize(QPageSize::Letter), 600);
  const CPrinterDCInfo info;
  // Letter at 600 dpi with 6.35 mm (150 pixels) unprintable on every side.
  EXPECT_EQ(info.GetPhysicalWidthInPixels(), 5100);
  // Letter is 8.5 by 11 inches: 8.5 * 600 = 5100 and 11 * 600 = 6600.
  EXPECT_EQ(info.GetPhysicalHeightInPixels(), 6600);
  EXPECT_EQ(info.GetPhysicalOffsetX(), 150);
  EXPECT_EQ(info.GetPhysicalOffsetY(), 150);
  // The printable area loses the margin on both sides: 5100 - 2 * 150 = 4800 across and 6600 - 2 *
  // 150 = 6300 down.
  EXPECT_EQ(info.GetWidthInPixels(), 4800);
  EXPECT_EQ(info.GetHeightInPixels(), 6300);
  EXPECT_EQ(info.GetPixelsPerHorzInch(), 600);
  EXPECT_EQ(info.GetPixelsPerVertInch(), 600);
  EXPECT_EQ(info.GetTechType(), "Raster printer");
  EXPECT_FALSE(info.NeedsBanding());
  const CPrinterDCInfo copy = info;
  EXPECT_EQ(copy.GetWidthInPixels(), 4800);
}

class NoPrinters : public CPrinterProvider {
 public:
  QStringList GetPrinterNames() const override { return {}; }
  QString GetDefaultPrinterName() const override { return QString(); }
  std::unique_ptr<QPrinter> CreatePrinter(const QString&) const override { return nullptr; }
};

TEST(PrinterDCInfo, WithoutADefaultPrinterTheSnapshotHoldsZeros) {
  // Install hands back the provider it replaces, which is kept for the restore below. The checks
  // in between are EXPECTs, so a failing one does not skip that restore.
  std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::make_unique<NoPrinters>());
  const CPrinterDCInfo info;
  EXPECT_EQ(info.GetWidthInPixels(), 0);
  EXPECT_EQ(info.GetPixelsPerHorzInch(), 0);
  EXPECT_EQ(info.GetDriverVersion(), "0");
  // A zero technology is also the code of the vector plotter, so an empty snapshot cannot be told
  // from one by this text.
  EXPECT_EQ(info.GetTechType(), "Vector plotter");
  EXPECT_FALSE(info.CanBitBlt());
  CPrinterProvider::Install(std::move(before));
}

}  // namespace
