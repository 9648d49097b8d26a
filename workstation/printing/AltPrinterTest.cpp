// Printers and label print jobs on the fake PDF printers: error codes and
// texts, the report printer's stored default, the label printer's default
// when none that exists is stored, a job without any printer, every page
// of a label run in one document, and the test page.
#include "workstation/printing/AltPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>

#include "mfc/StringFormat.h"
#include "output/LabelPrintRun.h"
#include "output/TestBarcodeReader.h"
#include "output/TestLabelImages.h"
#include "output/TestPrinters.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/TempDataRoot.h"

namespace {

using outputtest::FakePrinters;
using outputtest::ScopedLabelPrinter;
using outputtest::TestCNCConfig;

// Two codes share this text, kSelectFailed and kNoPrinter, so the tests compare GetError() as well
// wherever the difference between them matters.
const CString kNoAccess = "Error creating access to selected printer";
const CString kCannotDraw = "Unable to draw document on this printer";

// A snapshot to fill later.
struct Snapshot : CDCInfo {
  Snapshot() = default;
};

// The match respects letter case and also counts the word inside longer words, so a caller has to
// pass a text that is no part of another text on the page.
int Occurrences(const QString& text, const QString& word) { return static_cast<int>(text.count(word)); }

// The labels a page of the fake label printer takes (rows of four).
int LabelsPerPage() {
  // These fake printers last only for this call. A test calls it before it makes its own
  // FakePrinters, so the two sets do not overlap.
  FakePrinters printers(QStringLiteral("output_labels_per_page"));
  const std::unique_ptr<QPrinter> printer = printers.LabelPrinter();
  // The integer division drops a row that would fit only in part: if two and a half rows fitted,
  // the result would be 4 * 2 = 8 labels.
  return 4 * (1142 / outputtest::SampleLabelHeight(*printer));
}

// One printer object goes through the failures and then a successful selection. The error code
// stays in the object between calls, so the order of the steps matters to the checks.
TEST(AltPrinter, ErrorCodesAndTheirTexts) {
  FakePrinters printers(QStringLiteral("output_printer_errors"));
  CAltPrinter printer;
  // A printer on which nothing has been selected yet already reports kSelectFailed, not kNoError.
  EXPECT_EQ(printer.GetError(), CAltPrinter::kSelectFailed);
  EXPECT_EQ(printer.GetErrorText(), kNoAccess);
  EXPECT_FALSE(printer.IsValid());

  EXPECT_FALSE(printer.SelectPrinter(""));
  EXPECT_EQ(printer.GetError(), CAltPrinter::kNoPrinter);
  EXPECT_EQ(printer.GetErrorText(), kNoAccess);
  EXPECT_FALSE(printer.SelectPrinter("Gone"));
  EXPECT_EQ(printer.GetError(), CAltPrinter::kSelectFailed);
  EXPECT_EQ(printer.GetPrinterName(), "");
  // The failed selection left the name empty, so asking for a context changes the error from
  // kSelectFailed to kNoPrinter.
  EXPECT_EQ(printer.CreatePrinterDC(), nullptr);
  EXPECT_EQ(printer.GetError(), CAltPrinter::kNoPrinter);

  EXPECT_TRUE(printer.Select()) << "the default printer";
  EXPECT_EQ(printer.GetPrinterName(), outputtest::kFakeDefault);
  EXPECT_EQ(printer.GetError(), CAltPrinter::kNoError);
  EXPECT_TRUE(printer.IsValid());

  const std::pair<int, CString> texts[] = {{-1, "The printer could not initialize the document"},
                                           {-3, kCannotDraw},
                                           {-5, "The printer could not start the page"},
                                           {0, ""},
                                           {7, ""}};
  for (const auto& [code, text] : texts) {
    // SetError puts each code in directly, without a failing job. Code 7 shows that a code without
    // a text of its own gives an empty text, just as 0 does.
    printer.SetError(code);
    EXPECT_EQ(printer.GetErrorText(), text) << code;
  }

  printers.Provider().SetDefaultPrinter(QString());
  // A new object is needed here, because the first one still holds the printer it selected while
  // there was a default.
  CAltPrinter noDefault;
  EXPECT_FALSE(noDefault.Select());
}

// Labels go to the stored label printer while it exists, else where the
// other prints go: the default printer, which is not stored.
TEST(LabelPrinter, WithoutAStoredPrinterThatExistsLabelsGoToTheDefaultPrinter) {
  FakePrinters printers(QStringLiteral("output_label_printer_choice"));
  LABEL_STRUCT sample;
  sample.SetDummy();
  const struct {
    const char* stored;
    const char* chosen;
  } cases[] = {
      {"", outputtest::kFakeDefault},      // none stored yet
      {"Gone", outputtest::kFakeDefault},  // the stored one has gone
      {outputtest::kFakeLabels, outputtest::kFakeLabels},
  };
  for (const auto& c : cases) {
    // The setting has to be in place before the CLabelPrinter is built, since the constructor
    // already makes the choice: the printer is valid and named without a call to Select.
    const ScopedLabelPrinter stored(c.stored);
    CLabelPrinter printer;
    EXPECT_TRUE(printer.IsValid()) << c.stored;
    EXPECT_EQ(printer.GetPrinterName(), c.chosen) << c.stored;
    CLabelPrintRun run;
    run.AddBarcodeLabel(sample);
    EXPECT_TRUE(printer.PrintLabels(run, nullptr)) << c.stored << ": " << printer.GetErrorText();
    // The two fake printers write to different files, so reading the chosen one's file shows where
    // the job really went, not just which name was reported.
    const QString pdf = CString(c.chosen) == outputtest::kFakeLabels ? printers.LabelsPdf() : printers.DefaultPdf();
    EXPECT_EQ(Occurrences(testsupport::PdfText(pdf), QStringLiteral("Dummy Label")), 1) << c.stored;
    // The first two cases both print to the default printer's file. Left in place, the first
    // case's file would satisfy the second case even if its job wrote nothing.
    QFile::remove(pdf);
    // For "Gone" the setting must still read "Gone": falling back to the default printer neither
    // clears nor replaces the stored name.
    EXPECT_EQ(CApplicationSettings::GetReference().GetLabelPrinterName(), c.stored) << "nothing stored";
  }
  // A printer named by the caller is that printer or none.
  EXPECT_EQ(CLabelPrinter("Fake Default").GetPrinterName(), "Fake Default");
  const CLabelPrinter gone("Gone");
  EXPECT_FALSE(gone.IsValid());
  EXPECT_EQ(gone.GetError(), CAltPrinter::kSelectFailed);
}

// With no printer at all a job says that it has none, never that it cannot
// draw, and writes nothing.
TEST(LabelPrinter, AJobThatFindsNoPrinterSaysSo) {
  FakePrinters printers(QStringLiteral("output_no_label_printer"));
  printers.Provider().SetDefaultPrinter(QString());
  LABEL_STRUCT sample;
  sample.SetDummy();
  for (const char* stored : {"", "Gone"}) {
    const ScopedLabelPrinter none(stored);
    CLabelPrinter printer;
    EXPECT_FALSE(printer.IsValid()) << stored;
    CLabelPrintRun run;
    run.AddBarcodeLabel(sample);
    EXPECT_FALSE(printer.PrintLabels(run, nullptr)) << stored;
    EXPECT_EQ(printer.GetError(), CAltPrinter::kNoPrinter) << stored;
    EXPECT_EQ(printer.GetErrorText(), kNoAccess) << stored;
    // A second printer object starts without the error left by PrintLabels, so the code checked
    // after PrintTestPage comes from this object's own failure.
    CLabelPrinter test;
    EXPECT_FALSE(test.PrintTestPage()) << stored;
    EXPECT_EQ(test.GetError(), CAltPrinter::kNoPrinter) << stored;
    CDC dc;
    EXPECT_FALSE(test.AttachPrinterDC(dc)) << stored;
    EXPECT_EQ(test.GetError(), CAltPrinter::kNoPrinter) << stored;
  }
  EXPECT_FALSE(QFile::exists(printers.DefaultPdf()));
  EXPECT_FALSE(QFile::exists(printers.LabelsPdf()));
}

TEST(ReportPrinter, AnEmptySettingTakesTheDefaultAndStoresIt) {
  // Declared first, so the temporary data root is there before either configuration is built and
  // goes away after both.
  const testsupport::TempDataRoot root;
  FakePrinters printers(QStringLiteral("output_report_printer"));
  {
    // The inner block ends this configuration before a second one is built, so the name found in
    // the second can only come from storage and not from this object.
    TestCNCConfig config;
    ASSERT_EQ(config.GetReportPrinter(), "");
    const CReportPrinter printer(config);
    EXPECT_TRUE(printer.IsValid());
    EXPECT_EQ(printer.GetPrinterName(), outputtest::kFakeDefault);
    EXPECT_EQ(config.GetReportPrinter(), outputtest::kFakeDefault);
  }
  TestCNCConfig reloaded;
  EXPECT_EQ(reloaded.GetReportPrinter(), outputtest::kFakeDefault) << "stored with the configuration";

  // The stored printer has gone: no fallback to the default printer.
  auto others = std::make_unique<CPdfPrinterProvider>(QStringLiteral("Other"), QDir::tempPath() + "/other.pdf");
  // Install hands back the provider it replaces. The printer is selected in the constructor on the
  // next line, so the fake printers can be put back at once, before the checks and before their
  // own cleanup.
  std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::move(others));
  const CReportPrinter vanished(reloaded);
  CPrinterProvider::Install(std::move(before));
  EXPECT_FALSE(vanished.IsValid());
  EXPECT_EQ(vanished.GetError(), CAltPrinter::kSelectFailed);
  EXPECT_EQ(vanished.GetErrorText(), kNoAccess);
  EXPECT_EQ(vanished.GetPrinterName(), "");
  // A failed selection leaves the stored name alone, so the setting still names the printer that
  // has gone.
  EXPECT_EQ(reloaded.GetReportPrinter(), outputtest::kFakeDefault);
}

