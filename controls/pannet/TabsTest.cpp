/*
 * Drives the tab view, its tab control and the form view through real Qt widgets. Most cases share
 * a fixture whose view is created inside a plain window: Create makes the tab control, then calls
 * back into InstallTabPages, which creates the pages as children of the view and lists them in the
 * control. The test view owns its pages and the control keeps only guarded pointers, so cases can
 * remove, delete or move pages out and check what is left. Expected page rectangles come from the
 * control's own AdjustRect, so they do not depend on the tab height of the style in use.
 */
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "controls/pannet/BaseTabFormView.h"
#include "controls/pannet/TabCtrlView.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "testsupport/WidgetImages.h"

namespace {

// A page: a form coloured so that a picture shows which one is up.
class ColouredPage : public CBaseTabFormView {
 public:
  explicit ColouredPage(QColor color) : CBaseTabFormView(100) {
    // Qt fills a child widget with its palette's Window colour only when auto fill is on.
    setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
  }
};

// A view with three pages, as the workstation's tab view builds them; the
// pages belong to the view's owner (the test).
class ThreePageView : public CTabCtrlView {
 public:
  explicit ThreePageView(int side = 1) : CTabCtrlView(side) {
    for (QColor color : {QColor(255, 200, 200), QColor(200, 255, 200), QColor(200, 200, 255)}) {
      pages.push_back(std::make_unique<ColouredPage>(color));
    }
  }
  // Deleting a page nulls the control's guarded pointers, so the base destructor, which runs
  // afterwards, has no page left to detach.
  ~ThreePageView() override {
    // The pages go before the view's window, as the workstation's view deletes them.
    pages.clear();
  }

  std::vector<std::unique_ptr<ColouredPage>> pages;
  std::vector<int> indexes;

 protected:
  // Runs inside Create, after the tab control exists; for a refused side it is not called at all.
  void InstallTabPages() override {
    const char* labels[] = {"Record Search", nullptr, "CNC Params"};
    for (size_t i = 0; i < pages.size(); ++i) {
      // The page needs its parent before it is activated, since FitChild skips a page without one.
      pages[i]->Create(this);
      indexes.push_back(GetTabCtrl().AddWnd(*pages[i], labels[i]));
    }
    // The control is still 0 x 0 here, so this only makes page 0 current; the Resize at the end of
    // the view's Create fits and shows it.
    if (GetNumTabPages() > 0) GetTabCtrl().ActivateWindow(0);
  }
};

struct TabsTest : testing::Test {
  void SetUp() override {
    window.resize(420, 300);
    ASSERT_TRUE(view->Create(&window, CRect(0, 0, 420, 300)));
    // isVisible is true only when all ancestors are shown too, so the visibility checks need the
    // window up.
    testsupport::ShowAndExpose(window);
  }
  // The view is both a child of the window and held by a unique_ptr, so it must go before the
  // window, whose destructor deletes its remaining children. Where a case has already reset it,
  // this does nothing.
  void TearDown() override { view.reset(); }

  QWidget& Page(int i) { return *view->pages[static_cast<size_t>(i)]; }
  QTabBar& Tabs() { return *view->GetTabCtrl().GetTabBar(); }

