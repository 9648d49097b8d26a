#pragma once
// Collects probe points by touching the table with the cutter and fits the
// table plane z = c - (a x + b y) to them by least squares.

#include <memory>

#include "morvell/PointLists.h"

class CMillHardware;

class CMillCalibration {
 public:
  static constexpr short kCapacity = 10;

  // Answered by AddCalPoint when Z did not reach its home switch; nothing is
  // recorded then.
  static constexpr short kProbeFailed = -1;

  void Reset();
  // Probes at the transport's current X and Y: raises Z to its home switch
  // and takes the travel, plus the plate thickness (tenths of a millimetre),
  // as the table height. Answers the number of points added, 0 when full.
  short AddCalPoint(CMillHardware& hardware, int plateThickness);
  short GetPointsAdded() const { return added_; }
  bool PlaneMade() const { return added_ > 3; }
  void GetPlane(double out[4]) const;

  // Probe point i (x, y, z in millimetres); a point never probed is (0, 0, 0).
  const CDoublePoint3d& GetPoint(int i) const;

 private:
  // Fits the plane; a set of points that does not span a plane (collinear or
  // nearly so) keeps the previous fit.
  void FitPlane();

  double plane_[4] = {0.0, 0.0, 0.0, 0.0};
  // The probe points, made on the first probe with room for kCapacity; its
  // count follows the points added.
  std::unique_ptr<CDoublePointList3d> points_;
  short added_ = 0;
};
