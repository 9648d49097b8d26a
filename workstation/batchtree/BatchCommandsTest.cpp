// The batch commands of this build: closing, removing, copying, opening,
// their enabling rules and the workspace tool bar.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include "mfcgui/ControlBars.h"
#include "testsupport/UrlCatcher.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeTestFixture.h"

namespace {

using namespace batchtree;
using batchtreetest::BatchTreeTest;

// Drives the batch tree's commands through the fixture's view, tree and controller, then checks
// the batch, the clipboard, the opened folders and the messages shown. A test usually fills the
// batch, selects a node and runs a command by id. Message boxes are answered from a script in the
// order they appear, so the answers have to match the sequence of questions. The tool bar test
// goes through the bar's own buttons instead.
TEST_F(BatchTreeTest, CloseBatchEmptiesAndUnlocksWithoutAQuestionAndIsDisabledOnAnEmptyBatch) {
  testsupport::MessageBoxScript script;
  EXPECT_FALSE(Enabled(ID_CLOSE_BATCH));
  AddFeet(2);
  // No explicit refresh is made here; adding feet must itself bring the actions up to date.
  EXPECT_TRUE(Enabled(ID_CLOSE_BATCH)) << "the batch notice ran the rules";
  UseLargeSheets();
  controller_->SetPositive(true);
  controller_->SetLocked(true);
  Run(ID_CLOSE_BATCH);
  EXPECT_EQ(controller_->GetSheetCount(), 0);
  EXPECT_FALSE(controller_->IsLocked());
  EXPECT_FALSE(controller_->IsPositive());
  EXPECT_EQ(Tree().GetCount(), 0u);
  EXPECT_TRUE(script.Shown().empty());
  // Reads the action's state directly, which shows that closing the batch also refreshed the
  // rules.
  EXPECT_FALSE(view_->GetCommandAction(ID_CLOSE_BATCH)->isEnabled());
}

TEST_F(BatchTreeTest, RemoveSelectionAsksThenRemovesASheetOrAnItem) {
  AddFeet(3);
  const int sheets = controller_->GetSheetCount();
  // Counted before the removal, because afterwards index 0 means another sheet or none.
  const int onFirst = controller_->GetSheet(0)->GetTileCount();
  // The first two answers belong to the sheet, the last two to the item, so Shown()[3] is the
  // confirmed item removal.
  testsupport::MessageBoxScript script{IDNO, IDYES, IDNO, IDYES};

  // A sheet: No keeps it, Yes removes it.
  Tree().SelectItem(SheetNode(0));
  Run(ID_REMOVE_SELECTION);
  EXPECT_EQ(controller_->GetSheetCount(), sheets);
  Tree().SelectItem(SheetNode(0));
  Run(ID_REMOVE_SELECTION);
  // Only the removed sheet's items may go; those on the other sheets have to survive.
  EXPECT_EQ(controller_->GetTotalItems(), 3 - onFirst);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "Remove selected Sheet from the Batch?");
  EXPECT_EQ(script.Shown()[0].caption, "Confirm Removal");
  // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
  EXPECT_EQ(script.Shown()[0].style, 36u);
  EXPECT_EQ(script.Shown()[0].owner, view_.get());
  const int itemsLeft = controller_->GetTotalItems();

  // An item: No keeps it, Yes removes it (the tile is deleted by the command).
  Tree().SelectItem(ItemNode(0, 0));
  Run(ID_REMOVE_SELECTION);
  EXPECT_EQ(controller_->GetTotalItems(), itemsLeft);
  Tree().SelectItem(ItemNode(0, 0));
  Run(ID_REMOVE_SELECTION);
  EXPECT_EQ(controller_->GetTotalItems(), itemsLeft - 1);
  EXPECT_EQ(script.Shown()[3].text, "Remove selected Foot from Sheet?");
  EXPECT_EQ(script.Shown()[3].caption, "Confirm Removal");
  EXPECT_EQ(script.UnansweredQuestions(), 0);
}

