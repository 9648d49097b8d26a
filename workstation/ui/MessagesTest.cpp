/*
 * Checks three ways the workstation speaks to its user: the ShowMessageBox forms, the notifier
 * that turns library reports into message boxes, and the question dialog that can remember its
 * answer. Plain boxes are answered by a script that records owner, text, caption and style, so no
 * window waits for a click. The question dialog is mostly run for real: Ask queues an action that
 * presses its buttons from inside the modal loop. Remembered answers are kept in CCNCConfig under
 * the message id, and the dialog consults them before it shows itself. String tables and the
 * notifier are registered for the length of a test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "engine/CNCConfig.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/Static.h"
#include "mfcgui/StringTable.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "workstation/ui/MsgBoxDlg.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/ui/WorkstationNotifier.h"

namespace {

constexpr StringTableEntry kStrings[] = {
    {61236, "Select an item"}, {61224, "Invalid Request"}, {142, "Remove selected Sheet from the Batch?"}};

TEST(ShowMessageBox, EveryFormTakesItsTextAndCaptionByIdOrAsGiven) {
  const CStringTableRegistration strings(kStrings);
  // One answer for each of the six calls below, in order; 1 is IDOK, and the last call needs IDNO
  // for its return value.
  testsupport::MessageBoxScript script{1, 1, 1, 1, 1, IDNO};
  QWidget owner;
  ShowMessageBox(&owner, 61236, 61224, MB_ICONERROR);
  ShowMessageBox(&owner, 61236, CString("Caption"), MB_ICONERROR);
  ShowMessageBox(&owner, CString("Text"), 61224, MB_ICONINFORMATION);
  // The forms without an owner argument must record a null owner.
  ShowMessageBox(61236, 61224, MB_ICONERROR);
  ShowMessageBox(CString("Text"), 61224, MB_ICONERROR);
  EXPECT_EQ(ShowMessageBox(142, CString("Confirm Removal"), MB_YESNO | MB_ICONQUESTION), IDNO);

  struct Expected {
    QWidget* owner;
    const char* text;
    const char* caption;
    // The flags as a sum: 16 is the error icon, 64 the information icon, and 36 is MB_YESNO (4)
    // plus MB_ICONQUESTION (32).
    UINT style;
  };
  const Expected expected[] = {
      {&owner, "Select an item", "Invalid Request", 16},  {&owner, "Select an item", "Caption", 16},
      {&owner, "Text", "Invalid Request", 64},            {nullptr, "Select an item", "Invalid Request", 16},
      {nullptr, "Text", "Invalid Request", 16},           {nullptr, "Remove selected Sheet from the Batch?", "Confirm Removal", 36},
  };
  // Stops the test on a wrong count, as the loop below indexes both lists together.
  ASSERT_EQ(script.Shown().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(script.Shown()[i].owner, expected[i].owner) << i;
    EXPECT_EQ(script.Shown()[i].text, expected[i].text) << i;
    EXPECT_EQ(script.Shown()[i].caption, expected[i].caption) << i;
    EXPECT_EQ(script.Shown()[i].style, expected[i].style) << i;
  }
}

TEST(ShowMessageBox, AnIdWithoutAStringGivesTheEmptyText) {
  testsupport::MessageBoxScript script;
  // Neither id is in a table registered here, and the box is still shown.
  ShowMessageBox(nullptr, 59999, 59998, MB_ICONERROR);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "");
  EXPECT_EQ(script.Shown()[0].caption, "");
}

TEST(WorkstationNotifier, LibraryReportsBecomeMessageBoxesByTheirSeverity) {
  // Reports without a caption of their own are shown under this name.
  QApplication::setApplicationDisplayName(QStringLiteral("Workstation"));
  testsupport::MessageBoxScript script;
  const CWorkstationNotifierInstallation installation;
  CNotifier::Report(CNotifier::NOTIFY_ERROR, "an optimal subset was NOT found");
  CNotifier::Report(CNotifier::NOTIFY_WARNING, "careful");
  CNotifier::Report(CNotifier::NOTIFY_INFO, "done");
  CNotifier::Report(CNotifier::NOTIFY_ERROR, "c:\\maps\\ did not contain a valid insole database", "Setup Error");
  ASSERT_EQ(script.Shown().size(), 4u) << "reports on the user-interface thread show at once";
  EXPECT_EQ(script.Shown()[0].text, "an optimal subset was NOT found");
  EXPECT_EQ(script.Shown()[0].caption, "Workstation");
  // Error, warning and information become the icon styles 16, 48 and 64.
  EXPECT_EQ(script.Shown()[0].style, 16u);
  EXPECT_EQ(script.Shown()[1].style, 48u);
  EXPECT_EQ(script.Shown()[2].style, 64u);
  // A report with a caption of its own is shown under it.
  EXPECT_EQ(script.Shown()[3].caption, "Setup Error");
  EXPECT_EQ(script.Shown()[3].style, 16u);
}

TEST(WorkstationNotifier, AWorkersReportIsShownOnTheUserInterfaceThreadLater) {
  testsupport::MessageBoxScript script;
  const CWorkstationNotifierInstallation installation;
  std::unique_ptr<QThread> worker(QThread::create(
      [] { CNotifier::Report(CNotifier::NOTIFY_ERROR, "Partition left 2 uninserted items ... notify Technical Support."); }));
  worker->start();
  // Waiting blocks this thread without running its event loop, so a box queued by the worker
  // cannot appear yet. That makes the empty list below certain rather than a matter of timing.
  ASSERT_TRUE(worker->wait(10000));
  EXPECT_TRUE(script.Shown().empty()) << "the worker went on without waiting for the box";
  // Delivers the queued report on this thread, where the box is then shown.
  QApplication::processEvents();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Partition left 2 uninserted items ... notify Technical Support.");
}

}  // namespace

namespace {

constexpr UINT kDataChanged = 233;
constexpr UINT kArchive = 234;
constexpr StringTableEntry kQuestions[] = {{kDataChanged, "Data has changed .... close all associated Views?"},
                                           {kArchive, "Archive the file?"}};

// What the dialog showed when it came up, and what the test pressed.
struct Shown {
  // Stays false when the question is answered without a window; the other members then keep their
  // defaults.
  bool shown = false;
  QString caption;
  QString text;
  QRect textRect, checkRect, yesRect, noRect;
  int clientWidth = 0;
  int clientHeight = 0;
};

// Escape stands apart from No: both answer IDNO, but Escape is never remembered.
enum class Press { kYes, kNo, kEscape };

// Runs the question; when its window comes up, notes it, checks "Do not
// show this message again" when asked to and presses a button.
int Ask(CMsgBoxDlg& dialog, Press press, bool check, Shown& shown, const QString& picture = QString()) {
  QObject scope;  // a question that shows no window leaves no pending action behind
  // DoModal blocks until the dialog closes, so the action is queued beforehand and runs in the
  // dialog's own event loop. Tied to scope, it is dropped when Ask returns without having run it.
  QTimer::singleShot(0, &scope, [&] {
    auto* window = dynamic_cast<CMsgBoxDlg*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    shown.shown = true;
    shown.caption = window->windowTitle();
    // 1138 is the text and 1110 the check box. The Yes button has the id 1, not IDYES, while No
    // has 7, which is IDNO.
    shown.text = QString::fromStdString(dynamic_cast<CStatic*>(window->GetDlgItem(1138))->GetWindowText());
    shown.textRect = window->GetDlgItem(1138)->geometry();
    shown.checkRect = window->GetDlgItem(1110)->geometry();
    shown.yesRect = window->GetDlgItem(1)->geometry();
    shown.noRect = window->GetDlgItem(7)->geometry();
    shown.clientWidth = window->width();
    shown.clientHeight = window->height();
    // Taken before the click below, so the picture shows the box unchecked.
    if (!picture.isEmpty()) testsupport::SaveGrab(*window, picture);
    if (check) QTest::mouseClick(window->GetDlgItem(1110), Qt::LeftButton);
    switch (press) {
      case Press::kYes:
        QTest::mouseClick(window->GetDlgItem(1), Qt::LeftButton);
        break;
      case Press::kNo:
        QTest::mouseClick(window->GetDlgItem(7), Qt::LeftButton);
        break;
      case Press::kEscape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    }
  });
  return dialog.DoModal();
}

// Asks the same message through a new dialog. Escape closes it if it does appear, which gives IDNO
// and stores nothing, so the probe does not disturb what is remembered. For a remembered IDNO the
// answer alone proves nothing; shownAgain tells the two cases apart.
int AskAgain(UINT messageId, bool& shownAgain) {
  CMsgBoxDlg again(nullptr, messageId, "Attention", IDI_QUESTION);
  Shown shown;
  const int answer = Ask(again, Press::kEscape, false, shown);
  shownAgain = shown.shown;
  return answer;
}

TEST(MsgBoxDlg, AnAnswerWithDoNotShowAgainAnswersTheNextQuestionWithoutAWindow) {
  testsupport::TempDataRoot root;
  const CStringTableRegistration strings(kQuestions);
  QWidget owner;
  for (const Press press : {Press::kYes, Press::kNo}) {
    // Each answer has its own message id, so the one remembered in the first round cannot answer
    // the second.
    const UINT id = press == Press::kYes ? kDataChanged : kArchive;
    CMsgBoxDlg first(&owner, id, "Attention", IDI_QUESTION);
    Shown shown;
    const int answer = Ask(first, press, true, shown,
                           press == Press::kYes ? QStringLiteral("workstation_msgbox_dialog") : QString());
    EXPECT_EQ(answer, press == Press::kYes ? IDYES : IDNO);
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.caption, QStringLiteral("Attention"));
    EXPECT_EQ(shown.text.toStdString(), CStringTable::Load(id));

    // Starts as the opposite of what is expected, so the check fails if AskAgain does not set it.
    bool shownAgain = true;
    EXPECT_EQ(AskAgain(id, shownAgain), answer);
    EXPECT_FALSE(shownAgain) << "remembered";
  }
  EXPECT_EQ(CCNCConfig::GetReference().GetDoNotShowAnswer(kDataChanged), IDYES);
  EXPECT_EQ(CCNCConfig::GetReference().GetDoNotShowAnswer(kArchive), IDNO);

  // After the list is cleared every message asks again.
  CCNCConfig::GetReference().ClearDoNotShowList();
  for (const UINT id : {kDataChanged, kArchive}) {
    bool shownAgain = false;
    // IDNO comes from Escape here, also for the message that was remembered as IDYES.
    EXPECT_EQ(AskAgain(id, shownAgain), IDNO);
    EXPECT_TRUE(shownAgain) << id;
  }
}

TEST(MsgBoxDlg, TheWindowIsFittedToTheText) {
  testsupport::TempDataRoot root;
  const CStringTableRegistration strings(kQuestions);
  CMsgBoxDlg dialog(nullptr, kDataChanged, "Attention", IDI_QUESTION);
  Shown shown;
  Ask(dialog, Press::kNo, false, shown);
  // Measured with the dialog's own font, so the expected width holds for whatever font is in use.
  const QFontMetrics metrics(DialogFont());
  const int textWidth = metrics.horizontalAdvance(QString::fromStdString(CStringTable::Load(kDataChanged)));
  // The text control is 8 pixels wider than the bare text, give or take 2 for rounding.
  EXPECT_NEAR(shown.textRect.width(), textWidth + 8, 2);
  EXPECT_LE(shown.textRect.right() + 8, shown.clientWidth) << "the dialog grew to hold the text";
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below it; 16
  // is the gap between the rows of controls.
  EXPECT_EQ(shown.checkRect.top(), shown.textRect.bottom() + 1 + 16);
  EXPECT_NEAR(shown.checkRect.center().x(), shown.clientWidth / 2, 1);
  EXPECT_EQ(shown.yesRect.top(), shown.checkRect.bottom() + 1 + 16);
  EXPECT_EQ(shown.noRect.top(), shown.yesRect.top());
  // Compares the margin left of Yes with the one right of No. In a width of 300 with No ending at
  // column 239, the right margin is 300 - 1 - 239 = 60, so Yes should start at about 60.
  EXPECT_NEAR(shown.yesRect.left(), shown.clientWidth - 1 - shown.noRect.right(), 1) << "the pair is centred";
  EXPECT_GT(shown.clientHeight, shown.noRect.bottom());
}

TEST(MsgBoxDlg, StoredValuesOtherThanYesOrNoAskAgainAndEscapeAnswersNoUnremembered) {
  testsupport::TempDataRoot root;
  const CStringTableRegistration strings(kQuestions);
  // 5 is neither IDYES (6) nor IDNO (7), so it does not count as an answer.
  ASSERT_TRUE(CCNCConfig::GetReference().SetDoNotShowAnswer(kDataChanged, 5));
  CMsgBoxDlg dialog(nullptr, kDataChanged, "Attention", IDI_QUESTION);
  Shown shown;
  // The check box is ticked before Escape is pressed, so the stored 5 would be overwritten if
  // Escape were remembered.
  EXPECT_EQ(Ask(dialog, Press::kEscape, true, shown), IDNO);
  EXPECT_TRUE(shown.shown) << "a stored 5 shows the question";
  EXPECT_EQ(CCNCConfig::GetReference().GetDoNotShowAnswer(kDataChanged), 5) << "Escape remembers nothing";

  // A question given as text has no id to remember it by.
  CMsgBoxDlg text(nullptr, CString("Archive the file?"), "/srv/in/a.sft", IDI_QUESTION);
  Shown textShown;
  // The tick has no effect here: the message id is 0, and the next dialog with the same text asks
  // again.
  EXPECT_EQ(Ask(text, Press::kYes, true, textShown), IDYES);
  EXPECT_EQ(text.GetMessageId(), 0u);
  CMsgBoxDlg textAgain(nullptr, CString("Archive the file?"), "/srv/in/a.sft", IDI_QUESTION);
  Shown again;
  Ask(textAgain, Press::kNo, false, again);
  EXPECT_TRUE(again.shown);
}

TEST(MsgBoxDlg, AScriptAnswersTheQuestionAndMayAskForItToBeRemembered) {
  testsupport::TempDataRoot root;
  const CStringTableRegistration strings(kQuestions);
  testsupport::MessageBoxScript script;
  // Answers No with the check box ticked, in place of a real window.
  script.Then(IDNO, true);
  QWidget owner;
  CMsgBoxDlg first(&owner, kArchive, "/srv/in/a.sft", IDI_QUESTION);
  EXPECT_EQ(first.DoModal(), IDNO);
  // The caption differs from the first one, but the answer is found by message id alone.
  CMsgBoxDlg second(&owner, kArchive, "/srv/in/b.sft", IDI_QUESTION);
  EXPECT_EQ(second.DoModal(), IDNO);
  ASSERT_EQ(script.Shown().size(), 1u) << "the second was answered from the list";
  EXPECT_EQ(script.Shown()[0].text, "Archive the file?");
  EXPECT_EQ(script.Shown()[0].caption, "/srv/in/a.sft");
  // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
  EXPECT_EQ(script.Shown()[0].style, 36u);
  EXPECT_EQ(script.Shown()[0].owner, &owner);
  EXPECT_TRUE(script.Shown()[0].offersDoNotShowAgain);
}

}  // namespace
