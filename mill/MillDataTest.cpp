/*
 * Checks how a CMillData grid is sized, filled, corrected and turned into an envelope, largely on
 * feet simple enough that heights can be worked out by hand. BoxFoot supplies the extents and a
 * flat or tilted surface, Rig joins a foot to a CMill on test hardware, and OpenGrid opens the
 * inner steps and raw cells. A test builds a grid from the mill, runs a step and compares cells in
 * tenths of a millimetre. Where a create operation has to succeed, guard band 1 and a 12.7 mm
 * cutter are set before the grid is made.
 */
#include "mill/MillData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mill/Mill.h"
#include "mill/TestMillHardware.h"
#include "morvell/TestSyntheticFeet.h"

namespace {

// A foot of given extents over a plane z = base + slope x X (tenths).
class BoxFoot : public CFootBuilder {
 public:
  struct Plane : CFootSurface {
    double base;
    double slope;
    Plane(double b, double s) : base(b), slope(s) {}
    // Y has no influence, so dzdy is zero. With base 100 and slope 0.5, X = 40 gives 120.
    double HeightAndSlope(double x, double, double& dzdx, double& dzdy) const override {
      dzdx = slope;
      dzdy = 0.0;
      return base + slope * x;
    }
  };
  BoxFoot(short side, short medial, short lateral, short negative, short length, double base = 100.0, double slope = 0.0)
      : CFootBuilder(std::make_unique<Plane>(base, slope), Box(), side, 0),
        medial_(medial), lateral_(lateral), negative_(negative), length_(length) {}
  // The grid is sized from these four numbers and not from the outline in Box(), so a test can
  // pick extents freely.
  short GetTotalLength() const override { return length_; }
  short GetNegativeExtent() const override { return negative_; }
  short GetMedialWidth() const override { return medial_; }
  short GetLateralWidth() const override { return lateral_; }

