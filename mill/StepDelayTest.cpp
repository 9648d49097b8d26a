/*
 * Checks the step-delay classes on a fake clock, where a wait shows as clock time. Each test
 * scripts the loads and overload answers that a calculation will read, then compares exact
 * microseconds. GetDelay shows the calculated value, while Delay and MinStepDelay are judged by
 * how far the clock moved or by what the monitor was told. Scripted answers are used up one per
 * read, so some results depend on how many reads the code makes.
 */
#include "mill/StepDelay.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>

#include "mill/MillHardware.h"

namespace {

// Hardware on a portless board whose load and overload answers are scripted:
// each read takes the next scripted value, then the idle one.
class CScriptedHardware : public CMillHardware {
 public:
  CScriptedHardware() : CMillHardware(nullptr, true) {}
  unsigned char ReadMotorLoad() override { return Next<unsigned char>(loads, load); }
  short MotorOverloaded() override { return Next<short>(overloads, overload); }

  std::deque<int> loads, overloads;
  int load = 0, overload = 0;

 private:
  template <class T>
  static T Next(std::deque<int>& script, int idle) {
    if (script.empty()) return static_cast<T>(idle);
    const int v = script.front();
    script.pop_front();
    return static_cast<T>(v);
  }
};

SteppingModeInfo HalfStepping(int minZ = 700) {
  SteppingModeInfo info;
  info.minXDelay = 1000;
  info.minYDelay = 700;
  info.minZDelay = minZ;
  return info;
}

const int32_t kFlat[3] = {10, 4, 0};

class StepDelayTest : public ::testing::Test {
 protected:
  // These counters are static and outlive the delay objects. The 1285 left by the kind-5 test
  // would otherwise be added to delays in later tests, whatever their kind.
  void SetUp() override {
    CStepDelay::YDirectionPenaltyOfClass() = 0;
    CMTStepDelay::YDirectionPenaltyOfClass() = 0;
    CProfilingOffStepDelay::YDirectionPenaltyOfClass() = 0;
    CProfilingStepDelay::YDirectionPenaltyOfClass() = 0;
  }
  pellock::CFakeClock clock_;
  CScriptedHardware hw_;
};

TEST_F(StepDelayTest, MinimumWaitsByPulsedAxes) {
  CBaseStepDelay delay(HalfStepping(), clock_);
  struct Case {
    unsigned char mask;
    uint64_t waited;
  };
  // 0xEF steps X, 0xFE Z and 0xFB Y. 0xEA clears all three step bits and waits for the slowest
  // axis; 0xFF clears none and waits for nothing.
  for (const Case& c : {Case{0xEF, 1000}, Case{0xFE, 700}, Case{0xFB, 700}, Case{0xEA, 1000}, Case{0xFF, 0}}) {
    const uint64_t before = clock_.NowMicroseconds();
    delay.MinStepDelay(c.mask);
    EXPECT_EQ(clock_.NowMicroseconds() - before, c.waited) << int(c.mask);
  }
  delay.UpgradeDelays(1.5, 2.0, 0.5);
  EXPECT_EQ((std::vector<int>{delay.GetMinXDelay(), delay.GetMinYDelay(), delay.GetMinZDelay()}),
            (std::vector<int>{1500, 1400, 350}));
  std::unique_ptr<CBaseStepDelay> copy(delay.Copy());
  delay.SetToDefault();
  EXPECT_EQ(delay.GetMinXDelay(), 1000);
  copy->SetToDefault();  // a copy's defaults are the minimums it was copied from
  EXPECT_EQ(copy->GetMinXDelay(), 1500);
}

TEST_F(StepDelayTest, BaseDelayDoublesOnSteepSegments) {
  CBaseStepDelay delay(HalfStepping(), clock_);
  // Ten times Z over 10: steep gives 30 and passes the limit of 24, limit gives exactly 24 and
  // does not. vertical has no X or Y difference, so it is not doubled.
  const int32_t steep[3] = {10, 4, 30};
  const int32_t limit[3] = {10, 4, 24};
  const int32_t vertical[3] = {0, 0, 50};
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xEF, steep, 1), 2000u);
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xEF, limit, 1), 1000u);
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xEF, vertical, 1), 1000u);
  delay.ConfigureDelays(40000, 0, 0);
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xEF, steep, 1), 50000u);  // the ceiling
  // The clock ends at exactly 40000, which also shows that the GetDelay calls above did not wait.
  delay.Delay(hw_, 0, 0xEF, limit, 1);
  EXPECT_EQ(clock_.NowMicroseconds(), 40000u);
}

