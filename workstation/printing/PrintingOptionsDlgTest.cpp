// The printing options dialog, offscreen on the fake printers: its lists and
// fields, what counts as a change, Save and what it stores, Cancel's
// question, the test print and the previews following the dialog's width;
// the label printer shown and tested where none that exists is stored; the
// PDF-file printer in both lists, the label printer on a first day without
// system printers, printing the test page into the printouts folder, and
// chosen for labels by hand beside system printers.
#include "workstation/printing/PrintingOptionsDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <cmath>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "engine/batch/BatchTestFixture.h"
#include "kabrin/PathMap.h"
#include "mfcgui/QtText.h"
#include "output/TestBarcodeReader.h"
#include "output/TestPrinters.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/WidgetImages.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/printing/DrawStatic.h"
#include "workstation/printing/Printouts.h"
#include "workstation/windowservices/DialogControls.h"

namespace {

using Dlg = CPrintingOptionsDlg;
using outputtest::FakePrinters;

// The settings every test starts from, put back at its end.
class PrintingOptionsTest : public batchtest::BatchTest {
 protected:
  // The settings sit in process-wide objects that the dialog writes to, so their present values
  // are copied before the known ones go in. The braces fill Saved in the order of its fields; a
  // field added there needs its value at the same position here.
  void SetUp() override {
    BatchTest::SetUp();
    CCNCConfig& config = CCNCConfig::GetReference();
    saved_ = {config.GetReportPrinter(), config.GetPrintFontSize(), config.GetBarcodeFontSize(),
              config.GetLabelGapHorz(),  config.GetLabelGapVert(),  config.GetLabelWidth(),
              config.GetLabelHeight(),   CApplicationSettings::GetReference().GetLabelPrinterName()};
    // The empty report printer lets a new dialog fall back on the default printer. The texts and
    // numbers expected in the tests follow from these values, for example 1.5f for the vertical
    // gap is shown as "1.5000".
    config.SetReportPrinter("");
    config.SetPrintFontSize(80);
    config.SetBarcodeFontSize(100);
    config.SetLabelGapHorz(0.0f);
    config.SetLabelGapVert(1.5f);
    config.SetLabelWidth(50.8f);
    config.SetLabelHeight(25.4f);
    CApplicationSettings::GetReference().SetLabelPrinterName(outputtest::kFakeLabels);
  }
  // Undoes what SetUp and any Save in the test wrote. This class puts its own values back before
  // the base class tears down, the reverse of the order in SetUp.
  void TearDown() override {
    CCNCConfig& config = CCNCConfig::GetReference();
    config.SetReportPrinter(saved_.reportPrinter.c_str());
    config.SetPrintFontSize(saved_.printFontSize);
    config.SetBarcodeFontSize(saved_.barcodeFontSize);
    config.SetLabelGapHorz(saved_.gapHorz);
    config.SetLabelGapVert(saved_.gapVert);
    config.SetLabelWidth(saved_.width);
    config.SetLabelHeight(saved_.height);
    CApplicationSettings::GetReference().SetLabelPrinterName(saved_.labelPrinter.c_str());
    BatchTest::TearDown();
  }

