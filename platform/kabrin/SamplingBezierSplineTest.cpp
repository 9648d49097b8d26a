#include "kabrin/SamplingBezierSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SamplingBezierSplineTest, SmoothsInnerValuesFromTheOriginals) {
  struct Case {
    std::vector<int> in;
    std::vector<int> out;
  };
  const Case cases[] = {
      {{10, 10, 10, 10}, {10, 10, 10, 10}},        // flat stays flat
      {{0, 0, 60, 0, 0}, {0, 10, 40, 10, 0}},      // a spike spreads, computed from the originals
      {{0, 6, 12, 18}, {0, 6, 12, 18}},            // a straight ramp is kept
      {{-6, 0, -6}, {-6, -2, -6}},                 // negative values round to nearest
      {{0, 1, 0}, {0, 1, 0}},                      // 4/6 rounds up
      {{5, 9}, {5, 9}},                            // too short: unchanged
  };
  for (const Case& c : cases) {
    std::vector<int> v = c.in;
    CSamplingBezierSpline::CreateSpline(v.data(), static_cast<int>(v.size()));
    EXPECT_EQ(v, c.out);
  }
  CSamplingBezierSpline::CreateSpline(nullptr, 5);  // no crash
}

TEST(SamplingBezierSplineTest, LargeValuesDoNotOverflow) {
  std::vector<int> v = {2000000000, 2000000000, 2000000000};
  CSamplingBezierSpline::CreateSpline(v.data(), 3);
  EXPECT_EQ(v[1], 2000000000);
}

}  // namespace
