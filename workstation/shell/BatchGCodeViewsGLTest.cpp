// The batch tree's Visualize commands in the main frame, on a real X server
// (xvfb-run): the job's unsaved programs open one 3-D view per sheet, and a
// saved batch shows a sheet from its files, at the size of its unsaved
// program over the same table.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "mfc/StringFormat.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/shell/GLChildViewFixture.h"
#include "workstation/shell/ShownFrameFixture.h"

namespace {

using namespace batchtree;
using shelltest::SceneOf;
using shelltest::TitleOf;

// Runs the work-order view's commands inside a shown main frame and inspects the 3-D views they
// open. The view and the fixture share the one process-wide batch controller, so a test changes
// the batch through it and reads the outcome from the frame. Each test starts from three unsaved
// items on two sheets, executes a command through view_, then checks the title and path points of
// the active view. SetUp sets the sheet size and closes the batch before the frame exists;
// TearDown destroys the frame before closing the batch, so no window outlives the sheets it shows.
class BatchGCodeViewsGLTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // Small sheets of two feet side by side: three feet make two sheets.
    CCNCConfig::GetReference().SetSheetWidth(260.0f);
    CCNCConfig::GetReference().SetSheetLength(300.0f);
    controller().CloseBatch();
    shown_ = std::make_unique<shelltest::ShownFrame>();
    ASSERT_TRUE(shown_->IsLoaded());
    // The pointer found here is borrowed from the frame's widget tree, so it is valid only until
    // TearDown resets shown_.
    for (QWidget* child : (*shown_)->findChildren<QWidget*>()) {
      if (auto* view = dynamic_cast<CWorkOrderView*>(child)) view_ = view;
    }
    ASSERT_NE(view_, nullptr);
    // The items below go into the process-wide controller; a view over another one would run its
    // commands on a batch without them.
    ASSERT_EQ(&view_->GetController(), &controller());
    for (int i = 0; i < 3; ++i) {
      batchtest::ItemSpec spec;
      // Gives the sides 0, 1, 0 for the three items.
      spec.side = static_cast<short>(i % 2);
      ASSERT_TRUE(controller().InsertItem(nullptr, batchtest::MakeItem(spec)));
    }
    ASSERT_EQ(controller().GetSheetCount(), 2);
  }
  void TearDown() override {
    shown_.reset();
    controller().CloseBatch();
    BatchTest::TearDown();
  }

  static CBatchedSheetsController& controller() { return CBatchedSheetsController::GetReference(); }

  CGLRenderObjectChildView* ActiveView() { return shelltest::ActiveGLView(*shown_->get()); }

  std::unique_ptr<shelltest::ShownFrame> shown_;
  CWorkOrderView* view_ = nullptr;
};

TEST_F(BatchGCodeViewsGLTest, VisualizeBatchOpensAnUnsavedViewOfEverySheet) {
  testsupport::MessageBoxScript script{IDYES};
  view_->ExecuteCommand(ID_VISUALIZE_BATCH_GCODE);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].caption, "Confirm");
  ASSERT_EQ((*shown_)->GetChildCount(), 2);
  CGLRenderObjectChildView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TitleOf(*view), QStringLiteral("Unsaved Sheet 1"));
  ASSERT_NE(SceneOf(*view), nullptr);
  ASSERT_EQ(SceneOf(*view)->GetPaths().Count(), 1);
  EXPECT_GT(SceneOf(*view)->GetPaths().RetrieveHead()->Count(), 0);
  testsupport::SaveImage(view->GetGLWidget()->grabFramebuffer(), "gl_batch_tree_unsaved_sheet");
}

TEST_F(BatchGCodeViewsGLTest, ASavedSheetIsShownFromItsFilesAtTheSizeOfItsUnsavedProgram) {
  // Taken before the save, because the title check below expects the saved batch under this same
  // number.
  const int batch = controller().GetBatchNumber();
  {
    testsupport::MessageBoxScript script;
    view_->ExecuteCommand(ID_SAVE_BATCH);
    ASSERT_TRUE(controller().IsLocked());
  }
  CBasePackedSheet* sheet = controller().GetSheet(0);
  // The sheet command works on the tree's selection, so the first child of the root is selected
  // first; the title must then name sheet 0.
  view_->GetTree().SelectItem(view_->GetTree().GetChildItem(view_->GetTree().GetRootItem()));
  view_->ExecuteCommand(ID_VISUALIZE_SHEET_GCODE);
  CGLRenderObjectChildView* saved = ActiveView();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(TitleOf(*saved), QString::fromStdString(mfc::FormatString("Batch %d  Sheet 0", batch)));
  ASSERT_NE(SceneOf(*saved), nullptr);
  ASSERT_EQ(SceneOf(*saved)->GetPaths().Count(), 1);
  // A reference into the first view's scene, not a copy: that window has to stay open until the
  // comparison at the end.
  const CSmartPOINT3DList& fromFiles = *SceneOf(*saved)->GetPaths().RetrieveHead();
  testsupport::SaveImage(saved->GetGLWidget()->grabFramebuffer(), "gl_batch_tree_saved_sheet");

  // The same sheet's program in memory, as the unsaved views show it.
  (*shown_)->ShowSheetGCode(sheet);
  // Showing the sheet again changes which view is active, so ActiveView now gives the second
  // window while saved still points to the first.
  CGLRenderObjectChildView* unsaved = ActiveView();
  ASSERT_NE(unsaved, nullptr);
  ASSERT_NE(SceneOf(*unsaved), nullptr);
  const CSmartPOINT3DList& fromBlocks = *SceneOf(*unsaved)->GetPaths().RetrieveHead();
  testsupport::SaveImage(unsaved->GetGLWidget()->grabFramebuffer(), "gl_batch_tree_saved_sheet_in_memory");
  ASSERT_EQ(fromFiles.Count(), fromBlocks.Count());
  ASSERT_GT(fromFiles.Count(), 0);
  // One size: the first and the last point agree.
  for (const auto& [file, block] : {std::pair{fromFiles.RetrieveHead(), fromBlocks.RetrieveHead()},
                                    std::pair{fromFiles.RetrieveTail(), fromBlocks.RetrieveTail()}}) {
    // Equal counts and equal end points would not survive a different scale or origin between the
    // two ways of loading.
    EXPECT_DOUBLE_EQ(file->x, block->x);
    EXPECT_DOUBLE_EQ(file->y, block->y);
    EXPECT_DOUBLE_EQ(file->z, block->z);
  }
}

}  // namespace