  // The result is dereferenced at once, so the dialog must have been created and the id must
  // belong to a combo box; qobject_cast gives null for a control of another class.
  QComboBox& Combo(Dlg& dialog, UINT id) { return *qobject_cast<QComboBox*>(dialog.GetDlgItem(id)); }
  QWidget& Control(Dlg& dialog, UINT id) { return *dialog.GetDlgItem(id); }
  // The user picks the item of that text.
  void Choose(Dlg& dialog, UINT id, const char* text) {
    QComboBox& list = Combo(dialog, id);
    const int index = list.findText(QString::fromLatin1(text), Qt::MatchExactly);
    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on with
    // the old selection, and the text in the message tells which item was missing.
    ASSERT_GE(index, 0) << text;
    list.setCurrentIndex(index);
    // Qt sends activated only when a user picks an item, not on setCurrentIndex, so the signal is
    // sent by hand to make this count as a user's choice.
    emit list.activated(index);
  }
  // The user types the text into the edit.
  void Type(Dlg& dialog, UINT id, const char* text) {
    // setText sends textChanged but, unlike real typing, not textEdited. The field's whole text is
    // replaced, not added to.
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(id))->setText(QString::fromLatin1(text));
  }
  // click() does nothing on a disabled button, so a test that clicks Save without a change sees no
  // effect instead of an error.
  void Click(Dlg& dialog, UINT id) { qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click(); }
  CString Selected(Dlg& dialog, UINT id) { return FromQString(Combo(dialog, id).currentText()); }
  QStringList Items(Dlg& dialog, UINT id) {
    QStringList items;
    for (int i = 0; i < Combo(dialog, id).count(); ++i) items << Combo(dialog, id).itemText(i);
    return items;
  }

  // Each test prints into files of its own (tests run side by side).
  FakePrinters printers_{QStringLiteral("output_printing_options_") +
                         QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())};

 private:
  // The printer names are kept as strings of their own, since the settings they were read from are
  // overwritten during the test.
  struct Saved {
    CString reportPrinter;
    short printFontSize, barcodeFontSize;
    float gapHorz, gapVert, width, height;
    CString labelPrinter;
  } saved_{};
};

// Nothing is picked or typed here: the expectations describe the dialog just after Create, from
// the values set in SetUp.
TEST_F(PrintingOptionsTest, ListsAndFieldsShowTheStoredSettings) {
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  testsupport::SaveGrab(dialog, QStringLiteral("output_printing_options"));

  QComboBox& reportSizes = Combo(dialog, Dlg::IDC_REPORT_FONT_SIZE);
  QComboBox& barcodeSizes = Combo(dialog, Dlg::IDC_BARCODE_FONT_SIZE);
  // The lists go up by one from the smallest size to the largest: 148 - 16 + 1 = 133 report sizes
  // and 200 - 36 + 1 = 165 barcode sizes. The stored 80 is thus at index 64 of the first list and
  // the stored 100 at index 64 of the second.
  EXPECT_EQ(reportSizes.count(), 133);
  EXPECT_EQ(reportSizes.itemText(0), QStringLiteral("16"));
  EXPECT_EQ(reportSizes.itemText(132), QStringLiteral("148"));
  EXPECT_EQ(barcodeSizes.count(), 165);
  EXPECT_EQ(barcodeSizes.itemText(0), QStringLiteral("36"));
  EXPECT_EQ(barcodeSizes.itemText(164), QStringLiteral("200"));
  EXPECT_EQ(Selected(dialog, Dlg::IDC_REPORT_FONT_SIZE), "80");
  EXPECT_EQ(Selected(dialog, Dlg::IDC_BARCODE_FONT_SIZE), "100");
  EXPECT_EQ(dialog.GetReportPreview()->GetReportFontSize(), 80);
  EXPECT_EQ(dialog.GetReportPreview()->GetBarcodeFontSize(), 100);

  const QStringList printers{"Fake Default", "Fake Labels", "Fake Report"};
  QComboBox& labelPrinters = Combo(dialog, Dlg::IDC_LABEL_PRINTER);
  QComboBox& reportPrinters = Combo(dialog, Dlg::IDC_REPORT_PRINTER);
  // Three printers and the empty entry make four, so item i + 1 of the label list corresponds to
  // item i of the report list.
  ASSERT_EQ(labelPrinters.count(), 4);
  EXPECT_EQ(labelPrinters.itemText(0), QString()) << "the label list starts with an empty entry";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(labelPrinters.itemText(i + 1), printers[i]);
    EXPECT_EQ(reportPrinters.itemText(i), printers[i]);
  }
  EXPECT_EQ(Selected(dialog, Dlg::IDC_LABEL_PRINTER), "Fake Labels");
  // No report printer stored: the default printer is taken and stored.
  EXPECT_EQ(Selected(dialog, Dlg::IDC_REPORT_PRINTER), "Fake Default");
  // Create alone writes this setting, before any Save, and the dialog still counts as unmodified
  // further down.
  EXPECT_EQ(CCNCConfig::GetReference().GetReportPrinter(), "Fake Default");

  // 50.8 has no exact float form; rounding to four decimals hides the difference and gives
  // 50.8000.
  EXPECT_EQ(GetText(dialog, Dlg::IDC_LABEL_WIDTH), "50.8000");
  EXPECT_EQ(GetText(dialog, Dlg::IDC_LABEL_HEIGHT), "25.4000");
  EXPECT_EQ(GetText(dialog, Dlg::IDC_GAP_VERT), "1.5000");
  EXPECT_EQ(GetText(dialog, Dlg::IDC_GAP_HORZ), "0.0000");
  EXPECT_FALSE(dialog.IsModified());
  EXPECT_FALSE(Control(dialog, Dlg::IDC_SAVE).isEnabled());
  EXPECT_TRUE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());
}

