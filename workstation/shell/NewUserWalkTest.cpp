// The workstation as a newcomer meets it, on a real X server (xvfb-run): the
// program starts on a data root whose local database holds the sample
// records, the records are found by the record search, all of them go to
// the batch through the result tree's context menu, and the batch is saved
// with the Save button of the Workspace pane's tool bar into the sheet
// folders. The main window is left as a picture in the build folder.
//
// The first day's printing, on a machine without printers and with no
// printer chosen: every print command of the batch tree's context menus and
// the test print of Printing Options write a PDF of the printouts folder
// named after its job, and the labels' barcodes read back as the batch's
// items. The PDFs are left in the samples folder (first_day_*.pdf), the
// labels' first pages in the pictures folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <string>

#include "engine/CNCConfig.h"
#include "engine/LabelStruct.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/RectTile.h"
#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "output/LabelPrintRun.h"
#include "output/TestBarcodeReader.h"
#include "output/TestLabelImages.h"
#include "recorddb/ClientDatabase.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/printing/PrintingOptionsDlg.h"
#include "workstation/printing/Printouts.h"
#include "workstation/printing/TestPrintouts.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/samples/SampleRecordsFixture.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/services/DbConverter.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/TessaranApp.h"
#include "workstation/shell/WorkspacePane.h"

namespace {

constexpr const char* kDataFolder = "c:\\zoruvavu\\data\\";

// The one widget of the class below the window.
template <class Widget>
Widget* Find(QWidget& window) {
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (auto* found = dynamic_cast<Widget*>(child)) return found;
  }
  return nullptr;
}

class NewUserWalkTest : public ::testing::Test {
 protected:
  // The lab's local database with the sample customers and their feet.
  void FillLocalDatabase() {
    CString folder = kDataFolder;
    ASSERT_TRUE(CreateDirectoryPath(folder));
    CClientDatabase database(kDataFolder, "Zerud", new CBaseBufferer());
    ASSERT_EQ(database.GetError(), 0);
    const std::unique_ptr<CSmartByteRecordList> records = samples::SampleRecords();
    CDbConverter converter;
    ASSERT_EQ(converter.InsertCustomers(*records, &database), 4);
  }

  // Starts the workstation as "bash scripts/run" does.
  void Start() {
    const char* argv[] = {"tessaran", "-localdb"};
    ASSERT_TRUE(app_.InitInstance(2, argv));
    frame_ = app_.GetMainFrame();
    ASSERT_NE(frame_, nullptr);
    // Shown maximised; without a window manager the screen's size is given.
    frame_->resize(1280, 1024);
    testsupport::RunEventsFor(200);
    search_ = Find<CRetrieveOrdersView>(*frame_);
    batch_ = Find<CWorkOrderView>(*frame_);
    ASSERT_NE(search_, nullptr);
    ASSERT_NE(batch_, nullptr);
  }

  QWidget* Control(QWidget& window, UINT id) { return FindControl(window, id); }

  // Types the text into the search edit and starts a search by identifier.
  void SearchById(const char* id) {
    auto* byId = qobject_cast<QRadioButton*>(Control(*search_, CRetrieveOrdersView::IDC_ID_MODE));
    ASSERT_NE(byId, nullptr);
    QTest::mouseClick(byId, Qt::LeftButton);
    auto* text = qobject_cast<QLineEdit*>(Control(*search_, CRetrieveOrdersView::IDC_SEARCH_TEXT));
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClicks(text, id);
    auto* start = qobject_cast<QAbstractButton*>(Control(*search_, CRetrieveOrdersView::IDC_START_SEARCH));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    testsupport::RunEventsFor(50);
  }
  int CustomersFound() {
    CTreeCtrl& results = search_->GetTree();
    int customers = 0;
    for (HTREEITEM item = results.GetRootItem(); item != nullptr; item = results.GetNextSiblingItem(item)) {
      ++customers;
    }
    return customers;
  }

