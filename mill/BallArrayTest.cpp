#include "mill/BallArray.h"

#include <gtest/gtest.h>

namespace {

TEST(BallArray, InterpolatesBetweenCellsAndContinuesFlatBeyondThem) {
  // 3 rows (X) of 4 columns (Y), spacing 10, origin at row 1, column 1.
  const short grid[] = {10, 10, 10, 10, 20, 20, 20, 20, 40, 40, 60, 80};
  CBallArray a;
  EXPECT_TRUE(a.IsEmpty());
  a.Create(grid, 3, 4, 10, 1, 1);
  EXPECT_EQ(a.GetRowCount(), 3);
  const struct {
    short x, y, z;
  } cases[] = {
      {0, 0, 20},      // the origin cell
      {-10, -10, 10},  // a cell's own coordinates
      {-5, 0, 15},     // halfway between a row of 10s and the row of 20s
      {10, 10, 60},
      {10, 15, 70},    // between columns
      {5, 15, 45},
      {30, 20, 80},    // beyond the last row and column: flat
      {200, 200, 80},
      {-40, -40, 10},  // beyond the first row and column: flat, never extrapolated
      {-32768, 15, 10},
      {-15, 15, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(a.GetInterpolatedZ(c.x, c.y), c.z) << c.x << "," << c.y;
  EXPECT_EQ(a.GetSafeInterpolatedZ(-40, 5), a.GetInterpolatedZ(-40, 5));
  short** rows = a.GetRows();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows[2][3], 80);
}

TEST(BallArray, InterpolationReadsOnlyTheComputedCells) {
  const short grid[] = {10, 10, 999, 20, 20, 999, 999, 999, 999};
  CBallArray a;
  a.Create(grid, 3, 3, 10, 0, 0);
  a.LimitInterpolation(2, 2);
  EXPECT_EQ(a.GetInterpolatedZ(10, 10), 20);
  EXPECT_EQ(a.GetInterpolatedZ(15, 15), 20);
  EXPECT_EQ(a.GetInterpolatedZ(25, 5), 20);
  EXPECT_EQ(a.GetRows()[2][2], 999) << "the copy keeps every cell";
}

TEST(BallArray, FlushAndRecreate) {
  const short grid[] = {1, 2, 3, 4};
  CBallArray a;
  a.Create(grid, 2, 2, 10, 0, 0);
  a.Flush();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetRows(), nullptr);
  a.Flush();
  a.Create(grid, 1, 4, 20, 0, 0);
  EXPECT_EQ(a.GetColumnCount(), 4);
  EXPECT_EQ(a.GetInterpolatedZ(0, 30), 2);  // halfway between 2 and 3, truncated
}

}  // namespace
