#pragma once
// Little-endian integers and fixed-width texts inside stored record images.
// Every stored layout of the settings is read and written through these, field
// by field, so the images never depend on how the compiler lays out a struct.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace configdb {

inline void PutU16(unsigned char* at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>(value >> 8);
}

inline void PutU32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

inline void PutI16(unsigned char* at, int16_t value) { PutU16(at, static_cast<uint16_t>(value)); }
inline void PutI32(unsigned char* at, int32_t value) { PutU32(at, static_cast<uint32_t>(value)); }

inline uint16_t GetU16(const unsigned char* at) {
  return static_cast<uint16_t>(at[0] | (static_cast<uint16_t>(at[1]) << 8));
}

inline uint32_t GetU32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

inline int16_t GetI16(const unsigned char* at) { return static_cast<int16_t>(GetU16(at)); }
inline int32_t GetI32(const unsigned char* at) { return static_cast<int32_t>(GetU32(at)); }

inline void PutF64(unsigned char* at, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(at, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
  PutU32(at + 4, static_cast<uint32_t>(bits >> 32));
}

inline double GetF64(const unsigned char* at) {
  uint64_t bits = static_cast<uint64_t>(GetU32(at)) | (static_cast<uint64_t>(GetU32(at + 4)) << 32);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Writes the text's first width characters and fills the rest of the field
// with zero bytes; a text that fills the field has no terminator.
inline void PutText(unsigned char* at, std::size_t width, std::string_view text) {
  std::size_t n = text.size() < width ? text.size() : width;
  std::memcpy(at, text.data(), n);
  std::memset(at + n, 0, width - n);
}

// The field's bytes up to the first zero byte or the field width.
inline std::string GetText(const unsigned char* at, std::size_t width) {
  const void* zero = std::memchr(at, 0, width);
  std::size_t n = zero == nullptr ? width : static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - at);
  return std::string(reinterpret_cast<const char*>(at), n);
}

}  // namespace configdb
