#pragma once
// A point of three signed 32-bit coordinates, copied by value; transport
// step counts and origins are kept in it.

#include <cstdint>

struct CLongPoint3d {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  bool operator==(const CLongPoint3d&) const = default;
};

// A point of two signed 32-bit coordinates.
struct CLongPoint2d {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const CLongPoint2d&) const = default;
};
