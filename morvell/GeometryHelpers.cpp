/*
 * Finds a point beside a segment and scales a whole number by a ratio, both in double, so that
 * coordinate differences and products do not overflow their integer types.
 */
#include "morvell/GeometryHelpers.h"

#include <cmath>

void PtOffsetFromCurve(const short segment[4], double offset, double* out) {
  const double x0 = segment[0];
  const double y0 = segment[1];
  const double dx = segment[2] - x0;
  const double dy = segment[3] - y0;
  const double length = std::hypot(dx, dy);
  // Without this exit the divisions below would be 0 / 0 and give not-a-number.
  if (length == 0.0) {
    out[0] = x0;
    out[1] = y0;
    return;
  }
  // Left of the direction of travel: the direction turned by +90 degrees.
  out[0] = x0 - dy / length * offset;
  out[1] = y0 + dx / length * offset;
}

long MyMulDiv(long value, int multiplier, double divisor) {
  if (divisor == 0.0) return 0;
  return std::lround(static_cast<double>(value) * multiplier / divisor);
}
