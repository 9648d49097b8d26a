#pragma once
// The byte bus under every I/O port: one read and one write of a port
// address. The mill code never reaches a real port unless a program installs
// a bus that does so.

namespace pellock {

class CPortBus {
 public:
  virtual ~CPortBus() = default;
  virtual unsigned char ReadByte(unsigned short port) = 0;
  virtual void WriteByte(unsigned short port, unsigned char value) = 0;
};

// Drops every write and answers 0xFF (a floating bus) to every read.
class CNullBus : public CPortBus {
 public:
  unsigned char ReadByte(unsigned short) override { return 0xFF; }
  void WriteByte(unsigned short, unsigned char) override {}
};

// The one process-wide null bus.
CPortBus& NullBus();

// The bus that ports opened by address alone use. It is the null bus unless
// a program installs another one; installing null restores the null bus.
// The installed bus must outlive every port opened on it.
CPortBus& DefaultPortBus();
void SetDefaultPortBus(CPortBus* bus);

}  // namespace pellock
