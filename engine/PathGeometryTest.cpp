// Path geometry: vectors and Bezier values, offsets of segments and closed
// curves (on the insole outlines of the foot geometry library), reversing,
// thinning, joining, projecting onto a height grid and smoothing heights.
#include "engine/PathGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/PointListHelpers.h"
#include "engine/TestPoints.h"
#include "mill/Mill.h"
#include "mill/MillData.h"
#include "mill/TestMillHardware.h"
#include "morvell/InsoleBoundary.h"

namespace {

using testpoints::Inside;
using testpoints::List2d;

std::vector<CShortPoint2d> Points(const CShortPointList2d& list) { return testpoints::Of(list); }

TEST(PathGeometry, VectorsAndBezierValues) {
  const double control[] = {3.0, 10.0, -4.0, 8.0};
  double work[4];
  EXPECT_DOUBLE_EQ(BezierPoint(control, work, 4, 0.0), 3.0);
  EXPECT_DOUBLE_EQ(BezierPoint(control, work, 4, 1.0), 8.0);
  // (1-t)^3 3 + 3 (1-t)^2 t 10 + 3 (1-t) t^2 (-4) + t^3 8 at t = 0.5
  EXPECT_DOUBLE_EQ(BezierPoint(control, work, 4, 0.5), (3.0 + 30.0 - 12.0 + 8.0) / 8.0);
  EXPECT_DOUBLE_EQ(work[0], (3.0 + 30.0 - 12.0 + 8.0) / 8.0);
  EXPECT_DOUBLE_EQ(BezierPoint(control, work, 1, 0.7), 3.0);

  const double a[3] = {1.0, 2.0, 3.0};
  const double b[3] = {4.0, 6.0, 3.0};
  double out[3];
  Difference(out, a, b);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{3.0, 4.0, 0.0}));
  EXPECT_DOUBLE_EQ(Distance(a, b), 5.0);
  PointAlong(a, 2.0, b, out);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{9.0, 14.0, 9.0}));
  const double x[3] = {1.0, 0.0, 0.0};
  const double y[3] = {0.0, 1.0, 0.0};
  Cross(out, x, y);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{0.0, 0.0, 1.0}));
  Cross(out, y, x);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{0.0, 0.0, -1.0}));
  const double d[3] = {3.0, 0.0, 4.0};
  Normalize(d, out);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{0.6, 0.0, 0.8}));
  const double zero[3] = {0.0, 0.0, 0.0};
  out[0] = out[1] = out[2] = 7.0;
  Normalize(zero, out);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{0.0, 0.0, 0.0}));
}

TEST(PathGeometry, ASegmentPointMovesToTheRightOfTravelAndAZeroSegmentStays) {
  struct Case {
    short segment[4];
    double distance;
    double x, y;
  };
  const Case cases[] = {
      {{0, 0, 10, 0}, 5.0, 0.0, -5.0},    // east: right is south
      {{0, 0, 0, 10}, 5.0, 5.0, 0.0},     // north: right is east
      {{2, 3, 2, -7}, -4.0, 6.0, 3.0},    // south, negative: left is east
      {{0, 0, 3, 4}, 10.0, 8.0, -6.0},    // unit normal (0.8, -0.6)
      {{7, -9, 7, -9}, 25.0, 7.0, -9.0},  // no direction: no offset
  };
  for (const Case& c : cases) {
    double out[3] = {1, 1, 1};
    OffsetSegmentPoint(c.segment, c.distance, out);
    EXPECT_DOUBLE_EQ(out[0], c.x) << c.segment[2];
    EXPECT_DOUBLE_EQ(out[1], c.y) << c.segment[2];
    EXPECT_DOUBLE_EQ(out[2], 0.0);
  }
}