// Runs the dialog where the C library's decimal sign is a comma. Fields must still be written and
// read with a point, and compared as numbers instead of as texts.
TEST_F(PrintingOptionsTest, ANumberTypedAsStoredIsNoChangeWhateverTheLocale) {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale may return a pointer to storage that its next call overwrites, so the name is copied
  // before the locale is switched.
  const CString previous = before != nullptr ? before : "C";
  // The switch comes before the dialog is made, so that filling the fields in Create runs under
  // the German locale too.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  EXPECT_EQ(GetText(dialog, Dlg::IDC_LABEL_WIDTH), "50.8000");
  struct Case {
    const char* typed;
    bool changed;
  };
  // A reading that followed the locale would turn the results around: "50,8" would equal the
  // stored 50.8, and "50.80" would stop at the point and give 50. The last case types the stored
  // text again, so the checks after the loop start from a dialog without changes.
  for (const Case c : {Case{"50.80", false}, Case{"50.8", false}, Case{"50,8", true}, Case{"50.81", true},
                       Case{"50.8000", false}}) {
    Type(dialog, Dlg::IDC_LABEL_WIDTH, c.typed);
    EXPECT_EQ(dialog.IsModified(), c.changed) << c.typed;
    EXPECT_EQ(Control(dialog, Dlg::IDC_SAVE).isEnabled(), c.changed) << c.typed;
    EXPECT_EQ(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled(), !c.changed)
        << c.typed << ": Print Test waits while the label fields differ";
  }
  // A new label printer is a label change too; a font size is not.
  Choose(dialog, Dlg::IDC_LABEL_PRINTER, "Fake Default");
  // Nothing was printed or saved in between: picking the other printer is enough to hold back
  // Print Test, and picking the stored one again lifts that, because the present choice is what
  // counts and not that the list was touched.
  EXPECT_FALSE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());
  Choose(dialog, Dlg::IDC_LABEL_PRINTER, "Fake Labels");
  Choose(dialog, Dlg::IDC_REPORT_FONT_SIZE, "90");
  // The label values equal the stored ones again, so Print Test is enabled, while the font size
  // alone keeps Save enabled.
  EXPECT_TRUE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());
  EXPECT_TRUE(Control(dialog, Dlg::IDC_SAVE).isEnabled());
  // The preview takes a picked size at once, without waiting for Save.
  EXPECT_EQ(dialog.GetReportPreview()->GetReportFontSize(), 90);
  // The locale belongs to the whole process, so it has to go back before another test formats or
  // reads numbers.
  std::setlocale(LC_NUMERIC, previous.c_str());
}

