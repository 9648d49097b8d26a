#pragma once
// Spindle-motor load and speed sensors, read as small integer ticks.

#include "pellock/Clock.h"
#include "pellock/IOPort.h"
#include "pellock/PerformanceTimer.h"

class CMotorLoad {
 public:
  CMotorLoad() = default;
  virtual ~CMotorLoad() = default;

  virtual unsigned char NominalRPM() const { return 202; }
  virtual bool ExecuteClockwise() { return clockwise_; }
  virtual unsigned char ReadLoad() { return 0; }
  virtual short Overloaded() { return 0; }
  virtual unsigned char ReadRPM() { return 204; }
  virtual float AmpsPerTick() const { return 0.0392f; }
  virtual float RPMPerTick() const { return 44.118f; }

  bool IsClockwise() const { return clockwise_; }
  void SetSpinDirection(bool clockwise) { clockwise_ = clockwise; }

 private:
  bool clockwise_ = true;
};

// The sensor of the T-board: a command, a busy flag and a data port.
class CTBoardMotorLoad : public CMotorLoad {
 public:
  static constexpr unsigned short kCommandPort = 780;
  static constexpr unsigned short kStatusPort = 781;
  static constexpr unsigned short kDataPort = 782;
  // Status reads before a board that stays busy is given up on.
  static constexpr int kMaxStatusPolls = 10000;

  CTBoardMotorLoad() : CTBoardMotorLoad(pellock::DefaultPortBus()) {}
  explicit CTBoardMotorLoad(pellock::CPortBus& bus);
  CTBoardMotorLoad(const CTBoardMotorLoad&) = delete;
  CTBoardMotorLoad& operator=(const CTBoardMotorLoad&) = delete;

  // 0 to 254; a board that stays busy reads as 0 and leaves no overload.
  unsigned char ReadLoad() override;
  short Overloaded() override { return lastReading_ > threshold_ ? 1 : 0; }

 private:
  unsigned char lastReading_ = 128;
  unsigned char command_ = 244;
  unsigned char mask_ = 127;
  unsigned char threshold_ = 178;
  CIOPort command_port_;
  CIOPort status_port_;
  CIOPort data_port_;
};

// The PC/104 sensor: overload flag, load and speed on three ports.
class CPC104MotorLoad : public CMotorLoad {
 public:
  static constexpr unsigned short kOverloadPort = 869;
  static constexpr unsigned short kLoadPort = 870;
  static constexpr unsigned short kSpeedPort = 871;

  CPC104MotorLoad() : CPC104MotorLoad(pellock::DefaultPortBus()) {}
  // Opens the ports and clears bit 2 of the speed port.
  explicit CPC104MotorLoad(pellock::CPortBus& bus);
  CPC104MotorLoad(const CPC104MotorLoad&) = delete;
  CPC104MotorLoad& operator=(const CPC104MotorLoad&) = delete;

  unsigned char ReadLoad() override { return load_.ReadByte(); }
  short Overloaded() override { return static_cast<short>(overload_.ReadByte() & 4); }
  unsigned char ReadRPM() override { return speed_.ReadByte(); }

 protected:
  CIOPort overload_;
  CIOPort load_;
  CIOPort speed_;
};

// The PC/104 sensor of a DC brushless spindle: readings relative to the
// idle (zero) values of the load and speed ports.
class CPC104DCBrushlessMotorLoad : public CPC104MotorLoad {
 public:
  static constexpr unsigned char kBuiltInLoadZero = 88;
  static constexpr unsigned char kBuiltInSpeedZero = 73;

  // Zeros 88 and 73; when measureZeros, measured from the idle ports.
  explicit CPC104DCBrushlessMotorLoad(bool measureZeros)
      : CPC104DCBrushlessMotorLoad(pellock::DefaultPortBus(), pellock::RealClock(), measureZeros) {}
  CPC104DCBrushlessMotorLoad(pellock::CPortBus& bus, pellock::CClock& clock, bool measureZeros);
  explicit CPC104DCBrushlessMotorLoad(unsigned char loadZero = 124, unsigned char speedZero = 123)
      : CPC104DCBrushlessMotorLoad(pellock::DefaultPortBus(), loadZero, speedZero) {}
  explicit CPC104DCBrushlessMotorLoad(pellock::CPortBus& bus, unsigned char loadZero = 124, unsigned char speedZero = 123)
      : CPC104MotorLoad(bus), loadZero_(loadZero), speedZero_(speedZero) {}

  unsigned char NominalRPM() const override { return 12; }
  bool ExecuteClockwise() override { return !IsClockwise(); }
  unsigned char ReadLoad() override;
  short Overloaded() override { return 0; }
  unsigned char ReadRPM() override;
  float AmpsPerTick() const override { return 0.137f; }
  float RPMPerTick() const override { return 321.0f; }

  unsigned char LoadZero() const { return loadZero_; }
  unsigned char SpeedZero() const { return speedZero_; }

 private:
  // Mean of ten reads 20 ms apart; kept only when within 10 of the built-in zero.
  static unsigned char MeasureZero(CIOPort& port, CPerformanceTimer& timer, unsigned char builtIn);

  unsigned char loadZero_;
  unsigned char speedZero_;
};