// The command handler only calls RemoveTile here, so dropping the empty sheet and resetting the
// batch state must follow from the controller's own work.
TEST_F(BatchTreeTest, RemovingTheLastItemClosesTheBatch) {
  AddFeet(1);
  UseLargeSheets();
  // Set to a value other than the closed state, so the later check proves a reset and not just an
  // empty batch.
  controller_->SetPositive(true);
  testsupport::MessageBoxScript script{IDYES};
  Tree().SelectItem(ItemNode(0, 0));
  Run(ID_REMOVE_SELECTION);
  EXPECT_EQ(controller_->GetSheetCount(), 0);
  EXPECT_FALSE(controller_->IsPositive());
  EXPECT_EQ(Tree().GetCount(), 0u);
}

TEST_F(BatchTreeTest, RemoveSelectionWithoutASelectionOrOnFileNamesOrTheRoot) {
  AddFeet(2);
  testsupport::MessageBoxScript script;
  Tree().SelectItem(nullptr);
  Run(ID_REMOVE_SELECTION);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Select an item");
  EXPECT_EQ(script.Shown()[0].caption, "Invalid Request");
  // 16 is MB_ICONERROR alone, since MB_OK is 0.
  EXPECT_EQ(script.Shown()[0].style, 16u);

  // A File Names node lies under a sheet, so having a sheet as parent is not enough: the handler
  // also needs a tile and must leave quietly without one.
  for (HTREEITEM node : {FileNamesNode(0), Root()}) {
    Tree().SelectItem(node);
    Run(ID_REMOVE_SELECTION);
  }
  // The single box is still the earlier "Select an item" message.
  EXPECT_EQ(script.Shown().size(), 1u) << "nothing asked";
  EXPECT_EQ(controller_->GetTotalItems(), 2);
}

TEST_F(BatchTreeTest, CopyTextPutsTheSelectedNodesTextOnTheClipboard) {
  AddFeet(1);
  // A known text makes an unwanted overwrite visible, even one with an empty string.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Tree().SelectItem(nullptr);
  Run(ID_COPY_TEXT);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "nothing selected";
  Tree().SelectItem(ItemNode(0, 0));
  Run(ID_COPY_TEXT);
  EXPECT_EQ(FromQString(QGuiApplication::clipboard()->text()), Tree().GetItemText(ItemNode(0, 0)));
  Tree().SelectItem(SheetNode(0));
  Run(ID_COPY_TEXT);
  // A sheet node shows the sheet's info text, so the copy can be compared with the model instead
  // of the tree.
  EXPECT_EQ(FromQString(QGuiApplication::clipboard()->text()), controller_->GetSheet(0)->GetInfo());
}

TEST_F(BatchTreeTest, OpenFolderShowsTheFolderOfTheSelectedFile) {
  AddFeet(1);
  CBasePackedSheet* sheet = controller_->GetSheet(0);
  sheet->SetContourFileName("c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\Batch_1_Sheet_0\\Contour.NC");
  // Mixes both separators on purpose. Cutting at the last backslash would give the LAST_SAVED
  // folder, while the last separator of either kind gives Batch_1_Sheet_0, the same folder as for
  // the contour file.
  sheet->SetTrimFileName("c:\\zoruvavu\\data\\LAST_SAVED\\GCode/Batch_1_Sheet_0/Trim.NC");
  controller_->SetLocked(true);
  // The names were set straight on the sheet, so the tree is rebuilt to get nodes for them.
  view_->RebuildTree();
  testsupport::UrlCatcher catcher;
  for (HTREEITEM file = Tree().GetChildItem(FileNamesNode(0)); file != nullptr; file = Tree().GetNextSiblingItem(file)) {
    Tree().SelectItem(file);
    Run(ID_OPEN_FOLDER);
  }
  Tree().SelectItem(nullptr);
  // Without a selection nothing may open, which is why the count below stays at two.
  Run(ID_OPEN_FOLDER);
  ASSERT_EQ(catcher.Opened().size(), 2u);
  // The drive letter becomes a folder under the fixture's root: c:\zoruvavu is expected at
  // /c/zoruvavu there.
  const QString folder = QString::fromStdString(root_.Path() + "/c/zoruvavu/data/LAST_SAVED/GCode/Batch_1_Sheet_0");
  EXPECT_EQ(catcher.Opened()[0].toLocalFile(), folder);
  EXPECT_EQ(catcher.Opened()[1].toLocalFile(), folder) << "the folder ends at the last separator of either kind";
}

