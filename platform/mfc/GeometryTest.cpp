/*
 * Pins down the rectangle arithmetic with worked coordinates: half-open edges, moves and resizes,
 * and intersection or union with empty operands.
 */
#include <gtest/gtest.h>

#include "mfc/Geometry.h"

namespace {

TEST(Geometry, RectangleEdgesAreHalfOpen) {
  const CRect rect(10, 20, 110, 70);
  EXPECT_EQ(rect.Width(), 100);
  EXPECT_EQ(rect.Height(), 50);
  EXPECT_EQ(rect.CenterPoint(), CPoint(60, 45));
  EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(rect.PtInRect(CPoint(110, 20)));
  EXPECT_FALSE(rect.PtInRect(CPoint(10, 70)));
  // Zero width makes it empty, yet its coordinates are not all zero, so it is not null.
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
}

TEST(Geometry, MovingAndResizingKeepTheOtherValues) {
  CRect rect(10, 20, 110, 70);
  // Each edge moves inward by 5, so the width falls from 100 to 90.
  rect.DeflateRect(5, 5);
  EXPECT_EQ(rect, CRect(15, 25, 105, 65));
  rect.MoveToXY(0, 0);
  EXPECT_EQ(rect, CRect(0, 0, 90, 40));
  rect.OffsetRect(CSize(3, -2));
  EXPECT_EQ(rect, CRect(3, -2, 93, 38));
  CRect flipped(50, 40, 10, 0);
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(10, 0, 50, 40));
}

TEST(Geometry, IntersectionAndUnionIgnoreEmptyParts) {
  CRect result;
  EXPECT_TRUE(result.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
  EXPECT_EQ(result, CRect(5, 5, 10, 10));
  // The two only touch at x = 10: left and right both become 10, and the zero width resets the
  // result to null.
  EXPECT_FALSE(result.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
  EXPECT_TRUE(result.IsRectNull());
  EXPECT_TRUE(result.UnionRect(CRect(0, 0, 0, 0), CRect(5, 5, 20, 20)));
  EXPECT_EQ(result, CRect(5, 5, 20, 20));
  EXPECT_TRUE(result.UnionRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
  EXPECT_EQ(result, CRect(0, 0, 20, 20));
}

}  // namespace
