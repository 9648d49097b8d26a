// Sheet layout pictures: scale and flip, tiles in red frames over the hatch
// with their upward text, the cache and its release, and the one-page print
// on the default printer.
#include "workstation/printing/SheetDraw.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/PackedSheet.h"
#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"
#include "output/TestPrinters.h"
#include "testsupport/FaultyPrinter.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/WidgetImages.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/windowservices/PrinterDefaults.h"

namespace {

// The pixel checks compare these colours exactly, so a blended or antialiased edge does not count
// as frame, hatch or background.
const QColor kFrameRed(250, 10, 20);
const QColor kHatch(100, 120, 120);
const QColor kBackground(250, 250, 255);

// Keeps what the drawing tells its owner.
class RecordingSheetDraw : public CBaseSheetDraw {
 public:
  using CBaseSheetDraw::CBaseSheetDraw;
  void Refresh() override { ++refreshes; }
  void OnItemDrawn(CBaseRectTile* tile, const CRect& rect) override { drawn.emplace_back(tile, rect); }
  // Notes the height and still makes the real font, so the picture is drawn as without the
  // recording. A test that calls this itself adds an entry too.
  std::unique_ptr<CFont> CreateLabelFont(int height) override {
    fontHeights.push_back(height);
    return CBaseSheetDraw::CreateLabelFont(height);
  }

  int refreshes = 0;
  // Grows with each tile drawn and is not cleared between pictures, so a second drawing of five
  // tiles would leave ten entries. The tile pointers are good only as long as their sheet.
  std::vector<std::pair<CBaseRectTile*, CRect>> drawn;
  std::vector<int> fontHeights;
};

// Gives each test a known print font size and puts the old one back afterwards. The configuration
// is shared by the whole process, so a size left behind would reach later tests.
class SheetDrawTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    printFontSize_ = CCNCConfig::GetReference().GetPrintFontSize();
    // With 80 here a context marked as printing has labels 80 + 12 = 92 units high, which cannot
    // be mistaken for the 12 of a window.
    CCNCConfig::GetReference().SetPrintFontSize(80);
  }
  void TearDown() override {
    CCNCConfig::GetReference().SetPrintFontSize(printFontSize_);
    BatchTest::TearDown();
  }

  // A tile of the footprint at (left, top), appended to the sheet's list.
  CBaseRectTile* AddTile(CBasePackedSheet& sheet, int left, int top, int width, int height, short side,
                         const char* id, const char* first) {
    batchtest::ItemSpec spec;
    spec.customerId = id;
    spec.first = first;
    spec.side = side;
    auto* tile = new batchtest::SizedTile(batchtest::MakeItem(spec), width, height);
    tile->SetLeftTop(left, top);
    sheet.GetTiles().AddAtTail(tile);
    return tile;
  }

  // 990 x 1524 mm with five tiles; the first at the origin, the fifth a right foot.
  void FillSheet(CBasePackedSheet& sheet) {
    // Positions and sizes are tenths of a millimetre and multiples of 20, so at a scale of 0.05
    // they fall on whole pixels: 1100 x 3000 becomes 55 x 150.
    AddTile(sheet, 0, 0, 1100, 3000, 0, "ID-1", "Ann");
    AddTile(sheet, 1300, 0, 1100, 3000, 1, "ID-2", "Bea");
    AddTile(sheet, 2600, 0, 1100, 3000, 0, "ID-3", "Cid");
    AddTile(sheet, 0, 3400, 1100, 3000, 0, "ID-4", "Dan");
    // Stands clear of the other tiles and of the picture's edges. Being the fifth with side 1, it
    // must be labelled as a right foot and number 5 in the list.
    AddTile(sheet, 4000, 6000, 1200, 3200, 1, "ID-5", "Eve");
  }

 private:
  short printFontSize_ = 0;
};

