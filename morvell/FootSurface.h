#pragma once
// A foot's plantar surface as heights over the foot frame (tenths of a
// millimetre), defined and finite everywhere.

class CFootSurface {
 public:
  virtual ~CFootSurface() = default;
  // Height at (x, y) and its slopes dz/dx and dz/dy there.
  virtual double HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const = 0;
};
