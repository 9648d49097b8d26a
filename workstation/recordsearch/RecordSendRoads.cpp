// The record search's roads to the batch (one foot, one customer's feet,
// everything; by menu or by dragging onto a batch view), the context menu
// and the removal of results.

#include <QMenu>
#include <QMouseEvent>

#include "engine/FootCustomerStruct.h"
#include "engine/nctext/SmartMapStringToLongArray.h"
#include "mfcgui/QtText.h"
#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "workstation/recordsearch/RecordSearchStrings.h"
#include "workstation/recordsearch/RecordSearchTemplates.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/ShowMessageBox.h"

using namespace recordsearch;

namespace {

// A copy of the customer made through the record's own image.
CCustomer* CopyOfCustomer(CCustomer& customer) {
  // The image buffer is freed when this returns, once the new customer has been built from it. The
  // result is a bare pointer that the caller owns; SendFoot wraps it in a unique_ptr at once.
  unsigned long size = 0;
  const std::unique_ptr<unsigned char[]> image(customer.CopyBuffer(size));
  return new CCustomer(image.get());
}

}  // namespace

void CRetrieveOrdersView::RegisterCommands() {
  for (const MenuCommand& command : ResultsMenuCommands()) {
    auto* action = new QAction(ToQString(command.text), this);  // a child of the view
    action->setObjectName(QString::number(command.id));
    SetCommandId(*action, command.id);
    // The lambda outlives the loop, so it captures its own copy of the id and no reference to the
    // loop's command.
    const UINT id = command.id;
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    actions_[command.id] = action;
  }
  // Handlers hang on the command id, not on the action, so a command run by id and one picked from
  // the menu take the same path through ExecuteCommand. The import settings have a handler here as
  // well, though the context menu does not list them.
  OnCommand(ID_SEND_SELECTION, [this] { OnSendSelection(); });
  OnCommand(ID_ALL_RECORDS, [this] { OnAllRecords(); });
  OnCommand(ID_REMOVE_SELECTION, [this] { OnRemoveSelection(); });
  OnCommand(IDC_IMPORT_SETTINGS, [this] { OnImportSettings(); });
}

