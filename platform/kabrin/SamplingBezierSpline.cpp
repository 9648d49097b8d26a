/*
 * Smooths an integer array in place in one pass, without a copy.
 */
#include "kabrin/SamplingBezierSpline.h"

#include <cmath>
#include <cstdint>

void CSamplingBezierSpline::CreateSpline(int* values, int n) {
  if (values == nullptr || n < 3) return;
  int64_t before = values[0];
  for (int i = 1; i < n - 1; ++i) {
    const int64_t here = values[i];
    const double smoothed = static_cast<double>(before + 4 * here + values[i + 1]) / 6.0;
    values[i] = static_cast<int>(std::lround(smoothed));
    // values[i] is already overwritten, so the next step needs its original from here.
    before = here;
  }
}
