// The tab view of the workspace pane with its pages on a controller of the
// tests' own; its sites variant; the window factories of the policy.

#include "workstation/tabview/TabFormView.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <string>
#include <vector>

#include "mfcgui/QtText.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/forms/BoundaryMapForm.h"
#include "workstation/forms/CNCParamsForm.h"
#include "workstation/forms/FormsTestFixture.h"
#include "workstation/forms/OptionsTabForms.h"
#include "workstation/forms/PrefixesForm.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/tabview/WorkstationVariant.h"

namespace {

using formstest::FormsTest;

// A menu item as the frame updates it before showing it.
class MenuItem : public CCmdUI {
 public:
  // The id is what UpdateCommandUI goes by to find the handler for the item.
  explicit MenuItem(UINT id) { m_nID = id; }
  void SetCheck(int check) override { checked = check; }
  // Stays at -1 until a handler calls SetCheck, so an item nobody updated differs from one that is
  // unchecked.
  int checked = -1;
};

// Builds the view under a parent widget on the fixture's controller and reads its state back the
// way a user would see it: tab labels from the Qt tab bar, and check marks through the command
// update.
class TabFormViewTest : public FormsTest {
 protected:
  template <class View = CTabFormView>
  std::unique_ptr<View> MakeView() {
    auto view = std::make_unique<View>(*controller_);
    EXPECT_TRUE(view->Create(&parent_, CRect(0, 0, 420, 560)));
    view->resize(420, 560);
    // Called by hand in place of the frame, which passes its initial update to the view in the
    // program.
    view->OnInitialUpdate();
    return view;
  }

  // Labels come in tab bar order, so comparing the result checks the order of the tabs as well as
  // their presence.
  static std::vector<std::string> Tabs(CTabFormView& view) {
    std::vector<std::string> labels;
    QTabBar* bar = view.GetTabCtrl().GetTabBar();
    for (int i = 0; i < bar->count(); ++i) labels.push_back(FromQString(bar->tabText(i)));
    return labels;
  }
  static int Checked(CTabFormView& view, UINT id) {
    MenuItem item(id);
    EXPECT_TRUE(view.UpdateCommandUI(item));
    return item.checked;
  }

  // A view made by MakeView is a local of the test body and goes before this fixture member. The
  // parent therefore never deletes a view that a unique_ptr still owns.
  QWidget parent_;
};

using Labels = std::vector<std::string>;

TEST_F(TabFormViewTest, ThreePagesOnTheRightWithRecordSearchActive) {
  auto view = MakeView();
  EXPECT_EQ(view->GetSide(), CTabFormView::kSide);
  EXPECT_EQ(Tabs(*view), (Labels{"Record Search", "Fab Options", "CNC Params"}));
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), view->GetRecordSearchPage());
  // The parent is never shown, so isVisible would be false for every page; isVisibleTo asks
  // whether the page would show if the view did.
  EXPECT_TRUE(view->GetRecordSearchPage()->isVisibleTo(view.get()));
  EXPECT_EQ(view->GetRecordSearchIndex(), 0);
  EXPECT_EQ(view->GetOptionsIndex(), 1);
  EXPECT_EQ(view->GetCNCParamsIndex(), 2);
  // The options page is the full form, and every page is a child of the view.
  EXPECT_NE(dynamic_cast<CFullOptionsTabForm*>(view->GetOptionsPage()), nullptr);
  // The list names QWidget* so that the three unrelated form types convert to one common type.
  for (QWidget* page : std::initializer_list<QWidget*>{view->GetRecordSearchPage(), view->GetOptionsPage(),
                                                       view->GetCNCParamsPage()}) {
    EXPECT_EQ(page->parentWidget(), view.get());
  }
  EXPECT_EQ(Checked(*view, CTabFormView::ID_FAB_OPTIONS_PANE), 1);
  EXPECT_EQ(Checked(*view, CTabFormView::ID_CNC_PARAMS_PANE), 1);
  testsupport::SaveGrab(*view, QStringLiteral("tab_form_view"));
}

