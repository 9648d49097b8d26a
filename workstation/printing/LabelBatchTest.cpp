// End to end: the labels of a batch of the engine, made by its tiles,
// printed on the label printer in one document of as many pages as the run
// takes, every identifier once.
#include <gtest/gtest.h>

#include <QPrinter>

#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/PackedSheet.h"
#include "mfc/StringFormat.h"
#include "output/LabelPrintRun.h"
#include "output/TestPrinters.h"
#include "testsupport/PdfReadBack.h"
#include "workstation/printing/AltPrinter.h"

namespace {

class BatchController : public CBatchedSheetsController {
 public:
  BatchController() = default;
};

class LabelBatchTest : public batchtest::BatchTest {};

TEST_F(LabelBatchTest, SixtyItemsPrintEveryLabelOnce) {
  const batchtest::RecordingNotifier notifier;  // the layout's insole-database message
  BatchController controller;
  CSmartFootCustomerStructList items(true);
  std::vector<CString> ids;
  for (int i = 1; i <= 60; ++i) {
    ids.push_back(mfc::FormatString("LB-%04d", i));
    batchtest::ItemSpec spec;
    spec.customerId = ids.back().c_str();
    spec.side = static_cast<short>(i % 2);
    spec.date = CTime32(2024, 2, 3, 10, 0, 0).GetTime();
    items.AddAtTail(batchtest::MakeItem(spec));
  }
  ASSERT_TRUE(controller.InsertItems(nullptr, &items));
  ASSERT_EQ(controller.GetTotalItems(), 60);

  // Each tile makes its label record, sheet by sheet.
  CSmartLabelStructList records;
  for (int s = 0; s < controller.GetSheetCount(); ++s) {
    CRectTilesList& tiles = controller.GetSheet(s)->GetTiles();
    POSITION pos = tiles.HeadPosition();
    while (const CBaseRectTile* tile = tiles.RetrieveNext(pos)) records.AddAtTail(tile->CreateLabel().release());
  }
  ASSERT_EQ(records.Count(), 60);

  outputtest::FakePrinters printers(QStringLiteral("output_batch"));
  const outputtest::ScopedLabelPrinter labelPrinter(outputtest::kFakeLabels);
  CLabelPrintRun run;
  run.AddBarcodeLabels(records);
  // The pages the run takes on the label printer's page.
  int pages = 0;
  {
    const std::unique_ptr<QPrinter> printer = printers.LabelPrinter();
    CDC measure(*static_cast<QPaintDevice*>(printer.get()));
    for (; !run.IsFinished(); ++pages) run.DrawPage(measure, kDrawMeasureOnly);
    run.Rewind();
  }
  ASSERT_GT(pages, 1) << "sixty labels take more than one page";

  CLabelPrinter printer;
  ASSERT_TRUE(printer.PrintLabels(run, nullptr)) << printer.GetErrorText();
  EXPECT_EQ(testsupport::PdfPageCount(printers.LabelsPdf()), pages);
  const QString text = testsupport::PdfText(printers.LabelsPdf());
  for (const CString& id : ids) EXPECT_EQ(text.count(QString::fromStdString(id)), 1) << id;
}

}  // namespace
