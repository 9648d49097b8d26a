// The batch commands that show and print the batch: sheet layouts through
// the main window, labels, manifest reports and sheet layouts printed to PDF
// files through fake printers and read back, and through the PDF-file
// printer into the printouts folder when there is no other printer.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "engine/batch/PackedSheet.h"
#include "mfc/StringFormat.h"
#include "mfcgui/Window.h"
#include "output/TestBarcodeReader.h"
#include "output/TestPrinters.h"
#include "testsupport/PdfReadBack.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeTestFixture.h"
#include "workstation/batchtree/RecordingFrameFixture.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/printing/Printouts.h"
#include "workstation/printing/TestPrintouts.h"
#include "workstation/services/WaitCursor.h"

namespace {

using namespace batchtree;
using batchtreetest::BatchTreeTest;
using batchtreetest::RecordingFrame;

// A wait cursor display that remembers whether it was ever shown.
class WaitWatch : public CWaitCursorDisplay {
 public:
  // Install returns the display it replaces. It is kept so that the destructor can put it back,
  // which means a watch must end before any display installed earlier does.
  WaitWatch() : before_(CWaitCursorDisplay::Install(this)) {}
  ~WaitWatch() override { CWaitCursorDisplay::Install(before_); }
  void Show() override { ++shown; }
  void Hide() override {}
  int shown = 0;

 private:
  CWaitCursorDisplay* before_;
};

// Printers whose every document goes into a PDF file of its own
// (<folder>/<printer>_<n>.pdf), so that one file is one document.
class DocumentPerFilePrinters : public CPrinterProvider {
 public:
  // The folder is emptied first, because Documents() lists whatever PDF files are there and would
  // count those of an earlier run.
  explicit DocumentPerFilePrinters(QString folder) : folder_(std::move(folder)) {
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
  }
  QStringList GetPrinterNames() const override { return {QString::fromLatin1(outputtest::kFakeReport)}; }
  QString GetDefaultPrinterName() const override { return QString::fromLatin1(outputtest::kFakeReport); }
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override {
    // Any other name gets null, as for a printer that does not exist.
    if (name != QString::fromLatin1(outputtest::kFakeReport)) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // The counter goes up before it is used and is padded to two digits, so the files are
    // report_01.pdf, report_02.pdf and so on. Sorting by name then gives the order of printing, up
    // to 99 documents.
    printer->setOutputFileName(QStringLiteral("%1/report_%2.pdf").arg(folder_).arg(++created_, 2, 10, QLatin1Char('0')));
    printer->setResolution(600);
    return printer;
  }
  // The documents printed, in order.
  QStringList Documents() const {
    QStringList files;
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
      files << folder_ + QLatin1Char('/') + name;
    }
    return files;
  }

 private:
  QString folder_;
  // Mutable because CreatePrinter is const in the provider interface but has to number its files.
  mutable int created_ = 0;
};