  // Right-clicks the item of the tree and chooses the menu's entry of that
  // text; false when the menu has no such entry.
  bool ChooseFromContextMenu(CTreeCtrl& tree, HTREEITEM item, const QString& text) {
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) {
        if (action->text() == text && action->isEnabled()) {
          chosen = true;
          menu->close();
          action->trigger();
          return;
        }
      }
      menu->close();
    });
    const QPoint at = tree.visualItemRect(item).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &click);
    testsupport::RunEventsFor(50);
    return chosen;
  }

  testsupport::TempDataRoot root_;
  testsupport::MessageBoxScript messages_;
  CTessaranApp app_;
  CMainFrame* frame_ = nullptr;
  CRetrieveOrdersView* search_ = nullptr;
  CWorkOrderView* batch_ = nullptr;
};

TEST_F(NewUserWalkTest, FindsTheRecordsSendsThemAllToTheBatchAndSavesIt) {
  FillLocalDatabase();
  Start();
  ASSERT_TRUE(frame_->isVisible());
  EXPECT_TRUE(frame_->windowTitle().contains("Local Database"));

  // The search by identifier: every sample customer's id starts with SMP.
  SearchById("SMP");
  ASSERT_EQ(CustomersFound(), 4);
  CTreeCtrl& results = search_->GetTree();

  // The context menu of the results: "All Records to Batch".
  ASSERT_TRUE(ChooseFromContextMenu(results, results.GetRootItem(), "&All Records to Batch"));
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  EXPECT_EQ(controller.GetTotalItems(), 8);
  EXPECT_EQ(batch_->GetHeader().GetInfoString(), controller.GetDescription() + "(8 items)");

  testsupport::SaveImage(frame_->grab().toImage(), "shell_new_user_batch");

  // Save from the pane's tool bar: the job runs under the progress dialog,
  // the sheet folders are written and the batch is locked.
  const int batch = controller.GetBatchNumber();
  const int sheets = controller.GetSheetCount();
  auto* pane = Find<CWorkspacePane>(*frame_);
  ASSERT_NE(pane, nullptr);
  pane->UpdateToolBar();
  QAction* save = pane->GetToolBar().GetButton(pane->GetToolBar().CommandToIndex(32841));
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->isEnabled());
  QWidget* button = pane->GetToolBar().widgetForAction(save);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_FALSE(messages_.Shown().empty());
  EXPECT_EQ(messages_.Shown().back().text, "Batch " + std::to_string(batch) + " saved to GCode file");
  EXPECT_TRUE(controller.IsLocked());
  for (int sheet = 0; sheet < sheets; ++sheet) {
    const CString folder = kDataFolder + ("LAST_SAVED\\GCode\\Batch_" + std::to_string(batch) + "_Sheet_" +
                                          std::to_string(sheet) + "\\");
    for (const char* file : {"Contour.NC", "Trim.NC", "ItemList.txt"}) {
      EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(kabrin::MapPath(folder + file)))) << folder << file;
    }
  }
  pane->UpdateToolBar();
  EXPECT_FALSE(save->isEnabled());
  testsupport::SaveImage(frame_->grab().toImage(), "shell_new_user_saved");
}

// The first start on a data root: the local database is made, empty, and
// the insole database gets its defaults; nothing is reported.
TEST_F(NewUserWalkTest, TheFirstStartMakesAnEmptyLocalDatabase) {
  Start();
  ASSERT_TRUE(frame_->isVisible());
  EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown().front().text;

  SearchById("SMP");
  EXPECT_EQ(CustomersFound(), 0);
  EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown().front().text;
  // The database is there now: a second look at it finds it whole and empty.
  CClientDatabase database(kDataFolder, "Zerud", new CBaseBufferer());
  EXPECT_EQ(database.GetError(), 0);
}

