/*
 * Checks the ball kernels against expected depths: computed and hand-set sizes, class boundaries,
 * symmetry, and sizes that have no kernel. Kernel and CentreRow supply the data for the table and
 * symmetry tests, while the last test also goes through GetBallGrid and frees the arrays it
 * returns.
 */
#include "mill/BallGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A failed build is recorded but does not stop the test; the caller then gets an empty vector,
// because BuildKernel clears its output first.
std::vector<short> Kernel(int n, int cutterMM) {
  std::vector<short> k;
  EXPECT_TRUE(CBallGrid::BuildKernel(n, cutterMM, k)) << n << " " << cutterMM;
  return k;
}

// The centre row (X offset 0) from the centre outward in +Y.
std::vector<short> CentreRow(int n, int cutterMM) {
  const std::vector<short> k = Kernel(n, cutterMM);
  std::vector<short> row;
  // Without a kernel there is no centre row to index.
  if (k.empty()) return row;
  const int r = n / 2;
  for (int b = r; b < n; ++b) row.push_back(k[static_cast<std::size_t>(r * n + b)]);
  return row;
}

// Computed depths are R - sqrt(R^2 - d^2), rounded. Size 7 at cutter 12 has R 63.5 and spacing 20,
// so two cells out 63.5 - sqrt(4032.25 - 1600) is 14.18, stored as 14. Cutters 0 and 60 stand for
// the open ends of the ranges.
TEST(BallGrid, EveryRowOfTheKernelTable) {
  const struct {
    int n;
    std::vector<int> cutterClasses;  // each class's lowest and highest member
    std::vector<short> centreRow;
  } rows[] = {
      {3, {0, 11}, {0, 7}},
      {3, {12, 60}, {0, 14}},
      {5, {0, 11}, {0, 4, 22}},
      {5, {12, 60}, {0, 8, 43}},
      {7, {0, 8}, {0, 2, 7, 21}},
      {7, {9, 11}, {0, 2, 11, 32}},
      {7, {12, 22}, {0, 3, 14, 43}},
      {7, {23, 60}, {0, 6, 28, 85}},
      {9, {0, 23}, {0, 2, 8, 19, 43}},
      {9, {24, 60}, {0, 4, 15, 37, 85}},
      {11, {0, 23}, {0, 1, 4, 11, 22, 400}},
      {11, {24, 35}, {0, 2, 10, 25, 49, 105}},
      {11, {36, 60}, {0, 4, 18, 43, 87, 400}},
      {13, {0, 23}, {0, 1, 3, 8, 14, 24, 43}},
      {13, {24, 35}, {0, 2, 6, 15, 28, 49, 85}},
      {13, {36, 60}, {0, 2, 11, 24, 44, 75, 133}},
      {15, {0, 60}, {0, 2, 7, 15, 28, 47, 73, 115}},
      {17, {0, 60}, {0, 1, 4, 8, 15, 25, 37, 56, 85}},
      {19, {0, 60}, {0, 1, 4, 10, 18, 28, 43, 61, 87, 128}},
      {25, {0, 60}, {0, 0, 2, 4, 6, 10, 15, 21, 28, 37, 49, 64, 85}},
      {39, {0, 60}, {0, 0, 1, 2, 4, 7, 10, 13, 18, 23, 28, 35, 43, 51, 61, 73, 87, 105, 128, 177}},
  };
  for (const auto& row : rows) {
    for (int cutter : row.cutterClasses) EXPECT_EQ(CentreRow(row.n, cutter), row.centreRow) << "n " << row.n << " cutter " << cutter;
  }
}