TEST_F(SheetDrawTest, ScalesToThePictureAndFlipsTheSheetsOriginToTheBottom) {
  CBasePackedSheet sheet(9900, 15240, 1, 7);
  RecordingSheetDraw draw(&sheet);
  float x = 0, y = 0;
  ASSERT_TRUE(draw.GetScale(495, 762, x, y));
  EXPECT_FLOAT_EQ(x, 0.05f) << "990 mm drawn 495 pixels wide";
  EXPECT_FLOAT_EQ(y, 0.05f);

  // Left 100 * 0.05 = 5, top 200 * 0.05 = 10, right 1000 * 0.05 = 50 and bottom 3000 * 0.05 = 150.
  // The flip then makes the new top 762 - 150 = 612 and the new bottom 762 - 10 = 752, so top
  // stays above bottom.
  CRect rect(100, 200, 1000, 3000);
  CBaseSheetDraw::ScaleRect(rect, 0.05f, 0.05f);
  EXPECT_EQ(rect, CRect(5, 10, 50, 150));
  CBaseSheetDraw::FlipRect(rect, 762);
  EXPECT_EQ(rect, CRect(5, 612, 50, 752));
  // The products are -0.75, -1.95, 0.75 and 1.95. Rounding to the nearest would give -1, -2, 1 and
  // 2, so the expected 0, -1, 0 and 1 tell the two apart.
  CRect negative(-15, -39, 15, 39);
  CBaseSheetDraw::ScaleRect(negative, 0.05f, 0.05f);
  EXPECT_EQ(negative, CRect(0, -1, 0, 1)) << "cut toward zero";

  RecordingSheetDraw none(nullptr);
  EXPECT_FALSE(none.GetScale(495, 762, x, y));
  // Only the length is 0 here: a usable width does not make up for it.
  CBasePackedSheet flat(9900, 0, 1, 7);
  RecordingSheetDraw zero(&flat);
  EXPECT_FALSE(zero.GetScale(495, 762, x, y));
}