 private:
  // Static because it runs while the base class is being constructed, before the members of
  // BoxFoot exist.
  static std::unique_ptr<CInsoleBoundary> Box() {
    CShortPointList2d outline;
    const CShortPoint2d pts[] = {{600, -100}, {500, 0}, {600, 1000}, {700, 0}};
    outline.Create(4);
    for (int i = 0; i < 4; ++i) outline[i] = pts[i];
    auto b = std::make_unique<CInsoleBoundary>();
    b->CreateFromOutline(0, 0, outline);
    return b;
  }
  short medial_, lateral_, negative_, length_;
};

// Opens the protected steps and members to the tests.
class OpenGrid : public CMillData {
 public:
  using CMillData::CalibrationCorrection;
  using CMillData::CMillData;
  using CMillData::Fill;
  using CMillData::Put;
  using CMillData::Shuffle;
  using CMillData::At_PutBased;
  // First cell of the storage, border included. Row i, column j is at i * GetYDim() + j, with rows
  // running along X.
  short* Grid() { return m_grid.get(); }
  // The cell at X = 0, Y = 0. Negative offsets from it reach cells at negative X and Y.
  short* Origin() { return m_origin; }
  short Rows() const { return static_cast<short>(m_rows); }
  // Notes the base before running the real step, so a test can see which base CreatePositive
  // chose.
  void Flip(short base) override {
    flips.push_back(base);
    CMillData::Flip(base);
  }
  std::vector<short> flips;
};

// The raw hardware pointer stays reachable after the mill has it, so tests can change the hardware
// later. It must be declared before mill, which is initialised from it.
struct Rig {
  CTestMillHardware* hardware = new CTestMillHardware;
  CMill mill{hardware, true};
  explicit Rig(CFootBuilder* foot) { mill.SetFootBuilder(foot); }
};

TEST(MillData, SizesTheGridFromTheFootExtents) {
  // Left foot: lateral cells lie on the negative-X side.
  Rig left(new BoxFoot(0, 111, 45, 30, 200));
  // A negative maximum selects the default of 320, while the 0 given to the second grid is kept as
  // it is.
  OpenGrid g(left.mill, 20, 2, -5);
  EXPECT_EQ(g.GetMaxHeight(), 320);
  // 45 / 20 = 2.25 rounds up to 3. The 4 is the border of 2 cells on both sides and the 1 is the
  // row at X = 0.
  EXPECT_EQ(g.GetXDim(), 3 + 6 + 4 + 1);  // lateral 3 + medial ceil(111/20) = 6
  EXPECT_EQ(g.GetYDim(), 2 + 9 + 4 + 1);  // negative 2 + positive ceil(170/20) = 9
  EXPECT_EQ(g.GetXOffset(), 3);
  EXPECT_EQ(g.GetYOffset(), 2);
  EXPECT_EQ(g.GetCellCount(), 14u * 16u);
  // The origin lies past the border and the negative-side cells: row 2 + 3 = 5, column 2 + 2 = 4,
  // so cell 5 * 16 + 4 = 84.
  EXPECT_EQ(g.Origin(), g.Grid() + (2 + 3) * 16 + 2 + 2);
  for (std::uint32_t c = 0; c < g.GetCellCount(); ++c) EXPECT_EQ(g.Grid()[c], 0);
  Rig right(new BoxFoot(1, 111, 45, 30, 200));
  OpenGrid r(right.mill, 20, 2, 0);
  EXPECT_EQ(r.GetXOffset(), 6) << "medial cells on the negative-X side of a right foot";
  EXPECT_EQ(r.GetMaxHeight(), 0);
  EXPECT_EQ(r.At(0, 0), 10) << "the lower bound wins over a maximum of 0";
}

TEST(MillData, SymmetricGridRoundsItsCountsAndUsesTheWiderSide) {
  struct Symmetric : CMillData {
    Symmetric(short s, short r, CMill& mill) : CMillData(s, r, mill) {}
  };
  Rig rig(new BoxFoot(0, 111, 45, 30, 200));
  Symmetric g(20, 2, rig.mill);
  EXPECT_EQ(g.GetMaxHeight(), 320);
  EXPECT_EQ(g.GetXDim(), 7 + 7 + 4 + 1);  // 111 gives 7 cells here, 6 in the public grid
  // The 7 cells of the wider side are used on both sides, although the lateral width is only 45.
  EXPECT_EQ(g.GetXOffset(), 7);
  EXPECT_EQ(g.GetYDim(), 2 + 9 + 4 + 1);
  EXPECT_EQ(g.GetYOffset(), 2);
  CMill empty(new CTestMillHardware, true);
  Symmetric none(20, 2, empty);
  EXPECT_FALSE(none.HasWorkingGrid());
}

TEST(MillData, PutRoundsToTheNearestCell) {
  Rig rig(new BoxFoot(0, 50, 50, 50, 200));
  OpenGrid g(rig.mill, 10, 1, -1);
  const int columns = g.GetYDim();
  // Halves round away from zero: 0.5 goes to row 1 and -0.5 to column -1, which is one row on and
  // one cell back.
  g.Put(5, -5, 77);
  EXPECT_EQ(g.Origin()[columns - 1], 77);
  g.Put(4, -4, 55);
  EXPECT_EQ(g.Origin()[0], 55);
  // -1.5 rounds to row -2 and 1.4 to column 1. Reading at (-16, 6) gives -1.6 and 0.6, which land
  // on the same cell.
  g.Put(-15, 14, 33);
  EXPECT_EQ(g.Origin()[-2 * columns + 1], 33);
  EXPECT_EQ(g.At_PutBased(-16, 6), 33);
  g.Put(9000, 0, 99);  // outside: ignored
  EXPECT_EQ(g.At_PutBased(9000, 0), 320);
  // Heights read back within 10 to the maximum, so 5 comes out as 10 and 900 as 320.
  g.Put(0, 0, 5);
  EXPECT_EQ(g.At_PutBased(0, 0), 10);
  g.Put(0, 0, 900);
  EXPECT_EQ(g.At_PutBased(0, 0), 320);
}

TEST(MillData, FillSamplesTheInnerBlockWithTheThicknessOffset) {
  Rig rig(new BoxFoot(0, 40, 20, 20, 100, 100.0, 0.5));
  rig.mill.SetMinThickness(25);
  OpenGrid g(rig.mill, 10, 2, -1);
  g.Fill();
  const int columns = g.GetYDim();
  for (int i = 0; i < g.Rows(); ++i) {
    for (int j = 0; j < columns; ++j) {
      const bool inner = i >= 2 && i < g.Rows() - 2 && j >= 2 && j < columns - 2;
      const int X = (i - 2 - g.GetXOffset()) * 10;
      // X is a multiple of 10, so X / 2 loses nothing. The first inner row has X = -20 and holds
      // 100 - 10 + 25 = 115; the last has X = 40 and holds 145. Border cells stay 0.
      const short expected = inner ? static_cast<short>(100 + X / 2 + 25) : 0;
      EXPECT_EQ(g.Grid()[i * columns + j], expected) << i << "," << j;
    }
  }
  Rig low(new BoxFoot(0, 40, 20, 20, 100, -30.0));
  OpenGrid h(low.mill, 10, 2, -1);
  h.Fill();
  EXPECT_EQ(h.Origin()[0], 10) << "a surface below 10 is filled with 10";
}

TEST(MillData, ShuffleMovesTheBlockAndFillsTheBorder) {
  Rig rig(new BoxFoot(0, 20, 20, 10, 30));
  OpenGrid g(rig.mill, 10, 1, -1);  // 7 rows x 6 columns
  const int rows = g.Rows(), columns = g.GetYDim();
  // Every cell holds its own index, so the value found after the move tells where it came from.
  for (int c = 0; c < rows * columns; ++c) g.Grid()[c] = static_cast<short>(c);
  g.Shuffle(-7);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const bool border = i == 0 || i == rows - 1 || j == 0 || j == columns - 1;
      // The block moves by the guard band, here one row and one column. Cell (2, 3) must hold the
      // old cell (1, 2), which is 1 * 6 + 2 = 8.
      EXPECT_EQ(g.Grid()[i * columns + j], border ? -7 : (i - 1) * columns + (j - 1));
    }
  }
}

