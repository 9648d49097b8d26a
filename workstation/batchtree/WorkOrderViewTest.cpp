// The batch tree view: the tree and its header, the contour boxes, the
// context menus, the drag of sheets and the observer answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "mfc/StringFormat.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeTestFixture.h"
#include "workstation/ui/IconImageList.h"

namespace {

using namespace batchtree;
using batchtreetest::BatchTreeTest;

TEST_F(BatchTreeTest, AnEmptyBatchShowsOnlyTheCaption) {
  // The tree has no nodes at all before the first feet arrive, not even a root, while the header
  // already carries the controller's caption with batch number 0 and the sheet size.
  EXPECT_EQ(Tree().GetCount(), 0u);
  EXPECT_EQ(view_->GetHeader().GetInfoString(), controller_->GetCaption());
  EXPECT_EQ(view_->GetHeader().GetInfoString(), "Batch 0,  300.00 L x 260.00 W MM Sheets");
}

// Checks the tree level by level against the controller's own objects: root, sheet nodes, the
// file-names node, then the tiles. Texts are compared with what the objects report, and prefixes
// are pinned separately so that a changed wording in those objects is noticed too.
TEST_F(BatchTreeTest, TheTreeShowsTheBatchItsSheetsTheirFilesAndItems) {
  AddFeet(3);
  // The loop below has to cross a sheet boundary to show that item numbers start again on each
  // sheet, so the test stops here if everything fits on one sheet.
  ASSERT_GE(controller_->GetSheetCount(), 2) << "the small sheets take fewer feet than three";
  const CIconImageList& images = CIconImageList::GetReference();

  EXPECT_EQ(Tree().GetItemText(Root()), "NEGATIVE CONTOURS " + controller_->GetDescription());
  // rfind with start position 0 can match only at the very beginning, so a result of 0 means
  // "starts with". The same idiom serves the prefix checks further down.
  EXPECT_EQ(Tree().GetItemText(Root()).rfind("NEGATIVE CONTOURS Batch 1,  300.00 L x 260.00 W MM Sheets", 0), 0u);
  int image = -1, selected = -1;
  Tree().GetItemImage(Root(), image, selected);
  EXPECT_EQ(image, images.GetNegativeBatchImage());
  // The item count follows the description with no blank between, and it counts the whole batch,
  // not one sheet.
  EXPECT_EQ(view_->GetHeader().GetInfoString(), controller_->GetDescription() + "(3 items)");

  int items = 0;
  for (int index = 0; index < controller_->GetSheetCount(); ++index) {
    CBasePackedSheet* sheet = controller_->GetSheet(index);
    HTREEITEM node = SheetNode(index);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Tree().GetItemText(node), sheet->GetInfo());
    // Sheet numbers start at 0, so the first node begins with "SHEET 0 ", unlike the items, which
    // are numbered from 1.
    EXPECT_EQ(Tree().GetItemText(node).rfind(mfc::FormatString("SHEET %d ", index), 0), 0u);
    // The node's value is the sheet's address itself; a drag or a sheet command gets its sheet
    // back from it, so it must be the controller's object and no copy.
    EXPECT_EQ(reinterpret_cast<CBasePackedSheet*>(Tree().GetItemData(node)), sheet);
    Tree().GetItemImage(node, image, selected);
    EXPECT_EQ(image, images.GetSheetImage());
    EXPECT_TRUE(node->isExpanded());

    // "File Names" first, expanded, without files before the batch is saved.
    HTREEITEM names = FileNamesNode(index);
    EXPECT_EQ(Tree().GetItemText(names), "File Names");
    // A zero value marks a node with no object behind it. The node sits at the same depth as the
    // items, so code that reads a tile from that depth has to tell the two apart.
    EXPECT_EQ(Tree().GetItemData(names), 0u);
    EXPECT_FALSE(Tree().ItemHasChildren(names));

    // Then the items in the sheet's order, numbered from 1.
    const CRectTilesList& tiles = sheet->GetTiles();
    int number = 1;
    // Two counters run together: number starts at 1 again for each sheet, items goes on over all
    // sheets and gives the total checked at the end.
    for (POSITION pos = tiles.GetHeadPosition(); pos != nullptr; ++number, ++items) {
      CBaseRectTile* tile = tiles.GetNext(pos);
      // ItemNode counts the tiles from 0, so tile number 1 is item node 0; the file-names node is
      // not part of that count.
      HTREEITEM item = ItemNode(index, number - 1);
      ASSERT_NE(item, nullptr);
      // "%-2d" pads a one-digit number on the right to two places, and the format adds its own
      // blank. Tile 1 therefore reads "#1", two blanks, then the units text, which is the prefix
      // the next check expects.
      EXPECT_EQ(Tree().GetItemText(item), mfc::FormatString("#%-2d %s", number, tile->GetUnitsText().c_str()));
      EXPECT_EQ(Tree().GetItemText(item).rfind("#" + std::to_string(number) + "  ", 0), 0u);
      EXPECT_EQ(reinterpret_cast<CBaseRectTile*>(Tree().GetItemData(item)), tile);
      Tree().GetItemImage(item, image, selected);
      // Side 0 is the left foot. The cast to CRectTile relies on this batch holding only feet,
      // with no skip tiles among them.
      EXPECT_EQ(image, static_cast<CRectTile*>(tile)->GetSide() == 0 ? images.GetLeftFootImage()
                                                                       : images.GetRightFootImage());
    }
  }
  // Each of the three feet landed on exactly one sheet: none was lost between sheets and none is
  // shown twice.
  EXPECT_EQ(items, 3);
}