TEST_F(TabFormViewTest, HiddenPagesComeBackAfterTheTabsPresent) {
  struct Step {
    UINT command;
    Labels tabs;
    const char* active;  // the tab of the page shown
    int fabChecked, cncChecked;
  };
  // Each row starts from the state the row before left. Rows one to three hide, show and hide Fab
  // Options, row four leaves Record Search alone, and the last two bring back CNC Params first and
  // Fab Options second, with the indexes 1 and 2.
  const Step steps[] = {
      {CTabFormView::ID_FAB_OPTIONS_PANE, {"Record Search", "CNC Params"}, "Record Search", 0, 1},
      {CTabFormView::ID_FAB_OPTIONS_PANE, {"Record Search", "CNC Params", "Fab Options"}, "Fab Options", 1, 1},
      {CTabFormView::ID_FAB_OPTIONS_PANE, {"Record Search", "CNC Params"}, "Record Search", 0, 1},
      {CTabFormView::ID_CNC_PARAMS_PANE, {"Record Search"}, "Record Search", 0, 0},
      {CTabFormView::ID_CNC_PARAMS_PANE, {"Record Search", "CNC Params"}, "CNC Params", 0, 1},
      {CTabFormView::ID_FAB_OPTIONS_PANE, {"Record Search", "CNC Params", "Fab Options"}, "Fab Options", 1, 1},
  };
  auto view = MakeView();
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "after " << step.command << " the tabs " << step.tabs.size());
    ASSERT_TRUE(view->ExecuteCommand(step.command));
    EXPECT_EQ(Tabs(*view), step.tabs);
    CTabWndCtrl& tabs = view->GetTabCtrl();
    QWidget* current = tabs.GetCurrentPage();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isVisibleTo(view.get()));
    const int shown = tabs.GetCurSel();
    ASSERT_GE(shown, 0);
    // The active tab is compared by its label because its position changes from step to step.
    EXPECT_EQ(Tabs(*view)[static_cast<std::size_t>(shown)], step.active);
    // The tab bar and the control's list of pages must stay in step: the selected position has to
    // lead to the same page in both.
    EXPECT_EQ(tabs.GetPages()[static_cast<std::size_t>(shown)], current);
    EXPECT_EQ(Checked(*view, CTabFormView::ID_FAB_OPTIONS_PANE), step.fabChecked);
    EXPECT_EQ(Checked(*view, CTabFormView::ID_CNC_PARAMS_PANE), step.cncChecked);
  }
  // A hidden page's window stays, and the other page's stored index is left
  // as it was: only its comparison with "not shown" counts.
  EXPECT_EQ(view->GetCNCParamsIndex(), 1);
  EXPECT_EQ(view->GetOptionsIndex(), 2);
  ASSERT_TRUE(view->ExecuteCommand(CTabFormView::ID_FAB_OPTIONS_PANE));
  EXPECT_EQ(view->GetOptionsIndex(), CTabFormView::kNotShown);
  EXPECT_EQ(view->GetCNCParamsIndex(), 1);
  // Removing the tab does not take the page from the view, so it can be shown again without a new
  // Create.
  EXPECT_EQ(view->GetOptionsPage()->parentWidget(), view.get());
  // "Record Search" has no command.
  EXPECT_FALSE(view->HasCommandHandler(CTabFormView::IDS_RECORD_SEARCH));
}

