/*
 * Stands in for the machine's I/O ports: writes move simulated axes and fill latches and memory,
 * and reads answer from that state. A step takes two writes, a data byte to the base port and then
 * a strobe to the control port, which hands the byte to OnStepPort. ReadByte, WriteByte and the
 * setters and getters for tests take the mutex, while the private helpers count on their caller
 * holding it and must not lock again, as the mutex is not recursive.
 */
#include "mill/SimulatedMachineBus.h"

#include <cmath>

#include "mill/BoardMemory.h"
#include "mill/MillEncoder.h"
#include "mill/MotorLoad.h"

namespace {
constexpr unsigned char kStrobeLatch = 0x17;
constexpr unsigned char kStrobeStep = 0x0F;
constexpr unsigned char kMemoryAccess = 0x87;
// Step line and direction line of each axis on the step port.
constexpr unsigned char kStepLine[3] = {0x10, 0x04, 0x01};
constexpr unsigned char kDirectionLine[3] = {0x20, 0x08, 0x02};
}  // namespace

CSimulatedMachineBus::CSimulatedMachineBus(unsigned short base) : base_(base) {
  encoders_[CMillEncoder::kPortX] = {kX};
  encoders_[CMillEncoder::kPortY] = {kY};
  encoders_[CMillEncoder::kPortZ] = {kZ};
}

// One port serves two purposes: while the control byte selects memory access it returns the
// latched memory byte, otherwise the switches. An axis bit is set while the axis is away from
// home, so with all axes home and the interlock closed the result is 0x02.
unsigned char CSimulatedMachineBus::StateByte() const {
  if (control_ == kMemoryAccess) return memoryLatch_;
  unsigned char state = interlockClosed_ ? 0x02 : 0x04;
  if (!axes_[kZ].AtHome()) state |= 0x10;
  if (!axes_[kX].AtHome()) state |= 0x20;
  if (!axes_[kY].AtHome()) state |= 0x40;
  return state;
}

// Reading can change state: an encoder hands out its next byte, and the busy count below goes
// down. A port that nothing answers reads 0xFF.
unsigned char CSimulatedMachineBus::ReadByte(unsigned short port) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (port == base_ + 1) return StateByte();
  if (auto encoder = encoders_.find(port); encoder != encoders_.end()) return ReadEncoder(encoder->second);
  switch (port) {
    case CPC104MotorLoad::kOverloadPort: return overload_;
    case CPC104MotorLoad::kLoadPort: return load_;
    case CPC104MotorLoad::kSpeedPort: return speed_;
    // A command loads the count, so with a setting of 2 the next two reads give 0x80 and the third
    // gives 0x00.
    case CTBoardMotorLoad::kStatusPort:
      if (tboardBusyLeft_ > 0) {
        --tboardBusyLeft_;
        return 0x80;
      }
      return 0x00;
    case CTBoardMotorLoad::kDataPort: return tboardData_;
    default: return 0xFF;
  }
}

void CSimulatedMachineBus::WriteByte(unsigned short port, unsigned char value) {
  std::lock_guard<std::mutex> lock(mutex_);
  lastWrites_[port] = value;
  ++writes_;
  // The byte is only held here; nothing moves until a strobe arrives on the control port.
  if (port == base_) {
    data_ = value;
  } else if (port == base_ + 2) {
    OnControl(value);
  } else if (port == base_ + 3) {
    OnBlock(value);
  } else if (auto encoder = encoders_.find(port); encoder != encoders_.end()) {
    OnEncoder(encoder->second, value);
  } else if (port == CTBoardMotorLoad::kCommandPort) {
    tboardBusyLeft_ = tboardBusy_;
  }
}

void CSimulatedMachineBus::OnControl(unsigned char value) {
  control_ = value;
  if (value == kStrobeLatch) outputLatch_ = data_;
  if (value == kStrobeStep) OnStepPort(data_);
}

// An axis steps when its step line goes from high to low, and the direction line is taken from the
// new byte. Writing 0x30 and then 0x20 moves axis 0 by -1; writing 0x10 and then 0x00 moves it by
// +1.
void CSimulatedMachineBus::OnStepPort(unsigned char value) {
  for (int a = 0; a < 3; ++a) {
    const bool falling = (stepLatch_ & kStepLine[a]) != 0 && (value & kStepLine[a]) == 0;
    if (!falling) continue;
    axes_[a].distance += (value & kDirectionLine[a]) ? -1 : 1;
    ++axes_[a].steps;
  }
  // Stored after the loop, so that all three axes are compared with the same earlier byte.
  stepLatch_ = value;
}