TEST_F(BatchTreeTest, SavedFilesAppearUnderFileNamesAndThePositiveBatchHasItsOwnRoot) {
  AddFeet(1);
  UseLargeSheets();
  controller_->SetPositive(true);
  const CIconImageList& images = CIconImageList::GetReference();
  // No rebuild is called here: the new root text has to come from the notices that the view gets
  // from the controller.
  EXPECT_EQ(Tree().GetItemText(Root()), "POSITIVE CONTOURS " + controller_->GetDescription());
  int image = -1, selected = -1;
  Tree().GetItemImage(Root(), image, selected);
  EXPECT_EQ(image, images.GetPositiveBatchImage());
  EXPECT_NE(Tree().GetItemText(ItemNode(0, 0)).find("  positive"), CString::npos);

  // The sheet is fetched only after the sheet size and the contour kind have been set, because
  // changing the kind builds the batch again and an earlier pointer might not belong to it any
  // more.
  CBasePackedSheet* sheet = controller_->GetSheet(0);
  sheet->SetContourFileName("c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\Batch_1_Sheet_0\\Contour.NC");
  sheet->SetTrimFileName("c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\Batch_1_Sheet_0\\Trim.NC");
  controller_->SetLocked(true);
  // The file names were written straight into the sheet, so the test rebuilds the tree itself to
  // bring them and the lock into view.
  view_->RebuildTree();
  // Contour comes before trim, and each child shows the complete path, not just the file name.
  EXPECT_EQ(ChildTexts(FileNamesNode(0)),
            (std::vector<CString>{"c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\Batch_1_Sheet_0\\Contour.NC",
                                  "c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\Batch_1_Sheet_0\\Trim.NC"}));
  HTREEITEM file = Tree().GetChildItem(FileNamesNode(0));
  Tree().GetItemImage(file, image, selected);
  EXPECT_EQ(image, images.GetFileImage());
  EXPECT_TRUE(FileNamesNode(0)->isExpanded());
  // With the lock on, the header ends in " LOCKED" where the unlocked batch showed its item count.
  EXPECT_EQ(view_->GetHeader().GetInfoString(), controller_->GetDescription() + " LOCKED");

  testsupport::SaveGrab(*view_, QStringLiteral("workstation_batch_tree_locked"));
}

