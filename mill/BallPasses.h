#pragma once
// The two in-place passes that apply a ball kernel (CBallGrid) to a height
// grid of `rows` x `columns` cells, row-major (row = X, column = Y), with
// guard band r and kernel size n = 2r + 1.
//
// Envelope: for every window of n x n cells whose first cell is (i, j), the
// largest of 0 and (cell - kernel entry) over the window is written into
// (i, j): the tool-tip height for the window's centre, shifted r rows and r
// columns toward the first cell. Actual value: the smallest of the centre
// cell and (cell + kernel entry) over the window, placed the same way. The
// last 2r rows and columns keep their values.
//
// The result is exactly that of walking the windows column by column in
// place; the work is split over rows and threads and runs on 16-bit lanes.

namespace ballpass {

void Envelope(short* grid, int rows, int columns, int r, const short* kernel);
void ActualValue(short* grid, int rows, int columns, int r, const short* kernel);

}  // namespace ballpass