  QWidget window;
  std::unique_ptr<ThreePageView> view = std::make_unique<ThreePageView>();
};

TEST_F(TabsTest, PagesAreAddedInOrderAndTheFirstIsShownInTheDisplayArea) {
  EXPECT_EQ(view->indexes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Tabs().tabText(1), QString());
  EXPECT_EQ(Tabs().tabText(2), QStringLiteral("CNC Params"));
  // A view made without a side has its tabs on top.
  EXPECT_EQ(Tabs().shape(), QTabBar::RoundedNorth);
  EXPECT_EQ(Tabs().y(), 0);
  // The other pages are made visible but empty until activated.
  EXPECT_TRUE(Page(0).isVisible());
  EXPECT_TRUE(Page(1).geometry().isEmpty());
  const CRect display = view->GetTabCtrl().AdjustRect(CRect(0, 0, 420, 300));
  EXPECT_EQ(FromQRect(Page(0).geometry()), display);
  // The display area starts below the strip plus the 2-pixel margin: a strip 24 high gives a top
  // of 26.
  EXPECT_GE(display.top, Tabs().height());
  // The page windows are children of the view, not of the tab control.
  EXPECT_EQ(Page(0).parentWidget(), view.get());
  EXPECT_EQ(view->GetTabCtrl().GetID(), static_cast<UINT>(reinterpret_cast<uintptr_t>(&view->GetTabCtrl())));
  testsupport::SaveGrab(window, QStringLiteral("pannet_tabs_top"));
}

TEST_F(TabsTest, ActivationOutsideThePagesChangesNothing) {
  CTabWndCtrl& tabs = view->GetTabCtrl();
  // With three pages the valid indexes are 0 to 2, so 3 is the first one past the end.
  for (int index : {5, 3, -1}) {
    EXPECT_FALSE(tabs.ActivateWindow(index)) << index;
    EXPECT_TRUE(Page(0).isVisible());
    EXPECT_EQ(tabs.GetCurrentPage(), &Page(0));
  }
  QWidget stranger;
  EXPECT_FALSE(tabs.ActivateWindow(&stranger));
  EXPECT_FALSE(tabs.RemoveWindow(&stranger));
  // Activation by page selects the tab with signals blocked and then shows the page; activation by
  // index would leave the selected tab alone.
  EXPECT_TRUE(view->ActivateChildWnd(&Page(2)));
  EXPECT_EQ(tabs.GetCurSel(), 2);
  EXPECT_TRUE(Page(2).isVisible());
  EXPECT_FALSE(Page(0).isVisible());
}

TEST_F(TabsTest, ClickingATabShowsItsPageAndHidesThePrevious) {
  QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(1).center());
  EXPECT_TRUE(Page(1).isVisible());
  EXPECT_FALSE(Page(0).isVisible());
  const CPoint onTab = ClientToScreen(Tabs(), FromQPoint(Tabs().tabRect(2).center()));
  EXPECT_EQ(view->TabHit(onTab), 2);
  // The point lies in the display area, away from the strip, where the tab bar finds no tab.
  EXPECT_EQ(view->TabHit(ClientToScreen(*view, CPoint(200, 200))), -1);
  testsupport::SaveGrab(window, QStringLiteral("pannet_tabs_second_page"));
}

TEST_F(TabsTest, ARemovedShownPageStaysUpUntilTheNextActivation) {
  CTabWndCtrl& tabs = view->GetTabCtrl();
  ASSERT_TRUE(view->ActivateChildWnd(&Page(1)));
  ASSERT_TRUE(view->RemoveChildWnd(&Page(1)));
  EXPECT_EQ(view->GetNumTabPages(), 2);
  EXPECT_EQ(tabs.GetItemCount(), 2);
  EXPECT_TRUE(Page(1).isVisible());
  EXPECT_EQ(tabs.GetCurrentPage(), &Page(1));
  // The first removal took the page off the list, so it is no longer found, although it is still
  // current.
  EXPECT_FALSE(view->RemoveChildWnd(&Page(1)));
  // A click on the tab the control now shows as selected brings its page up.
  QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(Tabs().currentIndex()).center());
  EXPECT_FALSE(Page(1).isVisible());
  // With the middle page gone, tab 0 stands for page 0 and tab 1 for page 2.
  EXPECT_EQ(tabs.GetCurrentPage(), &Page(Tabs().currentIndex() == 0 ? 0 : 2));
}

TEST_F(TabsTest, AShownPageRemovedAndDeletedIsNeverTouchedAgain) {
  ASSERT_TRUE(view->ActivateChildWnd(&Page(2)));
  ASSERT_TRUE(view->RemoveChildWnd(&Page(2)));
  // Deleting the page nulls the control's current pointer, so the next activation has nothing to
  // hide.
  view->pages[2].reset();
  EXPECT_EQ(view->GetTabCtrl().GetCurrentPage(), nullptr);
  EXPECT_TRUE(view->GetTabCtrl().ActivateWindow(0));
  EXPECT_TRUE(Page(0).isVisible());
  view->GetTabCtrl().Resize(300, 200);
  EXPECT_EQ(FromQRect(Page(0).geometry()), view->GetTabCtrl().AdjustRect(CRect(0, 0, 300, 200)));
}

TEST_F(TabsTest, ResizingTheViewRefitsTheShownPage) {
  window.resize(500, 360);
  // The window has no layout, so the view is resized by hand; its resize event passes the size on
  // to the control, which refits the current page.
  view->resize(500, 360);
  EXPECT_EQ(FromQRect(Page(0).geometry()), view->GetTabCtrl().AdjustRect(CRect(0, 0, 500, 360)));
}

TEST_F(TabsTest, TheViewLetsGoOfThePagesItDoesNotOwn) {
  // With the pages moved out, the test view's destructor clears an empty list and the base
  // destructor has to detach them. Otherwise Qt would delete them as children and the unique_ptrs
  // would delete them again.
  std::vector<std::unique_ptr<ColouredPage>> pages = std::move(view->pages);
  view.reset();
  for (const auto& page : pages) EXPECT_EQ(page->parentWidget(), nullptr);
}

