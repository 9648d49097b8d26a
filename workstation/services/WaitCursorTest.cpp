/*
 * Records the calls to a display as text and checks them against guards that nest, outlive their
 * display or have none.
 */
#include "workstation/services/WaitCursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingDisplay : public CWaitCursorDisplay {
 public:
  void Show() override { log += "show "; }
  void Hide() override { log += "hide "; }
  std::string log;
};

TEST(WaitCursor, GuardsNestAndShowTheCursorOnce) {
  RecordingDisplay display;
  CWaitCursorDisplay* previous = CWaitCursorDisplay::Install(&display);
  {
    CWaitCursor outer;
    EXPECT_EQ(display.log, "show ");
    {
      CWaitCursor inner;
      EXPECT_EQ(CWaitCursor::Depth(), 2);
    }
    EXPECT_EQ(display.log, "show ");
  }
  EXPECT_EQ(display.log, "show hide ");
  EXPECT_EQ(CWaitCursor::Depth(), 0);

  // A display taken away while the cursor shows is not called again.
  {
    CWaitCursor guard;
    // The guard ends after this, when its display is no longer the installed one, so Hide is left
    // out.
    CWaitCursorDisplay::Install(nullptr);
  }
  EXPECT_EQ(display.log, "show hide show ");
  {
    CWaitCursor withoutDisplay;  // nothing to show on
  }
  // Puts the former display back; null is expected because none was installed since.
  EXPECT_EQ(CWaitCursorDisplay::Install(previous), nullptr);
}

}  // namespace