// What the screen shows of a window: the window system's copy of it, which
// keeps whatever was painted last where nothing paints again.
QImage OnScreen(QWidget& window) {
  // QWidget::grab would paint the widget anew and could not show a leftover, so the pixels are
  // taken from the screen. The conversion gives the images one pixel format.
  return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(TabFormViewTest, HidingTheShownPageLeavesNothingOfItsTabOnTheScreen) {
  auto view = MakeView();
  // The view is now a top-level window, and the unique_ptr is its sole owner.
  view->setParent(nullptr);  // a window of its own, so the screen shows it
  testsupport::ShowAndExpose(*view);
  QTabBar& bar = *view->GetTabCtrl().GetTabBar();
  // The stored index may address a tab here only because no tab has been removed yet, so it still
  // equals the position.
  bar.setCurrentIndex(view->GetCNCParamsIndex());  // the last tab, as the user picks it
  // Gives the event loop time to paint before the screen is read.
  testsupport::RunEventsFor(20);
  const QImage before = OnScreen(*view);
  // tabRect answers in the bar's coordinates and is moved into the view's, which the images use.
  // It is taken before the command, while the tab is still in its old place.
  const QRect cncTab = bar.tabRect(view->GetCNCParamsIndex()).translated(bar.mapTo(view.get(), QPoint(0, 0)));
  ASSERT_TRUE(view->ExecuteCommand(CTabFormView::ID_FAB_OPTIONS_PANE));
  testsupport::RunEventsFor(20);
  const QImage after = OnScreen(*view);
  testsupport::SaveImage(after, QStringLiteral("tab_form_view_fab_options_hidden"));
  // Below the two tabs left, the strip shows the background only.
  const QRect left = bar.tabRect(bar.count() - 1).translated(bar.mapTo(view.get(), QPoint(0, 0)));
  // QRect's bottom is the last row inside the rectangle. If the last tab left ends at row 199 and
  // the old tab at 299, the area starts at 200 and is 100 rows high, ending at 299.
  const QRect below(cncTab.left(), left.bottom() + 1, cncTab.width(), cncTab.bottom() - left.bottom());
  // An empty area would make the two comparisons below meaningless.
  ASSERT_FALSE(below.isEmpty());
  const QColor background = view->GetTabCtrl().palette().color(QPalette::Window);
  // Shows that the area really held part of a tab, as the check after it would otherwise pass on a
  // strip that was blank all along.
  EXPECT_FALSE(testsupport::IsFilledWith(before, below, background)) << "the hidden tab was there before";
  EXPECT_TRUE(testsupport::IsFilledWith(after, below, background)) << "a remnant of the hidden tab";
}

TEST_F(TabFormViewTest, UnappliedEditsOfEitherFormAreReported) {
  auto view = MakeView();
  // A fresh view must report nothing, or the check after typing would prove nothing.
  EXPECT_FALSE(view->HasUnappliedEdits());
  formstest::Type(*view->GetCNCParamsPage(), CCNCParamsForm::IDC_X_ZERO, "12.5");
  EXPECT_TRUE(view->HasUnappliedEdits());
  // A hidden page's edits still count.
  ASSERT_TRUE(view->ExecuteCommand(CTabFormView::ID_CNC_PARAMS_PANE));
  EXPECT_TRUE(view->HasUnappliedEdits());
}

TEST_F(TabFormViewTest, ThePagesGoWithTheViewAndLeaveTheBatchObservers) {
  const int before = controller_->GetBatchObserverCount();
  auto view = MakeView();
  // Makes sure the pages do register as observers; otherwise the equal count after the reset would
  // hold even if none ever had.
  EXPECT_GT(controller_->GetBatchObserverCount(), before);
  view.reset();
  EXPECT_EQ(controller_->GetBatchObserverCount(), before);
  // Changes the batch after the pages are gone: a page still registered would be called through a
  // dangling pointer.
  AddFeet(2);  // no notice reaches a deleted page
  EXPECT_EQ(controller_->GetTotalItems(), 2);
}

TEST_F(TabFormViewTest, TheSitesVariantAddsSitePrefixes) {
  auto view = MakeView<CTabFormViewWithSitesForm>();
  EXPECT_EQ(Tabs(*view), (Labels{"Record Search", "Fab Options", "CNC Params", "Site Prefixes"}));
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), view->GetRecordSearchPage());
  EXPECT_EQ(Checked(*view, CTabFormViewWithSitesForm::ID_SITES_PANE), 1);
  EXPECT_FALSE(view->HasUnappliedEdits());
  ASSERT_TRUE(view->ExecuteCommand(CTabFormViewWithSitesForm::ID_SITES_PANE));
  EXPECT_EQ(Tabs(*view), (Labels{"Record Search", "Fab Options", "CNC Params"}));
  EXPECT_EQ(Checked(*view, CTabFormViewWithSitesForm::ID_SITES_PANE), 0);
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), view->GetRecordSearchPage());
  // Hiding CNC Params while the sites page is hidden too leaves two tabs, so Site Prefixes comes
  // back as the third instead of the fourth.
  ASSERT_TRUE(view->ExecuteCommand(CTabFormViewWithSitesForm::ID_CNC_PARAMS_PANE));
  ASSERT_TRUE(view->ExecuteCommand(CTabFormViewWithSitesForm::ID_SITES_PANE));
  EXPECT_EQ(Tabs(*view), (Labels{"Record Search", "Fab Options", "Site Prefixes"}));
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), view->GetSitesPage());
  // The base's edits still count in the variant.
  formstest::Type(*view->GetCNCParamsPage(), CCNCParamsForm::IDC_X_ZERO, "12.5");
  // The edit was typed into a page whose tab is hidden at this point, and the variant reports it
  // through the base's answer.
  EXPECT_TRUE(view->HasUnappliedEdits());
}

