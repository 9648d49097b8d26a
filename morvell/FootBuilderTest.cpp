/*
 * Exercises the foot model with synthetic scans, a stored record and a surface given by a formula.
 * Most expectations are not fixed numbers: extents are recomputed from the top curve, and heights
 * or lengths are compared between two models or two realisations. Some tests switch realisations
 * on one foot, so the order of the calls decides which outline and surface the next expectation
 * sees.
 */
#include "morvell/FootBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "morvell/TestStoredFeet.h"
#include "morvell/TestSyntheticFeet.h"
#include "recorddb/Foot.h"

namespace {

using testsupport::SyntheticScan;

TEST(FootBuilder, SideIsExactlyZeroOrOne) {
  // The values 2 and -1 show that a non-zero side is folded to 1 and not stored as given.
  for (short side : {0, 1, 2, -1}) {
    CFootBuilder foot(SyntheticScan(side, 9, 0));
    EXPECT_EQ(foot.GetLeftRight(), side == 0 ? 0 : 1);
  }
}

TEST(FootBuilder, ExtentsCoverTheOutlineOnTheRightSides) {
  for (short side : {0, 1}) {
    for (short size : {3, 9, 17}) {
      CFootBuilder foot(SyntheticScan(side, size, 1));
      const CShortPointList3d& top = *foot.GetTopCurve();
      // The seeds lie at the opposite ends of the short range, so the first point replaces them.
      int minX = 32767, maxX = -32768, minY = 32767, maxY = -32768;
      for (int i = 0; i < top.GetCount(); ++i) {
        minX = std::min(minX, top[i].x - 600);
        maxX = std::max(maxX, top[i].x - 600);
        minY = std::min<int>(minY, top[i].y);
        maxY = std::max<int>(maxY, top[i].y);
      }
      // +X is the medial side of a left foot and the lateral side of a right one, so the getter is
      // chosen by side before the comparison.
      const int plus = side == 0 ? foot.GetMedialWidth() : foot.GetLateralWidth();
      const int minus = side == 0 ? foot.GetLateralWidth() : foot.GetMedialWidth();
      EXPECT_EQ(plus, maxX);
      // Holds because the outline reaches beyond the origin on this side; otherwise the model
      // would answer 0 instead of a negative width.
      EXPECT_EQ(minus, -minX);
      EXPECT_EQ(foot.GetNegativeExtent(), -minY);
      EXPECT_EQ(foot.GetTotalLength(), maxY - minY);
      EXPECT_GT(foot.GetMedialWidth(), foot.GetLateralWidth()) << "wider at the big toe's side";
      EXPECT_EQ(top[foot.GetTop0Index()].y, maxY);
      EXPECT_EQ(top[0].y, minY) << "starts at the heel";
    }
  }
}

TEST(FootBuilder, IntersectionsMeetTheOutlineOrAnswerTheNearestPoint) {
  CFootBuilder foot(SyntheticScan(0, 9, 0));
  short low = 0, high = 0;
  // The heel lies on the long axis, so the line x = 0 enters the outline at its lowest Y.
  ASSERT_TRUE(foot.VertLineIsectBoundary(0, low, high));
  EXPECT_EQ(low, -foot.GetNegativeExtent());
  // The length less the part below Y = 0 leaves the Y of the toe, for example 2800 - 280 = 2520.
  const short toe = static_cast<short>(foot.GetTotalLength() - foot.GetNegativeExtent());
  EXPECT_LT(high, toe);  // the toe point leans medially
  EXPECT_GT(high, toe - 80);
  short x1 = 0, x2 = 0;
  ASSERT_TRUE(foot.FindHorzIntersections(1800, x1, x2));
  EXPECT_GE(x1, -foot.GetLateralWidth());
  EXPECT_LT(x1, -foot.GetLateralWidth() + 60);
  EXPECT_LE(x2, foot.GetMedialWidth());
  EXPECT_GT(x2, foot.GetMedialWidth() - 60);
  // Every crossing lies on the outline: it is a point of some segment.
  for (short x = -400; x <= 400; x += 50) {
    ASSERT_TRUE(foot.VertLineIsectBoundary(x, low, high));
    EXPECT_LT(low, high);
  }
  // Misses and the tangent at the widest point: one point, the nearest.
  const CShortPointList3d& top = *foot.GetTopCurve();
  // X = 900 lies beyond the medial edge, and the outline point nearest to that line is the widest
  // one, which the loop below looks up.
  EXPECT_FALSE(foot.VertLineIsectBoundary(900, low, high));
  EXPECT_EQ(low, high);
  int widest = 0;
  for (int i = 1; i < top.GetCount(); ++i)
    if (top[i].x > top[widest].x) widest = i;
  EXPECT_EQ(low, top[widest].y);
  // Touching counts as a hit although low and high coincide just as in a miss, so only the return
  // value tells the two apart.
  EXPECT_TRUE(foot.VertLineIsectBoundary(static_cast<short>(top[widest].x - 600), low, high));
  EXPECT_EQ(low, high);
  // Y = -2000 lies far behind the heel, so the nearest point is the heel itself, the first of the
  // curve.
  EXPECT_FALSE(foot.FindHorzIntersections(-2000, x1, x2));
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(x1, top[0].x - 600);
}

TEST(FootBuilder, RealisationsChangeOutlineOrSurfaceAsDocumented) {
  CFootBuilder foot(SyntheticScan(1, 9, 2, 0, 0));
  const short length = foot.GetTotalLength();
  const short medial = foot.GetMedialWidth();
  const short arch = foot.TotalEvaluation(-300, 1000, 0);
  foot.NegativeMillGeometryRealization(50.0);
  // Growing by 50 moves heel and toe outward by 50 each, so the length gains 100, while a width is
  // measured from the origin and gains 50. The tolerance takes up the rounding of points to whole
  // tenths.
  EXPECT_NEAR(foot.GetTotalLength(), length + 100, 2);
  EXPECT_NEAR(foot.GetMedialWidth(), medial + 50, 2);
  EXPECT_EQ(foot.TotalEvaluation(-300, 1000, 0), arch);
  foot.NegativeMillGeometryRealization();
  // The plain outline comes back in full, which shows that the expansion did not alter the
  // boundary.
  EXPECT_EQ(foot.GetTotalLength(), length);
  foot.SetThickness(45);
  EXPECT_EQ(foot.GetThickness(), 45);
  // No new realisation is needed for this, since the thickness is added at each evaluation. The z
  // values of the top curve, in contrast, are set only when a realisation runs.
  EXPECT_EQ(foot.TotalEvaluation(-300, 1000, 0), arch + 45);
  foot.SetThickness(0);
  // Positive: lifted by the radius, more where the surface slopes.
  foot.PositiveMillGeometryRealization(80.0);
  EXPECT_EQ(foot.GetTotalLength(), length);
  // Read while the positive realisation is still active; the same point is read again below after
  // switching back.
  const short flat = foot.TotalEvaluation(0, 2600, 0);
  foot.NegativeMillGeometryRealization();
  const short flatNegative = foot.TotalEvaluation(0, 2600, 0);
  EXPECT_NEAR(flat - flatNegative, 80, 2);
  const short wall = foot.TotalEvaluation(-50, 1000, 0);
  foot.PositiveMillGeometryRealization(80.0);
  // With a radius of 80 a lift above 82 needs a slope of more than about 0.22, since the root has
  // to exceed 82 / 80 = 1.025.
  EXPECT_GT(foot.TotalEvaluation(-50, 1000, 0) - wall, 82) << "steep arch wall";
}

TEST(FootBuilder, ModelOfAStoredFoot) {
  CFootScan scan = SyntheticScan(1, 11, 3, 2, 45);
  scan.side = 7;  // any non-zero side is a right foot
  std::unique_ptr<CFoot> foot = testsupport::StoredFoot(scan);
  ASSERT_NE(foot, nullptr);
  CFootBuilder stored(*foot, false);
  CFootBuilder fine(*foot, 2, true);
  CFootBuilder direct(scan);
  EXPECT_EQ(stored.GetLeftRight(), 1);
  EXPECT_EQ(stored.GetThickness(), 45);
  EXPECT_EQ(stored.GetBoundary()->GetOType(), 2);
  EXPECT_EQ(stored.GetTotalLength(), direct.GetTotalLength());
  EXPECT_EQ(stored.GetTopCurve()->GetCount(), direct.GetTopCurve()->GetCount());
  // Points 2 mm apart instead of 4 roughly double the count, for an outline of well over 100
  // points.
  EXPECT_GT(fine.GetTopCurve()->GetCount(), stored.GetTopCurve()->GetCount() + 100);
  // Pin (i, j) of the record is the pin at column i across, row j along.
  for (short x = -500; x <= 500; x += 125)
    for (short y = -200; y <= 2900; y += 310) EXPECT_EQ(stored.TotalEvaluation(x, y, 0), direct.TotalEvaluation(x, y, 0));
  // Three columns of 80 from X = -600 and twenty rows of 100 from Y = -350 lead to (-360, 1650).
  // That is exactly on a pin, so the pin's own height comes back with only the thickness of 45
  // added.
  EXPECT_EQ(stored.TotalEvaluation(-600 + 3 * 80, -350 + 20 * 100, 0), scan.pins[3][20] + 45);
}

TEST(FootBuilder, UnknownSizeOrTypeStillGivesAnOutline) {
  // Size 1 lies below the table and has to give the same foot as size 3, its smallest.
  CFootBuilder tiny(SyntheticScan(0, 1, 0));
  CFootBuilder smallest(SyntheticScan(0, 3, 0));
  EXPECT_EQ(tiny.GetTotalLength(), smallest.GetTotalLength());
  CFootBuilder oddType(SyntheticScan(0, 9, 0, 42));
  EXPECT_EQ(oddType.GetBoundary()->GetOType(), 0);
}

TEST(FootBuilder, LatticeSamplingGivesEveryPointsOwnHeight) {
  // A pin field (its own lattice sampler) and a surface that only answers
  // points; a lattice reaching beyond the pin field on every side.
  struct Dome : CFootSurface {
    // The slopes are the derivatives of the height: at x = 900, y = 0 the dome has dropped by 450
    // and dz/dx is -1. Only this method is overridden, so Height and SampleLattice run in their
    // base versions.
    double HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const override {
      dzdx = -x / 900.0;
      dzdy = -y / 4000.0;
      return 200.0 - x * x / 1800.0 - y * y / 8000.0;
    }
  };
  struct DomeFoot : CFootBuilder {
    // The boundary stays without an outline, which evaluating heights does not need.
    DomeFoot() : CFootBuilder(std::make_unique<Dome>(), std::make_unique<CInsoleBoundary>(), 0, 25) {}
  };
  CFootBuilder pins(testsupport::SyntheticScan(1, 11, 2));
  DomeFoot dome;
  for (CFootBuilder* foot : {&pins, static_cast<CFootBuilder*>(&dome)}) {
    for (bool positive : {false, true}) {
      if (positive) {
        foot->PositiveMillGeometryRealization(127.0);
      } else {
        foot->NegativeMillGeometryRealization();
      }
      // A pitch of 7 divides neither pin spacing, 80 or 100, so most points fall between pins. The
      // last point is at x = -777 + 229 x 7 = 826 and y = -512 + 559 x 7 = 3401.
      const short x0 = -777, y0 = -512, pitch = 7;
      const int nx = 230, ny = 560;
      std::vector<short> lattice(static_cast<std::size_t>(nx) * ny);
      foot->TotalEvaluationLattice(x0, y0, pitch, nx, ny, lattice.data());
      for (int a = 0; a < nx; ++a)
        for (int b = 0; b < ny; ++b)
          ASSERT_EQ(lattice[static_cast<std::size_t>(a) * ny + b],
                    foot->TotalEvaluation(static_cast<short>(x0 + a * pitch), static_cast<short>(y0 + b * pitch), 0))
              << a << " " << b << (positive ? " positive" : " negative");
    }
  }
}

}  // namespace
