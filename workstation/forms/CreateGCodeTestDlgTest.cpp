/*
 * Drives the G-code test dialog through its own controls and checks the list of program lines, the
 * bytes of the saved files and the messages shown. Every test starts from a new dialog holding
 * only its three header lines and a temporary folder for the files. Moves are typed and inserted,
 * then saved through a file prompt that a scoped answerer replies to. The answerer and the message
 * box script must exist before the click that opens a prompt or a message. A derived dialog lets
 * one test play a close that fails.
 */
#include "workstation/forms/CreateGCodeTestDlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "kabrin/PathMap.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "workstation/forms/FormsTestFixture.h"
#include "workstation/windowservices/Prompts.h"

namespace {

using Dlg = CCreateGCodeTestDlg;
using formstest::Click;
using formstest::Type;

// The dialog whose saves can meet a disk that refuses the program only when
// the file is closed, as a network disk over its quota does: the file is
// closed, and the close reports that not everything fitted.
class RefusingAtCloseDlg : public CCreateGCodeTestDlg {
 public:
  // Off by default, so the saves of the other tests get the result of the real close.
  bool refuseAtClose = false;

 protected:
  // The real close runs first, so the file is released even when a refusal is played. errno is set
  // after it, because the close may change errno itself; EOF is how fclose reports a failure.
  int CloseProgramFile(std::FILE* file) override {
    const int closed = CCreateGCodeTestDlg::CloseProgramFile(file);
    if (!refuseAtClose) return closed;
    errno = EDQUOT;
    return EOF;
  }
};

class GCodeTestDlgTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works on a dialog that
  // was not created.
  void SetUp() override { ASSERT_TRUE(dlg_.Create(Dlg::IDD)); }

  // Copies the texts in row order, so that a test can compare the whole list at once.
  std::vector<QString> Lines() const {
    std::vector<QString> lines;
    for (int i = 0; i < dlg_.Lines().count(); ++i) lines.push_back(dlg_.Lines().item(i)->text());
    return lines;
  }
  // An empty string leaves that word out of the line: Move("", "", "5", "") gives a line with Z
  // alone.
  void Move(const char* x, const char* y, const char* z, const char* feed) {
    Type(dlg_, Dlg::IDC_X, x);
    Type(dlg_, Dlg::IDC_Y, y);
    Type(dlg_, Dlg::IDC_Z, z);
    Type(dlg_, Dlg::IDC_FEED, feed);
  }
  // Clears first, so that exactly the given rows are selected. The rows must exist: item() answers
  // null for a row outside the list.
  void Select(std::initializer_list<int> indexes) {
    dlg_.Lines().clearSelection();
    for (int index : indexes) dlg_.Lines().item(index)->setSelected(true);
  }
  // Inserts the three moves of the saved program: a feed move of X and Y,
  // a rapid move of Z alone and a feed-only line.
  void InsertProgram() {
    Move("10", "5", "", "1000");
    Click(dlg_, Dlg::IDC_INSERT);
    // Switches to rapid motion for the Z line; the box must be off when InsertProgram starts.
    Click(dlg_, Dlg::IDC_G0_MOTION);
    Move("", "", "5", "");
    Click(dlg_, Dlg::IDC_INSERT);
    // Back to feed motion. The feed-only line needs it, as a rapid move takes no feed, and it
    // leaves the box as it was found, so InsertProgram can run again.
    Click(dlg_, Dlg::IDC_G0_MOTION);
    Move("", "", "", "500");
    Click(dlg_, Dlg::IDC_INSERT);
  }

  testsupport::TempDataRoot root_;
  RefusingAtCloseDlg dlg_;
};

// The header lines have one space after their number, the inserted lines two. Coordinates and
// feeds get three decimals, and a line with a feed alone carries no G word.
constexpr const char* kProgramFile =
    "N0 G21 G40 G49\r\n"
    "N1 G50 G80\r\n"
    "N2 G90 G94\r\n"
    "N3  G1  X10.000 Y5.000  F1000.000\r\n"
    "N4  G0  Z5.000\r\n"
    "N5  F500.000\r\n";

