/*
 * Drives the sensors over a recording bus that plays back scripted or idle port values and keeps a
 * log of accesses, so both the returned ticks and the port traffic can be checked. A fake clock
 * makes the delays of the zero measurement countable.
 */
#include "mill/MotorLoad.h"

#include <gtest/gtest.h>

#include "pellock/RecordingBus.h"

namespace {

using pellock::PortAccess;

TEST(MotorLoadTest, AnswersByClass) {
  pellock::CRecordingBus bus;
  pellock::CFakeClock clock;
  CMotorLoad base;
  CTBoardMotorLoad tboard(bus);
  CPC104MotorLoad pc104(bus);
  CPC104DCBrushlessMotorLoad brushless(bus, 88, 73);
  EXPECT_EQ((std::vector<int>{base.NominalRPM(), tboard.NominalRPM(), pc104.NominalRPM(), brushless.NominalRPM()}),
            (std::vector<int>{202, 202, 202, 12}));
  EXPECT_EQ(base.ReadLoad(), 0);
  EXPECT_EQ(base.ReadRPM(), 204);
  EXPECT_FLOAT_EQ(pc104.AmpsPerTick(), 0.0392f);
  EXPECT_FLOAT_EQ(pc104.RPMPerTick(), 44.118f);
  EXPECT_FLOAT_EQ(brushless.AmpsPerTick(), 0.137f);
  EXPECT_FLOAT_EQ(brushless.RPMPerTick(), 321.0f);
  pc104.SetSpinDirection(true);
  brushless.SetSpinDirection(true);
  EXPECT_TRUE(pc104.ExecuteClockwise());
  // The brushless sensor inverts only the executed direction; the requested one stays as set.
  EXPECT_FALSE(brushless.ExecuteClockwise());
  EXPECT_TRUE(brushless.IsClockwise());
}

TEST(MotorLoadTest, TBoardReadsAfterTheBusyFlagClears) {
  struct Case {
    unsigned char data;
    int load;
    short overloaded;
  };
  // 0xC8 masks to 72 and doubles to 144, below the threshold of 178; 0x5A is 90 and doubles to
  // 180, above it.
  for (const Case& c : {Case{0xC8, 144, 0}, Case{0x5A, 180, 1}}) {
    pellock::CRecordingBus bus;
    CTBoardMotorLoad sensor(bus);
    // Bit 7 is set in the first two values, so only the third read ends the polling.
    bus.Script(781, {0x80, 0xFF, 0x00});
    bus.Script(782, {c.data});
    EXPECT_EQ(sensor.ReadLoad(), c.load);
    EXPECT_EQ(sensor.Overloaded(), c.overloaded);
    EXPECT_EQ(bus.WritesTo(780), std::vector<unsigned char>{244});
    int statusReads = 0;
    for (const PortAccess& a : bus.Accesses()) statusReads += a.port == 781 ? 1 : 0;
    EXPECT_EQ(statusReads, 3);
  }
}

TEST(MotorLoadTest, TBoardThatStaysBusyIsGivenUp) {
  pellock::CRecordingBus bus;
  bus.SetIdle(781, 0xFF);
  CTBoardMotorLoad sensor(bus);
  EXPECT_EQ(sensor.ReadLoad(), 0);
  EXPECT_EQ(sensor.Overloaded(), 0);
  // One command write plus the status polls; the data port is not read after giving up.
  EXPECT_EQ(bus.Accesses().size(), 1u + CTBoardMotorLoad::kMaxStatusPolls);
}

TEST(MotorLoadTest, PC104PortsAndStartUp) {
  pellock::CRecordingBus bus;
  // Scripted before construction because the constructor itself reads the speed port.
  bus.Script(871, {0xFF});
  CPC104MotorLoad sensor(bus);
  EXPECT_EQ(bus.WritesTo(871), std::vector<unsigned char>{0xFB});
  bus.Script(869, {0x04, 0x03});
  EXPECT_EQ(sensor.Overloaded(), 4);
  EXPECT_EQ(sensor.Overloaded(), 0);
  bus.Script(870, {99});
  bus.Script(871, {77});
  EXPECT_EQ(sensor.ReadLoad(), 99);
  EXPECT_EQ(sensor.ReadRPM(), 77);
}

TEST(MotorLoadTest, BrushlessZerosAreMeasuredOnlyNearTheBuiltInOnes) {
  pellock::CRecordingBus bus;
  pellock::CFakeClock clock;
  bus.SetIdle(870, 95);
  bus.SetIdle(871, 60);
  CPC104DCBrushlessMotorLoad sensor(bus, clock, true);
  EXPECT_EQ(sensor.LoadZero(), 95);
  EXPECT_EQ(sensor.SpeedZero(), 73);  // 13 away: the built-in zero stays
  // Two ports, ten reads each, 20 ms after every read: 400 ms in all.
  EXPECT_EQ(clock.NowMicroseconds(), 20u * 20000u);

  CPC104DCBrushlessMotorLoad unmeasured(bus, clock, false);
  EXPECT_EQ(unmeasured.LoadZero(), 88);
  EXPECT_EQ(unmeasured.SpeedZero(), 73);
  for (unsigned char reading : {93, 83}) {
    bus.Script(870, {reading});
    EXPECT_EQ(unmeasured.ReadLoad(), 5);
  }
  bus.Script(871, {80});
  EXPECT_EQ(unmeasured.ReadRPM(), 7);
  bus.Script(869, {0xFF});
  EXPECT_EQ(unmeasured.Overloaded(), 0);
  // With only a bus, the default zeros 124 and 123 apply, not the built-in 88 and 73.
  CPC104DCBrushlessMotorLoad defaults(bus);
  EXPECT_EQ(defaults.LoadZero(), 124);
  EXPECT_EQ(defaults.SpeedZero(), 123);
}

}  // namespace
