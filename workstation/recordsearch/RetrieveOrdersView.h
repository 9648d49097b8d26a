#pragma once
// The "Record Search" page: the operator finds customers and their feet in
// the current data store (the local client database or the remote data
// service, through a database proxy) by customer id, by name ("last,
// first") or by date and time, sees them as a tree (customers with their
// foot reports), sorts and prunes it, and sends one foot, one customer's feet
// or everything to the batch, by context menu or by dragging onto a batch
// view. With the local store the page also imports legacy transfer files
// and opens the import settings dialog.
//
// The results (customers, foot reports) are a CRecordSearchResults of the
// services: it joins the customers with their reports, updates them from
// the reports, orders them by a sort key and removes them; the page only
// shows what it answers.
//
// Ownership: the view owns its proxy and the results it shows; tree items
// point into the results' lists and live no longer than the next rebuild or
// removal. Items sent to the batch are new objects the
// controller takes over. The view registers with the batch controller from
// OnInitialUpdate until PostNcDestroy or its destruction; its creator (the
// tab view) deletes it.
//
// Decisions of this page:
//  - Filling the tree: the joined customers, already in text order, are
//    appended with their reports with the tree's updates suspended, so a
//    rebuild is n log n, not quadratic. Texts and order are those of a tree
//    inserted in text order one by one.
//  - Without a proxy a guarded command shows only "System error creating
//    data access service ..."; "program is busy" is for a running command.
//  - The date picker keeps to the 32-bit time range, and a date and time
//    outside it (a time zone past the range's ends) is clamped into it.
//  - Folders are the same when their mapped paths are (kabrin::MapPath),
//    names compared exactly: a changed local folder that differs only in
//    letter case is a changed folder.
//  - The customer of a sent foot is a copy made through the record's own
//    image; every send road shows the wait cursor for its whole run.
//
// Form 133 is built in code: the kind radios (Name 1020, ID 1021, Time 1025)
// on top, the prompt 1019 with the search edit 1018 or the date and time
// pickers (1026, 1028 with their labels 1027, 1029) below them, the buttons
// Start Search 1022 and Collapse 1095 with the sort box 1136, the import
// button 1151 with the settings icon 1156, the result line 1023 and the tree
// 1024 filling the rest.

#include <QDateEdit>
#include <QTimeEdit>
#include <map>
#include <memory>
#include <vector>

#include "controls/pannet/BaseTabFormView.h"
#include "engine/batch/BatchObservers.h"
#include "engine/batch/BatchedSheetsController.h"
#include "mfc/CriticalSection.h"
#include "mfcgui/CmdTarget.h"
#include "workstation/services/DatabaseProxy.h"
#include "workstation/services/RecordSearchResults.h"
#include "workstation/ui/ToggleStatics.h"
#include "workstation/ui/TreeCtrlRedraw.h"
#include "workstation/ui/TreeItemDrag.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class CCustomer;
class CClientFootReport;
class CDbConverter;

class CRetrieveOrdersView : public CBaseTabFormView, public CCmdTarget, public CBatchObserver {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 133;
  static constexpr UINT IDC_SEARCH_TEXT = 1018;
  static constexpr UINT IDC_PROMPT = 1019;
  static constexpr UINT IDC_NAME_MODE = 1020;
  static constexpr UINT IDC_ID_MODE = 1021;
  static constexpr UINT IDC_START_SEARCH = 1022;
  static constexpr UINT IDC_RESULTS = 1023;
  static constexpr UINT IDC_RESULT_TREE = 1024;
  static constexpr UINT IDC_TIME_MODE = 1025;
  static constexpr UINT IDC_DATE = 1026;
  static constexpr UINT IDC_DATE_LABEL = 1027;
  static constexpr UINT IDC_TIME = 1028;
  static constexpr UINT IDC_TIME_LABEL = 1029;
  static constexpr UINT IDC_COLLAPSE = 1095;
  static constexpr UINT IDC_SORT = 1136;
  static constexpr UINT IDC_IMPORT = 1151;
  static constexpr UINT IDC_IMPORT_SETTINGS = 1156;
  static constexpr UINT IDB_IMPORT_SETTINGS = 182;
  // The context menu and its commands.
  static constexpr UINT IDR_RESULTS_MENU = 136;
  static constexpr UINT ID_SEND_SELECTION = 32774;
  static constexpr UINT ID_ALL_RECORDS = 32778;
  static constexpr UINT ID_REMOVE_SELECTION = 32826;

  // Search kinds as the radio buttons give them (and as the setting keeps
  // the last one).
  static constexpr int kNoKind = -1;
  static constexpr int kById = 0;
  static constexpr int kByName = 1;
  static constexpr int kByTime = 2;
  // Sort keys: the sort box's item values.
  static constexpr int kSortById = CRecordSearchResults::kSortById;
  static constexpr int kSortByLastName = CRecordSearchResults::kSortByLastName;
  static constexpr int kSortByStyle = CRecordSearchResults::kSortByStyle;
  static constexpr int kSortByDensity = CRecordSearchResults::kSortByDensity;
  static constexpr int kSortBySize = CRecordSearchResults::kSortBySize;

