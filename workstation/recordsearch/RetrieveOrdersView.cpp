// The record search page: its form, the store, the searches and the result
// tree. Sending to the batch is in RecordSendRoads.cpp, the import road in
// RecordImport.cpp.

#include "workstation/recordsearch/RetrieveOrdersView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <algorithm>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/ProductVariant.h"
#include "mfcgui/DialogTemplate.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Resources.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "workstation/recordsearch/RecordSearchStrings.h"
#include "workstation/recordsearch/RecordSearchTemplates.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/services/LocalDatabaseProxy.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/services/RemoteDatabaseProxy.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/IconImageList.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"

using namespace recordsearch;

namespace {

// The local database's file set.
constexpr const char* kFileSetName = "Zerud";

// The pickers' dates: every time of day of these days, in every time zone,
// is a 32-bit time value.
const QDate kFirstPickedDate(1970, 1, 2);
// The last 32-bit time is 03:14:07 UTC on 19 January 2038. The end of the 17th in a zone 12 hours
// behind UTC is about noon UTC on the 18th, still below it. At the other end, midnight of 2
// January 1970 in a zone 14 hours ahead is 10:00 UTC on the 1st, which is 36000 and not negative.
const QDate kLastPickedDate(2038, 1, 17);

// The settings icon: a static with the hand cursor whose click opens the
// import settings.
class CSettingsIcon : public CSetableCursorStatic {
 public:
  CSettingsIcon(QWidget* parent, std::function<void()> clicked)
      : CSetableCursorStatic(parent), clicked_(std::move(clicked)) {}

