// The record search page: searches of the local and the remote store, the
// result tree, sorting, collapsing, the store and the page's guards.

#include <QComboBox>
#include <QDateTime>
#include <QDateEdit>
#include <QTimeEdit>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "workstation/recordsearch/RecordSearchTestFixture.h"
#include "workstation/ui/IconImageList.h"
#include "workstation/windowservices/DialogControls.h"

namespace recordsearchtest {
namespace {

using View = CRetrieveOrdersView;

// Reports of the lists a test hands the page: a customer and its feet.
CClientFootReportEx* ReportOf(const char* id, short side, short size, short sex, int32_t date) {
  // The fixture fills the whole record and the four arguments overwrite what the tests look at. As
  // the tree texts further down show, side 0 reads L, side 1 reads R, and sex 1 reads F.
  db_FootRecord fields = fixtures::FootFields("LAB", id, 1);
  fields.WhichFoot = side;
  fields.FootSize = size;
  fields.Sex = sex;
  fields.Date = date;
  CFootCustomerStruct item(new CCustomer(fixtures::ClientFields("Lee", "Al", id)), new CFoot(fields));
  // The local item is gone after the return, while the report goes to the caller as a raw pointer
  // through release. The caller then has to place it somewhere that takes it over; the test below
  // puts its reports straight into a report list.
  return item.CreateFootReport().release();
}

TEST_F(RecordSearchTest, SearchesByNameIdAndTimeShowCustomersWithTheirFeet) {
  MakeView();
  struct Case {
    const char* what;
    int kind;
    const char* text;
    int32_t time;
    const char* resultLine;
    std::vector<CString> customers;
  };
  // All three ids begin with LAB, so the id search finds three customers, Ann included although
  // she has no foot. The time row finds John alone: his left foot was inserted at kLate, while the
  // other feet went in at kEarly, 800 seconds before.
  const Case cases[] = {
      {"by name", View::kByName, "Doe, John", 0, "Records found:  1", {"LAB02  Doe, John  Dress Soft"}},
      {"by id", View::kById, "LAB", 0, "Records found:  3",
       {"LAB01  Doe, Jane  Walk Firm", "LAB02  Doe, John  Dress Soft", "LAB03  Roe, Ann"}},
      {"by time", View::kByTime, "", kLate, "Records found:  1", {"LAB02  Doe, John  Dress Soft"}},
      {"nothing found", View::kById, "XYZ", 0, "Records found:  0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxScript script;
    if (c.kind == View::kByTime) {
      RadioOf(c.kind)->click();
      // Splits 1700000900 into 2023-11-14 and 22:28:20 in UTC. The page converts the pickers'
      // values in the process's time zone, so the equality checked below holds when that zone is
      // UTC.
      const QDateTime when = QDateTime::fromSecsSinceEpoch(c.time, Qt::UTC);
      view_->findChild<QDateEdit*>(QString::number(View::IDC_DATE))->setDate(when.date());
      view_->findChild<QTimeEdit*>(QString::number(View::IDC_TIME))->setTime(when.time());
      EXPECT_EQ(view_->GetPickedTime(), c.time);
      ClickStart();
    } else {
      SearchFor(c.kind, c.text);
    }
    // A search without a match is an ordinary answer: it gives a count of 0 and an empty tree, but
    // no message box.
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(view_->GetResultLine(), c.resultLine);
    EXPECT_EQ(CustomerTexts(), c.customers);
    // The kind is written at once.
    EXPECT_EQ(CCNCConfig::GetReference().GetLastSearchType(), c.kind);
    // A StoredConfig is made anew for the check and reads the configuration folder, so this fails
    // if the kind was changed in memory alone.
    EXPECT_EQ(StoredConfig().GetLastSearchType(), c.kind);
  }

  // John's feet: scan date as ctime, side, size, sex; expanded under him.
  SearchFor(View::kByName, "Doe, John");
  // The times come from the scan dates 1700000001 and 1700000002, not from the insertion times the
  // time search goes by.
  EXPECT_EQ(ReportTexts(0), (std::vector<CString>{"Tue Nov 14 22:13:21 2023 R 9 M", "Tue Nov 14 22:13:22 2023 L 7 M"}));
  EXPECT_TRUE(CustomerItem(0)->isExpanded());
  int image = 0, selected = 0;
  // The first child is John's right foot, the earlier scan, hence the right foot's image. Both
  // image numbers are filled in by reference, and only the unselected one is compared.
  Tree().GetItemImage(Tree().GetChildItem(CustomerItem(0)), image, selected);
  EXPECT_EQ(image, CIconImageList::GetReference().GetRightFootImage());
  Tree().GetItemImage(CustomerItem(0), image, selected);
  EXPECT_EQ(image, CIconImageList::GetReference().GetCustomerImage());
  testsupport::SaveGrab(*view_, QStringLiteral("record_search_results"));
}

TEST_F(RecordSearchTest, ACustomersShoeSizeIsItsSmallestFootAndSortsTheTree) {
  MakeView();
  SearchFor(View::kById, "LAB");
  // John: shoe size 0, then feet of sizes 9 and 7: 7. Jane keeps her 8.
  EXPECT_EQ(view_->CustomerOfItem(CustomerItem(1))->GetShoeSize(), 7);
  EXPECT_EQ(view_->CustomerOfItem(CustomerItem(0))->GetShoeSize(), 8);

  auto* sort = view_->findChild<QComboBox*>(QString::number(View::IDC_SORT));
  ASSERT_EQ(sort->count(), 5);
  struct Case {
    const char* key;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"Size", {"LAB02", "LAB01", "LAB03"}},       // 7, then the two 8s as they stood
      {"Style", {"LAB02", "LAB03", "LAB01"}},      // Dress, Sport, Walk
      {"Density", {"LAB01", "LAB03", "LAB02"}},    // Firm, Medium, Soft
      {"Last Name", {"LAB01", "LAB02", "LAB03"}},  // Doe, Doe, Roe
      {"ID", {"LAB01", "LAB02", "LAB03"}},
  };
  CustomerItem(0)->setExpanded(false);  // Jane folded: a sort keeps it so
  // The cases run on one tree, so a tie is settled by the order the case before left. Density
  // leaves LAB01, LAB03, LAB02; Last Name then keeps LAB01 ahead of LAB02, both Doe, and moves Roe
  // to the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Setting the index from code reaches the page through the box's change signal, which Qt sends
    // only when the index differs. The box shows ID after a search, so the table begins with Size,
    // and no key follows itself.
    sort->setCurrentIndex(sort->findText(c.key));
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) order.push_back(view_->CustomerOfItem(CustomerItem(i))->GetIDString());
    EXPECT_EQ(order, c.order);
    for (int i = 0; i < 3; ++i) {
      HTREEITEM item = CustomerItem(i);
      // Ann has no feet and so no fold state worth checking. Jane is recognised by her id because
      // her place changes: second by Size, third by Style, first by Density.
      if (item->childCount() > 0) {
        EXPECT_EQ(item->isExpanded(), view_->CustomerOfItem(item)->GetIDString() != "LAB01");
      }
    }
  }
  // A new search shows "ID" again without sorting.
  sort->setCurrentIndex(sort->findText("Size"));
  SearchFor(View::kById, "LAB");
  EXPECT_EQ(sort->currentText(), QStringLiteral("ID"));
}