// The barcodes of the first page of a label printout, read label by label
// in label order (the decoder reports a symbol once per picture, and a
// customer's two feet carry one identifier). The page comes at 300 dpi from
// the PDF-file printer: labels from its quarter-inch margin, the label width
// and gap across, a label's height and gap down.
QStringList ReadLabelsOneByOne(const QImage& page, int labels) {
  constexpr int kDotsPerUnit = 3;  // 300 dpi in hundredths of an inch
  constexpr int kMargin = 75;      // a quarter inch
  const CCNCConfig& config = CCNCConfig::GetReference();
  const std::unique_ptr<QPrinter> printer =
      CPrinterProvider::Get().CreatePrinter(QString::fromLatin1(CPdfFileAddedProvider::kPdfFilePrinterName));
  if (!printer) return {};
  CDC dc(*static_cast<QPaintDevice*>(printer.get()));
  const int pageWidth = MillimetresToLoEnglish(static_cast<float>(dc.GetDeviceCaps(HORZSIZE)));
  const int across = MillimetresToLoEnglish(config.GetLabelWidth()) + MillimetresToLoEnglish(config.GetLabelGapHorz());
  LABEL_STRUCT sample;
  sample.SetDummy();
  const int down = outputtest::LoEnglishLabelHeight(CBarcodeLabel(sample), *printer) +
                   MillimetresToLoEnglish(config.GetLabelGapVert());
  int perRow = 0;
  for (int x = 0; x < pageWidth; x += across) ++perRow;
  QStringList read;
  for (int i = 0; i < labels; ++i) {
    // Short of the next row's bars, which would read from any line through them.
    const QRect cell(kMargin + (i % perRow) * across * kDotsPerUnit, kMargin + (i / perRow) * down * kDotsPerUnit,
                     across * kDotsPerUnit, (down - 3) * kDotsPerUnit);
    const QStringList found = outputtest::ReadCode39(page.copy(cell));
    read << (found.size() == 1 ? found.front() : QStringLiteral("?"));
  }
  return read;
}

