/*
 * Turns port bytes into load and speed ticks. The T-board takes a command and is polled until
 * ready, and its ReadLoad stores the value that Overloaded judges later. The PC/104 ports are read
 * directly, and the brushless variant reports distances from zeros fixed at construction.
 */
#include "mill/MotorLoad.h"

#include <cstdlib>

CTBoardMotorLoad::CTBoardMotorLoad(pellock::CPortBus& bus)
    : command_port_(bus, kCommandPort), status_port_(bus, kStatusPort), data_port_(bus, kDataPort) {}

unsigned char CTBoardMotorLoad::ReadLoad() {
  lastReading_ = 128;
  command_port_.WriteByte(command_);
  for (int polls = 0;; ++polls) {
    if (polls == kMaxStatusPolls) {
      lastReading_ = 0;
      return 0;
    }
    lastReading_ = status_port_.ReadByte();
    if ((lastReading_ & 0x80) == 0) break;
  }
  // Seven bits doubled stay within a byte: 0xC8 masks to 72 and gives 144, and the maximum is 254.
  lastReading_ = static_cast<unsigned char>((data_port_.ReadByte() & mask_) * 2);
  return lastReading_;
}

CPC104MotorLoad::CPC104MotorLoad(pellock::CPortBus& bus)
    : overload_(bus, kOverloadPort), load_(bus, kLoadPort), speed_(bus, kSpeedPort) {
  speed_.WriteByte(static_cast<unsigned char>(speed_.ReadByte() & ~0x04));
}

CPC104DCBrushlessMotorLoad::CPC104DCBrushlessMotorLoad(pellock::CPortBus& bus, pellock::CClock& clock,
                                                       bool measureZeros)
    : CPC104MotorLoad(bus), loadZero_(kBuiltInLoadZero), speedZero_(kBuiltInSpeedZero) {
  if (!measureZeros) return;
  CPerformanceTimer timer(clock);
  loadZero_ = MeasureZero(load_, timer, kBuiltInLoadZero);
  speedZero_ = MeasureZero(speed_, timer, kBuiltInSpeedZero);
}

unsigned char CPC104DCBrushlessMotorLoad::MeasureZero(CIOPort& port, CPerformanceTimer& timer,
                                                      unsigned char builtIn) {
  int sum = 0;
  for (int i = 0; i < 10; ++i) {
    sum += port.ReadByte();
    timer.MillisecondDelay(20);
  }
  const auto mean = static_cast<unsigned char>(sum / 10);
  // Exactly 10 away is already rejected: with 88 built in, 97 is kept but 98 is not.
  return std::abs(mean - builtIn) < 10 ? mean : builtIn;
}

unsigned char CPC104DCBrushlessMotorLoad::ReadLoad() {
  // The side of the zero is lost: with zero 88, both 93 and 83 read as 5.
  return static_cast<unsigned char>(std::abs(load_.ReadByte() - loadZero_));
}

unsigned char CPC104DCBrushlessMotorLoad::ReadRPM() {
  return static_cast<unsigned char>(std::abs(speedZero_ - speed_.ReadByte()));
}
