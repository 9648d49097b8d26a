// Point-list helpers and orthogonal landing zones, on small fixtures and on
// the insole outlines of the foot geometry library.
#include "engine/LandingZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/PointListHelpers.h"
#include "engine/TestPoints.h"
#include "morvell/InsoleBoundary.h"

namespace {

using testpoints::Inside;
using testpoints::List2d;
using testpoints::Of;
using testpoints::Points;

TEST(PointListHelpers, ExtentsKeepTheirIndexRules) {
  CPointListExtents empty;
  PointListExtents<CShortPoint2d>(nullptr, 0, empty);
  EXPECT_EQ(empty.maxX, -10000);
  EXPECT_EQ(empty.minX, 10000);
  EXPECT_EQ(empty.minY, 10000);
  EXPECT_EQ(empty.maxY, -10000);
  EXPECT_EQ(empty.maxXIndex, -1);
  EXPECT_EQ(empty.minYIndex, -1);
  EXPECT_FALSE(empty.minXAfterMaxX);

  // X extremes: the last point reaching them; Y extremes: the first.
  const Points points{{5, 0}, {9, 7}, {1, 7}, {9, 0}, {1, 3}};
  CPointListExtents e;
  PointListExtents(points.data(), 5, e);
  EXPECT_EQ(e.maxX, 9);
  EXPECT_EQ(e.maxXIndex, 3);
  EXPECT_EQ(e.minX, 1);
  EXPECT_EQ(e.minXIndex, 4);
  EXPECT_EQ(e.minY, 0);
  EXPECT_EQ(e.minYIndex, 0);
  EXPECT_EQ(e.maxY, 7);
  EXPECT_EQ(e.maxYIndex, 1);
  EXPECT_TRUE(e.minXAfterMaxX);
  CPointListExtents first2;
  PointListExtents(points.data(), 2, first2);
  EXPECT_FALSE(first2.minXAfterMaxX) << "min X at 0, max X at 1";
}

TEST(PointListHelpers, ClippingAtY) {
  struct Case {
    const char* what;
    Points in;
    int y;
    Points out;
  };
  const Points arch{{0, 0}, {10, 50}, {20, 100}, {30, 150}, {40, 100}, {50, 50}, {60, 0}};
  const Case cases[] = {
      {"cut from the line on, closed by the mean X", arch, 100, {{0, 0}, {10, 50}, {30, 100}, {50, 50}, {60, 0}}},
      {"the mean is cut toward zero", {{-11, 0}, {-5, 20}, {0, 0}}, 10, {{-11, 0}, {-5, 10}, {0, 0}}},
      {"never reaches the line", arch, 151, arch},
      {"ends beyond the line", {{0, 0}, {10, 50}, {20, 100}}, 100, {{0, 0}, {10, 50}, {20, 100}}},
      {"starts beyond the line", {{0, 120}, {10, 50}, {20, 0}}, 100, {{0, 120}, {10, 50}, {20, 0}}},
      {"empty", {}, 0, {}},
  };
  for (const Case& c : cases) {
    CShortPointList2d list = List2d(c.in);
    const bool clipped = ClipPointListAtY(list, c.y);
    EXPECT_EQ(Of(list), c.out) << c.what;
    EXPECT_EQ(clipped, c.in != c.out) << c.what;
  }

  // 3-D lists keep the Z of the points they keep; the new point has none.
  CShortPointList3d curve;
  curve.Create(4);
  curve[0] = {0, 0, 7, 1};
  curve[1] = {10, 100, 8, 1};
  curve[2] = {20, 50, 9, 1};
  curve[3] = {30, 0, 6, 1};
  ASSERT_TRUE(ClipPointListAtY(curve, 60));
  ASSERT_EQ(curve.GetCount(), 4);
  EXPECT_EQ(curve[1].x, 10);
  EXPECT_EQ(curve[1].y, 60);
  EXPECT_EQ(curve[1].z, 0);
  EXPECT_EQ(curve[2].z, 9);
}

TEST(PointListHelpers, CopyJoinReverseRotateAndAdd) {
  const CShortPoint2d A{1, 1}, B{2, 2}, C{3, 3}, D{4, 4};
  CShortPointList2d ab = List2d({A, B});
  CShortPointList2d cd = List2d({C, D});
  CShortPointList2d out = List2d({D});
  ConcatPointLists(ab, cd, out);
  EXPECT_EQ(Of(out), (Points{A, B, C, D}));
  ConcatPointLists(out, ab, out);
  EXPECT_EQ(Of(out), (Points{A, B, C, D, A, B}));
  CopyPointList(cd, out);
  EXPECT_EQ(Of(out), (Points{C, D}));
  AppendPointList(out, out);
  EXPECT_EQ(Of(out), (Points{C, D, C, D}));
  ReversePoints(out);
  EXPECT_EQ(Of(out), (Points{D, C, D, C}));
  PrependPoint(ab, C);
  AppendPoint(ab, D);
  EXPECT_EQ(Of(ab), (Points{C, A, B, D}));

  CShortPointList2d abcd = List2d({A, B, C, D});
  RotatePoints(abcd.GetPoints(), 1, 4);
  EXPECT_EQ(Of(abcd), (Points{B, C, D, A}));
  RotatePoints(abcd.GetPoints(), 0, 4);
  RotatePoints(abcd.GetPoints(), 4, 4);
  EXPECT_EQ(Of(abcd), (Points{B, C, D, A}));
  EXPECT_EQ(DistanceSquared(A, D), 18);
  EXPECT_DOUBLE_EQ(Distance(CShortPoint2d{0, 0}, CShortPoint2d{-3, 4}), 5.0);
  EXPECT_EQ(DistanceSquared(CShortPoint2d{-32768, -32768}, CShortPoint2d{32767, 32767}), 2LL * 65535 * 65535);
}

TEST(PointListHelpers, TheNearestPointIsTheLastOfEquals) {
  const Points points{{0, 0}, {10, 0}, {0, 10}, {10, 10}};
  EXPECT_EQ(IndexOfNearest(points.data(), CShortPoint2d{5, 5}, 4), 3);
  EXPECT_EQ(IndexOfNearest(points.data(), CShortPoint2d{5, 0}, 4), 1);
  EXPECT_EQ(IndexOfNearest(points.data(), CShortPoint2d{-1, 11}, 4), 2);
  EXPECT_EQ(IndexOfNearest(points.data(), CShortPoint2d{10, 10}, 1), 0);
}

TEST(PointListHelpers, TakingAPathLength) {
  struct Case {
    const char* what;
    int length;
    int start;
    Points out;
  };
  const Points line{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  const Case cases[] = {
      {"shorter than the first segment", 5, 0, {{0, 0}, {10, 0}}},
      {"the sign does not count", -15, 0, {{0, 0}, {10, 0}, {20, 0}}},
      {"nothing to walk", 0, 1, {{10, 0}}},
      {"wraps once and stops after a full lap", 1000, 0, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 0}}},
      {"wraps from the middle up to the list's size", 1000, 2, {{20, 0}, {30, 0}, {0, 0}, {10, 0}}},
      {"wraps from the last point", 5, 3, {{30, 0}, {0, 0}}},
  };
  const CShortPointList2d list = List2d(line);
  for (const Case& c : cases) {
    CShortPointList2d out;
    TakePathLength(list, out, c.length, c.start);
    EXPECT_EQ(Of(out), c.out) << c.what;
  }
  CShortPointList2d untouched = List2d({{7, 7}});
  TakePathLength(list, untouched, 10, 4);
  EXPECT_EQ(Of(untouched), (Points{{7, 7}})) << "a start past the end does nothing";

