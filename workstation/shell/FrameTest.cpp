/*
 * Drives a live main frame through its menus, command ids and batch notices, and checks the
 * windows, messages and stored state that result. The fixture gives each test a fresh frame on its
 * own temporary data root, while the batch controller, configuration, settings and printer
 * defaults are reached through shared references, so tests that change them set or restore what
 * matters. Modal dialogs block the command that opens them, so their handling is queued with a
 * zero timer before the command runs. Windows closed through deleteLater go only when deferred
 * deletes are delivered, which the tests force before looking at guarded pointers.
 */
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchedSheetsController.h"
#include "mfcgui/Dialog.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "configdb/ApplicationSettings.h"
#include "workstation/forms/CreateGCodeTestDlg.h"
#include "workstation/shell/AboutDlg.h"
#include "workstation/shell/ChildFrame.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/NetworkDialogs.h"
#include "workstation/shell/SerialTaskDlg.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/TessaranApp.h"
#include "workstation/shell/WorkspacePane.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/tabview/TabFormView.h"
#include "workstation/forms/OptionsTabForms.h"
#include <QTabBar>
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/PrinterDefaults.h"

namespace {

using namespace shell;

// A frame made as the program makes it, in a data root of its own.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame is registered as main window before LoadFrame builds its contents. Tests later
    // create child frames without passing a parent, yet those land in this frame.
    frame_ = std::make_unique<CMainFrame>();
    SetMainWindow(frame_.get());
    // A fatal failure here makes GoogleTest skip the test body, so tests may use the loaded frame
    // without checking it again.
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    // Within the screen: the pane ignores sizes beyond the desktop.
    frame_->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    testsupport::ShowAndExpose(*frame_);
  }
  void TearDown() override {
    // The frame is destroyed while it is still registered; the global pointer is cleared
    // afterwards so that it does not dangle into the next test.
    frame_.reset();
    SetMainWindow(nullptr);
  }

  // Matches the exact menu bar text, ampersand included. The result is null when no entry matches,
  // or when the matching entry has no submenu.
  QMenu* Popup(const QString& text) {
    for (QAction* action : frame_->menuBar()->actions()) {
      if (action->text() == text) return action->menu();
    }
    return nullptr;
  }
  // Looks only at the direct entries of the menu, by command id rather than by text, because a
  // text can change with state. The menu must not be null; callers check the popup first.
  QAction* Item(QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
      if (GetCommandId(*action) == id) return action;
    }
    return nullptr;
  }

  // Declared before the frame so that the data root exists first and, since members are destroyed
  // in reverse order, goes last.
  testsupport::TempDataRoot root_;
  std::unique_ptr<CMainFrame> frame_;
};

// A view whose picture is a sheet of 990 x 1524 mm.
class SheetShapedView : public CChildView {
 public:
  // Width over height, about 0.65, so this view asks for a frame narrower than the square-based
  // default of the plain view.
  float GetAspectRatio() override { return 990.0f / 1524.0f; }
};

// A view that adds an item to its frame's system menu and handles it, and
// handles one command.
class MenuView : public CChildView {
 public:
  using CCmdTarget::OnCommand;
  // The id set here is what comes back to HandleSystemCommand when the item is triggered.
  void AddSystemMenuItems(QMenu* menu) override {
    QAction* action = menu->addAction(QStringLiteral("Reset View"));
    SetCommandId(*action, 777);
  }
  // The id is recorded before it is judged, so refused commands would show up in the list too.
  // Only 777 arriving with a menu counts as handled.
  bool HandleSystemCommand(UINT id, LPARAM, QMenu* menu) override {
    handled.push_back(id);
    return menu != nullptr && id == 777;
  }
  std::vector<UINT> handled;
};

