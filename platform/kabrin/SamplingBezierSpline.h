#pragma once
// Smoothing of a sequence of integer samples along a cubic B-spline (a chain
// of cubic Bezier pieces) whose control points are the samples.

class CSamplingBezierSpline {
 public:
  // Replaces each inner value by the spline's value at its knot,
  // (v[i-1] + 4 v[i] + v[i+1]) / 6 rounded to the nearest integer, computed
  // from the original values; the first and last values stay. Fewer than
  // three values, or a null array, are left as they are.
  static void CreateSpline(int* values, int n);
};
