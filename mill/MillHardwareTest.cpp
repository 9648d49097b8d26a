/*
 * Exercises CMillHardware in two settings: on a portless board whose watched memory supplies the
 * identity words, and on a port board whose bus records the bytes sent. In the first, a test puts
 * serial, marker and model words into memory, may save a configuration, and then compares getters,
 * memory and store after the calls under test. In the second, the bus is cleared of what
 * construction wrote and the recorded bytes are compared in order. Tests that need fresh hardware
 * for each case call SetUp again, which replaces board, memory and store together.
 */
#include "mill/MillHardware.h"

#include <gtest/gtest.h>

#include <functional>

#include "pellock/RecordingBus.h"

namespace {

using pellock::PortAccess;
using tornvik::CMemoryMillConfigStore;
using tornvik::MillConfigValues;

// A board memory over the simulated one that can refuse writes and counts
// the reads of each address.
class CWatchedMemory : public CBoardMemory {
 public:
  int Read(unsigned short address, unsigned char* buffer, int count) override {
    // Counts calls by their start address, not the bytes read.
    ++reads[address];
    return inner.Read(address, buffer, count);
  }
  int Write(unsigned short address, const unsigned char* buffer, int count) override {
    // A refused write reports 0 bytes and leaves the inner memory as it was.
    if (refuseWrites || address == refuseAddress) return 0;
    return inner.Write(address, buffer, count);
  }
  // Put and Get go straight to inner, so a test's own access is neither counted nor refused. Words
  // are stored low byte first: 4301 is 0x10CD and becomes CD, 10.
  void Put(unsigned short address, short value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>((value >> 8) & 0xFF)};
    inner.Write(address, bytes, 2);
  }
  short Get(unsigned short address) {
    unsigned char bytes[2];
    inner.Read(address, bytes, 2);
    return static_cast<short>(bytes[0] | (bytes[1] << 8));
  }

  CSimulatedBoardMemory inner;
  std::map<unsigned short, int> reads;
  bool refuseWrites = false;
  // No unsigned short address equals -1, so this value refuses nothing.
  int refuseAddress = -1;
};

// Hardware on a portless board with a watched memory holding a board's
// identity, and an in-memory configuration store.
class HardwareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* board = new CMillCircuitBoard();
    auto memory = std::make_unique<CWatchedMemory>();
    // The raw pointer has to be taken before the move, which leaves memory null. It does not own
    // the memory.
    memory_ = memory.get();
    board->SetBoardMemory(std::move(memory));
    hw_ = std::make_unique<CMillHardware>(board, true);
    store_ = std::make_shared<CMemoryMillConfigStore>();
    hw_->SetConfigStore(store_);
  }
  // Word 20 tells where the model is kept: with 6969 there, word 64 holds it; in the old layout
  // word 20 holds the model number itself.
  void Identity(short serial, short marker, short model) {
    memory_->Put(0, serial);
    memory_->Put(20, marker);
    memory_->Put(64, model);
  }

  CWatchedMemory* memory_ = nullptr;
  std::unique_ptr<CMillHardware> hw_;
  // Shared with the hardware, so a test can inspect what was saved or make saving fail.
  std::shared_ptr<CMemoryMillConfigStore> store_;
};

// SetUp does not call Initialize, so these are the values construction leaves; -1 stands for a
// serial or model number not yet known.
TEST_F(HardwareTest, StartValuesBeforeInitialize) {
  EXPECT_FALSE(hw_->IsInitialized());
  EXPECT_EQ(hw_->GetSerialNumber(), -1);
  EXPECT_EQ(hw_->GetModelNumber(), -1);
  EXPECT_EQ(hw_->GetErrorCode(), 0);
  EXPECT_EQ(hw_->GetOutputLatch(), 0xFF);
  EXPECT_EQ(hw_->GetNominalRPM(), 202);
  EXPECT_EQ(hw_->GetMotorSpinup(), 2);
  // The expected value is the float 25.4f widened to double, which differs from the double 25.4.
  EXPECT_DOUBLE_EQ(hw_->GetCutHeadMM(), 25.4f);
  EXPECT_EQ(hw_->GetEmbeddedStepDelay(), nullptr);
  EXPECT_TRUE(hw_->HasRightFootReversed());
}