TEST_F(StepDelayTest, LoadedDelayUsesTheYMinimumForZAndSlowsSteepSegments) {
  // Z gets 900 here so that the 700 expected for the Z step can only come from the Y minimum.
  CStepDelay delay(HalfStepping(900), 0, clock_);  // a zero load curve: no transfer
  EXPECT_EQ(delay.GetDelay(hw_, 0x20, 0xFE, kFlat, 1), 700u);
  EXPECT_EQ(delay.GetDelay(hw_, 0x01, 0xEF, kFlat, 1), 1000u);
  const int32_t steep[3] = {10, 4, 30};
  EXPECT_EQ(delay.GetDelay(hw_, 0x01, 0xEF, steep, 1), 1100u);
  // The slope test takes the differences as given: a segment falling in X
  // and Y counts by its larger signed value.
  const int32_t falling[3] = {-10, -40, 30};
  EXPECT_EQ(delay.GetDelay(hw_, 0x01, 0xEF, falling, 1), 1000u);
  // A transfer function adds the load's delay.
  delay.SetAmpsDelayFunc(new CLinearIntTransfer(0, 10, 0, 100));  // 10 per tick
  // 150 at 10 per tick gives 1500. The minimum of 1000 is a floor and not an addition, so the
  // answer is not 2500.
  hw_.load = 150;
  EXPECT_EQ(delay.GetDelay(hw_, 0x01, 0xEF, kFlat, 1), 1500u);
}

TEST_F(StepDelayTest, OverloadPenaltySaturatesAndDecays) {
  CStepDelay delay(HalfStepping(), 0, clock_);
  hw_.load = 200;
  // IsInOverload uses up the 1; HandleOverload asks again, gets the idle 0 and leaves without
  // waiting.
  hw_.overloads = {1};  // overloaded for the first question only
  std::vector<unsigned long> answers;
  for (int i = 0; i < 4; ++i) answers.push_back(delay.GetDelay(hw_, 0, 0xFF, kFlat, 1));
  // No axis is stepped, so only the penalty shows. It starts at 50002, cut to the ceiling, then
  // loses a tenth per step: 45001.8, 40501.62 and 36451.458, each truncated.
  EXPECT_EQ(answers, (std::vector<unsigned long>{50000, 45001, 40501, 36451}));
  for (int i = 0; i < 200; ++i) delay.GetDelay(hw_, 0, 0xFF, kFlat, 1);
  EXPECT_EQ(delay.GetOverloadPenalty(), 0.0);
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xFF, kFlat, 1), 0u);
  EXPECT_EQ(clock_.WaitCount(), 0u);

  // Kind 2 never handles overload.
  hw_.overload = 1;
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xFF, kFlat, 2), 0u);
}

TEST_F(StepDelayTest, LastingOverloadWaitsBoundedAndStopsOnRequest) {
  CStepDelay delay(HalfStepping(), 0, clock_);
  hw_.load = 200;
  hw_.overload = 1;
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xFF, kFlat, 1), 50000u);
  EXPECT_EQ(clock_.WaitCount(), 199u);  // 199 waits of 10 ms
  EXPECT_EQ(clock_.NowMicroseconds(), 1990000u);
  // The 199 waits leave i at 200, so 50000 + 2 * 200 was added; the 0.9 is the decay after its
  // first use.
  EXPECT_DOUBLE_EQ(delay.GetOverloadPenalty(), (50000 + 400) * 0.9);

  std::atomic<bool> stop{true};
  hw_.SetStopSignal(&stop);
  delay.GetDelay(hw_, 0, 0xFF, kFlat, 1);
  EXPECT_EQ(clock_.WaitCount(), 199u);  // a stop request skips the waiting
  // stop is a local while hw_ lives on in the fixture, so the pointer is withdrawn before it would
  // dangle.
  hw_.SetStopSignal(nullptr);
}

