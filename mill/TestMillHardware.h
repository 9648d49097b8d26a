#pragma once
// Mill hardware for tests and benchmarks: geometry values set directly, a
// table plane z = a x + b y (mm), origins in steps.

#include "mill/MillHardware.h"

class CTestMillHardware : public CMillHardware {
 public:
  CTestMillHardware() : CMillHardware(nullptr, false) {}

  double xWidth = 2.0;
  short guardBand = 9;
  double cutHeadMM = 38.1;
  double planeA = 0.0;
  double planeB = 0.0;
  bool rightFootReversed = false;
  bool smallMill = false;
  double stepsX = 80.0;
  double stepsY = 40.0;
  double stepsZ = 1600.0 / 25.4;
  CLongPoint3d origin1{100, 200, 300};
  CLongPoint3d origin2{-100, -200, 300};

  double GetXWidth() const override { return xWidth; }
  short GetGuardBand() const override { return guardBand; }
  double GetCutHeadMM() const override { return cutHeadMM; }
  double EvalCalPlane(double x, double y) override { return planeA * x + planeB * y; }
  bool HasRightFootReversed() const override { return rightFootReversed; }
  bool IsSmallMill() const override { return smallMill; }
  double DeltaXStepSize() const override { return stepsX; }
  double DeltaYStepSize() const override { return stepsY; }
  double DeltaZStepSize() const override { return stepsZ; }
  void GetOrigin1(CLongPoint3d& origin) const override { origin = origin1; }
  void GetOrigin2(CLongPoint3d& origin) const override { origin = origin2; }
};
