// The record search's roads to the batch, its context menu and the removal
// of results, over the local store and the remote one.

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "engine/FootCustomerStruct.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/RectTile.h"
#include "recorddb/ClientSearches.h"
#include "workstation/recordsearch/RecordSearchTestFixture.h"
#include "workstation/services/WaitCursor.h"

namespace recordsearchtest {
namespace {

using View = CRetrieveOrdersView;

// Every item of the batch, sheet by sheet.
std::vector<CFootCustomerStruct*> BatchItems(CBatchedSheetsController& controller) {
  std::vector<CFootCustomerStruct*> items;
  for (int s = 0; s < controller.GetSheetCount(); ++s) {
    const CRectTilesList& tiles = controller.GetSheet(s)->GetTiles();
    // GetNext moves pos on to the next tile, hence the empty third part of the loop. Tiles of
    // another type than CRectTile are skipped by the cast.
    for (POSITION pos = tiles.GetHeadPosition(); pos != nullptr;) {
      if (auto* tile = dynamic_cast<CRectTile*>(tiles.GetNext(pos))) items.push_back(tile->GetFootCustomer(false));
    }
  }
  return items;
}

// Counts how often the wait cursor appears and disappears. It installs itself when built and puts
// the previous display back when destroyed, so a test gives it a block of its own around the
// commands it measures.
class RecordingDisplay : public CWaitCursorDisplay {
 public:
  RecordingDisplay() : previous_(CWaitCursorDisplay::Install(this)) {}
  ~RecordingDisplay() override { CWaitCursorDisplay::Install(previous_); }
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
  int shows = 0;
  int hides = 0;

 private:
  CWaitCursorDisplay* previous_;
};

// Sets up a shown batch view and a search page with three customers and three feet. The tests
// reach the customers by their position in the tree.
class SendTest : public RecordSearchTest {
 protected:
  void SetUp() override {
    RecordSearchTest::SetUp();
    // Drops are resolved by screen point, so the batch view must really be on screen and stand
    // apart from the page.
    batchView_->move(700, 0);
    testsupport::ShowAndExpose(*batchView_);
    MakeView();
    SearchFor(View::kById, "LAB");  // Jane (1 foot), John (2 feet), Ann (none)
  }

  // Drags the item and lets the button go at a screen point.
  void Drag(HTREEITEM item, QPoint screen) {
    // The press and the first move go to the tree's viewport, where a drag begins. The later
    // events are sent straight to the page, because sendEvent delivers to the widget it is given
    // and does not follow the mouse grab.
    QWidget* viewport = Tree().viewport();
    const QPoint at = Tree().visualItemRect(item).center();
    auto send = [](QWidget* target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
      QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
      QApplication::sendEvent(target, &event);
    };
    send(viewport, QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton);
    // A move counts as a drag only beyond Qt's start distance. With a distance of 10 the pointer
    // goes 12 pixels to the right.
    const QPoint moved = at + QPoint(QApplication::startDragDistance() + 2, 0);
    send(viewport, QEvent::MouseMove, moved, viewport->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton);
    // Proves that the drag began. A failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_NE(CImageList::GetDragWindow(), nullptr) << "the drag image shows";
    send(view_.get(), QEvent::MouseMove, view_->mapFromGlobal(screen), screen, Qt::NoButton, Qt::LeftButton);
    send(view_.get(), QEvent::MouseButtonRelease, view_->mapFromGlobal(screen), screen, Qt::LeftButton,
         Qt::NoButton);
    // The image must be gone after every release, whether or not the drop hit a target.
    EXPECT_EQ(CImageList::GetDragWindow(), nullptr);
  }
  // A point over the batch tree, which accepts drops. The point (400, 150) of the same view, used
  // further down, does not.
  QPoint OnBatchView() { return batchView_->mapToGlobal(QPoint(50, 150)); }

