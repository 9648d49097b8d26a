#include "mfc/StringFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Switches the process to a decimal-comma locale for one test when the
// machine has one; reports whether it did.
class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        active_ = true;
        break;
      }
    }
  }
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

TEST(StringFormat, FormatsLikePrintf) {
  EXPECT_EQ(mfc::FormatString("%sBatch_%d_Sheet_%lu", "/x/", 7, 3UL), "/x/Batch_7_Sheet_3");
  EXPECT_EQ(mfc::FormatString("%3.5f", 1.5), "1.50000");
  EXPECT_EQ(mfc::FormatString("%16ld", 1234567890L), "      1234567890");
  EXPECT_EQ(mfc::FormatString("%s", ""), "");
}

TEST(StringFormat, LongOutputIsNotCut) {
  const std::string big(1000, 'x');
  EXPECT_EQ(mfc::FormatString("[%s]", big.c_str()), "[" + big + "]");
}

TEST(StringFormat, DecimalCommaLocaleChangesNothing) {
  CommaLocale locale;
  // scripts/install-deps generates de_DE.UTF-8; without it the test cannot
  // show anything and fails.
  ASSERT_TRUE(locale.Active()) << "no decimal-comma locale installed";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%3.5f", 2.25);
  ASSERT_EQ(std::string(probe), "2,25000") << "locale did not take effect";
  EXPECT_EQ(mfc::FormatString("%3.5f", 2.25), "2.25000");
  EXPECT_EQ(mfc::FormatString("X%.3fY%.3f", -12.5, 0.125), "X-12.500Y0.125");
  EXPECT_EQ(mfc::ParseDouble("2.25"), 2.25);
  EXPECT_EQ(mfc::ParseDouble("2,25"), std::nullopt);
}

TEST(StringFormat, ParsesNumbersStrictly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1.5", 1.5}, {" -0.25 ", -0.25}, {"+3", 3.0}, {"1e2", 100.0},
      {"", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(mfc::ParseDouble(c.text), c.value) << c.text;
  EXPECT_EQ(mfc::ParseInteger("42"), 42);
  EXPECT_EQ(mfc::ParseInteger("-7 "), -7);
  EXPECT_EQ(mfc::ParseInteger("4.2"), std::nullopt);
  EXPECT_EQ(mfc::ParseInteger("99999999999999999999"), std::nullopt);
}

TEST(StringFormat, LeadingNumbersReadLikeAtofAndAtoi) {
  struct Case {
    const char* text;
    double value;
  } doubles[] = {
      {"1524.000000", 1524.0}, {"  -1.58", -1.58}, {"35.56000  (pull out)", 35.56}, {".5", 0.5},
      {"-.25", -0.25}, {"1.2.3", 1.2}, {"abc", 0.0}, {"", 0.0}, {"-", 0.0}, {"1e2x", 100.0},
  };
  for (const auto& c : doubles) EXPECT_EQ(mfc::ParseLeadingDouble(c.text), c.value) << c.text;
  EXPECT_EQ(mfc::ParseLeadingDouble(nullptr), 0.0);

  EXPECT_EQ(mfc::ParseLeadingInteger("17,6"), 17);
  EXPECT_EQ(mfc::ParseLeadingInteger(" -30000"), -30000);
  EXPECT_EQ(mfc::ParseLeadingInteger("4294967295"), 4294967295LL);
  EXPECT_EQ(mfc::ParseLeadingInteger("x1"), 0);
  EXPECT_EQ(mfc::ParseLeadingInteger(""), 0);
}

TEST(StringFormat, LeadingNumbersIgnoreADecimalCommaLocale) {
  CommaLocale locale;
  ASSERT_TRUE(locale.Active()) << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  EXPECT_EQ(mfc::ParseLeadingDouble("2.25"), 2.25);
  EXPECT_EQ(mfc::ParseLeadingDouble("2,25"), 2.0);
}

}  // namespace