TEST_F(BatchTreeTest, TheWorkspaceToolBarSendsItsButtonsToTheTreeAndFollowsItsRules) {
  InstallWorkspaceToolBar();
  CToolBar bar;
  ASSERT_TRUE(bar.Create(view_.get()));
  ASSERT_TRUE(bar.LoadToolBar(IDR_WORKSPACE_TOOLBAR));
  EXPECT_EQ(bar.GetCount(), 13) << "seven buttons with separators between them";
  const UINT order[] = {ID_SAVE_BATCH,        ID_PRINT_BATCH_REPORT, ID_PRINT_BATCH_LABELS, ID_PRINT_SHEET_LAYOUT,
                        ID_SHOW_BATCH_LAYOUT, ID_VISUALIZE_SHEET_GCODE, ID_CLOSE_BATCH};
  // Buttons take the even positions 0 to 12 and separators the odd ones between them.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(GetCommandId(*bar.GetButton(2 * i)), order[i]) << i;
    EXPECT_EQ(bar.GetButton(2 * i)->icon().pixmap(26, 24).size(), QSize(26, 24));
  }
  // Applies the view's enabling rules to the bar's buttons; it is repeated after feet are added,
  // before the new states are checked.
  bar.OnUpdateCmdUI(view_.get(), true);
  EXPECT_FALSE(bar.GetButton(bar.CommandToIndex(ID_CLOSE_BATCH))->isEnabled());
  EXPECT_FALSE(bar.GetButton(bar.CommandToIndex(ID_PRINT_BATCH_LABELS))->isEnabled());
  AddFeet(1);
  bar.OnUpdateCmdUI(view_.get(), true);
  EXPECT_TRUE(bar.GetButton(bar.CommandToIndex(ID_CLOSE_BATCH))->isEnabled());
  EXPECT_TRUE(bar.GetButton(bar.CommandToIndex(ID_PRINT_BATCH_LABELS))->isEnabled());
  bar.resize(bar.sizeHint());
  testsupport::SaveGrab(bar, QStringLiteral("workstation_workspace_toolbar"));
  // Triggers the bar's button, not the view's action, so an emptied batch proves that the bar
  // reaches the view's handler.
  bar.GetButton(bar.CommandToIndex(ID_CLOSE_BATCH))->trigger();
  EXPECT_EQ(controller_->GetSheetCount(), 0);

}

TEST_F(BatchTreeTest, TheSavableRuleAndTheItemsFootRecordHaveNoCallerButWork) {
  AddFeet(1);
  QAction action(nullptr);
  CCmdUI item;
  // The command item is filled in by hand and passed straight to the rule, with no menu or tool
  // bar involved.
  item.m_nID = ID_SAVE_BATCH;
  item.m_pAction = &action;
  view_->OnUpdateSavable(&item);
  EXPECT_TRUE(action.isEnabled());
  EXPECT_FALSE(action.isChecked());
  UseLargeSheets();
  controller_->SetPositive(true);
  controller_->SetLocked(true);
  view_->OnUpdateSavable(&item);
  // Enabling and the check mark are independent: the lock disables the action while the positive
  // state still checks it.
  EXPECT_FALSE(action.isEnabled());
  EXPECT_TRUE(action.isChecked());
  controller_->SetLocked(false);

  Tree().SelectItem(ItemNode(0, 0));
  CFootCustomerStruct* foot = view_->GetSelectedFootCustomer();
  ASSERT_NE(foot, nullptr);
  // Compares pointers, so the view must return the very record held by the first tile and not an
  // equal copy.
  EXPECT_EQ(foot, static_cast<CRectTile*>(controller_->GetSheet(0)->GetTiles().RetrieveHead())->GetFootCustomer(false));
  Tree().SelectItem(SheetNode(0));
  // A sheet node has no foot of its own, so the result is null and callers have to test for it.
  EXPECT_EQ(view_->GetSelectedFootCustomer(), nullptr);
  EXPECT_EQ(controller_->GetTotalItems(), 1) << "the tile still owns its item";
}

}  // namespace
