// The 3-D views of the main frame where no GL widget can be shown, as on the
// offscreen platform of the widget tests (Qt ends a program whose window
// holds a GL widget there with a crash): each view says so ("OpenGL system
// error 0") and closes, and the workstation goes on.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTest>
#include <functional>

#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "mfcgui/MessageBox.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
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

}  // namespace
