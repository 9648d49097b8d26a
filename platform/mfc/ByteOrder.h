#pragma once
// Little-endian integers in byte buffers: the one set of helpers every
// stored layout, key, state block and board memory of the system goes
// through, never a structure cast onto bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byteimage {

inline void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void PutU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void PutI16(unsigned char* p, int16_t v) { PutU16(p, static_cast<uint16_t>(v)); }
inline void PutI32(unsigned char* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
inline uint16_t GetU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const unsigned char* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return u;
}
inline int16_t GetI16(const unsigned char* p) { return static_cast<int16_t>(GetU16(p)); }
inline int32_t GetI32(const unsigned char* p) { return static_cast<int32_t>(GetU32(p)); }

// The low `count` bytes (up to 8) of a value, and a value of `count` bytes.
inline void PutUN(unsigned char* p, uint64_t v, int count) {
  for (int i = 0; i < count; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline uint64_t GetUN(const unsigned char* p, int count) {
  uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// A double as its eight IEEE bytes, little-endian.
inline void PutF64(unsigned char* p, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  PutUN(p, bits, 8);
}
inline double GetF64(const unsigned char* p) {
  const uint64_t bits = GetUN(p, 8);
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace byteimage
