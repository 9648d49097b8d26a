/*
 * Checks the three transport controls side by side, so that a change to one wiring shows up
 * against the others. The tests cover step bytes, step counts, homing requests and the coordinate
 * conversions, with the expected bytes written out as numbers. The controls need no hardware,
 * since they only compute on their arguments and their own counts.
 */
#include "mill/TransportControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TransportControlTest, StepBytesByClass) {
  CTransportControl plain;
  CSmallMillControl small;
  CRightReversedControl reversed;
  struct Case {
    CTransportControl* control;
    bool footBased;
    unsigned char request;
    unsigned char step;
  };
  // Requests for backward or up leave the base class at the rest value 0x7F. The reversed control
  // answers 0x08 with 0x77 for a foot but 0x7F for a tray, because it inherits the tray version.
  const Case cases[] = {
      {&plain, true, 0x01 | 0x04 | 0x20, 0x55}, {&plain, true, 0, 0x7F},       {&plain, false, 0x02 | 0x08 | 0x10, 0x7F},
      {&small, false, 0x01, 0x7F},              {&small, false, 0x02, 0x5F},   {&small, true, 0x02 | 0x04, 0x57},
      {&reversed, true, 0x08, 0x77},            {&reversed, false, 0x08, 0x7F}, {&reversed, true, 0x02 | 0x20, 0x5D},
  };
  for (const Case& c : cases) {
    const unsigned char got =
        c.footBased ? c.control->BuildFootBasedStep(c.request) : c.control->BuildTrayBasedStep(c.request);
    EXPECT_EQ(got, c.step) << "request " << int(c.request);
  }
}

TEST(TransportControlTest, CountsFollowTheSteppedLines) {
  CTransportControl plain;
  CSmallMillControl small;
  // 0x5F has only the X direction line low among the directions, and 0xEF pulses only the X step
  // line, so the same step counts +1 on one class and -1 on the other.
  plain.UpdateStepCounts(0x5F, 0xEF);
  small.UpdateStepCounts(0x5F, 0xEF);
  EXPECT_EQ(plain.xCount, 1);
  EXPECT_EQ(small.xCount, -1);
  plain.UpdateStepCounts(0x00, 0xFF);  // nothing pulsed
  EXPECT_EQ((std::vector<int>{plain.xCount, plain.yCount, plain.zCount}), (std::vector<int>{1, 0, 0}));
  // 0xEA has bits 0x10, 0x04 and 0x01 low. The counts carry on from 1, 0, 0, so X drops to 0, and
  // the next call with the direction lines low brings all three back.
  plain.UpdateStepCounts(0x7F, 0xEA);  // all three, direction lines high
  EXPECT_EQ((std::vector<int>{plain.xCount, plain.yCount, plain.zCount}), (std::vector<int>{0, -1, 1}));
  plain.UpdateStepCounts(0x40, 0xEA);  // direction lines low
  EXPECT_EQ((std::vector<int>{plain.xCount, plain.yCount, plain.zCount}), (std::vector<int>{1, 0, 0}));
  plain.UpdateModelStepCounts(120, 40);
  EXPECT_EQ(plain.xCount, -120);
  EXPECT_EQ(plain.yCount, 40);
}

TEST(TransportControlTest, HomeDirectionAndReversedFeet) {
  CTransportControl plain;
  CSmallMillControl small;
  CRightReversedControl reversed;
  // 0x60 sets both off-home bits, giving Y backward 0x08 with X backward 0x02; the small mill
  // swaps X and gets 0x08 | 0x01.
  EXPECT_EQ(plain.SelectHomeDirection(0x60), 0x0A);
  EXPECT_EQ(small.SelectHomeDirection(0x60), 0x09);
  EXPECT_EQ(plain.SelectHomeDirection(0), 0x05);
  EXPECT_EQ(small.SelectHomeDirection(0), 0x06);
  // Only X is off home here, so Y goes forward (0x04) while X goes backward (0x02).
  EXPECT_EQ(reversed.SelectHomeDirection(0x20), 0x06);
  EXPECT_TRUE(plain.RightFootReversed());
  EXPECT_FALSE(small.RightFootReversed());
  EXPECT_TRUE(reversed.RightFootReversed());
}

TEST(TransportControlTest, CoordinateConversions) {
  const CLongPoint3d origin{100, 200, 300};
  const int32_t originSteps[2] = {100, 200};
  CTransportControl plain;
  CRightReversedControl reversed;
  CLongPoint3d p{10, 20, 30};
  plain.ConvertToHomeBased(origin, p);
  EXPECT_EQ(p, (CLongPoint3d{110, 220, 30}));
  p = {10, 20, 30};
  reversed.ConvertToHomeBased(origin, p);
  EXPECT_EQ(p, (CLongPoint3d{90, 180, 30}));
  int32_t out[2];
  plain.ComputeStepsFromHome({10, 20, 30}, originSteps, out);
  EXPECT_EQ(out[0], 110);
  EXPECT_EQ(out[1], 220);
  reversed.ComputeStepsFromHome({10, 20, 30}, originSteps, out);
  EXPECT_EQ(out[0], -90);
  EXPECT_EQ(out[1], -180);
}

}  // namespace
