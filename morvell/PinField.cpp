#include "morvell/PinField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Catmull-Rom weights for parameter t in [0, 1] and their derivatives.
void Weights(double t, double w[4], double dw[4]) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  w[0] = 0.5 * (-t3 + 2.0 * t2 - t);
  w[1] = 0.5 * (3.0 * t3 - 5.0 * t2 + 2.0);
  w[2] = 0.5 * (-3.0 * t3 + 4.0 * t2 + t);
  w[3] = 0.5 * (t3 - t2);
  dw[0] = 0.5 * (-3.0 * t2 + 4.0 * t - 1.0);
  dw[1] = 0.5 * (9.0 * t2 - 10.0 * t);
  dw[2] = 0.5 * (-9.0 * t2 + 8.0 * t + 1.0);
  dw[3] = 0.5 * (3.0 * t2 - 2.0 * t);
}

// Splits a pin coordinate into a cell index and the fraction inside it;
// coordinates beyond the field are pulled back onto its edge (slope 0 there).
void Locate(double u, int lastPin, int& cell, double& t, bool& outside) {
  outside = u < 0.0 || u > lastPin;
  u = std::clamp(u, 0.0, static_cast<double>(lastPin));
  cell = std::min(static_cast<int>(std::floor(u)), lastPin - 1);
  t = u - cell;
}

// The pin height with both indices pulled back onto the field. Kept beside
// the evaluation (not a call into the library's exported members) because
// the grids and the engine evaluate the surface hundreds of thousands of
// times per foot.
double PinAt(const CPinField::Pins& pins, int i, int j) {
  i = std::clamp(i, 0, CPinField::kPinsX - 1);
  j = std::clamp(j, 0, CPinField::kPinsY - 1);
  return pins[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

// The patch of 4 x 4 pins around (x, y) and its weights.
struct Patch {
  int ci = 0;
  int cj = 0;
  double wx[4], dwx[4], wy[4], dwy[4];
  bool outsideX = false;
  bool outsideY = false;
};

Patch PatchAt(double x, double y) {
  Patch patch;
  double tx = 0.0;
  double ty = 0.0;
  Locate((x - CPinField::kFirstPinX) / CPinField::kPitchX, CPinField::kPinsX - 1, patch.ci, tx, patch.outsideX);
  Locate((y - CPinField::kFirstPinY) / CPinField::kPitchY, CPinField::kPinsY - 1, patch.cj, ty, patch.outsideY);
  Weights(tx, patch.wx, patch.dwx);
  Weights(ty, patch.wy, patch.dwy);
  return patch;
}

}  // namespace

double CPinField::Pin(int i, int j) const { return PinAt(pins_, i, j); }

double CPinField::Height(double x, double y) const {
  const Patch patch = PatchAt(x, y);
  double z = 0.0;
  for (int a = 0; a < 4; ++a) {
    double row = 0.0;
    for (int b = 0; b < 4; ++b) row += patch.wy[b] * PinAt(pins_, patch.ci - 1 + a, patch.cj - 1 + b);
    z += patch.wx[a] * row;
  }
  return z;
}

void CPinField::SampleLattice(double x0, double y0, double pitch, int nx, int ny, double* out) const {
  if (nx < 1 || ny < 1) return;
  // rows[i * ny + b]: pin row i weighted along Y for lattice column b, in
  // the order Height adds them, so every value is Height's to the bit. Only
  // the pin rows the lattice's X range reaches are weighted.
  int firstCell = 0, lastCell = 0;
  double unusedT = 0.0;
  bool unusedOutside = false;
  Locate((x0 - kFirstPinX) / kPitchX, kPinsX - 1, firstCell, unusedT, unusedOutside);
  Locate((x0 + (nx - 1) * pitch - kFirstPinX) / kPitchX, kPinsX - 1, lastCell, unusedT, unusedOutside);
  const int firstRow = std::clamp(std::min(firstCell, lastCell) - 1, 0, kPinsX - 1);
  const int lastRow = std::clamp(std::max(firstCell, lastCell) + 2, 0, kPinsX - 1);
  std::vector<double> rows(static_cast<std::size_t>(kPinsX) * ny);
  for (int b = 0; b < ny; ++b) {
    int cj = 0;
    double ty = 0.0;
    bool outside = false;
    Locate((y0 + b * pitch - kFirstPinY) / kPitchY, kPinsY - 1, cj, ty, outside);
    double wy[4];
    double unused[4];
    Weights(ty, wy, unused);
    for (int i = firstRow; i <= lastRow; ++i) {
      double row = 0.0;
      for (int j = 0; j < 4; ++j) row += wy[j] * PinAt(pins_, i, cj - 1 + j);
      rows[static_cast<std::size_t>(i) * ny + b] = row;
    }
  }
  for (int a = 0; a < nx; ++a) {
    int ci = 0;
    double tx = 0.0;
    bool outside = false;
    Locate((x0 + a * pitch - kFirstPinX) / kPitchX, kPinsX - 1, ci, tx, outside);
    double wx[4];
    double unused[4];
    Weights(tx, wx, unused);
    const double* r[4];
    for (int k = 0; k < 4; ++k) r[k] = &rows[static_cast<std::size_t>(std::clamp(ci - 1 + k, 0, kPinsX - 1)) * ny];
    double* line = out + static_cast<std::size_t>(a) * ny;
    for (int b = 0; b < ny; ++b) {
      double z = 0.0;
      for (int k = 0; k < 4; ++k) z += wx[k] * r[k][b];
      line[b] = z;
    }
  }
}

double CPinField::HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const {
  const Patch patch = PatchAt(x, y);
  const int ci = patch.ci, cj = patch.cj;
  const double* wx = patch.wx;
  const double* dwx = patch.dwx;
  const double* wy = patch.wy;
  const double* dwy = patch.dwy;
  double z = 0.0;
  double zx = 0.0;
  double zy = 0.0;
  for (int a = 0; a < 4; ++a) {
    double row = 0.0;
    double rowDy = 0.0;
    for (int b = 0; b < 4; ++b) {
      const double p = PinAt(pins_, ci - 1 + a, cj - 1 + b);
      row += wy[b] * p;
      rowDy += dwy[b] * p;
    }
    z += wx[a] * row;
    zx += dwx[a] * row;
    zy += wx[a] * rowDy;
  }
  dzdx = patch.outsideX ? 0.0 : zx / kPitchX;
  dzdy = patch.outsideY ? 0.0 : zy / kPitchY;
  return z;
}
