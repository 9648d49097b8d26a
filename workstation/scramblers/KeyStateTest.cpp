/*
 * Checks key derivation and the two scrambling passes directly, without a bufferer. Keys include
 * empty, short, full-width and high-byte texts, and data lengths include some too small to form a
 * quarter. The pass tests apply a pass or the pair, undo it and compare with the starting bytes,
 * while separate checks make sure that something really changed in between.
 */
#include "workstation/scramblers/KeyState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using scramble::KeyState;
using scramble::MakeKeyState;

KeyState KeyFor(const std::string& text, std::uint16_t dataLength) {
  return MakeKeyState(reinterpret_cast<const unsigned char*>(text.data()), text.size(), dataLength);
}

std::vector<unsigned char> Counting(std::size_t length) {
  std::vector<unsigned char> bytes(length);
  // 7 is odd, so any 256 bytes in a row from a multiple of 256 are all different; i / 256 shifts
  // each further block by one, so the blocks are not copies of each other.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
  return bytes;
}

TEST(KeyStateTest, DerivedValuesStayInRange) {
  struct Case {
    std::string key;
    std::uint16_t length;
  };
  // Length 1170 gives a quarter of 292 and 17 gives 4, while 3 and 0 give 0 and take the branch
  // without a modulo.
  const Case cases[] = {{"HERON00", 1170}, {"A", 1170}, {"", 1170}, {std::string(50, 'Z'), 1170},
                        {"\xff\xfe\x80zz", 17}, {"key", 3}, {"key", 0}};
  for (const Case& c : cases) {
    const KeyState key = KeyFor(c.key, c.length);
    EXPECT_EQ(key.quarter, c.length / 4) << c.key;
    if (key.quarter > 0) {
      EXPECT_LT(key.offset, key.quarter) << c.key;
      EXPECT_EQ(key.offset, (key.first + key.second) % key.quarter) << c.key;
    } else {
      EXPECT_EQ(key.offset, 0) << c.key;
    }
    EXPECT_GE(key.stepLimit, 3) << c.key;
    EXPECT_LE(key.stepLimit, 5) << c.key;
    EXPECT_NE(key.first, 0) << c.key;
  }
}

TEST(KeyStateTest, ShortKeyCountsAsZeroFilled) {
  // Zero bytes add nothing to either key sum, so only the length used in the derivation could tell
  // the two keys apart.
  const unsigned char padded[3] = {'A', 0, 0};
  const KeyState shortKey = KeyFor("A", 1170);
  const KeyState paddedKey = MakeKeyState(padded, 3, 1170);
  EXPECT_EQ(shortKey.first, paddedKey.first);
  EXPECT_EQ(shortKey.second, paddedKey.second);
  EXPECT_EQ(shortKey.stepLimit, paddedKey.stepLimit);
}

TEST(KeyStateTest, TextLengthStopsAtZeroOrWidth) {
  const unsigned char field[5] = {'a', 'b', 0, 'c', 'd'};
  EXPECT_EQ(scramble::KeyTextLength(field, 5), 2u);
  // The width ends the scan before the zero byte is reached.
  EXPECT_EQ(scramble::KeyTextLength(field, 1), 1u);
  const unsigned char full[4] = {'w', 'x', 'y', 'z'};
  EXPECT_EQ(scramble::KeyTextLength(full, 4), 4u);
}

// Each pass is its own inverse, so running the pair backwards restores the
// bytes; the permutation must also move bytes and keep every value.
TEST(KeyStateTest, PassesRestoreAndPermute) {
  const std::string keys[] = {"HERON00", "ab", std::string(50, 'q'), "\x80\x81\x82\x83"};
  const std::uint16_t lengths[] = {0, 1, 4, 5, 8, 13, 1170, 4096};
  for (const std::string& text : keys) {
    for (std::uint16_t length : lengths) {
      const KeyState key = KeyFor(text, length);
      const std::vector<unsigned char> plain = Counting(length);
      std::vector<unsigned char> bytes = plain;

      scramble::PermutationPass(bytes.data(), key);
      // Equal sorted copies show that no value was lost or doubled, whatever the new order is.
      std::vector<unsigned char> sortedPlain = plain;
      std::vector<unsigned char> sortedBytes = bytes;
      std::sort(sortedPlain.begin(), sortedPlain.end());
      std::sort(sortedBytes.begin(), sortedBytes.end());
      EXPECT_EQ(sortedBytes, sortedPlain) << text << " " << length;
      // Of the lengths above, only 1170 and 4096 reach this check.
      if (length >= 64) {
        EXPECT_NE(bytes, plain) << text << " " << length;
      }
      scramble::PermutationPass(bytes.data(), key);
      EXPECT_EQ(bytes, plain) << text << " " << length;

      scramble::ScrambleRegion(bytes.data(), bytes.size(), key);
      // At length 1 the quarter is 0 and nothing is exchanged, so the change must come from the
      // exclusive-or pass.
      if (length > 0) {
        EXPECT_NE(bytes, plain) << text << " " << length;
      }
      scramble::UnscrambleRegion(bytes.data(), bytes.size(), key);
      EXPECT_EQ(bytes, plain) << text << " " << length;
    }
  }
}

TEST(KeyStateTest, PermutationStaysInsideFourQuarters) {
  // 4 * quarter = 12 of 14 bytes: the last two bytes are never moved.
  const KeyState key = KeyFor("HERON00", 14);
  // These 14 values are multiples of 7 from 0 to 91, all different, so a moved byte would show.
  std::vector<unsigned char> bytes = Counting(14);
  scramble::PermutationPass(bytes.data(), key);
  EXPECT_EQ(bytes[12], Counting(14)[12]);
  EXPECT_EQ(bytes[13], Counting(14)[13]);
}

}  // namespace
