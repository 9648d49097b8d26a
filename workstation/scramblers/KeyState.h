#pragma once
// The keyed scrambling shared by the record and transfer-file bufferers: a
// key state derived from a key text and a data length, a permutation pass
// (its own inverse) and an exclusive-or pass (its own inverse).

#include <cstddef>
#include <cstdint>

namespace scramble {

struct KeyState {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  std::uint16_t quarter = 0;    // data length / 4
  std::uint16_t offset = 0;     // (first + second) modulo quarter; 0 when quarter is 0
  std::uint16_t stepLimit = 0;  // key length modulo 6, at least 3
};

// keyText holds keyLength bytes (no terminator needed).
KeyState MakeKeyState(const unsigned char* keyText, std::size_t keyLength, std::uint16_t dataLength);

// Length of the text in a key field: up to its first zero byte, at most width.
std::size_t KeyTextLength(const unsigned char* field, std::size_t width);

// Exchanges bytes between the four quarters of the first 4 * quarter bytes
// of region. Does nothing when the quarter is 0.
void PermutationPass(unsigned char* region, const KeyState& key);

// Combines byte k of region with (second + k) modulo kExclusiveOrModulus.
void ExclusiveOrPass(unsigned char* region, std::size_t length, const KeyState& key);

inline void ScrambleRegion(unsigned char* region, std::size_t length, const KeyState& key) {
  PermutationPass(region, key);
  ExclusiveOrPass(region, length, key);
}

inline void UnscrambleRegion(unsigned char* region, std::size_t length, const KeyState& key) {
  ExclusiveOrPass(region, length, key);
  PermutationPass(region, key);
}

}  // namespace scramble