TEST_F(SheetDrawTest, TilesAreWhiteInRedFramesOverTheHatchWithTheirTextUpwards) {
  CBasePackedSheet sheet(9900, 15240, 1, 7);
  FillSheet(sheet);
  RecordingSheetDraw draw(&sheet);
  QImage picture(495, 762, QImage::Format_RGB32);
  // Black is neither hatch nor background, so pixels the copy does not reach show up in the counts
  // below.
  picture.fill(Qt::black);
  {
    // The painter lives only in this block, so that it has finished with the image before the
    // pixels are read.
    QPainter painter(&picture);
    CDC window(painter);
    EXPECT_TRUE(draw.Draw(window, CRect(0, 0, 495, 762)));
  }
  testsupport::SaveImage(picture, QStringLiteral("output_sheet_layout"));
  // A single entry also means that no tile took a smaller font: 55 x 150 pixels hold the three
  // columns at full height.
  EXPECT_EQ(draw.fontHeights, std::vector<int>{12}) << "12 units on a window";

  // Each tile at its rectangle scaled by 0.05 and turned upside down.
  ASSERT_EQ(draw.drawn.size(), 5u);
  for (const auto& [tile, rect] : draw.drawn) {
    const CRect sheetRect = tile->GetRect();
    // Worked out in whole numbers, apart from the float scale under test. The fifth tile runs from
    // 6000 to 9200 along the sheet, so its top is 762 - 460 = 302 and its bottom 762 - 300 = 462.
    const CRect expected(sheetRect.left / 20, 762 - sheetRect.bottom / 20, sheetRect.right / 20,
                         762 - sheetRect.top / 20);
    EXPECT_EQ(rect, expected) << tile->GetCustomerID();
    // Red in the top row and white right below it: the frame is one pixel thick, and no text
    // reaches the top at the middle of the tile.
    EXPECT_EQ(picture.pixelColor(rect.CenterPoint().x, rect.top), kFrameRed) << tile->GetCustomerID();
    EXPECT_EQ(picture.pixelColor(rect.CenterPoint().x, rect.top + 1), QColor(Qt::white)) << tile->GetCustomerID();
  }
  EXPECT_EQ(draw.drawn[0].second.left, 0);
  EXPECT_EQ(draw.drawn[0].second.bottom, 762) << "the tile at the origin sits at the bottom left";

  // Outside the tiles the hatch lies on the background.
  const QImage free = picture.copy(300, 20, 150, 150);
  int hatch = 0, background = 0;
  for (int py = 0; py < free.height(); ++py) {
    for (int px = 0; px < free.width(); ++px) {
      const QColor color = free.pixelColor(px, py);
      hatch += color == kHatch;
      background += color == kBackground;
    }
  }
  EXPECT_GT(hatch, 1000);
  EXPECT_GT(background, 5000);
  // All 150 * 150 = 22500 pixels must be one colour or the other; a blended hatch line would make
  // the sum fall short.
  EXPECT_EQ(hatch + background, free.width() * free.height());
  // The 3-D frame: grey above and left, black below and right.
  EXPECT_EQ(picture.pixelColor(200, 0), QColor(100, 100, 100));
  EXPECT_EQ(picture.pixelColor(0, 300), QColor(100, 100, 100));
  EXPECT_EQ(picture.pixelColor(494, 300), QColor(Qt::black));
  // This pixel also lies on the bottom row of the first tile, which spans x = 0 to 54. Black
  // instead of red shows that the outer frame covers the tile's frame.
  EXPECT_EQ(picture.pixelColor(5, 761), QColor(Qt::black));

  // The fifth tile's three columns, each the text's height + 2 apart from
  // 2 right of the tile's left edge, written upwards from 4 above its bottom.
  const CRect fifth = draw.drawn[4].second;
  QImage reference(495, 762, QImage::Format_RGB32);
  reference.fill(Qt::white);
  // The first column starts at 200 + 2 = 202, and each text begins at y = 462 - 4 = 458. With a
  // text height of h the second column starts at 202 + h + 2.
  int x = fifth.left + 2;
  {
    QPainter painter(&reference);
    CDC dc(painter);
    // Adds another 12 to the recorded heights, which is harmless because they were checked above.
    const std::unique_ptr<CFont> font = draw.CreateLabelFont(12);
    dc.SelectObject(font.get());
    // AddTile sets only the first name, so the surname comes from the item's defaults. The two
    // spaces before the bracket belong to the expected text.
    for (const char* text : {"ID-5", "Eve Lee", "RIGHT  (List #5)"}) {
      dc.TextOut(x, fifth.bottom - 4, text);
      x += dc.GetTextExtent(text).cy + 2;
    }
  }
  // One pixel is left off on every side, because the reference has the texts on white but no red
  // frame.
  const QRect inside(fifth.left + 1, fifth.top + 1, fifth.Width() - 2, fifth.Height() - 2);
  EXPECT_EQ(picture.copy(inside), reference.copy(inside));
}

// Every pixel of the rectangle's one-pixel outline has the colour.
bool IsOutlinedWith(const QImage& picture, const CRect& rect, QColor color) {
  // A QRect built from a width and height ends on the last pixel inside it: for a tile from y =
  // 612 to 762 the bottom corners are at 761, the row where the frame is drawn.
  const QRect outline(rect.left, rect.top, rect.Width(), rect.Height());
  return testsupport::IsFilledWith(picture, QRect(outline.topLeft(), QSize(outline.width(), 1)), color) &&
         testsupport::IsFilledWith(picture, QRect(outline.bottomLeft(), QSize(outline.width(), 1)), color) &&
         testsupport::IsFilledWith(picture, QRect(outline.topLeft(), QSize(1, outline.height())), color) &&
         testsupport::IsFilledWith(picture, QRect(outline.topRight(), QSize(1, outline.height())), color);
}