// Null for an id that RegisterCommands made no action for. MakeContextMenu can use the result
// unchecked because it walks the same command table that filled actions_.
QAction* CRetrieveOrdersView::GetCommandAction(UINT id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

std::unique_ptr<QMenu> CRetrieveOrdersView::MakeContextMenu() {
  // The menu only borrows the actions, which are children of the view, so they outlive each menu
  // and serve the next one.
  auto menu = std::make_unique<QMenu>(this);
  for (const MenuCommand& command : ResultsMenuCommands()) menu->addAction(GetCommandAction(command.id));
  return menu;
}

void CRetrieveOrdersView::OnTreeRightClick(QPoint screenPoint) {
  const QPoint point = tree_->viewport()->mapFromGlobal(screenPoint);
  // Selecting first makes the menu's commands act on the item under the cursor. A click beside the
  // items keeps the earlier selection.
  if (HTREEITEM item = tree_->HitTest(CPoint(point.x(), point.y()))) tree_->SelectItem(item);
  const std::unique_ptr<QMenu> menu = MakeContextMenu();
  menu->exec(screenPoint);
}

// ---- removing results --------------------------------------------------------------------

void CRetrieveOrdersView::OnRemoveSelection() {
  HTREEITEM item = tree_->GetSelectedItem();
  if (item == nullptr) {
    ShowMessageBox(this, IDS_SELECT_AN_ITEM, IDS_INVALID_REQUEST, MB_OK | MB_ICONERROR);
    return;
  }
  if (CustomerOfItem(item) != nullptr) {
    RemoveCustomerItem(item);
    return;
  }
  // The parent and the report are read while the item still exists, since DeleteItem ends both
  // ways of reaching them.
  HTREEITEM parent = item->parent();
  found_.RemoveReport(ReportOfItem(item));
  tree_->DeleteItem(item);
  // A customer goes with its last foot: with two feet the count falls to 1 and it stays, with one
  // it falls to 0 and it goes. A customer found without feet is removed only by selecting it.
  if (parent != nullptr && parent->childCount() == 0) RemoveCustomerItem(parent);
}

void CRetrieveOrdersView::RemoveCustomerItem(HTREEITEM item) {
  // The pointer is fetched before the item goes because the item's data is where it is kept. The
  // customer itself leaves found_ last, so no item is left pointing to it.
  CCustomer* customer = CustomerOfItem(item);
  for (int i = 0; i < item->childCount(); ++i) found_.RemoveReport(ReportOfItem(item->child(i)));
  tree_->DeleteItem(item);
  found_.RemoveCustomer(customer);
}

// ---- sending to the batch ------------------------------------------------------------------

bool CRetrieveOrdersView::MaySend() {
  // The lock is tested before the store, so a refusal shows one message even when both conditions
  // hold.
  if (controller_.IsLocked()) {
    ShowMessageBox(this, IDS_BATCH_LOCKED, IDS_INVALID_REQUEST, MB_OK | MB_ICONERROR);
    return false;
  }
  if (proxy_ == nullptr) {
    ShowMessageBox(this, IDS_NO_DATA_SERVICE, IDS_DATABASE_ERROR, MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

void CRetrieveOrdersView::ShowNotInsertable() {
  ShowMessageBox(this, IDS_NOT_INSERTABLE, IDS_SETTINGS_WARNING, MB_OK | MB_ICONERROR);
}

void CRetrieveOrdersView::OnSendSelection() {
  if (!MaySend()) return;
  HTREEITEM item = tree_->GetSelectedItem();
  if (item == nullptr) {
    ShowMessageBox(this, IDS_SELECT_AN_ITEM, IDS_INVALID_REQUEST, MB_OK | MB_ICONERROR);
    return;
  }
  // Without a batch view the command ends silently.
  if (controller_.FindBatchView(nullptr) == nullptr) return;
  SendItem(item);
}

void CRetrieveOrdersView::OnAllRecords() {
  if (!MaySend()) return;
  std::vector<HTREEITEM> customers;
  // Only top-level items are gathered; SendCustomers reads the feet from their children. An empty
  // tree gives an empty selection, which stops there before the store is asked.
  for (HTREEITEM item = tree_->GetRootItem(); item != nullptr; item = tree_->GetNextSiblingItem(item)) {
    customers.push_back(item);
  }
  SendCustomers(customers);
}

void CRetrieveOrdersView::SendItem(HTREEITEM item) {
  // The depth of the item decides: CustomerOfItem answers only for top-level items and
  // ReportOfItem only for their children, so at most one branch fits.
  if (CustomerOfItem(item) != nullptr) {
    SendCustomers({item});
  } else if (ReportOfItem(item) != nullptr) {
    SendFoot(item);
  }
}

void CRetrieveOrdersView::SendFoot(HTREEITEM reportItem) {
  const CWaitCursor wait;
  CClientFootReport* report = ReportOfItem(reportItem);
  CCustomer* owner = CustomerOfItem(reportItem->parent());
  if (report == nullptr || owner == nullptr) return;
  // The batch gets its own customer, because the one in the tree belongs to the results and goes
  // with the next search. The unique_ptr frees the copy if the foot is not found below.
  std::unique_ptr<CCustomer> customer(CopyOfCustomer(*owner));
  CFoot* foot = proxy_->FindFootByRemoteNumber(report->GetIDString(), report->GetFootNumber(), nullptr);
  if (foot == nullptr) return;  // gone from the store: nothing happens
  if (!controller_.InsertItem(nullptr, new CFootCustomerStruct(customer.release(), foot))) ShowNotInsertable();
}

void CRetrieveOrdersView::SendCustomers(const std::vector<HTREEITEM>& customerItems) {
  const CWaitCursor wait;
  CSmartMapStringToLongArray selection;
  for (HTREEITEM item : customerItems) {
    const CCustomer* customer = CustomerOfItem(item);
    if (customer == nullptr) continue;
    const CString id = customer->GetIDString();
    // Items with the same ID share one array, so the store gets one entry per ID. A customer with
    // two feet gives one entry with two numbers; one without feet gives an entry with none.
    CLongArray* numbers = selection.Find(id.c_str());
    if (numbers == nullptr) {
      numbers = new CLongArray();
      selection.Insert(id.c_str(), numbers);
    }
    for (int i = 0; i < item->childCount(); ++i) {
      if (const CClientFootReport* report = ReportOfItem(item->child(i))) numbers->push_back(report->GetFootNumber());
    }
  }
  if (selection.Count() == 0) return;
  CSmartFootCustomerStructList items(true);
  proxy_->BuildFootCustomerList(selection, items, nullptr);
  // All feet go in with one call, so a refusal shows one message and not one for each foot.
  if (!controller_.InsertItems(nullptr, &items)) ShowNotInsertable();
  items.Flush();
}

// ---- dragging results onto a batch view ---------------------------------------------------

void CRetrieveOrdersView::OnBeginDrag(HTREEITEM item) {
  // With the mouse grabbed, moves and the release reach this view even when the cursor is over
  // another window.
  if (drag_.Begin(*tree_, item)) grabMouse();
}

void CRetrieveOrdersView::mouseMoveEvent(QMouseEvent* event) {
  if (drag_.IsDragging()) {
    drag_.Move(event->globalPosition().toPoint());
    return;
  }
  CBaseTabFormView::mouseMoveEvent(event);
}

void CRetrieveOrdersView::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_.IsDragging() && event->button() == Qt::LeftButton) {
    EndDrag(event->globalPosition().toPoint(), true);
    return;
  }
  releaseMouse();
  CBaseTabFormView::mouseReleaseEvent(event);
}

void CRetrieveOrdersView::EndDrag(QPoint screenPoint, bool drop) {
  // The grab ends before anything else, so a message box opened by MaySend can receive the mouse.
  releaseMouse();
  HTREEITEM item = drag_.End(drop);
  if (item == nullptr) return;
  // The target is tested before MaySend, so a drop beside the batch stays silent even when the
  // batch is locked.
  if (controller_.FindDropTarget(nullptr, screenPoint.x(), screenPoint.y()) == nullptr) return;
  if (MaySend()) SendItem(item);
}
