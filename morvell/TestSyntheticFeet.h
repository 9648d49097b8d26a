#pragma once
// Pin scans of plausible adult feet for tests and benchmarks: a heel cup, a
// medial arch, a forefoot pad and toe spring, with a small seeded ripple so
// that no two variants are alike. Heights in tenths of a millimetre.

#include <algorithm>
#include <cmath>

#include "morvell/FootBuilder.h"

namespace testsupport {

inline CFootScan SyntheticScan(short side, short size, int variant, short orthoType = 0, short thickness = 30) {
  CFootScan scan;
  scan.side = side;
  scan.size = size;
  scan.orthoType = orthoType;
  scan.thickness = thickness;
  const double medialSign = side == 0 ? 1.0 : -1.0;
  const double stretch = 1.0 + 0.03 * (size - 9);
  for (int i = 0; i < CPinField::kPinsX; ++i) {
    for (int j = 0; j < CPinField::kPinsY; ++j) {
      const double x = CPinField::kFirstPinX + i * CPinField::kPitchX;
      const double y = CPinField::kFirstPinY + j * CPinField::kPitchY;
      const double medial = x * medialSign;
      double z = 60.0;
      z += 0.00015 * x * x * std::exp(-std::pow(std::max(0.0, y - 300.0) / 400.0, 2.0));  // heel cup
      const double arch = std::exp(-std::pow((y - 1000.0 * stretch) / (450.0 * stretch), 2.0));
      z += 170.0 * arch / (1.0 + std::exp(-(medial - 50.0) / 90.0));                     // medial arch
      z += 25.0 * std::exp(-std::pow((y - 1900.0 * stretch) / 300.0, 2.0));               // metatarsal pad
      z += 45.0 * std::pow(std::max(0.0, (y - 2300.0 * stretch) / 600.0), 2.0);          // toe spring
      z += 6.0 * std::sin(0.011 * x + 0.7 * variant) * std::cos(0.004 * y + 1.3 * variant);  // ripple
      scan.pins[i][j] = static_cast<std::uint16_t>(std::clamp(std::lround(z), 0L, 1000L));
    }
  }
  return scan;
}

}  // namespace testsupport