// Follows one legal model through Initialize. In 4301 the units digit 1 gives guard band 8, the
// tens digit 0 full stepping at 20 steps in X, and the hundreds digit 3 a small mill with
// encoders.
TEST_F(HardwareTest, InitializeTakesModelConfigurationAndParts) {
  Identity(1234, 6969, 4301);
  MillConfigValues stored;
  stored.CalPlane[0] = 0.01;
  stored.CalPlane[1] = 0.02;
  stored.CalPlane[2] = 10.0;
  stored.ModelNumber = 4301;
  store_->Save(stored);
  hw_->Initialize();
  EXPECT_TRUE(hw_->IsInitialized());
  EXPECT_EQ(hw_->GetErrorCode(), 0);
  EXPECT_EQ(hw_->GetSerialNumber(), 1234);
  EXPECT_EQ(hw_->GetModelNumber(), 4301);
  EXPECT_EQ(hw_->GetGuardBand(), 8);
  EXPECT_TRUE(hw_->IsSmallMill());
  EXPECT_FALSE(hw_->HasRightFootReversed());  // the small mill's control
  EXPECT_DOUBLE_EQ(hw_->DeltaXStepSize(), 20.0);
  EXPECT_DOUBLE_EQ(hw_->DeltaZStepSize(), 412.7 / 25.4);
  EXPECT_NE(dynamic_cast<CStepDelay*>(hw_->GetEmbeddedStepDelay()), nullptr);
  MillConfigValues config;
  hw_->GetMillConfiguration(config);
  EXPECT_EQ(config.CalPlateThickness, 16);  // raised from 0
  EXPECT_EQ(config.ModelNumber, 4301);
  // The tilt terms are subtracted: 10.0 - 0.01 * 100 - 0.02 * 100 = 7.0.
  EXPECT_DOUBLE_EQ(hw_->EvalCalPlane(100, 100), 7.0);
  // Motor direction 0: the sensor spins clockwise and the latch says so.
  EXPECT_EQ(hw_->MotorIsClockwise(), 1);
  // Masked to the one bit, so the check does not depend on the rest of the latch.
  EXPECT_EQ(hw_->GetOutputLatch() & CMillHardware::kLatchMotorDirection, CMillHardware::kLatchMotorDirection);
}

// The hundreds digit picks the hardware type, and these five models cover types 0 to 4 in order.
// typeid on the dereferenced pointer compares the exact dynamic type, where a dynamic_cast would
// also accept a derived class.
TEST_F(HardwareTest, PartsByHardwareType) {
  struct Case {
    short model;
    std::function<bool(CMillHardware&)> parts;
    short spinup;
  };
  const Case cases[] = {
      {4000, [](CMillHardware& h) { return typeid(*h.GetEmbeddedStepDelay()) == typeid(CBaseStepDelay); }, 2},
      {4301, [](CMillHardware& h) { return typeid(*h.GetEmbeddedStepDelay()) == typeid(CStepDelay); }, 2},
      {4500, [](CMillHardware& h) { return typeid(*h.GetEmbeddedStepDelay()) == typeid(CStepDelay); }, 6},
      {4700, [](CMillHardware& h) { return typeid(*h.GetEmbeddedStepDelay()) == typeid(CMTStepDelay); }, 2},
      {4800,
       [](CMillHardware& h) {
         return typeid(*h.GetEmbeddedStepDelay()) == typeid(CProfilingOffStepDelay) && h.GetNominalRPM() == 12 &&
                typeid(h.GetEncoder()) == typeid(CMillEncoder);
       },
       2},
  };
  for (const Case& c : cases) {
    SetUp();
    Identity(1, 6969, c.model);
    hw_->Initialize();
    EXPECT_TRUE(c.parts(*hw_)) << c.model;
    EXPECT_EQ(hw_->GetMotorSpinup(), c.spinup) << c.model;
  }
}

