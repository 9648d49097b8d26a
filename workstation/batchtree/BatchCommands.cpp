// The batch tree's commands: their actions and enabling rules, closing the
// batch, removing a sheet or an item, copying a node's text and opening the
// folder of an output file.

#include <QClipboard>
#include <QGuiApplication>

#include "mfcgui/QtText.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeStrings.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/ShellHelpers.h"
#include "workstation/ui/ShowMessageBox.h"

using namespace batchtree;

// Turns the command table into actions owned by the view and carries out the commands that close,
// remove, copy and open. A triggered action passes its id to ExecuteCommand, and the handlers and
// enabling rules are registered under the same ids. The update methods run those rules over the
// view's own actions or over a menu's. RegisterCommands has to run before GetCommandAction or
// UpdateCommandActions can find an action.
void CWorkOrderView::RegisterCommands() {
  for (const CommandText& command : BatchCommandTexts()) {
    auto* action = new QAction(ToQString(command.text), this);  // a child of the view
    action->setObjectName(QString::number(command.id));
    SetCommandId(*action, command.id);
    // The lambda keeps its own copy of the id, since it runs long after the loop has ended.
    const UINT id = command.id;
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    actions_[id] = action;
  }
  // For commands that deal with an unsuitable selection in their handlers, so their actions need
  // no refresh when the selection changes.
  const auto always = [](CCmdUI* item) { item->Enable(true); };
  OnCommand(ID_CLOSE_BATCH, [this] { OnCloseBatch(); });
  OnUpdateCommandUI(ID_CLOSE_BATCH, [this](CCmdUI* item) { item->Enable(HasSheets()); });
  OnCommand(ID_REMOVE_SELECTION, [this] { OnRemoveSelection(); });
  OnUpdateCommandUI(ID_REMOVE_SELECTION, always);
  OnCommand(ID_COPY_TEXT, [this] { OnCopyText(); });
  OnUpdateCommandUI(ID_COPY_TEXT, always);
  OnCommand(ID_OPEN_FOLDER, [this] { OnOpenFolder(); });
  OnUpdateCommandUI(ID_OPEN_FOLDER, always);
  // The loop above only forwards ids, so every id in the table needs a handler registered here or
  // in one of these two calls.
  RegisterViewCommands();
  RegisterGCodeCommands();
  OnCommand(IDC_NEGATIVE_BOX, [this] { OnNegativeContours(); });
  OnCommand(IDC_POSITIVE_BOX, [this] { OnPositiveContours(); });
}

QAction* CWorkOrderView::GetCommandAction(UINT id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

void CWorkOrderView::UpdateCommandActions() {
  for (const auto& [id, action] : actions_) {
    CCmdUI item;
    item.m_nID = id;
    item.m_pAction = action;
    item.DoUpdate(this, true);
  }
}

void CWorkOrderView::UpdateMenu(QMenu& menu) {
  // Works on a copy of the action list, so indexes and count stay steady if a rule alters the
  // menu.
  const QList<QAction*> items = menu.actions();
  for (qsizetype index = 0; index < items.size(); ++index) {
    CCmdUI item;
    item.m_nID = GetCommandId(*items[index]);
    item.m_pAction = items[index];
    item.m_pMenu = &menu;
    item.m_nIndex = static_cast<int>(index);
    item.m_nIndexMax = static_cast<int>(items.size());
    item.DoUpdate(this, true);
  }
}

void CWorkOrderView::OnUpdateSavable(CCmdUI* item) {
  item->Enable(HasSheets() && !controller_.IsLocked());
  item->SetCheck(controller_.IsPositive() ? 1 : 0);
}

void CWorkOrderView::OnCloseBatch() {
  // Repeats the enabling rule's condition, so a call on an empty batch does nothing.
  if (HasSheets()) controller_.CloseBatch();
}

void CWorkOrderView::OnRemoveSelection() {
  HTREEITEM item = tree_->GetSelectedItem();
  if (item == nullptr) {
    ShowMessageBox(this, IDS_SELECT_AN_ITEM, IDS_INVALID_REQUEST, MB_OK | MB_ICONERROR);
    return;
  }
  // A sheet node is handled first; any other node counts as an item only if it has a tile and its
  // parent is a sheet.
  if (CBasePackedSheet* sheet = SheetOfNode(item)) {
    if (ShowMessageBox(this, IDS_REMOVE_SHEET, IDS_CONFIRM_REMOVAL, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    // Created after the question, so the wait cursor covers only the removal.
    const CWaitCursor wait;
    controller_.RemoveSheet(sheet);
    return;
  }
  CBaseRectTile* tile = TileOfNode(item);
  CBasePackedSheet* sheet = SheetOfNode(tree_->GetParentItem(item));
  // Checked before asking, so the root or a File Names node brings up no question.
  if (tile == nullptr || sheet == nullptr) return;
  if (ShowMessageBox(this, IDS_REMOVE_FOOT, IDS_CONFIRM_REMOVAL, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  const CWaitCursor wait;
  // The controller unlinks the tile and lays the batch out; the removed
  // tile (with its item) is this command's to delete.
  const std::unique_ptr<CBaseRectTile> removed(tile);
  // The tile stays alive throughout this call, because its owner above deletes it only when the
  // function returns.
  controller_.RemoveTile(sheet, tile);
}

void CWorkOrderView::OnCopyText() {
  const CString text = tree_->GetItemText(tree_->GetSelectedItem());
  // With nothing selected the text is empty, and the clipboard keeps what it held.
  if (text.empty()) return;
  QGuiApplication::clipboard()->setText(ToQString(text));
}

void CWorkOrderView::OnOpenFolder() {
  const CString text = tree_->GetItemText(tree_->GetSelectedItem());
  if (text.empty()) return;
  // The node's text is itself the path: one ending in Batch_1_Sheet_0\Contour.NC opens the folder
  // Batch_1_Sheet_0.
  ExploreFolder(GetFolderOfPath(text));
}
