/*
 * Checks the port and timer classes without touching a hardware port. The port tests put a null or
 * recording bus under the ports and compare exact accesses; the timer tests use a fake clock for
 * exact sums and the real clock for lower bounds. The default bus is shared by the whole process,
 * so the test that installs one puts null back before its own bus goes.
 */
#include <gtest/gtest.h>

#include "pellock/Clock.h"
#include "pellock/HardwarePortBus.h"
#include "pellock/IOPort.h"
#include "pellock/PerformanceTimer.h"
#include "pellock/RecordingBus.h"

namespace {

using pellock::PortAccess;

TEST(PortBusTest, PortsWithoutAnInstalledBusUseTheNullBus) {
  CIOPort port(0x378);
  EXPECT_EQ(&port.Bus(), &pellock::NullBus());
  port.WriteByte(0x12);
  EXPECT_EQ(port.ReadByte(), 0xFF);
}

TEST(PortBusTest, InstalledDefaultBusServesPortsOpenedByAddress) {
  pellock::CRecordingBus bus;
  pellock::SetDefaultPortBus(&bus);
  {
    // A port picks up the default bus when it is constructed, so it has to be created after the
    // install.
    CIOPort port(869);
    port.WriteByte(15);
  }
  pellock::SetDefaultPortBus(nullptr);
  CIOPort after(869);
  EXPECT_EQ(&after.Bus(), &pellock::NullBus());
  EXPECT_EQ(bus.Accesses(), (std::vector<PortAccess>{{PortAccess::kWrite, 869, 15}}));
}

TEST(PortBusTest, ParallelPortRolesAndRecordedOrder) {
  pellock::CRecordingBus bus;
  CParallelPort block(bus, 0x308);
  bus.Script(0x309, {0x10, 0x20});
  bus.SetIdle(0x309, 0x55);
  block.Data().WriteByte(1);
  block.Control().WriteByte(2);
  block.Block().WriteByte(3);
  EXPECT_EQ(block.State().ReadByte(), 0x10);
  EXPECT_EQ(block.State().ReadByte(), 0x20);
  EXPECT_EQ(block.State().ReadByte(), 0x55);
  EXPECT_EQ(block.Data().ReadByte(), 0xFF);  // nothing scripted, no idle byte
  const std::vector<PortAccess> expected = {
      {PortAccess::kWrite, 0x308, 1}, {PortAccess::kWrite, 0x30A, 2}, {PortAccess::kWrite, 0x30B, 3},
      {PortAccess::kRead, 0x309, 0x10}, {PortAccess::kRead, 0x309, 0x20}, {PortAccess::kRead, 0x309, 0x55},
      {PortAccess::kRead, 0x308, 0xFF}};
  EXPECT_EQ(bus.Accesses(), expected);
  EXPECT_EQ(bus.WritesTo(0x30A), std::vector<unsigned char>{2});
  EXPECT_EQ(bus.Writes().size(), 3u);
}

TEST(TimerTest, FakeClockMovesOnlyByWaits) {
  pellock::CFakeClock clock;
  CPerformanceTimer timer(clock);
  timer.MillisecondDelay(500);
  timer.MicrosecondDelay(80);
  // 500 * 1000 + 80 microseconds; the later Advance adds 20 without counting as a wait.
  EXPECT_EQ(clock.NowMicroseconds(), 500080u);
  EXPECT_EQ(clock.WaitCount(), 2u);
  clock.Advance(20);
  EXPECT_EQ(clock.NowMicroseconds(), 500100u);
  EXPECT_EQ(clock.WaitCount(), 2u);
}

TEST(TimerTest, RealWaitsLastAtLeastTheirLength) {
  pellock::CClock& clock = pellock::RealClock();
  CPerformanceTimer timer;
  // 80 and 700 are spun throughout, while 2500 sleeps for 1500 first and spins the rest.
  for (unsigned long micros : {80ul, 700ul, 2500ul}) {
    const uint64_t start = clock.NowMicroseconds();
    timer.MicrosecondDelay(micros);
    EXPECT_GE(clock.NowMicroseconds() - start, micros);
  }
  const uint64_t start = clock.NowMicroseconds();
  timer.MillisecondDelay(3);
  EXPECT_GE(clock.NowMicroseconds() - start, 3000u);
}

}  // namespace

namespace {

TEST(HardwarePortBusTest, RefusesRangesBeyondTheFirstKilobyteOfPorts) {
  std::string error;
  // Both ranges are refused before any right is asked for, so the test runs without privileges.
  EXPECT_EQ(pellock::CHardwarePortBus::Open(0x3FE, 4, error), nullptr);
  EXPECT_FALSE(error.empty());
  // Cleared so that the first refusal's text cannot satisfy the second check.
  error.clear();
  EXPECT_EQ(pellock::CHardwarePortBus::Open(0x308, 0, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
