// The workstation as a newcomer meets it, on a real X server (xvfb-run): the
// program starts on a data root whose local database holds the sample
// records, the records are found by the record search, all of them go to
// the batch through the result tree's context menu, and the batch is saved
// with the Save button of the Workspace pane's tool bar into the sheet
// folders. The main window is left as a picture in the build folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <string>

#include "engine/batch/BatchedSheetsController.h"
#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "mfcgui/Window.h"
#include "recorddb/ClientDatabase.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/samples/SampleRecordsFixture.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/services/DbConverter.h"
#include "workstation/shell/MainFrame.h"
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
  QString chosen;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->text() == "&All Records to Batch") {
        chosen = action->text();
        menu->close();
        action->trigger();
        return;
      }
    }
    menu->close();
  });
  const QPoint at = results.visualItemRect(results.GetRootItem()).center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, results.viewport()->mapToGlobal(at));
  QApplication::sendEvent(results.viewport(), &click);
  testsupport::RunEventsFor(50);
  ASSERT_EQ(chosen, "&All Records to Batch");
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

}  // namespace
