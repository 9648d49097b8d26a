#pragma once
// Fast fixed-point text of a float: the characters printf's "%.<d>f" gives
// for the float taken to double (the exact binary value rounded, ties to
// even), never with the locale's decimal mark.
//
// For a float and up to 6 decimals, value x 10^d is exact in a double
// (24 + 20 bits), so rounding that product to an integer in the default
// rounding mode is the correctly rounded decimal; the digits are then those
// of an integer. Values of 1e9 and beyond, infinities, NaN and other
// decimal counts take std::to_chars.

#include <charconv>
#include <cmath>
#include <cstdint>

namespace mfc {

// Writes the text from out (at least 64 bytes) and answers the end.
inline char* FormatFixed(char* out, float value, int decimals) {
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  static constexpr uint64_t kDivisor[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e9f)) {
    return std::to_chars(out, out + 64, static_cast<double>(value), std::chars_format::fixed, decimals).ptr;
  }
  if (std::signbit(value)) *out++ = '-';
  const double scaled = std::nearbyint(std::fabs(static_cast<double>(value)) * kScale[decimals]);
  const auto units = static_cast<uint64_t>(scaled);
  out = std::to_chars(out, out + 24, units / kDivisor[decimals]).ptr;
  if (decimals == 0) return out;
  *out = '.';
  uint64_t fraction = units % kDivisor[decimals];
  for (int i = decimals; i > 0; --i) {
    out[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return out + decimals + 1;
}

}  // namespace mfc
