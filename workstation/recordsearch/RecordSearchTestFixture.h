#pragma once
// The record search's tests: a temporary data root with the default
// settings, a local client database of a few customers in a folder of its
// own, a batch controller of the tests' own with a batch tree view on it
// (the batch view and drop target of the send roads), and the record search
// page, shown, over the local store. Messages are answered by a script.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTestFixture.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/TestDataService.h"
#include "netclient/WinSocket.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/RecordFixtures.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/scramblers/BaseBufferer.h"

namespace recordsearchtest {

// The local database of the tests, in Windows form below the data root.
inline constexpr const char* kLocalFolder = "c:\\lab\\records\\";
inline constexpr int32_t kEarly = 1'700'000'100;
inline constexpr int32_t kLate = 1'700'000'900;

class TestController : public CBatchedSheetsController {
 public:
  TestController() = default;
};

// A record of its own over the configuration folder: what was written.
class StoredConfig : public CCNCConfig {
 public:
  StoredConfig() = default;
};

// A store whose searches answer lists the test gave it.
class ListProxy : public CDatabaseProxy {
 public:
  // The next search answers these lists (owned from now on).
  void Answer(CSmartByteRecordList* records, CSmartBufferReportList* reports, bool atMax = false) {
    nextRecords_.reset(records);
    nextReports_.reset(reports);
    nextAtMax_ = atMax;
  }
  bool SearchById(const CString&) override { return Hand(); }
  bool SearchByName(const CString&) override { return Hand(); }
  bool SearchByTime(long time) override {
    lastTime = time;
    return Hand();
  }
  CCustomer* RetrieveCustomerWithFeet(const CString&, CWnd*) override { return nullptr; }

  long lastTime = -1;
  // Run during the next search (a second command while this one runs).
  std::function<void()> duringSearch;

 private:
  bool Hand() {
    if (duringSearch) std::exchange(duringSearch, nullptr)();
    records_ = std::move(nextRecords_);
    reports_ = std::move(nextReports_);
    atMax_ = nextAtMax_;
    return true;
  }
  std::unique_ptr<CSmartByteRecordList> nextRecords_;
  std::unique_ptr<CSmartBufferReportList> nextReports_;
  bool nextAtMax_ = false;
};

// A record search page whose store the test may choose: the real one, a
// list proxy, or none at all.
class TestSearchView : public CRetrieveOrdersView {
 public:
  enum class Store { kReal, kLists, kNone };
  explicit TestSearchView(CBatchedSheetsController& controller, Store store = Store::kReal)
      : CRetrieveOrdersView(controller), store_(store) {}

  ListProxy* Lists() const { return dynamic_cast<ListProxy*>(GetProxy()); }

 protected:
  std::unique_ptr<CDatabaseProxy> MakeProxy(bool local, const CString& folder) override {
    switch (store_) {
      case Store::kLists:
        return std::make_unique<ListProxy>();
      case Store::kNone:
        return nullptr;
      case Store::kReal:
      default:
        return CRetrieveOrdersView::MakeProxy(local, folder);
    }
  }

