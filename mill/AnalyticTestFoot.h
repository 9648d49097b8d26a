#pragma once
// For tests: a foot whose outline and surface are known exactly. The insole
// is an ellipse (semi-axes `across` and `along`, centred on the Y axis at
// `centreY`), walked clockwise from the heel in `points` points; the surface
// is a smooth dome with a slope towards the toe. Widths and lengths can be
// forced, for tests that need given extents.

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

  struct Surface : CFootSurface {
    double HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const override {
      const double u = (x - 150.0) / 220.0;
      const double v = (y - 1000.0) / 420.0;
      const double dome = 140.0 * std::exp(-(u * u + v * v));
      dzdx = dome * (-2.0 * u / 220.0);
      dzdy = dome * (-2.0 * v / 420.0) + 0.02;
      return 80.0 + dome + 0.02 * y;
    }
  };

  explicit CAnalyticTestFoot(short side, Shape shape = Shape())
      : CFootBuilder(std::make_unique<Surface>(), Ellipse(side, shape), side, shape.thickness), shape_(shape) {}

  // Forces the widths the raster set-up reads (0 keeps the outline's).
  void ForceWidths(short medial, short lateral) {
    medial_ = medial;
    lateral_ = lateral;
  }
  short GetMedialWidth() const override { return medial_ > 0 ? medial_ : CFootBuilder::GetMedialWidth(); }
  short GetLateralWidth() const override { return lateral_ > 0 ? lateral_ : CFootBuilder::GetLateralWidth(); }

  const Shape& GetShape() const { return shape_; }
  // Half the outline's length along Y at foot-frame x.
  double HalfHeight(double x) const {
    return shape_.along * std::sqrt(std::fmax(0.0, 1.0 - x * x / (shape_.across * shape_.across)));
  }

 private:
  static std::unique_ptr<CInsoleBoundary> Ellipse(short side, const Shape& shape) {
    CShortPointList2d outline;
    outline.Create(shape.points);
    for (int k = 0; k < shape.points; ++k) {
      const double t = 2.0 * M_PI * k / shape.points;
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
