#pragma once
// Little-endian numbers and fixed-width texts inside byte buffers. Every
// stored layout is read and written field by field through these.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mfc/MfcTypes.h"

namespace bytes {

inline uint16_t GetU16(const unsigned char* at) {
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
inline int16_t GetI16(const unsigned char* at) { return static_cast<int16_t>(GetU16(at)); }
inline uint32_t GetU32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
inline int32_t GetI32(const unsigned char* at) { return static_cast<int32_t>(GetU32(at)); }

inline void PutU16(unsigned char* at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}
inline void PutI16(unsigned char* at, int16_t value) { PutU16(at, static_cast<uint16_t>(value)); }
inline void PutU32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}
inline void PutI32(unsigned char* at, int32_t value) { PutU32(at, static_cast<uint32_t>(value)); }

// The text of a fixed-width field: up to its first zero byte, at most width bytes.
inline CString TextOf(const char* field, size_t width) {
  const void* end = std::memchr(field, 0, width);
  return CString(field, end == nullptr ? width : static_cast<size_t>(static_cast<const char*>(end) - field));
}

// Clears the field and copies text into it, cut to the width (null is empty).
inline void SetText(char* field, size_t width, const char* text) {
  std::memset(field, 0, width);
  if (text != nullptr) std::memcpy(field, text, strnlen(text, width));
}

}  // namespace bytes