// Follows the values along three ways out of the dialog: the settings in memory, a record read
// afresh, and the fields of a second dialog.
TEST_F(PrintingOptionsTest, SaveStoresEveryValueAndTheyReadBack) {
  testsupport::MessageBoxScript script;
  {
    Dlg dialog;
    ASSERT_TRUE(dialog.Create(Dlg::IDD));
    // Each value differs from the one the dialog started with, since a value that Save skipped
    // would otherwise go unnoticed. The vertical gap goes from 1.5 to 0, which also shows that a
    // zero is stored like any other number.
    Choose(dialog, Dlg::IDC_REPORT_FONT_SIZE, "90");
    Choose(dialog, Dlg::IDC_BARCODE_FONT_SIZE, "120");
    Choose(dialog, Dlg::IDC_REPORT_PRINTER, "Fake Report");
    Choose(dialog, Dlg::IDC_LABEL_PRINTER, "Fake Default");
    Type(dialog, Dlg::IDC_LABEL_WIDTH, "60.5");
    Type(dialog, Dlg::IDC_GAP_HORZ, "2.54");
    Type(dialog, Dlg::IDC_GAP_VERT, "0");
    Type(dialog, Dlg::IDC_LABEL_HEIGHT, "30");
    // Grabbing the preview makes it paint, and painting creates its picture. Without a picture
    // beforehand, the null check after Save would prove nothing.
    testsupport::Grab(*dialog.GetLabelPreview());
    ASSERT_NE(dialog.GetLabelPreview()->GetPicture(), nullptr);
    Click(dialog, Dlg::IDC_SAVE);
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_FALSE(Control(dialog, Dlg::IDC_SAVE).isEnabled());
    EXPECT_TRUE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());
    EXPECT_EQ(dialog.GetLabelPreview()->GetPicture(), nullptr) << "redrawn with the new geometry";
  }
  // What the record holds, and what a record read from the folder holds.
  outputtest::TestCNCConfig stored;
  // The casts give both pointers one type, which the braced list needs. The second record is made
  // only after Save, so it can hold the new values only if they were written out.
  for (const CCNCConfig* config : {static_cast<const CCNCConfig*>(&CCNCConfig::GetReference()),
                                  static_cast<const CCNCConfig*>(&stored)}) {
    EXPECT_EQ(config->GetPrintFontSize(), 90);
    EXPECT_EQ(config->GetBarcodeFontSize(), 120);
    EXPECT_EQ(config->GetReportPrinter(), "Fake Report");
    // The numbers were converted from typed text, so they are compared within float rounding and
    // not bit for bit.
    EXPECT_FLOAT_EQ(config->GetLabelWidth(), 60.5f);
    EXPECT_FLOAT_EQ(config->GetLabelGapHorz(), 2.54f);
    EXPECT_FLOAT_EQ(config->GetLabelGapVert(), 0.0f);
    EXPECT_FLOAT_EQ(config->GetLabelHeight(), 30.0f);
  }
  // The label printer is kept in the application settings and not in the configuration record, so
  // it is checked once, outside the loop.
  EXPECT_EQ(CApplicationSettings::GetReference().GetLabelPrinterName(), "Fake Default");
  // A new dialog shows them.
  Dlg again;
  ASSERT_TRUE(again.Create(Dlg::IDD));
  EXPECT_EQ(Selected(again, Dlg::IDC_REPORT_FONT_SIZE), "90");
  EXPECT_EQ(Selected(again, Dlg::IDC_BARCODE_FONT_SIZE), "120");
  EXPECT_EQ(Selected(again, Dlg::IDC_REPORT_PRINTER), "Fake Report");
  EXPECT_EQ(Selected(again, Dlg::IDC_LABEL_PRINTER), "Fake Default");
  EXPECT_EQ(GetText(again, Dlg::IDC_LABEL_WIDTH), "60.5000");
  EXPECT_EQ(GetText(again, Dlg::IDC_GAP_HORZ), "2.5400");
  EXPECT_FALSE(again.IsModified());
}

