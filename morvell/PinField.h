#pragma once
// The pin digitizer's height field and the smooth surface through it.
//
// 16 pins across the foot (X) by 36 along it (Y). Pin (i, j) stands at
//   X = (i - 7.5) x kPitchX   (-600 .. +600 tenths)
//   Y = kFirstPinY + j x kPitchY   (-350 .. +3150 tenths)
// in the foot frame (tenths of a millimetre); a pin height counts tenths of a
// millimetre above the pin bed. Between the pins the surface is a bicubic
// Catmull-Rom patch (continuous with continuous slopes); outside the field it
// continues flat from the nearest edge, so it is defined and finite
// everywhere and costs the same to evaluate at any point.

#include <array>
#include <cstdint>

#include "morvell/FootSurface.h"

class CPinField : public CFootSurface {
 public:
  static constexpr int kPinsX = 16;
  static constexpr int kPinsY = 36;
  static constexpr int kPitchX = 80;     // 8 mm
  static constexpr int kPitchY = 100;    // 10 mm
  static constexpr int kFirstPinX = -600;
  static constexpr int kFirstPinY = -350;

  using Pins = std::array<std::array<std::uint16_t, kPinsY>, kPinsX>;

  CPinField() = default;
  explicit CPinField(const Pins& pins) : pins_(pins) {}

  const Pins& GetPins() const { return pins_; }

  // Surface height (tenths of a millimetre) at (x, y) of the foot frame.
  double Height(double x, double y) const override;
  // Height and its slopes dz/dx, dz/dy at (x, y).
  double HeightAndSlope(double x, double y, double& dzdx, double& dzdy) const override;
  // The same values as Height point by point, the pins of each lattice
  // column summed once for all rows.
  void SampleLattice(double x0, double y0, double pitch, int nx, int ny, double* out) const override;

 private:
  double Pin(int i, int j) const;
  Pins pins_{};
};
