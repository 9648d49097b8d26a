#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include "mfcgui/StringTable.h"
#include "testsupport/MessageBoxScript.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/ui/WorkstationNotifier.h"

namespace {

constexpr StringTableEntry kStrings[] = {
    {61236, "Select an item"}, {61224, "Invalid Request"}, {142, "Remove selected Sheet from the Batch?"}};

TEST(ShowMessageBox, EveryFormTakesItsTextAndCaptionByIdOrAsGiven) {
  const CStringTableRegistration strings(kStrings);
  testsupport::MessageBoxScript script{1, 1, 1, 1, 1, IDNO};
  QWidget owner;
  ShowMessageBox(&owner, 61236, 61224, MB_ICONERROR);
  ShowMessageBox(&owner, 61236, CString("Caption"), MB_ICONERROR);
  ShowMessageBox(&owner, CString("Text"), 61224, MB_ICONINFORMATION);
  ShowMessageBox(61236, 61224, MB_ICONERROR);
  ShowMessageBox(CString("Text"), 61224, MB_ICONERROR);
  EXPECT_EQ(ShowMessageBox(142, CString("Confirm Removal"), MB_YESNO | MB_ICONQUESTION), IDNO);

  struct Expected {
    QWidget* owner;
    const char* text;
    const char* caption;
    UINT style;
  };
  const Expected expected[] = {
      {&owner, "Select an item", "Invalid Request", 16},  {&owner, "Select an item", "Caption", 16},
      {&owner, "Text", "Invalid Request", 64},            {nullptr, "Select an item", "Invalid Request", 16},
      {nullptr, "Text", "Invalid Request", 16},           {nullptr, "Remove selected Sheet from the Batch?", "Confirm Removal", 36},
  };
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
  ShowMessageBox(nullptr, 59999, 59998, MB_ICONERROR);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "");
  EXPECT_EQ(script.Shown()[0].caption, "");
}

TEST(WorkstationNotifier, LibraryReportsBecomeMessageBoxesByTheirSeverity) {
  QApplication::setApplicationDisplayName(QStringLiteral("Workstation"));
  testsupport::MessageBoxScript script;
  const CWorkstationNotifierInstallation installation;
  CNotifier::Report(CNotifier::NOTIFY_ERROR, "an optimal subset was NOT found");
  CNotifier::Report(CNotifier::NOTIFY_WARNING, "careful");
  CNotifier::Report(CNotifier::NOTIFY_INFO, "done");
  ASSERT_EQ(script.Shown().size(), 3u) << "reports on the user-interface thread show at once";
  EXPECT_EQ(script.Shown()[0].text, "an optimal subset was NOT found");
  EXPECT_EQ(script.Shown()[0].caption, "Workstation");
  EXPECT_EQ(script.Shown()[0].style, 16u);
  EXPECT_EQ(script.Shown()[1].style, 48u);
  EXPECT_EQ(script.Shown()[2].style, 64u);
}

TEST(WorkstationNotifier, AWorkersReportIsShownOnTheUserInterfaceThreadLater) {
  testsupport::MessageBoxScript script;
  const CWorkstationNotifierInstallation installation;
  std::unique_ptr<QThread> worker(QThread::create(
      [] { CNotifier::Report(CNotifier::NOTIFY_ERROR, "Partition left 2 uninserted items ... notify Technical Support."); }));
  worker->start();
  ASSERT_TRUE(worker->wait(10000));
  EXPECT_TRUE(script.Shown().empty()) << "the worker went on without waiting for the box";
  QApplication::processEvents();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Partition left 2 uninserted items ... notify Technical Support.");
}

}  // namespace