// Save treats the values one by one: the empty printer is refused while the label width typed
// beside it is stored.
TEST_F(PrintingOptionsTest, SavingTheEmptyLabelPrinterSaysSoAndKeepsTheOldOne) {
  testsupport::MessageBoxScript script;
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  Choose(dialog, Dlg::IDC_LABEL_PRINTER, "");
  // A second change is needed to tell a Save that leaves out only the printer from one that stops
  // altogether.
  Type(dialog, Dlg::IDC_LABEL_WIDTH, "55");
  Click(dialog, Dlg::IDC_SAVE);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Select a valid Printer");
  EXPECT_EQ(script.Shown()[0].caption, "Invalid Entry");
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(CApplicationSettings::GetReference().GetLabelPrinterName(), outputtest::kFakeLabels);
  EXPECT_EQ(Selected(dialog, Dlg::IDC_LABEL_PRINTER), outputtest::kFakeLabels) << "the stored printer again";
  EXPECT_FLOAT_EQ(CCNCConfig::GetReference().GetLabelWidth(), 55.0f) << "the rest is saved";
}

TEST_F(PrintingOptionsTest, ASaveThatCannotBeWrittenSaysSo) {
  testsupport::MessageBoxScript script;
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  // A file where the configuration folder would be.
  CCNCConfig::SetConfigFolder("c:\\blocked\\config\\");
  // The mapped root has to exist first; otherwise the file below it could not be made, and the
  // configuration folder would not be blocked.
  std::filesystem::create_directories(kabrin::MapPath("c:\\"));
  // The unnamed stream is closed at the end of this statement, so the file is in place before
  // Save. With "blocked" being a file, no folder "config" can be made under it.
  std::ofstream(kabrin::MapPath("c:\\blocked")) << "a file, not a folder";
  Type(dialog, Dlg::IDC_LABEL_HEIGHT, "20");
  Click(dialog, Dlg::IDC_SAVE);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Error updating Settings");
  EXPECT_EQ(script.Shown()[0].caption, "Database Error");
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(PrintingOptionsTest, CancelAsksOnlyWhileSomethingIsUnsaved) {
  // The answers are used in order: the first question gets No, the second Yes. Both belong to the
  // middle dialog, as the first and the last one close without asking.
  testsupport::MessageBoxScript script({IDNO, IDYES});
  {
    Dlg dialog;
    ASSERT_TRUE(dialog.Create(Dlg::IDD));
    // A dialog that was never shown is not visible either, so without show() the check after
    // reject() would hold whatever reject() did.
    dialog.show();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible()) << "nothing changed: closed at once";
    EXPECT_TRUE(script.Shown().empty());
  }
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  dialog.show();
  Type(dialog, Dlg::IDC_GAP_VERT, "3");
  dialog.reject();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Settings have not been saved ... close anyway?");
  EXPECT_EQ(script.Shown()[0].caption, "Configuration");
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_TRUE(dialog.isVisible()) << "No keeps it open";
  dialog.accept();  // Enter or OK does nothing
  EXPECT_TRUE(dialog.isVisible());
  // The earlier No is not remembered: a second Cancel asks again and takes the second answer.
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible()) << "Yes closes it";
  EXPECT_FLOAT_EQ(CCNCConfig::GetReference().GetLabelGapVert(), 1.5f) << "nothing stored";

  // After Save, Cancel closes at once.
  Dlg saved;
  ASSERT_TRUE(saved.Create(Dlg::IDD));
  saved.show();
  Type(saved, Dlg::IDC_GAP_VERT, "3");
  Click(saved, Dlg::IDC_SAVE);
  saved.reject();
  EXPECT_FALSE(saved.isVisible());
  // Still the two questions from before: neither this Save nor the Cancel after it opened a box.
  EXPECT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.UnansweredQuestions(), 0);
}