TEST_F(GCodeTestDlgTest, SavesTheProgramWithCarriageReturnsInEveryLocale) {
  for (bool decimalComma : {false, true}) {
    // Lives until the end of the pass, so inserting, reading the record and saving all happen
    // under the comma locale.
    std::unique_ptr<formstest::DecimalCommaLocale> locale;
    if (decimalComma) {
      locale = std::make_unique<formstest::DecimalCommaLocale>();
      ASSERT_TRUE(locale->Active()) << "the de_DE.UTF-8 locale is not installed (scripts/install-deps makes it)";
    }
    // Drops the moves of the pass before; otherwise the second program would be appended to the
    // first and numbered from N6.
    Click(dlg_, Dlg::IDC_CLEAR_ALL);
    InsertProgram();
    // The record is the line without its number: row 3 reads "N3  G1  X10.000 Y5.000  F1000.000"
    // in the list.
    EXPECT_EQ(dlg_.GetLineRecord(3), "G1  X10.000 Y5.000  F1000.000");
    EXPECT_EQ(dlg_.GetLineRecord(0), "") << "header lines carry no record";

    // The answer has no extension, and the dialog is expected to add it: "/point" is saved as
    // "/point.nc".
    const std::string path = root_.Path() + (decimalComma ? "/comma" : "/point");
    CScopedPromptAnswerer answerer([&](const PromptRequest& request) -> std::optional<CString> {
      EXPECT_EQ(request.kind, PromptRequest::Kind::kSaveFile);
      EXPECT_EQ(request.filters, QStringList{QStringLiteral("CNC text file (*.nc)")});
      return CString(path);
    });
    Click(dlg_, Dlg::IDC_SAVE_AS);
    EXPECT_EQ(dlg_.GetFilePath(), path + ".nc");
    EXPECT_EQ(formstest::ReadBytes(path + ".nc"), kProgramFile) << (decimalComma ? "decimal comma" : "C");
  }
  // Keeps the file of the point pass as a sample. Without overwrite_existing, copy_file would
  // throw once an earlier run had left its copy there.
  std::filesystem::copy_file(root_.Path() + "/point.nc", (testsupport::SamplesFolder() + "/forms_gcode_test.nc").toStdString(),
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(GCodeTestDlgTest, SaveWritesTheRememberedFileAndReportsOneItCannotOpen) {
  const std::string path = root_.Path() + "/test.nc";
  int prompts = 0;
  CScopedPromptAnswerer answerer([&](const PromptRequest&) -> std::optional<CString> {
    ++prompts;
    return CString(path);
  });
  Click(dlg_, Dlg::IDC_SAVE);  // no file yet: as Save As
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(formstest::ReadBytes(path), "N0 G21 G40 G49\r\nN1 G50 G80\r\nN2 G90 G94\r\n");
  Move("1", "", "", "");
  Click(dlg_, Dlg::IDC_INSERT);
  Click(dlg_, Dlg::IDC_SAVE);
  EXPECT_EQ(prompts, 1) << "the remembered file is overwritten without asking";
  EXPECT_EQ(formstest::ReadBytes(path), "N0 G21 G40 G49\r\nN1 G50 G80\r\nN2 G90 G94\r\nN3  G1  X1.000\r\n");

  // The path is still remembered, so Save goes straight to it. A folder cannot be opened for
  // writing whatever rights the test runs with, which a read-only file would not ensure.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);  // a folder in the file's place
  testsupport::MessageBoxScript script;
  Click(dlg_, Dlg::IDC_SAVE);
  formstest::ExpectOneMessage(script, "Error opening " + path, "File Error", 16);
  EXPECT_EQ(dlg_.Lines().count(), 4) << "the list is kept";
}

// A disk that fills up while the program is written (the file stands for
// /dev/full) and one that takes every byte but refuses them when the file is
// closed: Save As and Save say so, as the batch saves say it, and the list
// is kept.
TEST_F(GCodeTestDlgTest, SaveAndSaveAsReportAProgramThatDidNotReachTheDisk) {
  InsertProgram();
  for (bool atClose : {false, true}) {
    SCOPED_TRACE(atClose ? "refused at close" : "full while written");
    const std::string path = root_.Path() + (atClose ? "/quota.nc" : "/full.nc");
    // Writing to /dev/full fails for lack of space, and the link gives it a path ending in ".nc".
    // With buffered output, so short a program may meet the error only when the buffer is flushed.
    if (!atClose) std::filesystem::create_symlink("/dev/full", path);
    dlg_.refuseAtClose = atClose;
    CScopedPromptAnswerer answerer([&](const PromptRequest&) -> std::optional<CString> { return CString(path); });
    // Save As comes first because it sets the path that Save then reuses; the path is kept
    // although the write failed.
    for (UINT button : {Dlg::IDC_SAVE_AS, Dlg::IDC_SAVE}) {
      testsupport::MessageBoxScript script;
      Click(dlg_, button);
      formstest::ExpectOneMessage(script, "Error Saving File " + path, "File Error", 16);
      EXPECT_EQ(dlg_.GetFilePath(), path);
      EXPECT_EQ(dlg_.Lines().count(), 6) << "the list is kept";
    }
  }
}

TEST_F(GCodeTestDlgTest, InsertNeedsAnAxisOrAFeedOfAFeedMove) {
  testsupport::MessageBoxScript script;
  Click(dlg_, Dlg::IDC_INSERT);
  Click(dlg_, Dlg::IDC_G0_MOTION);
  EXPECT_FALSE(formstest::Enabled(dlg_, Dlg::IDC_FEED));
  // The test fills the edit although it is disabled, so Insert has to ignore its text and cannot
  // count on finding it empty.
  Type(dlg_, Dlg::IDC_FEED, "500");
  Click(dlg_, Dlg::IDC_INSERT);  // a rapid move takes no feed
  ASSERT_EQ(script.Shown().size(), 2u);
  for (const MessageBoxRequest& shown : script.Shown()) {
    EXPECT_EQ(shown.text, "At least one Axis must have a numeric entry");
    EXPECT_EQ(shown.caption, "Invalid Entry");
    EXPECT_EQ(shown.style, 16u);
  }
  EXPECT_EQ(dlg_.Lines().count(), 3);
  Click(dlg_, Dlg::IDC_G0_MOTION);
  EXPECT_TRUE(formstest::Enabled(dlg_, Dlg::IDC_FEED));
}

// A new line's number is the count of rows at that moment, and removing a line renumbers nothing,
// so a number can occur twice.
TEST_F(GCodeTestDlgTest, RemoveKeepsHeaderLinesAndLinesAreNumberedByTheirCount) {
  for (const char* x : {"1", "2", "3", "4"}) {
    Move(x, "", "", "");
    Click(dlg_, Dlg::IDC_INSERT);
  }
  {
    Select({0, 2});
    testsupport::MessageBoxScript script;
    Click(dlg_, Dlg::IDC_REMOVE);
    formstest::ExpectOneMessage(script, "Selections not deleted\n\n0\n2\n", "Attention", 64);
    EXPECT_EQ(dlg_.Lines().count(), 7);
  }
  // Row 3 is "N3  G1  X1.000". Without it six rows are left, so the X5 line becomes a second N6.
  Select({3});
  Click(dlg_, Dlg::IDC_REMOVE);
  Move("5", "", "", "");
  Click(dlg_, Dlg::IDC_INSERT);
  EXPECT_EQ(Lines(), (std::vector<QString>{"N0 G21 G40 G49", "N1 G50 G80", "N2 G90 G94", "N4  G1  X2.000",
                                           "N5  G1  X3.000", "N6  G1  X4.000", "N6  G1  X5.000"}));

  // Copy appends the selected program lines; selected header lines are skipped.
  Select({1, 3, 5});
  Click(dlg_, Dlg::IDC_COPY);
  EXPECT_EQ(Lines().back(), "N8  G1  X4.000");
  EXPECT_EQ(Lines()[7], "N7  G1  X2.000");
  EXPECT_EQ(dlg_.GetLineRecord(8), "G1  X4.000");
  EXPECT_TRUE(dlg_.Lines().item(3)->isSelected()) << "the originals stay selected";
}

// The choice swaps G21 and G20 in row 0, while the 2.5 already inserted stays X2.500 and is not
// converted.
TEST_F(GCodeTestDlgTest, UnitsReplaceOnlyTheHeader) {
  Move("2.5", "", "", "");
  Click(dlg_, Dlg::IDC_INSERT);
  formstest::ChooseText(dlg_, Dlg::IDC_UNITS, "INCHES");
  EXPECT_EQ(Lines(), (std::vector<QString>{"N0 G20 G40 G49", "N1 G50 G80", "N2 G90 G94", "N3  G1  X2.500"}));
  EXPECT_EQ(GetText(dlg_, Dlg::IDC_FEED_UNIT), "in\\min");
  EXPECT_EQ(GetText(dlg_, Dlg::IDC_HEADER_WORDS), "G20 G40 G49G50 G80G90 G94");
  formstest::ChooseText(dlg_, Dlg::IDC_UNITS, "MM");
  EXPECT_EQ(GetText(dlg_, Dlg::IDC_FEED_UNIT), "mm\\min");
  EXPECT_EQ(GetText(dlg_, Dlg::IDC_HEADER_WORDS), "G21 G40 G49G50 G80G90 G94");
  Click(dlg_, Dlg::IDC_CLEAR_ALL);
  EXPECT_EQ(Lines(), (std::vector<QString>{"N0 G21 G40 G49", "N1 G50 G80", "N2 G90 G94"}));
}

TEST_F(GCodeTestDlgTest, SaveAsAndSaveWriteThePickedPathAsItStands) {
  // The dialog answers "out/..\saved.nc": the file "..\saved.nc" in "out",
  // never "saved.nc" one folder up.
  std::filesystem::create_directories(root_.Path() + "/out");
  // The backslash is an ordinary character of a file name here. Turned into a slash, the path
  // would lead to "saved.nc" in the root, which the last check rules out.
  const std::string picked = root_.Path() + "/out/..\\saved.nc";
  CScopedPromptAnswerer answerer([&](const PromptRequest&) { return std::optional<CString>(picked); });
  Click(dlg_, Dlg::IDC_SAVE_AS);
  EXPECT_EQ(dlg_.GetFilePath(), picked);
  EXPECT_EQ(formstest::ReadBytes(picked), "N0 G21 G40 G49\r\nN1 G50 G80\r\nN2 G90 G94\r\n");
  Move("1", "", "", "");
  Click(dlg_, Dlg::IDC_INSERT);
  Click(dlg_, Dlg::IDC_SAVE);
  EXPECT_EQ(formstest::ReadBytes(picked), "N0 G21 G40 G49\r\nN1 G50 G80\r\nN2 G90 G94\r\nN3  G1  X1.000\r\n");
  EXPECT_FALSE(std::filesystem::exists(root_.Path() + "/saved.nc"));
}

TEST_F(GCodeTestDlgTest, CoordinateEditsKeepOnlyDigitsAndDots) {
  testsupport::ShowAndExpose(dlg_);
  auto* x = formstest::Edit(dlg_, Dlg::IDC_X);
  x->setFocus();
  // The minus is dropped and four characters remain, so the cursor has to stand at 4, behind the
  // last one.
  QTest::keyClicks(x, QStringLiteral("-12.5"));
  EXPECT_EQ(x->text(), QStringLiteral("12.5"));
  EXPECT_EQ(x->cursorPosition(), 4);
  QTest::keyClicks(x, QStringLiteral("a.7"));
  EXPECT_EQ(x->text(), QStringLiteral("12.5.7")) << "several dots are kept";
  EXPECT_EQ(KeepNumericChars("x-1,2.3e4"), "12.34");
  EXPECT_EQ(RemoveChars("a-b-c", "-"), "abc");
  testsupport::SaveGrab(dlg_, QStringLiteral("forms_gcode_test_dialog"));
}

TEST_F(GCodeTestDlgTest, EnterNeitherAddsNorClosesAndCancelDropsTheProgram) {
  testsupport::ShowAndExpose(dlg_);
  // With an axis filled in, an Insert set off by Enter would succeed and show up as a fourth row.
  Move("1", "", "", "");
  QTest::keyClick(&dlg_, Qt::Key_Return);
  EXPECT_TRUE(dlg_.isVisible());
  EXPECT_EQ(dlg_.Lines().count(), 3);
  Click(dlg_, Dlg::IDC_INSERT);
  // Cancel empties the list completely, header lines included, whereas Clear All keeps those.
  dlg_.reject();
  EXPECT_FALSE(dlg_.isVisible());
  EXPECT_EQ(dlg_.Lines().count(), 0);
}

}  // namespace
