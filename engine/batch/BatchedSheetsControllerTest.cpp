// The batch controller: observers (order, vetoes, removal during a call,
// finding by answer), inserting and refusing, removals, closing, the kind,
// rebuilding on a configuration change, locking and captions; the product
// policy and the insertion filters.
#include "engine/batch/BatchedSheetsController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/batch/BatchTestFixture.h"
#include "engine/SitePrefixTable.h"
#include "engine/batch/ProductVariant.h"
#include "morvell/ScaleFactorTable.h"

namespace {

using batchtest::BatchTest;
using batchtest::ItemSpec;
using batchtest::MakeItem;
using batchtest::RecordingNotifier;

// The base constructor is protected, so this subclass opens it up. Each test thereby gets a batch
// of its own and leaves the process-wide instance from GetReference alone.
class TestController : public CBatchedSheetsController {
 public:
  TestController() = default;
};

using Log = std::vector<std::string>;

// An observer that writes each call into a shared log and can be told how
// to answer.
class Watcher : public CBatchSheetObserver {
 public:
  // The log is held by reference, so it must outlive the watcher. Tests pass the fixture's log_,
  // and watchers sharing it record one common order of calls.
  Watcher(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

  void OnConfigurationChanged() override { log_.push_back(name_ + " config"); }
  // A null sender, or one that is not a Watcher, is logged as "none". Notices the controller sends
  // on its own account, such as after a removal, therefore read "a changed by none".
  void OnBatchChanged(CBatchObserver* sender) override {
    auto* from = dynamic_cast<Watcher*>(sender);
    log_.push_back(name_ + " changed by " + (from != nullptr ? from->name_ : "none"));
    // The hook runs after the entry is written, so a watcher that removes itself here still shows
    // up in the log once.
    if (onChanged) onChanged();
  }
  bool VetoBatchOperation() override {
    log_.push_back(name_ + " asked");
    return vetoes;
  }
  // Answers for x from 100 to 199 on one row only, and never when this watcher is itself the
  // sender. With the default hitRow of -1, the non-negative rows used by the tests find nothing.
  CBatchObserver* HitTest(CBatchObserver* sender, int x, int y) override {
    return sender != this && x >= 100 && x < 200 && y == hitRow ? this : nullptr;
  }
  CBatchObserver* GetBatchView(CBatchObserver* sender) override {
    return isBatchView && sender != this ? answer : nullptr;
  }
  CBatchObserver* QueryHandler(int32_t first, int32_t) override { return first == handles ? answer : nullptr; }

  std::string name_;
  Log& log_;
  bool vetoes = false;
  bool isBatchView = false;
  int hitRow = -1;
  int handles = -1;
  // Normally the watcher itself. A test can point it at another observer to tell apart what was
  // answered and who answered it.
  CBatchObserver* answer = this;
  std::function<void()> onChanged;
};

class ControllerTest : public BatchTest {
 protected:
  // The base fixture goes first because the controller picks its layout from the settings while it
  // is being constructed. TearDown runs the other way round, so the controller is gone before the
  // base fixture cleans up.
  void SetUp() override {
    BatchTest::SetUp();
    controller_ = std::make_unique<TestController>();
  }
  void TearDown() override {
    controller_.reset();
    BatchTest::TearDown();
  }
  // Inserts n feet of one customer.
  void InsertFeet(int n, CBatchObserver* sender = nullptr) {
    // The list owns its items until InsertItems empties it. Sides alternate 0, 1, 0, so three feet
    // make two lefts and one right, which the fixed-pair test relies on.
    CSmartFootCustomerStructList items(true);
    for (int i = 0; i < n; ++i) items.AddAtTail(MakeItem(ItemSpec{.side = static_cast<short>(i % 2)}));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(controller_->InsertItems(sender, &items));
    ASSERT_TRUE(items.IsEmpty());
  }

