#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "mfcgui/MessageBox.h"
#include "testsupport/MessageBoxScript.h"

namespace {

struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QString text;
  QString caption;
  QWidget* parent = nullptr;
};

// Shows the box and, once it is up, notes what it shows and presses the
// button (or Escape when none is given).
int ShowAndPress(QWidget* owner, UINT style, std::optional<QMessageBox::StandardButton> press, SeenBox& seen) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->icon(), box->standardButtons(), box->text(), box->windowTitle(), box->parentWidget()};
    if (press) {
      box->button(*press)->click();
    } else {
      QTest::keyClick(box, Qt::Key_Escape);
    }
  });
  return MessageBox(owner, "Batch 12 saved to GCode file", "Success", style);
}

TEST(MessageBox, StylesChooseIconAndButtonsAndTheButtonPressedIsTheAnswer) {
  struct Case {
    UINT style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    std::optional<QMessageBox::StandardButton> press;  // nullopt: Escape
    int answer;
  };
  const Case cases[] = {
      {16, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, 1},
      {16, QMessageBox::Critical, QMessageBox::Ok, std::nullopt, 1},
      {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
      {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO},
      {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, std::nullopt, IDNO},
      {64, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, 1},
      {MB_OKCANCEL | MB_ICONWARNING, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, std::nullopt, 2},
      {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, std::nullopt, 2},
  };
  QWidget owner;
  for (const Case& c : cases) {
    SeenBox seen;
    EXPECT_EQ(ShowAndPress(&owner, c.style, c.press, seen), c.answer) << "style " << c.style;
    EXPECT_EQ(seen.icon, c.icon) << "style " << c.style;
    EXPECT_EQ(seen.buttons, c.buttons) << "style " << c.style;
    EXPECT_EQ(seen.text, QStringLiteral("Batch 12 saved to GCode file"));
    EXPECT_EQ(seen.caption, QStringLiteral("Success"));
    EXPECT_EQ(seen.parent, &owner);
  }
}

TEST(MessageBox, AnInstalledScriptRecordsAndAnswersWithoutAWindow) {
  testsupport::MessageBoxScript script{IDNO};
  QWidget owner;
  QTimer::singleShot(0, [] {
    if (QWidget* shown = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "no window may show while a script answers";
      shown->close();
    }
  });
  EXPECT_EQ(MessageBox(&owner, "Remove selected Sheet from the Batch?", "Confirm Removal", 36), IDNO);
  // With the script used up: questions as Escape (counted), OK boxes with OK.
  EXPECT_EQ(MessageBox(nullptr, "Process the entire Batch now?", "Confirm", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Batch is empty", "Invalid Request", MB_ICONSTOP), 1);
  EXPECT_EQ(script.UnansweredQuestions(), 1);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[0].text, "Remove selected Sheet from the Batch?");
  EXPECT_EQ(script.Shown()[0].caption, "Confirm Removal");
  EXPECT_EQ(script.Shown()[0].style, 36u);
  EXPECT_EQ(script.Shown()[0].owner, &owner);
  EXPECT_FALSE(script.Shown()[0].offersDoNotShowAgain);
  QApplication::processEvents();
}

TEST(MessageBox, ScriptsNestAndTheOuterOneAnswersAgainAfterTheInnerEnds) {
  testsupport::MessageBoxScript outer{IDYES, IDYES};
  {
    testsupport::MessageBoxScript inner{IDNO};
    EXPECT_EQ(MessageBox(nullptr, "inner", "", MB_YESNO), IDNO);
  }
  EXPECT_EQ(MessageBox(nullptr, "outer", "", MB_YESNO), IDYES);
  EXPECT_EQ(outer.Texts(), std::vector<CString>{"outer"});
}

}  // namespace