// The first day on a machine without printers: nothing is chosen by hand,
// and every print writes its PDF.
TEST_F(NewUserWalkTest, OnTheFirstDayEveryPrintIsAPdfNamedAfterItsJob) {
  FillLocalDatabase();
  app_.SetSystemPrinters(std::make_unique<CPdfPrinterProvider>());  // the print system has none
  Start();
  SearchById("SMP");
  CTreeCtrl& results = search_->GetTree();
  ASSERT_TRUE(ChooseFromContextMenu(results, results.GetRootItem(), "&All Records to Batch"));
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  ASSERT_EQ(controller.GetTotalItems(), 8);
  const int sheets = controller.GetSheetCount();
  ASSERT_GE(sheets, 1);
  const size_t toldBefore = messages_.Shown().size();

  // The items' identifiers in label order: sheet by sheet, tile by tile.
  const auto itemsOf = [&](int onlySheet) {
    QStringList ids;
    for (int s = 0; s < sheets; ++s) {
      if (onlySheet >= 0 && s != onlySheet) continue;
      const CRectTilesList& tiles = controller.GetSheet(s)->GetTiles();
      POSITION pos = tiles.HeadPosition();
      while (const CBaseRectTile* tile = tiles.RetrieveNext(pos)) ids << ToQString(tile->GetCustomerID());
    }
    return ids;
  };
  const QString batchName = QStringLiteral("BATCH_%1").arg(controller.GetBatchNumber());
  const QString sheetName =
      QStringLiteral("%1_SHEET_%2").arg(batchName).arg(controller.GetSheet(0)->GetSheetNumber());
  const QString time = QStringLiteral("_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.pdf$");
  printingtest::PrintoutsSeen printouts;
  CTreeCtrl& batchTree = batch_->GetTree();
  const HTREEITEM batchNode = batchTree.GetRootItem();
  const HTREEITEM firstSheet = batchTree.GetChildItem(batchNode);
  ASSERT_NE(firstSheet, nullptr);

  // Chooses the entry of the node's menu, answers its question with Yes and
  // answers the files it wrote, each named after its job.
  const auto print = [&](HTREEITEM node, const char* entry, const QString& job) {
    messages_.Then(IDYES);
    EXPECT_TRUE(ChooseFromContextMenu(batchTree, node, QString::fromLatin1(entry))) << entry;
    const QStringList written = printouts.New();
    for (const QString& file : written) {
      EXPECT_TRUE(QRegularExpression(QStringLiteral("/") + job + time).match(file).hasMatch()) << file.toStdString();
      EXPECT_EQ(QFileInfo(file).absolutePath(), PrintoutFolder());
    }
    return written;
  };
  // The barcodes of the labels' first page, its picture left as the name.
  const auto firstPageBarcodes = [](const QString& pdf, const QString& picture, int labels) {
    const QImage page = testsupport::PdfPageImage(pdf, 300);
    EXPECT_FALSE(page.isNull()) << pdf.toStdString();
    testsupport::SaveImage(page, picture);
    return ReadLabelsOneByOne(page, labels);
  };

  const QStringList sheetLabels = print(firstSheet, "&Print Labels for Sheet", "Labels_" + sheetName);
  ASSERT_EQ(sheetLabels.size(), 1);
  const QStringList sheetItems = itemsOf(0);
  EXPECT_EQ(firstPageBarcodes(sheetLabels[0], "first_day_sheet_labels_page1", sheetItems.size()), sheetItems);

  const QStringList batchLabels = print(batchNode, "&Print Labels for Batch", "Labels_" + batchName);
  ASSERT_EQ(batchLabels.size(), 1);
  const QStringList allItems = itemsOf(-1);
  ASSERT_EQ(allItems.size(), 8);
  EXPECT_EQ(firstPageBarcodes(batchLabels[0], "first_day_batch_labels_page1", 8), allItems) << "all eight decode";

  const QStringList sheetReport = print(firstSheet, "Print &Report for Sheet", "CNC_SHEET_\\d+_" + batchName);
  ASSERT_EQ(sheetReport.size(), 1);
  EXPECT_EQ(print(batchNode, "Print &Report for Batch", "CNC_SHEET_\\d+_" + batchName).size(), sheets);
  const QStringList layout = print(firstSheet, "Pri&nt Sheet Layout", "Sheet_Layout_" + sheetName);
  ASSERT_EQ(layout.size(), 1);
  EXPECT_TRUE(testsupport::PdfText(layout[0]).contains(ToQString(controller.GetSheet(0)->GetTitle()).trimmed()));

  // Printing Options shows where labels go and its test print works.
  QString labelPrinter;
  bool testEnabled = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CPrintingOptionsDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    labelPrinter = qobject_cast<QComboBox*>(dialog->GetDlgItem(CPrintingOptionsDlg::IDC_LABEL_PRINTER))->currentText();
    QWidget* test = dialog->GetDlgItem(CPrintingOptionsDlg::IDC_PRINT_TEST);
    testEnabled = test->isEnabled();
    if (testEnabled) QTest::mouseClick(test, Qt::LeftButton);
    dialog->reject();
  });
  EXPECT_TRUE(frame_->ExecuteCommand(shell::ID_PRINTING_OPTIONS));
  EXPECT_EQ(labelPrinter, QString::fromLatin1(CPdfFileAddedProvider::kPdfFilePrinterName));
  ASSERT_TRUE(testEnabled);
  const QStringList testPrint = printouts.New();
  ASSERT_EQ(testPrint.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("/Test_Print") + time).match(testPrint[0]).hasMatch())
      << testPrint[0].toStdString();
  EXPECT_EQ(testsupport::PdfText(testPrint[0]).count(QStringLiteral("Dummy Label")), 3);

  // Nothing failed: the user was told of each file and of the test print.
  std::vector<CString> errors;
  for (size_t i = toldBefore; i < messages_.Shown().size(); ++i) {
    if (messages_.Shown()[i].caption == "Error") errors.push_back(messages_.Shown()[i].text);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(messages_.Shown().back().text, "Printing request sent successfully");

  for (const auto& [file, sample] : {std::pair{sheetLabels[0], "sheet_labels"},
                                     {batchLabels[0], "batch_labels"},
                                     {sheetReport[0], "sheet_report"},
                                     {layout[0], "sheet_layout"},
                                     {testPrint[0], "test_print"}}) {
    const QString copy = testsupport::SamplesFolder() + QStringLiteral("/first_day_%1.pdf").arg(sample);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy)) << sample;
  }
}

}  // namespace
