#include "mill/AmpsDelayFunc.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "mill/MillModel.h"

namespace {

TEST(TransferFunctionTest, LinearUsesAnIntegerSlope) {
  CLinearIntTransfer f(0, 10, 0, 25);  // slope 2, intercept 5
  EXPECT_EQ(f.Calculate(4), 13);
  EXPECT_EQ(f.Calculate(0), 5);
  CLinearIntTransfer flat(5, 5, 100, 200);
  for (int load : {0, 5, 255}) EXPECT_EQ(flat.Calculate(load), 200);
  std::unique_ptr<CAmpsDelayFunc> copy(f.Copy());
  EXPECT_EQ(copy->Calculate(4), 13);
}

TEST(TransferFunctionTest, ExponentialAndItsLoadCurveWords) {
  CExponenentialTransfer f(10.0, 0.05, 40, 100);
  EXPECT_EQ(f.Calculate(60), 120);
  EXPECT_EQ(f.Calculate(40), 110);
  std::unique_ptr<CAmpsDelayFunc> copy(f.Copy());
  EXPECT_EQ(copy->Calculate(60), 120);
  SteppingModeInfo info;
  f.GetStepInfo(info);
  EXPECT_EQ((std::vector<int>{info.loadCurve[1], info.loadCurve[2], info.loadCurve[3], info.loadCurve[5]}),
            (std::vector<int>{50, 100, 100, 40}));
  // A runaway exponent holds at the top of the range instead of wrapping.
  CExponenentialTransfer steep(1e6, 1.0, 0, 0);
  EXPECT_EQ(steep.Calculate(255), std::numeric_limits<int>::max());
}

TEST(TransferFunctionTest, PiecewiseTable) {
  CPieceWiseDelayFunc f(10, 20, 30, 40, 100, 200, 300, 400, 50, 50);
  ASSERT_EQ(f.TableLength(), 41);
  for (int load = 0; load <= 10; ++load) EXPECT_EQ(f.TableAt(load), 100);
  for (int load = 10; load < 20; ++load) EXPECT_EQ(f.TableAt(load), 100 + 10 * (load - 10));
  for (int load = 20; load < 30; ++load) EXPECT_EQ(f.TableAt(load), 200 + 10 * (load - 20));
  EXPECT_EQ(f.TableAt(30), 300);
  EXPECT_EQ(f.TableAt(31), 309);  // (400 - 300) / 11 per entry, truncated
  EXPECT_EQ(f.TableAt(41), 400);
  for (int load : {41, 42, 255}) {
    f.Reset();
    EXPECT_EQ(f.Calculate(load), 400);
  }
}

TEST(TransferFunctionTest, PiecewiseRateLimitKeepsItsJumpBeyondTheLoad) {
  // x0 = 0, L = 100; each table entry equals its index.
  CPieceWiseDelayFunc f(0, 99, 99, 99, 0, 99, 99, 99, 5, 5);
  ASSERT_EQ(f.TableLength(), 100);
  EXPECT_EQ(f.TableAt(45), 45);
  EXPECT_EQ(f.Calculate(10), 15);  // from 0 a rise of 10 looks up 10 + 0 + 5
  f.Reset();
  // Walk to previous index 10 with small moves, then jump.
  int prev = 0;
  for (int load = 5; load <= 10; load += 5) prev = f.Calculate(load);
  EXPECT_EQ(prev, 10);
  EXPECT_EQ(f.Calculate(30), 45);  // 30 + 10 + 5
  EXPECT_EQ(f.Calculate(12), 40);  // 45 - 5
  // At or below x0 and at or above L: unlimited, and the new previous index.
  EXPECT_EQ(f.Calculate(0), 0);
  EXPECT_EQ(f.Calculate(100), 99);  // at L: the last delay
  EXPECT_EQ(f.Calculate(90), 95);   // from 100 a fall of 10: 100 - 5
  std::unique_ptr<CAmpsDelayFunc> copy(f.Copy());
  EXPECT_EQ(copy->Calculate(30), 35);  // a copy starts from previous index 0
}

}  // namespace