// Runs the menu choice for five kinds of node in three batch states. The contour file name is
// there to give the tree a file node, the deepest kind, without a real save.
TEST_F(BatchTreeTest, ContextMenusFollowTheNodesDepthAndTheBatchsState) {
  UseLargeSheets();
  AddFeet(1);
  controller_->GetSheet(0)->SetContourFileName("c:\\out\\Batch_1_Sheet_0\\Contour.NC");
  view_->RebuildTree();
  struct Case {
    bool locked;
    bool positive;
    UINT root, sheet, names, item, file;
  };
  // The rows differ in few places. A positive batch that is unlocked gives its sheet node the
  // locked menu already, while root and items keep the normal ones; a locked batch also changes
  // the root's menu and leaves the items only the copy menu. File names and files stay the same
  // throughout.
  const Case cases[] = {
      {false, false, IDR_BATCH_TREE_MENU, IDR_SHEET_MENU, IDR_COPY_MENU, IDR_FOOT_MENU, IDR_COPY_OPEN_MENU},
      {false, true, IDR_BATCH_TREE_MENU, IDR_SHEET_LOCKED_MENU, IDR_COPY_MENU, IDR_FOOT_MENU, IDR_COPY_OPEN_MENU},
      {true, false, IDR_BATCH_LOCKED_MENU, IDR_SHEET_LOCKED_MENU, IDR_COPY_MENU, IDR_COPY_MENU, IDR_COPY_OPEN_MENU},
  };
  for (const Case& c : cases) {
    // The locked row is the last one, so the kind is set on an unlocked batch in every pass.
    controller_->SetPositive(c.positive);
    // The name is set again after the kind, since each pass needs a file node under "File Names"
    // for its last check.
    controller_->GetSheet(0)->SetContourFileName("c:\\out\\Batch_1_Sheet_0\\Contour.NC");
    controller_->SetLocked(c.locked);
    view_->RebuildTree();
    EXPECT_EQ(view_->ChooseContextMenu(Root()), c.root) << c.locked << c.positive;
    EXPECT_EQ(view_->ChooseContextMenu(SheetNode(0)), c.sheet) << c.locked << c.positive;
    EXPECT_EQ(view_->ChooseContextMenu(FileNamesNode(0)), c.names) << c.locked << c.positive;
    EXPECT_EQ(view_->ChooseContextMenu(ItemNode(0, 0)), c.item) << c.locked << c.positive;
    EXPECT_EQ(view_->ChooseContextMenu(Tree().GetChildItem(FileNamesNode(0))), c.file) << c.locked << c.positive;
  }
  // A null item, as when the click hits no node, has no menu.
  EXPECT_EQ(view_->ChooseContextMenu(nullptr), 0u);
}