TEST(LabelPrinter, PrintsEveryPageOfTheRunInOneDocument) {
  const int perPage = LabelsPerPage();
  FakePrinters printers(QStringLiteral("output_label_job"));
  const ScopedLabelPrinter labels(outputtest::kFakeLabels);
  CLabelPrintRun run;
  QStringList ids;
  // Two full pages and one label more make three pages. With 20 labels to a page, for example, the
  // loop adds 41 and the last page holds a single one.
  for (int i = 1; i <= 2 * perPage + 1; ++i) {
    LABEL_STRUCT record;
    record.SetDummy();
    // The fixed width keeps one identifier from being part of another. Without the zeros "LB-1"
    // would also be found in "LB-10", and the count of one for each identifier would fail.
    record.texts[LABEL_STRUCT::ID] = mfc::FormatString("LB-%05d", i);
    ids.append(QString::fromStdString(record.texts[LABEL_STRUCT::ID]));
    run.AddBarcodeLabel(record);
  }
  CLabelPrinter printer;
  ASSERT_TRUE(printer.PrintLabels(run, nullptr)) << printer.GetErrorText();
  EXPECT_TRUE(run.IsFinished());
  EXPECT_EQ(testsupport::PdfPageCount(printers.LabelsPdf()), 3);
  // PrintLabels titles the document with the application's name, while PrintAllLabelPages further
  // down takes the title from its argument.
  EXPECT_EQ(testsupport::PdfTitle(printers.LabelsPdf()), QString::fromStdString(GetApplicationName()));
  const QString text = testsupport::PdfText(printers.LabelsPdf());
  // Exactly one occurrence each means that no label is lost or repeated where one page ends and
  // the next begins.
  for (const QString& id : ids) EXPECT_EQ(Occurrences(text, id), 1) << id.toStdString();

  // The first page's barcodes read back in label order.
  const QImage page = testsupport::PdfPageImage(printers.LabelsPdf(), 300);
  ASSERT_FALSE(page.isNull());
  testsupport::SaveImage(page, QStringLiteral("output_label_page"));
  EXPECT_EQ(outputtest::ReadCode39(page), ids.mid(0, perPage));

  // The run printed again, by the other entry, gives the same pages.
  run.Rewind();
  ASSERT_TRUE(printer.PrintAllLabelPages(run, "Again"));
  EXPECT_EQ(testsupport::PdfPageCount(printers.LabelsPdf()), 3);
  EXPECT_EQ(testsupport::PdfTitle(printers.LabelsPdf()), QStringLiteral("Again"));
}