TEST_F(FrameTest, TheFrameHoldsTheMenusTheWorkspaceAndTheClientArea) {
  EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Velku CAM v. 12.9.7"));
  EXPECT_FALSE(frame_->windowIcon().isNull());
  EXPECT_EQ(frame_->minimumSize(), QSize(300, 300));

  QStringList popups;
  for (QAction* action : frame_->menuBar()->actions()) popups << action->text();
  EXPECT_EQ(popups, (QStringList{"&Configuration", "&Printing", "&Views", "&Window"}));
  // Commands nobody can reach have no item.
  for (QMenu* menu : {Popup("&Configuration"), Popup("&Printing"), Popup("&Views"), Popup("&Window")}) {
    ASSERT_NE(menu, nullptr);
    // Having no menu item does not disable a command: the network settings and the G-code test are
    // still run by id in later tests.
    for (const UINT hidden : {ID_NETWORK_SETTINGS, ID_GCODE_TEST, ID_OPEN_GCODE_FILE}) {
      EXPECT_EQ(Item(menu, hidden), nullptr) << hidden;
    }
  }

  CWorkspacePane* pane = frame_->GetWorkspacePane();
  ASSERT_NE(pane, nullptr);
  // The pane is wrapped in a dock widget as its direct parent; the cast gives null if anything
  // else sits between them.
  auto* dock = qobject_cast<QDockWidget*>(pane->parentWidget());
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->windowTitle(), QStringLiteral("Workspace"));
  EXPECT_EQ(frame_->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
  EXPECT_EQ(dock->width(), CMainFrame::kPaneWidth);
  EXPECT_EQ(frame_->centralWidget(), &frame_->GetMDIClient());
  testsupport::SaveGrab(*frame_, QStringLiteral("shell_main_frame_empty"));
}

TEST_F(FrameTest, TheLowerViewIsTheTabViewAndTheViewsMenuHidesAndShowsItsPages) {
  auto* tabs = dynamic_cast<CTabFormView*>(frame_->GetWorkspacePane()->GetLowerView());
  ASSERT_NE(tabs, nullptr);
  // Reads the tab bar afresh at each call, so the same helper shows the pages before and after a
  // menu command.
  const auto labels = [tabs] {
    QStringList texts;
    for (int i = 0; i < tabs->GetTabCtrl().GetTabBar()->count(); ++i) texts << tabs->GetTabCtrl().GetTabBar()->tabText(i);
    return texts;
  };
  EXPECT_EQ(labels(), (QStringList{"Record Search", "Fab Options", "CNC Params"}));
  EXPECT_TRUE(tabs->GetRecordSearchPage()->isVisible());
  // The frame's initial update reached the pages: the record search knows
  // its store and the forms show the settings.
  EXPECT_NE(tabs->GetRecordSearchPage()->GetProxy(), nullptr);
  EXPECT_FALSE(tabs->HasUnappliedEdits());

  QMenu* views = Popup("&Views");
  ASSERT_NE(views, nullptr);
  QAction* fab = Item(views, ID_FAB_OPTIONS_PANE);
  QAction* cnc = Item(views, ID_CNC_PARAMS_PANE);
  ASSERT_NE(fab, nullptr);
  ASSERT_NE(cnc, nullptr);
  // The menu is never opened here, so its check marks are refreshed by hand before they are read,
  // here and after each trigger.
  frame_->UpdateMenu(*views);
  EXPECT_TRUE(fab->isChecked());
  EXPECT_TRUE(cnc->isChecked());
  fab->trigger();
  frame_->UpdateMenu(*views);
  EXPECT_FALSE(fab->isChecked());
  EXPECT_TRUE(cnc->isChecked());
  EXPECT_EQ(labels(), (QStringList{"Record Search", "CNC Params"}));
  // Hiding a page leaves the record search in front.
  EXPECT_EQ(tabs->GetTabCtrl().GetCurrentPage(), tabs->GetRecordSearchPage());
  fab->trigger();
  frame_->UpdateMenu(*views);
  EXPECT_TRUE(fab->isChecked());
  // A page shown again is appended at the end instead of returning to its old place, and it
  // becomes the current page.
  EXPECT_EQ(labels(), (QStringList{"Record Search", "CNC Params", "Fab Options"}));
  EXPECT_EQ(tabs->GetTabCtrl().GetCurrentPage(), tabs->GetOptionsPage());
  testsupport::SaveGrab(*frame_, QStringLiteral("shell_main_frame_tab_view"));
}