TEST_F(TabFormViewTest, TheBoundaryVariantAddsPerimeters) {
  // Must exist before the view is made, because the message box comes up while MakeView runs and
  // the script is what receives it.
  testsupport::MessageBoxScript script;  // the program's table has no boundary-map database here
  auto view = MakeView<CTabFormViewWithBoundaryForm>();
  formstest::ExpectOneMessage(script, "No Valid Perimeter Database found selected folder ", "Configuration Error", 16);
  EXPECT_EQ(Tabs(*view), (Labels{"Record Search", "Fab Options", "CNC Params", "Perimeters"}));
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), view->GetRecordSearchPage());
  EXPECT_EQ(Checked(*view, CTabFormViewWithBoundaryForm::ID_PERIMETERS_PANE), 1);
  ASSERT_TRUE(view->ExecuteCommand(CTabFormViewWithBoundaryForm::ID_PERIMETERS_PANE));
  EXPECT_EQ(Tabs(*view), (Labels{"Record Search", "Fab Options", "CNC Params"}));
  EXPECT_EQ(Checked(*view, CTabFormViewWithBoundaryForm::ID_PERIMETERS_PANE), 0);
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), view->GetRecordSearchPage());
  // With Fab Options hidden as well, Perimeters returns right after CNC Params, which shows that
  // it is appended and not put back in its old place.
  ASSERT_TRUE(view->ExecuteCommand(CTabFormViewWithBoundaryForm::ID_FAB_OPTIONS_PANE));
  ASSERT_TRUE(view->ExecuteCommand(CTabFormViewWithBoundaryForm::ID_PERIMETERS_PANE));
  EXPECT_EQ(Tabs(*view), (Labels{"Record Search", "CNC Params", "Perimeters"}));
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), view->GetBoundaryPage());
  EXPECT_NE(view->GetBoundaryIndex(), CTabFormView::kNotShown);
}

TEST_F(TabFormViewTest, ThePolicyMakesTheWorkspaceWindows) {
  const CWorkstationVariant policy;
  EXPECT_NE(policy.CreateWorkOrderView(*controller_), nullptr);
  auto options = policy.CreateOptionsTabForm(*controller_);
  EXPECT_NE(dynamic_cast<CFullOptionsTabForm*>(options.get()), nullptr);
  auto view = policy.CreateTabFormView(*controller_);
  ASSERT_NE(view, nullptr);
  // typeid of the dereferenced pointer gives the object's exact class, so either variant would
  // fail here, whereas a dynamic_cast to CTabFormView would accept them.
  EXPECT_EQ(typeid(*view), typeid(CTabFormView));
}

}  // namespace