// Operand bytes are handled before commands, so an address or data byte that equals a command
// value is not taken for one. The address arrives low byte first: 0x34 and then 0x01 select
// 0x0134.
void CSimulatedMachineBus::OnBlock(unsigned char value) {
  switch (memoryState_) {
    case 1:
      memoryAddress_ = value;
      memoryState_ = 2;
      return;
    case 2:
      memoryAddress_ = static_cast<unsigned short>(memoryAddress_ | (value << 8));
      memoryState_ = 0;
      return;
    case 3:
      // A refused or out-of-range write is dropped, yet the address still moves on as after a
      // successful one.
      if (!refuseMemoryWrites_ && memoryAddress_ < memory_.size()) memory_[memoryAddress_] = value;
      ++memoryAddress_;
      memoryState_ = 0;
      return;
    default:
      break;
  }
  if (value == CPortBoardMemory::kSetAddress) {
    memoryState_ = 1;
  } else if (value == CPortBoardMemory::kWrite) {
    memoryState_ = 3;
  } else if (value == CPortBoardMemory::kLatch) {
    // The address moves on after each latch, so repeated latches read successive bytes.
    memoryLatch_ = memoryAddress_ < memory_.size() ? memory_[memoryAddress_] : 0xFF;
    ++memoryAddress_;
  }
}

void CSimulatedMachineBus::OnEncoder(EncoderPort& port, unsigned char value) {
  AxisState& axis = axes_[port.axis];
  // Reset wins when both bits are set, and it also drops bytes not yet fetched.
  if (value & CMillEncoder::kResetBit) {
    axis.encoderZero = axis.distance;
    port.pendingReads = 0;
    return;
  }
  if (value & CMillEncoder::kReadCommand) {
    const auto ticks = static_cast<int64_t>(std::lround(static_cast<double>(axis.distance - axis.encoderZero) *
                                                        axis.ticksPerStep));
    // Both bytes are frozen together, so steps made between the two reads cannot mix old and new
    // values. A count of -1 is kept as 0xFFFF.
    port.latched = static_cast<uint16_t>(ticks & 0xFFFF);
    port.pendingReads = 2;
  }
}

// The high byte comes first, then the low one; after that the port reads 0xFF until the next read
// command.
unsigned char CSimulatedMachineBus::ReadEncoder(EncoderPort& port) {
  if (port.pendingReads == 2) {
    port.pendingReads = 1;
    return static_cast<unsigned char>(port.latched >> 8);
  }
  if (port.pendingReads == 1) {
    port.pendingReads = 0;
    return static_cast<unsigned char>(port.latched & 0xFF);
  }
  return 0xFF;
}

// Places the axis without counting steps. The encoder zero stays where it was, so the encoder
// reading shifts too.
void CSimulatedMachineBus::SetDistanceFromHome(Axis axis, int64_t steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  axes_[axis].distance = steps;
}

int64_t CSimulatedMachineBus::DistanceFromHome(Axis axis) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return axes_[axis].distance;
}

// Counts steps in both directions, so it can grow while the distance returns to zero.
int64_t CSimulatedMachineBus::StepsMade(Axis axis) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return axes_[axis].steps;
}

void CSimulatedMachineBus::BreakSwitch(Axis axis, bool broken) {
  std::lock_guard<std::mutex> lock(mutex_);
  axes_[axis].brokenSwitch = broken;
}

void CSimulatedMachineBus::SetInterlockClosed(bool closed) {
  std::lock_guard<std::mutex> lock(mutex_);
  interlockClosed_ = closed;
}

unsigned char CSimulatedMachineBus::OutputLatch() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outputLatch_;
}

unsigned char CSimulatedMachineBus::StepLatch() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stepLatch_;
}

// Stores the low byte first and goes around the block protocol: neither the current address nor a
// refusal of writes matters. An address past the end throws.
void CSimulatedMachineBus::SetMemoryWord(unsigned short address, uint16_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  memory_.at(address) = static_cast<unsigned char>(value & 0xFF);
  memory_.at(address + 1u) = static_cast<unsigned char>(value >> 8);
}

uint16_t CSimulatedMachineBus::MemoryWord(unsigned short address) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<uint16_t>(memory_.at(address) | (memory_.at(address + 1u) << 8));
}

void CSimulatedMachineBus::RefuseMemoryWrites(bool refuse) {
  std::lock_guard<std::mutex> lock(mutex_);
  refuseMemoryWrites_ = refuse;
}

void CSimulatedMachineBus::SetEncoderTicksPerStep(Axis axis, double ticks) {
  std::lock_guard<std::mutex> lock(mutex_);
  axes_[axis].ticksPerStep = ticks;
}

void CSimulatedMachineBus::SetMotorPorts(unsigned char overload, unsigned char load, unsigned char speed) {
  std::lock_guard<std::mutex> lock(mutex_);
  overload_ = overload;
  load_ = load;
  speed_ = speed;
}

// The new busy count takes effect with the next command, not at once.
void CSimulatedMachineBus::SetTBoard(unsigned char data, int busyReads) {
  std::lock_guard<std::mutex> lock(mutex_);
  tboardData_ = data;
  tboardBusy_ = busyReads;
}

// A port never written gives 0, the same as one last written with 0.
unsigned char CSimulatedMachineBus::LastWrite(unsigned short port) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = lastWrites_.find(port);
  return it == lastWrites_.end() ? 0 : it->second;
}

int CSimulatedMachineBus::WriteCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}