TEST_F(FrameTest, ChildFramesCascadeByOneCaptionHeightAndTakeTheirViewsShape) {
  CRect client;
  ASSERT_TRUE(frame_->GetMDIClientRect(client));
  const int h = client.Height();
  std::vector<CChildFrame*> children;
  // The raw pointers are not deleted here: the main frame takes the children over, and Close All
  // destroys them at the end of the test.
  for (int i = 0; i < 3; ++i) children.push_back(new CChildFrame(std::make_unique<CChildView>()));
  auto* sheet = new CChildFrame(std::make_unique<SheetShapedView>());
  // The caption height is measured from a real child, since it depends on the widget style; it is
  // the cascade step in both directions.
  const int caption = CChildFrame::CaptionHeight(*children[0]);
  ASSERT_GT(caption, 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(children[i]->IsCreated());
    // Three quarters of the client height for a square picture, cut to whole pixels. With h = 800
    // the frame is 600 wide and 560 high, and the third one (i = 2) starts two captions right and
    // down.
    const int width = static_cast<int>(static_cast<float>(h) * 0.75f);
    EXPECT_EQ(children[i]->geometry(), QRect(i * caption, i * caption, width, static_cast<int>(h * 0.7f))) << i;
  }
  // A sheet of 990 x 1524 mm: about 0.49 times as wide as the client is high.
  const int sheetWidth = static_cast<int>(static_cast<float>(static_cast<int>(990.0f / 1524.0f * h)) * 0.75f);
  // The expected width is truncated twice, in the same order as the product must do it to agree to
  // the pixel: with h = 800, 519.7 becomes 519, then 389.25 becomes 389. The fourth child
  // continues the cascade at three captions.
  EXPECT_EQ(sheet->geometry(), QRect(3 * caption, 3 * caption, sheetWidth, static_cast<int>(h * 0.7f)));
  EXPECT_NEAR(static_cast<double>(sheet->width()) / h, 0.49, 0.01);
  EXPECT_EQ(frame_->GetChildCount(), 4);
  EXPECT_EQ(GetControlId(*children[0]->GetView()), AFX_IDW_PANE_FIRST);

  // The plain view fills itself with its colour.
  const QImage body = testsupport::SaveGrab(*children[0]->GetView(), QStringLiteral("shell_child_view"));
  EXPECT_EQ(body.pixelColor(body.width() / 2, body.height() / 2), QColor(100, 200, 200));
  testsupport::SaveGrab(*frame_, QStringLiteral("shell_main_frame_children"));

  // Close All destroys the children one by one until none is left.
  frame_->ExecuteCommand(ID_CLOSE_ALL);
  // No events are processed in between, so the children must be gone from the count by the time
  // the command returns.
  EXPECT_EQ(frame_->GetChildCount(), 0);
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);
}

TEST_F(FrameTest, CommandsReachTheActiveChildsViewAndItsSystemMenu) {
  auto view = std::make_unique<MenuView>();
  // The view is about to be moved into its child frame; this plain pointer stays usable only as
  // long as that frame lives.
  MenuView* menuView = view.get();
  std::vector<std::string> log;
  menuView->OnCommand(600, [&] { log.push_back("view 600"); });
  auto* child = new CChildFrame(std::move(view));
  // A command given to the main frame goes on to the active child's view, so the child has to be
  // made active first.
  frame_->GetMDIClient().setActiveSubWindow(child);
  EXPECT_TRUE(frame_->ExecuteCommand(600));
  EXPECT_EQ(log, std::vector<std::string>{"view 600"});

  QAction* reset = nullptr;
  for (QAction* action : child->systemMenu()->actions()) {
    if (GetCommandId(*action) == 777) reset = action;
  }
  ASSERT_NE(reset, nullptr);
  reset->trigger();
  // Exactly one entry: the earlier command 600 went to the command handler and did not pass
  // through the system menu path.
  EXPECT_EQ(menuView->handled, std::vector<UINT>{777});

  // Command 57602 closes the frame (and deletes it with its view).
  QPointer<CChildFrame> watched(child);
  EXPECT_TRUE(frame_->ExecuteCommand(CChildFrame::kCloseCommand));
  // The close only schedules the deletion. Without delivering the deferred deletes the guarded
  // pointer would still be set.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(frame_->GetChildCount(), 0);
}

