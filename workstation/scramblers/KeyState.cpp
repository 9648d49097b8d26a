/*
 * Derives the numbers that steer the scrambling from a key text and a data length, and applies
 * them in two passes over a buffer. MakeKeyState fixes the quarter size, starting offset and step
 * limit for the permutation, and the start value for the exclusive-or. Both directions must use an
 * equal KeyState, or the bytes do not come back.
 */
#include "workstation/scramblers/KeyState.h"

#include <algorithm>
#include <utility>

#include "workstation/scramblers/ScramblerConstants.h"

namespace scramble {
namespace {

// The % operator keeps the sign of the dividend: -3 % 10 is -3, which becomes 7 here.
int NonNegativeModulo(long value, int modulus) {
  long rest = value % modulus;
  return static_cast<int>(rest < 0 ? rest + modulus : rest);
}

}  // namespace

std::size_t KeyTextLength(const unsigned char* field, std::size_t width) {
  std::size_t length = 0;
  while (length < width && field[length] != 0) ++length;
  return length;
}

KeyState MakeKeyState(const unsigned char* keyText, std::size_t keyLength, std::uint16_t dataLength) {
  // A short key counts as if zero bytes followed it up to the minimum length.
  const long length = static_cast<long>(std::max<std::size_t>(keyLength, kMinimumKeyLength));
  long byteSum = 0;
  long weightedSum = 0;
  for (std::size_t i = 0; i < keyLength; ++i) {
    // The same byte counts as unsigned here and as signed below: 0xE9 adds 233 to this sum but
    // enters the weighted one as -23, so that sum can be negative.
    byteSum += keyText[i];
    const long weighted = static_cast<long>(static_cast<signed char>(keyText[i])) * length;
    weightedSum += static_cast<std::int16_t>(static_cast<std::uint16_t>(weighted & 0xFFFF));
  }

  KeyState key;
  int first = NonNegativeModulo(length + byteSum, kKeyModulus);
  if (first == 0) first = static_cast<int>(length) + kFirstValueOffset;
  int second = NonNegativeModulo(length + weightedSum, kKeyModulus);
  if (second == 0) second = static_cast<int>(length) - kSecondValueOffset;
  key.first = static_cast<std::uint8_t>(first);
  key.second = static_cast<std::uint8_t>(second);
  key.quarter = static_cast<std::uint16_t>(dataLength / 4);
  key.offset = key.quarter == 0 ? 0 : static_cast<std::uint16_t>((key.first + key.second) % key.quarter);
  // A length of 50 leaves 2 and is raised to 3; a length of 47 leaves 5 and keeps it.
  key.stepLimit = static_cast<std::uint16_t>(std::max<long>(length % 6, 3));
  return key;
}

void PermutationPass(unsigned char* region, const KeyState& key) {
  const int quarter = key.quarter;
  if (quarter == 0) return;
  unsigned char* a = region;
  unsigned char* b = region + quarter;
  unsigned char* c = region + 2 * quarter;
  unsigned char* d = region + 3 * quarter;
  // Every step uses a new i and so a new j: the exchanges are disjoint, and
  // running the pass twice gives the bytes back.
  int i = 0;
  int step = 1;
  // With a step limit of 3, i runs 0, 2, 3, 5, 6, 8; the positions passed over are not exchanged.
  // The step carries on into the second loop.
  auto advance = [&] {
    if (step == key.stepLimit) step = 1;
    i += step;
  };
  while (i < quarter / 2) {
    const int j = (key.offset + i) % quarter;
    ++step;
    std::swap(a[i], b[j]);
    std::swap(c[i], d[j]);
    advance();
  }
  while (i < quarter) {
    const int j = (key.offset + i) % quarter;
    ++step;
    std::swap(a[i], d[j]);
    std::swap(c[i], b[j]);
    advance();
  }
}

void ExclusiveOrPass(unsigned char* region, std::size_t length, const KeyState& key) {
  for (std::size_t k = 0; k < length; ++k) {
    region[k] ^= static_cast<unsigned char>((key.second + k) % kExclusiveOrModulus);
  }
}

}  // namespace scramble