TEST(LabelPrinter, FailedStepsGiveTheirCodes) {
  FakePrinters printers(QStringLiteral("output_label_failures"));
  CLabelPrinter printer(outputtest::kFakeLabels);
  CLabelPrintRun run;
  LABEL_STRUCT sample;
  sample.SetDummy();
  run.AddBarcodeLabel(sample);

  // A page without a started document cannot start.
  CDC dc;
  // This attaches a printer but starts no document, which is the state the page failure below
  // needs.
  ASSERT_TRUE(printer.AttachPrinterDC(dc));
  EXPECT_FALSE(printer.AttachPrinterDC(dc)) << "a context takes one printer";
  EXPECT_EQ(printer.GetError(), CAltPrinter::kCannotDraw);
  EXPECT_FALSE(printer.PrintLabelPage(dc, run, 0));
  EXPECT_EQ(printer.GetError(), CAltPrinter::kStartPageFailed);
  EXPECT_EQ(printer.GetErrorText(), "The printer could not start the page");

  // A document whose output cannot be opened does not start.
  printers.Provider().AddPrinter(QStringLiteral("Unwritable"), QDir::tempPath() + "/no/such/folder/labels.pdf");
  CLabelPrinter unwritable("Unwritable");
  CDC other;
  DOCINFO info;
  // A new context is used because the first one already has its printer. The checks on info show
  // that the DOCINFO is filled in even though the start fails.
  EXPECT_FALSE(unwritable.StartDocument(other, info, "Labels"));
  EXPECT_EQ(unwritable.GetError(), CAltPrinter::kStartDocFailed);
  EXPECT_EQ(unwritable.GetErrorText(), "The printer could not initialize the document");
  EXPECT_EQ(info.cbSize, 20);
  EXPECT_STREQ(info.lpszDocName, "Labels");
  EXPECT_EQ(info.lpszOutput, nullptr);
  // The whole job passes through the same start of the document, so it ends with the same code as
  // the single step.
  EXPECT_FALSE(unwritable.PrintLabels(run, nullptr));
  EXPECT_EQ(unwritable.GetError(), CAltPrinter::kStartDocFailed);
}