TEST_F(FrameTest, LandscapeTwiceReturnsAndTheMenuTextFollows) {
  CTessaranApp app;
  // The printer defaults are shared and outlive the frame, so the starting orientation is set
  // instead of assumed.
  CPrinterDefaults::Get().SetOrientation(CPrinterDefaults::DMORIENT_PORTRAIT);
  QMenu* printing = Popup("&Printing");
  ASSERT_NE(printing, nullptr);
  QAction* item = Item(printing, ID_SET_LANDSCAPE);
  ASSERT_NE(item, nullptr);
  frame_->UpdateMenu(*printing);
  // The text names the orientation the command would switch to, not the present one: in portrait
  // it offers landscape.
  EXPECT_EQ(item->text(), QStringLiteral("Set to &Landscape"));
  EXPECT_TRUE(item->isEnabled());

  item->trigger();
  frame_->UpdateMenu(*printing);
  // One trigger has to change both the application's flag and the printer defaults, so both are
  // checked.
  EXPECT_TRUE(app.IsLandscape());
  EXPECT_TRUE(CPrinterDefaults::Get().IsLandscape());
  EXPECT_EQ(item->text(), QStringLiteral("Set to &Portrait"));

  item->trigger();
  frame_->UpdateMenu(*printing);
  EXPECT_FALSE(app.IsLandscape());
  EXPECT_EQ(CPrinterDefaults::Get().GetOrientation(), CPrinterDefaults::DMORIENT_PORTRAIT);
  EXPECT_EQ(item->text(), QStringLiteral("Set to &Landscape"));

  QAction* options = Item(printing, ID_PRINTING_OPTIONS);
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isEnabled());
}

// An observer that records the batch notices it hears.
class RecordingObserver : public CBatchObserver {
 public:
  // Keeps the sender pointer as it comes, null included, so a test can see both how many notices
  // were sent and by whom.
  void OnBatchChanged(CBatchObserver* sender) override { senders.push_back(sender); }
  std::vector<CBatchObserver*> senders;
};