TEST(MillData, HighAndLowPointsStartFromTheirSearchValues) {
  Rig rig(new BoxFoot(0, 20, 20, 10, 30));
  OpenGrid g(rig.mill, 10, 1, -1);
  std::uint32_t cells = g.GetCellCount();
  // With every cell below zero the search keeps its start value of 0; the low search likewise
  // stays at 10000 when all cells are higher.
  for (std::uint32_t c = 0; c < cells; ++c) g.Grid()[c] = -5;
  EXPECT_EQ(g.HighPoint(), 0);
  for (std::uint32_t c = 0; c < cells; ++c) g.Grid()[c] = 12000;
  EXPECT_EQ(g.LowPoint(), 10000);
  g.Grid()[3] = 42;
  EXPECT_EQ(g.LowPoint(), 42);
  EXPECT_EQ(g.HighPoint(), 12000);
}

TEST(MillData, CalibrationRaisesCellsByThePlane) {
  Rig rig(new BoxFoot(1, 200, 200, 100, 300));
  rig.hardware->planeA = 0.02;  // 0.2 mm per 10 mm of machine X
  OpenGrid g(rig.mill, 50, 1, -1);
  g.Fill();
  g.CalibrationCorrection();
  // plane at X = 100 (10 mm): 0.2 mm; correction trunc(-10 x 0.25) = -2.
  EXPECT_EQ(g.At_PutBased(100, 0), 100 + 2);
  // The added 0.05 mm alone gives trunc(-0.5) = 0, so a cell on the zero line of the plane is
  // unchanged.
  EXPECT_EQ(g.At_PutBased(0, 0), 100);
  EXPECT_EQ(g.At_PutBased(-200, 50), 100 - 3);  // trunc(-10 x (-0.4 + 0.05))
  // Along Y the sign turns for a right foot on hardware that reverses it.
  for (bool reversed : {false, true}) {
    // Just one of the two is created per pass, and the plane is set through whichever pointer is
    // not null.
    CTestMillHardware* small = reversed ? nullptr : new CTestMillHardware;
    CLargeTestMill* large = reversed ? new CLargeTestMill : nullptr;
    if (small) small->planeB = 0.02;
    if (large) large->planeB = 0.02;
    CMill mill(small ? static_cast<CMillHardware*>(small) : large, true);
    ASSERT_EQ(mill.GetHardware()->HasRightFootReversed(), reversed);
    mill.SetFootBuilder(new BoxFoot(1, 200, 200, 100, 300));
    OpenGrid r(mill, 50, 1, -1);
    r.Fill();
    r.CalibrationCorrection();
    // The plane is 0.2 mm at Y = 100. Reversed it counts as -0.2, and trunc(-10 x (-0.2 + 0.05)) =
    // trunc(1.5) = 1 is taken off.
    EXPECT_EQ(r.At_PutBased(0, 100), reversed ? 100 - 1 : 100 + 2);
  }
}