// The hundreds digit 9 has no entry in the model table, so 4900 is refused. The number read is
// still reported, but the step size stays 0.
TEST_F(HardwareTest, IllegalModelLeavesTheHardwareUninitialized) {
  Identity(1, 6969, 4900);
  hw_->Initialize();
  EXPECT_FALSE(hw_->IsInitialized());
  EXPECT_EQ(hw_->GetErrorCode(), 1);
  EXPECT_EQ(hw_->GetModelNumber(), 4900);
  EXPECT_EQ(hw_->DeltaXStepSize(), 0.0);
}

// Word 20 holds 4211, a legal model number instead of the marker. Initialize copies it to word 64
// and then writes 6969 over word 20.
TEST_F(HardwareTest, OldLayoutIsMigratedModelFirst) {
  Identity(1, 4211, 0);
  hw_->Initialize();
  EXPECT_EQ(hw_->GetModelNumber(), 4211);
  EXPECT_TRUE(hw_->IsInitialized());
  EXPECT_EQ(memory_->Get(20), 6969);
  EXPECT_EQ(memory_->Get(64), 4211);
  // Taken after the migration, so the checks below do not depend on how many reads that needed.
  const int markerReads = memory_->reads[20];
  hw_->Initialize();
  EXPECT_EQ(memory_->reads[20], markerReads);  // confirmed once per construction
  // Drops the remembered confirmation, and the next Initialize reads the marker once more.
  hw_->RequireModelUpdate();
  hw_->Initialize();
  EXPECT_EQ(memory_->reads[20], markerReads + 1);
}

// Whatever stops the migration, the reported model is 6969, which is not a legal number, hence
// error code 1. The last two fields of a case show which words changed. Writing the model before
// the marker means a break between the two leaves 4211 in both places, never in neither.
TEST_F(HardwareTest, FailedMigrationLosesNothing) {
  struct Case {
    short marker;
    bool refuseAll;
    int refuseAddress;
    short model20, model64;  // memory afterwards
  };
  const Case cases[] = {
      {4211, true, -1, 4211, 0},   // no write succeeds: nothing changes
      {4211, false, 20, 4211, 4211},  // the marker write fails: the model is already in its new place
      {1234, false, -1, 1234, 0},  // not a model number: not moved
      {0, false, -1, 0, 0},        // an unreadable or empty word: not moved
  };
  for (const Case& c : cases) {
    SetUp();
    Identity(1, c.marker, 0);
    memory_->refuseWrites = c.refuseAll;
    memory_->refuseAddress = c.refuseAddress;
    hw_->Initialize();
    EXPECT_EQ(hw_->GetModelNumber(), 6969) << c.marker;
    EXPECT_EQ(hw_->GetErrorCode(), 1);
    EXPECT_EQ(memory_->Get(20), c.model20);
    EXPECT_EQ(memory_->Get(64), c.model64);
  }
  // After a failed migration the next start tries again.
  memory_->refuseAddress = -1;
  // Reuses the hardware of the last case with an old layout whose marker write is refused.
  Identity(1, 4211, 0);
  memory_->refuseAddress = 20;
  hw_->Initialize();
  memory_->refuseAddress = -1;
  // Succeeds on the same object without RequireModelUpdate: a confirmed model is remembered, a
  // failed migration is not.
  hw_->Initialize();
  EXPECT_EQ(hw_->GetModelNumber(), 4211);
  EXPECT_EQ(memory_->Get(20), 6969);
}

