#pragma once
// A point of three signed 32-bit coordinates (transport steps), copied by
// value.

#include <cstdint>

struct CLongPoint3d {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
};
