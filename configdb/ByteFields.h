#pragma once
// Little-endian integers and fixed-width texts inside stored record images.
// Every stored layout of the settings is read and written through these, field
// by field, so the images never depend on how the compiler lays out a struct.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "recorddb/ByteImage.h"

namespace configdb {

// The integer and double fields are the record images' own helpers.
using byteimage::GetF64;
using byteimage::GetI16;
using byteimage::GetI32;
using byteimage::GetU16;
using byteimage::GetU32;
using byteimage::PutF64;
using byteimage::PutI16;
using byteimage::PutI32;
using byteimage::PutU16;
using byteimage::PutU32;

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