 protected:
  void OnClicked() override {
    // An empty callback makes the click do nothing.
    if (clicked_) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

// Null when the form has no such control or when it is of another class, as qobject_cast passes a
// null on.
template <class Widget>
Widget* Control(QWidget& form, UINT id) {
  return qobject_cast<Widget*>(FindControl(form, id));
}

// The text with its "%d" replaced by the number.
CString WithNumber(CString text, int number) {
  // Only the first "%d" is replaced, and a text without one comes back unchanged. "%d found" with
  // 3 becomes "3 found".
  const std::size_t at = text.find("%d");
  if (at != CString::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

}  // namespace

CRetrieveOrdersView::CRetrieveOrdersView(CBatchedSheetsController& controller)
    : CBaseTabFormView(IDD), controller_(controller) {
  // Strings and templates go in first because MakeControls builds the form from them. No store is
  // opened here: proxy_ stays null until OnInitialUpdate, which is why MayRun and MaySend test it.
  InstallRecordSearchStrings();
  InstallRecordSearchTemplates();
  MakeControls();
  RegisterCommands();
}

CRetrieveOrdersView::~CRetrieveOrdersView() {
  // Needed when the view dies without PostNcDestroy having run; otherwise observing_ is already
  // false.
  if (observing_) controller_.RemoveBatchObserver(this);
  // The tree's items point into the lists: empty it first.
  tree_->DeleteAllItems();
  found_.Clear();
  proxy_.reset();
}

void CRetrieveOrdersView::PostNcDestroy() {
  if (observing_) controller_.RemoveBatchObserver(this);
  // Clearing the flag keeps the destructor from removing the observer a second time.
  observing_ = false;
}

// ---- the form --------------------------------------------------------------------------

void CRetrieveOrdersView::MakeControls() {
  // The template must have been installed by the constructor, since the result is used without a
  // test.
  const DialogTemplate* form = CDialogTemplates::Find(IDD_RECORD_SEARCH);
  BuildDialogItems(*this, *form, [this](UINT id) {
    switch (id) {
      case IDC_NAME_MODE:
        OnNameMode();
        break;
      case IDC_ID_MODE:
        OnIdMode();
        break;
      case IDC_TIME_MODE:
        OnTimeMode();
        break;
      case IDC_START_SEARCH:
        OnStartSearch();
        break;
      case IDC_COLLAPSE:
        OnCollapseOrExpand();
        break;
      case IDC_IMPORT:
        OnImport();
        break;
      default:
        break;
    }
  });
  // The controls are looked up once and kept as plain pointers; the form owns the widgets.
  searchText_ = Control<QLineEdit>(*this, IDC_SEARCH_TEXT);
  prompt_ = FindControl(*this, IDC_PROMPT);
  nameMode_ = Control<QRadioButton>(*this, IDC_NAME_MODE);
  idMode_ = Control<QRadioButton>(*this, IDC_ID_MODE);
  timeMode_ = Control<QRadioButton>(*this, IDC_TIME_MODE);
  startSearch_ = FindControl(*this, IDC_START_SEARCH);
  results_ = FindControl(*this, IDC_RESULTS);
  dateLabel_ = FindControl(*this, IDC_DATE_LABEL);
  timeLabel_ = FindControl(*this, IDC_TIME_LABEL);
  collapse_ = FindControl(*this, IDC_COLLAPSE);
  import_ = FindControl(*this, IDC_IMPORT);

  // The rectangles of the controls added by hand are in dialog units, which depend on the form's
  // font, so they are turned into pixels here.
  const CDialogUnits units(font());
  date_ = new QDateEdit(this);  // children of the form
  SetControlId(*date_, IDC_DATE);
  date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date_->setCalendarPopup(true);
  date_->setDateRange(kFirstPickedDate, kLastPickedDate);
  // Date and time start at the present moment. Both pickers stay hidden until the time mode shows
  // them.
  date_->setDate(QDate::currentDate());
  date_->setGeometry(ToQRect(units.ToPixels(kDateRect)));
  date_->hide();
  time_ = new QTimeEdit(this);
  SetControlId(*time_, IDC_TIME);
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  time_->setTime(QTime::currentTime());
  time_->setGeometry(ToQRect(units.ToPixels(kTimeRect)));
  time_->hide();

  sortBox_ = new QComboBox(this);
  SetControlId(*sortBox_, IDC_SORT);
  const CRect sortRect = units.ToPixels(kSortRect);
  // Only the position and the width come from the template rectangle; the height is the one the
  // combo box asks for.
  sortBox_->setGeometry(sortRect.left, sortRect.top, sortRect.Width(), sortBox_->sizeHint().height());
  // Connected while the box is still empty. Code that fills or resets the box must therefore block
  // its signals, as SetupControls and RebuildTree do, or each change would sort the tree.
  connect(sortBox_, &QComboBox::currentIndexChanged, this, [this](int) { OnSortChanged(); });

  importSettings_ = new CSettingsIcon(this, [this] { OnImportSettings(); });
  SetControlId(*importSettings_, IDC_IMPORT_SETTINGS);
  // The bitmap type replaces the static's former type bits, and SS_NOTIFY lets a static report
  // clicks. The icon stays hidden until SetupControls finds that import is allowed.
  importSettings_->ModifyStyle(SS_TYPEMASK, SS_BITMAP | SS_NOTIFY);
  importSettings_->SetBitmap(LoadBitmapResource(IDB_IMPORT_SETTINGS));
  importSettings_->setGeometry(ToQRect(units.ToPixels(kSettingsIconRect)));
  importSettings_->hide();

  tree_ = new CTreeCtrlRedraw(this);
  SetControlId(*tree_, IDC_RESULT_TREE);
  tree_->setGeometry(ToQRect(units.ToPixels(kTreeRect)));
  // A right click opens the context menu and a drag starts the road to the batch. Both signals
  // come from the tree, while the handlers belong to the view.
  connect(tree_, &CTreeCtrl::rightClick, this, [this](QPoint screenPoint) { OnTreeRightClick(screenPoint); });
  connect(tree_, &CTreeCtrl::beginDrag, this, [this](QTreeWidgetItem* item) { OnBeginDrag(item); });
}

void CRetrieveOrdersView::OnInitialUpdate() {
  // The store comes first because SetupControls reads local_ to decide whether the import controls
  // appear.
  ChooseStore();
  SetupControls();
  controller_.AddBatchObserver(this);
  // Set together with the registration, so that exactly one removal follows, in PostNcDestroy or
  // in the destructor.
  observing_ = true;
  EnableToolTips(true);
  const CRect client = GetClientRect(*this);
  LayoutControls(client.Width(), client.Height());
}

void CRetrieveOrdersView::SetupControls() {
  // TVS_SHOWSELALWAYS keeps the selected result visible while the focus is elsewhere, for example
  // in the search text.
  tree_->ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  tree_->SetImageList(&CIconImageList::GetReference(), TVSIL_NORMAL);

  // Brings back the kind of the last successful search; a stored value other than ID or name falls
  // to the time mode. The mode's handler is called besides setChecked, so that the prompt and the
  // fields fit the button.
  switch (CCNCConfig::GetReference().GetLastSearchType()) {
    case kById:
      idMode_->setChecked(true);
      OnIdMode();
      break;
    case kByName:
      nameMode_->setChecked(true);
      OnNameMode();
      break;
    default:
      timeMode_->setChecked(true);
      OnTimeMode();
      break;
  }
  SetText(*this, IDC_RESULTS, "");

  // Clearing, filling and selecting would each report a changed index and reach OnSortChanged.
  const QSignalBlocker quiet(sortBox_);
  sortBox_->clear();
  const struct {
    UINT text;
    int key;
  } keys[] = {{IDS_SORT_ID, kSortById},
              {IDS_SORT_LAST_NAME, kSortByLastName},
              {IDS_SORT_DENSITY, kSortByDensity},
              {IDS_SORT_STYLE, kSortByStyle},
              {IDS_SORT_SIZE, kSortBySize}};
  // The sort key travels as the entry's data, so OnSortChanged does not depend on the order of the
  // entries.
  for (const auto& key : keys) sortBox_->addItem(ToQString(LoadRecordSearchString(key.text)), key.key);
  sortBox_->setCurrentIndex(0);

  // Either condition is enough: a product that always allows file import, or a local store.
  if (CProductVariant().AlwaysAllowFileImport() || local_) {
    importSettings_->SetCursorHandle(LoadGroupCursor());
    for (QWidget* control : {import_, static_cast<QWidget*>(importSettings_)}) {
      control->setEnabled(true);
      control->show();
    }
  }
}

void CRetrieveOrdersView::resizeEvent(QResizeEvent* event) {
  CBaseTabFormView::resizeEvent(event);
  // Moving the children can bring another resize while the first is still being handled; the flag
  // lets the outer one finish alone.
  if (inLayout_) return;
  inLayout_ = true;
  LayoutControls(event->size().width(), event->size().height());
  inLayout_ = false;
}

void CRetrieveOrdersView::LayoutControls(int cx, int cy) {
  // The search text and the result line keep their left edge and stretch to 2 pixels before the
  // right border: at a width of 400 they end at 398. In a view narrower than their left edge the
  // width becomes 0, never negative.
  for (QWidget* control : {static_cast<QWidget*>(searchText_), results_}) {
    const CRect r = GetRectInParent(*control);
    MoveWindow(*control, CRect(r.left, r.top, std::max(r.left, cx - 2), r.bottom));
  }
  const int top = GetRectInParent(*tree_).top;
  // The tree takes the full width and all the height below its top, or no height if the view ends
  // above it.
  MoveWindow(*tree_, CRect(0, top, cx, std::max(cy, top)));
}

// ---- the store -------------------------------------------------------------------------

std::unique_ptr<CDatabaseProxy> CRetrieveOrdersView::MakeProxy(bool local, const CString& localFolder) {
  // The folder matters only for the local store; the remote proxy is made without it.
  if (local) {
    return std::make_unique<CLocalDatabaseProxy>(
        new CClientDatabase(localFolder.c_str(), kFileSetName, new CBaseBufferer()));
  }
  return std::make_unique<CRemoteDatabaseProxy>();
}

void CRetrieveOrdersView::CreateProxy(bool local) {
  // The results go while their store still exists, and the old store is closed before the new one
  // is made, so two are never held at once.
  ClearResults();
  proxy_.reset();
  local_ = local;
  const CProductVariant policy;
  title_ = CStringTable::Load(static_cast<uint32_t>(policy.GetTitleStringId()));
  CString folder;
  if (local) {
    folder = CCNCConfig::GetReference().GetLocalDBFolder();
    // The backslash is added before the folder is used, so the title and the database get the same
    // form of the path.
    AppendBackslash(folder);
    title_ += LoadRecordSearchString(IDS_LOCAL_DATABASE) + folder;
  }
  proxy_ = MakeProxy(local, folder);
  // Without a main window the title is still kept in title_.
  if (QWidget* mainWindow = GetMainWindow()) mainWindow->setWindowTitle(ToQString(title_));
}

void CRetrieveOrdersView::ChooseStore() {
  const bool local = CProductVariant().UsesLocalDatabase();
  // Only the kind of store is compared, local or remote. A configuration change that leaves the
  // kind alone therefore keeps the proxy and the results on show.
  if (proxy_ != nullptr && local == local_) return;
  CreateProxy(local);
}

void CRetrieveOrdersView::OnConfigurationChanged() { ChooseStore(); }

// ---- searching -------------------------------------------------------------------------

void CRetrieveOrdersView::ShowPromptMode(bool text, UINT promptId) {
  // The two sets of controls exclude each other: prompt and text field in one mode, date and time
  // with their labels in the other. The focus goes to the field to be filled in next. The prompt
  // id is not read in the time mode, so OnTimeMode passes 0.
  prompt_->setVisible(text);
  searchText_->setVisible(text);
  for (QWidget* control : {static_cast<QWidget*>(date_), dateLabel_, static_cast<QWidget*>(time_), timeLabel_}) {
    control->setVisible(!text);
  }
  if (text) {
    SetText(*this, IDC_PROMPT, LoadRecordSearchString(promptId).c_str());
    searchText_->setFocus();
  } else {
    time_->setFocus();
  }
}

void CRetrieveOrdersView::OnNameMode() { ShowPromptMode(true, IDS_ENTER_NAME); }

void CRetrieveOrdersView::OnIdMode() { ShowPromptMode(true, IDS_ENTER_ID); }

void CRetrieveOrdersView::OnTimeMode() { ShowPromptMode(false, 0); }

// The result is both the kind passed to Search and the value stored as the last search type.
int CRetrieveOrdersView::GetSearchKind() const {
  if (nameMode_->isChecked()) return kByName;
  if (idMode_->isChecked()) return kById;
  if (timeMode_->isChecked()) return kByTime;
  return kNoKind;
}

int32_t CRetrieveOrdersView::GetPickedTime() const {
  const QDate day = date_->date();
  const QTime clock = time_->time();
  // The fields hold local time, with years counted from 1900 and months from 0: 14 November 2023
  // becomes year 123 and month 10. With tm_isdst at -1, mktime works out for itself whether summer
  // time applies.
  std::tm fields{};
  fields.tm_year = day.year() - 1900;
  fields.tm_mon = day.month() - 1;
  fields.tm_mday = day.day();
  fields.tm_hour = clock.hour();
  fields.tm_min = clock.minute();
  fields.tm_sec = clock.second();
  fields.tm_isdst = -1;
  const time_t value = mktime(&fields);
  // The clamp keeps the cast to 32 bits from wrapping, and turns the -1 that mktime returns on
  // failure into 0.
  return static_cast<int32_t>(std::clamp<time_t>(value, 0, INT32_MAX));
}

bool CRetrieveOrdersView::IsBusy() {
  // busy_ is read under the lock, and the answer holds only for the moment of the call.
  CSingleLock lock(lock_);
  return busy_;
}

// Only asks and reports; the busy state itself is set by the BusyScope that OnStartSearch makes
// afterwards.
bool CRetrieveOrdersView::MayRun() {
  if (proxy_ == nullptr) {
    ShowMessageBox(this, IDS_NO_DATA_SERVICE, IDS_DATABASE_ERROR, MB_OK | MB_ICONERROR);
    return false;
  }
  if (IsBusy()) {
    ShowMessageBox(this, IDS_PROGRAM_BUSY, IDS_PROCESSING, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  return true;
}

void CRetrieveOrdersView::OnStartSearch() {
  if (!MayRun()) return;
  // Both objects last until the function returns, so the busy state and the wait cursor end on
  // every way out of Search.
  const BusyScope busy(*this);
  const CWaitCursor wait;
  // The old results go before the search, so a search that fails or lacks its text does not leave
  // them in the tree.
  ClearResults();
  Search(GetSearchKind());
}

void CRetrieveOrdersView::Search(int kind) {
  bool ok = false;
  if (kind == kByTime) {
    ok = proxy_->SearchByTime(GetPickedTime());
  } else {
    const CString text = FromQString(searchText_->text());
    // The empty text is refused before the store is asked. The time search needs no text and does
    // not come this way.
    if (text.empty()) {
      ShowMessageBox(this, IDS_CRITERIA_REQUIRED, IDS_ENTRY_REQUIRED, MB_OK | MB_ICONERROR);
      return;
    }
    if (kind == kById) {
      ok = proxy_->SearchById(text);
    } else if (kind == kByName) {
      ok = proxy_->SearchByName(text);
    }
  }
  if (ok) {
    // The lists must be in found_ before RebuildTree joins them. The kind is remembered only after
    // a success, so a failed search does not change the mode offered next time.
    TakeProxyLists();
    CCNCConfig::GetReference().SetLastSearchType(static_cast<short>(kind));
  } else {
    ShowMessageBox(this, proxy_->GetErrorText(), IDS_SYSTEM_ERROR, MB_OK | MB_ICONERROR);
  }
  // Runs after a failure too; following the ClearResults in OnStartSearch, that shows an empty
  // tree.
  RebuildTree();
}

void CRetrieveOrdersView::TakeProxyLists() {
  if (proxy_ != nullptr) found_.TakeFrom(*proxy_);
}

void CRetrieveOrdersView::ClearResults() {
  // A drag holds one of the tree's items, so it is called off before the items are deleted. The
  // items go before the lists because their data are bare pointers into them.
  if (drag_.IsDragging()) EndDrag(QPoint(), false);
  tree_->DeleteAllItems();
  found_.Clear();
}

// ---- the result tree ---------------------------------------------------------------------

void CRetrieveOrdersView::RebuildTree() {
  if (drag_.IsDragging()) EndDrag(QPoint(), false);
  {
    // New results start under the ID key. The signals are blocked because a sort at this point
    // would only reorder items that are about to be deleted.
    const QSignalBlocker quiet(sortBox_);
    const int idKey = sortBox_->findData(kSortById);
    if (idKey >= 0) sortBox_->setCurrentIndex(idKey);
  }
  // The tree is emptied and filled between BeginUpdate and EndUpdate, so the whole exchange counts
  // as one update.
  tree_->BeginUpdate();
  tree_->DeleteAllItems();
  const std::vector<CRecordSearchResults::ShownCustomer> customers = found_.Join();
  AddToTree(customers);
  SetText(*this, IDC_RESULTS,
          WithNumber(LoadRecordSearchString(IDS_RECORDS_FOUND), static_cast<int>(customers.size())).c_str());
  tree_->EndUpdate();
  if (proxy_ != nullptr && proxy_->IsAtMax()) {
    // Added to the line just written, so the reader sees the count and learns that the search
    // stopped at its limit.
    SetText(*this, IDC_RESULTS, (GetResultLine() + " " + LoadRecordSearchString(IDS_AT_MAXIMUM)).c_str());
  }
}

void CRetrieveOrdersView::AddToTree(const std::vector<CRecordSearchResults::ShownCustomer>& customers) {
  const CIconImageList& images = CIconImageList::GetReference();
  const int customerImage = images.GetCustomerImage();
  bool withReports = false;
  for (const CRecordSearchResults::ShownCustomer& customer : customers) {
    HTREEITEM parent = tree_->InsertItem(customer.text, customerImage, customerImage);
    // The item carries the bare pointer as a number. CustomerOfItem and ReportOfItem turn it back
    // by the item's depth, so customers must stay at the top level and reports directly below
    // them.
    tree_->SetItemData(parent, reinterpret_cast<DWORD_PTR>(customer.customer));
    for (const CRecordSearchResults::ShownReport& shown : customer.reports) {
      // Any value but 0 gets the right foot's image.
      const int image = shown.report->GetFoot() != 0 ? images.GetRightFootImage() : images.GetLeftFootImage();
      HTREEITEM item = tree_->InsertItem(shown.text, image, image, parent);
      tree_->SetItemData(item, reinterpret_cast<DWORD_PTR>(shown.report));
    }
    withReports = withReports || !customer.reports.empty();
  }
  // Every customer with a report expanded at once (one by one, each
  // expansion would lay the tree out again).
  if (expanded_ && withReports) tree_->expandAll();
}

CCustomer* CRetrieveOrdersView::CustomerOfItem(HTREEITEM item) const {
  // Depth is the only sign of what the untyped data means, so an item with a parent gives null and
  // is never cast to a customer. Null is accepted, which lets callers pass a selection untested.
  if (item == nullptr || item->parent() != nullptr) return nullptr;
  return reinterpret_cast<CCustomer*>(tree_->GetItemData(item));
}

CClientFootReport* CRetrieveOrdersView::ReportOfItem(HTREEITEM item) const {
  // The mirror of CustomerOfItem: top-level items give null, so one test of each tells a customer
  // from a foot.
  if (item == nullptr || item->parent() == nullptr) return nullptr;
  return reinterpret_cast<CClientFootReport*>(tree_->GetItemData(item));
}

CString CRetrieveOrdersView::GetResultLine() const { return GetText(const_cast<CRetrieveOrdersView&>(*this), IDC_RESULTS); }

void CRetrieveOrdersView::OnSortChanged() {
  // With fewer than two items there is no order to change.
  if (tree_->GetCount() < 2) return;
  SortTree(sortBox_->currentData().toInt());
}

void CRetrieveOrdersView::SortTree(int key) {
  tree_->BeginUpdate();
  QTreeWidgetItem* root = tree_->invisibleRootItem();
  std::vector<std::pair<QTreeWidgetItem*, bool>> items;
  std::vector<const CCustomer*> customers;
  for (int i = 0; i < root->childCount(); ++i) {
    // Taking an item out of the tree loses its expansion, so it is noted here and restored once
    // the items are back.
    items.emplace_back(root->child(i), root->child(i)->isExpanded());
    // Pushed in step with items, so that one index means the same customer in both vectors.
    customers.push_back(CustomerOfItem(root->child(i)));
  }
  root->takeChildren();
  QList<QTreeWidgetItem*> ordered;
  // SortOrder gives positions in the old order: 2, 0, 1 puts the third customer first. The feet
  // move with their customer and keep their own order.
  for (std::size_t at : CRecordSearchResults::SortOrder(customers, key)) ordered.append(items[at].first);
  root->addChildren(ordered);
  // Must follow addChildren, since an item can be expanded only while it is in the tree.
  for (const auto& [item, expanded] : items) item->setExpanded(expanded);
  tree_->EndUpdate();
}

void CRetrieveOrdersView::OnCollapseOrExpand() {
  tree_->BeginUpdate();
  if (expanded_) {
    tree_->collapseAll();
    // The button names what the next click will do, the opposite of what was just done.
    SetText(*this, IDC_COLLAPSE, LoadRecordSearchString(IDS_EXPAND).c_str());
  } else {
    tree_->expandAll();
    SetText(*this, IDC_COLLAPSE, LoadRecordSearchString(IDS_COLLAPSE).c_str());
  }
  tree_->EndUpdate();
  // The choice outlasts the present results: AddToTree reads it and leaves the next ones collapsed
  // if it is false.
  expanded_ = !expanded_;
}