TEST_F(BatchTreeTest, ARightClickSelectsTheItemAndPopsItsMenuWithTheCommandsStates) {
  AddFeet(1);
  QStringList shown;
  std::vector<bool> enabled;
  // The menu runs its own event loop while it is open, so the check is queued beforehand. The
  // timer fires inside that loop, notes the actions and closes the menu, which lets sendEvent
  // below return.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Without a popup the lists stay empty and the comparisons below fail, instead of the test
    // crashing on a null menu.
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      shown << action->objectName();
      enabled.push_back(action->isEnabled());
    }
    menu->close();
  });
  const QPoint at = Tree().visualItemRect(Root()).center();
  // The event carries the point twice: in viewport coordinates, which find the node, and in screen
  // coordinates, where the menu opens.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, Tree().viewport()->mapToGlobal(at));
  QApplication::sendEvent(Tree().viewport(), &click);
  EXPECT_EQ(Tree().GetSelectedItem(), Root());
  // The object names are the command numbers as text, so this pins both the choice of commands and
  // their order in the menu.
  EXPECT_EQ(shown, (QStringList{"32841", "32783", "32849", "32851", "32852", "32831"}));
  // Each command follows its rule: the batch has sheets and is unlocked.
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true, true, true}));

  // Over empty space nothing happens.
  shown.clear();
  // Two pixels above the viewport's lower edge lies below the last node of this short tree.
  const QPoint empty(at.x(), Tree().viewport()->height() - 2);
  QContextMenuEvent none(QContextMenuEvent::Mouse, empty, Tree().viewport()->mapToGlobal(empty));
  QApplication::sendEvent(Tree().viewport(), &none);
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(BatchTreeTest, TheContourBoxesChooseTheKindUnlessTheBatchIsLocked) {
  AddFeet(2);
  EXPECT_TRUE(view_->GetNegativeBox().IsOn());
  EXPECT_FALSE(view_->GetPositiveBox().IsOn());

  UseLargeSheets();
  // ExecuteCommand runs the handler directly, without the mouse; the real clicks come later in the
  // test.
  view_->ExecuteCommand(CWorkOrderView::IDC_POSITIVE_BOX);
  EXPECT_TRUE(controller_->IsPositive());
  EXPECT_TRUE(view_->GetPositiveBox().IsOn());
  EXPECT_FALSE(view_->GetNegativeBox().IsOn());
  EXPECT_EQ(Tree().GetItemText(Root()).rfind("POSITIVE CONTOURS ", 0), 0u) << "the batch was rebuilt positive";
  // Both feet are still in the batch after the change of kind.
  EXPECT_EQ(controller_->GetTotalItems(), 2);

  // The box already checked: nothing.
  view_->ExecuteCommand(CWorkOrderView::IDC_POSITIVE_BOX);
  EXPECT_TRUE(controller_->IsPositive());

  // A locked batch: a click on either box changes nothing.
  controller_->SetLocked(true);
  view_->RebuildTree();
  // Taken after the rebuild, so that any difference found later can come only from the click.
  const CString before = Tree().GetItemText(Root());
  // A real click this time, so the box's own handling is tested as well: the box must not switch
  // itself on when the command declines.
  QTest::mouseClick(&view_->GetNegativeBox(), Qt::LeftButton);
  EXPECT_TRUE(controller_->IsPositive());
  EXPECT_TRUE(controller_->IsLocked());
  EXPECT_TRUE(view_->GetPositiveBox().IsOn());
  EXPECT_FALSE(view_->GetNegativeBox().IsOn());
  EXPECT_EQ(Tree().GetItemText(Root()), before);

  // Unlocked again, a click on the box itself reaches the command.
  controller_->SetLocked(false);
  QTest::mouseClick(&view_->GetNegativeBox(), Qt::LeftButton);
  EXPECT_FALSE(controller_->IsPositive());
  EXPECT_TRUE(view_->GetNegativeBox().IsOn());

  // Closing a positive batch resets the kind, and the boxes show it.
  view_->ExecuteCommand(CWorkOrderView::IDC_POSITIVE_BOX);
  // Only the controller is called here; the boxes have to follow through the view's observer
  // notice.
  controller_->CloseBatch();
  EXPECT_TRUE(view_->GetNegativeBox().IsOn());
  EXPECT_FALSE(view_->GetPositiveBox().IsOn());
}

TEST_F(BatchTreeTest, TheFormIsLaidOutBesideThePictureAndTheTreeFillsTheRest) {
  const CRect header = GetRectInParent(view_->GetHeader());
  const CRect tree = GetRectInParent(Tree());
  const CRect negative = GetRectInParent(view_->GetNegativeBox());
  const CRect positive = GetRectInParent(view_->GetPositiveBox());
  const int cx = view_->width();
  EXPECT_EQ(header, CRect(32, 0, cx, 26));
  // The widths depend on the font, so they are measured and not written as numbers. A caption room
  // of 120, for example, gives a box 130 wide.
  CRect negativeRoom, positiveRoom;
  view_->GetNegativeBox().GetBoxTextRect(negativeRoom);
  view_->GetPositiveBox().GetBoxTextRect(positiveRoom);
  EXPECT_EQ(negative.left, 32);
  EXPECT_EQ(negative.Width(), negativeRoom.Width() + 10);
  // The boxes stand edge to edge: the positive one starts where the negative one ends, whatever
  // the first caption's width.
  EXPECT_EQ(positive.left, negative.right);
  EXPECT_EQ(positive.Width(), positiveRoom.Width() + 10);
  EXPECT_EQ(tree.top, negative.bottom);
  EXPECT_EQ(tree.Width(), cx);
  EXPECT_EQ(tree.bottom, view_->height());
  view_->resize(600, 500);
  // The short caption still fits on one line at 600, so the rows keep their heights and the box
  // bottom measured before the resize remains the tree's top.
  EXPECT_EQ(GetRectInParent(Tree()), CRect(0, negative.bottom, 600, 500));
  EXPECT_EQ(GetRectInParent(view_->GetHeader()).right, 600);
}

