/*
 * Checks the divider arithmetic without a window, then the drag outline with real widgets. The
 * fractions are set first and ReCalcAll turns them into rectangles, which the hit tests use.
 * Moving a grabbed bar changes its fraction only, so the rectangles keep their old place until the
 * next ReCalcAll.
 */
#include <gtest/gtest.h>

#include "controls/pannet/Dividers.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"

namespace {

// The rectangles passed to Set are empty because ReCalcAll computes them. A height of 200 puts the
// tops at 50, 100 and 150.
CDividers ThreeBars() {
  CDividers bars(3);
  bars.Set(0, 0.25f, CRect());
  bars.Set(1, 0.5f, CRect());
  bars.Set(2, 0.75f, CRect());
  bars.ReCalcAll(400, 200);
  return bars;
}

TEST(Dividers, BarsLieAtTheirFractionsOfTheClientHeight) {
  const CDividers bars = ThreeBars();
  EXPECT_EQ(bars.Get(0), CRect(0, 50, 400, 53));
  EXPECT_EQ(bars.Get(1), CRect(0, 100, 400, 103));
  EXPECT_EQ(bars.Get(2), CRect(0, 150, 400, 153));
  EXPECT_EQ(bars.Get(3), CRect());
  EXPECT_EQ(bars.Get(-1), CRect());
}

TEST(Dividers, AGrabbedBarMovesOnlyBetweenItsNeighbours) {
  CDividers bars = ThreeBars();
  const CSize client(400, 200);
  EXPECT_EQ(bars.Grab(CPoint(10, 101)), 1);
  EXPECT_TRUE(bars.IsGrabbed());
  EXPECT_FALSE(bars.ReCalcCurrent(CPoint(10, 40), client));   // 0.2: not above 0.25
  EXPECT_FALSE(bars.ReCalcCurrent(CPoint(10, 150), client));  // 0.75: not below 0.75
  EXPECT_EQ(bars.GetFraction(1), 0.5f);
  // 120 of 200 is 0.6, strictly between 0.25 and 0.75.
  EXPECT_TRUE(bars.ReCalcCurrent(CPoint(10, 120), client));
  EXPECT_EQ(bars.GetFraction(1), 0.6f);
  EXPECT_EQ(bars.Get(1), CRect(0, 100, 400, 103));  // the owner recomputes
  // A zero client extent gives no fraction.
  EXPECT_FALSE(bars.ReCalcCurrent(CPoint(10, 120), CSize(400, 0)));
  // Zero divided by zero is not a number, while 120 divided by zero above is infinite; both must
  // be refused.
  EXPECT_FALSE(bars.ReCalcCurrent(CPoint(10, 0), CSize(400, 0)));
  // The first bar has no lower bound.
  bars.Release();
  EXPECT_EQ(bars.Grab(CPoint(0, 51)), 0);
  // -20 of 200 gives -0.1: a point above the client is accepted for the first bar.
  EXPECT_TRUE(bars.ReCalcCurrent(CPoint(0, -20), client));
  EXPECT_EQ(bars.GetFraction(0), -0.1f);

  bars.Release();
  // y 70 lies between the rectangles of bars 0 and 1, at 50 to 53 and 100 to 103.
  EXPECT_EQ(bars.Grab(CPoint(10, 70)), -1);
  EXPECT_FALSE(bars.IsGrabbed());
  EXPECT_FALSE(bars.ReCalcCurrent(CPoint(10, 120), client));
  EXPECT_TRUE(bars.Contains(CPoint(399, 152)));
  // The right edge, x 400, is outside the bar, while 399 is its last column.
  EXPECT_FALSE(bars.Contains(CPoint(400, 152)));
}

TEST(Dividers, RedistributingSpacesTheBarsEvenly) {
  CDividers bars(3);
  bars.RedistributeEvenly();
  EXPECT_EQ(bars.GetSize(), 0);
  bars.Set(0, 0.1f, CRect());
  bars.Set(1, 0.2f, CRect());
  bars.Set(2, 0.3f, CRect());
  bars.RedistributeEvenly();
  EXPECT_EQ(bars.GetFraction(0), 0.25f);
  EXPECT_EQ(bars.GetFraction(1), 0.5f);
  EXPECT_EQ(bars.GetFraction(2), 0.75f);
  bars.RemoveLast();
  EXPECT_EQ(bars.GetSize(), 2);
}

TEST(Dividers, VerticalBarsRunFromTheMarginAcrossTheWidth) {
  CVerticalDividers bars(3);
  bars.SetMargin(10);
  bars.Set(0, 0.5f, CRect());
  bars.ReCalcAll(300, 100);
  EXPECT_EQ(bars.Get(0), CRect(150, 10, 153, 100));
  EXPECT_EQ(bars.Grab(CPoint(151, 50)), 0);
  // 60 of 300 is 0.2; the y of the point plays no part.
  EXPECT_TRUE(bars.ReCalcCurrent(CPoint(60, 50), CSize(300, 100)));
  EXPECT_EQ(bars.GetFraction(0), 0.2f);
}

TEST(Dividers, TheDraggedOutlineIsDrawnOnTheMainWindow) {
  QWidget main;
  main.resize(500, 400);
  QWidget pane(&main);
  pane.setGeometry(20, 30, 200, 300);
  testsupport::ShowAndExpose(main);
  // Global state, which the last line of the test resets because main is a local variable.
  SetMainWindow(&main);

  CDividers bars(3);
  bars.Set(0, 0.5f, CRect());
  bars.ReCalcAll(200, 300);
  CRect rect = bars.Get(0);
  CPoint point(5, 100);
  bars.DrawDragRect(pane, point, rect, nullptr);
  // The pane lies at (20, 30) in the main window, so (5, 100) becomes (25, 130). The rectangle
  // takes only the 130 and keeps its left edge at 0.
  EXPECT_EQ(point, CPoint(25, 130));
  EXPECT_EQ(rect, CRect(0, 130, 200, 133));
  QWidget* outline = GetDragOutline(main);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->geometry(), QRect(0, 130, 200, 3));

  CVerticalDividers columns(3);
  columns.Set(0, 0.5f, CRect());
  columns.ReCalcAll(200, 300);
  CRect column = columns.Get(0);
  CPoint across(40, 10);
  columns.DrawDragRect(pane, across, column, nullptr);
  // Here only x follows: 40 plus the pane's 20 gives 60, and the top stays 0.
  EXPECT_EQ(column, CRect(60, 0, 63, 300));
  EXPECT_EQ(GetDragOutline(main)->geometry(), QRect(60, 0, 3, 300));
  // No new rectangle means that the last outline is removed and none is drawn.
  DrawDragRect(main, nullptr, &column);
  EXPECT_EQ(GetDragOutline(main), nullptr);
  SetMainWindow(nullptr);
}

}  // namespace
