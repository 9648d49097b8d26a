#pragma once
// The workstation's string encoder: a byte substitution for stored setting
// texts and a packing of texts into printable characters.

#include "configdb/VirtualStr.h"
#include "mfc/MfcTypes.h"

// A unit of Bits bits kept in one byte (only the low Bits bits are used).
template <int Bits>
class bittempl {
 public:
  static_assert(Bits > 0 && Bits < 8);
  static constexpr unsigned char MASK = static_cast<unsigned char>((1u << Bits) - 1);

  explicit bittempl(unsigned value = 0) : value_(static_cast<unsigned char>(value & MASK)) {}
  unsigned char Get() const { return value_; }

 private:
  unsigned char value_;
};

// Does the work of one call of the string encoder. It keeps nothing between
// calls and writes no shared state, so calls may run on several threads.
class CBitEncoder {
 public:
  CBitEncoder() = default;
  virtual ~CBitEncoder() = default;

  // Each byte b becomes table[b] combined with the mask; UnscrambleBytes
  // undoes it. Null or a length below 1 does nothing.
  void ScrambleBytes(unsigned char* buffer, int length) const;
  void UnscrambleBytes(unsigned char* buffer, int length) const;

  // One character for each character of the text (null gives an empty
  // text); no character of value 1 to 255 encodes to a zero byte.
  CString EncodeString(const char* text) const;
  CString DecodeString(const char* text) const;

  // Four hexadecimal digits of the bit count, then one alphabet character
  // per 6 bits. An empty text, or one too long for a 16-bit bit count (over
  // 8191 characters), gives an empty result.
  CString PackToText(const char* text) const;
  // The inverse; a text shorter than 5 characters, a head that is not four
  // hexadecimal digits, a character outside the alphabet or too few units
  // for the bit count give an empty result.
  CString UnpackText(const char* text) const;
};

class CBitEncoderVirtualStr : public CVirtualStr {
 public:
  CBitEncoderVirtualStr() = default;
  ~CBitEncoderVirtualStr() override = default;

  void ScrambleBytes(unsigned char* buffer, int length) override;
  void UnscrambleBytes(unsigned char* buffer, int length) override;
  CString EncodeString(const char* text) override;
  CString DecodeString(const char* text) override;
  CString PackToText(const char* text) override;
  CString UnpackText(const char* text) override;
};