TEST(TabSides, EachSidePutsTheTabsThereAndOthersAreRefused) {
  struct Case {
    int side;
    QTabBar::Shape shape;
    DWORD style;
  };
  for (const Case& c : {Case{1, QTabBar::RoundedNorth, 0x54004040}, Case{2, QTabBar::RoundedSouth, 0x54004042},
                        Case{3, QTabBar::RoundedWest, 0x540040C0}, Case{4, QTabBar::RoundedEast, 0x540040C2}}) {
    QWidget window;
    window.resize(300, 200);
    ThreePageView view(c.side);
    ASSERT_TRUE(view.Create(&window, CRect(0, 0, 300, 200)));
    EXPECT_EQ(view.GetTabCtrl().GetTabBar()->shape(), c.shape) << c.side;
    EXPECT_EQ(view.GetTabCtrl().GetStyle(), c.style) << c.side;
    const CRect display = FromQRect(view.pages[0]->geometry());
    const QRect strip = view.GetTabCtrl().GetTabBar()->geometry();
    EXPECT_FALSE(ToQRect(display).intersects(strip)) << c.side;
    if (c.side == 4) {
      testsupport::ShowAndExpose(window);
      testsupport::SaveGrab(window, QStringLiteral("pannet_tabs_right"));
    }
    view.pages.clear();
  }
  QWidget window;
  // Side 7 fails before InstallTabPages is reached, so no page is listed.
  ThreePageView view(7);
  EXPECT_FALSE(view.Create(&window));
  EXPECT_FALSE(view.GetTabCtrl().IsCreated());
  EXPECT_EQ(view.GetNumTabPages(), 0);
}

constexpr StringTableEntry kTooltips[] = {{1012, "Last name of the customer"}};

TEST(TabForm, TooltipsAreTheStringsNumberedLikeTheControls) {
  const CStringTableRegistration strings(kTooltips);
  QWidget window;
  window.resize(300, 200);
  CBaseTabFormView form(133);
  ASSERT_TRUE(form.Create(&window));
  EXPECT_EQ(GetControlId(form), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(form.GetStyle(), 0x50800000u);
  form.setGeometry(0, 0, 300, 200);
  form.EnableToolTips();
  // The form owns the edits as their Qt parent.
  auto* named = new QLineEdit(&form);
  named->setGeometry(10, 10, 100, 20);
  SetControlId(*named, 1012);
  auto* highOnly = new QLineEdit(&form);
  highOnly->setGeometry(10, 50, 100, 20);
  // The low 16 bits of 0x20000 are 0, so this id names no string.
  SetControlId(*highOnly, 0x20000);
  testsupport::ShowAndExpose(window);

  // Sends the tooltip event straight to the form, so no mouse hover or delay is involved.
  const auto ask = [&](QWidget& control) {
    const QPoint at = control.geometry().center();
    QHelpEvent event(QEvent::ToolTip, at, form.mapToGlobal(at));
    QCoreApplication::sendEvent(&form, &event);
    return std::make_pair(event.isAccepted(), ToQString(form.ToolTipTextAt(at)));
  };
  EXPECT_EQ(ask(*named), std::make_pair(true, QStringLiteral("Last name of the customer")));
  EXPECT_EQ(ask(*highOnly), std::make_pair(false, QString()));
  form.EnableToolTips(false);
  EXPECT_FALSE(ask(*named).first);

  // The handler names the string by the low 16 bits of the control id.
  NMTTDISPINFO request;
  // 0x10000 + 1012 is 66548, whose low 16 bits are 1012 again.
  EXPECT_EQ(form.HandleToolTip(&request, 0x10000 + 1012), 1);
  EXPECT_EQ(request.resourceId, 1012u);
  EXPECT_TRUE(request.fromResources);
  NMTTDISPINFO unnamed;
  EXPECT_EQ(form.HandleToolTip(&unnamed, 0x30000), 0);
  EXPECT_FALSE(unnamed.fromResources);
  // Requests that do not name their control's window are not answered.
  NMTTDISPINFO byId;
  byId.tool = named;
  EXPECT_EQ(form.ToolTipHandler(0, &byId, nullptr), 0);
  QToolTip::hideText();
}

TEST(TabForm, ResizeStretchesAChildToTheClientWidthLessTwoEdges) {
  CBaseTabFormView form(133);
  form.resize(400, 300);
  QWidget child(&form);
  child.setGeometry(30, 40, 100, 20);
  CRect before;
  // The left edge moves from 30 to 10 and the width becomes 400 - 10 - 4 = 386; top and height
  // stay. The old rectangle comes back in before.
  form.Resize(child, before, 400, 0, 10, 0);
  EXPECT_EQ(before, CRect(30, 40, 130, 60));
  EXPECT_EQ(child.geometry(), QRect(10, 40, 386, 20));
}

}  // namespace