TEST_F(FrameTest, ABatchChangeClosesSheetsAndAsksOnlyWithOtherWindowsOpen) {
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  // A remembered answer would suppress the question this test waits for, so the list is emptied
  // first.
  CCNCConfig::GetReference().ClearDoNotShowList();
  testsupport::MessageBoxScript messages;
  controller.NotifyBatchChanged(nullptr);  // no window: nothing
  EXPECT_TRUE(messages.Shown().empty());

  // Sheet pictures alone close without a question.
  new CChildFrameSheet(std::make_unique<CChildView>(), 0);
  new CChildFrameSheet(std::make_unique<CChildView>(), 1);
  controller.NotifyBatchChanged(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frame_->GetChildCount(), 0);
  EXPECT_TRUE(messages.Shown().empty());

  // With a 3-D view open: the question; No keeps the view, Yes closes it.
  auto* sheet = new CChildFrameSheet(std::make_unique<CChildView>(), 0);
  QPointer<CChildFrame> view(new CChildFrame(std::make_unique<CChildView>()));
  QPointer<CChildFrame> sheetWindow(sheet);
  // Queues the answer before the notice, because the message box is answered from the script while
  // the notification runs.
  messages.Then(IDNO);
  controller.NotifyBatchChanged(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The sheet picture closes even though the answer is No; the question concerns only the other
  // windows.
  EXPECT_TRUE(sheetWindow.isNull());
  ASSERT_FALSE(view.isNull());
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Data has changed .... close all associated Views?");
  EXPECT_EQ(messages.Shown()[0].caption, "Attention");
  EXPECT_EQ(messages.Shown()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_TRUE(messages.Shown()[0].offersDoNotShowAgain);

  messages.Then(IDYES, true);  // and remember it
  controller.NotifyBatchChanged(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(view.isNull());
  EXPECT_EQ(frame_->GetChildCount(), 0);

  // The remembered Yes is used without asking.
  QPointer<CChildFrame> again(new CChildFrame(std::make_unique<CChildView>()));
  controller.NotifyBatchChanged(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(again.isNull());
  // Still the two questions from before, so this third closing was decided by the stored answer.
  EXPECT_EQ(messages.Shown().size(), 2u);
  // Keeps the remembered Yes from answering for later tests in the same process.
  CCNCConfig::GetReference().ClearDoNotShowList();
}

TEST_F(FrameTest, TheClientAreaIsADropTargetForOthers) {
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  const CRect client = GetWindowRect(frame_->GetMDIClient());
  const CPoint inside = client.CenterPoint();
  EXPECT_EQ(frame_->HitTest(nullptr, inside.x, inside.y), frame_.get());
  // The first argument is the source of the drag: the frame does not offer itself as a target for
  // its own drag.
  EXPECT_EQ(frame_->HitTest(frame_.get(), inside.x, inside.y), nullptr);
  const CRect pane = GetWindowRect(*frame_->GetWorkspacePane());
  EXPECT_EQ(frame_->HitTest(nullptr, pane.CenterPoint().x, pane.CenterPoint().y), nullptr);
  // The controller finds the frame without being handed it, so the frame must already be known to
  // it as a drop target.
  EXPECT_EQ(controller.FindDropTarget(nullptr, inside.x, inside.y), frame_.get());
}

TEST_F(FrameTest, NetworkSettingsThatChangedASwitchRebuildTheBatch) {
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  RecordingObserver observer;
  controller.AddBatchObserver(&observer);
  const bool local = CCNCConfig::GetReference().GetUseLocalDatabase();
  // The first pass opens and leaves the dialog unchanged and expects silence; the second toggles
  // the switch once and expects a single notice with the frame as sender.
  for (const bool click : {false, true}) {
    observer.senders.clear();
    QTimer::singleShot(0, [click] {
      auto* dialog = qobject_cast<CDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (click) QTest::mouseClick(dialog->GetDlgItem(IDC_LOCAL_DB), Qt::LeftButton);
      // The dialog is rejected in both passes, yet the toggled switch stays changed, so the click
      // takes effect at once and Cancel does not undo it.
      dialog->reject();
    });
    frame_->ExecuteCommand(ID_NETWORK_SETTINGS);
    if (click) {
      EXPECT_EQ(observer.senders, std::vector<CBatchObserver*>{frame_.get()});
    } else {
      EXPECT_TRUE(observer.senders.empty());
    }
  }
  EXPECT_NE(CCNCConfig::GetReference().GetUseLocalDatabase(), local);
  // The observer is a local object and the controller outlives it, so it must be taken out before
  // the test returns.
  controller.RemoveBatchObserver(&observer);
}

// The modal dialog open now, as the given class; null when there is none.
template <class Dialog>
Dialog* ModalDialog() {
  // A modal dialog of another class gives null as well, which lets callers tell which step of a
  // chain is open.
  return dynamic_cast<Dialog*>(QApplication::activeModalWidget());
}

TEST_F(FrameTest, TheGCodeTestCommandOpensTheTestDialogModally) {
  QString title;
  int lines = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = ModalDialog<CCreateGCodeTestDlg>();
    ASSERT_NE(dialog, nullptr);
    // Title and line count are copied while the dialog is open and compared once the command has
    // returned.
    title = dialog->windowTitle();
    lines = dialog->Lines().count();
    dialog->reject();
  });
  EXPECT_TRUE(frame_->ExecuteCommand(ID_GCODE_TEST));
  EXPECT_EQ(title, QStringLiteral("Create GCode Test"));
  EXPECT_EQ(lines, 3) << "the units header";
}

TEST_F(FrameTest, TheAboutGestureLeadsToThePasswordPromptAndOnlyItsLogonOnToTheSettings) {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  // The setting holds the logon in encoded form, while the prompt is given the plain text.
  settings.SetAdminLogon(settings.EncodeString("Opal-7"));
  std::vector<std::string> seen;
  // About: the gesture; the prompt: a wrong logon (it stays), then the right
  // one; the network settings: closed.
  QTimer::singleShot(0, [&] {
    auto* about = ModalDialog<CAboutDlg>();
    ASSERT_NE(about, nullptr);
    seen.push_back("about");
    // The gesture has two parts: four right double-clicks on the version text, then a left
    // double-click on the dialog itself.
    for (int i = 0; i < 4; ++i) {
      QTest::mouseDClick(about->GetDlgItem(IDC_VERSION), Qt::RightButton, Qt::NoModifier, QPoint(5, 3));
    }
    // Queued before the left double-click, since the prompt that follows runs its own event loop
    // and this code has to act inside it.
    QTimer::singleShot(0, [&] {
      auto* prompt = ModalDialog<CPasswordDlg>();
      ASSERT_NE(prompt, nullptr);
      seen.push_back("password");
      SetText(*prompt, IDC_PASSWORD, "opal-7");
      prompt->OnOK();
      // The wrong logon differs from the right one only in letter case, so this also shows that
      // case counts.
      if (ModalDialog<CPasswordDlg>() == prompt) seen.push_back("still asking");
      SetText(*prompt, IDC_PASSWORD, "Opal-7");
      QTimer::singleShot(0, [&] {
        auto* network = ModalDialog<CConfigDlg>();
        ASSERT_NE(network, nullptr);
        seen.push_back("network settings");
        network->reject();
      });
      prompt->OnOK();
    });
    QTest::mouseDClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  });
  frame_->ExecuteCommand(ID_APP_ABOUT);
  EXPECT_EQ(seen, (std::vector<std::string>{"about", "password", "still asking", "network settings"}));
  EXPECT_TRUE(settings.IsAdminLoggedOn());
  // The logged-on state is shared and survives the dialogs, so it is reset by hand.
  settings.SetAdminLoggedOn(false);

  // Enter in the About box ends the road.
  seen.clear();
  QTimer::singleShot(0, [&] {
    auto* about = ModalDialog<CAboutDlg>();
    ASSERT_NE(about, nullptr);
    QTest::keyClick(about, Qt::Key_Return);
    QTimer::singleShot(0, [&] {
      if (QApplication::activeModalWidget() != nullptr) seen.push_back("a dialog after the About box");
    });
  });
  frame_->ExecuteCommand(ID_APP_ABOUT);
  // Gives the inner timer a chance to run before the list is checked; otherwise an empty list
  // could just mean that nobody had looked yet.
  testsupport::RunEventsFor(0);
  EXPECT_TRUE(seen.empty());
}

TEST_F(FrameTest, VerifyApplicationAsksFirst) {
  testsupport::MessageBoxScript messages({IDNO});
  frame_->ExecuteCommand(ID_VERIFY_APPLICATION);  // No: nothing runs
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Verify Application readiness now?");
  EXPECT_EQ(messages.Shown()[0].caption, "Start");
  EXPECT_EQ(messages.Shown()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

  messages.Then(IDYES);
  QString title;
  // Queued only after the No round, so it meets the dialog that the Yes opens.
  QTimer::singleShot(0, [&] {
    auto* verify = ModalDialog<CVerifyConnectionsDlg>();
    ASSERT_NE(verify, nullptr);
    title = verify->windowTitle();
    verify->reject();
  });
  frame_->ExecuteCommand(ID_VERIFY_APPLICATION);
  // The title is filled in only by the timer code, so a match also proves that the dialog really
  // opened.
  EXPECT_EQ(title, QStringLiteral("Verify Application"));
}

TEST_F(FrameTest, OnlyTheWindowStateIsKeptInTheRegistryFile) {
  frame_->close();
  const QString path = CMainFrame::RegistryPath();
  // The path lies under the test's own data root, so window state saved here stays out of the
  // user's real settings.
  EXPECT_EQ(path, QString::fromStdString(root_.Path()) + "/registry/Velku CAM v. 12.9.7.ini");
  ASSERT_TRUE(QFile::exists(path));
  // Exact equality: the owner may read and write, and neither group nor others have any access.
  EXPECT_EQ(std::filesystem::status(path.toStdString()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  QSettings registry(path, QSettings::IniFormat);
  // The full key list is compared, so any further value written to the file would fail the test.
  EXPECT_EQ(registry.allKeys(), (QStringList{"Frame/Geometry", "Frame/State"}));
}

}  // namespace
