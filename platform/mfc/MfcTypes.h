#pragma once
// Text and array types of the system. Texts are byte strings in a single-byte
// code page; nothing here interprets them as UTF-8.

#include <cstdint>
#include <string>
#include <vector>

using CString = std::string;
using CStringArray = std::vector<std::string>;

// Opaque position of an element in a list or a map walk; null means none.
struct PositionTag;
using POSITION = PositionTag*;

// A point in whole units (the platform's 32-bit point structure).
struct POINT {
  int32_t x;
  int32_t y;
};