// Goes through four situations with one script, so the count of boxes runs on from one to the
// next. Each situation has a dialog of its own, created after the settings and printers it needs
// are in place.
TEST_F(PrintingOptionsTest, PrintTestPrintsThreeSampleLabelsOrSaysWhyNot) {
  testsupport::MessageBoxScript script;
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  Click(dialog, Dlg::IDC_PRINT_TEST);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Printing request sent successfully");
  EXPECT_EQ(script.Shown()[0].caption, "Print Labels");
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_ICONINFORMATION));
  // The three labels share one page, so a page count of 1 and a text count of 3 belong together.
  EXPECT_EQ(testsupport::PdfPageCount(printers_.LabelsPdf()), 1);
  EXPECT_EQ(testsupport::PdfText(printers_.LabelsPdf()).count(QStringLiteral("Dummy Label")), 3);

  // A label printer whose document cannot start.
  printers_.Provider().AddPrinter(QStringLiteral("Unwritable"), QDir::tempPath() + "/no/such/folder/labels.pdf");
  CApplicationSettings::GetReference().SetLabelPrinterName("Unwritable");
  Dlg unwritable;
  ASSERT_TRUE(unwritable.Create(Dlg::IDD));
  Click(unwritable, Dlg::IDC_PRINT_TEST);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].text, "The printer could not initialize the document");
  EXPECT_EQ(script.Shown()[1].caption, "Print Labels");

  // None stored, or the stored one gone: labels go to the default printer,
  // which the list shows and the test prints on.
  for (const char* stored : {"", "Gone"}) {
    CApplicationSettings::GetReference().SetLabelPrinterName(stored);
    // Removes the output of the pass before, so that the three labels counted below come from this
    // pass. On the first pass there may be no file, and then remove() just returns false.
    QFile::remove(printers_.DefaultPdf());
    Dlg fallback;
    ASSERT_TRUE(fallback.Create(Dlg::IDD));
    EXPECT_EQ(Selected(fallback, Dlg::IDC_LABEL_PRINTER), outputtest::kFakeDefault) << stored;
    // The list shows a printer other than the stored name, yet this is no change by the user. If
    // it counted as one, Print Test would be disabled, since it waits for unsaved label values.
    EXPECT_FALSE(fallback.IsModified()) << stored;
    ASSERT_TRUE(Control(fallback, Dlg::IDC_PRINT_TEST).isEnabled()) << stored;
    Click(fallback, Dlg::IDC_PRINT_TEST);
    EXPECT_EQ(script.Shown().back().text, "Printing request sent successfully") << stored;
    EXPECT_EQ(testsupport::PdfText(printers_.DefaultPdf()).count(QStringLiteral("Dummy Label")), 3) << stored;
  }

  // Without any printer there is nothing to test.
  printers_.Provider().SetDefaultPrinter(QString());
  CApplicationSettings::GetReference().SetLabelPrinterName("");
  Dlg none;
  ASSERT_TRUE(none.Create(Dlg::IDD));
  EXPECT_FALSE(Control(none, Dlg::IDC_PRINT_TEST).isEnabled());
  // Index -1 means that no entry is selected at all, which differs from the empty entry at index
  // 0.
  EXPECT_EQ(Combo(none, Dlg::IDC_LABEL_PRINTER).currentIndex(), -1);
}

