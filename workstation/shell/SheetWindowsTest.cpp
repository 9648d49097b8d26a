// Sheet picture windows in the main frame (offscreen): their size, one
// window per sheet, the hover box, a batch rebuild that shows a message
// while they are open, and the sheet layout printed through the frame in
// the orientation the operator set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <vector>

#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/PackedSheet.h"
#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "output/TestPrinters.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/printing/PrintingOptionsDlg.h"
#include "workstation/shell/ChildFrame.h"
#include "workstation/shell/ChildViewSheet.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/ShownFrameFixture.h"
#include "workstation/shell/TessaranApp.h"
#include "workstation/shell/WorkspacePane.h"
#include "workstation/ui/WorkstationNotifier.h"
#include "workstation/windowservices/PrinterDefaults.h"

namespace {

using namespace shell;

// The main frame as the program makes it over the process-wide batch, with
// the batch settings the batch tests use.
class SheetWindowsTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // The frame works on the process-wide batch, so it is made only after the base fixture has set
    // that batch up.
    shown_ = std::make_unique<shelltest::ShownFrame>();
    ASSERT_TRUE(shown_->IsLoaded());
    frame_ = shown_->get();
  }
  void TearDown() override {
    // Teardown runs in reverse order: the frame and its sheet windows go first, while the sheets
    // they show still exist, and only then is the batch closed.
    frame_ = nullptr;
    shown_.reset();
    Controller().CloseBatch();
    BatchTest::TearDown();
  }

  static CBatchedSheetsController& Controller() { return CBatchedSheetsController::GetReference(); }
  // Sheets of the size, then the items (one customer each), one insertion each.
  void AddItems(int count, float sheetWidth, float sheetLength) {
    // Both sizes are set before the one ConfigurationChanged call, so the controller never lays
    // out with a new width and an old length.
    CCNCConfig::GetReference().SetSheetWidth(sheetWidth);
    CCNCConfig::GetReference().SetSheetLength(sheetLength);
    Controller().ConfigurationChanged();
    for (int i = 0; i < count; ++i) {
      // The ids run SW01, SW02 and so on. The spec holds only a pointer into the string kept in
      // ids_, and it is used up within the same pass, before another push_back can move the
      // strings.
      ids_.push_back(mfc::FormatString("SW%02d", i + 1));
      batchtest::ItemSpec spec;
      spec.customerId = ids_.back().c_str();
      spec.side = static_cast<short>(i % 2);
      ASSERT_TRUE(Controller().InsertItem(nullptr, batchtest::MakeItem(spec)));
    }
  }
  std::vector<CChildFrameSheet*> SheetFrames() const {
    std::vector<CChildFrameSheet*> frames;
    // Qt lists subwindows in creation order by default, so index 0 is the window opened first,
    // whichever is active. Child frames of other kinds are passed over.
    for (QMdiSubWindow* child : frame_->GetMDIClient().subWindowList()) {
      if (auto* sheet = dynamic_cast<CChildFrameSheet*>(child)) frames.push_back(sheet);
    }
    return frames;
  }
  // The cast result is dereferenced unchecked, so the frame must hold a sheet view.
  static CChildViewSheet& ViewOf(CChildFrame& frame) { return *dynamic_cast<CChildViewSheet*>(frame.GetView()); }
  // Carries out pending deleteLater calls at once; no event loop runs between the statements of a
  // test that would do it.
  static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  CWorkOrderView& Tree() { return *dynamic_cast<CWorkOrderView*>(frame_->GetWorkspacePane()->GetUpperView()); }

  // Owns the frame; frame_ only borrows it and is cleared first in TearDown.
  std::unique_ptr<shelltest::ShownFrame> shown_;
  CMainFrame* frame_ = nullptr;
  std::vector<CString> ids_;
  batchtest::RecordingNotifier notices_;  // the layout's reports
};

