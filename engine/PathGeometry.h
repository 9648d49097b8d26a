#pragma once
// Free functions on the engine's paths: Bezier evaluation, small 3-vector
// arithmetic, the nearest vertex, joining, reversing and thinning curves,
// the normal offset of outline curves (trim paths around an insole), the
// projection of an outline onto the milling height grid and the smoothing of
// a curve's heights.
//
// Points are 16-bit tenths of a millimetre; vectors are three doubles.
// Outlines are closed and ordered from the heel; the foot and insole
// outlines lie in the outline frame, 600 tenths beside the grid frame in X,
// so every offset result moves by -600 in X when it becomes int16 points
// again (cut toward zero).
//
// Offsets: a positive distance moves a point to the right of the direction
// of travel. A segment of zero length has no direction: its start point is
// offset by 0.

#include <memory>

#include "morvell/PointLists.h"

class CInsoleBoundary;
class CMillData;

// X distance between the outline frame and the grid frame, tenths.
constexpr double kOutlineFrameX = 600.0;

// The value at t of the Bezier curve of n control values (de Casteljau in
// work, which must hold n values; work[0] ends as the result). With n < 2
// the first value (0 without values).
double BezierPoint(const double control[], double work[], int n, double t);
// out = p + t x d.
void PointAlong(const double p[3], double t, const double d[3], double out[3]);
// out = b - a.
void Difference(double out[3], const double a[3], const double b[3]);
// out = a x b.
void Cross(double out[3], const double a[3], const double b[3]);
double Distance(const double a[3], const double b[3]);
// v / |v|; the zero vector when the length is not above 0.
void Normalize(const double v[3], double out[3]);

// b becomes b followed by a (a may be b itself: the curve doubles).
void JoinPointLists(const CShortPointList2d& a, CShortPointList2d& b);
// The index of the point nearest p in X and Y (the first of equals); 0 for
// fewer than 2 points.
int NearestVertexIndex(const CShortPoint3d& p, const CShortPointList3d& list);
// Keeps the first point and reverses the others; with close the first point
// is appended once more.
void ReverseCurve2d(CShortPointList2d& list, bool close);
// The start of the segment (x0, y0) -> (x1, y1) moved by distance along the
// unit normal (dy, -dx): out = (x, y, 0).
void OffsetSegmentPoint(const short segment[4], double distance, double out[3]);

// The closed offset of a curve: point 0 from the segment (back point, p0),
// where the back point is the last point that differs from p0 (at most
// nine points back, never before p1), point i from the segment (p(i),
// p(i + 1)), the last point repeating point 0. Null for fewer than 3 points.
std::unique_ptr<CShortPointList2d> OffsetCurve2d(const CShortPointList2d& curve, short distance);
// The same as a 3-D list with every Z 0.
std::unique_ptr<CShortPointList3d> OffsetCurve3d(const CShortPointList2d& curve, short distance);

// out := n + 1 points over the grid: for each curve point the start of its
// segment to the next point (the last to the first) offset by distance,
// X - 600, Y capped at yCap, Z the grid's height there + zAdd; the last point
// repeats the first. False for an empty curve.
bool ProjectCurveOntoGrid(CMillData& grid, const CShortPointList3d& curve, short distance, short zAdd, double yCap,
                          CShortPointList3d& out);
// The heights become the Bezier curve of all n heights sampled at t = (i +
// 1) / n for i = 0 .. n - 2, rounded (+ 0.5, cut); the last height stays.
// Nothing for fewer than 3 points.
void SmoothCurveZ(CShortPointList3d& curve);
// Keeps p0 and each later point whose distance from the last kept point,
// cut to an integer, is at least minDistance. Nothing for fewer than 3
// points.
void ThinCurve(CShortPointList2d& curve, short minDistance);

// The boundary's bottom or top curve, thinned in place when minDistance is
// not 0, offset with OffsetCurve2d. Null for fewer than 3 points.
std::unique_ptr<CShortPointList2d> OffsetInsoleBottomCurve(CInsoleBoundary& boundary, short distance,
                                                           short minDistance);
std::unique_ptr<CShortPointList2d> OffsetInsoleTopCurve(CInsoleBoundary& boundary, short distance, short minDistance);
// OffsetCurve3d of the bottom or top curve with every Z set to z.
std::unique_ptr<CShortPointList3d> OffsetInsoleBottomCurve3d(CInsoleBoundary& boundary, short distance, short z);
std::unique_ptr<CShortPointList3d> OffsetInsoleTopCurve3d(CInsoleBoundary& boundary, short distance, short z);
