#pragma once
// A single byte port and a block of four byte ports on a bus.

#include "pellock/PortBus.h"

// One byte port. Reads answer the port's current byte; writes reach the port
// at once and in order.
class CIOPort {
 public:
  // A port on the default bus (the null bus unless a program installed one).
  explicit CIOPort(unsigned short port) : CIOPort(pellock::DefaultPortBus(), port) {}
  CIOPort(pellock::CPortBus& bus, unsigned short port) : bus_(&bus), port_(port) {}
  virtual ~CIOPort() = default;
  CIOPort(const CIOPort&) = delete;
  CIOPort& operator=(const CIOPort&) = delete;

  virtual unsigned char ReadByte() { return bus_->ReadByte(port_); }
  virtual void WriteByte(unsigned char value) { bus_->WriteByte(port_, value); }

  unsigned short Port() const { return port_; }
  pellock::CPortBus& Bus() const { return *bus_; }

 private:
  pellock::CPortBus* bus_;
  unsigned short port_;
};

// Four consecutive byte ports from a base address, in the roles of a
// parallel-port block: data (base), state (base + 1, read), control
// (base + 2) and block (base + 3).
class CParallelPort {
 public:
  explicit CParallelPort(unsigned short base) : CParallelPort(pellock::DefaultPortBus(), base) {}
  CParallelPort(pellock::CPortBus& bus, unsigned short base)
      : base_(base), data_(bus, base), state_(bus, static_cast<unsigned short>(base + 1)),
        control_(bus, static_cast<unsigned short>(base + 2)), block_(bus, static_cast<unsigned short>(base + 3)) {}
  CParallelPort(const CParallelPort&) = delete;
  CParallelPort& operator=(const CParallelPort&) = delete;

  static constexpr unsigned short kDataOffset = 0;
  static constexpr unsigned short kStateOffset = 1;
  static constexpr unsigned short kControlOffset = 2;
  static constexpr unsigned short kBlockOffset = 3;

  unsigned short Base() const { return base_; }
  CIOPort& Data() { return data_; }
  CIOPort& State() { return state_; }
  CIOPort& Control() { return control_; }
  CIOPort& Block() { return block_; }
  pellock::CPortBus& Bus() const { return data_.Bus(); }

 private:
  unsigned short base_;
  CIOPort data_;
  CIOPort state_;
  CIOPort control_;
  CIOPort block_;
};