TEST_F(SheetDrawTest, SmallTilesTakeASmallerFontAndTheirTextStaysInsideTheFrame) {
  struct Case {
    int width, height;  // of the picture
    bool textFits;      // at half the label height or more
  };
  // As a sheet window beside the workspace shows the sheet, and much smaller.
  for (const Case picture : {Case{230, 354, true}, Case{150, 230, false}}) {
    SCOPED_TRACE(::testing::Message() << picture.width << " x " << picture.height);
    // Tiles apart from each other and from the picture's edges, whose frame
    // would cover theirs.
    CBasePackedSheet sheet(9900, 15240, 1, 7);
    // In the 230 x 354 picture this tile is 26 pixels wide (11 to 37), in the 150 x 230 one 17 (7
    // to 24). Three columns of 12 unit text with gaps of 2 need more than either.
    AddTile(sheet, 500, 500, 1100, 3000, 0, "ID-1", "Ann");
    AddTile(sheet, 2500, 500, 1100, 3000, 1, "ID-2", "Bea");
    AddTile(sheet, 4500, 5000, 1200, 3200, 1, "ID-3", "Cid");
    RecordingSheetDraw draw(&sheet);
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    // DrawSheet paints straight on the image here, past the cache that otherwise supplies this
    // background.
    image.fill(kBackground);
    {
      QPainter painter(&image);
      CDC window(painter);
      draw.DrawSheet(window, picture.width, picture.height);
    }
    if (picture.textFits) testsupport::SaveImage(image, QStringLiteral("output_sheet_layout_small_tiles"));
    ASSERT_FALSE(draw.fontHeights.empty());
    EXPECT_EQ(draw.fontHeights.front(), 12) << "the sheet's label font";
    EXPECT_GT(draw.fontHeights.size(), 1u) << "the tiles are too small for it";
    // The first entry is the sheet's own font; those after it are the smaller ones asked for by
    // single tiles, between half of 12 and 11.
    for (size_t i = 1; i < draw.fontHeights.size(); ++i) {
      EXPECT_LT(draw.fontHeights[i], 12);
      EXPECT_GE(draw.fontHeights[i], 6) << "never below half the label height";
    }
    ASSERT_EQ(draw.drawn.size(), 3u);
    for (const auto& [tile, rect] : draw.drawn) {
      SCOPED_TRACE(tile->GetCustomerID());
      EXPECT_TRUE(IsOutlinedWith(image, rect, kFrameRed)) << "no text runs through the frame";
      const QRect inside(rect.left + 1, rect.top + 1, rect.Width() - 2, rect.Height() - 2);
      const QRect ink = testsupport::InkBounds(image, Qt::white, inside);
      ASSERT_FALSE(ink.isNull()) << "the texts are there";
      // In the smaller picture even the smallest font may be too large, so the texts may be cut
      // off at the frame and touch the inner edge. Only the larger picture must leave a white row
      // above and a white column to the right.
      if (picture.textFits) {
        EXPECT_GT(ink.top(), inside.top()) << "the longest text ends below the frame";
        EXPECT_LT(ink.right(), inside.right()) << "the third column ends left of the frame";
      }
    }
  }
}

TEST_F(SheetDrawTest, TheCacheIsKeptUntilANewSheetDropsItAndAsksForARepaint) {
  CBasePackedSheet sheet(9900, 15240, 1, 7);
  FillSheet(sheet);
  RecordingSheetDraw draw(&sheet);
  QImage target(200, 300, QImage::Format_RGB32);
  QPainter painter(&target);
  CDC window(painter);
  EXPECT_EQ(draw.GetPicture(), nullptr);
  draw.Draw(window, CRect(0, 0, 200, 300));
  ASSERT_NE(draw.GetPicture(), nullptr);
  EXPECT_EQ(draw.GetPicture()->GetSize(), CSize(200, 300));
  draw.Draw(window, CRect(0, 0, 200, 300));
  // Drawing the tiles again would have recorded ten.
  EXPECT_EQ(draw.drawn.size(), 5u) << "the second copy comes from the cache";

  // Its length of 0 gives no scale, so the same sheet serves for the change of sheets and for a
  // picture without hatch, tiles or frame.
  CBasePackedSheet empty(9900, 0, 2, 7);
  draw.SetSheet(&empty);
  EXPECT_EQ(draw.GetSheet(), &empty);
  EXPECT_EQ(draw.GetPicture(), nullptr);
  EXPECT_EQ(draw.refreshes, 1);
  // A sheet without length draws only the cache's background.
  draw.Draw(window, CRect(0, 0, 200, 300));
  // The painter is still open on the target and must end before the pixels are read.
  painter.end();
  EXPECT_TRUE(testsupport::IsFilledWith(target, QRect(0, 0, 200, 300), kBackground));

  CBasePackedSheet printed(9900, 15240, 1, 7);
  FillSheet(printed);
  RecordingSheetDraw onPaper(&printed);
  QImage page(100, 100, QImage::Format_RGB32);
  QPainter pagePainter(&page);
  CDC printer(pagePainter);
  // The mark on the context alone decides the label height; the target is still an ordinary image.
  printer.SetPrinting(true);
  onPaper.DrawSheet(printer, 100, 100);
  ASSERT_FALSE(onPaper.fontHeights.empty());
  // Only the first height is checked, because on 100 x 100 pixels a tile is about 11 wide and
  // smaller fonts follow.
  EXPECT_EQ(onPaper.fontHeights.front(), 80 + 12) << "PRINTFONTSIZE + 12 when printing";
}

