// The 3-D views of the main frame where no GL widget can be shown, as on the
// offscreen platform of the widget tests (Qt ends a program whose window
// holds a GL widget there with a crash): each view says so ("OpenGL system
// error 0") and closes, and the workstation goes on; until it closes, its
// sheet-top items work.

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "mfcgui/CmdTarget.h"
#include "mfcgui/MessageBox.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/shell/GLRenderObjectChildView.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/SheetProgramFixture.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/ShownFrameFixture.h"

namespace {

TEST(ViewsWithoutGL, EachThreeDViewSaysSoAndClosesAndTheWorkstationGoesOn) {
  testsupport::TempDataRoot root;
  CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
  shelltest::ShownFrame shown;
  ASSERT_TRUE(shown.IsLoaded());
  CMainFrame* frame = shown.get();
  CBasePackedSheet sheet(static_cast<int32_t>(CCNCConfig::GetReference().GetSheetWidth() * 10),
                         static_cast<int32_t>(CCNCConfig::GetReference().GetSheetLength() * 10), 3, 7);
  sheet.ResetBlocks(true);
  shelltest::WriteSheetProgram(sheet);

  const struct {
    const char* view;
    std::function<void()> open;
  } views[] = {
      {"3D Table (the mill table)", [frame] { EXPECT_TRUE(frame->ExecuteCommand(shell::ID_3D_TABLE)); }},
      {"a sheet's unsaved program", [frame, &sheet] { frame->ShowSheetGCode(&sheet); }},
      {"the end mill along it", [frame, &sheet] { frame->ShowEndMillPath(&sheet); }},
  };
  for (const auto& [view, open] : views) {
    testsupport::MessageBoxScript script;
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !script.Shown().empty() && frame->GetChildCount() == 0; }, 10000))
        << view;
    ASSERT_EQ(script.Shown().size(), 1u) << view;
    EXPECT_EQ(script.Texts()[0], "OpenGL system error 0") << view;
    EXPECT_EQ(script.Shown()[0].style, MB_OK) << view;
    EXPECT_TRUE(frame->isVisible()) << view;
  }
  // The frame still paints.
  EXPECT_FALSE(frame->grab().isNull());
}

// Between its opening and its closing such a view is in its frame with the
// sheet-top items in the frame's system menu: choosing one there sets the
// mode and checks its item alone, as on a view that shows its scene.
TEST(ViewsWithoutGL, TheSheetTopItemsWorkUntilTheViewCloses) {
  testsupport::TempDataRoot root;
  CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
  CCNCConfig::GetReference().SetShowSheetTop(1);
  shelltest::ShownFrame shown;
  ASSERT_TRUE(shown.IsLoaded());
  CMainFrame* frame = shown.get();
  testsupport::MessageBoxScript script;
  ASSERT_TRUE(frame->ExecuteCommand(shell::ID_3D_TABLE));
  QMdiSubWindow* child = frame->MDIGetActive();
  ASSERT_NE(child, nullptr);
  auto* view = qobject_cast<CGLRenderObjectChildView*>(child->widget());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetGLWidget(), nullptr);
  std::vector<QAction*> items;
  for (QAction* action : child->systemMenu()->actions()) {
    const UINT id = GetCommandId(*action);
    if (id >= CGLRenderObjectChildView::ID_NO_SHEET_TOP && id <= CGLRenderObjectChildView::ID_SOLID_SHEET_TOP) {
      items.push_back(action);
    }
  }
  ASSERT_EQ(items.size(), 3u);
  items[2]->trigger();  // "Solid Sheet Top"
  EXPECT_EQ(CCNCConfig::GetReference().GetShowSheetTop(), 2);
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](QAction* a) { return a->isChecked(); }), 1);
  EXPECT_TRUE(items[2]->isChecked());

  EXPECT_TRUE(QTest::qWaitFor([&] { return !script.Shown().empty() && frame->GetChildCount() == 0; }, 10000));
  ASSERT_EQ(script.Texts(), std::vector<std::string>{"OpenGL system error 0"});
}

}  // namespace