TEST_F(StepDelayTest, YDirectionPenaltyOfKindFive) {
  CStepDelay delay(HalfStepping(), 0, clock_);
  // Makes 0x04 the known direction, so the first request below is no change and the first 0x08 is
  // one.
  delay.ResetStepDirection(0x04);
  const auto extra = [&](unsigned char request, int kind) {
    return static_cast<int>(delay.GetDelay(hw_, request, 0xFB, kFlat, kind)) - 700;
  };
  EXPECT_EQ(extra(0x04, 5), 0);
  EXPECT_EQ(extra(0x08, 5), 1300);
  EXPECT_EQ(extra(0x08, 5), 1295);
  EXPECT_EQ(extra(0x08, 5), 1290);
  EXPECT_EQ(extra(0x08, 1), 1290);  // another kind leaves it
  EXPECT_EQ(extra(0x08, 5), 1285);
  // Each class keeps its own penalty.
  EXPECT_EQ(CStepDelay::YDirectionPenaltyOfClass().load(), 1285);
  EXPECT_EQ(CMTStepDelay::YDirectionPenaltyOfClass().load(), 0);
}

class CRecordingMonitor : public CStepDelayMonitor {
 public:
  void StepDelayMonitored(StepDelayMonitorRecord record) override { records.push_back(record); }
  std::vector<StepDelayMonitorRecord> records;
};

TEST_F(StepDelayTest, MonitoredDelayReportsEveryStepByValue) {
  CRecordingMonitor monitor;
  CMTStepDelay delay(HalfStepping(), &monitor, clock_);
  EXPECT_TRUE(delay.RealTimeAdjustable());
  hw_.load = 30;
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xEF, kFlat, 1), 1000u);
  ASSERT_EQ(monitor.records.size(), 1u);
  EXPECT_EQ(monitor.records[0].load, 30);
  EXPECT_EQ(monitor.records[0].delay, 1000);

  // Delay waits the minimum until the load falls to 140.
  hw_.loads = {200, 180, 140};
  // Each round waits 1000 and then reads the load: 200 and 180 go on, 140 releases. The peak is
  // reported, not the last load.
  delay.Delay(hw_, 0, 0xEF, kFlat, 1);
  EXPECT_EQ(clock_.NowMicroseconds(), 3000u);
  EXPECT_EQ(monitor.records.back().load, 200);
  EXPECT_EQ(monitor.records.back().delay, 3000);

  // A load that never falls is waited out up to the ceiling only.
  hw_.load = 250;
  delay.Delay(hw_, 0, 0xEF, kFlat, 1);
  EXPECT_EQ(monitor.records.back().delay, 50000);
  // And a stop request ends the wait at once.
  std::atomic<bool> stop{true};
  hw_.SetStopSignal(&stop);
  delay.Delay(hw_, 0, 0xEF, kFlat, 1);
  // The stop request is looked at after the first wait, so one minimum is still spent and
  // reported.
  EXPECT_EQ(monitor.records.back().delay, 1000);
  hw_.SetStopSignal(nullptr);

  CMTPureStepDelay pure(HalfStepping(), clock_);
  const int32_t steep[3] = {1, 1, 100};
  EXPECT_EQ(pure.GetDelay(hw_, 0, 0xFE, steep, 5), 700u);

  CMTStepDelay unconfigured(new CLinearIntTransfer(0, 1, 0, 0), nullptr, clock_);
  EXPECT_EQ(unconfigured.GetMinXDelay(), 0);
  EXPECT_EQ(unconfigured.GetMaxDelay(), 50000);
}

