#pragma once
// What the height grid, the cut orientations and the mill's geometry read of
// a mill's hardware: step-over, guard band, cutter, table plane, origins and
// steps per millimetre. The hardware model implements it.

#include "mill/LongPoint3d.h"

class CMillGeometryHardware {
 public:
  virtual ~CMillGeometryHardware() = default;

  // Step-over width of raster passes, millimetres.
  virtual double GetXWidth() const = 0;
  // Border of the height grid in cells; also the radius of the cutter kernel.
  virtual short GetGuardBand() const = 0;
  // Cutter diameter, millimetres.
  virtual double GetCutHeadMM() const = 0;
  // Height of the table's plane (mm) at machine X, Y in millimetres.
  virtual double EvalCalPlane(double x, double y) = 0;
  virtual bool HasRightFootReversed() const = 0;
  virtual bool IsSmallMill() const = 0;
  // Steps per millimetre of each axis.
  virtual double DeltaXStepSize() const = 0;
  virtual double DeltaYStepSize() const = 0;
  virtual double DeltaZStepSize() const = 0;
  // The configured machine origins, in steps.
  virtual void GetOrigin1(CLongPoint3d& origin) const = 0;
  virtual void GetOrigin2(CLongPoint3d& origin) const = 0;
};
