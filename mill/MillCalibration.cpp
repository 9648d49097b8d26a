/*
 * Probes the table height at up to ten transport positions and fits a plane to the points.
 * AddCalPoint stores a point and, from the third on, fits again over the points stored so far.
 * GetPlane only copies the result out, so handing it to the hardware is up to the caller. The
 * fourth coefficient stays 0.
 */
#include "mill/MillCalibration.h"

#include <cmath>

#include "mill/MillHardware.h"

namespace {

double Det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Below this share of the product of its diagonal, the determinant of the
// normal equations means the points do not span a plane.
constexpr double kSingularShare = 1e-9;

}  // namespace

void CMillCalibration::Reset() {
  for (double& v : plane_) v = 0.0;
  added_ = 0;
  if (points_ != nullptr) points_->SetCount(0);  // the list itself stays
}

short CMillCalibration::AddCalPoint(CMillHardware& hardware, int plateThickness) {
  if (added_ >= kCapacity) return 0;
  if (points_ == nullptr) {
    points_ = std::make_unique<CDoublePointList3d>(kCapacity);
    points_->Create(kCapacity);
    points_->SetCount(0);
  }
  CDoublePoint3d p{hardware.XPosition(), hardware.YPosition(), 0.0};
  hardware.ResetOutputEnable();
  hardware.UnparkTransport();
  const int32_t n = hardware.HomeZTransport(nullptr);
  if (n == -1) return kProbeFailed;
  // Steps over steps per millimetre, plus tenths of a millimetre: a travel of 8.4 mm with a plate
  // of 16 gives 10.0.
  p.z = n / hardware.DeltaZStepSize() + plateThickness / 10.0;
  (*points_)[added_++] = p;
  points_->SetCount(added_);
  if (added_ > 2) FitPlane();
  return added_;
}

void CMillCalibration::FitPlane() {
  double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, sxz = 0, syz = 0, sz = 0;
  for (int i = 0; i < added_; ++i) {
    const CDoublePoint3d& p = (*points_)[i];
    sxx += p.x * p.x;
    sxy += p.x * p.y;
    syy += p.y * p.y;
    sx += p.x;
    sy += p.y;
    sxz += p.x * p.z;
    syz += p.y * p.z;
    sz += p.z;
  }
  const double n = added_;
  // Normal equations of z = c - (a x + b y), solved by Cramer's rule. The points (0, 0, 10), (100,
  // 0, 9) and (0, 100, 8) give a = 0.01, b = 0.02 and c = 10.
  const double m[3][3] = {{sxx, sxy, -sx}, {sxy, syy, -sy}, {-sx, -sy, n}};
  const double rhs[3] = {-sxz, -syz, sz};
  const double d = Det3(m);
  // The negated comparison also keeps the old plane for a NaN, and for points that all have x = 0,
  // where both sides are 0.
  if (!(std::fabs(d) > kSingularShare * sxx * syy * n)) return;
  for (int column = 0; column < 3; ++column) {
    double replaced[3][3];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) replaced[r][c] = c == column ? rhs[r] : m[r][c];
    }
    plane_[column] = Det3(replaced) / d;
  }
}

const CDoublePoint3d& CMillCalibration::GetPoint(int i) const {
  static const CDoublePoint3d kNone{};
  if (points_ == nullptr || i < 0 || i >= kCapacity) return kNone;
  return (*points_)[i];
}

void CMillCalibration::GetPlane(double out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = plane_[i];
}