TEST_F(BatchTreeTest, ACaptionWiderThanThePaneTakesMoreLinesAndTheRowsBelowMoveDown) {
  AddFeet(3);
  CTextBitmapStatic& header = view_->GetHeader();
  // A width of 2000 is ample for the caption and gives the height of a single line in the current
  // font.
  const int oneLine = header.GetTextHeight(2000);
  view_->resize(300, 420);
  const CRect narrow = GetRectInParent(header);
  // The text has 5 pixels less on either side. With the header starting at x 32, a pane of 300
  // leaves 268 for the header and 258 for the text.
  const int lines = header.GetTextHeight(narrow.Width() - 10);
  ASSERT_GT(lines, oneLine) << "the caption needs more than one line at this width";
  EXPECT_EQ(narrow.Height(), lines + 10) << "the caption's lines and the 5-pixel inset";
  const CRect status = GetRectInParent(view_->GetStatusHeader());
  // From here each row must start exactly where the one above ends: header, status line, boxes,
  // tree. A row that did not move down would overlap the taller caption.
  EXPECT_EQ(status.top, narrow.bottom);
  EXPECT_EQ(GetRectInParent(view_->GetNegativeBox()).top, status.bottom);
  EXPECT_EQ(GetRectInParent(Tree()).top, GetRectInParent(view_->GetNegativeBox()).bottom);
  testsupport::SaveGrab(*view_, QStringLiteral("workstation_batch_tree_narrow"));

  // Wide enough again, the caption takes the template's one line.
  view_->resize(900, 420);
  // The height has to shrink back to 26, so the layout may not build on the heights left by the
  // narrow pane.
  EXPECT_EQ(GetRectInParent(header), CRect(32, 0, 900, 26));
  EXPECT_EQ(GetRectInParent(view_->GetStatusHeader()).top, 26);
}

// An observer with a window: it answers a drop over its window.
class DropTarget : public QWidget, public CBatchObserver {
 public:
  // The point is in screen coordinates, like the window rectangle. A target never answers for
  // itself as sender, and PtInRect leaves out the right and bottom edges.
  CBatchObserver* HitTest(CBatchObserver* sender, int x, int y) override {
    return sender != this && GetWindowRect(*this).PtInRect(CPoint(x, y)) ? this : nullptr;
  }
  // Returning itself tells the caller that the sheet was taken. The sheet is only noted, not
  // owned, so the batch stays as it was.
  CBatchObserver* OnDrop(CBatchObserver* sender, CBasePackedSheet* sheet) override {
    drops.emplace_back(sender, sheet);
    return this;
  }
  std::vector<std::pair<CBatchObserver*, CBasePackedSheet*>> drops;
};