SteppingModeInfo PiecewiseCurve() {
  SteppingModeInfo info = HalfStepping();
  // x0 10, x1 20, x2 30, x3 40; y 100, 200, 300, 400; fall 50, rise 50
  info.InsertPieceWiseValues(10, 20, 30, 40, 50, 50);
  info.loadCurve[2] = 100;
  info.loadCurve[3] = 200;
  info.loadCurve[4] = 300;
  info.loadCurve[5] = 400;
  return info;
}

TEST_F(StepDelayTest, ProfilingOffUsesThePiecewiseCurveOnly) {
  CProfilingOffStepDelay delay(PiecewiseCurve(), 0, clock_);
  EXPECT_EQ(delay.GetMaxDelay(), 100000);
  hw_.load = 15;
  const int32_t steep[3] = {1, 1, 100};
  // 15 lies halfway between 10 and 20, so the curve answers halfway between 100 and 200. The X
  // minimum alone would have given 1000.
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xEF, steep, 1), 150u);  // no minimum, no slope rule
  delay.ResetStepDirection(0x04);
  EXPECT_EQ(delay.GetDelay(hw_, 0x08, 0xEF, kFlat, 5), 1450u);
  EXPECT_EQ(delay.GetDelay(hw_, 0x08, 0xEF, kFlat, 5), 1430u);  // decays by 20
  EXPECT_EQ(delay.NumProfiles(), 0);
  EXPECT_EQ(delay.GetProfile(0), nullptr);
}

TEST_F(StepDelayTest, ProfilingRecordsStepsAndWraps) {
  CProfilingStepDelay delay(PiecewiseCurve(), 0, clock_);
  hw_.load = 15;
  EXPECT_EQ(delay.GetDelay(hw_, 0, 0xEF, kFlat, 1), 150u);
  ASSERT_EQ(delay.NumProfiles(), 1);
  const STEPDELAY_PROFILE* p = delay.GetProfile(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, delay.CurrentProfile());
  EXPECT_EQ((std::vector<int>{p->delay, p->transfer, p->load}), (std::vector<int>{150, 150, 15}));
  EXPECT_EQ(delay.GetProfile(1), nullptr);
  // Fills the remaining 999,999 places and makes one step more, which starts again at record 0 and
  // leaves a count of 1.
  for (int i = 1; i < CProfilingStepDelay::kCapacity + 1; ++i) delay.GetDelay(hw_, 0, 0xEF, kFlat, 1);
  EXPECT_EQ(delay.NumProfiles(), 1);
  delay.Reset();
  EXPECT_EQ(delay.NumProfiles(), 0);
  EXPECT_EQ(delay.CurrentProfile(), nullptr);
}

TEST(StepDelayProfileFileTest, RecordsRoundTripAndPartialRecordsAreDropped) {
  // These fractions are exact in binary, so the values read back can be compared for equality.
  STEPDELAY_PROFILE records[3] = {{150, 140, 15, 1.5, -2.25, 3.0}, {-1, 0, 255, 0.0, 0.0, -0.125}, {}};
  std::ostringstream out;
  ASSERT_TRUE(STEPDELAY_PROFILE::WriteFile(out, records, 2));
  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 72u);
  // Low byte first: 150 opens the file, and the 0xFF at offset 36 is the low byte of the second
  // record's -1.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 150);
  EXPECT_EQ(static_cast<unsigned char>(bytes[36]), 0xFF);

  // After 72 bytes of records, 28 more are too few for a third record of 36, so ReadFile answers
  // 2.
  std::istringstream in(bytes + std::string(28, '\0'));  // 100 bytes
  STEPDELAY_PROFILE back[3];
  EXPECT_EQ(STEPDELAY_PROFILE::ReadFile(in, back, 3), 2u);
  EXPECT_EQ(back[0].delay, 150);
  EXPECT_EQ(back[0].y, -2.25);
  EXPECT_EQ(back[1].delay, -1);
  EXPECT_EQ(back[1].z, -0.125);
  std::istringstream again(bytes);
  EXPECT_EQ(STEPDELAY_PROFILE::ReadFile(again, back, 1), 1u);
}

}  // namespace
