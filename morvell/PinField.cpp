#include "morvell/PinField.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

double CPinField::Pin(int i, int j) const { return PinAt(pins_, i, j); }

double CPinField::Height(double x, double y) const {
  double dzdx = 0.0;
  double dzdy = 0.0;
  return HeightAndSlope(x, y, dzdx, dzdy);
}

double CPinField::HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const {
  int ci = 0;
  int cj = 0;
  double tx = 0.0;
  double ty = 0.0;
  bool outsideX = false;
  bool outsideY = false;
  Locate((x - kFirstPinX) / kPitchX, kPinsX - 1, ci, tx, outsideX);
  Locate((y - kFirstPinY) / kPitchY, kPinsY - 1, cj, ty, outsideY);
  double wx[4];
  double dwx[4];
  double wy[4];
  double dwy[4];
  Weights(tx, wx, dwx);
  Weights(ty, wy, dwy);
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
  dzdx = outsideX ? 0.0 : zx / kPitchX;
  dzdy = outsideY ? 0.0 : zy / kPitchY;
  return z;
}