  // A page of the controller's batch (the process-wide one by default).
  explicit CRetrieveOrdersView(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Leaves the controller's observers; deletes the results and the proxy
  // (closing the local database).
  ~CRetrieveOrdersView() override;

  // Chooses the store, sets the controls up (the last search kind, the sort
  // keys, the import controls with the local store), joins the controller's
  // observers and lays the form out.
  virtual void OnInitialUpdate();
  // Leaves the controller's observers (the creator deletes the view).
  virtual void PostNcDestroy();

  // ---- the store ---------------------------------------------------------------------
  // Clears the results, replaces the proxy (local: over the local database
  // folder of the settings) and puts the store into the main window's
  // caption.
  void CreateProxy(bool local);
  // The store the policy chooses; a new proxy unless one exists for it.
  void ChooseStore();
  CDatabaseProxy* GetProxy() const { return proxy_.get(); }
  bool IsLocal() const { return local_; }
  // The caption the last proxy put up.
  const CString& GetStoreTitle() const { return title_; }

  // ---- searching ---------------------------------------------------------------------
  void OnNameMode();
  void OnIdMode();
  void OnTimeMode();
  // The checked radio's kind; kNoKind when none is checked.
  int GetSearchKind() const;
  // The local time of the pickers as a 32-bit time value.
  int32_t GetPickedTime() const;
  void OnStartSearch();
  // Takes the proxy's lists over (appending to lists already shown).
  void TakeProxyLists();
  // Fills the tree from the joined results and writes the result line.
  void RebuildTree();
  // Empties the tree and deletes the results.
  void ClearResults();

  // ---- the tree ----------------------------------------------------------------------
  void OnSortChanged();
  // Orders the customer items by a sort key.
  void SortTree(int key);
  void OnCollapseOrExpand();
  bool IsExpanded() const { return expanded_; }
  void OnRemoveSelection();
  // The customer of a customer item; null for other items.
  CCustomer* CustomerOfItem(HTREEITEM item) const;
  // The report of a report item; null for other items.
  CClientFootReport* ReportOfItem(HTREEITEM item) const;

  // ---- sending to the batch ----------------------------------------------------------
  void OnSendSelection();
  void OnAllRecords();
  // Sends a customer item's feet or a report item's foot.
  void SendItem(HTREEITEM item);
  // The context menu of the tree (menu 136) with its commands' actions.
  std::unique_ptr<QMenu> MakeContextMenu();
  QAction* GetCommandAction(UINT id) const;

  // ---- import ------------------------------------------------------------------------
  void OnImport();
  // Imports one transfer file into the local database and shows its records.
  // The path is a local path, as the file dialog answers it, used as it
  // stands (nothing of it is mapped); the archive folder is the setting's.
  void ImportFile(const CString& path);
  // Shows the converter's error: false before insertion (an error), true
  // after it (as information) and when there is none.
  bool ReportConverterError(const CDbConverter& converter, const CString& path, bool afterInsert);
  void OnImportSettings();

  // ---- observer ----------------------------------------------------------------------
  void OnConfigurationChanged() override;

  // ---- controls ----------------------------------------------------------------------
  CTreeCtrlRedraw& GetTree() const { return *tree_; }
  CSmartByteRecordList* GetRecords() const { return found_.GetRecords(); }
  CSmartBufferReportList* GetReports() const { return found_.GetReports(); }
  CString GetResultLine() const;
  bool IsBusy();

 protected:
  // A new proxy for the store; tests and benchmarks put their own in.
  virtual std::unique_ptr<CDatabaseProxy> MakeProxy(bool local, const CString& localFolder);

  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // The layout for a client size: the edit and the result line reach the
  // right edge less 2 pixels, the tree takes the full width to the bottom.
  void LayoutControls(int cx, int cy);

  void OnTreeRightClick(QPoint screenPoint);
  void OnBeginDrag(HTREEITEM item);
  void EndDrag(QPoint screenPoint, bool drop);

 private:
  // Holds the busy flag while a guarded command runs.
  class BusyScope {
   public:
    explicit BusyScope(CRetrieveOrdersView& view) : view_(view) { Set(true); }
    ~BusyScope() { Set(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    void Set(bool busy) {
      CSingleLock lock(view_.lock_);
      view_.busy_ = busy;
    }
    CRetrieveOrdersView& view_;
  };

  void MakeControls();
  void RegisterCommands();
  void SetupControls();
  void ShowPromptMode(bool text, UINT promptId);
  // The guard of Start Search and import: false (with its message) when the
  // command may not run.
  bool MayRun();
  // The guard of every send road: the batch open and a proxy present.
  bool MaySend();
  // Runs the search of the kind and shows its results (or its error).
  void Search(int kind);
  // An item for every customer with its reports as children, in the order
  // given.
  void AddToTree(const std::vector<CRecordSearchResults::ShownCustomer>& customers);
  void SendFoot(HTREEITEM reportItem);
  void SendCustomers(const std::vector<HTREEITEM>& customerItems);
  // Deletes a customer item with its reports and the customer itself.
  void RemoveCustomerItem(HTREEITEM item);
  void ShowNotInsertable();

  CBatchedSheetsController& controller_;

  // Controls (children of the form).
  QLineEdit* searchText_ = nullptr;
  QWidget* prompt_ = nullptr;
  QRadioButton* nameMode_ = nullptr;
  QRadioButton* idMode_ = nullptr;
  QRadioButton* timeMode_ = nullptr;
  QWidget* startSearch_ = nullptr;
  QWidget* results_ = nullptr;
  CTreeCtrlRedraw* tree_ = nullptr;
  QDateEdit* date_ = nullptr;
  QWidget* dateLabel_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QWidget* timeLabel_ = nullptr;
  QWidget* collapse_ = nullptr;
  QComboBox* sortBox_ = nullptr;
  QWidget* import_ = nullptr;
  CSetableCursorStatic* importSettings_ = nullptr;
  std::map<UINT, QAction*> actions_;

  CCriticalSection lock_;  // guards busy_
  bool busy_ = false;
  std::unique_ptr<CDatabaseProxy> proxy_;
  CRecordSearchResults found_;  // what the searches found
  CTreeItemDrag drag_;
  bool expanded_ = true;
  bool local_ = false;
  bool observing_ = false;
  bool inLayout_ = false;
  CString title_;
};
