#pragma once
// For tests: a foot whose outline and surface are known exactly. The insole
// is an ellipse (semi-axes `across` and `along`, centred on the Y axis at
// `centreY`; by default 480, 1500 and 1300), walked clockwise from the heel
// in `points` points, over a smooth surface: a domed arch, a ripple and a
// slope towards the toe. Widths can be forced, for tests that need given
// extents.

#include <algorithm>
#include <cmath>
#include <memory>

#include "morvell/FootBuilder.h"

namespace tornvik_testing {

struct AnalyticShape {
  double across = 480.0;
  double along = 1500.0;
  double centreY = 1300.0;
  int points = 720;
  short thickness = 30;
};

class CAnalyticTestFoot : public CFootBuilder {
 public:
  using Shape = AnalyticShape;
  // The default ellipse.
  static constexpr double kA = 480.0;
  static constexpr double kB = 1500.0;
  static constexpr double kCentreY = 1300.0;

  struct Surface : CFootSurface {
    double HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const override {
      const double u = (x - 150.0) / 220.0;
      const double v = (y - 1000.0) / 420.0;
      const double dome = 140.0 * std::exp(-(u * u + v * v));
      const double ripple = 30.0 * std::sin(x / 90.0) * std::cos(y / 140.0);
      dzdx = dome * (-2.0 * u / 220.0) + 30.0 / 90.0 * std::cos(x / 90.0) * std::cos(y / 140.0);
      dzdy = dome * (-2.0 * v / 420.0) - 30.0 / 140.0 * std::sin(x / 90.0) * std::sin(y / 140.0) + 0.02;
      return 80.0 + dome + ripple + 0.02 * y;
    }
  };

  explicit CAnalyticTestFoot(short side, Shape shape = Shape())
      : CFootBuilder(std::make_unique<Surface>(), Ellipse(side, shape), side, shape.thickness), shape_(shape) {}

  static double ExactSurface(double x, double y) {
    double dx = 0.0, dy = 0.0;
    return Surface().HeightAndSlope(x, y, dx, dy);
  }
  // Exact crossings of the default ellipse, foot frame.
  static double HalfHeight(double x) { return kB * std::sqrt(std::max(0.0, 1.0 - x * x / (kA * kA))); }
  static double HalfWidth(double y) {
    const double t = (y - kCentreY) / kB;
    return kA * std::sqrt(std::max(0.0, 1.0 - t * t));
  }

  // Forces the widths the raster set-up reads (0 keeps the outline's).
  void ForceWidths(short medial, short lateral) {
    medial_ = medial;
    lateral_ = lateral;
  }
  short GetMedialWidth() const override { return medial_ > 0 ? medial_ : CFootBuilder::GetMedialWidth(); }
  short GetLateralWidth() const override { return lateral_ > 0 ? lateral_ : CFootBuilder::GetLateralWidth(); }

  const Shape& GetShape() const { return shape_; }

 private:
  static std::unique_ptr<CInsoleBoundary> Ellipse(short side, const Shape& shape) {
    CShortPointList2d outline;
    outline.Create(shape.points);
    for (int k = 0; k < shape.points; ++k) {
      const double t = 2.0 * M_PI * k / shape.points;  // from the heel, clockwise
      outline[k].x = static_cast<short>(std::lround(600.0 - shape.across * std::sin(t)));
      outline[k].y = static_cast<short>(std::lround(shape.centreY - shape.along * std::cos(t)));
    }
    auto boundary = std::make_unique<CInsoleBoundary>();
    boundary->CreateFromOutline(0, side, outline);
    return boundary;
  }

  Shape shape_;
  short medial_ = 0;
  short lateral_ = 0;
};

}  // namespace tornvik_testing
