/*
 * Turns board operations into ordered byte writes on the data, control, block and extra ports. The
 * member control_ holds the idle control pattern inverted: 0xF8 is stored and 7 goes out. SendOut,
 * ResetOutputEnable and ReadROM clear bits of it for a moment, then write the idle byte again. On
 * a board with ports, memory_ is null until InitializePorts creates it, and the ROM calls go
 * through it. Destruction powers the board off.
 */
#include "mill/MillCircuitBoard.h"

#include "mfc/ByteOrder.h"
#include "mfc/StringFormat.h"

namespace {
constexpr unsigned char kBlockStart = 144;
constexpr unsigned char kExtraOn = 244;
constexpr unsigned char kExtraOff = 174;
constexpr unsigned long kSettleMs = 500;
}  // namespace

// InitializePorts must not run here: it would replace the simulated memory with one that works
// through the ports.
CMillCircuitBoard::CMillCircuitBoard()
    : ownClock_(std::make_unique<pellock::CFakeClock>()),
      ports_(pellock::NullBus(), 0),
      extra_(pellock::NullBus(), 4),
      timer_(std::make_unique<CPerformanceTimer>(*ownClock_)),
      memory_(std::make_unique<CSimulatedBoardMemory>()) {}

CMillCircuitBoard::CMillCircuitBoard(unsigned short base)
    : CMillCircuitBoard(pellock::DefaultPortBus(), pellock::RealClock(), base) {}

CMillCircuitBoard::CMillCircuitBoard(pellock::CPortBus& bus, pellock::CClock& clock, unsigned short base)
    : ports_(bus, base),
      extra_(bus, static_cast<unsigned short>(base + 4)),
      timer_(std::make_unique<CPerformanceTimer>(clock)) {
  InitializePorts();
}

CMillCircuitBoard::~CMillCircuitBoard() { PowerOff(); }

void CMillCircuitBoard::InitializePorts() {
  ports_.Block().WriteByte(kBlockStart);
  extra_.WriteByte(kExtraOn);
  timer_->MillisecondDelay(kSettleMs);
  StrobeIdleOutputs();
  memory_ = std::make_unique<CPortBoardMemory>(ports_);
}

// The last two control bytes match SendOut(239, 255) with control_ at 0xF8: 0xEF & 0xF8 is 0xE8,
// inverted 0x17 (23), and then 7.
void CMillCircuitBoard::StrobeIdleOutputs() {
  ports_.Data().WriteByte(255);
  WriteControl(7);
  WriteControl(23);
  WriteControl(7);
  timer_->MillisecondDelay(kSettleMs);
}

// Leaves memory_ as it is, so a board without ports keeps what was stored in it.
bool CMillCircuitBoard::Initialize() {
  control_ = 0xF8;
  ports_.Block().WriteByte(kBlockStart);
  extra_.WriteByte(kExtraOff);
  WriteControl(0);
  extra_.WriteByte(kExtraOn);
  timer_->MillisecondDelay(kSettleMs);
  StrobeIdleOutputs();
  return true;
}

void CMillCircuitBoard::PowerOff() {
  WriteControl(7);
  extra_.WriteByte(kExtraOff);
}

void CMillCircuitBoard::SetIOPort(unsigned int port, unsigned char value) {
  CIOPort(Bus(), static_cast<unsigned short>(port)).WriteByte(value);
}

unsigned char CMillCircuitBoard::ReadState() { return ports_.State().ReadByte(); }

// With control_ at 0xF8, 0xD8 inverted puts 0x27 on the port, then 7 ends the pulse.
void CMillCircuitBoard::ResetOutputEnable() {
  WriteControl(static_cast<unsigned char>((control_ & 0xDF) ^ 0xFF));
  WriteControl(static_cast<unsigned char>(control_ ^ 0xFF));
}

void CMillCircuitBoard::SendOut(unsigned char select, unsigned char value) {
  // The value has to be on the data port before the strobe that follows.
  ports_.Data().WriteByte(value);
  WriteControl(static_cast<unsigned char>((select & control_) ^ 0xFF));
  WriteControl(static_cast<unsigned char>(control_ ^ 0xFF));
}

// Inverts select instead of the result and does not write the idle byte afterwards: ReadIn(0x7F)
// leaves 0x80 | 0xF8 = 0xF8 on the control port until the next control write.
unsigned char CMillCircuitBoard::ReadIn(unsigned char select) {
  WriteControl(static_cast<unsigned char>(~select | control_));
  return ports_.State().ReadByte();
}

unsigned long CMillCircuitBoard::ReadROM(unsigned short address, int count) {
  // Four bytes is the largest transfer, so count must not exceed 4.
  unsigned char bytes[4] = {0, 0, 0, 0};
  WriteControl(static_cast<unsigned char>((control_ & 0x7F) ^ 0xFF));
  const int got = memory_ ? memory_->Read(address, bytes, count) : 0;
  WriteControl(static_cast<unsigned char>(control_ ^ 0xFF));
  // The caller cannot tell a short read from a stored zero.
  if (got < count) return 0;
  return static_cast<unsigned long>(byteimage::GetUN(bytes, count));
}

bool CMillCircuitBoard::WriteROMBytes(unsigned short address, unsigned long value, int count) {
  unsigned char bytes[4];
  byteimage::PutUN(bytes, value, count);
  return memory_ && memory_->Write(address, bytes, count) == count;
}

unsigned char CMillCircuitBoard::ReadROMByte(unsigned short address) {
  return static_cast<unsigned char>(ReadROM(address, 1));
}
unsigned short CMillCircuitBoard::ReadROMWord(unsigned short address) {
  return static_cast<unsigned short>(ReadROM(address, 2));
}
unsigned long CMillCircuitBoard::ReadROMLong(unsigned short address) { return ReadROM(address, 4); }

void CMillCircuitBoard::WriteROMByte(unsigned short address, unsigned char value) { WriteROMBytes(address, value, 1); }
void CMillCircuitBoard::WriteROMWord(unsigned short address, unsigned short value) { WriteROMBytes(address, value, 2); }
void CMillCircuitBoard::WriteROMLong(unsigned short address, unsigned long value) { WriteROMBytes(address, value, 4); }
// The type of value picks one, two or four bytes. A plain int converts equally well to each
// overload, so such a call is ambiguous and needs a cast.
bool CMillCircuitBoard::WriteROM(unsigned short address, unsigned char value) {
  return WriteROMBytes(address, value, 1);
}
bool CMillCircuitBoard::WriteROM(unsigned short address, unsigned short value) {
  return WriteROMBytes(address, value, 2);
}
bool CMillCircuitBoard::WriteROM(unsigned short address, unsigned long value) {
  return WriteROMBytes(address, value, 4);
}

CString BytesToString(const unsigned char* bytes, int count, char separator) {
  CString out;
  for (int i = 0; i < count; ++i) out += mfc::FormatString("%X%c", bytes[i], separator);
  return out;
}