TEST_F(SheetWindowsTest, ASheetHasOneWindowShapedLikeTheSheetWhetherShownOrDropped) {
  AddItems(3, 990.0f, 1524.0f);
  ASSERT_EQ(Controller().GetSheetCount(), 1);
  CBasePackedSheet* sheet = Controller().GetSheet(0);
  CRect client;
  ASSERT_TRUE(frame_->GetMDIClientRect(client));
  const int h = client.Height();

  frame_->ShowSheetView(sheet);
  ASSERT_EQ(SheetFrames().size(), 1u);
  CChildFrameSheet* window = SheetFrames()[0];
  EXPECT_EQ(window->windowTitle(), ToQString(sheet->GetTitle()));
  EXPECT_EQ(window->GetSheetIndex(), 0);
  // The width is cut to a whole number twice, and the test must cut at the same places to match.
  // For a client height of 600, 990 / 1524 * 600 is 389.76, cut to 389; three quarters of that is
  // 291.75, cut to 291. Without the inner cut it would be 292. The height is 0.7 * 600 = 420.
  const int width = static_cast<int>(static_cast<float>(static_cast<int>(990.0f / 1524.0f * static_cast<float>(h))) * 0.75f);
  EXPECT_EQ(window->geometry(), QRect(0, 0, width, static_cast<int>(static_cast<float>(h) * 0.7f)));
  EXPECT_EQ(frame_->MDIGetActive(), window);

  // Shown again or dropped on the client area: the same window, on top.
  auto* other = new CChildFrame(std::make_unique<CChildView>());
  // Another window is made active first, so that the next check shows the sheet window being
  // activated and not merely still active.
  frame_->GetMDIClient().setActiveSubWindow(other);
  frame_->ShowSheetView(sheet);
  EXPECT_EQ(frame_->MDIGetActive(), window);
  const CRect area = GetWindowRect(frame_->GetMDIClient());
  EXPECT_EQ(Controller().FindDropTarget(nullptr, area.CenterPoint().x, area.CenterPoint().y), frame_);
  // With null as the first argument the frame takes the sheet and returns itself; with the frame
  // itself as that argument it returns null. Neither call may add a window.
  EXPECT_EQ(frame_->OnDrop(nullptr, sheet), frame_);
  EXPECT_EQ(frame_->OnDrop(frame_, sheet), nullptr);
  EXPECT_EQ(SheetFrames(), std::vector<CChildFrameSheet*>{window});
  // The two children are the sheet window and the plain child frame made above.
  EXPECT_EQ(frame_->GetChildCount(), 2);

  const QImage picture = testsupport::SaveGrab(*window, QStringLiteral("shell_sheet_window"));
  EXPECT_FALSE(picture.isNull());
  testsupport::SaveGrab(*frame_, QStringLiteral("shell_main_frame_sheet_window"));
}

TEST_F(SheetWindowsTest, ShowBatchLayoutOpensOneWindowPerSheetThroughTheFrame) {
  AddItems(3, 260.0f, 300.0f);
  ASSERT_EQ(Controller().GetSheetCount(), 2);
  // The second round runs with both windows already open and must find the same count, titles and
  // offset, so the command may not add duplicates.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(frame_->ExecuteCommand(batchtree::ID_SHOW_BATCH_LAYOUT));
    const std::vector<CChildFrameSheet*> frames = SheetFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->windowTitle(), ToQString(Controller().GetSheet(0)->GetTitle()));
    EXPECT_EQ(frames[1]->windowTitle(), ToQString(Controller().GetSheet(1)->GetTitle()));
    // Cascaded by one caption height.
    const int caption = CChildFrame::CaptionHeight(*frames[0]);
    EXPECT_EQ(frames[1]->pos() - frames[0]->pos(), QPoint(caption, caption));
  }
  // View Sheet Layout on the tree's second sheet activates its window.
  CTreeCtrl& tree = Tree().GetTree();
  // The root's first child is the first sheet, and that item's next sibling is the second.
  tree.SelectItem(tree.GetNextSiblingItem(tree.GetChildItem(tree.GetRootItem())));
  // The first sheet's window is activated so that the command has to change the active window to
  // pass.
  frame_->GetMDIClient().setActiveSubWindow(SheetFrames()[0]);
  EXPECT_TRUE(frame_->ExecuteCommand(batchtree::ID_VIEW_SHEET_LAYOUT));
  EXPECT_EQ(frame_->MDIGetActive(), SheetFrames()[1]);
  EXPECT_EQ(SheetFrames().size(), 2u);
}

// The box is the drawn rectangle widened by 25 pixels to the right and by 25 in height. A top of
// 25 still grows upwards, to exactly 0. A top of 24 would reach -1, so the top stays and the
// bottom goes from 90 to 115 instead.
TEST(HoverBox, GrowsRightAndUpwardsOrDownwardsNearTheTop) {
  const struct {
    CRect drawn;
    CRect box;
  } cases[] = {
      {CRect(10, 40, 60, 90), CRect(10, 15, 85, 90)},   // room above: upwards
      {CRect(10, 25, 60, 90), CRect(10, 0, 85, 90)},    // just room
      {CRect(10, 24, 60, 90), CRect(10, 24, 85, 115)},  // near the top: downwards
      {CRect(0, 0, 30, 30), CRect(0, 0, 55, 55)},
  };
  for (const auto& c : cases) EXPECT_EQ(CChildViewSheet::HoverBoxRect(c.drawn), c.box) << c.drawn.top;
}

