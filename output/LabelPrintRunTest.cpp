// Label runs: labels across a row, rows down a page, the place kept between
// pages, and the rows that do not fit.
#include "output/LabelPrintRun.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <vector>

#include "output/TestLabelImages.h"
#include "output/TestPrinters.h"

namespace {

using outputtest::FakePrinters;
using outputtest::TestCNCConfig;

// A label of a fixed height that notes where it was drawn.
class RecordingLabel : public CDrawLabel {
 public:
  // The vector is held by reference and shared by the labels of a run, so it has to be alive at
  // each Draw call.
  RecordingLabel(int height, std::vector<CPoint>& drawnAt) : height_(height), drawnAt_(drawnAt) {}
  int Draw(CDC& /*dc*/, CRect& rect, CSize& size, int width, int flags) override {
    // DrawPage measures each later row before drawing it. Noting those passes as well would count
    // their labels twice.
    if (!(flags & kDrawMeasureOnly)) drawnAt_.push_back(rect.TopLeft());
    size.cx = std::max<int>(size.cx, width);
    // The height goes in as a negative number, downwards in MM_LOENGLISH; DrawRow takes its
    // absolute value.
    size.cy -= height_;
    return -height_;
  }

 private:
  int height_;
  std::vector<CPoint>& drawnAt_;
};

// A device of the given printable size in millimetres (a stand-in context).
class SizedDevice : public CDC {
 public:
  // The image just gives the context something to draw on; the page size comes from the two
  // numbers, so a test can pick one without a printer.
  SizedDevice(QImage& image, int widthMM, int heightMM) : CDC(image), widthMM_(widthMM), heightMM_(heightMM) {}
  int GetDeviceCaps(int index) const override {
    if (index == HORZSIZE) return widthMM_;
    if (index == VERTSIZE) return heightMM_;
    return CDC::GetDeviceCaps(index);
  }

