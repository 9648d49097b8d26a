#pragma once
// A machine behind the port bus: it decodes the interface board's strobes,
// moves three virtual axes on the step port, answers home switches, the
// interlock, the board memory, the axis encoders and the motor-load ports,
// so that homing and stepping run for real without a mill. No time passes
// on it; pair it with a fake clock.

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "pellock/PortBus.h"

class CSimulatedMachineBus : public pellock::CPortBus {
 public:
  enum Axis { kX = 0, kY = 1, kZ = 2 };

  explicit CSimulatedMachineBus(unsigned short base = 0x308);

  unsigned char ReadByte(unsigned short port) override;
  void WriteByte(unsigned short port, unsigned char value) override;

  // Distance of an axis from its home switch in steps; the switch is closed
  // at 0 and below. A step with the direction line high moves towards home.
  void SetDistanceFromHome(Axis axis, int64_t steps);
  int64_t DistanceFromHome(Axis axis) const;
  // Steps made by an axis since construction.
  int64_t StepsMade(Axis axis) const;
  // A broken switch never closes.
  void BreakSwitch(Axis axis, bool broken);

  void SetInterlockClosed(bool closed);
  // The last byte of the output latch and of the step port.
  unsigned char OutputLatch() const;
  unsigned char StepLatch() const;

  // Board memory (words low byte first); writes can be refused.
  void SetMemoryWord(unsigned short address, uint16_t value);
  uint16_t MemoryWord(unsigned short address) const;
  void RefuseMemoryWrites(bool refuse);

  // Encoder ticks per step of each axis (1.0 at start).
  void SetEncoderTicksPerStep(Axis axis, double ticks);

  // Motor-load ports: overload bits (869), load (870), speed (871); the
  // T-board's data byte (782) and how many status reads it stays busy.
  void SetMotorPorts(unsigned char overload, unsigned char load, unsigned char speed);
  void SetTBoard(unsigned char data, int busyReads);

  // The last byte written to any port (0 when none).
  unsigned char LastWrite(unsigned short port) const;
  int WriteCount() const;

 private:
  struct AxisState {
    int64_t distance = 0;
    int64_t steps = 0;
    int64_t encoderZero = 0;
    double ticksPerStep = 1.0;
    bool brokenSwitch = false;
    bool AtHome() const { return !brokenSwitch && distance <= 0; }
  };
  struct EncoderPort {
    Axis axis;
    int pendingReads = 0;
    uint16_t latched = 0;
  };

  unsigned char StateByte() const;
  void OnControl(unsigned char value);
  void OnStepPort(unsigned char value);
  void OnBlock(unsigned char value);
  void OnEncoder(EncoderPort& port, unsigned char value);
  unsigned char ReadEncoder(EncoderPort& port);

  mutable std::mutex mutex_;
  unsigned short base_;
  AxisState axes_[3];
  std::map<unsigned short, EncoderPort> encoders_;
  unsigned char data_ = 0;
  unsigned char control_ = 0x07;
  unsigned char outputLatch_ = 0xFF;
  unsigned char stepLatch_ = 0x7F;
  bool interlockClosed_ = true;
  std::vector<unsigned char> memory_ = std::vector<unsigned char>(256, 0);
  bool refuseMemoryWrites_ = false;
  int memoryState_ = 0;  // 0 idle, 1 address low, 2 address high, 3 data byte
  unsigned short memoryAddress_ = 0;
  unsigned char memoryLatch_ = 0xFF;
  unsigned char overload_ = 0, load_ = 0, speed_ = 0;
  unsigned char tboardData_ = 0;
  int tboardBusy_ = 0, tboardBusyLeft_ = 0;
  std::map<unsigned short, unsigned char> lastWrites_;
  int writes_ = 0;
};