TEST_F(PrintingOptionsTest, ThePreviewsTakeTheDialogsWidthAndAreDrawnAgain) {
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  // Layout and pictures are only dependable once the dialog is on screen and painted, so it is
  // shown and grabbed before anything is measured.
  testsupport::ShowAndExpose(dialog);
  testsupport::Grab(dialog);
  const QWidget& reportPreview = *dialog.GetReportPreview();
  const int left = reportPreview.x();
  const int before = reportPreview.width();
  // The preview keeps the same margin on both sides. With a left edge at 10 in a dialog 400 wide
  // it is 380 wide; 200 more for the dialog gives 580, so the whole gain goes to the preview.
  EXPECT_EQ(before, dialog.width() - 2 * left);
  ASSERT_NE(dialog.GetReportPreview()->GetPicture(), nullptr);

  dialog.resize(dialog.width() + 200, dialog.height());
  // Lets pending resize and paint events run before the controls are measured.
  QApplication::processEvents();
  for (const UINT id : {Dlg::IDC_REPORT_PREVIEW, Dlg::IDC_LABEL_PREVIEW, Dlg::IDC_LABEL_PRINTER,
                        Dlg::IDC_REPORT_SEPARATOR, Dlg::IDC_LABEL_SEPARATOR}) {
    const QWidget& control = Control(dialog, id);
    EXPECT_EQ(control.width(), dialog.width() - 2 * control.x()) << id;
  }
  EXPECT_EQ(reportPreview.width(), before + 200);
  const QWidget& save = Control(dialog, Dlg::IDC_SAVE);
  // Save keeps its width and is centred. The division drops a half unit, so with an odd remainder
  // the right side is one unit wider.
  EXPECT_EQ(save.x(), (dialog.width() - save.width()) / 2);
  testsupport::SaveGrab(dialog, QStringLiteral("output_printing_options_wider"));
  ASSERT_NE(dialog.GetReportPreview()->GetPicture(), nullptr);
  ASSERT_NE(dialog.GetLabelPreview()->GetPicture(), nullptr);
  EXPECT_EQ(dialog.GetReportPreview()->GetPicture()->GetSize().cx, before + 200) << "drawn again at the new width";
  EXPECT_EQ(dialog.GetLabelPreview()->GetPicture()->GetSize().cx, dialog.GetLabelPreview()->width());
  // The report preview is scaled by the screen's over the default printer's dpi.
  const double screen = std::lround(dialog.screen()->logicalDotsPerInchY());
  // On a screen of 96 dpi the expected scale is 96 / 600 = 0.16. The screen's value is rounded to
  // a whole number first, as a fractional dpi would give a slightly different quotient.
  EXPECT_DOUBLE_EQ(dialog.GetReportPreview()->GetPrinterScale(), screen / 600.0);
}

constexpr const char* kPdfFile = CPdfFileAddedProvider::kPdfFilePrinterName;

// A first day: no system printer and nothing chosen by hand.
TEST_F(PrintingOptionsTest, WithoutSystemPrintersThePdfFilePrinterIsTheChoiceAndTheTestPrintAFile) {
  // An empty provider plays a system without printers and takes the place of the fake ones. It is
  // declared before the dialogs and so destroyed after them, which keeps these printers installed
  // as long as a dialog can use them.
  const CPrintoutPrinters printouts(std::make_unique<CPdfPrinterProvider>());
  // SetUp stored a label printer; it is cleared to get the state in which nothing was ever chosen.
  CApplicationSettings::GetReference().SetLabelPrinterName("");
  testsupport::MessageBoxScript script;
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  EXPECT_EQ(Items(dialog, Dlg::IDC_REPORT_PRINTER), QStringList{kPdfFile});
  EXPECT_EQ(Items(dialog, Dlg::IDC_LABEL_PRINTER), QStringList({QString(), kPdfFile}));
  EXPECT_EQ(Selected(dialog, Dlg::IDC_REPORT_PRINTER), kPdfFile) << "the default printer";
  EXPECT_EQ(CCNCConfig::GetReference().GetReportPrinter(), kPdfFile);
  EXPECT_EQ(Selected(dialog, Dlg::IDC_LABEL_PRINTER), kPdfFile) << "labels go to the default printer too";
  EXPECT_FALSE(dialog.IsModified());
  ASSERT_TRUE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());

  // The test page goes to a new file of the printouts folder named after
  // the job, and the user is told its full path before the request is
  // confirmed.
  Click(dialog, Dlg::IDC_PRINT_TEST);
  const QStringList files = QDir(PrintoutFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
  // The folder must hold no PDF from elsewhere, since the only file found is taken for the test
  // print.
  ASSERT_EQ(files.size(), 1);
  // The test cannot know the second in which printing began, so it matches the form of the name:
  // the date as four, two and two digits, then the time as three pairs.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Test_Print_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.pdf$"))
                  .match(files[0])
                  .hasMatch())
      << files[0].toStdString();
  const QString pdf = PrintoutFolder() + QLatin1Char('/') + files[0];
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "The printout was saved as " + FromQString(pdf));
  EXPECT_EQ(script.Shown()[0].caption, "PDF Printout");
  EXPECT_EQ(script.Shown()[1].text, "Printing request sent successfully");
  const QImage page = testsupport::PdfPageImage(pdf, 300);
  ASSERT_FALSE(page.isNull());
  testsupport::SaveImage(page, QStringLiteral("printout_test_print_page1"));
  // Three sample labels two inches apart from the quarter-inch margin.
  for (int label = 0; label < 3; ++label) {
    // At 300 dpi the quarter-inch margin is 75 pixels and two inches are 600, so the labels are
    // cut out at x = 75, 675 and 1275. Each square holds one label, and exactly one code must be
    // read from it.
    EXPECT_EQ(outputtest::ReadCode39(page.copy(75 + label * 600, 0, 600, 600)), QStringList{QStringLiteral("00-0000000")})
        << label;
  }

  // Saving other values stores no label printer: labels keep following the
  // default printer.
  Type(dialog, Dlg::IDC_LABEL_WIDTH, "55");
  Click(dialog, Dlg::IDC_SAVE);
  // No box is added, unlike when the user picks the empty entry: here the list shows the default
  // printer, although the stored name is empty.
  EXPECT_EQ(script.Shown().size(), 2u);
  // A printer shown only as a fallback is not stored as a choice. Storing it would tie labels to
  // the PDF file even after a system printer is added.
  EXPECT_EQ(CApplicationSettings::GetReference().GetLabelPrinterName(), "");
  EXPECT_TRUE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());
  Dlg later;
  ASSERT_TRUE(later.Create(Dlg::IDD));
  EXPECT_EQ(Selected(later, Dlg::IDC_LABEL_PRINTER), kPdfFile);
}

