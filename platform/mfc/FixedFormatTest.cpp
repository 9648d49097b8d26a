// The fast fixed-point text against printf's "%.<d>f" through FormatString:
// ties in the binary value (which go to even), negatives and negative zero,
// values that round up into a new digit, the slow path's values, and a
// large sweep of float bit patterns at every decimal count.
#include "mfc/FixedFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "mfc/StringFormat.h"

namespace {

std::string Fast(float value, int decimals) {
  char text[64];
  return std::string(text, mfc::FormatFixed(text, value, decimals));
}

std::string Printf(float value, int decimals) {
  return mfc::FormatString("%.*f", decimals, static_cast<double>(value));
}

TEST(FixedFormat, GivesPrintfsTextForTiesNegativesAndCarries) {
  const struct {
    float value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125f, 2, "0.12"},       // an exact tie goes to even
      {0.375f, 2, "0.38"},
      {-0.125f, 2, "-0.12"},
      {2.5f, 0, "2"},
      {3.5f, 0, "4"},
      {-2.5f, 0, "-2"},
      {0.000005f, 5, "0.00000"},  // just below the tie in binary
      {1.000005f, 5, "1.00001"},  // just above it
      {-0.0f, 5, "-0.00000"},
      {-0.000001f, 5, "-0.00000"},
      {0.0f, 5, "0.00000"},
      {9.999996f, 5, "10.00000"},
      {-9.999996f, 5, "-10.00000"},
      {35.56f, 5, "35.56000"},
      {1270.0f, 2, "1270.00"},
      {123456.789f, 5, "123456.78906"},
      {999999872.0f, 5, "999999872.00000"},
      {1e9f, 5, "1000000000.00000"},  // the slow path from here
      {-3.0e20f, 2, "-300000006012263202816.00"},
      {0.1f, 7, "0.1000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fast(c.value, c.decimals), c.text) << c.value << " at " << c.decimals;
    EXPECT_EQ(Printf(c.value, c.decimals), c.text) << "the table itself, " << c.value;
  }
  EXPECT_EQ(Fast(std::numeric_limits<float>::infinity(), 5), "inf");
}

TEST(FixedFormat, AgreesWithPrintfOverASweepOfFloatsInAnyLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
  int compared = 0;
  // Every 4099th bit pattern of the positive and negative floats below 1e9,
  // and every float near the ties of 0.5 units at 2 and 5 decimals.
  for (uint32_t bits = 0; bits < 0x4E6E6B28u; bits += 4099) {
    for (uint32_t sign : {0u, 0x80000000u}) {
      const float value = std::bit_cast<float>(bits | sign);
      for (int decimals : {0, 2, 5, 6}) {
        ASSERT_EQ(Fast(value, decimals), Printf(value, decimals)) << std::bit_cast<uint32_t>(value);
        ++compared;
      }
    }
  }
  for (int k = -20000; k <= 20000; ++k) {
    for (int decimals : {2, 5}) {
      const double tie = (k + 0.5) / (decimals == 2 ? 1e2 : 1e5);
      float value = static_cast<float>(tie);
      for (int step = 0; step < 3; ++step, value = std::nextafter(value, 1e10f)) {
        ASSERT_EQ(Fast(value, decimals), Printf(value, decimals)) << value;
      }
    }
  }
  std::setlocale(LC_ALL, "C");
  EXPECT_GT(compared, 1000000);
}

}  // namespace
