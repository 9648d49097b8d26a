/*
 * Scales, rounds and then clamps a length, so that the final cast sees only values a short can
 * hold.
 */
#include "kabrin/Lengths.h"

#include <cmath>
#include <limits>

short DoubleToTenthsOfMM(double mm) {
  const double tenths = std::round(mm * 10.0);  // halves go away from zero
  // NaN fails both range comparisons below and would otherwise reach the cast.
  if (std::isnan(tenths)) return 0;
  if (tenths >= std::numeric_limits<short>::max()) return std::numeric_limits<short>::max();
  if (tenths <= std::numeric_limits<short>::min()) return std::numeric_limits<short>::min();
  return static_cast<short>(tenths);
}