TEST_F(SheetDrawTest, PrintsOnePageUnderTheTitleOnTheDefaultPrinter) {
  CBasePackedSheet sheet(9900, 15240, 1, 7);
  FillSheet(sheet);
  outputtest::FakePrinters printers(QStringLiteral("output_sheet_layout"));
  CPrinterSheetDraw draw(&sheet);
  CString error;
  ASSERT_TRUE(draw.Print(error)) << error;
  const QString pdf = printers.DefaultPdf();
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 1);
  EXPECT_EQ(testsupport::PdfTitle(pdf), QStringLiteral("Sheet Layout BATCH 7 SHEET 1")) << "the job's name";
  EXPECT_TRUE(testsupport::PdfText(pdf).contains(QStringLiteral("BATCH 7 SHEET 1")));
  EXPECT_TRUE(testsupport::PdfImageSizes(pdf).isEmpty()) << "drawn on the page, not as a picture of it";

  const QImage page = testsupport::PdfPageImage(pdf, 150);
  ASSERT_FALSE(page.isNull());
  testsupport::SaveImage(page, QStringLiteral("output_sheet_layout_printed"));
  // The frames are one printer dot wide: at 150 dpi they show as reddish
  // pixels. Below the title the layout fills the printable page (Letter with
  // 6.35 mm margins), the tile at the origin at its bottom left.
  const auto reddish = [&page](const QRect& area) {
    int count = 0;
    for (int py = area.top(); py <= area.bottom(); ++py) {
      for (int px = area.left(); px <= area.right(); ++px) {
        const QColor color = page.pixelColor(px, py);
        // Full frame red gives 250 - 20 = 230, and a thin line mixed with white still passes 20.
        // Hatch gives 100 - 120 = -20, background 250 - 255 = -5, and grey or black 0, so none of
        // them counts.
        count += color.red() - std::max(color.green(), color.blue()) > 20;
      }
    }
    return count;
  };
  const int margin = 38;  // 6.35 mm at 150 dpi
  EXPECT_GT(reddish(page.rect()), 1000);
  // Covers rows 0 to 57: the margin of 38 and 20 more for the title.
  EXPECT_EQ(reddish(QRect(0, 0, page.width(), margin + 20)), 0) << "the title's line holds no tile";
  // Letter is 1275 pixels wide at 150 dpi, about 1200 between the margins, so the first tile is
  // about 1200 * 1100 / 9900 = 133 wide and lies within these 150. The second starts about 158
  // from the margin and stays outside.
  EXPECT_GT(reddish(QRect(margin, page.height() - margin - 350, 150, 350)), 100);
}

TEST_F(SheetDrawTest, WithoutAPrinterTheLayoutSaysSo) {
  // Install answers the provider it replaces, which has to be kept to be put back. The new one has
  // no printers added.
  std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::make_unique<CPdfPrinterProvider>());
  CBasePackedSheet sheet(9900, 15240, 1, 7);
  CPrinterSheetDraw draw(&sheet);
  CString error;
  const bool printed = draw.Print(error);
  // The old provider returns before the checks, which is why the result is kept in a variable
  // first.
  CPrinterProvider::Install(std::move(before));
  EXPECT_FALSE(printed);
  EXPECT_EQ(error, "Error finding default printer");
}

