/*
 * Builds each view variant through one templated fixture, drives it by command ids as a click
 * would, and reads back box states, captions, tree texts and the stored configuration. The limited
 * view's cases work on the process-wide configuration, so their fixture sets the output kind back
 * to G-code on both sides of every case. The last case needs no view: it registers a menu template
 * and follows a button's selection and caption.
 */
#include "workstation/batchtree/WorkOrderViewVariants.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <filesystem>

#include "kabrin/PathMap.h"

#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeTestFixture.h"
#include "workstation/batchtree/MenuButtonEx.h"

namespace {

using namespace batchtree;

// The record as the configuration folder holds it.
class StoredConfig : public CCNCConfig {
 public:
  // Makes a second record beside the one GetReference() returns, so a case can compare what was
  // stored with what the live object holds.
  StoredConfig() = default;
};

// The base fixture works on a CWorkOrderView; this layer only decides which class stands behind
// it, so one set of helpers serves both variants.
template <class View>
class VariantTest : public batchtreetest::BatchTreeTest {
 protected:
  std::unique_ptr<CWorkOrderView> MakeView() override { return std::make_unique<View>(*controller_); }
  // The cast is unchecked. It holds as long as view_ is the object MakeView returned.
  View& Variant() { return static_cast<View&>(*view_); }
};

using FullViewTest = VariantTest<CFullWorkOrderView>;
using LimitedViewTest = VariantTest<CLimitedWorkOrderView>;

TEST_F(FullViewTest, TheCaptionCountsTheBatchAndTellsWhenItIsLocked) {
  AddFeet(3);
  EXPECT_EQ(view_->GetBatchCaption(), "Batch 1  Total Elements 3");
  EXPECT_EQ(view_->GetHeader().GetInfoString(), "Batch 1  Total Elements 3");
  controller_->SetLocked(true);
  EXPECT_EQ(view_->GetBatchCaption(), "Batch 1  Total Elements 3   LOCKED");
  EXPECT_TRUE(view_->ToolTipsEnabled());
  // The picture spans the two header lines.
  const CRect picture = GetRectInParent(*FindControl(*view_, CWorkOrderView::IDC_PICTURE));
  const CRect status = GetRectInParent(*FindControl(*view_, CWorkOrderView::IDC_STATUS_HEADER));
  EXPECT_EQ(picture.Width(), 32);
  // Comparing a height with a bottom edge works because the picture starts at the parent's top, y
  // 0.
  EXPECT_EQ(picture.Height(), status.bottom);
}

class LimitedOutputTest : public LimitedViewTest {
 protected:
  // The kind is set before the base fixture runs, so a view made there already starts on G-code
  // output.
  void SetUp() override {
    CCNCConfig::GetReference().SetOutputKind(CCNCConfig::OUTPUT_GCODE);
    LimitedViewTest::SetUp();
  }
  // The configuration outlives the case, and a case that ends on Paromed output would otherwise
  // pass that on to the next one.
  void TearDown() override {
    LimitedViewTest::TearDown();
    CCNCConfig::GetReference().SetOutputKind(CCNCConfig::OUTPUT_GCODE);
  }
  // The states of a context menu's actions, as the menu shows them.
  std::vector<std::pair<QString, bool>> MenuStates(HTREEITEM item) {
    // AdjustContextMenu comes after UpdateMenu, so that its greying has the last word over the
    // states the general rules give.
    std::unique_ptr<QMenu> menu = view_->MakeContextMenu(view_->ChooseContextMenu(item));
    view_->UpdateMenu(*menu);
    view_->AdjustContextMenu(*menu);
    std::vector<std::pair<QString, bool>> states;
    for (QAction* action : menu->actions()) states.emplace_back(action->objectName(), action->isEnabled());
    return states;
  }
  // Actions are found by their object name, the command id in decimal. A missing action records a
  // failure of its own, so an EXPECT_FALSE on the returned false cannot pass unnoticed.
  static bool StateOf(const std::vector<std::pair<QString, bool>>& states, UINT id) {
    for (const auto& [name, enabled] : states) {
      if (name == QString::number(id)) return enabled;
    }
    ADD_FAILURE() << "no item " << id;
    return false;
  }
};

TEST_F(LimitedOutputTest, TheOutputBoxesChooseTheFormatUnderTheirOwnKey) {
  AddFeet(3);
  testsupport::SaveGrab(*view_, QStringLiteral("workstation_batch_tree_limited"));
  EXPECT_TRUE(Variant().GetGCodeBox().IsOn());
  EXPECT_FALSE(Variant().GetParomedBox().IsOn());
  EXPECT_FALSE(view_->GetNegativeBox().isVisible()) << "the output kind stands in its place";
  EXPECT_EQ(view_->GetHeader().GetInfoString(), "Batch 1  Total Elements 3  GCode Format");
  EXPECT_EQ(Tree().GetItemText(Root()), "Total Sheets 2  GCode Format");
  EXPECT_EQ(Tree().GetItemText(FileNamesNode(0)), "File Names");

  // Gives the layout setting a known value, against which the checks after both box clicks can
  // show that it did not move.
  CCNCConfig::GetReference().SetBatchType(0);
  view_->ExecuteCommand(CLimitedWorkOrderView::IDC_PAROMED_BOX);
  EXPECT_TRUE(Variant().GetParomedBox().IsOn());
  EXPECT_FALSE(Variant().GetGCodeBox().IsOn());
  EXPECT_EQ(Tree().GetItemText(Root()), "Total Sheets 2  Paromed Format");
  EXPECT_EQ(Tree().GetItemText(FileNamesNode(0)), "Paromed File Name");
  EXPECT_EQ(view_->GetHeader().GetInfoString(), "Batch 1  Total Elements 3  Paromed Format");
  EXPECT_EQ(StoredConfig().GetOutputKind(), CCNCConfig::OUTPUT_PAROMED) << "saved";

  // G-code output again: the layout setting is never touched.
  view_->ExecuteCommand(CLimitedWorkOrderView::IDC_GCODE_BOX);
  EXPECT_EQ(StoredConfig().GetOutputKind(), CCNCConfig::OUTPUT_GCODE);
  EXPECT_EQ(CCNCConfig::GetReference().GetBatchType(), 0);
  EXPECT_EQ(StoredConfig().GetBatchType(), 0);
  // The three feet are still in the batch after two changes of output kind and the tree rebuilds
  // that go with them.
  EXPECT_EQ(controller_->GetTotalItems(), 3);

  // A locked batch keeps its output kind.
  controller_->SetLocked(true);
  view_->ExecuteCommand(CLimitedWorkOrderView::IDC_PAROMED_BOX);
  EXPECT_TRUE(Variant().GetGCodeBox().IsOn());
  EXPECT_EQ(CCNCConfig::GetReference().GetOutputKind(), CCNCConfig::OUTPUT_GCODE);
  // This caption has one space before LOCKED, where the full view's has three.
  EXPECT_EQ(view_->GetBatchCaption(), "Batch 1  Total Elements 3  GCode Format LOCKED");
}

TEST_F(LimitedOutputTest, ParomedOutputGreysOutTheVisualizeCommands) {
  AddFeet(3);
  view_->ExecuteCommand(CLimitedWorkOrderView::IDC_PAROMED_BOX);
  auto states = MenuStates(Root());
  EXPECT_FALSE(StateOf(states, ID_VISUALIZE_BATCH_GCODE));
  EXPECT_TRUE(StateOf(states, ID_PRINT_BATCH_LABELS)) << "the other commands follow their rules";
  EXPECT_TRUE(StateOf(states, ID_CLOSE_BATCH));
  states = MenuStates(SheetNode(0));
  EXPECT_FALSE(StateOf(states, ID_VISUALIZE_SHEET_GCODE));
  EXPECT_TRUE(StateOf(states, ID_PRINT_SHEET_LABELS));
}

TEST_F(LimitedOutputTest, ParomedOutputSavesMatrixFiles) {
  AddFeet(3);
  // Read before the save, so the message is held against the number the batch had going in.
  const int batch = controller_->GetBatchNumber();
  view_->ExecuteCommand(CLimitedWorkOrderView::IDC_PAROMED_BOX);
  testsupport::MessageBoxScript script;
  view_->ExecuteCommand(ID_SAVE_BATCH);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Batch " + std::to_string(batch) + " saved to GCode file");
  EXPECT_TRUE(controller_->IsLocked());
  std::vector<std::string> matrices;
  // The search is recursive because the matrices may lie in subfolders. The count of two also
  // relies on no ".mat" file being there before the save.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kabrin::MapPath(CCNCConfig::GetConfigFolder()))) {
    if (entry.path().extension() == ".mat") matrices.push_back(entry.path().string());
  }
  EXPECT_EQ(matrices.size(), 2u) << "one file per sheet";
  // After the save each sheet carries its matrix file's name as its contour file name.
  for (int sheet = 0; sheet < 2; ++sheet) {
    EXPECT_NE(controller_->GetSheet(sheet)->GetContourFileName().find(".mat"), std::string::npos);
  }
}

