/*
 * Derives the half count from the odd one, so both round alike: 21 gives 11.
 */
#include "engine/nctext/GridCounts.h"

#include <cmath>

int OddGridCount(double extent, double step) { return 2 * static_cast<int>(extent / step + 0.5) + 1; }

int HalfGridCount(double extent, double step) {
  const float half = static_cast<float>(OddGridCount(extent, step)) * 0.5f;
  return static_cast<int>(std::ceil(half));
}