TEST(LabelPrinter, APageThatCannotStartEndsTheJobAndItsDocument) {
  const QString pdf = testsupport::SamplesFolder() + QStringLiteral("/output_one_page_printer.pdf");
  // A file left by an earlier run could otherwise supply the one page counted at the end.
  QFile::remove(pdf);
  std::unique_ptr<CPrinterProvider> before =
      CPrinterProvider::Install(std::make_unique<outputtest::OnePagePrinterProvider>(pdf));
  CLabelPrinter printer("One Page");
  CLabelPrintRun run;
  LABEL_STRUCT sample;
  sample.SetDummy();
  // 200 labels need more than one page, so the job has to ask this printer for a second page,
  // which it refuses.
  for (int i = 0; i < 200; ++i) run.AddBarcodeLabel(sample);
  // The result is kept in a variable so that the previous provider is back in place before
  // anything is checked.
  const bool printed = printer.PrintLabels(run, nullptr);
  CPrinterProvider::Install(std::move(before));
  EXPECT_FALSE(printed);
  EXPECT_EQ(printer.GetError(), CAltPrinter::kStartPageFailed);
  EXPECT_EQ(printer.GetErrorText(), "The printer could not start the page");
  // The labels meant for the refused page are still waiting, so the run does not count as
  // finished.
  EXPECT_FALSE(run.IsFinished());
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 1) << "the first page, in a finished document";
}

