/*
 * Checks the little-endian helpers against written-out bytes as well as by reading back, since a
 * round trip alone would pass with the wrong byte order.
 */
#include "mfc/ByteOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(ByteOrder, IntegersLieLowByteFirstAndKeepTheirSign) {
  unsigned char b[4] = {};
  byteimage::PutI16(b, -2);
  EXPECT_EQ(Bytes(b, b + 2), (Bytes{0xFE, 0xFF}));
  EXPECT_EQ(byteimage::GetI16(b), -2);
  // The same two bytes read unsigned: 65536 - 2 is 0xFFFE.
  EXPECT_EQ(byteimage::GetU16(b), 0xFFFE);
  byteimage::PutI32(b, INT32_MIN);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{0x00, 0x00, 0x00, 0x80}));
  EXPECT_EQ(byteimage::GetI32(b), INT32_MIN);
  byteimage::PutU32(b, 0x12345678u);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(byteimage::GetU32(b), 0x12345678u);
}

TEST(ByteOrder, ValuesOfAnyWidthAndDoubles) {
  for (int count = 1; count <= 8; ++count) {
    unsigned char b[9] = {};
    b[count] = 0xAA;  // the byte after the field stays
    byteimage::PutUN(b, 0x0807060504030201ull, count);
    // Byte i of the constant is i + 1, so a misplaced byte shows.
    for (int i = 0; i < count; ++i) EXPECT_EQ(b[i], i + 1) << count;
    EXPECT_EQ(b[count], 0xAA) << count;
    // A shift by 64 is undefined, so width 8 gets its own mask; width 3 leaves 0x030201.
    EXPECT_EQ(byteimage::GetUN(b, count), 0x0807060504030201ull & (count == 8 ? ~0ull : (1ull << (8 * count)) - 1))
        << count;
  }
  unsigned char d[8] = {};
  byteimage::PutF64(d, 1.5);
  EXPECT_EQ(Bytes(d, d + 8), (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
  EXPECT_EQ(byteimage::GetF64(d), 1.5);
}

}  // namespace
