#pragma once
// The machine's own I/O ports (x86 Linux, needs the right to use them).
// Nothing opens this bus unless a program asks for it by name; ports opened
// by address alone stay on the null bus.

#include <memory>
#include <string>

#include "pellock/PortBus.h"

namespace pellock {

class CHardwarePortBus : public CPortBus {
 public:
  // Gains access to ports first .. first + count - 1. Answers null and an
  // error text when the platform has no port I/O or the right is refused.
  static std::unique_ptr<CHardwarePortBus> Open(unsigned short first, unsigned short count, std::string& error);
  ~CHardwarePortBus() override;
  CHardwarePortBus(const CHardwarePortBus&) = delete;
  CHardwarePortBus& operator=(const CHardwarePortBus&) = delete;

  // Ports outside the opened range read 0xFF and drop writes.
  unsigned char ReadByte(unsigned short port) override;
  void WriteByte(unsigned short port, unsigned char value) override;

 private:
  CHardwarePortBus(unsigned short first, unsigned short count) : first_(first), count_(count) {}
  bool Covers(unsigned short port) const { return port >= first_ && port - first_ < count_; }

  unsigned short first_;
  unsigned short count_;
};

}  // namespace pellock