  RecordingNotifier notifier_;  // the insole-database message of every build
  std::unique_ptr<TestController> controller_;
  Log log_;
};

// Registering the same observer twice keeps its first place and adds no second call. The count of
// 3 covers a, b and c; d is a configuration observer and is not included.
TEST_F(ControllerTest, ObserversAreCalledInRegistrationOrderOnceEach) {
  Watcher a("a", log_), b("b", log_), c("c", log_), d("d", log_);
  controller_->AddBatchObserver(&a);
  controller_->AddBatchObserver(&b);
  controller_->AddBatchObserver(&a);  // already there
  controller_->AddBatchObserver(&c);
  controller_->AddConfigObserver(&d);
  EXPECT_EQ(controller_->GetBatchObserverCount(), 3);

  // The sender is not skipped: b hears of the change it is named as having caused. Observers that
  // want to ignore their own changes must compare the sender themselves.
  controller_->NotifyBatchChanged(&b);
  EXPECT_EQ(log_, (Log{"a changed by b", "b changed by b", "c changed by b"}));
  log_.clear();
  // Batch observers hear of configuration changes too, ahead of the observers registered for
  // configuration alone.
  controller_->NotifyConfigurationChanged();
  EXPECT_EQ(log_, (Log{"a config", "b config", "c config", "d config"}));

  log_.clear();
  controller_->RemoveBatchObserver(&b);
  controller_->RemoveConfigObserver(&d);
  // Removing an observer that is not in the list must leave the list as it was.
  controller_->RemoveBatchObserver(&d);  // never a batch observer
  controller_->NotifyConfigurationChanged();
  EXPECT_EQ(log_, (Log{"a config", "c config"}));
}

// The question stops at the first yes, so a veto must not be used as a notification: observers
// further down the list may never be asked.
TEST_F(ControllerTest, TheFirstVetoEndsTheQuestion) {
  Watcher a("a", log_), b("b", log_);
  controller_->AddBatchObserver(&a);
  controller_->AddBatchObserver(&b);
  EXPECT_FALSE(controller_->AnyObserverVetoes());
  EXPECT_EQ(log_, (Log{"a asked", "b asked"}));

  log_.clear();
  b.vetoes = true;
  EXPECT_TRUE(controller_->AnyObserverVetoes());
  EXPECT_EQ(log_, (Log{"a asked", "b asked"}));

  log_.clear();
  a.vetoes = true;
  EXPECT_TRUE(controller_->AnyObserverVetoes());
  EXPECT_EQ(log_, (Log{"a asked"})) << "the second is not asked";
}

// Traces a list that changes under the loop: a leaves during its own call, yet b is not skipped; b
// then removes c and appends late, which is reached in the same pass. Looping over a copy would
// still call c and miss late, while an unadjusted index would skip b after a has left.
TEST_F(ControllerTest, ObserversMayLeaveOrJoinDuringACall) {
  Watcher a("a", log_), b("b", log_), c("c", log_), late("late", log_);
  for (Watcher* w : {&a, &b, &c}) controller_->AddBatchObserver(w);
  a.onChanged = [&] { controller_->RemoveBatchObserver(&a); };
  b.onChanged = [&] {
    controller_->RemoveBatchObserver(&c);
    controller_->AddBatchObserver(&late);
  };
  controller_->NotifyBatchChanged(nullptr);
  EXPECT_EQ(log_, (Log{"a changed by none", "b changed by none", "late changed by none"}))
      << "the removed one is not called, the added one is";
  EXPECT_EQ(controller_->GetBatchObserverCount(), 2);
  EXPECT_EQ(controller_->GetBatchObserver(0), &b);
  EXPECT_EQ(controller_->GetBatchObserver(1), &late);
}

// The lookups go through the list in registration order and return the list entry that gave a
// non-null answer, not the answer's value. Here other comes first but answers nothing, so tree is
// found; once tree is the sender it declines and frame is next.
TEST_F(ControllerTest, FindingAnswersTheObserverThatAnswered) {
  Watcher tree("tree", log_), frame("frame", log_), other("other", log_);
  for (Watcher* w : {&other, &tree, &frame}) controller_->AddBatchObserver(w);
  tree.hitRow = 5;
  frame.hitRow = 5;
  tree.isBatchView = true;
  frame.handles = 7;
  frame.answer = &other;  // whatever it answers, the list names the observer

  EXPECT_EQ(controller_->FindDropTarget(nullptr, 150, 5), &tree);
  EXPECT_EQ(controller_->FindDropTarget(&tree, 150, 5), &frame) << "not the sender itself";
  // Column 50 lies outside the 100 to 199 that a Watcher accepts, so the row alone does not make a
  // hit.
  EXPECT_EQ(controller_->FindDropTarget(nullptr, 50, 5), nullptr);
  EXPECT_EQ(controller_->FindBatchView(nullptr), &tree);
  EXPECT_EQ(controller_->FindBatchView(&tree), nullptr);
  EXPECT_EQ(controller_->FindHandler(7, 0), &frame);
  EXPECT_EQ(controller_->FindHandler(8, 0), nullptr);

  // The base class defaults: a drop is not taken and nothing is vetoed, so an observer overrides
  // just what it needs.
  CBatchObserver plain;
  EXPECT_EQ(plain.OnDrop(&tree, nullptr), nullptr);
  EXPECT_FALSE(plain.VetoBatchOperation());
}

TEST_F(ControllerTest, InsertingLaysOutTellsTheObserversAndCaptionsTheBatch) {
  Watcher a("a", log_);
  controller_->AddBatchObserver(&a);
  CCNCConfig::GetReference().SetNextBatchNum(12);
  // An empty batch shows number 0 even though the next number is already set to 12, and its
  // caption has neither an item count nor a lock mark.
  EXPECT_EQ(controller_->GetCaption(), "Batch 0,  1524.00 L x 990.00 W MM Sheets");

  InsertFeet(4, &a);
  EXPECT_EQ(log_, (Log{"a changed by a"}));
  ASSERT_TRUE(controller_->InsertItem(nullptr, MakeItem({})));
  EXPECT_EQ(controller_->GetTotalItems(), 5);
  EXPECT_EQ(controller_->GetSheetCount(), 1);
  // Still 12 after two insertions, each of which laid the batch out again: laying out reads the
  // next batch number without using it up.
  EXPECT_EQ(controller_->GetBatchNumber(), 12);
  EXPECT_EQ(controller_->GetCaption(), "Batch 12,  1524.00 L x 990.00 W MM Sheets(5 items)");
  controller_->SetLocked(true);
  // The lock mark takes the place of the item count; the two are not shown together.
  EXPECT_EQ(controller_->GetCaption(), "Batch 12,  1524.00 L x 990.00 W MM Sheets LOCKED");
  EXPECT_FALSE(controller_->InsertItem(nullptr, nullptr));

  // Created with false so that it borrows the sheets. An owning array would delete them at the end
  // of the test while the layout still holds them.
  CBasePackedSheetArray borrowed(false);
  controller_->GetSheets(borrowed);
  ASSERT_EQ(borrowed.GetSize(), 1);
  EXPECT_EQ(borrowed.GetAt(0), controller_->GetSheet(0));
  EXPECT_EQ(controller_->IndexOfSheet(borrowed.GetAt(0)), 0);
  EXPECT_EQ(controller_->GetSheet(1), nullptr);
  EXPECT_EQ(controller_->GetSheet(-1), nullptr);
  EXPECT_EQ(&controller_->GetSheetArray(), &controller_->GetSheetArray());
  // Tile sizes are in tenths of a millimetre: 990 mm by 1524 mm is 9900 by 15240, so a tile
  // exactly as large as the sheet still fits.
  EXPECT_TRUE(controller_->CanFitTiles(9900, 15240));
}

TEST_F(ControllerTest, ARefusedInsertionIsFlaggedAndStillAnnounced) {
  CCNCConfig::GetReference().SetSheetWidth(50.0f);  // narrower than any foot
  // Changing the setting does not touch the existing layout; the narrow width counts only once the
  // layout is built anew. The watcher is added afterwards, so its log holds the insertion's notice
  // alone.
  controller_->ConfigurationChanged();
  Watcher a("a", log_);
  controller_->AddBatchObserver(&a);
  EXPECT_FALSE(controller_->InsertItem(&a, MakeItem({})));
  EXPECT_TRUE(controller_->LastInsertFailed());
  EXPECT_EQ(log_, (Log{"a changed by a"}));
  // The refused item belonged to the layout from the moment it was handed over, so the test must
  // not delete it. No empty sheet is left behind for it.
  EXPECT_EQ(controller_->GetSheetCount(), 0);

  CCNCConfig::GetReference().SetSheetWidth(990.0f);
  controller_->ConfigurationChanged();
  EXPECT_FALSE(controller_->LastInsertFailed()) << "a rebuild clears the flag";
  EXPECT_TRUE(controller_->InsertItem(nullptr, MakeItem({})));
}

// Taking out the last tile has the same effect as taking out the last sheet: the batch closes,
// which also lifts the lock, and observers are told once with no sender.
TEST_F(ControllerTest, RemovingTheOnlySheetOrTileClosesTheBatch) {
  Watcher a("a", log_);
  controller_->AddBatchObserver(&a);
  InsertFeet(1);
  controller_->SetLocked(true);
  log_.clear();
  CBasePackedSheet* sheet = controller_->GetSheet(0);
  CBaseRectTile* tile = sheet->GetTiles().RetrieveHead();
  controller_->RemoveTile(sheet, tile);
  // RemoveTile only unlinks the tile, so the caller deletes it, and only afterwards, because the
  // controller works with the tile during the call.
  delete tile;
  EXPECT_EQ(controller_->GetSheetCount(), 0);
  EXPECT_FALSE(controller_->IsLocked());
  EXPECT_EQ(log_, (Log{"a changed by none"}));

  while (controller_->GetSheetCount() < 2) InsertFeet(1);
  // Read before the removal, because the remaining tiles are laid out again. The total must then
  // equal this number: the second sheet's items went with it and the first sheet's items all
  // survived.
  const int onTheFirst = controller_->GetSheet(0)->GetTileCount();
  log_.clear();
  controller_->RemoveSheet(controller_->GetSheet(1));
  EXPECT_EQ(controller_->GetSheetCount(), 1);
  EXPECT_EQ(controller_->GetTotalItems(), onTheFirst);
  EXPECT_EQ(log_, (Log{"a changed by none"}));
  controller_->RemoveSheet(controller_->GetSheet(0));
  EXPECT_EQ(controller_->GetSheetCount(), 0);
  // With the last sheet gone the batch has no number, just as when it was new.
  EXPECT_EQ(controller_->GetBatchNumber(), 0);
}

// The kind is a property of every tile, so a real change goes through the full configuration
// rebuild, with a config notice followed by a batch notice. Setting the same kind again must cost
// nothing and tell nobody.
TEST_F(ControllerTest, TheKindRebuildsOnlyWhenItChangesAndClosingMakesItNegative) {
  Watcher a("a", log_);
  controller_->AddBatchObserver(&a);
  InsertFeet(2);
  const int negativeHeight = controller_->GetSheet(0)->GetTiles().RetrieveHead()->GetHeight();

  log_.clear();
  controller_->SetPositive(false);
  EXPECT_TRUE(log_.empty()) << "the kind it already has: no rebuild, no notice";

  controller_->SetPositive(true);
  EXPECT_EQ(log_, (Log{"a config", "a changed by none"}));
  EXPECT_TRUE(controller_->IsPositive());
  // Fetched again after the switch, since the rebuild makes new tiles and a pointer taken before
  // it would no longer be valid.
  CBaseRectTile* tile = controller_->GetSheet(0)->GetTiles().RetrieveHead();
  EXPECT_TRUE(tile->IsPositive()) << "every tile made again";
  EXPECT_GT(tile->GetHeight(), negativeHeight);
  EXPECT_EQ(controller_->GetTotalItems(), 2);
  EXPECT_EQ(controller_->GetSheet(0)->GetInfo(), "SHEET 0  TOTAL ITEMS 2  positive");

  controller_->CloseBatch();
  EXPECT_FALSE(controller_->IsPositive());
  // The kind for new tiles is a static default shared by all of them, so closing must reset it
  // along with the controller's flag. Otherwise the next insertion would produce positive tiles in
  // a negative batch.
  EXPECT_FALSE(CBaseRectTile::GetDefaultPositive());
  InsertFeet(1);
  EXPECT_FALSE(controller_->GetSheet(0)->GetTiles().RetrieveHead()->IsPositive());
}

TEST_F(ControllerTest, AConfigurationChangeLaysTheItemsIntoTheNewLayout) {
  Watcher a("a", log_), d("d", log_);
  controller_->AddBatchObserver(&a);
  controller_->AddConfigObserver(&d);
  InsertFeet(3);
  log_.clear();

  CCNCConfig::GetReference().SetBatchType(1);  // fixed pairs
  CCNCConfig::GetReference().SetSheetLength(2000.0f);
  // This call only passes the word to the observers; the layout changes in ConfigurationChanged,
  // which sends the same notice itself before it rebuilds.
  controller_->NotifyConfigurationChanged();
  EXPECT_EQ(controller_->GetTotalItems(), 3) << "telling is not rebuilding";

  log_.clear();
  controller_->ConfigurationChanged();
  EXPECT_EQ(log_, (Log{"a config", "d config", "a changed by none"}));
  // The sides are 0, 1, 0. The first left takes the only right and the second left gets a skip
  // tile, which the fixed layout counts: 2 x 2 = 4.
  EXPECT_EQ(controller_->GetTotalItems(), 4) << "three feet as two pairs, one with a skip";
  EXPECT_EQ(controller_->GetSheet(0)->GetSheetNumber(), 1u);
  EXPECT_EQ(controller_->GetDescription(), "Batch 1,  2000.00 L x 990.00 W MM Sheets");

  // Back to packing: the skip tile is not an item.
  CCNCConfig::GetReference().SetBatchType(0);
  controller_->ConfigurationChanged();
  EXPECT_EQ(controller_->GetTotalItems(), 3);
}

// A locked batch is already saved, so its items are dropped rather than carried into a new layout,
// and the lock goes with them.
TEST_F(ControllerTest, AConfigurationChangeEmptiesALockedBatch) {
  InsertFeet(3);
  controller_->SetLocked(true);
  controller_->ConfigurationChanged();
  EXPECT_EQ(controller_->GetTotalItems(), 0);
  EXPECT_EQ(controller_->GetSheetCount(), 0);
  EXPECT_FALSE(controller_->IsLocked());
}

// The form registers first but ends up last. It is absent from the rebuild's own config and batch
// notices, then hears the closing notice, sent in its own name, after the others.
TEST_F(ControllerTest, AFormRebuildingTheBatchHearsOfItLast) {
  Watcher form("form", log_), tree("tree", log_), frame("frame", log_);
  for (Watcher* w : {&form, &tree, &frame}) controller_->AddBatchObserver(w);
  InsertFeet(2);
  log_.clear();

  form.RebuildBatch(*controller_);
  EXPECT_EQ(log_, (Log{"tree config", "frame config", "tree changed by none", "frame changed by none",
                       "tree changed by form", "frame changed by form", "form changed by form"}));
  // The new place lasts beyond the call: form has moved from index 0 to the tail.
  EXPECT_EQ(controller_->GetBatchObserver(2), &form);
  EXPECT_EQ(controller_->GetTotalItems(), 2);
}

// The failing load comes first because the types are static: a successful one would replace the 0
// and 3 checked here. The failure must report exactly one error and leave both values alone.
TEST_F(ControllerTest, TheAlternateTypesNeedTheInsoleDatabase) {
  notifier_.messages.clear();
  CScaleFactorTable::GetRef().SetDatabaseDirectory("c:\\nowhere\\");
  EXPECT_FALSE(CBatchedSheetsController::LoadPreciseOrthoTypes());
  ASSERT_EQ(notifier_.messages.size(), 1u);
  EXPECT_EQ(notifier_.messages[0].second, "c:\\nowhere\\ did not contain a valid insole database");
  EXPECT_EQ(notifier_.messages[0].first, CNotifier::NOTIFY_ERROR);
  EXPECT_EQ(CBatchedSheetsController::GetAltMaleOrthoType(), 0);
  EXPECT_EQ(CBatchedSheetsController::GetAltFemaleOrthoType(), 3);

  // Says it is valid but finds no outline, which shows that loading the types asks only for a
  // valid database and not for particular outlines in it.
  class StoredOutlines : public COutlineCatalogue {
    bool IsValid() const override { return true; }
    bool FindOutline(const char*, CShortPointList2d&) const override { return false; }
  };
  CScaleFactorTable::GetRef().SetOutlineCatalogue(std::make_unique<StoredOutlines>());
  notifier_.messages.clear();
  EXPECT_TRUE(CBatchedSheetsController::LoadPreciseOrthoTypes());
  EXPECT_TRUE(notifier_.messages.empty());
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  // The types are checked through the table's names rather than as numbers, since they are
  // positions in that table.
  EXPECT_EQ(table.GetLookup(CBatchedSheetsController::GetAltMaleOrthoType())->topName, "PRECISE_MALE_TOP");
  EXPECT_EQ(table.GetLookup(CBatchedSheetsController::GetAltFemaleOrthoType())->topName, "PRECISE_FEMALE_TOP");
  CScaleFactorTable::GetRef().SetDatabaseDirectory("");
  EXPECT_FALSE(CBatchedSheetsController::IsPreciseTrim());
}

// The alternate type replaces the one stored in the foot itself, so the tile has to remember the
// old value. The trip from 1 to the alternate and back to 1 checks that nothing is lost.
TEST_F(ControllerTest, TheAlternateTypeVisitorsPutOnAndTakeOffTheTypes) {
  CRectTile male(MakeItem({.sex = 0, .oType = 1}));
  CBatchTileAltOrthoVisitor on;
  on.Visit(&male);
  EXPECT_TRUE(male.IsAltOrtho());
  EXPECT_EQ(male.GetFoot()->GetOType(), CBatchedSheetsController::GetAltMaleOrthoType());
  CBatchTileUndoAltOrthoVisitor off;
  off.Visit(&male);
  EXPECT_FALSE(male.IsAltOrtho());
  EXPECT_EQ(male.GetFoot()->GetOType(), 1);
}

TEST_F(ControllerTest, TheProcessWideControllerIsOne) {
  EXPECT_EQ(&CBatchedSheetsController::GetReference(), &CBatchedSheetsController::GetReference());
}

// Batch type 0 yields the packing layout and type 2 a fixed-position one. The settings are read
// when the layout is created, so each change is made before the next CreateBatchedSheets call.
TEST_F(ControllerTest, ThePolicyChoosesTheLayoutFromTheSettings) {
  const CProductVariant variant;
  std::unique_ptr<CBaseBatchedSheets> packed = variant.CreateBatchedSheets();
  EXPECT_NE(dynamic_cast<CPackedBatchedSheets*>(packed.get()), nullptr);
  EXPECT_EQ(packed->GetWidth(), 9900);
  EXPECT_EQ(packed->GetLength(), 15240);

  CCNCConfig::GetReference().SetBatchType(2);
  CCNCConfig::GetReference().SetPairsPerRow(3);
  CCNCConfig::GetReference().SetRowLength(2800);
  std::unique_ptr<CBaseBatchedSheets> fixed = variant.CreateBatchedSheets();
  // This cast would also accept the single-pair subclass, which always has one pair per row. The
  // check for 3 below rules that out.
  auto* pairs = dynamic_cast<CFixedPositionBatchedSheets*>(fixed.get());
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->GetPairsPerRow(), 3);
  EXPECT_EQ(pairs->GetRowLength(), 2800);