// The reported numbers change only when the write takes effect. Refused writes leave 321 and 5811
// in place, and the refused serial sets error code 5.
TEST_F(HardwareTest, SerialAndModelWritesAreConfirmed) {
  hw_->SetSerialNumber(321);
  hw_->SetModelNumber(5811);
  EXPECT_EQ(hw_->GetSerialNumber(), 321);
  EXPECT_EQ(hw_->GetModelNumber(), 5811);
  EXPECT_EQ(memory_->Get(0), 321);
  EXPECT_EQ(hw_->GetErrorCode(), 0);
  memory_->refuseWrites = true;
  hw_->SetSerialNumber(5);
  EXPECT_EQ(hw_->GetSerialNumber(), 321);
  EXPECT_EQ(hw_->GetErrorCode(), 5);
  hw_->SetModelNumber(4000);
  EXPECT_EQ(hw_->GetModelNumber(), 5811);
}

// The store starts empty, so the serial and model numbers found in it afterwards must have come
// from the board's memory.
TEST_F(HardwareTest, SavedConfigurationCarriesTheBoardIdentity) {
  Identity(77, 6969, 4010);
  hw_->Initialize();
  hw_->UpdateOrigin1({5, 6, 7});
  ASSERT_TRUE(hw_->SaveCurrentConfiguration());
  // The second save checks that an existing configuration can be replaced.
  ASSERT_TRUE(hw_->SaveCurrentConfiguration());
  ASSERT_TRUE(store_->Stored().has_value());
  EXPECT_EQ(store_->Stored()->SerialNumber, 77);
  EXPECT_EQ(store_->Stored()->ModelNumber, 4010);
  EXPECT_EQ(store_->Stored()->Origin1[2], 7);
  // A store that fails and no store at all both come back as false.
  store_->FailSaves(true);
  EXPECT_FALSE(hw_->SaveCurrentConfiguration());
  hw_->SetConfigStore(nullptr);
  EXPECT_FALSE(hw_->SaveCurrentConfiguration());
}

// Guard bands 1 and 19 are accepted while 0 and 20 are refused, which fixes both ends of the
// range.
TEST_F(HardwareTest, GeometryTables) {
  EXPECT_FALSE(hw_->SetGuardBand(0));
  EXPECT_FALSE(hw_->SetGuardBand(20));
  EXPECT_TRUE(hw_->SetGuardBand(19));
  EXPECT_TRUE(hw_->SetGuardBand(1));
  EXPECT_EQ(hw_->GetGuardBand(), 1);
  struct Case {
    short guard;
    double diameter, width;
  };
  // Diameters sit on either side of each change in width, and the limit itself belongs to the
  // upper range: for guard band 3, 8.9 gives 1.0 and 9.0 gives 1.5, then 11.9 gives 1.5 and 12.0
  // gives 2.0.
  const Case cases[] = {{1, 25.4, 2.0}, {9, 3, 2.0},   {12, 3, 2.0},   {3, 8.9, 1.0},  {3, 9.0, 1.5}, {3, 11.9, 1.5},
                        {3, 12.0, 2.0}, {5, 27, 4.0},  {5, 26.9, 1.0}, {6, 27, 3.0},   {6, 21, 2.0},  {6, 20.9, 1.0},
                        {7, 1, 2.5},    {8, 1, 1.5},   {8, 50, 1.5},   {19, 25.4, 1.5}};
  for (const Case& c : cases) {
    hw_->SetGuardBand(c.guard);
    hw_->SetCutHeadMM(c.diameter);
    EXPECT_EQ(hw_->GetXWidth(), c.width) << c.guard << " " << c.diameter;
  }
  for (short model : {5800, 5811}) {
    hw_->SetModelNumber(model);
    EXPECT_TRUE(hw_->IsDCBrushless()) << model;
  }
  // 4800 shares its last three digits with 5800, and 5799 is one below it, so neither the hundreds
  // digit nor the thousands digit is enough alone.
  for (short model : {4800, 5799}) {
    hw_->SetModelNumber(model);
    EXPECT_FALSE(hw_->IsDCBrushless()) << model;
  }
}