TEST(PathGeometry, NearestVertexReverseJoinAndThin) {
  CShortPointList3d list;
  list.Create(4);
  list[0] = {0, 0, 0, 0};
  list[1] = {10, 0, 5, 0};
  list[2] = {0, 10, 0, 0};
  list[3] = {10, 0, 9, 0};
  EXPECT_EQ(NearestVertexIndex(CShortPoint3d{5, 5, 0, 0}, list), 0) << "the first of equals wins";
  EXPECT_EQ(NearestVertexIndex(CShortPoint3d{10, 1, 0, 0}, list), 1) << "Z does not count";
  list.SetCount(1);
  EXPECT_EQ(NearestVertexIndex(CShortPoint3d{100, 100, 0, 0}, list), 0);

  const CShortPoint2d A{1, 1}, B{2, 2}, C{3, 3}, D{4, 4};
  CShortPointList2d abcd = List2d({A, B, C, D});
  ReverseCurve2d(abcd, false);
  EXPECT_EQ(Points(abcd), (std::vector<CShortPoint2d>{A, D, C, B}));
  abcd = List2d({A, B, C, D});
  ReverseCurve2d(abcd, true);
  EXPECT_EQ(Points(abcd), (std::vector<CShortPoint2d>{A, D, C, B, A}));

  CShortPointList2d ab = List2d({A, B});
  CShortPointList2d cd = List2d({C, D});
  JoinPointLists(cd, ab);
  EXPECT_EQ(Points(ab), (std::vector<CShortPoint2d>{A, B, C, D}));
  JoinPointLists(cd, cd);
  EXPECT_EQ(Points(cd), (std::vector<CShortPoint2d>{C, D, C, D})) << "joined with itself it doubles";

  // Points 5 apart along X: thinning at 12 keeps every third from the first.
  std::vector<CShortPoint2d> line;
  for (short i = 0; i < 10; ++i) line.push_back({static_cast<short>(5 * i), 0});
  CShortPointList2d thin = List2d(line);
  ThinCurve(thin, 0);
  EXPECT_EQ(thin.GetCount(), 10);
  ThinCurve(thin, 12);
  EXPECT_EQ(Points(thin), (std::vector<CShortPoint2d>{{0, 0}, {15, 0}, {30, 0}, {45, 0}}));
  // The distance is cut to an integer before the comparison: 7.9 counts as 7.
  CShortPointList2d diagonal = List2d({{0, 0}, {5, 6}, {10, 12}});
  ThinCurve(diagonal, 8);
  EXPECT_EQ(Points(diagonal), (std::vector<CShortPoint2d>{{0, 0}, {10, 12}}));
  CShortPointList2d two = List2d({{0, 0}, {1, 0}});
  ThinCurve(two, 100);
  EXPECT_EQ(two.GetCount(), 2);
}

TEST(PathGeometry, AClosedSquareOffsetsToAClosedCurveInsideIt) {
  // Clockwise (X right, Y up) in the outline frame, first point repeated.
  const CShortPointList2d square = List2d({{600, 0}, {600, 100}, {700, 100}, {700, 0}, {600, 0}});
  std::unique_ptr<CShortPointList2d> inward = OffsetCurve2d(square, 10);
  ASSERT_NE(inward, nullptr);
  EXPECT_EQ(Points(*inward), (std::vector<CShortPoint2d>{{100, 10}, {0, 90}, {90, 100}, {100, 10}, {100, 10}}));

  std::unique_ptr<CShortPointList3d> outward = OffsetCurve3d(square, -10);
  ASSERT_NE(outward, nullptr);
  ASSERT_EQ(outward->GetCount(), 5);
  const short expected[5][2] = {{100, -10}, {0, 110}, {110, 100}, {100, -10}, {100, -10}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ((*outward)[i].x, expected[i][0]) << i;
    EXPECT_EQ((*outward)[i].y, expected[i][1]) << i;
    EXPECT_EQ((*outward)[i].z, 0) << i;
  }

  // An open curve takes its last point as the back point; results are cut
  // toward zero after the frame shift.
  const CShortPointList2d open = List2d({{600, 0}, {603, 4}, {605, 9}});
  std::unique_ptr<CShortPointList2d> offset = OffsetCurve2d(open, 5);
  ASSERT_NE(offset, nullptr);
  // (605, 9) -> (600, 0): unit normal (-9, 5) / 10.2956 -> (600.629..., 11.428...)
  // (603, 4) -> (605, 9): unit normal (5, -2) / 5.3852 -> (607.642..., 2.143...)
  EXPECT_EQ(Points(*offset), (std::vector<CShortPoint2d>{{0, 11}, {7, 2}, {0, 11}}));

  EXPECT_EQ(OffsetCurve2d(List2d({{1, 1}, {2, 2}}), 5), nullptr);
  EXPECT_EQ(OffsetCurve3d(List2d({}), 5), nullptr);
}