// Puts two overlapping observer windows on the screen, from x 600 to 700 and from 650 to 750, so
// that a point can lie in both, in one or in none. Drag plays the mouse events of one complete
// drag.
class DragTest : public BatchTreeTest {
 protected:
  void SetUp() override {
    BatchTreeTest::SetUp();
    for (DropTarget* target : {&first_, &second_}) {
      target->resize(100, 100);
      // The order of joining matters: the first target is asked before the second where the two
      // overlap.
      controller_->AddBatchObserver(target);
    }
    first_.move(600, 0);
    second_.move(650, 0);  // overlaps the first from x 650 to 700
    testsupport::ShowAndExpose(first_);
    testsupport::ShowAndExpose(second_);
    AddFeet(3);
  }
  void TearDown() override {
    // The controller holds plain pointers to the targets, so they have to leave it before the base
    // takes the fixture down and the members go.
    controller_->RemoveBatchObserver(&first_);
    controller_->RemoveBatchObserver(&second_);
    BatchTreeTest::TearDown();
  }

  // Drags the node and lets the button go at a screen point.
  void Drag(HTREEITEM node, QPoint screen) {
    QWidget* viewport = Tree().viewport();
    const QPoint at = Tree().visualItemRect(node).center();
    auto send = [](QWidget* target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
      QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
      QApplication::sendEvent(target, &event);
    };
    send(viewport, QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton);
    // Qt treats a move as a drag only beyond startDragDistance, so the pointer goes two pixels
    // past it.
    const QPoint moved = at + QPoint(QApplication::startDragDistance() + 2, 0);
    send(viewport, QEvent::MouseMove, moved, viewport->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton);
    // A drag image appears for every kind of node dragged in these tests; whether the node may be
    // dropped is decided only at the end. A failure here leaves Drag but not the calling test.
    ASSERT_NE(CImageList::GetDragWindow(), nullptr) << "the drag image shows";
    // Once the drag has begun, the view itself follows the mouse, so the move and the release are
    // sent to it and no longer to the tree's viewport.
    send(view_.get(), QEvent::MouseMove, view_->mapFromGlobal(screen), screen, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(CImageList::GetDragWindow()->pos(), screen) << "the drag image follows the cursor";
    send(view_.get(), QEvent::MouseButtonRelease, view_->mapFromGlobal(screen), screen, Qt::LeftButton,
         Qt::NoButton);
    // Letting the button go removes the drag image, whether or not a target took the sheet.
    EXPECT_EQ(CImageList::GetDragWindow(), nullptr);
  }

  DropTarget first_, second_;
};

TEST_F(DragTest, ADraggedSheetGoesToTheFirstObserverWhoseWindowHoldsThePoint) {
  Drag(SheetNode(1), QPoint(680, 50));  // inside both: the first registered takes it
  // ASSERT and not EXPECT, because the next lines read element 0.
  ASSERT_EQ(first_.drops.size(), 1u);
  EXPECT_EQ(first_.drops[0].first, view_.get());
  EXPECT_EQ(first_.drops[0].second, controller_->GetSheet(1));
  EXPECT_TRUE(second_.drops.empty());

  Drag(SheetNode(0), QPoint(720, 50));  // only inside the second
  // x 720 is past the first window's end at 700 but within the second, which runs to 750.
  ASSERT_EQ(second_.drops.size(), 1u);
  EXPECT_EQ(second_.drops[0].second, controller_->GetSheet(0));
}

TEST_F(DragTest, OtherNodesAndDropsOutsideEveryTargetAreNeverDropped) {
  // The first three drops land where both targets would accept a sheet, so only the kind of node
  // can keep them from being dropped.
  Drag(ItemNode(0, 0), QPoint(680, 50));
  Drag(FileNamesNode(0), QPoint(680, 50));
  Drag(Root(), QPoint(680, 50));
  Drag(SheetNode(0), QPoint(900, 400));  // over no window
  const QPoint inView = view_->mapToGlobal(QPoint(100, 100));
  Drag(SheetNode(0), inView);  // the view does not answer its own drags
  EXPECT_TRUE(first_.drops.empty());
  EXPECT_TRUE(second_.drops.empty());
}

TEST_F(BatchTreeTest, TheViewAnswersAsObserverAndLeavesTheControllerWhenItGoes) {
  EXPECT_EQ(view_->GetBatchView(nullptr), view_.get());
  // The view leaves itself out when it is the one asking, the same rule HitTest follows below.
  EXPECT_EQ(view_->GetBatchView(view_.get()), nullptr);
  EXPECT_EQ(controller_->FindBatchView(nullptr), view_.get());
  const QPoint inside = view_->mapToGlobal(QPoint(10, 10));
  EXPECT_EQ(view_->HitTest(nullptr, inside.x(), inside.y()), view_.get());
  EXPECT_EQ(view_->HitTest(view_.get(), inside.x(), inside.y()), nullptr);
  const QPoint outside = view_->mapToGlobal(QPoint(-5, 10));
  EXPECT_EQ(view_->HitTest(nullptr, outside.x(), outside.y()), nullptr);

  // A change it made itself does not rebuild its tree.
  AddFeet(1);
  HTREEITEM root = Root();
  controller_->NotifyBatchChanged(view_.get());
  // The root handle serves as the sign of a rebuild: the same handle means the nodes were left
  // alone.
  EXPECT_EQ(Root(), root);
  controller_->NotifyBatchChanged(nullptr);
  EXPECT_NE(Root(), root);

  const int observers = controller_->GetBatchObserverCount();
  // Destroying the view must take exactly one observer off the list, or the controller would go on
  // notifying a dead object.
  view_.reset();
  EXPECT_EQ(controller_->GetBatchObserverCount(), observers - 1);
}

TEST_F(BatchTreeTest, ALeftFootAndALeftSkipShowDifferentImages) {
  CSkipRectTile skip(0);
  CFootCustomerStruct* item = batchtest::MakeItem({});
  CRectTile left(item);
  EXPECT_EQ(left.GetTreeIcon(), TileTreeImage::kLeftFoot);
  EXPECT_EQ(skip.GetTreeIcon(), TileTreeImage::kLeftSkip);
  CBasePackedSheet sheet(2600, 4200);
  // The tiles live on the stack, so the list must not delete them when the sheet goes.
  sheet.GetTiles().SetDelete(false);
  sheet.GetTiles().AddAtTail(&left);
  sheet.GetTiles().AddAtTail(&skip);
  // With a null parent the sheet node becomes the root, and no batch is needed around it.
  view_->InsertSheetNode(Tree(), nullptr, &sheet, 0);
  HTREEITEM node = Tree().GetRootItem();
  int leftImage = -1, skipImage = -1, selected = -1;
  // The first child is "File Names", so the first tile is its sibling and the skip is the one
  // after that.
  HTREEITEM first = Tree().GetNextSiblingItem(Tree().GetChildItem(node));
  Tree().GetItemImage(first, leftImage, selected);
  Tree().GetItemImage(Tree().GetNextSiblingItem(first), skipImage, selected);
  EXPECT_EQ(leftImage, CIconImageList::GetReference().GetLeftFootImage());
  EXPECT_EQ(skipImage, CIconImageList::GetReference().GetLeftSkipImage());
  EXPECT_NE(leftImage, skipImage);
  EXPECT_EQ(Tree().GetItemText(Tree().GetNextSiblingItem(first)).rfind("#2  --------", 0), 0u);
  // The nodes hold the addresses of the local sheet and tiles, so they are removed before those
  // objects go out of scope at the end of the test.
  Tree().DeleteAllItems();
}

TEST_F(BatchTreeTest, AMissingSheetIsReportedAndTheOthersAreBuilt) {
  // The script stands in for the user and records the message boxes, so the error box does not
  // stop the test.
  testsupport::MessageBoxScript script;
  view_->InsertSheetNode(Tree(), nullptr, nullptr, 0);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Error inserting Sheet");
  EXPECT_EQ(script.Shown()[0].caption, "System Error");
  EXPECT_EQ(script.Shown()[0].style, 16u);
  EXPECT_EQ(script.Shown()[0].owner, view_.get());
  // The missing sheet leaves no half-made node behind.
  EXPECT_EQ(Tree().GetCount(), 0u);
}

}  // namespace