 private:
  int widthMM_, heightMM_;
};

void AddRecording(CLabelPrintRun& run, int count, int height, std::vector<CPoint>& drawnAt) {
  for (int i = 0; i < count; ++i) run.AddLabel(std::make_unique<RecordingLabel>(height, drawnAt));
}

TEST(LabelPrintRun, MillimetresBecomeHundredthsOfAnInch) {
  // The products lie close to the rounding edges: 203 x 3.937 is 799.2 and gives 799, 290 gives
  // 1141.7 and so 1142, and 0.13 gives 0.51 and so 1. The negative case shows rounding away from
  // zero, -4.99999 to -5.
  const std::pair<float, int> cases[] = {{50.8f, 200}, {203.0f, 799}, {290.0f, 1142}, {2.54f, 10},
                                         {0.0f, 0},    {-1.27f, -5},  {0.13f, 1}};
  for (const auto& [millimetres, units] : cases) EXPECT_EQ(MillimetresToLoEnglish(millimetres), units) << millimetres;
}

TEST(LabelPrintRun, ReadsItsSizesFromTheConfiguration) {
  TestCNCConfig config;
  // A run copies the sizes when it is made, so each check builds a new run and the setters below
  // come before the last one.
  EXPECT_FLOAT_EQ(CLabelPrintRun(config).GetLabelWidthMM(), 50.8f);
  EXPECT_FLOAT_EQ(CLabelPrintRun(config).GetGapHorzMM(), 0.0f);
  config.SetLabelWidth(40.0f);
  config.SetLabelGapHorz(1.5f);
  config.SetLabelGapVert(2.0f);
  const CLabelPrintRun run(config);
  EXPECT_FLOAT_EQ(run.GetLabelWidthMM(), 40.0f);
  EXPECT_FLOAT_EQ(run.GetGapHorzMM(), 1.5f);
  EXPECT_FLOAT_EQ(run.GetGapVertMM(), 2.0f);
  // With no labels the head position is null, which counts as finished.
  EXPECT_TRUE(run.IsFinished());
}

TEST(LabelPrintRun, ARowTakesLabelsAcrossTheA4Page) {
  FakePrinters printers(QStringLiteral("output_label_row"));
  const std::unique_ptr<QPrinter> printer = printers.LabelPrinter();
  CDC dc(*static_cast<QPaintDevice*>(printer.get()));
  ASSERT_EQ(dc.GetDeviceCaps(HORZSIZE), 203);

  struct Case {
    float gapMM;
    std::vector<int> xs;
    int width;
  };
  // The page is 799 units wide. Without a gap the next start after 600 is 800, which ends the row;
  // 2.54 mm adds 10 units, so starts lie 210 apart and 840 ends it. The returned width is that
  // first start outside the page.
  for (const Case& c : {Case{0.0f, {0, 200, 400, 600}, 800}, Case{2.54f, {0, 210, 420, 630}, 840}}) {
    SCOPED_TRACE(c.gapMM);
    TestCNCConfig config;
    config.SetLabelGapHorz(c.gapMM);
    CLabelPrintRun run(config);
    std::vector<CPoint> drawnAt;
    // Nine labels are more than a row takes: four are drawn and five stay for later.
    AddRecording(run, 9, 150, drawnAt);
    const CSize row = run.DrawRow(dc, CRect(0, -30, 0, 0), 0);
    EXPECT_EQ(row, CSize(c.width, 150));
    ASSERT_EQ(drawnAt.size(), c.xs.size());
    for (size_t i = 0; i < drawnAt.size(); ++i) EXPECT_EQ(drawnAt[i], CPoint(c.xs[i], -30));
    EXPECT_EQ(run.GetLabelsLeft(), 5);
    // DrawRow switches to MM_LOENGLISH for its work and has to put back the mode it found.
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  }
}

TEST(LabelPrintRun, APageStopsAtItsBottomAndTheNextGoesOnFromThere) {
  FakePrinters printers(QStringLiteral("output_label_pages"));
  const std::unique_ptr<QPrinter> printer = printers.LabelPrinter();
  CDC dc(*static_cast<QPaintDevice*>(printer.get()));
  ASSERT_EQ(dc.GetDeviceCaps(VERTSIZE), 290);

  // The label's height, sized from the fonts' metrics at 600 dpi.
  const int labelHeight = outputtest::SampleLabelHeight(*printer);
  LABEL_STRUCT sample;
  sample.SetDummy();
  // Whole rows only: a row is accepted while its bottom is at most 1142, and without a vertical
  // gap that is the integer quotient.
  const int rowsPerPage = 1142 / labelHeight;
  const int perPage = 4 * rowsPerPage;

  TestCNCConfig config;
  CLabelPrintRun run(config);
  // Three labels more than a page holds, so the second page gets one partly filled row, 3 x 200 =
  // 600 wide.
  for (int i = 0; i < perPage + 3; ++i) run.AddBarcodeLabel(sample);
  EXPECT_EQ(run.DrawPage(dc, 0), CSize(800, rowsPerPage * labelHeight));
  EXPECT_FALSE(run.IsFinished());
  EXPECT_EQ(run.GetLabelsLeft(), 3);
  EXPECT_EQ(run.DrawPage(dc, 0), CSize(600, labelHeight));
  EXPECT_TRUE(run.IsFinished());
  // A finished run draws nothing and reports an empty size, and stays finished until it is
  // rewound.
  EXPECT_EQ(run.DrawPage(dc, 0), CSize(0, 0));
  run.Rewind();
  EXPECT_EQ(run.GetLabelsLeft(), perPage + 3);

  // The vertical gap lies between the rows.
  config.SetLabelGapVert(2.54f);
  CLabelPrintRun gapped(config);
  std::vector<CPoint> drawnAt;
  AddRecording(gapped, 8, 100, drawnAt);
  // Eight labels make two rows of four. Each row adds 100 plus the gap of 10, so the page reports
  // 220 and the second row starts at -110.
  EXPECT_EQ(gapped.DrawPage(dc, 0), CSize(800, 220));
  ASSERT_EQ(drawnAt.size(), 8u);
  EXPECT_EQ(drawnAt[4], CPoint(0, -110));
}

TEST(LabelPrintRun, ARowThatWouldBeCutAtTheBottomWaitsForTheNextPage) {
  QImage image = outputtest::WhiteImage(10, 10, 600);
  SizedDevice page(image, 203, 290);  // 799 x 1142 units
  struct Case {
    int labelHeight;
    size_t drawnOnPage;
  };
  // Rows of 300 end at 300, 600 and 900; a fourth would end at 1200, below
  // the page. A row taller than the page is drawn when it is the first.
  for (const Case& c : {Case{300, 12}, Case{1142, 4}, Case{2000, 4}}) {
    SCOPED_TRACE(c.labelHeight);
    TestCNCConfig config;
    CLabelPrintRun run(config);
    std::vector<CPoint> drawnAt;
    AddRecording(run, 20, c.labelHeight, drawnAt);
    // At 300 the fourth row is measured, found to end at 1200 and left undrawn, with the position
    // put back. At 1142 and 2000 the first row already uses up the page, so the loop ends without
    // measuring another.
    run.DrawPage(page, 0);
    EXPECT_EQ(drawnAt.size(), c.drawnOnPage);
    EXPECT_EQ(run.GetLabelsLeft(), static_cast<int>(20 - c.drawnOnPage));
  }
}

TEST(LabelPrintRun, APageWithoutRoomTakesNoLabel) {
  QImage image = outputtest::WhiteImage(10, 10, 600);
  // The two sizes stop at different places: with no width DrawRow returns a width of 0 and
  // DrawPage breaks off, with no height the page loop is not entered. Neither moves the position.
  for (const auto& [width, height] : {std::pair{0, 290}, std::pair{203, 0}}) {
    SizedDevice page(image, width, height);
    TestCNCConfig config;
    CLabelPrintRun run(config);
    std::vector<CPoint> drawnAt;
    AddRecording(run, 3, 100, drawnAt);
    EXPECT_EQ(run.DrawPage(page, 0), CSize(0, 0));
    EXPECT_EQ(run.GetLabelsLeft(), 3);
    EXPECT_TRUE(drawnAt.empty());
  }
}

}  // namespace