TEST_F(SheetWindowsTest, TheHoverBoxShowsTheItemBelowItsTopNearTheTopAndGoesWhenTheMouseLeaves) {
  AddItems(2, 260.0f, 171.0f);  // items the length of the sheet
  frame_->ShowSheetView(Controller().GetSheet(0));
  CChildViewSheet& view = ViewOf(*SheetFrames()[0]);
  testsupport::SaveGrab(view, QStringLiteral("shell_sheet_window_plain"));  // draws the picture

  CBaseRectTile* first = Controller().GetSheet(0)->GetTiles().RetrieveHead();
  CRect drawn;
  ASSERT_TRUE(view.GetDrawnRect(first, drawn));
  // Makes sure the item is the downward case of HoverBoxRect; the pixel checks below are meant for
  // that case.
  ASSERT_LT(drawn.top, CChildViewSheet::kHoverGrowth) << "an item reaching the top of the window";
  const QPoint inside(drawn.CenterPoint().x, drawn.CenterPoint().y);
  QMouseEvent move(QEvent::MouseMove, QPointF(inside), QPointF(view.mapToGlobal(inside)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // sendEvent delivers the move before it returns, so the hovered item can be read on the next
  // line.
  QCoreApplication::sendEvent(&view, &move);
  EXPECT_EQ(view.GetHoveredItem(), first);
  const QImage hovered = testsupport::SaveGrab(view, QStringLiteral("shell_sheet_window_hover"));
  const qreal ratio = hovered.devicePixelRatio();
  const auto pixel = [&](const QImage& image, int x, int y) {
    // A grab is in device pixels while the rectangles are in logical ones: at a ratio of 2, the
    // point (100, 40) is read at (200, 80).
    return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
  };
  // The box reaches 25 pixels right of the item, from the item's top edge
  // down (HoverBoxRect: below, not above, near the top).
  const QColor boxFill(250, 255, 250);
  // Twelve pixels right of the item is about the middle of the 25 pixel growth and outside the
  // item itself, so the fill colour there comes from the box. The two samples lie near the item's
  // top and bottom edges.
  EXPECT_EQ(pixel(hovered, drawn.right + 12, drawn.top + 2), boxFill);
  EXPECT_EQ(pixel(hovered, drawn.right + 12, drawn.bottom - 2), boxFill);
  // The customer id is written in the box.
  int ink = 0;
  for (int y = drawn.top; y < drawn.bottom; ++y) {
    // Counts dark pixels, those of lightness below 100, in the leftmost 20 columns over the item's
    // height. More than 20 of them are taken as writing, which leaves the exact font open.
    for (int x = drawn.left; x < drawn.left + 20; ++x) ink += pixel(hovered, x, y).lightness() < 100 ? 1 : 0;
  }
  EXPECT_GT(ink, 20);

  // Within the same item nothing changes; the mouse leaving removes the box.
  QMouseEvent again(QEvent::MouseMove, QPointF(inside + QPoint(2, 2)), QPointF(view.mapToGlobal(inside)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &again);
  EXPECT_EQ(view.GetHoveredItem(), first);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&view, &leave);
  EXPECT_EQ(view.GetHoveredItem(), nullptr);
  const QImage after = view.grab().toImage();
  EXPECT_NE(pixel(after, drawn.right + 12, drawn.top + 12), boxFill);

  // A resize drops the box too.
  QCoreApplication::sendEvent(&view, &move);
  ASSERT_EQ(view.GetHoveredItem(), first);
  SheetFrames()[0]->resize(SheetFrames()[0]->size() + QSize(10, 10));
  EXPECT_EQ(view.GetHoveredItem(), nullptr);
}

TEST_F(SheetWindowsTest, ABatchRebuildShowingAMessageNeverDrawsTheSheetsItDeleted) {
  AddItems(3, 260.0f, 300.0f);
  ASSERT_TRUE(frame_->ExecuteCommand(batchtree::ID_SHOW_BATCH_LAYOUT));
  std::vector<QPointer<CChildFrameSheet>> windows;
  std::vector<CRect> itemRects;
  for (CChildFrameSheet* window : SheetFrames()) {
    // A QPointer turns null when its window is deleted, so the answerer below can tell which
    // windows are still there.
    windows.emplace_back(window);
    CChildViewSheet& view = ViewOf(*window);
    // The picture is thrown away; the grab is made for its painting, which has to come before
    // GetDrawnRect is asked for the item's place.
    view.grab();
    CRect drawn;
    ASSERT_TRUE(view.GetDrawnRect(view.GetSheet()->GetTiles().RetrieveHead(), drawn));
    // The rectangle is kept by value, because the tile it was asked for does not outlive the
    // rebuild.
    itemRects.push_back(drawn);
  }
  ASSERT_EQ(windows.size(), 2u);

  // Every message box lets the sheet windows paint and hit-test, as the
  // event loop of a real box would.
  const CWorkstationNotifierInstallation notifier;
  std::vector<CString> messages;
  int paintedWhileGone = 0;
  int tilesSeenWhileGone = 0;
  // The answerer runs in the middle of the rebuild, inside ConfigurationChanged. It captures by
  // reference, so the vectors and counters it uses are declared before it and outlive it.
  const CScopedMessageBoxAnswerer answerer([&](const MessageBoxRequest& request) {
    messages.push_back(request.text);
    for (size_t i = 0; i < windows.size(); ++i) {
      // Windows already deleted or hidden cannot paint, so they count neither way.
      if (windows[i].isNull() || !windows[i]->isVisible()) continue;
      CChildViewSheet& view = ViewOf(*windows[i]);
      const CPoint at = itemRects[i].CenterPoint();
      // The point is where an item was drawn before the rebuild. A hovered item found there would
      // be a tile of the old layout, so the count must stay at 0.
      view.OnMouseAt(at);
      if (view.GetHoveredItem() != nullptr) ++tilesSeenWhileGone;
      const QImage picture = view.grab().toImage();
      // A view whose sheet is no longer current must paint bare window background; the middle
      // pixel stands for the whole picture.
      if (!view.IsSheetCurrent()) {
        ++paintedWhileGone;
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2),
                  view.palette().color(QPalette::Window));
      }
    }
    return MessageBoxAnswer{IDOK, false};
  });
  Controller().ConfigurationChanged();  // the layout is replaced; the rebuild reports
  // Windows that were closed may still wait for their deferred deletion; it is carried out here,
  // before the remaining sheet frames are counted.
  DeleteClosed();
  EXPECT_FALSE(messages.empty()) << "the rebuild showed a message";
  // Without at least one paint while a sheet was gone, the zero count of tiles below would prove
  // nothing.
  EXPECT_GT(paintedWhileGone, 0);
  EXPECT_EQ(tilesSeenWhileGone, 0);
  EXPECT_TRUE(SheetFrames().empty()) << "the frame closed them after the change";
  // Only the layout is replaced; the three items stay in the batch.
  EXPECT_EQ(Controller().GetTotalItems(), 3);
}

