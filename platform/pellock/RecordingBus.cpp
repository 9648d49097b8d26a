/*
 * Answers reads from per-port scripts and logs reads and writes in one list, so that a test can
 * compare their order across ports. The write queries filter copies out of that list.
 */
#include "pellock/RecordingBus.h"

namespace pellock {

unsigned char CRecordingBus::ReadByte(unsigned short port) {
  unsigned char value = 0xFF;
  auto script = scripts_.find(port);
  // A used-up script keeps its map entry with an empty queue, so both checks are needed before
  // front().
  if (script != scripts_.end() && !script->second.empty()) {
    value = script->second.front();
    script->second.pop_front();
  } else if (auto idle = idle_.find(port); idle != idle_.end()) {
    value = idle->second;
  }
  accesses_.push_back({PortAccess::kRead, port, value});
  return value;
}

void CRecordingBus::WriteByte(unsigned short port, unsigned char value) {
  accesses_.push_back({PortAccess::kWrite, port, value});
}

void CRecordingBus::Script(unsigned short port, std::vector<unsigned char> bytes) {
  // Creates the queue on first use; later scripts for the port line up behind bytes not yet read.
  auto& queue = scripts_[port];
  queue.insert(queue.end(), bytes.begin(), bytes.end());
}

std::vector<unsigned char> CRecordingBus::WritesTo(unsigned short port) const {
  std::vector<unsigned char> out;
  for (const PortAccess& a : accesses_) {
    if (a.kind == PortAccess::kWrite && a.port == port) out.push_back(a.value);
  }
  return out;
}

std::vector<PortAccess> CRecordingBus::Writes() const {
  std::vector<PortAccess> out;
  for (const PortAccess& a : accesses_) {
    if (a.kind == PortAccess::kWrite) out.push_back(a);
  }
  return out;
}

}  // namespace pellock