TEST_F(PrintingOptionsTest, WithSystemPrintersThePdfFilePrinterOnlyComesLast) {
  // The provider is filled first because its ownership moves into the installer below, which
  // leaves this pointer empty.
  auto system = std::make_unique<CPdfPrinterProvider>();
  system->AddPrinter(QStringLiteral("Office"), QStringLiteral("/dev/null"));
  // This is the name SetUp stored for labels, so the label list finds it among the system's
  // printers and needs no fallback.
  system->AddPrinter(QString::fromLatin1(outputtest::kFakeLabels), QStringLiteral("/dev/null"));
  const CPrintoutPrinters printouts(std::move(system));
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  const QStringList printers{"Office", outputtest::kFakeLabels, kPdfFile};
  EXPECT_EQ(Items(dialog, Dlg::IDC_REPORT_PRINTER), printers);
  EXPECT_EQ(Items(dialog, Dlg::IDC_LABEL_PRINTER), QStringList{QString()} + printers);
  EXPECT_EQ(Selected(dialog, Dlg::IDC_REPORT_PRINTER), "Office") << "the system's default printer";
  EXPECT_EQ(Selected(dialog, Dlg::IDC_LABEL_PRINTER), outputtest::kFakeLabels);

  // The PDF-file printer chosen for labels by hand is stored and shown again.
  testsupport::MessageBoxScript script;
  Choose(dialog, Dlg::IDC_LABEL_PRINTER, kPdfFile);
  // Print Test waits until the newly picked printer is saved; after Save it is enabled again
  // below.
  EXPECT_FALSE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());
  Click(dialog, Dlg::IDC_SAVE);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(CApplicationSettings::GetReference().GetLabelPrinterName(), kPdfFile);
  EXPECT_TRUE(Control(dialog, Dlg::IDC_PRINT_TEST).isEnabled());
  Dlg later;
  ASSERT_TRUE(later.Create(Dlg::IDD));
  // The system's default is Office, so the PDF-file printer can appear here only because its name
  // was stored.
  EXPECT_EQ(Selected(later, Dlg::IDC_LABEL_PRINTER), kPdfFile);
}

}  // namespace