  EXPECT_NE(dynamic_cast<CBatchInsertionNullFilter*>(variant.CreateInsertionFilter().get()), nullptr);
  EXPECT_EQ(variant.GetTitleStringId(), 128);
  EXPECT_FALSE(variant.AlwaysAllowFileImport());
  CCNCConfig::GetReference().SetUseLocalDatabase(true);
  EXPECT_TRUE(variant.UsesLocalDatabase());
  CCNCConfig::GetReference().SetUseLocalDatabase(false);
  EXPECT_FALSE(variant.UsesLocalDatabase());
}

// The second item has neither customer nor foot, so both filters must pass over missing records
// without failing.
TEST_F(ControllerTest, InsertionFiltersLeaveTypesTheSiteTableDoesNotGive) {
  CSmartFootCustomerStructList items(true);
  items.AddAtTail(MakeItem({.oType = 2, .footId = "12ABCD345"}));
  items.AddAtTail(new CFootCustomerStruct(nullptr, nullptr));
  CBatchInsertionNullFilter none;
  none.FilterItems(items);
  none.FilterItem(*items.RetrieveHead());
  EXPECT_EQ(items.RetrieveHead()->GetFoot()->GetOType(), 2);

  // The prefix ABCD matches the foot ID 12ABCD345 after its first two characters. The foot still
  // keeps type 2, because a known site alone does not change the type.
  CSitePrefixTable::GetReference().SetPrefix("ABCD", 1);
  CBatchInsertionVelkuFilter sites;
  sites.FilterItems(items);
  EXPECT_EQ(items.RetrieveHead()->GetFoot()->GetOType(), 2) << "no wide outline in the table: no type";
  // The prefix table is shared by the whole process, so the entry is cleared to keep it from
  // reaching other tests.
  CSitePrefixTable::GetReference().RemoveAll();
}

}  // namespace