TEST(PathGeometry, TheBackPointLooksAtMostNinePointsBack) {
  // Eleven closing copies of the first point: the search stops nine points
  // back on a copy, a segment of zero length, so point 0 is not moved.
  std::vector<CShortPoint2d> points{{600, 0}, {600, 100}, {700, 100}};
  for (int i = 0; i < 11; ++i) points.push_back({600, 0});
  std::unique_ptr<CShortPointList2d> offset = OffsetCurve2d(List2d(points), 10);
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ((*offset)[0], (CShortPoint2d{0, 0}));
  EXPECT_EQ((*offset)[offset->GetCount() - 1], (CShortPoint2d{0, 0}));
}

TEST(PathGeometry, InsoleOutlinesOffsetInsideForPositiveAndOutsideForNegativeDistances) {
  for (short side : {0, 1}) {
    SCOPED_TRACE(side);
    CInsoleBoundary boundary;
    ASSERT_TRUE(boundary.Create(0, 9, side, 4));
    const std::vector<CShortPoint2d> outline = Points(*boundary.GetTopCurve());
    std::unique_ptr<CShortPointList2d> inside = OffsetInsoleTopCurve(boundary, 50, 0);
    std::unique_ptr<CShortPointList2d> outside = OffsetInsoleTopCurve(boundary, -50, 0);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    const int n = static_cast<int>(outline.size());
    ASSERT_EQ(inside->GetCount(), n);
    EXPECT_EQ((*inside)[0], (*inside)[n - 1]);
    for (int i = 1; i <= n - 2; ++i) {
      const CShortPoint2d& p = outline[static_cast<std::size_t>(i)];
      // Back in the outline frame, each point lies 50 tenths from its vertex
      // (give or take the cut to whole tenths) on the stated side.
      const double ix = (*inside)[i].x + 600.0, iy = (*inside)[i].y;
      const double ox = (*outside)[i].x + 600.0, oy = (*outside)[i].y;
      EXPECT_NEAR(std::hypot(ix - p.x, iy - p.y), 50.0, 1.5) << i;
      EXPECT_NEAR(std::hypot(ox - p.x, oy - p.y), 50.0, 1.5) << i;
      EXPECT_TRUE(Inside(outline, ix, iy)) << i;
      EXPECT_FALSE(Inside(outline, ox, oy)) << i;
    }
    // The outline was not thinned (minDistance 0).
    EXPECT_EQ(boundary.GetTopCurve()->GetCount(), n);
  }
}

TEST(PathGeometry, InsoleOffsetsThinTheBoundaryCurveInPlace) {
  CInsoleBoundary boundary;
  ASSERT_TRUE(boundary.Create(1, 10, 0, 1));  // points about 1 mm apart
  const int before = boundary.GetTopCurve()->GetCount();
  std::unique_ptr<CShortPointList2d> top = OffsetInsoleTopCurve(boundary, 30, 25);
  const CShortPointList2d& thinned = *boundary.GetTopCurve();
  ASSERT_NE(top, nullptr);
  EXPECT_LT(thinned.GetCount(), before);
  EXPECT_EQ(top->GetCount(), thinned.GetCount());
  for (int i = 1; i < thinned.GetCount(); ++i) EXPECT_GE(static_cast<int>(Distance(thinned[i - 1], thinned[i])), 25);

  std::unique_ptr<CShortPointList2d> bottom = OffsetInsoleBottomCurve(boundary, 30, 25);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->GetCount(), boundary.GetBottomCurve()->GetCount());

  const std::unique_ptr<CShortPointList3d> atHeight[] = {OffsetInsoleTopCurve3d(boundary, 30, 77),
                                                         OffsetInsoleBottomCurve3d(boundary, 30, 77)};
  for (const auto& offset3d : atHeight) {
    ASSERT_NE(offset3d, nullptr);
    for (int i = 0; i < offset3d->GetCount(); ++i) EXPECT_EQ((*offset3d)[i].z, 77);
  }
  std::unique_ptr<CShortPointList3d> top3d = OffsetInsoleTopCurve3d(boundary, 30, 0);
  for (int i = 0; i < top3d->GetCount(); ++i) {
    EXPECT_EQ((*top3d)[i].x, (*top)[i].x);
    EXPECT_EQ((*top3d)[i].y, (*top)[i].y);
  }
}