TEST_F(RecordSearchTest, CollapseAndExpandEveryCustomer) {
  MakeView();
  SearchFor(View::kById, "LAB");
  auto* button = view_->findChild<QAbstractButton*>(QString::number(View::IDC_COLLAPSE));
  EXPECT_EQ(button->text(), QStringLiteral("Collapse"));
  button->click();
  // The button names what the next click will do, so its text turns to Expand once the customers
  // are folded.
  EXPECT_EQ(button->text(), QStringLiteral("Expand"));
  EXPECT_FALSE(CustomerItem(0)->isExpanded());
  EXPECT_FALSE(CustomerItem(1)->isExpanded());
  // Collapsed, a new search leaves the customers folded.
  SearchFor(View::kById, "LAB");
  // The folded state belongs to the page and not to the tree items, since the search has just
  // built new ones. John is the one checked because he has feet to hide.
  EXPECT_FALSE(CustomerItem(1)->isExpanded());
  button->click();
  EXPECT_EQ(button->text(), QStringLiteral("Collapse"));
  EXPECT_TRUE(CustomerItem(0)->isExpanded());
  EXPECT_TRUE(CustomerItem(1)->isExpanded());
}

TEST_F(RecordSearchTest, ReportsWithoutTheirCustomerAreNotShownAndTheCountIsOfCustomers) {
  MakeView(TestSearchView::Store::kLists);
  auto* records = new CSmartByteRecordList();
  records->AddTail(new CCustomer(fixtures::ClientFields("Lee", "Al", "B7")));
  records->AddTail(new CCustomer(fixtures::ClientFields("Lee", "Bo", "A9")));
  auto* reports = new CSmartBufferReportList();
  reports->AddAtTail(ReportOf("A9", 0, 10, 1, 0));
  reports->AddAtTail(ReportOf("GONE", 1, 9, 0, 0));
  reports->AddAtTail(ReportOf("A9", 1, 11, 1, 86400));
  // The proxy takes both lists over, so the test must not delete them. A search moves them out
  // again, so an answer serves one search and has to be set before it.
  view_->Lists()->Answer(records, reports, true);
  // The list proxy ignores the text, but it must not be empty, or the page would ask for criteria
  // and never reach the store.
  SearchFor(View::kById, "x");
  // Customers in text order, whatever the list's order; the at-max flag adds its text.
  EXPECT_EQ(CustomerTexts(), (std::vector<CString>{"A9  Lee, Bo  Sport Medium", "B7  Lee, Al"}));
  EXPECT_EQ(ReportTexts(0), (std::vector<CString>{"Thu Jan  1 00:00:00 1970 L 10 F", "Fri Jan  2 00:00:00 1970 R 11 F"}));
  EXPECT_EQ(view_->GetResultLine(),
            "Records found:  2 maximum number of records returned, more specific search criteria is recommended");
  // Two customers and the two reports of A9 make 4 items; the report of GONE adds none.
  EXPECT_EQ(Tree().GetCount(), 4u);
  // The unshown report stays in the page's list.
  EXPECT_EQ(view_->GetReports()->Count(), 3);
}

