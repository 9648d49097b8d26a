// The free space of a packed sheet: banded rectangles, exact subtraction,
// first-fit search and the two-way listing.
#include "engine/batch/Region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Checks both which cells a region lists as free and the exact rectangles and order it lists them
// in. The hand-worked cases cut a 100 by 50 region and compare the whole list, so the right area
// split into other rectangles still fails. The random test keeps a grid of cells beside the
// region, applies the same cuts to both and compares them after each cut, then checks the banded
// form itself. Lists are read through the copying call, where an empty region gives a null array
// with count 0 and so an empty vector.
std::vector<CRect> Rects(const CRegion& region) {
  int count = -1;
  std::unique_ptr<RECT[]> rects = region.GetRects(count);
  std::vector<CRect> out;
  for (int i = 0; i < count; ++i) out.emplace_back(rects[i]);
  return out;
}

TEST(Region, SubtractionsGiveTheGoldenBands) {
  struct Case {
    const char* what;
    std::vector<CRect> cuts;
    std::vector<CRect> expected;
  };
  // The expected lists follow from splitting bands at a cut's top and bottom. For the second tile,
  // the first cut leaves [30,100) in rows 0 to 20; the next ends at row 10, so that band becomes
  // [60,100) above and [30,100) below. In the last case the middle cut gives rows 20 to 30 the
  // spans of both neighbours, and three bands become one.
  const std::vector<Case> cases = {
      {"nothing taken", {}, {{0, 0, 100, 50}}},
      {"a tile at the top left", {{0, 0, 30, 20}}, {{30, 0, 100, 20}, {0, 20, 100, 50}}},
      {"a second tile beside it", {{0, 0, 30, 20}, {30, 0, 60, 10}}, {{60, 0, 100, 10}, {30, 10, 100, 20}, {0, 20, 100, 50}}},
      // Bands that touch and hold the same spans are one band.
      {"touching bands with equal spans merge", {{0, 0, 30, 20}, {0, 20, 30, 40}}, {{30, 0, 100, 40}, {0, 40, 100, 50}}},
      {"a hole splits its band into three", {{40, 10, 60, 30}},
       {{0, 0, 100, 10}, {0, 10, 40, 30}, {60, 10, 100, 30}, {0, 30, 100, 50}}},
      {"cutting the same hole again changes nothing", {{40, 10, 60, 30}, {40, 10, 60, 30}, {40, 10, 60, 30}},
       {{0, 0, 100, 10}, {0, 10, 40, 30}, {60, 10, 100, 30}, {0, 30, 100, 50}}},
      {"a cut reaching past the region", {{-10, -10, 20, 60}}, {{20, 0, 100, 50}}},
      {"a cut outside the region", {{100, 0, 120, 50}, {0, 50, 100, 70}}, {{0, 0, 100, 50}}},
      {"an empty cut", {{10, 10, 10, 40}}, {{0, 0, 100, 50}}},
      {"a reversed cut is normalised", {{30, 20, 0, 0}}, {{30, 0, 100, 20}, {0, 20, 100, 50}}},
      {"a full-width cut leaves two bands", {{0, 20, 100, 30}}, {{0, 0, 100, 20}, {0, 30, 100, 50}}},
      {"spans of equal width merge over the cut", {{0, 0, 30, 20}, {0, 30, 30, 50}, {0, 20, 30, 30}},
       {{30, 0, 100, 50}}},
  };
  for (const Case& c : cases) {
    // A fresh region for each case, so cuts add up only within their own list.
    CRegion region(100, 50);
    for (const CRect& cut : c.cuts) region.Subtract(cut);
    EXPECT_EQ(Rects(region), c.expected) << c.what;
  }
}

