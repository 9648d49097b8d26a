#pragma once
// Key bytes of the catalogues' searches: texts as the upper-case text
// indexes hold them (cut to the field, filled out with blanks) and integers
// as little-endian bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mfc/AsciiText.h"
#include "mfc/MfcTypes.h"

namespace catalogue {

// The text cut to width, then blanks up to width.
inline void PutBlankPadded(unsigned char* at, size_t width, const CString& text) {
  std::memset(at, ' ', width);
  std::memcpy(at, text.data(), text.size() < width ? text.size() : width);
}

inline void PutBlankPaddedUpper(unsigned char* at, size_t width, const CString& text) {
  PutBlankPadded(at, width, mfc::MakeUpper(text));
}

// The text cut to width into a zero-filled field.
inline void PutZeroPadded(unsigned char* at, size_t width, const CString& text) {
  std::memset(at, 0, width);
  std::memcpy(at, text.data(), text.size() < width ? text.size() : width);
}

// A text up to its first zero byte, at most width characters.
inline CString TextAt(const unsigned char* at, size_t width) {
  const auto* text = reinterpret_cast<const char*>(at);
  return CString(text, strnlen(text, width));
}

// A signed integer of an index with the numeric segment mode: the key holds
// it big-endian with the sign bit flipped.
inline long OrderedInt32(const unsigned char* at) {
  const uint32_t v = (static_cast<uint32_t>(at[0] ^ 0x80u) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
                     (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
  return static_cast<int32_t>(v);
}

// The text cut to width.
inline CString Cut(const char* text, size_t width) {
  CString s = text == nullptr ? "" : text;
  if (s.size() > width) s.resize(width);
  return s;
}

// The key of a last-and-first-name index of two 31-character fields: a lone
// last name cut to loneWidth, or the last name blank-padded to 31 followed
// by the first name cut to 31.
inline CString NameKey(const char* first, const char* last, size_t loneWidth) {
  constexpr size_t kNameWidth = 31;
  if (first == nullptr || first[0] == '\0') return Cut(last, loneWidth);
  unsigned char padded[kNameWidth];
  PutBlankPadded(padded, kNameWidth, Cut(last, kNameWidth));
  return CString(reinterpret_cast<const char*>(padded), kNameWidth) + Cut(first, kNameWidth);
}

}  // namespace catalogue