// Verification fails on a zero Y in the origin and, separately, on a zero third plane value.
TEST_F(HardwareTest, CalibrationIsVerifiedAgainstOriginAndPlane) {
  const double plane[4] = {0.01, 0.02, 10.0, 0.0};
  hw_->UpdateCalibrationPlane(plane);
  hw_->UpdateOrigin1({1, 2, 3});
  EXPECT_TRUE(hw_->VerifyCalibration());
  double abc[3];
  hw_->GetCalibrationPlane(abc);
  EXPECT_EQ(abc[2], 10.0);
  hw_->UpdateOrigin1({1, 0, 3});
  EXPECT_FALSE(hw_->VerifyCalibration());
  // Restores a good origin, so the plane alone can cause the next failure.
  hw_->UpdateOrigin1({1, 2, 3});
  const double flat[4] = {0.01, 0.02, 0.0, 0.0};
  hw_->UpdateCalibrationPlane(flat);
  EXPECT_FALSE(hw_->VerifyCalibration());
}

// Running the diagnostics on hardware not yet initialized also initializes it, and a mismatch with
// the stored model or serial number is reported without preventing that.
TEST_F(HardwareTest, DiagnosticTexts) {
  Identity(42, 6969, 5811);
  MillConfigValues stored;
  stored.ModelNumber = 5800;
  stored.SerialNumber = 41;
  store_->Save(stored);
  CStringArray lines;
  hw_->ExecuteDiagnostics(lines);
  // ASSERT leaves the test on a wrong size, so the indexing below stays within the array.
  ASSERT_EQ(lines.size(), 6u);
  // rfind with position 0 looks only at the start, so 0 means the line begins with this text.
  EXPECT_EQ(lines[0].rfind("Executing Mill Hardware Diagnostics @ ", 0), 0u);
  // The C library's date text, "Thu Dec 17 00:30:39 2026", without its line feed.
  EXPECT_EQ(lines[0].size(), std::string("Executing Mill Hardware Diagnostics @ ").size() + 24);
  EXPECT_EQ(lines[1], "Board not initialized:  error code 0");
  EXPECT_EQ(lines[2], "Circuit Board initialized");
  EXPECT_EQ(lines[3], "FB 0x00");
  EXPECT_EQ(lines[4], "Model: Hardware 5811 ... Configuration 5800");
  EXPECT_EQ(lines[5], "Serial: Hardware 42 ... Configuration 41");
  EXPECT_TRUE(hw_->IsInitialized());

  lines.clear();
  hw_->ExecuteDiagnostics(lines);
  // Once initialized, the report is just the heading and the state.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Board is initialized");

  // Starts over with an illegal model. The invalid number adds a seventh line, and the
  // configuration shows 0 because the new store is empty.
  SetUp();
  Identity(42, 6969, 4900);
  hw_->Initialize();
  lines.clear();
  hw_->ExecuteDiagnostics(lines);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Board not initialized:  error code 1");
  EXPECT_EQ(lines[4], "Model Number invalid: 4900");
  EXPECT_EQ(lines[5], "Model: Hardware 4900 ... Configuration 0");
  EXPECT_FALSE(hw_->IsInitialized());
  EXPECT_EQ(hw_->GetErrorCode(), 1);
}

// Hardware on a port board whose bus records every byte.
class PortHardwareTest : public ::testing::Test {
 protected:
  static constexpr unsigned short kData = 0x308, kState = 0x309, kControl = 0x30A;
  // The base address is the data port; state and control follow at base + 1 and base + 2.
  PortHardwareTest() : hw_(new CMillCircuitBoard(bus_, clock_, 0x308), true) {}
  std::vector<unsigned char> LatchBytes() const { return bus_.WritesTo(kData); }

  // The bus and clock are declared before hw_, so they are built first and destroyed last. The
  // hardware's destructor still writes to the bus.
  pellock::CRecordingBus bus_;
  pellock::CFakeClock clock_;
  CMillHardware hw_;
};