// A grid whose height is a known plane, so projected heights can be checked.
class PlaneGrid : public CMillData {
 public:
  explicit PlaneGrid(CMill& mill) : CMillData(mill, 10, 9, -1) {}
  short At(short x, short y) override { return static_cast<short>(x + 2 * y); }
};

TEST(PathGeometry, ProjectingAnOutlineOntoTheGrid) {
  CMill mill(new CTestMillHardware(), true);
  PlaneGrid grid(mill);
  CShortPointList3d curve;
  curve.Create(3);
  curve[0] = {600, 0, 99, 0};
  curve[1] = {610, 200, 99, 0};
  curve[2] = {700, 300, 99, 0};
  CShortPointList3d out;
  ASSERT_TRUE(ProjectCurveOntoGrid(grid, curve, 0, 5, 250.0, out));
  ASSERT_EQ(out.GetCount(), 4);
  const short expected[4][3] = {{0, 0, 5}, {10, 200, 415}, {100, 250, 605}, {0, 0, 5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i].x, expected[i][0]) << i;
    EXPECT_EQ(out[i].y, expected[i][1]) << i;
    EXPECT_EQ(out[i].z, expected[i][2]) << i;
  }

  // With a distance each point is its segment's start moved to the right;
  // the last segment runs back to the first point. Projected in place.
  ASSERT_TRUE(ProjectCurveOntoGrid(grid, curve, 10, 0, 10000.0, curve));
  ASSERT_EQ(curve.GetCount(), 4);
  // (600,0)->(610,200): normal (200,-10)/200.25 -> (609.987, -0.499)
  EXPECT_EQ(curve[0].x, 9);
  EXPECT_EQ(curve[0].y, 0);
  EXPECT_EQ(curve[0].z, 9);
  // (700,300)->(600,0): normal (-300,100)/316.23 -> (690.513, 303.162)
  EXPECT_EQ(curve[2].x, 90);
  EXPECT_EQ(curve[2].y, 303);
  EXPECT_EQ(curve[2].z, 90 + 606);

  CShortPointList3d empty;
  EXPECT_FALSE(ProjectCurveOntoGrid(grid, empty, 0, 0, 10000.0, out));
}

TEST(PathGeometry, SmoothingSamplesOneBezierCurveOfAllHeights) {
  CShortPointList3d curve;
  curve.Create(4);
  const short heights[] = {0, 10, 20, 30};
  for (int i = 0; i < 4; ++i) curve[i] = {static_cast<short>(i), 0, heights[i], 0};
  // Evenly spaced control values give the line 30 t, sampled at 1/4, 2/4, 3/4.
  SmoothCurveZ(curve);
  EXPECT_EQ(curve[0].z, 8);  // 7.5 rounds up
  EXPECT_EQ(curve[1].z, 15);
  EXPECT_EQ(curve[2].z, 23);
  EXPECT_EQ(curve[3].z, 30) << "the last height stays";

  // A spike is spread out; the ends pull toward their neighbours.
  CShortPointList3d spike;
  spike.Create(5);
  const short spiky[] = {0, 0, 100, 0, 0};
  for (int i = 0; i < 5; ++i) spike[i].z = spiky[i];
  SmoothCurveZ(spike);
  // 6 t^2 (1-t)^2 x 100 at t = 0.2, 0.4, 0.6, 0.8
  EXPECT_EQ(spike[0].z, 15);
  EXPECT_EQ(spike[1].z, 35);
  EXPECT_EQ(spike[2].z, 35);
  EXPECT_EQ(spike[3].z, 15);
  EXPECT_EQ(spike[4].z, 0);

  CShortPointList3d pair;
  pair.Create(2);
  pair[0].z = 5;
  pair[1].z = 50;
  SmoothCurveZ(pair);
  EXPECT_EQ(pair[0].z, 5);
}

}  // namespace