// Compares two views of the same batch: the order of customer ids taken from the controller's
// sheets and tiles, and the order in which those ids turn up in the text of a printed PDF.
class BatchViewCommandsTest : public BatchTreeTest {
 protected:
  // Two sheets of three items each, every item its own customer.
  void AddTwoSheetsOfThree() {
    // The base fixture's width of 260 holds two feet side by side, so 390 holds three, and six
    // feet fill two sheets. The controller must be told of the change before the first insertion.
    CCNCConfig::GetReference().SetSheetWidth(390.0f);
    controller_->ConfigurationChanged();
    for (int i = 1; i <= 6; ++i) {
      // LB01 to LB06 are unique and of equal length, so each can be found in a PDF's text and
      // traced back to one item.
      ids_.push_back(mfc::FormatString("LB%02d", i));
      batchtest::ItemSpec spec;
      spec.customerId = ids_.back().c_str();
      spec.side = static_cast<short>(i % 2);
      ASSERT_TRUE(controller_->InsertItem(nullptr, batchtest::MakeItem(spec)));
    }
    // The tests rely on this layout for their counts: six labels for the batch, three for a sheet.
    ASSERT_EQ(controller_->GetSheetCount(), 2);
    ASSERT_EQ(controller_->GetSheet(0)->GetTileCount(), 3);
    ASSERT_EQ(controller_->GetSheet(1)->GetTileCount(), 3);
  }
  // The customer ids of the batch in sheet and tile order.
  std::vector<CString> BatchOrder(int onlySheet = -1) {
    // With the default of -1 the filter below never applies and all sheets are taken. An index
    // from 0 up keeps just that sheet.
    std::vector<CString> order;
    for (int s = 0; s < controller_->GetSheetCount(); ++s) {
      if (onlySheet >= 0 && s != onlySheet) continue;
      const CRectTilesList& tiles = controller_->GetSheet(s)->GetTiles();
      POSITION pos = tiles.HeadPosition();
      while (const CBaseRectTile* tile = tiles.RetrieveNext(pos)) order.push_back(tile->GetCustomerID());
    }
    return order;
  }
  // The ids of the batch as the PDF's text shows them first, in reading order.
  std::vector<CString> IdsInReadingOrder(const QString& pdf) {
    const QString text = testsupport::PdfText(pdf);
    std::vector<std::pair<qsizetype, CString>> found;
    for (const CString& id : ids_) {
      // The word boundaries keep an id from matching inside a longer word. indexOf gives the first
      // occurrence, so an id printed several times on a label counts once.
      const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(ToQString(id))));
      // An id that is not in the text is left out, which makes the result shorter than the
      // expected order and fails the comparison.
      if (at >= 0) found.emplace_back(at, id);
    }
    // Pairs compare by their first member, so this sorts by position in the text.
    std::sort(found.begin(), found.end());
    std::vector<CString> order;
    for (const auto& [at, id] : found) order.push_back(id);
    return order;
  }

  // Filled by AddTwoSheetsOfThree. Until that has run, IdsInReadingOrder has nothing to look for
  // and returns an empty list.
  std::vector<CString> ids_;
};

TEST_F(BatchViewCommandsTest, TheCommandsNeedingSheetsAreDisabledOnAnEmptyBatch) {
  const struct {
    UINT command;
    // The state expected on an empty batch. With a sheet present all the commands are expected to
    // be enabled.
    bool withoutSheets;
  } cases[] = {
      {ID_SHOW_BATCH_LAYOUT, false}, {ID_PRINT_BATCH_LABELS, false}, {ID_PRINT_BATCH_REPORT, false},
      {ID_PRINT_SHEET_LAYOUT, false}, {ID_VIEW_SHEET_LAYOUT, true},  {ID_PRINT_SHEET_LABELS, true},
      {ID_PRINT_SHEET_REPORT, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Enabled(c.command), c.withoutSheets) << c.command;
  // One foot is enough to make a sheet, which is all the rule asks for. No node is selected, so
  // the selection plays no part in enabling.
  AddFeet(1);
  for (const auto& c : cases) EXPECT_TRUE(Enabled(c.command)) << c.command;
}

TEST_F(BatchViewCommandsTest, LayoutsOpenThroughTheMainWindowOnePerSheet) {
  testsupport::MessageBoxScript script;
  RecordingFrame frame;
  // The command is disabled at this point, so it is executed directly rather than through its
  // action, to reach the handler's own check for an empty batch.
  view_->ExecuteCommand(ID_SHOW_BATCH_LAYOUT);  // an empty batch
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Batch is empty");
  EXPECT_EQ(script.Shown()[0].caption, "Invalid Request");
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_TRUE(frame.shown.empty());

  // At the fixture's small size a sheet takes two feet, so the third one opens a second sheet.
  AddFeet(3);
  ASSERT_EQ(controller_->GetSheetCount(), 2);
  Run(ID_SHOW_BATCH_LAYOUT);
  // Comparing pointers shows that the main window gets the controller's own sheets, in sheet
  // order, and not copies.
  EXPECT_EQ(frame.shown, (std::vector<CBasePackedSheet*>{controller_->GetSheet(0), controller_->GetSheet(1)}));

  // View Sheet Layout: the selected sheet node only.
  frame.shown.clear();
  Tree().SelectItem(SheetNode(1));
  Run(ID_VIEW_SHEET_LAYOUT);
  EXPECT_EQ(frame.shown, std::vector<CBasePackedSheet*>{controller_->GetSheet(1)});
  // An item, a "File Names" node and the root all lie outside what counts as a sheet selection,
  // even though the first two belong to a sheet.
  for (HTREEITEM other : {ItemNode(0, 0), FileNamesNode(0), Root()}) {
    Tree().SelectItem(other);
    Run(ID_VIEW_SHEET_LAYOUT);
  }
  // Still the one sheet shown for the sheet node. The three refusals add three messages after the
  // "Batch is empty" from the start.
  EXPECT_EQ(frame.shown.size(), 1u);
  EXPECT_EQ(script.Texts(), (std::vector<CString>{"Batch is empty", "Select an item", "Select an item", "Select an item"}));
}

TEST_F(BatchViewCommandsTest, LabelsOfTheBatchPrintInSheetAndItemOrderAfterTheQuestion) {
  AddTwoSheetsOfThree();
  outputtest::FakePrinters printers(QStringLiteral("batch_tree_labels"));
  const outputtest::ScopedLabelPrinter labelPrinter(outputtest::kFakeLabels);
  WaitWatch wait;

  // The answers are used up in order: the first run of the command gets No, the second Yes.
  testsupport::MessageBoxScript script{IDNO, IDYES};
  Run(ID_PRINT_BATCH_LABELS);
  EXPECT_FALSE(QFile::exists(printers.LabelsPdf())) << "No prints nothing";
  Run(ID_PRINT_BATCH_LABELS);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "Print Labels for Batch 1  Total Elements 6?");
  EXPECT_EQ(script.Shown()[0].caption, "Print Labels");
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  // Two runs but one wait cursor: it is made after the question, so the run answered with No never
  // shows it.
  EXPECT_EQ(wait.shown, 1);

  ASSERT_TRUE(QFile::exists(printers.LabelsPdf()));
  // "Created:" stands once on each label, so counting it counts the labels.
  EXPECT_EQ(testsupport::PdfText(printers.LabelsPdf()).count(QStringLiteral("Created:")), 6);
  // The ids must come out in the order of sheets and, within a sheet, of tiles, which is the order
  // in which the label list was filled.
  EXPECT_EQ(IdsInReadingOrder(printers.LabelsPdf()), BatchOrder());
}

