#pragma once
// What the reply fuzz targets share: handing arbitrary bytes to a task as
// its received reply, from an exact-size copy so that a read past the end
// is caught by the sanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "netclient/SocketTask.h"

namespace replyfuzz {

struct Received {
  std::unique_ptr<unsigned char[]> bytes;
  unsigned long size;
};

inline Received Copy(const uint8_t* data, size_t size) {
  Received r{std::make_unique<unsigned char[]>(size == 0 ? 1 : size), static_cast<unsigned long>(size)};
  if (size > 0) std::memcpy(r.bytes.get(), data, size);
  return r;
}

// Parses the bytes as the task's reply; answers whether it was accepted.
inline bool Feed(CSocketTask& task, Received& reply) {
  task.SetProtocol(new CStandardHeader());
  return task.CreateReceivedList(reply.bytes.get(), reply.size);
}

// The payload length the 58-byte header of these bytes announces.
inline unsigned long AnnouncedPayload(const uint8_t* data) {
  const unsigned narrow = data[56] | (data[57] << 8);
  if (narrow != 0xFFFF) return narrow;
  return static_cast<unsigned long>(data[0]) | (static_cast<unsigned long>(data[1]) << 8) |
         (static_cast<unsigned long>(data[2]) << 16) | (static_cast<unsigned long>(data[3]) << 24);
}

inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace replyfuzz
