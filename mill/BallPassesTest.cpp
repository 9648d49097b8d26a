/*
 * Holds the fast passes to the plain walk and to a few small grids with known results.
 * MatchesPlain runs both versions on copies of one grid and compares every cell, the guard band
 * included. Random grids cover different block widths and the fallback range, and a large pair
 * exercises the worker threads.
 */
#include "mill/BallPasses.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "mill/BallGrid.h"
#include "mill/BallPassesPlain.h"

namespace {

std::vector<short> Kernel(int n, int cutterMM) {
  std::vector<short> k;
  EXPECT_TRUE(CBallGrid::BuildKernel(n, cutterMM, k));
  return k;
}

// Runs a pass and the plain walk on copies of a grid; true when they agree.
bool MatchesPlain(const std::vector<short>& grid, int rows, int columns, int r, const std::vector<short>& k, bool actual) {
  // Both versions work in place, so each needs its own copy.
  std::vector<short> fast = grid;
  std::vector<short> plain = grid;
  if (actual) {
    ballpass::ActualValue(fast.data(), rows, columns, r, k.data());
    ballpass::PlainActualValue(plain.data(), rows, columns, r, k.data());
  } else {
    ballpass::Envelope(fast.data(), rows, columns, r, k.data());
    ballpass::PlainEnvelope(plain.data(), rows, columns, r, k.data());
  }
  return fast == plain;
}

// The kernel's centre entry is 0, so the largest 50 - k and the smallest 50 + k are both 50; the
// last 2r rows and columns hold 50 already.
TEST(BallPasses, FlatGridStaysFlatInBothPasses) {
  const int r = 3, rows = 20, columns = 25;
  const std::vector<short> k = Kernel(7, 6);
  std::vector<short> g(rows * columns, 50);
  ballpass::Envelope(g.data(), rows, columns, r, k.data());
  for (short v : g) EXPECT_EQ(v, 50);
  ballpass::ActualValue(g.data(), rows, columns, r, k.data());
  for (short v : g) EXPECT_EQ(v, 50);
}

TEST(BallPasses, SpikeUnderTheQuarterInchKernel) {
  const int r = 3, rows = 21, columns = 21;
  const std::vector<short> k = Kernel(7, 6);  // 1/4-inch cutter
  std::vector<short> g(rows * columns, 0);
  const int ci = 10, cj = 10;
  g[ci * columns + cj] = 100;
  ballpass::Envelope(g.data(), rows, columns, r, k.data());
  // The result for centre (i, j) lies at (i - r, j - r).
  auto at = [&](int di, int dj) { return g[(ci + di - r) * columns + (cj + dj - r)]; };
  // The kernel's centre row is 0, 2, 7, 21 going outward, so the spike of 100 falls to 98, 93 and
  // 79.
  EXPECT_EQ(at(0, 0), 100);
  EXPECT_EQ(at(1, 0), 98);
  EXPECT_EQ(at(0, -1), 98);
  EXPECT_EQ(at(2, 0), 93);
  EXPECT_EQ(at(0, 3), 79);
  EXPECT_EQ(at(-3, 0), 79);
  // The depth here is 31.75 - sqrt(1008.06 - 1000), about 28.9, stored as 29.
  EXPECT_EQ(at(3, 1), 71);
  EXPECT_EQ(at(3, 3), 0);  // the kernel holds 400 there
  // Four cells out, the spike lies outside a window of radius 3.
  EXPECT_EQ(at(4, 0), 0);
}

TEST(BallPasses, SameResultAsThePlainWalkOnAnyGrid) {
  std::mt19937 random(7);
  const struct {
    int n;
    int cutter;
    short low;
    short high;
  } cases[] = {
      {3, 6, 0, 300},        {5, 6, 0, 500},       {7, 12, -50, 320},   {13, 38, 0, 420},
      {19, 38, 0, 320},      {39, 38, 10, 330},    {11, 6, 0, 100},     {25, 30, -200, 900},
      {9, 30, -32768, 32767},  // outside the fast lanes' range
  };
  for (const auto& c : cases) {
    const int r = c.n / 2;
    const std::vector<short> k = Kernel(c.n, c.cutter);
    for (int shape = 0; shape < 2; ++shape) {
      // Shape 0 leaves 10 x 14 output cells, done as one block of 8 columns and 6 single ones;
      // shape 1 leaves 50 x 84, where the wide blocks start at columns 0 and 20 and overlap.
      const int rows = 2 * r + 1 + 9 + shape * 40;
      const int columns = 2 * r + 1 + 13 + shape * 70;
      std::uniform_int_distribution<int> height(c.low, c.high);
      std::vector<short> grid(rows * columns);
      for (short& v : grid) v = static_cast<short>(height(random));
      for (bool actual : {false, true}) {
        EXPECT_TRUE(MatchesPlain(grid, rows, columns, r, k, actual)) << "n " << c.n << " actual " << actual << " shape " << shape;
      }
    }
  }
}

// Grids the size of a whole foot at the finest spacing run on the pass
// workers; two callers at once must each get their own, exact result.
TEST(BallPasses, LargeGridsOnTheWorkersFromTwoCallers) {
  // About 590 kept entries times 140 rows times 342 output columns is some 28 million, above the
  // 2^23 at which Run goes parallel if there is more than one hardware thread.
  const int r = 19, rows = 140, columns = 380;
  const std::vector<short> k = Kernel(39, 38);
  auto job = [&](unsigned seed, bool actual, bool& same) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> height(10, 320);
    std::vector<short> grid(rows * columns);
    for (short& v : grid) v = static_cast<short>(height(random));
    same = MatchesPlain(grid, rows, columns, r, k, actual);
  };
  bool first = false;
  bool second = false;
  // std::thread copies its arguments, so std::ref is needed for the job to write this flag.
  std::thread other(job, 11u, false, std::ref(second));
  job(12u, true, first);
  // Joining before the checks keeps the read of `second` from racing with the write.
  other.join();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

TEST(BallPasses, GridsNoLargerThanTheKernelAreLeftAlone) {
  const std::vector<short> k = Kernel(7, 6);
  // Six rows leave 6 - 2 * 3 = 0 output rows, so Run returns before writing anything, although the
  // 40 columns alone would be enough.
  std::vector<short> g(6 * 40, 77);
  g[5] = 200;
  const std::vector<short> before = g;
  ballpass::Envelope(g.data(), 6, 40, 3, k.data());
  EXPECT_EQ(g, before);
}

}  // namespace