// The idle state byte decides what the hardware sees. The interlock counts as closed with bit 1
// set and bit 2 clear, so 0x02 gives 1 while 0x00 and 0x06 give 0; bit 0 set means the outputs are
// disabled.
TEST_F(PortHardwareTest, OutputLatchAndInterlock) {
  bus_.Clear();
  bus_.SetIdle(kState, 0x00);  // interlock open
  EXPECT_EQ(hw_.CheckInterlock(), 0);
  hw_.CutMotorOn();
  // With the interlock open, switching the motor on sends nothing to the latch.
  EXPECT_TRUE(LatchBytes().empty());
  bus_.SetIdle(kState, 0x02);  // interlock closed, outputs enabled
  EXPECT_EQ(hw_.CheckInterlock(), 1);
  EXPECT_EQ(hw_.CheckOutputEnable(), 1);
  hw_.CutMotorOn();
  hw_.VacuumOn();
  hw_.UnparkTransport();
  hw_.CutMotorOff();
  hw_.ParkTransport();
  hw_.VacuumOff();
  // The outputs are active low, starting from 0xFF: motor on clears bit 0 (0xFE), vacuum on clears
  // bit 1 (0xFC), unparking clears bit 7 (0x7C). The last three calls set bits 0, 7 and 1 again,
  // ending at 0xFF.
  EXPECT_EQ(LatchBytes(), (std::vector<unsigned char>{0xFE, 0xFC, 0x7C, 0x7D, 0xFD, 0xFF}));
  std::vector<unsigned char> strobes;
  // Every latch byte is followed by one strobe pair on the control port, so six calls make six
  // pairs.
  for (int i = 0; i < 6; ++i) strobes.insert(strobes.end(), {0x17, 0x07});
  EXPECT_EQ(bus_.WritesTo(kControl), strobes);
  bus_.SetIdle(kState, 0x06);
  EXPECT_EQ(hw_.CheckInterlock(), 0);
  bus_.SetIdle(kState, 0x03);
  EXPECT_EQ(hw_.CheckOutputEnable(), 0);
}

// Mask 0xFE pulses bit 0 low and then high. Direction 0x20 takes the Z count from 0 to -1, and the
// opposite 0x10 brings it back to 0.
TEST_F(PortHardwareTest, StepPulsesTheMaskedLinesAndCounts) {
  bus_.Clear();
  hw_.Step(0x20, 0xFE, 1);
  EXPECT_EQ(LatchBytes(), (std::vector<unsigned char>{0x7C, 0x7D}));
  // One strobe pair for each of the two step bytes; its first value, 0x0F, differs from the 0x17
  // used for the output latch.
  EXPECT_EQ(bus_.WritesTo(kControl), (std::vector<unsigned char>{0x0F, 0x07, 0x0F, 0x07}));
  int32_t x, y, z;
  hw_.GetStepCounts(x, y, z);
  EXPECT_EQ(z, -1);
  bus_.Clear();
  hw_.Step(0x10, 0xFE, 1);
  EXPECT_EQ(LatchBytes(), (std::vector<unsigned char>{0x7E, 0x7F}));
  hw_.GetStepCounts(x, y, z);
  EXPECT_EQ(z, 0);
}

TEST_F(PortHardwareTest, DestructionSwitchesMotorAndVacuumOff) {
  // Made on the heap so that the destructor runs inside the test, while the bus can still be
  // examined.
  auto* hw = new CMillHardware(new CMillCircuitBoard(bus_, clock_, 0x308), true);
  bus_.Clear();
  delete hw;
  // Cut motor off, vacuum off, then the board powers off.
  EXPECT_EQ(LatchBytes(), (std::vector<unsigned char>{0xFF, 0xFF}));
  EXPECT_EQ(bus_.Writes().back(), (PortAccess{PortAccess::kWrite, 0x30C, 174}));
}

}  // namespace
