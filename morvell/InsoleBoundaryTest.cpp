/*
 * Checks the outlines for each type, size and side of the scale-factor table, then mirroring,
 * scaling, refusals, clipping and stored outlines. Direction is tested through the sign of the
 * enclosed area, and most other expectations follow from the table's factors. The last test
 * changes the table that the other tests also use, and has to put it back.
 */
#include "morvell/InsoleBoundary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "morvell/ScaleFactorTable.h"

namespace {

// Twice the signed area (X right, Y up): negative for a clockwise outline.
double SignedArea2(const CShortPointList2d& c) {
  double sum = 0.0;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CShortPoint2d& a = c[i];
    // The modulo adds the closing edge from the last point to the first, which the curve does not
    // repeat. Clockwise (0, 0), (0, 1), (1, 1), (1, 0) sums to 0 - 1 - 1 + 0 = -2, twice the area
    // of 1 with a negative sign.
    const CShortPoint2d& b = c[(i + 1) % c.GetCount()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum;
}

TEST(InsoleBoundary, EveryTypeSizeAndSideGivesAClosedClockwiseOutlineFromTheHeel) {
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  for (short type = 0; type < table.GetMaxTypes(); ++type) {
    for (short size = table.GetSmallestSize(); size < table.GetSizeLimit(); ++size) {
      for (short side : {0, 1}) {
        CInsoleBoundary b;
        ASSERT_TRUE(b.Create(type, size, side, 4));
        const CShortPointList2d& top = *b.GetTopCurve();
        ASSERT_GT(top.GetCount(), 100);
        EXPECT_LT(SignedArea2(top), 0.0) << "clockwise";
        EXPECT_EQ(top[0].y, b.GetMinY()) << "starts at the heel";
        EXPECT_NEAR(top[0].x, 600, 2) << "heel on the long axis";
        const CShortPoint2d& last = top[top.GetCount() - 1];
        EXPECT_FALSE(last.x == top[0].x && last.y == top[0].y) << "first point not repeated";
        // Neighbouring points about 4 mm apart.
        for (int i = 0; i < top.GetCount(); ++i) {
          const CShortPoint2d& a = top[i];
          // Wrapping round also tests the gap between the last point and the heel, where an uneven
          // remainder of the spacing would show.
          const CShortPoint2d& c = top[(i + 1) % top.GetCount()];
          // The spacing of 4 mm is 40 tenths; the points may be off by 15 percent.
          EXPECT_NEAR(std::hypot(c.x - a.x, c.y - a.y), 40.0, 6.0);
        }
        // The heel lies a tenth of the length behind the origin.
        EXPECT_NEAR(-b.GetMinY(), 0.1 * b.GetTotalLength(), 0.01 * b.GetTotalLength());
        EXPECT_EQ(b.GetOType(), type);
        EXPECT_EQ(b.GetTopName(), table.GetLookup(type)->topName);
        EXPECT_FALSE(b.IsDeformable());
      }
    }
  }
}

TEST(InsoleBoundary, RightIsTheMirrorOfLeftAndSizesScale) {
  CInsoleBoundary left;
  CInsoleBoundary right;
  ASSERT_TRUE(left.Create(0, 9, 0, 4));
  // Side 7 stands for any non-zero value and has to be stored as 1.
  ASSERT_TRUE(right.Create(0, 9, 7, 4));
  EXPECT_EQ(right.GetSide(), 1);
  const CShortPointList2d& l = *left.GetTopCurve();
  const CShortPointList2d& r = *right.GetTopCurve();
  ASSERT_EQ(l.GetCount(), r.GetCount());
  for (int k = 1; k < l.GetCount(); ++k) {
    // Both outlines run clockwise from the heel, so mirroring reverses the order: right point k
    // matches left point count - k. Point 0 is the heel on both and is left out, as its partner
    // index would lie past the end. X is mirrored about 600, the long axis, with 1 tenth allowed
    // for rounding.
    EXPECT_NEAR(r[k].x - 600, -(l[l.GetCount() - k].x - 600), 1);
    EXPECT_EQ(r[k].y, l[l.GetCount() - k].y);
  }
  // Medial (+X for a left foot) is wider at the ball than lateral.
  EXPECT_GT(left.GetMaxX() - 600, 600 - left.GetMinX());
  // Reference length at the reference size; width of an adult insole.
  EXPECT_NEAR(left.GetTotalLength(), 2800, 5);
  EXPECT_NEAR(left.GetMaxX() - left.GetMinX(), 960, 40);

  CInsoleBoundary small;
  CInsoleBoundary large;
  ASSERT_TRUE(small.Create(0, 3, 0, 4));
  ASSERT_TRUE(large.Create(0, 17, 0, 4));
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  // Length follows the Y factor alone; 2800 is the length found above for size 9.
  EXPECT_NEAR(small.GetTotalLength(), 2800 * table.Get(0, 3)->yFactor / 65536.0, 5);
  EXPECT_NEAR(large.GetTotalLength(), 2800 * table.Get(0, 17)->yFactor / 65536.0, 5);
  CInsoleBoundary sport;
  ASSERT_TRUE(sport.Create(1, 9, 0, 4));
  EXPECT_GT(sport.GetMaxX() - sport.GetMinX(), left.GetMaxX() - left.GetMinX());
}

TEST(InsoleBoundary, RefusesUnknownTypesAndSizesAndKeepsItsOutline) {
  CInsoleBoundary b;
  ASSERT_TRUE(b.Create(0, 9, 0, 4));
  const int count = b.GetTopCurve()->GetCount();
  // The first two pairs have a type outside the table; sizes 2 and 18 lie just outside the valid
  // range of 3 to 17.
  const short invalid[][2] = {{5, 9}, {-1, 9}, {0, 2}, {0, 18}};
  for (const auto& c : invalid) {
    EXPECT_FALSE(b.Create(c[0], c[1], 0, 4));
    EXPECT_EQ(b.GetTopCurve()->GetCount(), count);
    EXPECT_EQ(b.GetOType(), 0);
  }
  CShortPointList2d two;
  two.Create(2);
  // Three points are the fewest that enclose an area.
  EXPECT_FALSE(b.CreateFromOutline(0, 0, two));
}

TEST(InsoleBoundary, CreateStatsFollowsAClippedCurve) {
  CInsoleBoundary b;
  ASSERT_TRUE(b.Create(0, 9, 0, 4));
  CShortPointList2d& top = *b.GetTopCurve();
  top.SetCount(top.GetCount() / 4);  // the heel quarter of the lateral side
  // The extents do not follow the curve by themselves; without this call they would still be those
  // of the full outline.
  b.CreateStats();
  EXPECT_LT(b.GetMaxY(), 1500);
  // The lateral side of a left foot lies towards -X, so the remaining points stay at or below the
  // long axis at 600.
  EXPECT_LE(b.GetMaxX(), 600);
}

TEST(InsoleBoundary, StoredOutlinesComeFromTheCatalogue) {
  class Square : public COutlineCatalogue {
   public:
    bool IsValid() const override { return true; }
    bool FindOutline(const char* name, CShortPointList2d& outline) const override {
      // Answering for a single name leaves type 0 with its parametric outline, and the stored type
      // has no bottom record, so its bottom is copied from the top.
      if (std::string(name) != "DRESS_TOP") return false;
      // Heel, lateral edge, toe and medial edge of a left foot, clockwise and at X + 600.
      const CShortPoint2d pts[] = {{600, -200}, {100, 0}, {600, 2000}, {1100, 0}};
      outline.Create(4);
      for (int i = 0; i < 4; ++i) outline[i] = pts[i];
      return true;
    }
  };
  CScaleFactorTable& table = CScaleFactorTable::GetRef();
  table.SetOutlineCatalogue(std::make_unique<Square>());
  CInsoleBoundary stored;
  CInsoleBoundary parametric;
  const bool storedOk = stored.Create(2, 9, 1, 4);
  const bool parametricOk = parametric.Create(0, 9, 0, 4);
  // The catalogue is taken out before the first assertion that can end the test early; otherwise
  // later tests would find it still in the shared table.
  table.SetOutlineCatalogue(nullptr);
  ASSERT_TRUE(storedOk);
  ASSERT_TRUE(parametricOk);
  const CShortPointList2d& s = *stored.GetTopCurve();
  ASSERT_EQ(s.GetCount(), 4);
  const double x = table.Get(2, 9)->xFactor / 65536.0;
  // Right foot: mirrored and still clockwise from the heel.
  EXPECT_EQ(s[0].y, -200);
  // Mirroring reverses the order, so the last stored point, X = 1100, becomes point 1. Its
  // distance of 500 from the long axis is scaled and laid off to the other side of 600.
  EXPECT_EQ(s[1].x, static_cast<short>(std::lround(600 - 500 * x)));
  EXPECT_EQ(s[1].y, 0);
  EXPECT_EQ(s[2].y, 2000);
  EXPECT_LT(SignedArea2(s), 0.0);
  EXPECT_GT(parametric.GetTopCurve()->GetCount(), 4) << "no stored outline of that name";
}

}  // namespace