TEST_F(RecordSearchTest, AnEmptySearchTextAsksForCriteriaAndShowsNothing) {
  MakeView();
  // Fills the tree first, so that the empty tree and the null record list below show that the
  // refused search cleared them.
  SearchFor(View::kById, "LAB");
  testsupport::MessageBoxScript script;
  SearchFor(View::kByName, "");
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Search criteria required");
  EXPECT_EQ(script.Shown()[0].caption, "Entry Required");
  EXPECT_EQ(script.Shown()[0].style, MB_ICONERROR);
  EXPECT_EQ(Tree().GetCount(), 0u);
  EXPECT_EQ(view_->GetRecords(), nullptr);
  EXPECT_FALSE(view_->IsBusy());
  // The first search stored the id kind. The refused one had the name button chosen, yet leaves
  // the stored kind as it was.
  EXPECT_EQ(CCNCConfig::GetReference().GetLastSearchType(), View::kById);
}

TEST_F(RecordSearchTest, TheLastKindIsRestoredAtTheNextStart) {
  struct Case {
    short stored;
    int kind;
    bool textShown;
    const char* prompt;
  };
  // 0 and 1 stand for id and name; 2 and the out-of-range 7 both come up as a time search. The
  // time rows have no prompt to compare because the pickers take the text's place.
  const Case cases[] = {
      {0, View::kById, true, "Enter ID #:"},
      {1, View::kByName, true, "Enter Name (last, first):"},
      {2, View::kByTime, false, nullptr},
      {7, View::kByTime, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The page takes its kind from the configuration while it is being set up, so the value must
    // be in place before MakeView.
    CCNCConfig::GetReference().SetLastSearchType(c.stored);
    MakeView();
    EXPECT_EQ(view_->GetSearchKind(), c.kind);
    EXPECT_EQ(FindControl(*view_, View::IDC_SEARCH_TEXT)->isVisible(), c.textShown);
    EXPECT_EQ(FindControl(*view_, View::IDC_DATE)->isVisible(), !c.textShown);
    EXPECT_EQ(FindControl(*view_, View::IDC_TIME_LABEL)->isVisible(), !c.textShown);
    if (c.prompt != nullptr) {
      EXPECT_EQ(GetText(*view_, View::IDC_PROMPT), c.prompt);
    }
  }
  // A search stores its kind; the next page (after a restart reads the
  // record) comes up in that kind.
  CCNCConfig::GetReference().SetLastSearchType(1);
  MakeView();
  SearchFor(View::kById, "LAB");
  // Copying the written value over the one in memory makes the second page depend on what the
  // search stored, as it would after a restart.
  CCNCConfig::GetReference().SetLastSearchType(StoredConfig().GetLastSearchType());
  MakeView();
  EXPECT_EQ(view_->GetSearchKind(), View::kById);
}

TEST_F(RecordSearchTest, ThePickersKeepToThe32BitTimeRange) {
  MakeView();
  auto* date = view_->findChild<QDateEdit*>(QString::number(View::IDC_DATE));
  auto* time = view_->findChild<QTimeEdit*>(QString::number(View::IDC_TIME));
  // Dates outside the pickers' range are pulled to its nearer end. The range stops short of the
  // 32-bit limits to leave room for the zone: at 12 hours west, the end of 2038-01-18 would be
  // 2147515199, above the largest value 2147483647, and at 14 hours east the start of 1970-01-01
  // would be -50400.
  date->setDate(QDate(2100, 6, 1));
  EXPECT_EQ(date->date(), QDate(2038, 1, 17));
  date->setDate(QDate(1900, 1, 1));
  EXPECT_EQ(date->date(), QDate(1970, 1, 2));
  // The ends of the range in the zones farthest from UTC stay 32-bit times.
  struct Case {
    const char* zone;
    QDate day;
    QTime clock;
    long long expected;
  };
  // In TZ strings the sign counts westwards: WEST+12 is 12 hours behind UTC and EAST-14 is 14
  // hours ahead. Midnight of 1970-01-02 in the east is thus 10:00 UTC on the day before, which is
  // 36000 seconds.
  const Case cases[] = {
      {"WEST+12", QDate(2038, 1, 17), QTime(23, 59, 59), 2147428799LL},  // 2038-01-18 11:59:59 UTC
      {"EAST-14", QDate(1970, 1, 2), QTime(0, 0, 0), 36000LL},           // 1970-01-01 10:00:00 UTC
      {"UTC", QDate(2023, 11, 14), QTime(22, 28, 20), kLate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    // tzset makes the C library take up the changed variable before the page converts the picked
    // time.
    tzset();
    date->setDate(c.day);
    time->setTime(c.clock);
    EXPECT_EQ(view_->GetPickedTime(), c.expected);
  }
  // TZ belongs to the whole process, so it must go back to UTC; the tree texts in other tests are
  // scan dates written out in UTC.
  setenv("TZ", "UTC", 1);
  tzset();
  // A time search hands the picked time to the store.
  MakeView(TestSearchView::Store::kLists);
  RadioOf(View::kByTime)->click();
  view_->findChild<QDateEdit*>(QString::number(View::IDC_DATE))->setDate(QDate(2038, 1, 17));
  view_->findChild<QTimeEdit*>(QString::number(View::IDC_TIME))->setTime(QTime(23, 59, 59));
  view_->Lists()->Answer(new CSmartByteRecordList(), new CSmartBufferReportList());
  ClickStart();
  // This is 2038-01-17 23:59:59 in UTC, 12 hours or 43200 seconds less than the WEST+12 case. The
  // proxy's lastTime starts at -1, so the value also shows that the time search was the one
  // called.
  EXPECT_EQ(view_->Lists()->lastTime, 2147385599L);
}

TEST_F(RecordSearchTest, WithoutAStoreOrWhileBusyTheCommandIsRefused) {
  // MakeProxy returns null for this kind, so the page comes up with no store at all, and both
  // commands must notice that before using it.
  MakeView(TestSearchView::Store::kNone);
  {
    testsupport::MessageBoxScript script;
    SearchFor(View::kByName, "Doe");
    view_->OnImport();
    // Only the missing service, once per command.
    ASSERT_EQ(script.Shown().size(), 2u);
    for (const MessageBoxRequest& shown : script.Shown()) {
      EXPECT_EQ(shown.text, "System error creating data access service ... notify Technical Support");
      EXPECT_EQ(shown.caption, "Database Error");
      EXPECT_EQ(shown.style, MB_ICONERROR);
    }
  }
  MakeView(TestSearchView::Store::kLists);
  view_->Lists()->Answer(new CSmartByteRecordList(), new CSmartBufferReportList());
  testsupport::MessageBoxScript script;
  bool busyDuringSearch = false;
  // The proxy runs this inside its search and clears it beforehand, so it runs once. Both commands
  // are therefore given while the outer search is still under way, and each must be refused with
  // its own message.
  view_->Lists()->duringSearch = [&] {
    busyDuringSearch = view_->IsBusy();
    view_->OnStartSearch();  // a second click while the first search runs
    view_->OnImport();
  };
  SearchFor(View::kByName, "Doe");
  EXPECT_TRUE(busyDuringSearch);
  EXPECT_EQ(script.Texts(), (std::vector<CString>{"program is busy ... try again later",
                                                  "program is busy ... try again later"}));
  EXPECT_EQ(script.Shown()[0].caption, "Processing");
  EXPECT_EQ(script.Shown()[0].style, MB_ICONINFORMATION);
  // The busy mark has to go once the outer search ends, or later commands would be refused as
  // well.
  EXPECT_FALSE(view_->IsBusy());
}

TEST_F(RecordSearchTest, TheLocalStoreNamesItsFolderInTheCaptionAndOffersImport) {
  QWidget mainWindow;
  // The main window has to be known before the page is made, because setting the page up writes
  // the caption.
  SetMainWindow(&mainWindow);
  MakeView();
  EXPECT_TRUE(view_->IsLocal());
  EXPECT_EQ(view_->GetProxy()->GetLocalDatabase()->GetDirectoryName(), kLocalFolder);
  // The caption is joined from string 128, the text " Local Database " with its own spaces at both
  // ends, and the folder.
  EXPECT_EQ(FromQString(mainWindow.windowTitle()), "Velku CAM v. 12.9.7 Local Database c:\\lab\\records\\");
  EXPECT_TRUE(FindControl(*view_, View::IDC_IMPORT)->isVisible());
  EXPECT_TRUE(FindControl(*view_, View::IDC_IMPORT_SETTINGS)->isVisible());
  EXPECT_EQ(FindControl(*view_, View::IDC_IMPORT_SETTINGS)->cursor().shape(), Qt::BitmapCursor);

  // Tooltips are the strings of the controls' ids.
  for (const auto& [id, text] : std::vector<std::pair<UINT, const char*>>{
           {View::IDC_START_SEARCH, "find matching records"},
           {View::IDC_COLLAPSE, "expand or collapse the results"},
           {View::IDC_IMPORT, "import records from an Velku transfer file"},
           {View::IDC_IMPORT_SETTINGS, "configure local database settings"}}) {
    QWidget* control = FindControl(*view_, id);
    // The centre of the control's geometry is a point in the page's coordinates, which is what the
    // tooltip lookup is given here.
    EXPECT_EQ(view_->ToolTipTextAt(control->geometry().center()), text) << id;
  }

  // The layout: the edit and the result line end 2 pixels short of the
  // right edge, the tree fills the width down to the bottom.
  view_->resize(380, 600);
  EXPECT_EQ(GetRectInParent(*FindControl(*view_, View::IDC_SEARCH_TEXT)).right, 378);
  EXPECT_EQ(GetRectInParent(*FindControl(*view_, View::IDC_RESULTS)).right, 378);
  const CRect tree = GetRectInParent(view_->GetTree());
  EXPECT_EQ(tree.left, 0);
  EXPECT_EQ(tree.right, 380);
  EXPECT_EQ(tree.bottom, 600);
  testsupport::SaveGrab(*view_, QStringLiteral("record_search_local"));
  // The order matters: the page goes while the main window is still registered, and the
  // registration is cleared before the local widget is destroyed at the end of the test.
  view_.reset();
  SetMainWindow(nullptr);
}

TEST_F(RecordSearchTest, AConfigurationChangeToTheRemoteStoreReplacesTheProxyAndClearsTheTree) {
  MakeView();
  SearchFor(View::kById, "LAB");
  CDatabaseProxy* local = view_->GetProxy();
  // The same store: the proxy and the results stay.
  controller_->ConfigurationChanged();
  EXPECT_EQ(view_->GetProxy(), local);
  // Three customers, one foot of Jane's and two of John's make 6 items, so nothing was cleared.
  EXPECT_EQ(Tree().GetCount(), 6u);
  CCNCConfig::GetReference().SetUseLocalDatabase(false);
  // Changing the setting alone does not reach the page; the controller's notice makes it compare
  // the store it has with the one now configured.
  controller_->ConfigurationChanged();
  EXPECT_FALSE(view_->IsLocal());
  EXPECT_EQ(view_->GetProxy()->GetLocalDatabase(), nullptr);
  EXPECT_EQ(Tree().GetCount(), 0u);
  EXPECT_EQ(view_->GetRecords(), nullptr);
}

// ---- the remote store ----------------------------------------------------------------------

TEST_F(RemoteSearchTest, RemoteSearchesShowTheServicesRecordsAndHideTheImport) {
  MakeView();
  EXPECT_FALSE(view_->IsLocal());
  EXPECT_FALSE(FindControl(*view_, View::IDC_IMPORT)->isVisible());
  EXPECT_FALSE(FindControl(*view_, View::IDC_IMPORT_SETTINGS)->isVisible());

  testsupport::MessageBoxScript script;
  SearchFor(View::kByName, "Doe, John");
  EXPECT_EQ(view_->GetResultLine(), "Records found:  1");
  EXPECT_EQ(CustomerTexts(), (std::vector<CString>{"LAB02  Doe, John  Dress Soft"}));
  EXPECT_EQ(ReportTexts(0), (std::vector<CString>{"Tue Nov 14 22:13:21 2023 R 9 M", "Tue Nov 14 22:13:22 2023 L 7 M"}));
  SearchFor(View::kById, "LAB");
  EXPECT_EQ(view_->GetResultLine(), "Records found:  2");  // reports make the customers: Ann has no foot
  EXPECT_TRUE(script.Shown().empty());

  // An answer cut at the service's limit says so.
  Service().SetResultLimit(1);
  SearchFor(View::kById, "LAB");
  EXPECT_EQ(view_->GetResultLine(),
            "Records found:  1 maximum number of records returned, more specific search criteria is recommended");
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(RemoteSearchTest, AFailedRemoteSearchShowsTheServicesText) {
  MakeView();
  // The service stops after the page is up, so the failure falls in the search itself. The
  // fixture's short time-outs keep the wait brief.
  Service().Stop();
  testsupport::MessageBoxScript script;
  SearchFor(View::kByName, "Doe");
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].caption, "System Error");
  EXPECT_EQ(script.Shown()[0].style, MB_ICONERROR);
  // The wording comes from the failed connection, so the test asks only that there is some.
  EXPECT_FALSE(script.Shown()[0].text.empty());
  EXPECT_EQ(Tree().GetCount(), 0u);
  EXPECT_EQ(view_->GetResultLine(), "Records found:  0");
}

}  // namespace
}  // namespace recordsearchtest