TEST_F(BatchViewCommandsTest, LabelsOfASheetNeedASheetNodeAndSayWhenThePrinterFails) {
  AddTwoSheetsOfThree();
  outputtest::FakePrinters printers(QStringLiteral("batch_tree_sheet_labels"));
  testsupport::MessageBoxScript script;
  Run(ID_PRINT_SHEET_LABELS);  // nothing selected
  // An item node is refused although it lies within sheet 1. The command does not go up to the
  // parent sheet.
  Tree().SelectItem(ItemNode(1, 0));
  Run(ID_PRINT_SHEET_LABELS);
  EXPECT_EQ(script.Texts(), (std::vector<CString>{"Select an item", "Select an item"}));

  {
    // The stored label printer is set for this block only, so that the next part can start from
    // another setting.
    const outputtest::ScopedLabelPrinter labelPrinter(outputtest::kFakeLabels);
    script.Then(IDYES);
    Tree().SelectItem(SheetNode(1));
    Run(ID_PRINT_SHEET_LABELS);
    EXPECT_EQ(script.Shown().back().text, "Print Labels for " + controller_->GetSheet(1)->GetInfo() + "?");
    EXPECT_EQ(testsupport::PdfText(printers.LabelsPdf()).count(QStringLiteral("Created:")), 3);
    // Only the second sheet's ids are expected, so a label from the first sheet would make the
    // lists differ.
    EXPECT_EQ(IdsInReadingOrder(printers.LabelsPdf()), BatchOrder(1));
  }

  // No label printer stored: the labels go to the default printer.
  const outputtest::ScopedLabelPrinter none("");
  script.Then(IDYES);
  // The sheet node chosen in the block above is still selected, so the command runs on the same
  // sheet again.
  Run(ID_PRINT_SHEET_LABELS);
  EXPECT_EQ(testsupport::PdfText(printers.DefaultPdf()).count(QStringLiteral("Created:")), 3);
  EXPECT_EQ(IdsInReadingOrder(printers.DefaultPdf()), BatchOrder(1));

  // No printer at all: the printer's text says so under "Error".
  printers.Provider().SetDefaultPrinter(QString());
  script.Then(IDYES);
  Run(ID_PRINT_SHEET_LABELS);
  // The question comes first and is answered with Yes, so the failure is the last box shown.
  EXPECT_EQ(script.Shown().back().text, "Error creating access to selected printer");
  EXPECT_EQ(script.Shown().back().caption, "Error");
  EXPECT_EQ(script.Shown().back().style, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(BatchViewCommandsTest, TheBatchReportIsOneManifestPerSheetAndFailuresAreToldPerSheet) {
  AddTwoSheetsOfThree();
  // Points into the provider that Install takes over below. It is good for as long as that
  // provider stays installed, so it is not used after the old one is put back.
  DocumentPerFilePrinters* printers = nullptr;
  {
    auto owned = std::make_unique<DocumentPerFilePrinters>(testsupport::SamplesFolder() + "/batch_tree_reports");
    printers = owned.get();
    // The replaced provider is kept here and handed back at the end of the block.
    std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::move(owned));
    const outputtest::ScopedReportPrinter reportPrinter(outputtest::kFakeReport);
    testsupport::MessageBoxScript script{IDNO, IDYES};
    Run(ID_PRINT_BATCH_REPORT);
    EXPECT_TRUE(printers->Documents().empty());
    Run(ID_PRINT_BATCH_REPORT);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].text, "Print manifest Report for Batch 1  Total Elements 6?");
    EXPECT_EQ(script.Shown()[0].caption, "Print Report");
    const QStringList documents = printers->Documents();
    // Six items give two documents rather than one, because the batch command prints a manifest
    // for each sheet.
    ASSERT_EQ(documents.size(), 2);
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(testsupport::PdfPageCount(documents[s]), 1);
      std::vector<CString> expected = BatchOrder(s);
      // Both lists are sorted, so the check is about which items stand on a sheet's manifest and
      // not about their order there.
      std::sort(expected.begin(), expected.end());
      std::vector<CString> printed = IdsInReadingOrder(documents[s]);
      std::sort(printed.begin(), printed.end());
      EXPECT_EQ(printed, expected) << "sheet " << s;
    }

    // One sheet's report.
    script.Then(IDYES);
    Tree().SelectItem(SheetNode(0));
    Run(ID_PRINT_SHEET_REPORT);
    EXPECT_EQ(script.Shown().back().text, "Print manifest Report for " + controller_->GetSheet(0)->GetInfo() + "?");
    // Two documents from the batch and one from the single sheet.
    EXPECT_EQ(printers->Documents().size(), 3);
    CPrinterProvider::Install(std::move(before));
  }

  // A report printer that is gone: each sheet says so, and the next sheet
  // is still tried.
  const outputtest::ScopedReportPrinter gone("Gone Printer");
  outputtest::FakePrinters fakes(QStringLiteral("batch_tree_reports_gone"));
  testsupport::MessageBoxScript script{IDYES};
  Run(ID_PRINT_BATCH_REPORT);
  // One question and then one error for each of the two sheets, which shows that the first failure
  // did not stop the loop.
  ASSERT_EQ(script.Shown().size(), 3u);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(script.Shown()[i].text, "Error creating access to selected printer");
    EXPECT_EQ(script.Shown()[i].caption, "Error");
  }
}