TEST(Region, EmptyRegionsListNothing) {
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}}) {
    CRegion region(w, h);
    // Starts at -1 so that the 0 expected below can only come from the call.
    int count = -1;
    EXPECT_EQ(region.GetRects(count), nullptr);
    EXPECT_EQ(count, 0);
    // A request of size zero would fit any listed rectangle, so null here means that nothing is
    // listed at all.
    EXPECT_EQ(region.FindPlace(CRect(0, 0, 0, 0)), nullptr);
  }
  // Here the region becomes empty through a cut rather than through its constructor.
  CRegion whole(40, 30);
  whole.Subtract(CRect(0, 0, 40, 30));
  EXPECT_TRUE(whole.IsEmpty());
  int count = -1;
  EXPECT_EQ(whole.GetRectsBothWays(count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST(Region, FindPlaceTakesTheFirstRectangleLargeEnoughInclusive) {
  CRegion region(100, 50);
  region.Subtract(CRect(0, 0, 30, 20));  // (30,0,100,20) then (0,20,100,50)
  // The request is 70 by 20, exactly the size of the first rectangle. A strict comparison would
  // pass it over and answer the second, 100 by 30, which also fits.
  const RECT* exact = region.FindPlace(CRect(0, 0, 70, 20));
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(CRect(*exact), CRect(30, 0, 100, 20)) << "width and height equal: it fits";
  // This one is 70 by 21, one row more than the first band has; its far-off position must play no
  // part.
  const RECT* taller = region.FindPlace(CRect(500, 500, 570, 521));  // only the size counts
  ASSERT_NE(taller, nullptr);
  EXPECT_EQ(CRect(*taller), CRect(0, 20, 100, 50)) << "too high for the first band";
  EXPECT_EQ(region.FindPlace(CRect(0, 0, 101, 1)), nullptr);
  EXPECT_EQ(region.FindPlace(CRect(0, 0, 71, 31)), nullptr)
      << "room for it cut another way, but no listed band holds it";
}

TEST(Region, BothWaysListsTheBandsThenTheColumns) {
  CRegion single(100, 50);
  int count = 0;
  std::unique_ptr<RECT[]> one = single.GetRectsBothWays(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(CRect(one[0]), CRect(0, 0, 100, 50));

  CRegion region(100, 50);
  region.Subtract(CRect(0, 0, 30, 20));  // an L: two bands, two columns
  std::unique_ptr<RECT[]> rects = region.GetRectsBothWays(count);
  // Stops the test on a wrong count, since the loop below indexes both lists up to it.
  ASSERT_EQ(count, 4);
  // The first two are the bands, the last two the columns, right one first. Each half covers the
  // whole L: 1400 + 3000 cells as bands, 3500 + 900 as columns.
  const std::vector<CRect> expected = {{30, 0, 100, 20}, {0, 20, 100, 50}, {30, 0, 100, 50}, {0, 20, 30, 50}};
  for (int i = 0; i < count; ++i) EXPECT_EQ(CRect(rects[i]), expected[i]) << i;
}

// Random cuts against a cell model: the listed rectangles cover exactly the
// free cells, never overlap, and are in the one banded form.
TEST(Region, RandomCutsMatchACellModel) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  // A fixed seed, so that a failing round can be run again.
  std::mt19937 random(18);
  for (int round = 0; round < 60; ++round) {
    CRegion region(kWidth, kHeight);
    std::vector<std::vector<bool>> free(kHeight, std::vector<bool>(kWidth, true));
    for (int cut = 0; cut < 12; ++cut) {
      // Both ends are inclusive and lie 5 outside the region, so cuts may hang over an edge, miss
      // the region, be empty or come reversed.
      std::uniform_int_distribution<int> x(-5, kWidth + 5), y(-5, kHeight + 5);
      CRect rect(x(random), y(random), x(random), y(random));
      // The region gets the corners as drawn, which also tests its handling of reversed cuts; only
      // the model needs them put in order afterwards.
      region.Subtract(rect);
      rect.NormalizeRect();
      // Clamped to the grid: a cut from column -3 to 4 marks columns 0 to 3.
      for (int r = std::max(0, rect.top); r < std::min(kHeight, rect.bottom); ++r) {
        for (int c = std::max(0, rect.left); c < std::min(kWidth, rect.right); ++c) free[r][c] = false;
      }

      // Counts instead of flags, so a cell listed twice shows as 2 and overlap is caught along
      // with gaps.
      std::vector<std::vector<int>> covered(kHeight, std::vector<int>(kWidth, 0));
      const std::vector<CRect> rects = Rects(region);
      for (std::size_t i = 0; i < rects.size(); ++i) {
        const CRect& r = rects[i];
        ASSERT_FALSE(r.IsRectEmpty());
        for (int row = r.top; row < r.bottom; ++row) {
          for (int col = r.left; col < r.right; ++col) ++covered[row][col];
        }
        if (i == 0) continue;
        const CRect& before = rects[i - 1];
        // An equal top means the same band. The strict comparison of right and left matters there,
        // as touching spans have to be one span.
        if (before.top == r.top) {
          EXPECT_EQ(before.bottom, r.bottom) << "one band, one height";
          EXPECT_LT(before.right, r.left) << "spans of a band neither touch nor overlap";
        } else {
          // Greater is allowed because a full-width cut leaves a gap between bands.
          EXPECT_GE(r.top, before.bottom) << "bands top to bottom";
        }
      }
      for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < kWidth; ++col) {
          ASSERT_EQ(covered[row][col], free[row][col] ? 1 : 0) << "round " << round << " cell " << col << "," << row;
        }
      }
      // Touching bands with the same spans would have been one.
      std::vector<std::pair<CRect, std::vector<std::pair<int, int>>>> bands;
      // Gathers the list back into bands by top; the first rectangle of each stands for the band's
      // rows.
      for (const CRect& r : rects) {
        if (bands.empty() || bands.back().first.top != r.top) bands.push_back({r, {}});
        bands.back().second.emplace_back(r.left, r.right);
      }
      for (std::size_t i = 1; i < bands.size(); ++i) {
        // Bands with a gap between them may hold equal spans, so only touching ones are compared.
        if (bands[i - 1].first.bottom == bands[i].first.top) {
          EXPECT_NE(bands[i - 1].second, bands[i].second);
        }
      }
    }
  }
}

}  // namespace
