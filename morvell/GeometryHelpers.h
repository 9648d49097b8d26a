#pragma once
// Small numeric helpers of the foot geometry.

// The point beside the segment (segment[0], segment[1]) -> (segment[2],
// segment[3]) at distance `offset` from its start, perpendicular to it: a
// positive offset lies on the left of the direction of travel (outside of a
// clockwise outline), a negative one on the right. out receives x and y
// (two doubles). A segment of zero length gives its start point.
void PtOffsetFromCurve(const short segment[4], double offset, double* out);

// value x multiplier / divisor rounded to the nearest whole number (halves
// away from zero); a divisor of 0 gives 0.
long MyMulDiv(long value, int multiplier, double divisor);
