/*
 * Checks the board, the byte formatter and the encoder, mostly by comparing exact port traffic on
 * a recording bus, with a fake clock so that waits cost no real time. Each BoardTest gets a new
 * bus and clock. Clear drops the traffic of earlier steps before the one under test, and Script
 * supplies the bytes that port reads return. The order of writes is part of the expectation, so
 * reordering them in the board breaks these tests.
 */
#include "mill/MillCircuitBoard.h"

#include <gtest/gtest.h>

#include <functional>

#include "mill/MillEncoder.h"
#include "pellock/RecordingBus.h"

namespace {

using pellock::PortAccess;
constexpr unsigned short kBase = 0x308;
constexpr unsigned short kData = kBase, kState = kBase + 1, kControl = kBase + 2, kBlock = kBase + 3,
                         kExtra = kBase + 4;

PortAccess W(unsigned short port, unsigned char value) { return {PortAccess::kWrite, port, value}; }

class BoardTest : public ::testing::Test {
 protected:
  pellock::CRecordingBus bus_;
  pellock::CFakeClock clock_;
};

TEST_F(BoardTest, StartUpSequencesAndPowerOff) {
  auto board = std::make_unique<CMillCircuitBoard>(bus_, clock_, kBase);
  EXPECT_EQ(bus_.Writes(), (std::vector<PortAccess>{W(kBlock, 144), W(kExtra, 244), W(kData, 255),
                                                   W(kControl, 7), W(kControl, 23), W(kControl, 7)}));
  // Two settling waits of 500 ms: one in InitializePorts and one in StrobeIdleOutputs.
  EXPECT_EQ(clock_.NowMicroseconds(), 1000000u);
  bus_.Clear();
  EXPECT_TRUE(board->Initialize());
  EXPECT_EQ(bus_.Writes(),
            (std::vector<PortAccess>{W(kBlock, 144), W(kExtra, 174), W(kControl, 0), W(kExtra, 244), W(kData, 255),
                                     W(kControl, 7), W(kControl, 23), W(kControl, 7)}));
  EXPECT_EQ(clock_.NowMicroseconds(), 2000000u);
  bus_.Clear();
  board.reset();
  EXPECT_EQ(bus_.Writes(), (std::vector<PortAccess>{W(kControl, 7), W(kExtra, 174)}));
}

TEST_F(BoardTest, StrobedControlBytes) {
  CMillCircuitBoard board(bus_, clock_, kBase);
  // The cases share one board and none of them changes control_, so the idle byte stays 7. For
  // example, 247 & 0xF8 is 0xF0, which goes out as 0x0F.
  struct Case {
    std::function<void()> op;
    std::vector<PortAccess> writes;
  };
  const Case cases[] = {
      {[&] { board.SendOut(239, 0x7E); }, {W(kData, 0x7E), W(kControl, 0x17), W(kControl, 0x07)}},
      {[&] { board.SendOut(247, 0x55); }, {W(kData, 0x55), W(kControl, 0x0F), W(kControl, 0x07)}},
      {[&] { board.ResetOutputEnable(); }, {W(kControl, 0x27), W(kControl, 0x07)}},
      {[&] { board.ReadIn(0x7F); }, {W(kControl, 0xF8)}},
      {[&] { board.SetIOPort(869, 15); }, {W(869, 15)}},
  };
  for (const Case& c : cases) {
    bus_.Clear();
    c.op();
    EXPECT_EQ(bus_.Writes(), c.writes);
  }
  bus_.Script(kState, {0x5A});
  EXPECT_EQ(board.ReadState(), 0x5A);
}

TEST_F(BoardTest, MemoryReadsAreStrobedAndLowByteFirst) {
  CMillCircuitBoard board(bus_, clock_, kBase);
  bus_.Clear();
  bus_.Script(kState, {0x34, 0x12});
  EXPECT_EQ(board.ReadROMWord(64), 0x1234);
  // The control bytes 0x87 and 0x07 enclose the whole transfer: 0xA1, the address low byte first,
  // then 0xA3 before each state read.
  const std::vector<PortAccess> expected = {
      W(kControl, 0x87), W(kBlock, 0xA1), W(kBlock, 64), W(kBlock, 0), W(kBlock, 0xA3),
      {PortAccess::kRead, kState, 0x34}, W(kBlock, 0xA3), {PortAccess::kRead, kState, 0x12}, W(kControl, 0x07)};
  EXPECT_EQ(bus_.Accesses(), expected);

  bus_.Clear();
  EXPECT_TRUE(board.WriteROM(20, static_cast<unsigned short>(6969)));  // 0x1B39
  // A memory write has no control strobe around it, and 0xA2 comes before each data byte.
  EXPECT_EQ(bus_.Writes(), (std::vector<PortAccess>{W(kBlock, 0xA1), W(kBlock, 20), W(kBlock, 0), W(kBlock, 0xA2),
                                                   W(kBlock, 0x39), W(kBlock, 0xA2), W(kBlock, 0x1B)}));
}

TEST(PortlessBoardTest, WritesNoPortAndKeepsItsMemory) {
  // As the default bus, trap would record a stray access by the board without ports. The inner
  // scope destroys the board while trap is still installed, so the writes of its destructor are
  // covered too.
  pellock::CRecordingBus trap;
  pellock::SetDefaultPortBus(&trap);
  {
    CMillCircuitBoard board;
    EXPECT_EQ(&board.Bus(), &pellock::NullBus());
    EXPECT_TRUE(board.WriteROM(0, static_cast<unsigned short>(6666)));
    EXPECT_EQ(board.ReadROMWord(0), 6666);
    EXPECT_TRUE(board.WriteROM(8, static_cast<unsigned long>(0x01020304)));
    EXPECT_EQ(board.ReadROMLong(8), 0x01020304u);
    EXPECT_EQ(board.ReadROMByte(8), 0x04);
    // Past the end of the memory fewer bytes come back: the read answers 0.
    EXPECT_FALSE(board.WriteROM(CSimulatedBoardMemory::kSize - 1, static_cast<unsigned short>(0x1111)));
    EXPECT_EQ(board.ReadROMWord(CSimulatedBoardMemory::kSize - 1), 0);
    board.Initialize();
    board.SendOut(239, 1);
  }
  pellock::SetDefaultPortBus(nullptr);
  EXPECT_TRUE(trap.Accesses().empty());
}

TEST(BytesToStringTest, HexWithoutLeadingZeros) {
  const unsigned char bytes[] = {0x0A, 0xFF, 0x00};
  EXPECT_EQ(BytesToString(bytes, 3, ':'), "A:FF:0:");
  EXPECT_EQ(BytesToString(bytes, 0, ':'), "");
}

TEST_F(BoardTest, EncoderCommandsAndSignedReadings) {
  CMillEncoder encoder(bus_, clock_);
  EXPECT_EQ(bus_.Writes(), (std::vector<PortAccess>{W(866, 3), W(864, 3), W(865, 3)}));
  bus_.Clear();
  // The high byte is read first: 0xFF, 0xFE form 0xFFFE, which is -2 as a signed 16-bit value.
  bus_.Script(866, {0xFF, 0xFE});
  EXPECT_EQ(encoder.ReadX(), -2);
  EXPECT_EQ(bus_.Writes(), std::vector<PortAccess>{W(866, 2)});
  // 80 ticks make 2 mm, so this axis has 40 ticks per millimetre.
  bus_.Script(864, {0x00, 80});
  EXPECT_DOUBLE_EQ(encoder.DistFromHomeY(), 2.0);
  bus_.Script(865, {0x01, 0x00});
  EXPECT_DOUBLE_EQ(encoder.DistFromHomeZ(), 256 / (1600 / 25.4));
  encoder.HomeAllSettlingTime();
  EXPECT_EQ(clock_.NowMicroseconds(), 300000u);

  // A plain CEncoder answers zero for readings, distances and scale.
  CEncoder none;
  EXPECT_EQ(none.ReadX(), 0);
  EXPECT_EQ(none.DistFromHomeZ(), 0.0);
  EXPECT_EQ(none.GetTicksPerMMY(), 0.0);
}

}  // namespace
