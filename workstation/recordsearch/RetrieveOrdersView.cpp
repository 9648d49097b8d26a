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
#include <unordered_map>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/ProductVariant.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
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
const QDate kLastPickedDate(2038, 1, 17);

// The settings icon: a static with the hand cursor whose click opens the
// import settings.
class CSettingsIcon : public CSetableCursorStatic {
 public:
  CSettingsIcon(QWidget* parent, std::function<void()> clicked)
      : CSetableCursorStatic(parent), clicked_(std::move(clicked)) {}

 protected:
  void OnClicked() override {
    if (clicked_) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

template <class Widget>
Widget* Control(QWidget& form, UINT id) {
  return qobject_cast<Widget*>(FindControl(form, id));
}

// The report's date as the C library's ctime text, without its line feed.
CString DateText(int32_t date) {
  const time_t value = date;
  char text[64] = {};
  if (ctime_r(&value, text) == nullptr) return CString();
  CString result = text;
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

CString CustomerText(const CCustomer& customer) {
  return mfc::FormatString("%s  %s, %s", customer.GetIDString().c_str(), customer.GetLastName().c_str(),
                           customer.GetFirstName().c_str());
}

CString CustomerTextWithStyle(const CCustomer& customer) {
  return mfc::FormatString("%s  %s, %s  %s %s", customer.GetIDString().c_str(), customer.GetLastName().c_str(),
                           customer.GetFirstName().c_str(), customer.GetStyle().c_str(),
                           customer.GetDensity().c_str());
}

// The text with its "%d" replaced by the number.
CString WithNumber(CString text, int number) {
  const std::size_t at = text.find("%d");
  if (at != CString::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

bool TextBefore(const CString& a, const CString& b) { return mfc::CompareNoCase(a.c_str(), b.c_str()) < 0; }

// The ascending order of two customers by a sort key.
bool CustomerBefore(const CCustomer& a, const CCustomer& b, int key) {
  switch (key) {
    case CRetrieveOrdersView::kSortByLastName:
      return TextBefore(a.GetLastName(), b.GetLastName());
    case CRetrieveOrdersView::kSortByStyle:
      return TextBefore(a.GetStyle(), b.GetStyle());
    case CRetrieveOrdersView::kSortByDensity:
      return TextBefore(a.GetDensity(), b.GetDensity());
    case CRetrieveOrdersView::kSortBySize:
      return a.GetShoeSize() < b.GetShoeSize();
    case CRetrieveOrdersView::kSortById:
    default:
      return TextBefore(a.GetIDString(), b.GetIDString());
  }
}

}  // namespace

CRetrieveOrdersView::CRetrieveOrdersView(CBatchedSheetsController& controller)
    : CBaseTabFormView(IDD), controller_(controller) {
  InstallRecordSearchStrings();
  InstallRecordSearchTemplates();
  MakeControls();
  RegisterCommands();
}

CRetrieveOrdersView::~CRetrieveOrdersView() {
  if (observing_) controller_.RemoveBatchObserver(this);
  // The tree's items point into the lists: empty it first.
  tree_->DeleteAllItems();
  reports_.reset();
  records_.reset();
  proxy_.reset();
}

void CRetrieveOrdersView::PostNcDestroy() {
  if (observing_) controller_.RemoveBatchObserver(this);
  observing_ = false;
}

// ---- the form --------------------------------------------------------------------------

void CRetrieveOrdersView::MakeControls() {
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

  const CDialogUnits units(font());
  date_ = new QDateEdit(this);  // children of the form
  SetControlId(*date_, IDC_DATE);
  date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date_->setCalendarPopup(true);
  date_->setDateRange(kFirstPickedDate, kLastPickedDate);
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
  sortBox_->setGeometry(sortRect.left, sortRect.top, sortRect.Width(), sortBox_->sizeHint().height());
  connect(sortBox_, &QComboBox::currentIndexChanged, this, [this](int) { OnSortChanged(); });

  importSettings_ = new CSettingsIcon(this, [this] { OnImportSettings(); });
  SetControlId(*importSettings_, IDC_IMPORT_SETTINGS);
  importSettings_->ModifyStyle(SS_TYPEMASK, SS_BITMAP | SS_NOTIFY);
  importSettings_->SetBitmap(LoadBitmapResource(IDB_IMPORT_SETTINGS));
  importSettings_->setGeometry(ToQRect(units.ToPixels(kSettingsIconRect)));
  importSettings_->hide();

  tree_ = new CTreeCtrlRedraw(this);
  SetControlId(*tree_, IDC_RESULT_TREE);
  tree_->setGeometry(ToQRect(units.ToPixels(kTreeRect)));
  connect(tree_, &CTreeCtrl::rightClick, this, [this](QPoint screenPoint) { OnTreeRightClick(screenPoint); });
  connect(tree_, &CTreeCtrl::beginDrag, this, [this](QTreeWidgetItem* item) { OnBeginDrag(item); });
}

void CRetrieveOrdersView::OnInitialUpdate() {
  ChooseStore();
  SetupControls();
  controller_.AddBatchObserver(this);
  observing_ = true;
  EnableToolTips(true);
  const CRect client = GetClientRect(*this);
  LayoutControls(client.Width(), client.Height());
}

void CRetrieveOrdersView::SetupControls() {
  tree_->ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  tree_->SetImageList(&CIconImageList::GetReference(), TVSIL_NORMAL);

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
  for (const auto& key : keys) sortBox_->addItem(ToQString(LoadRecordSearchString(key.text)), key.key);
  sortBox_->setCurrentIndex(0);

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
  if (inLayout_) return;
  inLayout_ = true;
  LayoutControls(event->size().width(), event->size().height());
  inLayout_ = false;
}

void CRetrieveOrdersView::LayoutControls(int cx, int cy) {
  for (QWidget* control : {static_cast<QWidget*>(searchText_), results_}) {
    const CRect r = GetRectInParent(*control);
    MoveWindow(*control, CRect(r.left, r.top, std::max(r.left, cx - 2), r.bottom));
  }
  const int top = GetRectInParent(*tree_).top;
  MoveWindow(*tree_, CRect(0, top, cx, std::max(cy, top)));
}

// ---- the store -------------------------------------------------------------------------

std::unique_ptr<CDatabaseProxy> CRetrieveOrdersView::MakeProxy(bool local, const CString& localFolder) {
  if (local) {
    return std::make_unique<CLocalDatabaseProxy>(
        new CClientDatabase(localFolder.c_str(), kFileSetName, new CBaseBufferer()));
  }
  return std::make_unique<CRemoteDatabaseProxy>();
}

void CRetrieveOrdersView::CreateProxy(bool local) {
  ClearResults();
  proxy_.reset();
  local_ = local;
  const CProductVariant policy;
  title_ = CStringTable::Load(static_cast<uint32_t>(policy.GetTitleStringId()));
  CString folder;
  if (local) {
    folder = CCNCConfig::GetReference().GetLocalDBFolder();
    AppendBackslash(folder);
    title_ += LoadRecordSearchString(IDS_LOCAL_DATABASE) + folder;
  }
  proxy_ = MakeProxy(local, folder);
  if (QWidget* mainWindow = GetMainWindow()) mainWindow->setWindowTitle(ToQString(title_));
}

void CRetrieveOrdersView::ChooseStore() {
  const bool local = CProductVariant().UsesLocalDatabase();
  if (proxy_ != nullptr && local == local_) return;
  CreateProxy(local);
}

void CRetrieveOrdersView::OnConfigurationChanged() { ChooseStore(); }

// ---- searching -------------------------------------------------------------------------

void CRetrieveOrdersView::ShowPromptMode(bool text, UINT promptId) {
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

int CRetrieveOrdersView::GetSearchKind() const {
  if (nameMode_->isChecked()) return kByName;
  if (idMode_->isChecked()) return kById;
  if (timeMode_->isChecked()) return kByTime;
  return kNoKind;
}

int32_t CRetrieveOrdersView::GetPickedTime() const {
  const QDate day = date_->date();
  const QTime clock = time_->time();
  std::tm fields{};
  fields.tm_year = day.year() - 1900;
  fields.tm_mon = day.month() - 1;
  fields.tm_mday = day.day();
  fields.tm_hour = clock.hour();
  fields.tm_min = clock.minute();
  fields.tm_sec = clock.second();
  fields.tm_isdst = -1;
  const time_t value = mktime(&fields);
  return static_cast<int32_t>(std::clamp<time_t>(value, 0, INT32_MAX));
}

bool CRetrieveOrdersView::IsBusy() {
  CSingleLock lock(lock_);
  return busy_;
}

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
  const BusyScope busy(*this);
  const CWaitCursor wait;
  ClearResults();
  Search(GetSearchKind());
}

void CRetrieveOrdersView::Search(int kind) {
  bool ok = false;
  if (kind == kByTime) {
    ok = proxy_->SearchByTime(GetPickedTime());
  } else {
    const CString text = FromQString(searchText_->text());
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
    TakeProxyLists();
    CCNCConfig::GetReference().SetLastSearchType(static_cast<short>(kind));
  } else {
    ShowMessageBox(this, proxy_->GetErrorText(), IDS_SYSTEM_ERROR, MB_OK | MB_ICONERROR);
  }
  RebuildTree();
}

void CRetrieveOrdersView::TakeProxyLists() {
  if (proxy_ == nullptr) return;
  std::unique_ptr<CSmartByteRecordList> records(proxy_->TakeRecordList(true));
  if (records_ == nullptr) {
    records_ = std::move(records);
  } else if (records != nullptr) {
    while (!records->IsEmpty()) records_->AddTail(records->RemoveHead());
  }
  std::unique_ptr<CSmartBufferReportList> reports(proxy_->TakeReportList(true));
  if (reports_ == nullptr) {
    reports_ = std::move(reports);
  } else if (reports != nullptr) {
    for (POSITION pos = reports->HeadPosition(); pos != nullptr;) reports_->AddAtTail(reports->RetrieveNext(pos));
    reports->SetDelete(false);
  }
}

void CRetrieveOrdersView::ClearResults() {
  if (drag_.IsDragging()) EndDrag(QPoint(), false);
  tree_->DeleteAllItems();
  reports_.reset();
  records_.reset();
}

// ---- the result tree ---------------------------------------------------------------------

void CRetrieveOrdersView::RebuildTree() {
  if (drag_.IsDragging()) EndDrag(QPoint(), false);
  {
    const QSignalBlocker quiet(sortBox_);
    const int idKey = sortBox_->findData(kSortById);
    if (idKey >= 0) sortBox_->setCurrentIndex(idKey);
  }
  tree_->BeginUpdate();
  tree_->DeleteAllItems();
  std::unordered_map<std::string, HTREEITEM> items;
  const int customers = AddCustomers(items);
  SetText(*this, IDC_RESULTS, WithNumber(LoadRecordSearchString(IDS_RECORDS_FOUND), customers).c_str());
  AddReports(items);
  tree_->EndUpdate();
  if (proxy_ != nullptr && proxy_->IsAtMax()) {
    SetText(*this, IDC_RESULTS, (GetResultLine() + " " + LoadRecordSearchString(IDS_AT_MAXIMUM)).c_str());
  }
}

int CRetrieveOrdersView::AddCustomers(std::unordered_map<std::string, HTREEITEM>& items) {
  if (records_ == nullptr) return 0;
  struct Entry {
    CString text;
    CCustomer* customer;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(records_->GetCount()));
  for (POSITION pos = records_->GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = records_->GetNext(pos);
    if (record == nullptr || record->GetTypeId() != kCustomerType) continue;
    auto* customer = static_cast<CCustomer*>(record);
    entries.push_back({CustomerText(*customer), customer});
  }
  // Text order, as items inserted one by one in sorted order stand.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return TextBefore(a.text, b.text); });
  const int image = CIconImageList::GetReference().GetCustomerImage();
  for (const Entry& entry : entries) {
    HTREEITEM item = tree_->InsertItem(entry.text, image, image);
    tree_->SetItemData(item, reinterpret_cast<DWORD_PTR>(entry.customer));
    items.emplace(entry.customer->GetIDString(), item);  // the first item of an id
  }
  return static_cast<int>(entries.size());
}

void CRetrieveOrdersView::AddReports(const std::unordered_map<std::string, HTREEITEM>& items) {
  if (reports_ == nullptr) return;
  const CIconImageList& images = CIconImageList::GetReference();
  std::vector<HTREEITEM> updated;
  for (POSITION pos = reports_->HeadPosition(); pos != nullptr;) {
    auto* report = dynamic_cast<CClientFootReport*>(reports_->RetrieveNext(pos));
    if (report == nullptr) continue;
    const auto found = items.find(report->GetIDString());
    if (found == items.end()) continue;  // no customer: not shown
    HTREEITEM parent = found->second;
    const bool right = report->GetFoot() != 0;
    const int image = right ? images.GetRightFootImage() : images.GetLeftFootImage();
    const CString text = mfc::FormatString("%s %s %d %c", DateText(report->GetDate()).c_str(), right ? "R" : "L",
                                           static_cast<int>(report->GetSize()), report->GetSex() > 0 ? 'F' : 'M');
    HTREEITEM item = tree_->InsertItem(text, image, image, parent);
    tree_->SetItemData(item, reinterpret_cast<DWORD_PTR>(report));

    CCustomer& customer = *CustomerOfItem(parent);
    if (customer.GetShoeSize() == 0 || customer.GetShoeSize() > report->GetSize()) {
      customer.SetShoeSize(report->GetSize());
    }
    if (const auto* extended = dynamic_cast<const CClientFootReportEx*>(report)) {
      customer.SetStyle(extended->GetStyle().c_str());
    }
    customer.SetDensity(report->GetDensity().c_str());
    if (parent->childCount() == 1) updated.push_back(parent);
  }
  // Each customer's text once, after its last report.
  for (HTREEITEM parent : updated) parent->setText(0, ToQString(CustomerTextWithStyle(*CustomerOfItem(parent))));
  // Every customer with a report expanded at once (one by one, each
  // expansion would lay the tree out again).
  if (expanded_ && !updated.empty()) tree_->expandAll();
}

CCustomer* CRetrieveOrdersView::CustomerOfItem(HTREEITEM item) const {
  if (item == nullptr || item->parent() != nullptr) return nullptr;
  return reinterpret_cast<CCustomer*>(tree_->GetItemData(item));
}

CClientFootReport* CRetrieveOrdersView::ReportOfItem(HTREEITEM item) const {
  if (item == nullptr || item->parent() == nullptr) return nullptr;
  return reinterpret_cast<CClientFootReport*>(tree_->GetItemData(item));
}

CString CRetrieveOrdersView::GetResultLine() const { return GetText(const_cast<CRetrieveOrdersView&>(*this), IDC_RESULTS); }

void CRetrieveOrdersView::OnSortChanged() {
  if (tree_->GetCount() < 2) return;
  SortTree(sortBox_->currentData().toInt());
}

void CRetrieveOrdersView::SortTree(int key) {
  tree_->BeginUpdate();
  QTreeWidgetItem* root = tree_->invisibleRootItem();
  std::vector<std::pair<QTreeWidgetItem*, bool>> customers;
  for (int i = 0; i < root->childCount(); ++i) customers.emplace_back(root->child(i), root->child(i)->isExpanded());
  QList<QTreeWidgetItem*> taken = root->takeChildren();
  std::stable_sort(customers.begin(), customers.end(), [this, key](const auto& a, const auto& b) {
    return CustomerBefore(*CustomerOfItem(a.first), *CustomerOfItem(b.first), key);
  });
  taken.clear();
  for (const auto& customer : customers) taken.append(customer.first);
  root->addChildren(taken);
  for (const auto& [item, expanded] : customers) item->setExpanded(expanded);
  tree_->EndUpdate();
}

void CRetrieveOrdersView::OnCollapseOrExpand() {
  tree_->BeginUpdate();
  if (expanded_) {
    tree_->collapseAll();
    SetText(*this, IDC_COLLAPSE, LoadRecordSearchString(IDS_EXPAND).c_str());
  } else {
    tree_->expandAll();
    SetText(*this, IDC_COLLAPSE, LoadRecordSearchString(IDS_COLLAPSE).c_str());
  }
  tree_->EndUpdate();
  expanded_ = !expanded_;
}
