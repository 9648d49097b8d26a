/*
 * Checks the surface CPinField lays through its pins: it meets them, keeps a plane and its slope,
 * has no slope jump at pin lines and runs on flat past the edge. Each test fills a pin array,
 * builds a field from it and samples at foot-frame positions that PinX and PinY derive from pin
 * indices.
 */
#include "morvell/PinField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double PinX(int i) { return CPinField::kFirstPinX + i * CPinField::kPitchX; }
double PinY(int j) { return CPinField::kFirstPinY + j * CPinField::kPitchY; }

// Heights rise 3 per pin in X and 2 per pin in Y, from 100 at pin (0, 0) to 215 at pin (15, 35).
CPinField::Pins Ramp() {
  CPinField::Pins pins{};
  for (int i = 0; i < CPinField::kPinsX; ++i)
    for (int j = 0; j < CPinField::kPinsY; ++j) pins[i][j] = static_cast<std::uint16_t>(100 + 3 * i + 2 * j);
  return pins;
}

TEST(PinField, PassesThroughEveryPin) {
  CPinField::Pins pins{};
  for (int i = 0; i < CPinField::kPinsX; ++i)
    for (int j = 0; j < CPinField::kPinsY; ++j) pins[i][j] = static_cast<std::uint16_t>((i * 37 + j * 11) % 250);
  CPinField field(pins);
  for (int i = 0; i < CPinField::kPinsX; ++i)
    for (int j = 0; j < CPinField::kPinsY; ++j) EXPECT_NEAR(field.Height(PinX(i), PinY(j)), pins[i][j], 1e-9);
}

TEST(PinField, ReproducesAPlaneInsideTheFieldWithItsSlope) {
  CPinField field(Ramp());
  // Away from the outermost cells a plane is reproduced exactly.
  for (double x = PinX(1); x <= PinX(14); x += 13.0) {
    for (double y = PinY(1); y <= PinY(34); y += 37.0) {
      double dzdx = 0.0;
      double dzdy = 0.0;
      const double z = field.HeightAndSlope(x, y, dzdx, dzdy);
      // Steps per pin divided by the pitch give the slopes: 3 / 80 = 0.0375 in X and 2 / 100 =
      // 0.02 in Y.
      const double expected = 100 + 3 * (x - PinX(0)) / CPinField::kPitchX + 2 * (y - PinY(0)) / CPinField::kPitchY;
      EXPECT_NEAR(z, expected, 1e-9);
      EXPECT_NEAR(dzdx, 3.0 / CPinField::kPitchX, 1e-12);
      EXPECT_NEAR(dzdy, 2.0 / CPinField::kPitchY, 1e-12);
    }
  }
}

TEST(PinField, SlopeIsContinuousAcrossPinLines) {
  CPinField::Pins pins{};
  for (int i = 0; i < CPinField::kPinsX; ++i)
    for (int j = 0; j < CPinField::kPinsY; ++j) pins[i][j] = static_cast<std::uint16_t>(((i * i * 7 + j * 13) % 90) + 20);
  CPinField field(pins);
  for (int i = 2; i < 14; i += 3) {
    for (int j = 2; j < 34; j += 5) {
      double ax = 0, ay = 0, bx = 0, by = 0;
      // The two samples fall in different cells, yet both slopes tend to half the height
      // difference between the pins on either side of the line.
      field.HeightAndSlope(PinX(i) - 1e-6, PinY(j) + 17.0, ax, ay);
      field.HeightAndSlope(PinX(i) + 1e-6, PinY(j) + 17.0, bx, by);
      EXPECT_NEAR(ax, bx, 1e-6);
      field.HeightAndSlope(PinX(i) + 23.0, PinY(j) - 1e-6, ax, ay);
      field.HeightAndSlope(PinX(i) + 23.0, PinY(j) + 1e-6, bx, by);
      EXPECT_NEAR(ay, by, 1e-6);
    }
  }
}

TEST(PinField, ContinuesFlatAndFiniteBeyondTheField) {
  CPinField field(Ramp());
  const double corner = field.Height(PinX(15), PinY(35));
  const double points[][2] = {{2000, 5000}, {32767, 32767}, {PinX(15) + 1, PinY(35) + 1}};
  for (const auto& p : points) {
    // Starting from 1 shows that the zero slopes were really written by the call.
    double dzdx = 1, dzdy = 1;
    EXPECT_DOUBLE_EQ(field.HeightAndSlope(p[0], p[1], dzdx, dzdy), corner);
    EXPECT_EQ(dzdx, 0.0);
    EXPECT_EQ(dzdy, 0.0);
  }
  // Only X lies outside here, so the height is that of the edge pin in row 10.
  EXPECT_DOUBLE_EQ(field.Height(-32768, PinY(10)), field.Height(PinX(0), PinY(10)));
  EXPECT_TRUE(std::isfinite(field.Height(-32768, -32768)));
}

}  // namespace
