/*
 * Checks the conversion with a table of halves, near halves, range ends, overflow and NaN.
 */
#include "kabrin/Lengths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Lengths, DoubleToTenthsOfMMRoundsHalfAwayFromZeroAndSaturates) {
  struct Case {
    double mm;
    short tenths;
  };
  // 3276.7 mm is exactly the upper end, 32767 tenths; 5000.0 mm would be 50000 and is held there.
  const Case cases[] = {
      {1.6, 16},     {0.05, 1},      {-0.05, -1},        {0.04, 0},          {-2.55, -26},
      {2.549, 25},   {0.0, 0},       {3276.7, 32767},    {5000.0, 32767},    {-3276.8, -32768},
      {-1e9, -32768}, {NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToTenthsOfMM(c.mm), c.tenths) << c.mm;
}

}  // namespace