TEST_F(SheetWindowsTest, TheSheetLayoutPrintsLandscapeAfterSetToLandscape) {
  CTessaranApp app;
  AddItems(2, 260.0f, 300.0f);
  outputtest::FakePrinters printers(QStringLiteral("shell_sheet_layout"));
  ASSERT_TRUE(CPrinterDefaults::Get().UpdatePrinterSelection());
  // The printer defaults are one shared object, so the orientation is set outright instead of
  // relying on what was there before.
  CPrinterDefaults::Get().SetOrientation(CPrinterDefaults::DMORIENT_PORTRAIT);
  CTreeCtrl& tree = Tree().GetTree();
  // Selects the first sheet, the one the print command is to work on.
  tree.SelectItem(tree.GetChildItem(tree.GetRootItem()));

  testsupport::MessageBoxScript script;
  const struct {
    bool toggle;
    // Page sizes are in points, 72 to the inch, so 612 by 792 is 8.5 by 11 inches. The command
    // switches back and forth: round one prints upright without it, round two turns the page to
    // 792 by 612, and round three turns it upright again.
    QSizeF page;
  } rounds[] = {{false, QSizeF(612, 792)}, {true, QSizeF(792, 612)}, {true, QSizeF(612, 792)}};
  for (const auto& round : rounds) {
    if (round.toggle) {
      EXPECT_TRUE(frame_->ExecuteCommand(ID_SET_LANDSCAPE));
    }
    EXPECT_TRUE(frame_->ExecuteCommand(batchtree::ID_PRINT_SHEET_LAYOUT));
    EXPECT_EQ(testsupport::PdfPageCount(printers.DefaultPdf()), 1);
    EXPECT_EQ(testsupport::PdfPageSizePoints(printers.DefaultPdf()), round.page);
  }
  EXPECT_TRUE(script.Shown().empty());
  // Back to no printer chosen.
  std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::make_unique<CPdfPrinterProvider>());
  CPrinterDefaults::Get().UpdatePrinterSelection();
  CPrinterProvider::Install(std::move(before));
}

TEST_F(SheetWindowsTest, PrintingOptionsOpenModally) {
  bool shown = false;
  // The command does not return while the modal dialog is open, so the timer is set beforehand and
  // fires inside the dialog's own event loop. Its reject ends that loop; without it the test would
  // hang.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CPrintingOptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    dialog->reject();
  });
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PRINTING_OPTIONS));
  // A failed assertion inside the lambda leaves only the lambda, so this flag shows that the
  // dialog was really found.
  EXPECT_TRUE(shown);
}

}  // namespace
