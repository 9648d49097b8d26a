#pragma once
// The passes of BallPasses.h written as the plain in-place walk, column by
// column, one window at a time. The reference the fast passes are held to
// (tests and benchmarks), and what they fall back to for heights that leave
// the 16-bit range of the fast lanes.

namespace ballpass {

inline void PlainEnvelope(short* grid, int rows, int columns, int r, const short* kernel) {
  const int n = 2 * r + 1;
  for (int j = 0; j <= columns - 2 * r - 1; ++j) {
    for (int i = 0; i <= rows - 2 * r - 1; ++i) {
      int value = 0;
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          const int v = grid[(i + a) * columns + j + b] - kernel[a * n + b];
          if (v > value) value = v;
        }
      }
      grid[i * columns + j] = static_cast<short>(value);
    }
  }
}

inline void PlainActualValue(short* grid, int rows, int columns, int r, const short* kernel) {
  const int n = 2 * r + 1;
  for (int j = 0; j <= columns - 2 * r - 1; ++j) {
    for (int i = 0; i <= rows - 2 * r - 1; ++i) {
      int value = grid[(i + r) * columns + j + r];
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          const int v = grid[(i + a) * columns + j + b] + kernel[a * n + b];
          if (v < value) value = v;
        }
      }
      grid[i * columns + j] = static_cast<short>(value);
    }
  }
}

}  // namespace ballpass
