/*
 * Resets the three counters at construction and joins two port bytes, high first, into a signed
 * count: 255, 254 gives -2.
 */
#include "mill/MillEncoder.h"

CMillEncoder::CMillEncoder(pellock::CPortBus& bus, pellock::CClock& clock)
    : x_(bus, kPortX), y_(bus, kPortY), z_(bus, kPortZ), timer_(clock) {
  ResetX();
  ResetY();
  ResetZ();
}

short CMillEncoder::Read(CIOPort& port) {
  port.WriteByte(kReadCommand);
  const unsigned high = port.ReadByte();
  const unsigned low = port.ReadByte();
  return static_cast<short>(static_cast<uint16_t>(high * 256 + low));
}