  // Each segment (9.9) counts as 9: two of them stay below 19.
  const CShortPointList2d diagonal = List2d({{0, 0}, {7, 7}, {14, 14}, {21, 21}});
  CShortPointList2d out;
  TakePathLength(diagonal, out, 19, 0);
  EXPECT_EQ(out.GetCount(), 4);
}

TEST(LandingZone, ASquaresLandingPointAndZone) {
  // Counter-clockwise, as the trim passes hand their reversed paths over.
  const CShortPointList2d square = List2d({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  CShortPoint2d landing{};
  ASSERT_TRUE((FindLandingPoint<CShortPointList2d, CShortPoint2d, short>(square, landing, 30.0, 0.15, true)));
  // Target (0, 15): nearest is point 0; the segment runs from point 1 to
  // point 0 and the landing point lies 30 beside its start, outside.
  EXPECT_EQ(landing, (CShortPoint2d{100, -30}));

  COrthogonalLandingZone builder;
  std::unique_ptr<CShortPointList2d> zone = builder.Build(square, 30.0, 0.15, true);
  ASSERT_NE(zone, nullptr);
  // P, the path from the point nearest P (point 1), the first stretch of
  // length 30 (two points), that stretch backwards, P.
  EXPECT_EQ(Of(*zone), (Points{{100, -30},
                               {100, 0},
                               {100, 100},
                               {0, 100},
                               {0, 0},
                               {100, 0},
                               {100, 100},
                               {100, 100},
                               {100, 0},
                               {100, -30}}));

  // To the right: target (maximum X, maximum Y x 1.0) is point 2, near the
  // end of the list, so the segment runs from the first point to it:
  // (0, 0) -> (100, 100), and 30 to its left is (-21.2, 21.2).
  ASSERT_TRUE((FindLandingPoint<CShortPointList2d, CShortPoint2d, short>(square, landing, 30.0, 1.0, false)));
  EXPECT_EQ(landing, (CShortPoint2d{-21, 21}));
  // Point 1 is nearest (100, 0): the segment runs from point 2 to it.
  ASSERT_TRUE((FindLandingPoint<CShortPointList2d, CShortPoint2d, short>(square, landing, 10.0, 0.0, false)));
  EXPECT_EQ(landing, (CShortPoint2d{110, 100}));

  EXPECT_EQ(builder.Build(CShortPointList2d(), 30.0, 0.15, true), nullptr);
  const CShortPointList2d single = List2d({{5, 5}});
  std::unique_ptr<CShortPointList2d> dot = builder.Build(single, 30.0, 0.15, true);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(Of(*dot), Points(7, CShortPoint2d{5, 5})) << "a one-point path is not offset";
}

TEST(LandingZone, TrimPathsOfInsoleOutlinesLandOutsideAndHoldNPlusSixPoints) {
  for (short side : {0, 1}) {
    SCOPED_TRACE(side);
    CInsoleBoundary boundary;
    ASSERT_TRUE(boundary.Create(0, 9, side, 4));
    // The trim passes reverse the clockwise outline and close it.
    CShortPointList2d path;
    CopyPointList(*boundary.GetTopCurve(), path);
    ReverseCurve2d(path, true);
    const Points outline = Of(*boundary.GetTopCurve());
    const int n = path.GetCount();

    COrthogonalLandingZone builder;
    for (double factor : {0.15, 1.0}) {
      SCOPED_TRACE(factor);
      const double length = 20.0;  // shorter than any segment (about 40)
      std::unique_ptr<CShortPointList2d> zone = builder.Build(path, length, factor, side == 0);
      ASSERT_NE(zone, nullptr);
      ASSERT_EQ(zone->GetCount(), n + 6);
      const Points z = Of(*zone);
      const CShortPoint2d landing = z.front();
      EXPECT_EQ(z.back(), landing);
      EXPECT_FALSE(Inside(outline, landing.x, landing.y)) << "the tool plunges off the part";
      double nearest = 1e9;
      for (const CShortPoint2d& p : outline) nearest = std::min(nearest, Distance(p, landing));
      EXPECT_LE(nearest, length + 1.5);
      // The path once around from its point nearest the landing point...
      const int start = IndexOfNearest(path.GetPoints(), landing, n);
      for (int i = 0; i < n; ++i) EXPECT_EQ(z[static_cast<std::size_t>(1 + i)], path[(start + i) % n]) << i;
      // ...then two points of overlap and the same two backwards.
      EXPECT_EQ(z[static_cast<std::size_t>(n + 1)], z[1]);
      EXPECT_EQ(z[static_cast<std::size_t>(n + 2)], z[2]);
      EXPECT_EQ(z[static_cast<std::size_t>(n + 3)], z[2]);
      EXPECT_EQ(z[static_cast<std::size_t>(n + 4)], z[1]);
      // Heel landing for 0.15, toe landing for 1.0, on the foot's side.
      CPointListExtents e;
      PointListExtents(outline.data(), static_cast<int>(outline.size()), e);
      if (factor < 0.5) {
        EXPECT_LT(landing.y, e.maxY / 2);
      } else {
        EXPECT_GT(landing.y, e.maxY / 2);
      }
    }

    // A longer overlap walks on along the path.
    std::unique_ptr<CShortPointList2d> longer = builder.Build(path, 1.3 * 90.0, 0.15, side == 0);
    ASSERT_NE(longer, nullptr);
    EXPECT_GT(longer->GetCount(), n + 6);
    EXPECT_EQ((*longer)[0], (*longer)[longer->GetCount() - 1]);
  }
}

}  // namespace