TEST_F(BatchViewCommandsTest, ASheetLayoutPrintsOnOnePageOfTheDefaultPrinter) {
  AddTwoSheetsOfThree();
  testsupport::MessageBoxScript script;
  {
    outputtest::FakePrinters printers(QStringLiteral("batch_tree_sheet_layout"));
    Tree().SelectItem(SheetNode(1));
    Run(ID_PRINT_SHEET_LAYOUT);
    // The layout command asks no question, so a print that succeeds shows no box at all.
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(testsupport::PdfPageCount(printers.DefaultPdf()), 1);
    // The title is trimmed because blanks at its ends need not survive in the text read back from
    // the PDF.
    EXPECT_TRUE(testsupport::PdfText(printers.DefaultPdf()).contains(ToQString(controller_->GetSheet(1)->GetTitle()).trimmed()));
    const std::vector<CString> order = BatchOrder(1);
    for (const CString& id : order) EXPECT_TRUE(testsupport::PdfText(printers.DefaultPdf()).contains(ToQString(id))) << id;

    // The layout goes to the default printer, so taking that away is enough to make it fail, with
    // a text that differs from that of labels and reports.
    printers.Provider().SetDefaultPrinter(QString());
    Run(ID_PRINT_SHEET_LAYOUT);
  }
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Error finding default printer");
  EXPECT_EQ(script.Shown()[0].caption, "Error");
}

