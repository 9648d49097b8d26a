/*
 * Checks how an image list cuts strips into images and drags one of them, and how the tree control
 * stores, shows and reports its items. Both groups use the same small two-colour strip, so a
 * single pixel tells which image was drawn. The tree tests start from a fixture with four expanded
 * items. Those that depend on row positions show the tree first, then send events straight to its
 * viewport, whose coordinates the item rectangles use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include "mfcgui/ImageList.h"
#include "mfcgui/TreeCtrl.h"
#include "testsupport/WidgetImages.h"

namespace {

// A 2 x 1 strip of 4 x 3 images: red with a white corner, then blue.
QImage Strip() {
  QImage strip(8, 3, QImage::Format_RGB32);
  // Columns 0 to 3 stay red and columns 4 to 7 turn blue; only pixel (0, 0) is white, so colour
  // checks elsewhere are not touched by the mask.
  strip.fill(QColor(255, 0, 0));
  for (int y = 0; y < 3; ++y) {
    for (int x = 4; x < 8; ++x) strip.setPixelColor(x, y, QColor(0, 0, 255));
  }
  strip.setPixelColor(0, 0, Qt::white);
  return strip;
}

void SendMouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  // button is the one whose state changed and buttons are those held after the event, so a move
  // passes NoButton with the left button held. sendEvent delivers before it returns, which lets
  // the event live on the stack.
  QMouseEvent event(type, at, target.mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

TEST(ImageList, MaskedBitmapsBecomeImagesOfTheListSize) {
  CImageList list;
  EXPECT_EQ(list.Add(Strip(), CLR_INVALID), -1) << "nothing is added before the list is made";
  ASSERT_TRUE(list.Create(4, 3, ILC_COLOR32 | ILC_MASK, 5, 2));
  // A list that has been made refuses to be made again.
  EXPECT_FALSE(list.Create(4, 3, ILC_MASK, 5, 2));

  // Add answers the index of the first new image. The strip is 8 wide and an image 4, so this call
  // adds images 0 and 1.
  EXPECT_EQ(list.Add(Strip(), RGB(255, 255, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 2);
  const QImage red = list.GetImage(0).toImage();
  EXPECT_EQ(red.size(), QSize(4, 3));
  EXPECT_EQ(red.pixelColor(0, 0).alpha(), 0) << "the mask colour is transparent";
  EXPECT_EQ(red.pixelColor(1, 0), QColor(255, 0, 0));
  EXPECT_EQ(list.GetImage(1).toImage().pixelColor(0, 0), QColor(0, 0, 255));

  // Two images are there already, so the new ones are 2 and 3, which makes 4 the first index out
  // of range below.
  EXPECT_EQ(list.Add(Strip(), CLR_INVALID), 2) << "without a mask every pixel stays";
  EXPECT_EQ(list.GetImage(2).toImage().pixelColor(0, 0), QColor(Qt::white));

  EXPECT_EQ(list.Add(QImage(3, 3, QImage::Format_RGB32), CLR_INVALID), -1) << "narrower than one image";
  EXPECT_EQ(list.Add(static_cast<const CBitmap*>(nullptr), CLR_INVALID), -1);
  EXPECT_TRUE(list.GetImage(4).isNull());
  EXPECT_TRUE(list.GetImage(-1).isNull());
}

TEST(ImageList, TheDragImageFollowsTheScreenPointByItsHotSpot) {
  CImageList list;
  list.Create(4, 3, ILC_MASK, 1, 1);
  list.Add(Strip(), CLR_INVALID);
  // The list holds images 0 and 1 only, so a drag of image 7 cannot begin.
  EXPECT_FALSE(list.BeginDrag(7, CPoint(0, 0)));
  ASSERT_TRUE(list.BeginDrag(1, CPoint(2, 1)));
  ASSERT_TRUE(CImageList::DragEnter(nullptr, CPoint(100, 50)));
  QWidget* window = CImageList::GetDragWindow();
  ASSERT_NE(window, nullptr);
  // The window's corner is the screen point less the hot spot: (100 - 2, 50 - 1) = (98, 49). The
  // move below gives (150 - 2, 60 - 1) = (148, 59) in the same way.
  EXPECT_EQ(window->pos(), QPoint(98, 49));
  CImageList::DragMove(CPoint(150, 60));
  EXPECT_EQ(window->pos(), QPoint(148, 59));
  CImageList::DragLeave(nullptr);
  EXPECT_EQ(CImageList::GetDragWindow(), nullptr);
  // The drag belongs to the class and not to one list, so it has to be ended here or it would
  // reach into later tests. Leaving only takes the window away; after the end, moves are refused.
  CImageList::EndDrag();
  EXPECT_FALSE(CImageList::DragMove(CPoint(0, 0)));
}

class TreeCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images.Create(4, 3, ILC_MASK, 2, 2);
    images.Add(Strip(), RGB(255, 255, 255));
    tree.resize(300, 200);
    tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    tree.SetImageList(&images, TVSIL_NORMAL);
    // root holds first and second, and first holds grandChild. The image pairs differ between
    // items, so a test can tell the normal image from the selected one.
    root = tree.InsertItem("root", 0, 0);
    first = tree.InsertItem("first", 1, 0, root);
    second = tree.InsertItem("second", 0, 1, root);
    grandChild = tree.InsertItem("grand child", 1, 1, first);
    // Items under a collapsed parent have no visible row, and the tests of points and rectangles
    // need one for second.
    tree.expandAll();
  }

  // Declared before the tree and so destroyed after it, because the tree keeps only a pointer to
  // the list.
  CImageList images;
  CTreeCtrl tree;
  HTREEITEM root = nullptr, first = nullptr, second = nullptr, grandChild = nullptr;
};

TEST_F(TreeCtrlTest, ItemsAreAddedLastAndWalkedLikeThePlatformsTree) {
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_EQ(tree.GetRootItem(), root);
  EXPECT_EQ(tree.GetChildItem(nullptr), root);
  EXPECT_EQ(tree.GetChildItem(root), first);
  EXPECT_EQ(tree.GetNextSiblingItem(first), second);
  EXPECT_EQ(tree.GetNextSiblingItem(second), nullptr);
  EXPECT_EQ(tree.GetNextSiblingItem(root), nullptr);
  EXPECT_EQ(tree.GetParentItem(grandChild), first);
  EXPECT_EQ(tree.GetParentItem(root), nullptr);
  EXPECT_TRUE(tree.ItemHasChildren(first));
  EXPECT_FALSE(tree.ItemHasChildren(second));
  EXPECT_EQ(tree.GetItemText(grandChild), "grand child");

  // Starts at -1, so an output left unwritten would fail the checks below.
  int image = -1, selected = -1;
  ASSERT_TRUE(tree.GetItemImage(second, image, selected));
  EXPECT_EQ(image, 0);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(tree.GetItemData(second), 0u);
  int value = 7;
  tree.SetItemData(second, reinterpret_cast<DWORD_PTR>(&value));
  EXPECT_EQ(reinterpret_cast<int*>(tree.GetItemData(second)), &value);

  ASSERT_TRUE(tree.Expand(first, TVE_COLLAPSE));
  EXPECT_FALSE(first->isExpanded());
  tree.Expand(first, TVE_TOGGLE);
  EXPECT_TRUE(first->isExpanded());

  tree.DeleteItem(first);
  // grandChild goes with first: 4 - 2 = 2 items remain.
  EXPECT_EQ(tree.GetCount(), 2u);
  EXPECT_EQ(tree.GetChildItem(root), second);
  tree.DeleteAllItems();
  EXPECT_EQ(tree.GetRootItem(), nullptr);
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(TreeCtrlTest, AnItemShowsItsListImageAndItsSelectedImageWhileSelected) {
  const QIcon icon = second->icon(0);
  // second has normal image 0 (red) and selected image 1 (blue). Pixel (2, 2) lies clear of the
  // transparent corner.
  EXPECT_EQ(icon.pixmap(4, 3, QIcon::Normal).toImage().pixelColor(2, 2), QColor(255, 0, 0));
  EXPECT_EQ(icon.pixmap(4, 3, QIcon::Selected).toImage().pixelColor(2, 2), QColor(0, 0, 255));
  tree.SelectItem(second);
  EXPECT_EQ(tree.GetSelectedItem(), second);
  tree.SetImageList(nullptr, TVSIL_NORMAL);
  EXPECT_TRUE(second->icon(0).isNull()) << "no list, no image";
}

TEST_F(TreeCtrlTest, HitTestFindsTheRowUnderAPointAndNothingBelowTheLast) {
  testsupport::ShowAndExpose(tree);
  const CRect row = tree.GetItemRect(second);
  ASSERT_FALSE(row.IsRectEmpty());
  EXPECT_EQ(tree.HitTest(row.CenterPoint()), second);
  // The tree is 200 high and its four rows end above y = 190.
  EXPECT_EQ(tree.HitTest(CPoint(row.CenterPoint().x, 190)), nullptr);
}

TEST_F(TreeCtrlTest, ARightClickIsReportedWithoutSelecting) {
  testsupport::ShowAndExpose(tree);
  tree.SelectItem(first);
  QSignalSpy clicks(&tree, &CTreeCtrl::rightClick);
  const QPoint at = tree.visualItemRect(second).center();
  SendMouse(*tree.viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  SendMouse(*tree.viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  // Mouse events sent by hand bring no context menu event with them, so it is sent separately. The
  // single count below also shows that press and release report nothing themselves.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree.viewport(), &menu);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toPoint(), tree.viewport()->mapToGlobal(at));
  EXPECT_EQ(tree.GetSelectedItem(), first);
}

TEST_F(TreeCtrlTest, ALeftDragFromAnItemIsReportedOnceAfterTheDragDistance) {
  testsupport::ShowAndExpose(tree);
  QSignalSpy drags(&tree, &CTreeCtrl::beginDrag);
  const QPoint at = tree.visualItemRect(second).center();
  SendMouse(*tree.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(*tree.viewport(), QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(drags.count(), 0) << "not yet the drag distance";
  // One pixel beyond the drag distance. The move after it goes further still and must not report a
  // second time.
  const QPoint far = at + QPoint(QApplication::startDragDistance() + 1, 0);
  SendMouse(*tree.viewport(), QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton);
  SendMouse(*tree.viewport(), QEvent::MouseMove, far + QPoint(5, 0), Qt::NoButton, Qt::LeftButton);
  ASSERT_EQ(drags.count(), 1);
  EXPECT_EQ(drags[0][0].value<QTreeWidgetItem*>(), second);
  SendMouse(*tree.viewport(), QEvent::MouseButtonRelease, far, Qt::LeftButton, Qt::NoButton);

  // A drag over empty space reports nothing.
  const QPoint empty(at.x(), 190);
  // This press also starts a new gesture, so the count staying at 1 is due to the empty space and
  // not to the earlier report.
  SendMouse(*tree.viewport(), QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
  SendMouse(*tree.viewport(), QEvent::MouseMove, empty + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(drags.count(), 1);
}

TEST_F(TreeCtrlTest, TheDragImageShowsTheItemsImageAndText) {
  std::unique_ptr<CImageList> drag = tree.CreateDragImage(first);
  ASSERT_NE(drag, nullptr);
  ASSERT_EQ(drag->GetImageCount(), 1);
  const QImage image = drag->GetImage(0).toImage();
  EXPECT_GE(image.width(), 4 + QFontMetrics(tree.font()).horizontalAdvance(QStringLiteral("first")));
  // The image is 3 high and centred, so this is its middle row; column 1 lies within its 4
  // columns.
  EXPECT_EQ(image.pixelColor(1, (image.height() - 3) / 2 + 1), QColor(0, 0, 255)) << "image 1 is blue";
  EXPECT_EQ(tree.CreateDragImage(nullptr), nullptr);
}

TEST_F(TreeCtrlTest, NoScrollHidesTheScrollBarsAndRedrawSwitchesUpdates) {
  tree.ModifyStyle(0, TVS_NOSCROLL);
  EXPECT_EQ(tree.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  tree.ModifyStyle(TVS_NOSCROLL, 0);
  EXPECT_EQ(tree.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  // Taking no-scroll away leaves the lines-at-root bit from SetUp: 0x0007 becomes 0x2007 and then
  // 0x0007 again.
  EXPECT_TRUE(tree.rootIsDecorated());
  tree.SetRedraw(false);
  EXPECT_FALSE(tree.updatesEnabled());
  tree.SetRedraw(true);
  EXPECT_TRUE(tree.updatesEnabled());
}

}  // namespace
