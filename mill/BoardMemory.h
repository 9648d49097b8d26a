#pragma once
// The interface board's small non-volatile memory, byte addressed.

#include <vector>

#include "pellock/IOPort.h"

class CBoardMemory {
 public:
  virtual ~CBoardMemory() = default;
  // Answer the number of bytes read or written.
  virtual int Read(unsigned short address, unsigned char* buffer, int count) = 0;
  virtual int Write(unsigned short address, const unsigned char* buffer, int count) = 0;
};

// The memory of a board without ports, kept in this object (zero at start).
class CSimulatedBoardMemory : public CBoardMemory {
 public:
  static constexpr int kSize = 256;
  int Read(unsigned short address, unsigned char* buffer, int count) override;
  int Write(unsigned short address, const unsigned char* buffer, int count) override;

 private:
  std::vector<unsigned char> bytes_ = std::vector<unsigned char>(kSize, 0);
};

// The board's memory reached through the block port of its port block.
// Commands written to the block port: kSetAddress followed by the address
// low and high byte; kWrite followed by one data byte (stored at the address,
// which then advances); kLatch (the byte at the address goes to the state
// port, which answers it while the board holds its memory-access strobe on
// the control port; the address then advances).
class CPortBoardMemory : public CBoardMemory {
 public:
  static constexpr unsigned char kSetAddress = 0xA1;
  static constexpr unsigned char kWrite = 0xA2;
  static constexpr unsigned char kLatch = 0xA3;

  explicit CPortBoardMemory(CParallelPort& ports) : ports_(ports) {}
  int Read(unsigned short address, unsigned char* buffer, int count) override;
  int Write(unsigned short address, const unsigned char* buffer, int count) override;

 private:
  void SetAddress(unsigned short address);
  CParallelPort& ports_;
};