// A first day: no system printer and no printer chosen by hand. Every
// print is a file of the printouts folder named after its job.
TEST_F(BatchViewCommandsTest, WithoutASystemPrinterEveryPrintIsAPdfFileInThePrintoutsFolder) {
  AddTwoSheetsOfThree();
  // Built over a PDF provider without any printers of its own, which stands for a system that has
  // none. It stays in force until the test ends.
  const CPrintoutPrinters printouts(std::make_unique<CPdfPrinterProvider>());
  const outputtest::ScopedLabelPrinter labelPrinter("");   // none stored yet
  const outputtest::ScopedReportPrinter reportPrinter("");  // the default printer is taken
  testsupport::MessageBoxScript script;
  printingtest::PrintoutsSeen printoutsSeen;
  const QString sheet = QStringLiteral("BATCH_1_SHEET_%1").arg(controller_->GetSheet(1)->GetSheetNumber());
  // The date and the time to the second, then an optional number such as "_2", and the extension
  // at the very end.
  const QString time = QStringLiteral("_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.pdf$");
  // Runs a command answering its question with Yes; the one file it wrote,
  // whose name must match the pattern, and the message telling it.
  const auto printOne = [&](UINT command, const QString& name) -> QString {
    script.Then(IDYES);
    const size_t before = script.Shown().size();
    Run(command);
    const QStringList written = printoutsSeen.New();
    EXPECT_EQ(written.size(), 1) << command;
    // ASSERT cannot be used in a lambda that returns a value, so the count is checked with EXPECT
    // and the lambda leaves before written[0] is read.
    if (written.size() != 1) return QString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/") + name + time).match(written[0]).hasMatch())
        << written[0].toStdString();
    // Labels and reports show their question and the message about the file, two boxes. The layout
    // has no question and shows just the message.
    EXPECT_EQ(script.Shown().size(), before + (command == ID_PRINT_SHEET_LAYOUT ? 1 : 2)) << command;
    EXPECT_EQ(script.Shown().back().text, "The printout was saved as " + FromQString(written[0]));
    EXPECT_EQ(script.Shown().back().caption, "PDF Printout");
    EXPECT_EQ(script.Shown().back().style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    return written[0];
  };
  // The barcodes of the labels' first page, in label order.
  const auto firstPageBarcodes = [](const QString& pdf, const QString& picture) {
    // Rendered finer than the report's sample picture further down, because the bars are read from
    // this image.
    const QImage page = testsupport::PdfPageImage(pdf, 300);
    EXPECT_FALSE(page.isNull()) << pdf.toStdString();
    testsupport::SaveImage(page, picture);
    return outputtest::ReadCode39(page);
  };
  const auto texts = [](const std::vector<CString>& ids) {
    QStringList list;
    for (const CString& id : ids) list << ToQString(id);
    return list;
  };

  // The selection stays on the second sheet for all the sheet commands below. The batch commands
  // in between do not use it.
  Tree().SelectItem(SheetNode(1));
  const QString labels = printOne(ID_PRINT_SHEET_LABELS, QStringLiteral("Labels_") + sheet);
  EXPECT_EQ(firstPageBarcodes(labels, QStringLiteral("printout_sheet_labels_page1")), texts(BatchOrder(1)));
  EXPECT_EQ(testsupport::PdfTitle(labels),
            QStringLiteral("Labels BATCH 1 SHEET %1").arg(controller_->GetSheet(1)->GetSheetNumber()));

  const QString batchLabels = printOne(ID_PRINT_BATCH_LABELS, QStringLiteral("Labels_BATCH_1"));
  // All six barcodes are expected on the first page, so the batch's labels fill one page in a row
  // and do not start a new one for each sheet.
  EXPECT_EQ(firstPageBarcodes(batchLabels, QStringLiteral("printout_batch_labels_page1")), texts(BatchOrder()));

  // A report's file name puts the sheet before the batch, so the name used for labels and layouts
  // does not fit here.
  const QString report = printOne(ID_PRINT_SHEET_REPORT, QStringLiteral("CNC_SHEET_\\d+_BATCH_1"));
  // This holds only once a report has been printed: the setting was empty at the start and
  // printing filled it in. Printing labels leaves its own setting empty.
  EXPECT_EQ(CCNCConfig::GetReference().GetReportPrinter(), CPdfFileAddedProvider::kPdfFilePrinterName)
      << "the default printer is stored as the report printer";
  EXPECT_EQ(CApplicationSettings::GetReference().GetLabelPrinterName(), "") << "no label printer is stored";
  std::vector<CString> expected = BatchOrder(1);
  std::vector<CString> printed = IdsInReadingOrder(report);
  std::sort(expected.begin(), expected.end());
  std::sort(printed.begin(), printed.end());
  EXPECT_EQ(printed, expected);
  testsupport::SaveImage(testsupport::PdfPageImage(report, 100), QStringLiteral("printout_sheet_report_page1"));

  const QString layout = printOne(ID_PRINT_SHEET_LAYOUT, QStringLiteral("Sheet_Layout_") + sheet);
  EXPECT_EQ(testsupport::PdfPageCount(layout), 1);
  EXPECT_TRUE(testsupport::PdfText(layout).contains(ToQString(controller_->GetSheet(1)->GetTitle()).trimmed()));

  // The batch's reports, one file per sheet, are told in one message.
  script.Then(IDYES);
  const size_t before = script.Shown().size();
  Run(ID_PRINT_BATCH_REPORT);
  EXPECT_EQ(printoutsSeen.New().size(), 2);
  // The question and one message for both files. The command's printout group holds the messages
  // back until the loop over the sheets is done.
  ASSERT_EQ(script.Shown().size(), before + 2);
  EXPECT_EQ(script.Shown().back().text, "2 printouts were saved in " + FromQString(PrintoutFolder()));
  for (const auto& [file, sample] : {std::pair{labels, "sheet_labels"},
                                     {batchLabels, "batch_labels"},
                                     {report, "sheet_report"},
                                     {layout, "sheet_layout"}}) {
    const QString copy = testsupport::SamplesFolder() + QStringLiteral("/printout_%1.pdf").arg(sample);
    // QFile::copy does not overwrite an existing file, so the sample of an earlier run has to go
    // first.
    QFile::remove(copy);
    QFile::copy(file, copy);
  }
}

TEST_F(BatchViewCommandsTest, WithSystemPrintersPrintsGoWhereTheyWentBefore) {
  AddTwoSheetsOfThree();
  const QString layoutPdf = testsupport::SamplesFolder() + QStringLiteral("/batch_tree_system_default.pdf");
  const QString labelsPdf = testsupport::SamplesFolder() + QStringLiteral("/batch_tree_system_labels.pdf");
  // Old output is deleted so that the checks below cannot pass on files left by an earlier run.
  QFile::remove(layoutPdf);
  QFile::remove(labelsPdf);
  // Here the system does have printers: "Office" is the default and "Labels" a second one, each
  // writing to a PDF file that the test chose.
  auto system = std::make_unique<CPdfPrinterProvider>(QStringLiteral("Office"), layoutPdf);
  system->AddPrinter(QStringLiteral("Labels"), labelsPdf);
  const CPrintoutPrinters printouts(std::move(system));
  EXPECT_EQ(CPrinterProvider::Get().GetDefaultPrinterName(), QStringLiteral("Office"));
  const outputtest::ScopedLabelPrinter labelPrinter("Labels");
  testsupport::MessageBoxScript script;

  Tree().SelectItem(SheetNode(1));
  script.Then(IDYES);
  Run(ID_PRINT_SHEET_LABELS);
  // The layout follows the default printer, while the labels above went to the stored label
  // printer.
  Run(ID_PRINT_SHEET_LAYOUT);
  // No message about a saved file appears when a system printer takes the print, and the layout
  // asks nothing, so the labels' question is the one box.
  EXPECT_EQ(script.Shown().size(), 1u) << "only the question";
  EXPECT_EQ(testsupport::PdfText(labelsPdf).count(QStringLiteral("Created:")), 3);
  EXPECT_EQ(testsupport::PdfPageCount(layoutPdf), 1);
  // The printouts folder must not even be created when nothing is saved in it.
  EXPECT_FALSE(QDir(PrintoutFolder()).exists());
}

}  // namespace
