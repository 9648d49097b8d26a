/*
 * Encodes data in two independent ways. Substitution replaces each byte through a table and XORs
 * it with a mask: raw buffers are changed in place by length, strings come back as new strings
 * through a variant of the table. Packing substitutes nothing; it regroups the bits of a text into
 * six-bit units, writes each as one alphabet character and puts the bit count in front as four hex
 * digits, which unpacking needs to tell data from padding. The inverse tables are computed from
 * the forward ones, so both directions stay in step.
 */
#include "workstation/scramblers/BitEncoder.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "containers/SmartPtrArray.h"
#include "mfc/StringFormat.h"
#include "workstation/scramblers/ScramblerConstants.h"

namespace {

using Table = std::array<std::uint8_t, 256>;

// Text encoding uses the table with the entries of byte 0 and of the zero
// position exchanged: byte 0 stays 0, and the byte at the zero position takes
// over the substitute of byte 0. Both forms are built once, as constants, so
// no call writes shared state.
constexpr Table MakeTextTable() {
  Table table = scramble::kSubstitutionTable;
  table[scramble::kZeroPosition] = table[0];
  table[0] = 0;
  return table;
}

// The lowest v with table[v] == c for every c; 0 where no entry holds c.
constexpr Table MakeInverse(const Table& table) {
  Table inverse{};
  // Counting down lets the lowest v be written last and win when several entries hold the same
  // value.
  for (int v = 255; v >= 0; --v) inverse[table[v]] = static_cast<std::uint8_t>(v);
  return inverse;
}

constexpr Table kTextTable = MakeTextTable();
constexpr Table kInverseTable = MakeInverse(scramble::kSubstitutionTable);
constexpr Table kInverseTextTable = MakeInverse(kTextTable);

// MakeTextTable relies on both conditions: if the zero position held another value, the exchange
// would lose it, and if byte 0 already mapped to 0, the zero entry would appear twice.
static_assert(scramble::kSubstitutionTable[scramble::kZeroPosition] == 0);
static_assert(scramble::kSubstitutionTable[0] != 0);

unsigned char Substitute(const Table& table, unsigned char c) {
  return static_cast<unsigned char>(table[c] ^ scramble::kMask);
}

// Undoes Substitute in reverse order: the mask comes off first, then the inverse table is
// consulted.
unsigned char Restore(const Table& inverse, unsigned char c) {
  return inverse[static_cast<unsigned char>(c ^ scramble::kMask)];
}

// Gives a string of the same length as the input, which ends at its first zero byte; null gives an
// empty string.
CString MapText(const char* text, const Table& table, unsigned char (*map)(const Table&, unsigned char)) {
  CString out;
  if (text == nullptr) return out;
  const std::size_t length = std::strlen(text);
  out.resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    out[i] = static_cast<char>(map(table, static_cast<unsigned char>(text[i])));
  }
  return out;
}

int AlphabetIndex(char c) {
  const char* hit = std::strchr(scramble::kAlphabet, c);
  // strchr also finds the terminating zero of the alphabet, so c == 0 has to be ruled out
  // separately.
  return (c == 0 || hit == nullptr) ? -1 : static_cast<int>(hit - scramble::kAlphabet);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

using SixBitUnits = CSmartPtrArray<bittempl<6>>;

// 8191 bytes, or 65,528 bits, is the longest text whose bit count fits the header's 16 bits.
constexpr std::size_t kMaxPackedLength = 0xFFFF / 8;

}  // namespace

void CBitEncoder::ScrambleBytes(unsigned char* buffer, int length) const {
  if (buffer == nullptr) return;
  for (int i = 0; i < length; ++i) buffer[i] = Substitute(scramble::kSubstitutionTable, buffer[i]);
}

void CBitEncoder::UnscrambleBytes(unsigned char* buffer, int length) const {
  if (buffer == nullptr) return;
  for (int i = 0; i < length; ++i) buffer[i] = Restore(kInverseTable, buffer[i]);
}

CString CBitEncoder::EncodeString(const char* text) const { return MapText(text, kTextTable, Substitute); }

CString CBitEncoder::DecodeString(const char* text) const { return MapText(text, kInverseTextTable, Restore); }

