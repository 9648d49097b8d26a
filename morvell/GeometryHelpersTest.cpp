/*
 * Checks the side and distance of the offset point and the rounding of the scaled quotient against
 * values worked out by hand.
 */
#include "morvell/GeometryHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryHelpers, OffsetPointLiesLeftOfTravelForPositiveOffset) {
  const short up[4] = {100, 100, 100, 300};  // travelling +Y: left is -X
  double out[2] = {0, 0};
  PtOffsetFromCurve(up, 30.0, out);
  EXPECT_DOUBLE_EQ(out[0], 70.0);
  EXPECT_DOUBLE_EQ(out[1], 100.0);
  PtOffsetFromCurve(up, -30.0, out);
  EXPECT_DOUBLE_EQ(out[0], 130.0);
  // The segment is 50 long with direction (0.6, 0.8); turned left that is (-0.8, 0.6), and times
  // 10 it gives (-8, 6).
  const short diagonal[4] = {0, 0, 30, 40};
  PtOffsetFromCurve(diagonal, 10.0, out);
  EXPECT_DOUBLE_EQ(out[0], -8.0);
  EXPECT_DOUBLE_EQ(out[1], 6.0);
  const short point[4] = {5, 7, 5, 7};
  PtOffsetFromCurve(point, 10.0, out);
  EXPECT_DOUBLE_EQ(out[0], 5.0);
  EXPECT_DOUBLE_EQ(out[1], 7.0);
}

TEST(GeometryHelpers, MulDivRoundsToNearest) {
  EXPECT_EQ(MyMulDiv(10, 3, 4.0), 8);    // 7.5 rounds away from zero
  EXPECT_EQ(MyMulDiv(-10, 3, 4.0), -8);
  // The product is 100000000, whose third, 33333333.33, rounds down.
  EXPECT_EQ(MyMulDiv(100000, 1000, 3.0), 33333333);
  EXPECT_EQ(MyMulDiv(5, 5, 0.0), 0);
}

}  // namespace