// Cutter 30 selects a computed kernel for every size listed, so none of the hand-set tables is
// involved.
TEST(BallGrid, RuleKernelsAreSymmetricAndGrowOutward) {
  for (int n : {3, 5, 7, 9, 11, 13, 15, 17, 19, 25, 39}) {
    const std::vector<short> k = Kernel(n, 30);
    const int r = n / 2;
    EXPECT_EQ(k[static_cast<std::size_t>(r * n + r)], 0);
    for (int a = 0; a < n; ++a) {
      for (int b = 0; b < n; ++b) {
        const short v = k[static_cast<std::size_t>(a * n + b)];
        EXPECT_EQ(v, k[static_cast<std::size_t>((n - 1 - a) * n + b)]);
        EXPECT_EQ(v, k[static_cast<std::size_t>(a * n + (n - 1 - b))]);
        if (n != 13) {
          EXPECT_EQ(v, k[static_cast<std::size_t>(b * n + a)]) << "rule kernels are round";
        }
        // Neighbours may be equal, through rounding or because both are unreached; the mirror
        // checks above carry the result over to the other half.
        if (b > r) {
          EXPECT_GE(v, k[static_cast<std::size_t>(a * n + b - 1)]);
        }
      }
    }
  }
}

TEST(BallGrid, HandSetKernels) {
  EXPECT_EQ(Kernel(3, 6), (std::vector<short>{18, 7, 18, 7, 0, 7, 18, 7, 18}));
  EXPECT_EQ(Kernel(5, 11), (std::vector<short>{400, 400, 22, 400, 400, 400, 8, 4, 8, 400, 22, 4, 0,
                                               4,   22,  400, 8, 4, 8, 400, 400, 400, 22, 400, 400}));
  const std::vector<short> k = Kernel(13, 38);
  // Maps offsets -6 to 6 onto row-major indices, so (0, 0) is entry 6 * 13 + 6 = 84.
  auto at = [&](int dx, int dy) { return k[static_cast<std::size_t>((dx + 6) * 13 + dy + 6)]; };
  const short quarter[7][7] = {
      {133, 142, 188, 400, 400, 400, 400}, {74, 78, 91, 117, 400, 400, 400}, {44, 47, 56, 74, 106, 400, 400},
      {24, 26, 35, 50, 74, 118, 400},      {11, 13, 21, 35, 56, 92, 188},    {2, 5, 13, 26, 47, 79, 142},
      {0, 2, 11, 24, 44, 75, 133},
  };
  for (int dx = 0; dx <= 6; ++dx) {
    for (int dy = 0; dy <= 6; ++dy) {
      const short v = quarter[6 - dx][dy];
      EXPECT_EQ(at(dx, dy), v);
      EXPECT_EQ(at(-dx, dy), v);
      EXPECT_EQ(at(dx, -dy), v);
      EXPECT_EQ(at(-dx, -dy), v);
    }
  }
  // The two entries are 78 and 79.
  EXPECT_NE(at(5, 1), at(1, 5)) << "not symmetric about the diagonal";
}

TEST(BallGrid, SizesWithoutKernelAndTheCopiedTable) {
  // Starts non-empty so that the first turn of the loop shows the output being cleared.
  std::vector<short> k{1, 2};
  for (int n : {1, 21, 23, 27, 37, 41, 4}) {
    EXPECT_FALSE(CBallGrid::BuildKernel(n, 12, k)) << n;
    EXPECT_TRUE(k.empty());
  }
  // These radii give sizes 21, 23, 27 and 37; null comes back before anything is allocated.
  for (short r : {10, 11, 13, 18}) EXPECT_EQ(CBallGrid(r).GetBallGrid(38), nullptr) << r;
  CBallGrid grid(3);
  EXPECT_EQ(grid.GetSize(), 7);
  short** table = grid.GetBallGrid(12);  // 12.7 mm truncates to 12
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[3][4], 3);
  EXPECT_EQ(table[3][6], 43);
  // Rows go first because their pointers live in the table.
  for (int a = 0; a < 7; ++a) delete[] table[a];
  delete[] table;
  short** small = CBallGrid(3).GetBallGrid(11);  // 11.9 mm: below 12
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small[3][6], 32);
  for (int a = 0; a < 7; ++a) delete[] small[a];
  delete[] small;
}

}  // namespace
