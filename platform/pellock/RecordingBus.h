#pragma once
// A bus for exact byte-sequence tests: it records every read and write in
// order and answers reads from per-port scripts.

#include <deque>
#include <map>
#include <vector>

#include "pellock/PortBus.h"

namespace pellock {

struct PortAccess {
  enum Kind { kRead, kWrite };
  Kind kind;
  unsigned short port;
  unsigned char value;
  bool operator==(const PortAccess&) const = default;
};

class CRecordingBus : public CPortBus {
 public:
  unsigned char ReadByte(unsigned short port) override;
  void WriteByte(unsigned short port, unsigned char value) override;

  // Reads of the port answer the scripted bytes in order, then its idle byte.
  void Script(unsigned short port, std::vector<unsigned char> bytes);
  // The byte a port answers when its script is empty (0xFF unless set).
  void SetIdle(unsigned short port, unsigned char value) { idle_[port] = value; }

  const std::vector<PortAccess>& Accesses() const { return accesses_; }
  // The bytes written to one port, in order.
  std::vector<unsigned char> WritesTo(unsigned short port) const;
  // Every write, in order.
  std::vector<PortAccess> Writes() const;
  void Clear() { accesses_.clear(); }

 private:
  std::vector<PortAccess> accesses_;
  std::map<unsigned short, std::deque<unsigned char>> scripts_;
  std::map<unsigned short, unsigned char> idle_;
};

}  // namespace pellock