TEST_F(SheetDrawTest, WithoutADefaultPrinterTheApplicationsPrinterPrintsIt) {
  CBasePackedSheet sheet(9900, 15240, 1, 7);
  FillSheet(sheet);
  {
    outputtest::FakePrinters printers(QStringLiteral("output_sheet_layout_fallback"));
    // Chosen at start-up and turned to landscape by the operator; the
    // default printer gone since.
    ASSERT_TRUE(CPrinterDefaults::Get().UpdatePrinterSelection());
    CPrinterDefaults::Get().SetOrientation(CPrinterDefaults::DMORIENT_LANDSCAPE);
    printers.Provider().SetDefaultPrinter(QString());
    CString error;
    EXPECT_TRUE(CPrinterSheetDraw(&sheet).Print(error)) << error;
    EXPECT_EQ(testsupport::PdfPageCount(printers.DefaultPdf()), 1);
    // 792 x 612 points are 11 x 8.5 inches at 72 to the inch: Letter turned to landscape, so the
    // operator's orientation reached the page.
    EXPECT_EQ(testsupport::PdfPageSizePoints(printers.DefaultPdf()), QSizeF(792, 612));
  }
  // Back to no printer chosen.
  std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::make_unique<CPdfPrinterProvider>());
  // The selection is shared by the process and would outlast this test. Updating it against a
  // provider without printers clears it, and false confirms that.
  EXPECT_FALSE(CPrinterDefaults::Get().UpdatePrinterSelection());
  CPrinterProvider::Install(std::move(before));
}

// A page that cannot start or end aborts the document; a document that
// cannot be finished is no print either.
TEST_F(SheetDrawTest, APrinterThatFailsAbortsOrFailsTheJob) {
  using testsupport::PrinterFault;
  CBasePackedSheet sheet(9900, 15240, 1, 7);
  FillSheet(sheet);
  struct Case {
    PrinterFault fault;
    const char* error;
    int aborted;
  };
  // A page that fails to start and one that fails after drawing share an error text and both
  // abort. In the last case the page is complete and only finishing the document fails, so no
  // abort is expected.
  const Case cases[] = {
      {PrinterFault::kNoPage, "The printer could not start the page", 1},
      {PrinterFault::kFailsOnceDrawn, "The printer could not start the page", 1},
      {PrinterFault::kCannotFinish, "Unable to draw document on this printer", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    // Made anew for each case, so the log's counts start from zero.
    const testsupport::ScopedFaultyPrinters printers(c.fault);
    CString error;
    EXPECT_FALSE(CPrinterSheetDraw(&sheet).Print(error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(printers.Log().begun, 1);
    EXPECT_EQ(printers.Log().aborted, c.aborted);
    if (c.fault == PrinterFault::kNoPage) {
      EXPECT_EQ(printers.Log().drawings, 0) << "nothing drawn without a page";
    }
  }
}

TEST(CreateTahomaFont, MakesTheFaceAtTheHeightAndWeight) {
  CFont font;
  // A negative LOGFONT height asks for the height of the characters instead of the cell; the sign
  // has to survive into the font.
  ASSERT_TRUE(CreateTahomaFont(font, -20, 700));
  LOGFONT logFont;
  ASSERT_TRUE(font.GetLogFont(&logFont));
  EXPECT_EQ(logFont.lfHeight, -20);
  EXPECT_EQ(logFont.lfWeight, 700);
  // 0x22 is VARIABLE_PITCH (2) combined with FF_SWISS (0x20).
  EXPECT_EQ(logFont.lfPitchAndFamily, 0x22);
  EXPECT_EQ(GetFaceName(logFont), "Liberation Sans") << "Tahoma is drawn in Liberation Sans";
}

}  // namespace