TEST(MenuButton, TheCaptionFollowsTheChosenItem) {
  static constexpr MenuTemplateItem kKinds[] = {{501, "&Negative"}, {0, nullptr}, {502, "&Positive"}, {503, "Both"}};
  static constexpr MenuTemplateItem kMenu[] = {{0, "Kinds", kKinds}};
  RegisterMenuTemplate(9001, kMenu);

  CMFCMenuButtonEx button(9001);
  EXPECT_EQ(button.text(), "&Negative");
  EXPECT_EQ(button.GetSelection(), 501u);
  button.SetSelection(503);
  EXPECT_EQ(button.text(), "Both");
  button.SetSelection(999);  // no such item
  EXPECT_EQ(button.GetSelection(), 503u);

  // The user's choice from the menu.
  button.show();
  // click() does not return while the menu is open, so the choice is queued first and runs inside
  // the menu's own event loop.
  QTimer::singleShot(0, [] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions()) {
        if (action->objectName() == "502") menu->setActiveAction(action);
      }
      // Making an action active only highlights it; the Return key is what triggers it and closes
      // the menu.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
    }
  });
  button.click();
  EXPECT_EQ(button.GetSelection(), 502u);
  EXPECT_EQ(button.text(), "&Positive");

  // The whole template (index -1) starts at its popup's first item; an
  // unknown menu leaves the button without one.
  EXPECT_TRUE(button.LoadMenuResource(9001, -1));
  // The selection was 502 before the load, so 501 shows that loading a menu starts the choice
  // afresh.
  EXPECT_EQ(button.GetSelection(), 501u);
  EXPECT_FALSE(button.LoadMenuResource(9002, 0));
  EXPECT_EQ(button.GetMenu(), nullptr);
}

}  // namespace
