#pragma once
// A foot's plantar surface as heights over the foot frame (tenths of a
// millimetre), defined and finite everywhere.

class CFootSurface {
 public:
  virtual ~CFootSurface() = default;
  // Height at (x, y) and its slopes dz/dx and dz/dy there.
  virtual double HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const = 0;
  // Height at (x, y) alone; a surface may answer it faster than with slopes.
  virtual double Height(double x, double y) const {
    double dzdx = 0.0;
    double dzdy = 0.0;
    return HeightAndSlope(x, y, dzdx, dzdy);
  }
  // The heights of nx x ny points `pitch` apart from (x0, y0), x outer:
  // out[a * ny + b] = Height(x0 + a x pitch, y0 + b x pitch), exactly.
  virtual void SampleLattice(double x0, double y0, double pitch, int nx, int ny, double* out) const {
    for (int a = 0; a < nx; ++a)
      for (int b = 0; b < ny; ++b) out[a * ny + b] = Height(x0 + a * pitch, y0 + b * pitch);
  }
};
