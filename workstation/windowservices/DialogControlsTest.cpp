/*
 * Tests the access to dialog controls by id, the string table helpers and the application's wait
 * cursor. The fixture builds a dialog that is never shown, with one control of each kind under ids
 * 1001 to 1010, and the tests address the controls by these ids. Id 4242 belongs to no control and
 * stands for a missing one. The wait cursor test needs no dialog and checks Qt's override cursor,
 * which is shared by the whole application.
 */
#include "workstation/windowservices/DialogControls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "mfcgui/Static.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/windowservices/StringResources.h"
#include "workstation/windowservices/WaitCursorDisplay.h"

namespace {

// Makes a control the dialog owns and gives it the id by which FindControl finds it. The dialog
// must already have a layout.
template <class T>
T* Add(QWidget& dialog, UINT id) {
  auto* control = new T(&dialog);
  SetControlId(*control, id);
  dialog.layout()->addWidget(control);
  return control;
}

class DialogControls : public ::testing::Test {
 protected:
  DialogControls() {
    // Set first, because Add puts each control into this layout.
    dialog_.setLayout(new QVBoxLayout);
    Add<QLineEdit>(dialog_, 1001);
    Add<QCheckBox>(dialog_, 1002);
    Add<QRadioButton>(dialog_, 1003);
    Add<QPushButton>(dialog_, 1004);
    Add<CStatic>(dialog_, 1005);
    // Editable, so that it takes free text; 1007 stays a plain drop-down list and takes only its
    // entries.
    Add<QComboBox>(dialog_, 1006)->setEditable(true);
    auto* list = Add<QComboBox>(dialog_, 1007);
    list->addItems({QStringLiteral("STANDARD"), QStringLiteral("SPORT")});
    Add<QPlainTextEdit>(dialog_, 1008);
    Add<QLabel>(dialog_, 1009);
    Add<QGroupBox>(dialog_, 1010);
  }

  QWidget dialog_;
};

TEST_F(DialogControls, TextOfEveryKindOfControlInTheCodePage) {
  // The hex escape ends before the "l", which is no hex digit, so it is the single byte 0xFC.
  const CString text = "M\xfcller & Sons";  // a code-page byte above 127
  // 1007 is left out, as its list has no such entry and would read back empty.
  for (UINT id : {1001u, 1002u, 1003u, 1004u, 1005u, 1006u, 1008u, 1009u, 1010u}) {
    SetText(dialog_, id, text.c_str());
    EXPECT_EQ(GetText(dialog_, id), text) << id;
  }
  // Looks at the widget itself: a text that went in and came out wrongly in the same way would
  // still pass the round trip above.
  EXPECT_EQ(qobject_cast<QLineEdit*>(FindControl(dialog_, 1001))->text(), QStringLiteral("M\u00fcller & Sons"));
  // A drop-down list takes only one of its entries.
  SetText(dialog_, 1007, "SPORT");
  EXPECT_EQ(GetText(dialog_, 1007), "SPORT");
  SetText(dialog_, 1001, nullptr);
  EXPECT_EQ(GetText(dialog_, 1001), "");
  // A missing control reads empty and ignores what is set.
  SetText(dialog_, 4242, "x");
  EXPECT_EQ(GetText(dialog_, 4242), "");
}

TEST_F(DialogControls, CheckStates) {
  SetCheck(dialog_, 1002, 1);
  EXPECT_TRUE(IsChecked(dialog_, 1002));
  SetCheck(dialog_, 1002, 2);  // indeterminate is not checked
  EXPECT_FALSE(IsChecked(dialog_, 1002));
  // Tells the indeterminate state from the unchecked one, as IsChecked is false for both.
  EXPECT_EQ(qobject_cast<QCheckBox*>(FindControl(dialog_, 1002))->checkState(), Qt::PartiallyChecked);
  SetCheck(dialog_, 1002, 0);
  EXPECT_FALSE(IsChecked(dialog_, 1002));

  SetCheck(dialog_, 1003, 1);
  EXPECT_TRUE(IsChecked(dialog_, 1003));
  SetCheck(dialog_, 1004, 1);  // a push button has no check state
  EXPECT_FALSE(IsChecked(dialog_, 1004));
  // A line edit is no button, so it reads as unchecked.
  EXPECT_FALSE(IsChecked(dialog_, 1001));
  SetCheck(dialog_, 4242, 1);
  EXPECT_FALSE(IsChecked(dialog_, 4242));
}

// 1005 is also the id of the fixture's static, so the tool tip text is found under its control's
// id.
constexpr StringTableEntry kStrings[] = {{61242, "Connecting to Server ..."}, {1005, "Tip of control 1005"}};

TEST_F(DialogControls, StringsFromTheTable) {
  const CStringTableRegistration registration(kStrings);
  CString text = "old";
  EXPECT_EQ(LoadStringResource(text, 61242), "Connecting to Server ...");
  EXPECT_EQ(text, "Connecting to Server ...");
  // An unknown id empties the string instead of leaving the text loaded before.
  EXPECT_EQ(LoadStringResource(text, 9), "");
  EXPECT_EQ(text, "");

  SetDlgItemTextFromResource(dialog_, 1005, 61242);
  EXPECT_EQ(GetText(dialog_, 1005), "Connecting to Server ...");
  SetDlgItemTextFromResource(dialog_, 4242, 61242);  // no such control: nothing happens

  NMTTDISPINFO tip;
  EXPECT_TRUE(SetToolTipFromId(tip, 1005));
  EXPECT_EQ(ResolveToolTipText(tip), "Tip of control 1005");
  NMTTDISPINFO none;
  // Id 0 gives no tool tip text, which the result reports.
  EXPECT_FALSE(SetToolTipFromId(none, 0));
}

TEST(ApplicationWaitCursor, ShownWhileAGuardLives) {
  // A cursor left over from elsewhere would make the checks below meaningless.
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    const CApplicationWaitCursorInstallation installed;
    {
      CWaitCursor outer;
      ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
      EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      {
        CWaitCursor inner;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      }
      // The end of the inner guard must not take away the cursor the outer one still needs.
      EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  // The installation has ended with its block, so the guard below finds no display and leaves the
  // cursor alone.
  EXPECT_EQ(CWaitCursorDisplay::Installed(), nullptr);
  {
    CWaitCursor withoutDisplay;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

}  // namespace
