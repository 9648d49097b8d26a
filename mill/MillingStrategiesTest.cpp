/*
 * Checks the strategies without running them: Describe turns each process into a short string, and
 * the lists of strings are compared with the expected ones. A wrong type, order, range or argument
 * therefore shows up as a readable mismatch. Rig supplies the mill, its adjustable hardware and a
 * foot of a chosen side; these must be set up before a strategy is constructed, because the list
 * is computed there.
 */
#include "mill/MillingStrategies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mill/AnalyticTestFoot.h"
#include "mill/BackAndForthProcess.h"
#include "mill/MachineProcesses.h"
#include "mill/Mill.h"
#include "mill/PerimeterProcess.h"

namespace {

using tornvik_testing::CAnalyticTestFoot;

std::string Range(CCutPathProcess& p) {
  return " " + std::to_string(p.GetPercentFrom()) + "-" + std::to_string(p.GetPercentTo());
}

// What a process is, with the arguments that matter.
std::string Describe(CProcess* process) {
  // A dynamic_cast to a base class also succeeds for a derived object, so the order of these tests
  // matters: a type has to be tried before any type it derives from.
  if (auto* p = dynamic_cast<CCutBackAndForthMidRevProcess*>(process)) return "mid-reverse raster" + Range(*p);
  if (auto* p = dynamic_cast<CCutBackAndForthProcess*>(process)) {
    // The standard order starts at the lateral edge: -X for a left foot.
    return std::string(p->GetFirstX() < 0 ? "raster" : "raster medial-first") + Range(*p);
  }
  if (auto* p = dynamic_cast<CCutHalfPerimeterProcess*>(process)) return "half perimeter" + Range(*p);
  if (auto* p = dynamic_cast<CCutoutPerimeterProcess*>(process)) return "cut-out" + Range(*p);
  if (auto* p = dynamic_cast<CCutPerimeterTrimProcess*>(process)) {
    return "trim" + Range(*p) + (p->IsSmoothed() ? " smooth " : " ") + std::to_string(p->GetTrimOffset()) + "/" +
           std::to_string(p->GetDepthOffset());
  }
  if (auto* p = dynamic_cast<CCutPerimeterProcess*>(process)) return "perimeter" + Range(*p);
  if (auto* p = dynamic_cast<CMotorProcess*>(process)) {
    return "motor " + std::to_string(p->GetDirection()) + " " + std::to_string(p->GetTimeLimit());
  }
  if (auto* p = dynamic_cast<CMillProcess*>(process)) return std::string(p->GetName());
  // Matches no expected string, so a process of an unknown type fails the comparison.
  return "?";
}

std::vector<std::string> Describe(CStandardMilling& strategy) {
  std::vector<std::string> out;
  for (int i = 0; i < strategy.GetSize(); ++i) out.push_back(Describe(strategy.GetAt(i)));
  return out;
}

// The hardware is declared before the mill because members are initialized in that order and the
// mill takes the pointer. The pointer is kept so that tests can change settings later.
struct Rig {
  explicit Rig(short side = 0) {
    hardware->SetGuardBand(9);
    mill.SetFootBuilder(new CAnalyticTestFoot(side));
  }
  CMillHardware* hardware = new CMillHardware(nullptr, false);
  CMill mill{hardware, true};
};

TEST(MillingStrategies, ListsTheirProcessesInOrder) {
  Rig rig;
  CMill& m = rig.mill;
  using List = std::vector<std::string>;
  // Direction 0 follows from the default side 0, and 6 is the motor's time limit.
  const List prepare = {"CPreMillProcess", "motor 0 6"};
  // Wraps the cuts in the start and finish shared by the foot-based strategies, so their rows
  // state only what differs. The strategies without a foot give their full list instead.
  auto with = [&](List tail) {
    List all = prepare;
    all.insert(all.end(), tail.begin(), tail.end());
    all.push_back("CFinishMillingProcess");
    return all;
  };
  const struct {
    std::unique_ptr<CStandardMilling> strategy;
    int growBy;
    List processes;
  } cases[] = {
      {std::make_unique<CBasicMilling>(m), 5,
       with({"perimeter 0-9", "half perimeter 10-14", "raster 15-100"})},
      {std::make_unique<CBasicMillingMidMotorReverse>(m), 5,
       with({"perimeter 0-9", "half perimeter 10-14", "mid-reverse raster 15-100"})},
      {std::make_unique<CBasicMillingMedialToLateral>(m), 5,
       with({"perimeter 0-9", "half perimeter 10-14", "raster medial-first 15-100"})},
      {std::make_unique<CBasicMillingWithTrim>(m, 12, -7), 7,
       with({"perimeter 0-9", "half perimeter 10-14", "raster 15-90", "trim 91-100 smooth 12/-7"})},
      {std::make_unique<CTrimOnlyMilling>(m, 5, 6), 4, with({"trim 0-100 5/6"})},
      {std::make_unique<CCutoutOnlyMilling>(m), 4, with({"cut-out 0-100"})},
      {std::make_unique<CBackAndForthOnlyMilling>(m), 4, with({"raster 0-100"})},
      {std::make_unique<CBackAndForthOnlyMillingMedialToLateral>(m), 4, with({"raster medial-first 0-100"})},
      {std::make_unique<CHomeTransportMilling>(m), 2, {"CHomeTransportProcess"}},
      {std::make_unique<CHomeZTransportMilling>(m), 2, {"CHomeZProcess"}},
      {std::make_unique<CResetMilling>(m), 2, {"CResetMillingProcess"}},
      {std::make_unique<CTestMillingError>(m), 2, {"CErrorTestProcess"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(*c.strategy), c.processes);
    // The remaining checks cover the array's state straight after construction, when nothing has
    // advanced the index yet.
    EXPECT_EQ(c.strategy->GetGrowBy(), c.growBy);
    EXPECT_TRUE(c.strategy->WillDelete());
    EXPECT_EQ(c.strategy->GetCurrentIndex(), 0);
    EXPECT_EQ(c.strategy->GetFlags(), 0);
  }
}

// No foot builder is set on this mill: the cutting strategies come out empty, while homing and
// reset still hold their one process.
TEST(MillingStrategies, FootStrategiesNeedAFootModel) {
  CMill mill(new CMillHardware(nullptr, false), true);
  EXPECT_EQ(CBasicMilling(mill).GetSize(), 0);
  EXPECT_EQ(CBasicMillingWithTrim(mill, 0, 0).GetSize(), 0);
  EXPECT_EQ(CCutoutOnlyMilling(mill).GetSize(), 0);
  EXPECT_EQ(CBackAndForthOnlyMilling(mill).GetSize(), 0);
  EXPECT_EQ(CHomeTransportMilling(mill).GetSize(), 1);
  EXPECT_EQ(CResetMilling(mill).GetSize(), 1);
}

TEST(MillingStrategies, MotorDirectionAndStepOverFromTheMill) {
  const struct {
    short side;
    short guardBand;
    double cutter;
    // The expected step-over is in tenths of the mill's X width, so 25 stands for any width from
    // 2.5 up to but not including 2.6.
    short direction;
    short stepOver;
  } cases[] = {{0, 7, 25.4, 0, 25}, {1, 6, 25.0, 1, 20}, {1, 9, 38.1, 1, 20}, {0, 5, 38.1, 0, 40}};
  for (const auto& c : cases) {
    Rig rig(c.side);
    rig.hardware->SetGuardBand(c.guardBand);
    rig.hardware->SetCutHeadMM(c.cutter);
    CBasicMilling basic(rig.mill);
    // Six is preparation, motor, two perimeters, raster and finish. The assertion stops the test
    // here if the count is off, since the fixed indexes 1 and 4 below depend on it.
    ASSERT_EQ(basic.GetSize(), 6);
    EXPECT_EQ(dynamic_cast<CMotorProcess*>(basic.GetAt(1))->GetDirection(), c.direction);
    auto* raster = dynamic_cast<CCutBackAndForthProcess*>(basic.GetAt(4));
    // Only the size of the spacing is compared; its sign is left out of this test.
    EXPECT_EQ(std::abs(raster->GetPassSpacing()), c.stepOver) << c.guardBand << "/" << c.cutter;
  }
}

}  // namespace