TEST(MillData, CreatePositiveFlipsBelowTheHighPoint) {
  const struct {
    double surface;
    // The distance below the high point is not fixed: 35 for a surface at 300, but 5 for one at
    // 100.
    short base;
  } cases[] = {{300.0, 265}, {100.0, 95}};
  for (const auto& c : cases) {
    Rig rig(new BoxFoot(0, 60, 60, 40, 200, c.surface));
    rig.hardware->SetGuardBand(1);
    rig.hardware->SetCutHeadMM(12.7);
    OpenGrid g(rig.mill, 20, 1, -1);
    ASSERT_TRUE(g.CreatePositive(false));
    ASSERT_EQ(g.flips.size(), 1u);
    EXPECT_EQ(g.flips[0], c.base);
  }
}

TEST(MillData, StraightCutPath) {
  Rig rig(new BoxFoot(0, 100, 100, 100, 400, 150.0));
  rig.hardware->SetGuardBand(1);
  rig.hardware->SetCutHeadMM(12.7);
  OpenGrid g(rig.mill, 10, 1, -1);
  ASSERT_TRUE(g.CreateNegative(true));
  CShortPointList3d path;
  CShortPoint2d a{0, 0};
  CShortPoint2d b{25, 10};
  g.StraightCutPath(a, b, 10, 0, 0, &path);
  // Points are 10 apart along the longer axis, X, and Y follows at 10 / 25 per unit. The end point
  // is added even though the last step is just 5.
  const short expected[][2] = {{0, 0}, {10, 4}, {20, 8}, {25, 10}};
  ASSERT_EQ(path.GetCount(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(path[k].x, expected[k][0]);
    EXPECT_EQ(path[k].y, expected[k][1]);
    EXPECT_EQ(path[k].z, 150);
  }
  // The last number reverses the path, so steps are counted from b: 25, 15, 5, 0. The 5 before it
  // is added to each height, 150 + 5 = 155.
  g.StraightCutPath(a, b, 10, 5, 1, &path);
  ASSERT_EQ(path.GetCount(), 4);
  EXPECT_EQ(path[0].x, 25);
  EXPECT_EQ(path[1].x, 15);
  EXPECT_EQ(path[1].y, 6);
  EXPECT_EQ(path[3].x, 0);
  EXPECT_EQ(path[0].z, 155);
  CShortPoint2d c{-3, -30};
  CShortPoint2d d{-2, 0};  // along Y; the minor axis rounds from the start
  g.StraightCutPath(c, d, 15, 400, 0, &path);
  ASSERT_EQ(path.GetCount(), 3);
  EXPECT_EQ(path[1].x, -3);  // -3 + 0.5 rounds away from zero
  EXPECT_EQ(path[1].y, -15);
  EXPECT_EQ(path[1].z, 320) << "at most the maximum height";
  // Equal end points give no path, and the points left from the call before are removed.
  g.StraightCutPath(a, a, 10, 0, 0, &path);
  EXPECT_EQ(path.GetCount(), 0);
  g.StraightCutPath(a, b, 0, 0, 0, &path);
  EXPECT_EQ(path.GetCount(), 0) << "a step below 1 is refused";
  g.StraightCutPath(a, b, -4, 0, 0, &path);
  EXPECT_EQ(path.GetCount(), 0);
}

TEST(MillData, RefusesWhatItCannotBuild) {
  // A guard band without a kernel: no envelope, At answers the maximum.
  Rig rig(new BoxFoot(0, 100, 100, 100, 400));
  rig.hardware->SetGuardBand(10);
  OpenGrid g(rig.mill, 20, 10, 250);
  EXPECT_TRUE(g.HasWorkingGrid());
  EXPECT_FALSE(g.CreateNegative(false));
  EXPECT_FALSE(g.CreatePositive(false));
  // Without an envelope the answer is this grid's own maximum, 250, and not the default 320.
  EXPECT_EQ(g.At(0, 0), 250);
  // No foot model: no working grid at all.
  CMill empty(new CTestMillHardware, true);
  OpenGrid none(empty, 20, 9, -1);
  EXPECT_FALSE(none.HasWorkingGrid());
  EXPECT_EQ(none.GetCellCount(), 0u);
  EXPECT_FALSE(none.CreateNegative(true));
  EXPECT_EQ(none.At(5, 5), 320);
  // A spacing below 1 is refused too.
  OpenGrid flat(rig.mill, 0, 9, -1);
  EXPECT_FALSE(flat.HasWorkingGrid());
  // After cleanup the envelope stays and the create operations refuse.
  rig.hardware->SetGuardBand(1);
  rig.hardware->SetCutHeadMM(12.7);
  OpenGrid done(rig.mill, 20, 1, -1);
  ASSERT_TRUE(done.CreateNegative(true));
  EXPECT_FALSE(done.HasWorkingGrid());
  EXPECT_EQ(done.At(0, 0), 100);
  EXPECT_FALSE(done.CreateNegative(true));
}

TEST(MillData, CellCountBeyondSixteenBits) {
  Rig rig(new CFootBuilder(testsupport::SyntheticScan(0, 12, 0)));
  rig.hardware->SetGuardBand(1);
  rig.hardware->SetCutHeadMM(12.7);
  OpenGrid g(rig.mill, 5, 1, -1);
  // Both factors are widened first, so the product is formed in the same 32 bits as the count it
  // is compared with.
  const std::uint32_t expected = static_cast<std::uint32_t>(g.GetXDim()) * static_cast<std::uint32_t>(g.GetYDim());
  EXPECT_GT(expected, 65535u);
  EXPECT_EQ(g.GetCellCount(), expected);
  ASSERT_TRUE(g.CreateNegative(true));
  // A height above the floor of 10 shows that a sampled surface was reached far along Y.
  EXPECT_GT(g.At(0, 1000), 10);
}

TEST(MillData, DestroyedThroughItsBase) {
  // Static because a member function of a local class cannot use an automatic variable of the
  // enclosing function.
  static int destroyed = 0;
  struct Derived : CMillData {
    using CMillData::CMillData;
    ~Derived() override { ++destroyed; }
  };
  Rig rig(new BoxFoot(0, 100, 100, 100, 400));
  rig.mill.SetExpandedData(new Derived(rig.mill, 20, 1, -1));
  // The mill owns the data it was given, so setting null deletes it through the CMillData pointer.
  rig.mill.SetExpandedData(nullptr);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