 private:
  Store store_;
};

// A foot of the customer with the given size, side and scan date, inserted
// at the insertion time.
inline void AddFoot(CClientDatabase& db, const char* id, int seed, short size, int32_t insertTime) {
  db_FootRecord fields = fixtures::FootFields("LAB", id, seed);
  fields.FootSize = size;
  CFoot foot(fields);
  CFootDateNumber date(foot.GetDate(), insertTime, id, 0);
  ASSERT_EQ(db.InsertFoot(foot, date), 0);
}

inline void AddCustomer(CClientDatabase& db, const char* last, const char* first, const char* id, short shoeSize,
                        const char* style, const char* density) {
  db_Client fields = fixtures::ClientFields(last, first, id);
  fields.ShoeSize = shoeSize;
  CCustomer customer(fields);
  customer.SetStyle(style);
  customer.SetDensity(density);
  ASSERT_EQ(db.InsertCustomer(customer), 0);
}

// LAB01 Doe, Jane: shoe size 8, "Walk" "Firm", a right foot of size 8
//   (scanned 1700000003, inserted early).
// LAB02 Doe, John: shoe size 0, "Dress" "Soft", a right foot of size 9
//   (1700000001, early) and a left foot of size 7 (1700000002, late).
// LAB03 Roe, Ann: shoe size 8, "Sport" "Medium", no foot.
inline void FillRecords(CClientDatabase& db) {
  AddCustomer(db, "Doe", "Jane", "LAB01", 8, "Walk", "Firm");
  AddFoot(db, "LAB01", 3, 8, kEarly);
  AddCustomer(db, "Doe", "John", "LAB02", 0, "Dress", "Soft");
  AddFoot(db, "LAB02", 1, 9, kEarly);
  AddFoot(db, "LAB02", 2, 7, kLate);
  AddCustomer(db, "Roe", "Ann", "LAB03", 8, "Sport", "Medium");
}

class RecordSearchTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    static const StringTableEntry kTitle[] = {{128, "Velku CAM v. 12.9.7"}};
    static const CStringTableRegistration title(kTitle);
    CCNCConfig& config = CCNCConfig::GetReference();
    config.SetUseLocalDatabase(UsesLocalStore());
    ASSERT_TRUE(config.SetLocalDBFolder(kLocalFolder));
    ASSERT_TRUE(config.SetImportSettings(CCNCConfig::kDefaultImportFolder, CCNCConfig::kDefaultArchiveFolder, 0));
    config.SetLastSearchType(1);
    config.ClearDoNotShowList();
    FillDatabase();
    controller_ = std::make_unique<TestController>();
    batchView_ = std::make_unique<CWorkOrderView>(*controller_);
    batchView_->resize(300, 300);
    batchView_->OnInitialUpdate();
  }

  void TearDown() override {
    view_.reset();
    batchView_.reset();
    controller_.reset();
    CCNCConfig& config = CCNCConfig::GetReference();
    config.SetUseLocalDatabase(false);
    config.SetLocalDBFolder(CCNCConfig::kDefaultConfigFolder);
    config.SetImportSettings(CCNCConfig::kDefaultImportFolder, CCNCConfig::kDefaultArchiveFolder, 0);
    config.SetLastSearchType(0);
    config.ClearDoNotShowList();
    BatchTest::TearDown();
  }

  // The store of the tests: the local database, filled.
  virtual bool UsesLocalStore() const { return true; }
  virtual void FillDatabase() {
    CClientDatabase db(kLocalFolder, "Zerud", new CBaseBufferer());
    ASSERT_EQ(db.GetError(), 0);
    FillRecords(db);
  }

  // The page over a store of the kind, initialised and shown beside the
  // batch tree.
  void MakeView(TestSearchView::Store store = TestSearchView::Store::kReal) {
    view_ = std::make_unique<TestSearchView>(*controller_, store);
    view_->resize(420, 520);
    view_->OnInitialUpdate();
    testsupport::ShowAndExpose(*view_);
  }

  // Types the text into the search edit and starts the search of the kind.
  void SearchFor(int kind, const char* text) {
    RadioOf(kind)->click();
    view_->findChild<QLineEdit*>(QString::number(CRetrieveOrdersView::IDC_SEARCH_TEXT))->setText(ToQString(text));
    ClickStart();
  }
  void ClickStart() {
    qobject_cast<QAbstractButton*>(FindControl(*view_, CRetrieveOrdersView::IDC_START_SEARCH))->click();
  }
  QRadioButton* RadioOf(int kind) {
    const UINT id = kind == CRetrieveOrdersView::kById     ? CRetrieveOrdersView::IDC_ID_MODE
                    : kind == CRetrieveOrdersView::kByName ? CRetrieveOrdersView::IDC_NAME_MODE
                                                           : CRetrieveOrdersView::IDC_TIME_MODE;
    return qobject_cast<QRadioButton*>(FindControl(*view_, id));
  }

  CTreeCtrl& Tree() { return view_->GetTree(); }
  // The texts of the customer items, and of one customer's report items.
  std::vector<CString> CustomerTexts() {
    std::vector<CString> texts;
    for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item)) {
      texts.push_back(Tree().GetItemText(item));
    }
    return texts;
  }
  HTREEITEM CustomerItem(int index) {
    HTREEITEM item = Tree().GetRootItem();
    for (int i = 0; i < index && item != nullptr; ++i) item = Tree().GetNextSiblingItem(item);
    return item;
  }
  std::vector<CString> ReportTexts(int customer) {
    std::vector<CString> texts;
    HTREEITEM parent = CustomerItem(customer);
    for (HTREEITEM item = Tree().GetChildItem(parent); item != nullptr; item = Tree().GetNextSiblingItem(item)) {
      texts.push_back(Tree().GetItemText(item));
    }
    return texts;
  }
  void Run(UINT command) { view_->GetCommandAction(command)->trigger(); }

  batchtest::RecordingNotifier notices_;  // the controller's setup reports
  std::unique_ptr<TestController> controller_;
  std::unique_ptr<CWorkOrderView> batchView_;
  std::unique_ptr<TestSearchView> view_;
};

// The same over the remote store: the test data service on 127.0.0.1,
// holding the records, with short time-outs.
class RemoteSearchTest : public RecordSearchTest {
 protected:
  void SetUp() override {
    CApplicationSettings::SetStartupDirectory(corvane_test::ProgramRoot().Folder("config").c_str());
    service_ = std::make_unique<corvane_test::TestDataService>(corvane_test::ProgramRoot().Folder(
        "service" + std::to_string(++services_)));
    ASSERT_TRUE(service_->Start());
    CApplicationSettings& settings = CApplicationSettings::GetReference();
    settings.SetServerAddress(settings.EncodeString("127.0.0.1"));
    settings.SetServerPortNum(service_->Port());
    saved_ = CWinSocket::GetDefaultTimeouts();
    CWinSocket::SetDefaultTimeouts({400, 5000, 5000});
    RecordSearchTest::SetUp();
  }
  void TearDown() override {
    RecordSearchTest::TearDown();
    CWinSocket::SetDefaultTimeouts(saved_);
    service_.reset();
  }
  bool UsesLocalStore() const override { return false; }
  void FillDatabase() override { FillRecords(service_->Database()); }

  corvane_test::TestDataService& Service() { return *service_; }

 private:
  std::unique_ptr<corvane_test::TestDataService> service_;
  SocketTimeouts saved_;
  inline static int services_ = 0;
};

}  // namespace recordsearchtest
