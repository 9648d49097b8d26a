#pragma once
// The mill's interface board on a block of I/O ports: start-up, power off,
// the strobed output latch and step port, the state read and the board's
// memory.

#include <memory>

#include "mfc/MfcTypes.h"
#include "mill/BoardMemory.h"
#include "pellock/Clock.h"
#include "pellock/IOPort.h"
#include "pellock/PerformanceTimer.h"

class CMillCircuitBoard {
 public:
  // A board without ports: every port on the null bus, waits on a clock of
  // its own that takes no real time, its memory kept in the object. No port
  // is written here.
  CMillCircuitBoard();
  // A board at the base address on the default bus (the null bus unless a
  // program installed another), waiting on the real clock; starts its ports.
  explicit CMillCircuitBoard(unsigned short base);
  // A board at the base address on the given bus and clock; starts its ports.
  CMillCircuitBoard(pellock::CPortBus& bus, pellock::CClock& clock, unsigned short base);
  virtual ~CMillCircuitBoard();
  CMillCircuitBoard(const CMillCircuitBoard&) = delete;
  CMillCircuitBoard& operator=(const CMillCircuitBoard&) = delete;

  virtual unsigned char FacByte() { return 0; }

  bool Initialize();
  void PowerOff();
  void SetIOPort(unsigned int port, unsigned char value);
  unsigned char ReadState();
  void ResetOutputEnable();
  void SendOut(unsigned char select, unsigned char value);
  unsigned char ReadIn(unsigned char select);

  unsigned char ReadROMByte(unsigned short address);
  unsigned short ReadROMWord(unsigned short address);
  unsigned long ReadROMLong(unsigned short address);
  void WriteROMByte(unsigned short address, unsigned char value);
  void WriteROMWord(unsigned short address, unsigned short value);
  void WriteROMLong(unsigned short address, unsigned long value);
  bool WriteROM(unsigned short address, unsigned char value);
  bool WriteROM(unsigned short address, unsigned short value);
  bool WriteROM(unsigned short address, unsigned long value);

  // The bus and clock of the board, which the parts of the hardware that
  // read their own ports (encoders, motor-load sensors, step delays) share.
  pellock::CPortBus& Bus() const { return ports_.Bus(); }
  pellock::CClock& Clock() const { return timer_->Clock(); }
  CPerformanceTimer& Timer() { return *timer_; }
  // The memory device (null on a port board before its ports started).
  CBoardMemory* GetBoardMemory() { return memory_.get(); }
  void SetBoardMemory(std::unique_ptr<CBoardMemory> memory) { memory_ = std::move(memory); }

 protected:
  void InitializePorts();

 private:
  // Data port all high, one strobe of the control port, then settle.
  void StrobeIdleOutputs();
  void WriteControl(unsigned char value) { ports_.Control().WriteByte(value); }
  // Reads count bytes (low byte first) under the memory-access strobe; 0 when
  // fewer came back.
  unsigned long ReadROM(unsigned short address, int count);
  bool WriteROMBytes(unsigned short address, unsigned long value, int count);

  std::unique_ptr<pellock::CFakeClock> ownClock_;
  CParallelPort ports_;
  CIOPort extra_;
  std::unique_ptr<CPerformanceTimer> timer_;
  std::unique_ptr<CBoardMemory> memory_;
  unsigned char control_ = 0xF8;
};

// Each byte as upper-case hexadecimal without leading zero, followed by the
// separator.
CString BytesToString(const unsigned char* bytes, int count, char separator);
