#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/WorkspacePane.h"

namespace {

// A view that handles the commands it is given and records what reached it.
class RecordingView : public CPaneView {
 public:
  // The using-declarations make these members public here, which lets Handle register commands
  // from outside the class.
  class Window : public QWidget, public CCmdTarget {
   public:
    using CCmdTarget::OnCommand;
    using CCmdTarget::OnUpdateCommandUI;
  };
  RecordingView(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  QWidget& Window() override { return window_; }
  // The window is parented and shown even when failure is asked for; only the result changes.
  // Because window_ is a member and not a heap object, the view has to be destroyed before its Qt
  // parent deletes its children.
  bool Create(QWidget& pane, UINT id) override {
    window_.setParent(&pane);
    SetControlId(window_, id);
    window_.show();
    return !failCreate;
  }
  void OnInitialUpdate() override { log_.push_back(name_ + " initial update"); }
  // Registers a handler that logs the view's name and the id, for example "upper 500". An id not
  // registered here has no handler in this view.
  void Handle(UINT id) {
    window_.OnCommand(id, [this, id] { log_.push_back(name_ + " " + std::to_string(id)); });
  }
  bool failCreate = false;
  // The word class is needed because the method Window() hides the nested type of the same name.
  class Window window_;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainWindow(&host_);
    host_.resize(900, 800);
  }
  // The host is a member of the fixture and dies after this, so the global pointer to it is
  // cleared first.
  void TearDown() override { SetMainWindow(nullptr); }

  // A pane made in the host, docked and sized cx x cy.
  CWorkspacePane& MakePane(int cx = 300, int cy = 600) {
    auto upper = std::make_unique<RecordingView>(log_, "upper");
    auto lower = std::make_unique<RecordingView>(log_, "lower");
    // The raw pointers are taken now because the factories below empty the unique_ptrs.
    upper_ = upper.get();
    lower_ = lower.get();
    // Each factory can give its view away once; a second call would return null. They refer to
    // locals of MakePane, so they must not be called after it returns.
    PaneViewFactory views{[&upper] { return std::unique_ptr<CPaneView>(std::move(upper)); },
                          [&lower] { return std::unique_ptr<CPaneView>(std::move(lower)); }};
    pane_ = new CWorkspacePane(views);  // owned by its dock window, a child of the host
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(pane_->Create("Workspace", &host_, CRect(0, 0, 450, 0), shell::IDS_WORKSPACE));
    pane_->resize(cx, cy);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is asked
    // for directly.
    pane_->LayoutPane(cx, cy);
    return *pane_;
  }
  int ToolBarHeight() { return pane_->GetToolBar().CalcFixedLayout().cy; }