// For "A" (0x41, bits 01000001) the units are 010000 and, padded, 010000, so the result has four
// header digits and two alphabet characters. Empty, null and overlong texts all give an empty
// string.
CString CBitEncoder::PackToText(const char* text) const {
  if (text == nullptr || text[0] == 0) return CString();
  const std::size_t length = std::strlen(text);
  if (length > kMaxPackedLength) return CString();

  // Bits of the bytes, most significant first, into units from bit 5 down.
  SixBitUnits units;
  const auto bitCount = static_cast<std::uint16_t>(length * 8);
  unsigned unit = 0;
  int filled = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    for (int bit = 7; bit >= 0; --bit) {
      unit = (unit << 1) | ((byte >> bit) & 1u);
      if (++filled == 6) {
        units.Add(new bittempl<6>(unit));
        unit = 0;
        filled = 0;
      }
    }
  }
  // The leftover bits move to the top of the last unit, because unpacking reads each unit from bit
  // 5 down.
  if (filled > 0) units.Add(new bittempl<6>(unit << (6 - filled)));

  // The low byte of the count comes first and is masked, the high byte follows plain: for 40 bytes
  // the count is 320 (0x0140), written as 0x40 XOR the mask, then 01.
  CString out = mfc::FormatString("%02X%02X", (bitCount & 0xFF) ^ scramble::kMask, bitCount >> 8);
  for (int i = 0; i < units.GetSize(); ++i) out += scramble::kAlphabet[units.GetAt(i)->Get()];
  return out;
}

CString CBitEncoder::UnpackText(const char* text) const {
  if (text == nullptr) return CString();
  const std::size_t length = std::strlen(text);
  // Four header digits and at least one unit are the shortest valid input.
  if (length < 5) return CString();

  unsigned head = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return CString();
    head = (head << 4) | static_cast<unsigned>(digit);
  }
  // Swaps the two header bytes back and takes the mask off the low one, which was written first.
  const unsigned bitCount = ((head & 0xFF) << 8) | (((head >> 8) ^ scramble::kMask) & 0xFF);

  SixBitUnits units;
  for (std::size_t i = 4; i < length; ++i) {
    const int value = AlphabetIndex(text[i]);
    if (value < 0) return CString();
    units.Add(new bittempl<6>(static_cast<unsigned>(value)));
  }
  // The units must cover the stated count: 8 bits need two units, as one holds only 6. Surplus
  // units are accepted and ignored.
  if (static_cast<unsigned>(units.GetSize()) * 6 < bitCount) return CString();

  CString bytes((bitCount + 7) / 8, '\0');
  for (unsigned bit = 0; bit < bitCount; ++bit) {
    // Bit 7, for example, is read from unit 1 at shift 4 and lands in byte 0 at shift 0.
    const unsigned value = (units.GetAt(static_cast<int>(bit / 6))->Get() >> (5 - bit % 6)) & 1u;
    bytes[bit / 8] = static_cast<char>(static_cast<unsigned char>(bytes[bit / 8]) | (value << (7 - bit % 8)));
  }
  CString result(bytes.c_str());  // ends at the first zero byte
  if (result.size() > length) result.resize(length);
  return result;
}

// This and the methods below forward to a temporary CBitEncoder, so nothing is kept between calls
// and the results equal those of CBitEncoder.
void CBitEncoderVirtualStr::ScrambleBytes(unsigned char* buffer, int length) {
  CBitEncoder().ScrambleBytes(buffer, length);
}

void CBitEncoderVirtualStr::UnscrambleBytes(unsigned char* buffer, int length) {
  CBitEncoder().UnscrambleBytes(buffer, length);
}

CString CBitEncoderVirtualStr::EncodeString(const char* text) { return CBitEncoder().EncodeString(text); }

CString CBitEncoderVirtualStr::DecodeString(const char* text) { return CBitEncoder().DecodeString(text); }

CString CBitEncoderVirtualStr::PackToText(const char* text) { return CBitEncoder().PackToText(text); }

CString CBitEncoderVirtualStr::UnpackText(const char* text) { return CBitEncoder().UnpackText(text); }
