/*
 * Checks the collapsible containers and their positioners on real Qt widgets by comparing
 * rectangles, visibility and call logs. Form supplies a 300 by 400 owner, and Band joins a header
 * and some windows on it to one container. The tests drive a container through its header
 * (ExpandToggle, CollapseToggle), directly, or through a controller, then read positions in the
 * owner's coordinates. PaintCounter and RecordingContainer make painting, notification and
 * deletion observable. Expected positions rest on the default margin of 16, which is static and so
 * shared by the containers; a test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "controls/foldane/ContainerHeaders.h"
#include "controls/foldane/WidgetContainers.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"

namespace {

using namespace foldane::CollapsibleNamespace;
using foldane::CTogglingStaticContainerHeader;

// A child window that counts its paintings.
class PaintCounter : public QWidget {
 public:
  explicit PaintCounter(QWidget* parent) : QWidget(parent) {}
  // Counts paint events that were delivered, not requested: Qt merges several update requests into
  // one event, so one step here can stand for many changes.
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override { ++paints; }
};

// Right and bottom are exclusive, so CRect(10, 50, 110, 80) gives a widget 100 wide and 30 high. A
// new child reports isHidden() until it or its parent is shown, which lets the tests see whether a
// container or positioner showed it.
PaintCounter* MakeWindow(QWidget& owner, const CRect& rect) {
  auto* window = new PaintCounter(&owner);  // owned by the form
  window->setGeometry(ToQRect(rect));
  return window;
}

// A form of collapsible bands: a header and windows below it per band.
struct Band {
  // The title keeps a pointer to the container in the same object, so a Band must stay where it
  // was built. The owner has to outlive it: the title is a child of the owner but not allocated on
  // its own, and Qt would delete it if the owner went first.
  Band(QWidget& owner, const CRect& header, std::vector<CRect> windows) : container(owner), title(&owner) {
    title.InitializeWithText("Band");
    title.setGeometry(ToQRect(header));
    title.SetContainer(&container);
    for (const CRect& rect : windows) {
      members.push_back(MakeWindow(owner, rect));
      container.Insert(*members.back());
    }
  }
  CRect Rect() {
    CRect rect;
    container.GetRect(rect);
    return rect;
  }
  // Declared before the title so that it is destroyed after it; the title points here.
  CCollapsibleContainer container;
  CTogglingStaticContainerHeader title;
  std::vector<QWidget*> members;  // owned by the form
};

struct Form : testing::Test {
  // The stretching and pinning tests compute their right edges from this width of 300.
  void SetUp() override { owner.resize(300, 400); }
  QWidget owner;
};

TEST_F(Form, ACollapsibleContainerReachesDownToItsLastWindowOnlyWhileExpanded) {
  Band band(owner, CRect(10, 20, 110, 40), {CRect(10, 50, 110, 80), CRect(10, 90, 110, 120)});
  EXPECT_TRUE(band.container.IsCollapsed());
  EXPECT_EQ(band.Rect(), CRect(10, 20, 110, 40));
  // Goes through the header rather than calling Expand, so the header's toggled state and the
  // container's state change together; the next two checks hold both to it.
  band.container.ExpandToggle();  // through the header
  EXPECT_TRUE(band.title.IsToggled());
  EXPECT_FALSE(band.container.IsCollapsed());
  // Left, top and right come from the header; the bottom moves from the header's 40 to the last
  // window's 120.
  EXPECT_EQ(band.Rect(), CRect(10, 20, 110, 120));
  band.container.CollapseToggle();
  EXPECT_FALSE(band.title.IsToggled());
  EXPECT_EQ(band.Rect(), CRect(10, 20, 110, 40));

  // Without an owner (or a header) the rectangle is left as it was.
  CCollapsibleContainer alone;
  CRect rect(1, 2, 3, 4);
  alone.GetRect(rect);
  EXPECT_EQ(rect, CRect(1, 2, 3, 4));
  EXPECT_EQ(alone.GetClassNameA(), "CCollapsibleContainer");
  EXPECT_EQ(CBaseWidgetContainer().GetClassNameA(), "CBaseWidgetContainer");
}

TEST_F(Form, CollapsingABandClosesUpTheBandsBelowAndTheFormRepaintsOnce) {
  Band first(owner, CRect(10, 20, 110, 40), {CRect(10, 50, 110, 80), CRect(10, 90, 110, 120)});
  Band second(owner, CRect(10, 136, 110, 156), {CRect(10, 166, 110, 196)});
  // The link is what carries a change in the first band on to the second; nothing else connects
  // the two.
  first.container.SetNext(&second.container);
  testsupport::ShowAndExpose(owner);
  first.container.ExpandToggle();
  second.container.ExpandToggle();
  // Lets the paintings caused by showing and expanding finish, so the count taken below is a
  // stable starting point.
  testsupport::RunEventsFor(20);
  auto* moved = static_cast<PaintCounter*>(second.members[0]);
  const int paints = moved->paints;

  // The first band now ends at its header's bottom, 40, so the second header goes from 136 to 40 +
  // 16 = 56. That offset of -80 also takes the window from 166 to 86.
  first.container.CollapseToggle();
  // The second band's header follows the first header's bottom + 16, its
  // window by the same offset.
  EXPECT_EQ(GetRectInParent(second.title), CRect(10, 56, 110, 76));
  EXPECT_EQ(GetRectInParent(*moved), CRect(10, 86, 110, 116));
  EXPECT_FALSE(first.members[0]->isVisible());
  EXPECT_TRUE(moved->isVisible());
  EXPECT_TRUE(second.title.isVisible());
  EXPECT_EQ(moved->paints, paints);  // nothing painted within the change
  // Updates have to be enabled again when the collapse returns, or the form would stay unpainted
  // from then on.
  EXPECT_TRUE(owner.updatesEnabled());
  testsupport::RunEventsFor(20);
  // Exactly one more painting shows that the moves were gathered into a single repaint.
  EXPECT_EQ(moved->paints, paints + 1);

  // The way back uses the last window's bottom: 120 + 16 = 136, the place the second header
  // started from, so a collapse and an expansion cancel out.
  first.container.ExpandToggle();
  EXPECT_EQ(GetRectInParent(second.title), CRect(10, 136, 110, 156));
  EXPECT_EQ(GetRectInParent(*moved), CRect(10, 166, 110, 196));
  EXPECT_TRUE(first.members[0]->isVisible());
}

// A container that records what reaches it.
class RecordingContainer : public CBaseWidgetContainer {
 public:
  // The log is held by reference and is written even by the destructor, so it must be declared
  // before the container or its controller.
  RecordingContainer(QWidget& owner, std::string name, std::vector<std::string>& log)
      : CBaseWidgetContainer(owner), name_(std::move(name)), log_(log) {}
  ~RecordingContainer() override { log_.push_back("delete " + name_); }
  void NotifyChange(CAbstractWidgetContainer* changed) override {
    log_.push_back("notify " + name_);
    // Recording comes before the base call, so an entry keeps its place ahead of whatever the base
    // class sets off.
    CBaseWidgetContainer::NotifyChange(changed);
  }
  void Resize(int cx, int cy) override {
    log_.push_back("resize " + name_);
    CBaseWidgetContainer::Resize(cx, cy);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST_F(Form, AnEmptyBandNotifiesNobodyWhenItCollapses) {
  std::vector<std::string> log;
  CCollapsibleContainer empty(owner);
  CTogglingStaticContainerHeader header(&owner);
  header.InitializeWithText("Empty");
  header.SetContainer(&empty);
  RecordingContainer below(owner, "below", log);
  empty.SetNext(&below);
  // The band starts collapsed and holds no windows, so this call has nothing to close up and the
  // log must stay empty. The Expand that follows does notify, exactly once.
  empty.Collapse();
  EXPECT_TRUE(log.empty());
  empty.Expand();
  EXPECT_EQ(log, std::vector<std::string>{"notify below"});
}

TEST_F(Form, TheControllerOwnsItsContainersAndIgnoresIndexesOutOfRange) {
  std::vector<std::string> log;
  {
    CWidgetContainerController controller;
    EXPECT_TRUE(controller.IsEmpty());
    // Add answers the index of the new container, which is what Expand and Collapse take later.
    // The controller deletes what it is given, so the containers are made with new and the test
    // never deletes them.
    EXPECT_EQ(controller.Add(new RecordingContainer(owner, "a", log)), 0);
    EXPECT_EQ(controller.Add(new RecordingContainer(owner, "b", log)), 1);
    auto* band = new CCollapsibleContainer(owner);
    CTogglingStaticContainerHeader header(&owner);
    header.InitializeWithText("Band");
    header.SetContainer(band);
    EXPECT_EQ(controller.Add(band), 2);
    EXPECT_EQ(controller.GetCount(), 3);
    EXPECT_EQ(controller.GetContainer(5), nullptr);
    // With three containers, index 5 is out of range; the call must return without effect, and the
    // band at index 2 stays collapsed.
    controller.Expand(5);
    controller.Collapse(5);
    EXPECT_TRUE(band->IsCollapsed());
    controller.Expand(2);
    EXPECT_FALSE(band->IsCollapsed());
    EXPECT_TRUE(header.IsToggled());
    controller.CollapseEach();
    EXPECT_TRUE(band->IsCollapsed());
    // Drops whatever was logged so far, so that only the resize order is compared.
    log.clear();
    controller.ResizeEach(300, 400);
    // The containers are resized from the last added to the first. The band lies at index 2 but
    // records nothing, so it does not appear.
    EXPECT_EQ(log, (std::vector<std::string>{"resize b", "resize a"}));
    log.clear();
    controller.Flush();
    EXPECT_TRUE(controller.IsEmpty());
  }
  // Compared after the controller is gone: one entry per container proves that Flush and the
  // controller's destructor together delete each one once, last added first.
  EXPECT_EQ(log, (std::vector<std::string>{"delete b", "delete a"}));
}

TEST_F(Form, ABaseContainerFollowsTheBandAboveWithItsSpacingAndSortsByBottom) {
  Band above(owner, CRect(10, 20, 110, 40), {CRect(10, 50, 110, 80)});
  above.container.ExpandToggle();
  CBaseWidgetContainer base(owner);
  EXPECT_EQ(base.GetSpacing(), 4);
  EXPECT_EQ(CBaseWidgetContainer().GetSpacing(), 4);  // made without an owner too
  QWidget* lower = MakeWindow(owner, CRect(10, 160, 60, 180));
  QWidget* upper = MakeWindow(owner, CRect(70, 150, 120, 170));
  // Inserted second although it ends higher (170 against 180), so Sort has to swap the two. The
  // order matters because the first window sets the offset for the rest.
  base.Insert(*lower);
  base.Insert(*upper);
  base.Sort();
  CRect last;
  base.GetRect(last);
  EXPECT_EQ(last, CRect(10, 160, 60, 180));  // the lowest bottom comes last
  // The band above ends at 80, so the first window's top becomes 100. It was 150, hence an offset
  // of -50, which takes the lower window from 160 to 110.
  base.NotifyChange(&above.container);
  // The first window (upper) to 80 + 16 + 4, the other by the same offset.
  EXPECT_EQ(GetRectInParent(*upper), CRect(70, 100, 120, 120));
  EXPECT_EQ(GetRectInParent(*lower), CRect(10, 110, 60, 130));
  EXPECT_FALSE(upper->isHidden());
  EXPECT_FALSE(lower->isHidden());
  // A null container gives no position to follow, so the windows must stay where they are.
  base.NotifyChange(nullptr);
  EXPECT_EQ(GetRectInParent(*upper), CRect(70, 100, 120, 120));

  // Arrays of windows and of positioners are appended in order.
  QWidget* windows[] = {MakeWindow(owner, CRect(0, 300, 10, 310)), nullptr};
  CAbstractWidgetPositioner* positioners[] = {new CWndStretchToBottomRight(*MakeWindow(owner, CRect(0, 320, 5, 325)))};
  base.Insert(windows, 2);
  base.Insert(positioners, 1);
  // Two windows from before, one from the array and one positioner make four; the null entry in
  // the array is skipped.
  EXPECT_EQ(base.GetCount(), 4);
  base.GetRect(last);
  EXPECT_EQ(last, CRect(0, 320, 5, 325));

  CCollapsibleContainer none;
  CRect untouched(1, 1, 2, 2);
  CAbstractWidgetContainer::SetMargin(30);
  EXPECT_EQ(CAbstractWidgetContainer::GetMargin(), 30);
  // Puts the static margin back to 16, which the positions in other tests depend on.
  CAbstractWidgetContainer::SetMargin(16);
  none.GetRect(untouched);
  EXPECT_EQ(untouched, CRect(1, 1, 2, 2));
}

TEST_F(Form, PositionersPlaceTheirWindowsAgainstTheOwnersEdges) {
  CCollapsibleContainer band(owner);
  CTogglingStaticContainerHeader header(&owner);
  header.InitializeWithText("Band");
  header.SetContainer(&band);

  struct Case {
    const char* name;
    std::function<CAbstractWidgetPositioner*(QWidget&)> make;
    CRect start;
    int dy;
    CRect afterReposition;
  };
  // Worked from the owner's 300 by 400. INT_MAX acts as a margin of 4, giving a right edge of 296,
  // while 10 gives 290. The pinned window keeps its width of 50, so its left becomes 296 - 50 =
  // 246. The last case fills up to the owner's corner, and dy moves only its top, from 10 to 30.
  const Case cases[] = {
      {"plain", [](QWidget& w) { return new CWndPositioner(w); }, CRect(10, 10, 60, 30), 15, CRect(10, 25, 60, 45)},
      {"stretch, margin INT_MAX", [&](QWidget& w) { return new CWndStretchToRight(w, band, INT_MAX); },
       CRect(10, 10, 60, 30), 5, CRect(10, 15, 296, 35)},
      {"stretch, margin 10", [&](QWidget& w) { return new CWndStretchToRight(w, band, 10); }, CRect(10, 10, 60, 30), 5,
       CRect(10, 15, 290, 35)},
      {"pin", [&](QWidget& w) { return new CPinToRightEdge(w, band); }, CRect(10, 10, 60, 30), -5,
       CRect(246, 5, 296, 25)},
      {"bottom right", [](QWidget& w) { return new CWndStretchToBottomRight(w); }, CRect(10, 10, 60, 30), 20,
       CRect(10, 30, 300, 400)},
  };
  for (const Case& c : cases) {
    QWidget* window = MakeWindow(owner, c.start);
    // The positioner belongs to the test and goes at the end of the pass; its window stays with
    // the owner.
    std::unique_ptr<CAbstractWidgetPositioner> positioner(c.make(*window));
    positioner->Reposition(owner, c.dy);
    CRect rect;
    positioner->GetRect(owner, rect);
    EXPECT_EQ(rect, c.afterReposition) << c.name;
    EXPECT_TRUE(window->isHidden()) << c.name;  // the band is collapsed
  }

  // Expanded, the right-edge positioners show their windows; a resize
  // stretches to the new width.
  band.ExpandToggle();
  QWidget* window = MakeWindow(owner, CRect(10, 10, 60, 30));
  CWndStretchToRight stretch(*window, band, 10);
  // The right edge comes from the width passed in, 250 - 10 = 240, not from the owner's present
  // 300. The height of 0 leaves the window's height alone.
  stretch.Resize(owner, 250, 0);
  EXPECT_EQ(GetRectInParent(*window), CRect(10, 10, 240, 30));
  EXPECT_FALSE(window->isHidden());

  // Beside a 20-pixel-high anchor at top 100, a 14-pixel-high window sits at
  // y = 100 + 20 - 10 - 7 - 2.
  QWidget* anchor = MakeWindow(owner, CRect(10, 100, 60, 120));
  QWidget* label = MakeWindow(owner, CRect(0, 0, 40, 14));
  // Construction alone places the label: its left is the anchor's right edge, 60, and it keeps its
  // size of 40 by 14.
  CLayoutToRightOf beside(*label, *anchor, &owner);
  EXPECT_EQ(GetRectInParent(*label), CRect(60, 101, 100, 115));

  // A positioner whose window is gone does nothing.
  QWidget* gone = MakeWindow(owner, CRect(0, 0, 10, 10));
  CWndPositioner orphan(*gone);
  delete gone;
  // There is nothing to compare here; the calls pass if they return without touching the deleted
  // widget.
  orphan.Reposition(owner, 5);
  orphan.Show();
}

}  // namespace