  QMainWindow host_;
  std::vector<std::string> log_;
  CWorkspacePane* pane_ = nullptr;
  RecordingView* upper_ = nullptr;
  RecordingView* lower_ = nullptr;
};

TEST_F(PaneTest, ToolBarAboveTheTreeAboveTheTabViewSplitAtTheDivider) {
  CWorkspacePane& pane = MakePane(300, 600);
  const int bar = ToolBarHeight();
  ASSERT_GT(bar, 0);
  EXPECT_EQ(GetRectInParent(pane.GetToolBar()), CRect(0, 0, 300, bar));
  // The bar sits at half of the height below the tool bar.
  const int top = static_cast<int>(0.5f * static_cast<float>(bar + 600));
  // With a tool bar 30 high, top is 0.5 * 630 = 315: the divider covers 315 to 318, the upper view
  // 30 to 315 and the lower view 318 to 600. An odd bar height is cut down to a whole pixel.
  EXPECT_EQ(pane.GetDividers().Get(0), CRect(0, top, 300, top + 3));
  EXPECT_EQ(GetRectInParent(*pane.GetUpperView()), CRect(0, bar, 300, top));
  EXPECT_EQ(GetRectInParent(*pane.GetLowerView()), CRect(0, top + 3, 300, 600));
  EXPECT_EQ(GetControlId(*pane.GetUpperView()), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(GetControlId(*pane.GetLowerView()), shell::IDS_WORKSPACE + 1);
  EXPECT_EQ(pane.minimumSize(), QSize(50, 50));

  // Sizes beyond the desktop (as while a frame is restored) change nothing.
  const CSize largest = pane.GetMaximumLayoutSize();
  // Each size breaks one bound only, by one pixel too many or by a zero, so a missing check on
  // either axis would show.
  for (const CSize size : {CSize(largest.cx + 1, 600), CSize(300, largest.cy + 1), CSize(0, 600), CSize(300, 0)}) {
    pane.LayoutPane(size.cx, size.cy);
    EXPECT_EQ(pane.GetDividers().Get(0), CRect(0, top, 300, top + 3)) << size.cx << " x " << size.cy;
  }

  testsupport::ShowAndExpose(host_);
  const QImage image = testsupport::SaveGrab(pane, QStringLiteral("shell_workspace_pane"));
  // The divider is read again because showing the host may have laid out the pane anew.
  const QRect barRect = ToQRect(pane.GetDividers().Get(0));
  EXPECT_TRUE(testsupport::IsFilledWith(image, barRect, QColor(200, 200, 200)));
}

TEST_F(PaneTest, TheDividerIsDraggedWithinFiftyPixelsOfTheEdgesAndKeepsItsFraction) {
  CWorkspacePane& pane = MakePane(300, 600);
  testsupport::ShowAndExpose(host_);
  // Showing the host can resize the docked pane, so the size the numbers below rely on is set
  // again.
  pane.resize(300, 600);
  pane.LayoutPane(300, 600);
  const int bar = ToolBarHeight();
  const auto drag = [&](int toY) {
    // Read on each call, since an earlier drag may have moved the divider.
    const QPoint grip = ToQRect(pane.GetDividers().Get(0)).center();
    QTest::mousePress(&pane, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_NE(GetDragOutline(host_), nullptr);  // the outline is drawn on the main window
    // Built by hand so that the left button counts as held during the move. The button argument is
    // NoButton because a move itself presses nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip.x(), toY), pane.mapToGlobal(QPointF(grip.x(), toY)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pane, &move);
    QTest::mouseRelease(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(grip.x(), toY));
    QWidget* outline = GetDragOutline(host_);
    // Either way of ending the outline is accepted, removed or just hidden.
    EXPECT_TRUE(outline == nullptr || outline->isHidden());
  };

  drag(200);
  // The fraction is the drop position over the pane height plus the tool bar height: with a bar of
  // 30, 200 / 630 is about 0.317. The expected top is computed in float as well, because rounding
  // could cut it to 199.
  const float fraction = 200.0f / static_cast<float>(600 + bar);
  EXPECT_FLOAT_EQ(pane.GetDividers().GetFraction(0), fraction);
  EXPECT_EQ(pane.GetDividers().Get(0).top, static_cast<int>(fraction * static_cast<float>(bar + 600)));
  EXPECT_EQ(pane.GetDragLimits(), CRect(0, 50, 300, 550));

  // Beyond the limits nothing moves.
  for (const int y : {49, 20, 550, 590}) {
    // The limits include their top edge but not their bottom edge: 550 is refused here, while 549
    // is accepted below.
    drag(y);
    EXPECT_FLOAT_EQ(pane.GetDividers().GetFraction(0), fraction) << y;
  }
  // Just inside them it does.
  drag(549);
  EXPECT_FLOAT_EQ(pane.GetDividers().GetFraction(0), 549.0f / static_cast<float>(600 + bar));
  // Puts the divider back so that the checks after resizing can use the same fraction.
  drag(200);

  // A resized pane keeps the fraction.
  ASSERT_GE(pane.GetMaximumLayoutSize().cy, 700);
  pane.resize(300, 700);
  pane.LayoutPane(300, 700);
  EXPECT_FLOAT_EQ(pane.GetDividers().GetFraction(0), fraction);
  // With a bar of 30, 200 / 630 * 730 is 231.7, so the divider moves to 231.
  const int top = static_cast<int>(fraction * static_cast<float>(bar + 700));
  EXPECT_EQ(pane.GetDividers().Get(0).top, top);
  EXPECT_EQ(GetRectInParent(*pane.GetUpperView()), CRect(0, bar, 300, top));
  EXPECT_EQ(GetRectInParent(*pane.GetLowerView()), CRect(0, top + 3, 300, 700));
  // This ratio is taken over the pane height alone, without the tool bar: 231 / 700 is 0.33, not
  // the stored 0.317.
  EXPECT_FLOAT_EQ(pane.GetDividerRatio(), static_cast<float>(top) / 700.0f);
}

TEST_F(PaneTest, CommandsGoToTheTreeThenTheTabViewThenThePane) {
  CWorkspacePane& pane = MakePane();
  // 500 is registered in both views to show which one wins, 501 only in the lower one, and 502 in
  // neither.
  upper_->Handle(32841);
  upper_->Handle(500);
  lower_->Handle(500);
  lower_->Handle(501);
  EXPECT_TRUE(pane.ExecuteCommand(500));
  EXPECT_TRUE(pane.ExecuteCommand(501));
  EXPECT_FALSE(pane.ExecuteCommand(502));
  // Comparing the whole log also proves that the lower view did not get 500 as well.
  EXPECT_EQ(log_, (std::vector<std::string>{"upper 500", "lower 501"}));
  EXPECT_TRUE(pane.HasCommandHandler(501));
  EXPECT_FALSE(pane.HasCommandHandler(502));

  // The tool bar: seven buttons with separators; a button is enabled only
  // while a view handles it, and its click reaches the view.
  CToolBar& toolBar = pane.GetToolBar();
  const std::vector<UINT> commands{32841, 32852, 32851, 32864, 32783, 32815, 32831};
  // Buttons sit at even indexes with a separator between neighbours: the seventh is at 12, and 7
  // buttons plus 6 separators make 13.
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(toolBar.CommandToIndex(commands[i]), static_cast<int>(2 * i));
  EXPECT_EQ(toolBar.GetCount(), 13);
  pane.UpdateToolBar();
  EXPECT_TRUE(toolBar.GetButton(0)->isEnabled());
  // Neither view registered 32831, so its button must be off after the update.
  EXPECT_FALSE(toolBar.GetButton(toolBar.CommandToIndex(32831))->isEnabled());
  EXPECT_EQ(toolBar.GetButton(0)->toolTip(), QStringLiteral("Save Batch"));
  log_.clear();
  toolBar.GetButton(0)->trigger();
  EXPECT_EQ(log_, std::vector<std::string>{"upper 32841"});

  pane.OnInitialUpdate();
  // Checks only the last entry, which shows that the lower view is told after anything else logged
  // by this call.
  EXPECT_EQ(log_.back(), "lower initial update");
}

TEST(Pane, AViewThatCannotBeMadeFailsThePane) {
  QMainWindow host;
  std::vector<std::string> log;
  auto upper = std::make_unique<RecordingView>(log, "upper");
  // Set before the factory moves the view out, after which upper is null.
  upper->failCreate = true;
  PaneViewFactory views{[&upper] { return std::unique_ptr<CPaneView>(std::move(upper)); },
                        [&log] { return std::unique_ptr<CPaneView>(std::make_unique<RecordingView>(log, "lower")); }};
  auto* pane = new CWorkspacePane(views);
  EXPECT_FALSE(pane->Create("Workspace", &host, CRect(0, 0, 450, 0), shell::IDS_WORKSPACE));
  // A default-made factory set offers no views, and Create has to answer that with false as well.
  EXPECT_FALSE(CWorkspacePane(PaneViewFactory()).Create("Workspace", &host, CRect(), shell::IDS_WORKSPACE));
}

}  // namespace