  // These go by position, so they shift once an earlier customer is removed: after Jane is gone,
  // John is at 0.
  HTREEITEM Jane() { return CustomerItem(0); }
  HTREEITEM John() { return CustomerItem(1); }
  HTREEITEM Ann() { return CustomerItem(2); }
  HTREEITEM FootOf(HTREEITEM customer, int index) { return customer->child(index); }
};

TEST_F(SendTest, RemovingTheOnlyFootRemovesItsCustomer) {
  testsupport::MessageBoxScript script;
  // With nothing selected the command must only report it; the script answers the box and keeps
  // its text.
  Tree().SelectItem(nullptr);
  Run(View::ID_REMOVE_SELECTION);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Select an item");
  EXPECT_EQ(script.Shown()[0].caption, "Invalid Request");
  EXPECT_EQ(script.Shown()[0].style, MB_ICONERROR);

  // One of John's two feet: he stays with the other.
  Tree().SelectItem(FootOf(John(), 0));
  Run(View::ID_REMOVE_SELECTION);
  EXPECT_EQ(ReportTexts(1), (std::vector<CString>{"Tue Nov 14 22:13:22 2023 L 7 M"}));
  // Three feet were found and one is removed, so the list behind the tree has shrunk as well as
  // the tree.
  EXPECT_EQ(view_->GetReports()->Count(), 2);
  // Jane's only foot: Jane goes too.
  Tree().SelectItem(FootOf(Jane(), 0));
  Run(View::ID_REMOVE_SELECTION);
  EXPECT_EQ(CustomerTexts(), (std::vector<CString>{"LAB02  Doe, John  Dress Soft", "LAB03  Roe, Ann"}));
  // Jane left both lists with her foot: three customers become two, and two feet become one.
  EXPECT_EQ(view_->GetRecords()->GetCount(), 2);
  EXPECT_EQ(view_->GetReports()->Count(), 1);
  // A customer goes with its feet.
  Tree().SelectItem(CustomerItem(0));
  // John is now the first customer, and his remaining foot must leave the report list with him.
  Run(View::ID_REMOVE_SELECTION);
  EXPECT_EQ(CustomerTexts(), (std::vector<CString>{"LAB03  Roe, Ann"}));
  EXPECT_EQ(view_->GetRecords()->GetCount(), 1);
  EXPECT_EQ(view_->GetReports()->Count(), 0);
  // Still the one box from the start, so none of the three removals showed a message.
  EXPECT_EQ(script.Shown().size(), 1u);
}

TEST_F(SendTest, EveryRoadInsertsTheFeetItNames) {
  testsupport::MessageBoxScript script;
  // One foot: John's right foot, with a copy of John as shown (his shoe
  // size is now that of his smallest foot).
  Tree().SelectItem(FootOf(John(), 0));
  Run(View::ID_SEND_SELECTION);
  std::vector<CFootCustomerStruct*> items = BatchItems(*controller_);
  ASSERT_EQ(items.size(), 1u);
  // The foot comes from the store with its own size, 9, while the customer is copied from the
  // results with shoe size 7.
  EXPECT_EQ(items[0]->GetFoot()->GetFootSize(), 9);
  EXPECT_EQ(items[0]->GetCustomer()->GetIDString(), "LAB02");
  EXPECT_EQ(items[0]->GetCustomer()->GetShoeSize(), 7);
  EXPECT_EQ(items[0]->GetCustomer()->GetStyle(), "Dress");
  // The batch must hold a copy, not the customer that the tree's item points to.
  EXPECT_NE(items[0]->GetCustomer(), view_->CustomerOfItem(John()));

  // One customer: Jane's foot.
  Tree().SelectItem(Jane());
  Run(View::ID_SEND_SELECTION);
  // The totals add up over the whole test, as nothing is taken out of the batch: 1 foot before and
  // Jane's 1 make 2.
  EXPECT_EQ(controller_->GetTotalItems(), 2);
  // Everything: Jane's and John's feet (Ann has none).
  Run(View::ID_ALL_RECORDS);
  // 2 before, 1 from Jane and 2 from John make 5. Sending the same foot again adds another item.
  EXPECT_EQ(controller_->GetTotalItems(), 5);
  // Dragged onto the batch tree: John's two feet; dropped elsewhere: nothing.
  Drag(John(), OnBatchView());
  EXPECT_EQ(controller_->GetTotalItems(), 7);
  // This point lies in the batch view but outside the part that takes drops.
  Drag(FootOf(Jane(), 0), batchView_->mapToGlobal(QPoint(400, 150)));
  Drag(FootOf(Jane(), 0), view_->mapToGlobal(QPoint(100, 300)));  // the page is no drop target
  EXPECT_EQ(controller_->GetTotalItems(), 7);
  Drag(FootOf(Jane(), 0), OnBatchView());
  EXPECT_EQ(controller_->GetTotalItems(), 8);
  // Drops beside the target are ignored without a message.
  EXPECT_TRUE(script.Shown().empty());
  testsupport::SaveGrab(*batchView_, QStringLiteral("record_search_sent_batch"));

  // Nothing selected.
  Tree().SelectItem(nullptr);
  Run(View::ID_SEND_SELECTION);
  EXPECT_EQ(script.Texts(), (std::vector<CString>{"Select an item"}));
}

// A foot, a customer, all records and a drag each end in MaySend, so four attempts give four boxes
// and the batch stays empty. The drag itself still runs; the refusal comes at the drop.
TEST_F(SendTest, ALockedBatchRefusesEveryRoad) {
  controller_->SetLocked(true);
  testsupport::MessageBoxScript script;
  Tree().SelectItem(FootOf(John(), 1));
  Run(View::ID_SEND_SELECTION);
  Tree().SelectItem(John());
  Run(View::ID_SEND_SELECTION);
  Run(View::ID_ALL_RECORDS);
  Drag(Jane(), OnBatchView());
  ASSERT_EQ(script.Shown().size(), 4u);
  for (const MessageBoxRequest& shown : script.Shown()) {
    EXPECT_EQ(shown.text, "Batch is locked and cannot be changed ... Reset to start a new batch");
    EXPECT_EQ(shown.caption, "Invalid Request");
    EXPECT_EQ(shown.style, MB_ICONERROR);
  }
  EXPECT_EQ(controller_->GetTotalItems(), 0);
}

TEST_F(SendTest, AFootTooLargeForTheSheetsIsRefusedWithItsMessage) {
  CCNCConfig::GetReference().SetSheetWidth(10.0f);
  CCNCConfig::GetReference().SetSheetLength(10.0f);
  // The controller has to be told of the new sheet size before the feet are sent.
  controller_->ConfigurationChanged();
  testsupport::MessageBoxScript script;
  Tree().SelectItem(FootOf(John(), 0));
  Run(View::ID_SEND_SELECTION);
  Run(View::ID_ALL_RECORDS);
  // Two commands give two boxes, although the second one covers three feet: a refusal is reported
  // once for the whole list.
  ASSERT_EQ(script.Shown().size(), 2u);
  for (const MessageBoxRequest& shown : script.Shown()) {
    EXPECT_EQ(shown.text, "The record is not insertable due to sheet size");
    EXPECT_EQ(shown.caption, "Settings Warning");
    EXPECT_EQ(shown.style, MB_ICONERROR);
  }
  EXPECT_EQ(controller_->GetTotalItems(), 0);
}

TEST_F(SendTest, ARightClickSelectsTheItemAndShowsTheResultsMenu) {
  QStringList shown;
  // The menu's exec blocks inside the sendEvent below, so the check is queued beforehand and runs
  // in the menu's own event loop. Closing the menu there lets sendEvent return. If no menu is
  // open, the list stays empty and the comparison of the texts fails.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) shown << action->text();
    menu->close();
  });
  const QPoint at = Tree().visualItemRect(John()).center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, Tree().viewport()->mapToGlobal(at));
  QApplication::sendEvent(Tree().viewport(), &click);
  // John was not selected by the test, so the right click must have done it.
  EXPECT_EQ(Tree().GetSelectedItem(), John());
  EXPECT_EQ(shown, (QStringList{"Send Selection to &Batch", "&All Records to Batch", "&Remove Selection"}));
  // The menu's commands run through the page.
  EXPECT_EQ(GetCommandId(*view_->GetCommandAction(View::ID_ALL_RECORDS)), View::ID_ALL_RECORDS);
  EXPECT_TRUE(view_->HasCommandHandler(View::ID_REMOVE_SELECTION));
}