TEST(LabelPrinter, TheTestPageHoldsThreeSampleLabels) {
  FakePrinters printers(QStringLiteral("output_test_page"));
  CLabelPrinter printer(outputtest::kFakeLabels);
  ASSERT_TRUE(printer.PrintTestPage()) << printer.GetErrorText();
  EXPECT_EQ(testsupport::PdfPageCount(printers.LabelsPdf()), 1);
  EXPECT_EQ(testsupport::PdfTitle(printers.LabelsPdf()), QStringLiteral("Test Print")) << "the job's name";
  EXPECT_EQ(Occurrences(testsupport::PdfText(printers.LabelsPdf()), QStringLiteral("Dummy Label")), 3);
  const QImage page = testsupport::PdfPageImage(printers.LabelsPdf(), 300);
  ASSERT_FALSE(page.isNull());
  // Labels two inches apart at 300 dpi, from the page's margin (3.5 mm).
  const int margin = static_cast<int>(std::lround(3.5 / 25.4 * 300));
  for (int label = 0; label < 3; ++label) {
    // The margin rounds from 41.3 to 41 pixels, so the crops start at 41, 641 and 1241. All three
    // labels carry the same code, and reading each crop alone proves that each one is there.
    EXPECT_EQ(outputtest::ReadCode39(page.copy(margin + label * 600, 0, 600, 600)),
              QStringList{QStringLiteral("00-0000000")})
        << label;
  }
}

TEST(AltPrinter, SnapshotsAndTheSpoolersDefault) {
  FakePrinters printers(QStringLiteral("output_printer_snapshots"));
  CLabelPrinter labels(outputtest::kFakeLabels);
  Snapshot label;
  ASSERT_TRUE(labels.CreateDCInfo(label));
  // The size is the printable area: 203 by 290 mm is an A4 sheet of 210 by 297 mm less the 3.5 mm
  // margin on each side.
  EXPECT_EQ(label.GetMMWidth(), 203);
  EXPECT_EQ(label.GetMMHeight(), 290);
  EXPECT_EQ(label.GetPixelsPerHorzInch(), 600);
  EXPECT_EQ(label.GetTechType(), "Raster printer");

  Snapshot fallback;
  // No printer object is involved here; the snapshot is taken from whichever printer is the
  // default at the time of the call.
  ASSERT_TRUE(CreateDefaultPrinterDCInfo(fallback));
  EXPECT_EQ(fallback.GetPixelsPerVertInch(), 600);
  EXPECT_EQ(GetSpoolerDefaultPrinterName(), outputtest::kFakeDefault);

  // A name longer than the first buffer comes back whole.
  const QString longName(600, QLatin1Char('P'));
  printers.Provider().AddPrinter(longName, QDir::tempPath() + "/long.pdf");
  printers.Provider().SetDefaultPrinter(longName);
  // A name cut off at the buffer's size would be shorter than 600 characters and fail this
  // comparison.
  EXPECT_EQ(GetSpoolerDefaultPrinterName(), longName.toStdString());

  printers.Provider().SetDefaultPrinter(QString());
  EXPECT_EQ(GetSpoolerDefaultPrinterName(), "");
  Snapshot none;
  EXPECT_FALSE(CreateDefaultPrinterDCInfo(none));
  // After the failure the snapshot still has the zero width it started with.
  EXPECT_EQ(none.GetMMWidth(), 0);
}

}  // namespace
