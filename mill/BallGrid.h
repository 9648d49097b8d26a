#pragma once
// The ball cutter's depth profile as square kernels. Entry (a, b) of a kernel
// of size n = 2r + 1 is the depth of the ball below its lowest point at the
// offset (a - r) cells in X (grid row) and (b - r) cells in Y (grid column),
// in tenths of a millimetre; 400 marks a cell the ball does not reach.

#include <vector>

class CBallGrid {
 public:
  static constexpr short kUnreached = 400;

  explicit CBallGrid(short r) : m_size(static_cast<short>(2 * r + 1)) {}

  // A new copy of the kernel for the stored size and the cutter class (the
  // cutter diameter in whole millimetres): n row arrays of n values, freed by
  // the caller (each row, then the table); null for a size without a kernel.
  short** GetBallGrid(int cutterMM) const;

  short GetSize() const { return m_size; }

  // The kernel of size n for the cutter class as n x n values, row after row;
  // false (and `out` emptied) for a size without a kernel.
  static bool BuildKernel(int n, int cutterMM, std::vector<short>& out);

 private:
  short m_size;
};
