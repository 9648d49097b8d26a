/*
 * Gives the position of each axis as a raw count or as millimetres from home. CEncoder answers
 * zero throughout, so callers need no test for a mill without encoders; CMillEncoder asks the
 * counter of the axis on each call and divides by its ticks per millimetre. Distances count from
 * the last reset.
 */
#pragma once
// Axis encoders: none (the reading-less CEncoder) or three counters on I/O
// ports.

#include "pellock/Clock.h"
#include "pellock/IOPort.h"
#include "pellock/PerformanceTimer.h"

class CEncoder {
 public:
  virtual ~CEncoder() = default;
  virtual void ResetX() {}
  virtual void ResetY() {}
  virtual void ResetZ() {}
  virtual void HomeAllSettlingTime() {}
  virtual short ReadX() { return 0; }
  virtual short ReadY() { return 0; }
  virtual short ReadZ() { return 0; }
  virtual double DistFromHomeX() { return 0.0; }
  virtual double DistFromHomeY() { return 0.0; }
  virtual double DistFromHomeZ() { return 0.0; }
  // Zero here, so the distances above return 0.0 directly and do not divide by it.
  virtual double GetTicksPerMMX() const { return 0.0; }
  virtual double GetTicksPerMMY() const { return 0.0; }
  virtual double GetTicksPerMMZ() const { return 0.0; }
};

class CMillEncoder : public CEncoder {
 public:
  static constexpr unsigned short kPortX = 866;
  static constexpr unsigned short kPortY = 864;
  static constexpr unsigned short kPortZ = 865;
  static constexpr unsigned char kReadCommand = 2;
  static constexpr unsigned char kResetBit = 1;

  // On the default bus and the real clock.
  CMillEncoder() : CMillEncoder(pellock::DefaultPortBus(), pellock::RealClock()) {}
  // Opens the three ports and resets the three counters.
  CMillEncoder(pellock::CPortBus& bus, pellock::CClock& clock);
  CMillEncoder(const CMillEncoder&) = delete;
  CMillEncoder& operator=(const CMillEncoder&) = delete;

  void ResetX() override { Reset(x_); }
  void ResetY() override { Reset(y_); }
  void ResetZ() override { Reset(z_); }
  // Waits 300 ms for the axes to settle.
  void HomeAllSettlingTime() override { timer_.MillisecondDelay(300); }
  short ReadX() override { return Read(x_); }
  short ReadY() override { return Read(y_); }
  short ReadZ() override { return Read(z_); }
  // A count of 400 is 5 mm on X but 10 mm on Y. The signed 16-bit count limits X to about 409 mm
  // either way.
  double DistFromHomeX() override { return ReadX() / GetTicksPerMMX(); }
  double DistFromHomeY() override { return ReadY() / GetTicksPerMMY(); }
  double DistFromHomeZ() override { return ReadZ() / GetTicksPerMMZ(); }
  double GetTicksPerMMX() const override { return 80.0; }
  double GetTicksPerMMY() const override { return 40.0; }
  double GetTicksPerMMZ() const override { return 1600.0 / 25.4; }

 private:
  static short Read(CIOPort& port);
  // Sends 2 | 1 = 3, the read command with the reset bit added.
  static void Reset(CIOPort& port) { port.WriteByte(kReadCommand | kResetBit); }

  CIOPort x_;
  CIOPort y_;
  CIOPort z_;
  CPerformanceTimer timer_;
};
