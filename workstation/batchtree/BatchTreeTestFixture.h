#pragma once
// The batch tree's tests: a controller of their own over the default
// settings in a temporary data root, a shown view of it, and feet put into
// the batch.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/batch/BatchTestFixture.h"
#include "mfcgui/QtText.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/ui/ControlHelpers.h"

namespace batchtreetest {

class TestController : public CBatchedSheetsController {
 public:
  TestController() = default;
};

class BatchTreeTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // Small sheets of two feet side by side, so three feet make two sheets.
    CCNCConfig::GetReference().SetSheetWidth(260.0f);
    CCNCConfig::GetReference().SetSheetLength(300.0f);
    controller_ = std::make_unique<TestController>();
    view_ = MakeView();
    view_->resize(460, 420);
    view_->OnInitialUpdate();
    testsupport::ShowAndExpose(*view_);
  }
  void TearDown() override {
    view_.reset();
    controller_.reset();
    BatchTest::TearDown();
  }

  // The view under test.
  virtual std::unique_ptr<CWorkOrderView> MakeView() { return std::make_unique<CWorkOrderView>(*controller_); }

  // Puts feet of alternating sides into the batch, one insertion each.
  void AddFeet(int count) {
    for (int i = 0; i < count; ++i) {
      batchtest::ItemSpec spec;
      spec.side = static_cast<short>(i % 2);
      spec.customerId = i % 2 == 0 ? "C1" : "C2";
      spec.first = i % 2 == 0 ? "Ann" : "Bo";
      ASSERT_TRUE(controller_->InsertItem(nullptr, batchtest::MakeItem(spec)));
    }
  }

  // Sheets of the default size from the next rebuild on: positive tiles,
  // which are larger, do not fit the small ones.
  void UseLargeSheets() {
    CCNCConfig::GetReference().SetSheetWidth(990.0f);
    CCNCConfig::GetReference().SetSheetLength(1524.0f);
  }

  CTreeCtrl& Tree() { return view_->GetTree(); }
  HTREEITEM Root() { return Tree().GetRootItem(); }
  // The sheet node of a sheet index, its "File Names" node, its n-th item (from 0).
  HTREEITEM SheetNode(int index) {
    HTREEITEM node = Tree().GetChildItem(Root());
    for (int i = 0; i < index && node != nullptr; ++i) node = Tree().GetNextSiblingItem(node);
    return node;
  }
  HTREEITEM FileNamesNode(int sheet) { return Tree().GetChildItem(SheetNode(sheet)); }
  HTREEITEM ItemNode(int sheet, int item) {
    HTREEITEM node = Tree().GetNextSiblingItem(FileNamesNode(sheet));
    for (int i = 0; i < item && node != nullptr; ++i) node = Tree().GetNextSiblingItem(node);
    return node;
  }
  std::vector<CString> ChildTexts(HTREEITEM parent) {
    std::vector<CString> texts;
    for (HTREEITEM node = Tree().GetChildItem(parent); node != nullptr; node = Tree().GetNextSiblingItem(node)) {
      texts.push_back(Tree().GetItemText(node));
    }
    return texts;
  }
  // Runs a command of the view as its menu item or tool bar button would.
  void Run(UINT command) { view_->GetCommandAction(command)->trigger(); }
  bool Enabled(UINT command) {
    view_->UpdateCommandActions();
    return view_->GetCommandAction(command)->isEnabled();
  }

  batchtest::RecordingNotifier notices_;  // the controller's setup reports
  std::unique_ptr<TestController> controller_;
  std::unique_ptr<CWorkOrderView> view_;
};

}  // namespace batchtreetest