// ---- the remote store ----------------------------------------------------------------------

class RemoteSendTest : public RemoteSearchTest {
 protected:
  // The same page over the remote store, where the search finds two customers with three feet
  // together.
  void SetUp() override {
    RemoteSearchTest::SetUp();
    MakeView();
    SearchFor(View::kById, "LAB");  // Jane (1 foot), John (2 feet)
  }
};

TEST_F(RemoteSendTest, RemoteFeetArriveUnderOneWaitCursor) {
  testsupport::MessageBoxScript script;
  {
    RecordingDisplay display;
    Run(View::ID_ALL_RECORDS);  // one fetch per customer
    // SendCustomers holds one wait cursor around the whole fetch, so two customers still give one
    // show and one hide.
    EXPECT_EQ(display.shows, 1);
    EXPECT_EQ(display.hides, 1);
  }
  EXPECT_EQ(controller_->GetTotalItems(), 3);
  {
    // A fresh display starts its counts at zero, so the single foot is measured alone.
    RecordingDisplay display;
    Tree().SelectItem(CustomerItem(1)->child(1));
    Run(View::ID_SEND_SELECTION);
    EXPECT_EQ(display.shows, 1);
    EXPECT_EQ(display.hides, 1);
  }
  const std::vector<CFootCustomerStruct*> items = BatchItems(*controller_);
  // Three feet from the first command and one from the second.
  EXPECT_EQ(items.size(), 4u);
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(RemoteSendTest, AFootGoneFromTheServiceDoesNothing) {
  HTREEITEM foot = CustomerItem(1)->child(0);
  const CClientFootReport* report = view_->ReportOfItem(foot);
  CUniqueFootByNumIdSearch gone(report->GetIDString().c_str(), report->GetFootNumber());
  // The foot is deleted behind the page's back: the tree still lists it, but the lookup in
  // SendFoot comes back empty and the road ends there, with no message and nothing inserted.
  ASSERT_EQ(Service().Database().DeleteFoot(gone), 0);
  testsupport::MessageBoxScript script;
  Tree().SelectItem(foot);
  Run(View::ID_SEND_SELECTION);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(controller_->GetTotalItems(), 0);
  // The other foot still comes.
  Tree().SelectItem(CustomerItem(1)->child(1));
  Run(View::ID_SEND_SELECTION);
  EXPECT_EQ(controller_->GetTotalItems(), 1);
}

}  // namespace
}  // namespace recordsearchtest
