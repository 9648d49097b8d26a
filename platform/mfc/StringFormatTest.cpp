#include "mfc/StringFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>
#include <random>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The leading decimal as an optional, with where it ended.
std::optional<double> Leading(const char* text, const char** end = nullptr) {
  double value = -1;
  const bool found = mfc::ParseLeadingDecimal(text, value, end);
  if (!found) {
    EXPECT_EQ(value, 0.0) << (text == nullptr ? "(null)" : text);
    return std::nullopt;
  }
  return value;
}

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

TEST(StringFormat, IntegerFormatsTakeExactlyOneIntegerConversion) {
  EXPECT_EQ(mfc::FormatInteger("%d", 80), "80");
  EXPECT_EQ(mfc::FormatInteger("ID-%05d", 42), "ID-00042");
  EXPECT_EQ(mfc::FormatInteger("%%%lu", 7), "%7");
  EXPECT_EQ(mfc::FormatInteger("N%x", 255), "Nff");
  EXPECT_EQ(mfc::FormatInteger("%d", 5000000000LL), "5000000000") << "the value is taken whole";
  for (const char* refused : {"%s", "%d-%d", "no number", "%n", "%5.2f", "%", "%ls", "%*d"}) {
    EXPECT_EQ(mfc::FormatInteger(refused, 1), std::nullopt) << refused;
  }
  EXPECT_EQ(mfc::FormatInteger(nullptr, 1), std::nullopt);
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

TEST(StringFormat, LeadingDecimalsTakeThePlainGrammarOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
    int consumed;  // characters up to the end of the number
  } cases[] = {
      {"35.56000  (pull out)", 35.56, 8}, {"  -1.58", -1.58, 7}, {"+2", 2.0, 2}, {".5", 0.5, 2}, {"-.25", -0.25, 4},
      {"5.", 5.0, 2}, {"1e2x", 100.0, 3}, {"1E-2", 0.01, 4}, {"2e", 2.0, 1}, {"2e+", 2.0, 1}, {"1.2.3", 1.2, 3},
      {"\t7", 7.0, 2}, {"1e60", 1e60, 4},
      // No number: letters, a lone sign or point, the special forms.
      {"ABC", std::nullopt, 0}, {"", std::nullopt, 0}, {"-", std::nullopt, 0}, {".", std::nullopt, 0},
      {"+-5", std::nullopt, 0}, {"inf", std::nullopt, 0}, {"-inf", std::nullopt, 0}, {"nan", std::nullopt, 0},
      {"infinity", std::nullopt, 0}, {"1e400", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(Leading(c.text, &end), c.value) << c.text;
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
  // Hexadecimal stops at the "x": only the 0 is a number.
  EXPECT_EQ(Leading("0x1A"), 0.0);
  EXPECT_EQ(Leading(nullptr), std::nullopt);
}

TEST(StringFormat, LeadingDecimalsRoundLikeTheStandardReader) {
  // The short path (digits and a power of ten that are both exact) and the
  // long path must give the correctly rounded double every time.
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int> digits(1, 24), exponent(-40, 40), pick(0, 9);
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 2 == 0 ? "-" : "";
    const int whole = digits(random), fraction = digits(random) % 8;
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + pick(random));
    if (fraction > 0) text += '.';
    for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + pick(random));
    if (i % 3 == 0) text += "e" + std::to_string(exponent(random));
    double expected = 0;
    const char* start = text.c_str() + (text[0] == '-' ? 1 : 0);
    const auto [stop, error] = std::from_chars(start, text.c_str() + text.size(), expected);
    if (text[0] == '-') expected = -expected;
    const std::optional<double> value = Leading(text.c_str());
    if (error != std::errc()) {
      EXPECT_EQ(value, std::nullopt) << text;
      continue;
    }
    ASSERT_EQ(stop, text.c_str() + text.size()) << text;
    ASSERT_TRUE(value.has_value()) << text;
    ASSERT_EQ(*value, expected) << text;
  }
  // The writer's five decimals.
  for (double v = -500.0; v < 500.0; v += 0.12345) {
    const std::string text = mfc::FormatString("%.5f", v);
    ASSERT_EQ(Leading(text.c_str()), std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(StringFormat, LeadingDecimalFloatsAreTheDoubleNarrowed) {
  // Random numbers of every length and the writer's five decimals.
  std::mt19937_64 random(77);
  std::uniform_int_distribution<int> digits(1, 12), decimals(0, 9), exponent(-50, 45), pick(0, 9);
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 2 == 0 ? "-" : "";
    for (int d = digits(random); d > 0; --d) text += static_cast<char>('0' + pick(random));
    const int fraction = decimals(random);
    if (fraction > 0) text += '.';
    for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + pick(random));
    if (i % 4 == 0) text += "e" + std::to_string(exponent(random));
    texts.push_back(text);
  }
  for (double v = -2000.0; v < 2000.0; v += 0.0731) texts.push_back(mfc::FormatString("%.5f", v));
  // Exact midpoints between two floats (and their neighbours one digit
  // away), where reading through a double must round to even.
  for (float f = 1.0f; f < 5e6f; f = f * 1.37f + 0.01f) {
    const double midpoint = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2.0;
    std::string text = mfc::FormatString("%.30f", midpoint);
    text.erase(text.find_last_not_of('0') + 1);
    texts.push_back(text);
    texts.push_back(text + "1");
    if (text.back() != '.') texts.push_back(text.substr(0, text.size() - 1) + static_cast<char>(text.back() - 1));
  }
  texts.insert(texts.end(), {"16777217", "16777217.0", "16777219.00000", "1024.00006103515625", "3.4028235e38",
                             "-3.4028234e38", "1e-45", "1e-50", "0.0000", "-0"});
  for (const std::string& text : texts) {
    const double wide = std::strtod(text.c_str(), nullptr);
    float value = -1;
    const char* end = nullptr;
    const bool found = mfc::ParseLeadingDecimalFloat(text.c_str(), value, &end);
    if (std::fabs(wide) > 3.4028234663852886e38) {
      EXPECT_FALSE(found) << text;
      EXPECT_EQ(value, 0.0f) << text;
      continue;
    }
    ASSERT_TRUE(found) << text;
    ASSERT_EQ(value, static_cast<float>(wide)) << text;
    ASSERT_EQ(std::signbit(value), std::signbit(wide)) << text;
    ASSERT_EQ(end, text.c_str() + text.size()) << text;
  }
  float value = 1;
  EXPECT_FALSE(mfc::ParseLeadingDecimalFloat("inf", value));
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(mfc::ParseLeadingDecimalFloat("1e39", value));
}

// Tokens around the short form that the float reader takes in one pass (a
// sign, at most 15 digits and a point, no exponent) and the forms just
// beyond it, each followed by what may come after a number in a line.
std::vector<std::string> ShortFormTokens() {
  std::mt19937_64 random(2024);
  std::uniform_int_distribution<int> pick(0, 9), lengths(1, 18), signs(0, 2);
  std::vector<std::string> tokens;
  for (int i = 0; i < 30000; ++i) {
    // 1 to 18 digits, the point anywhere (or nowhere), leading zeros often.
    std::string digits;
    const int length = lengths(random);
    for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + (i % 5 == 0 && d < 3 ? 0 : pick(random)));
    const int point = static_cast<int>(random() % static_cast<unsigned>(length + 2)) - 1;  // -1: none
    if (point >= 0) digits.insert(static_cast<std::size_t>(point), ".");
    tokens.push_back(std::string(signs(random) == 0 ? "-" : signs(random) == 0 ? "+" : "") + digits);
  }
  // Decimals of 15 digits nearest to the midpoints between two floats, and
  // their neighbours in the last digit: a one-pass reading that trusted
  // its product there would round the other way.
  for (float f = 1e-4f; f < 1e9f; f = f * 1.013f + 1e-7f) {
    const double midpoint = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2.0;
    const int whole = midpoint < 1 ? 1 : static_cast<int>(std::floor(std::log10(midpoint))) + 1;
    const std::string text = mfc::FormatString("%.*f", 15 - whole, midpoint);
    tokens.push_back(text);
    std::string up = text, down = text;
    if (up.back() < '9') up.back() = static_cast<char>(up.back() + 1);
    if (down.back() > '0') down.back() = static_cast<char>(down.back() - 1);
    tokens.push_back("-" + up);
    tokens.push_back(down);
  }
  // Long mantissas, long fractions, exponents at the float limits,
  // subnormals, zeros and leading zeros.
  tokens.insert(tokens.end(),
                {"0", "-0", "+0", "-0.0", "0.", ".0", "-.000", "00000000000000000000", "000000000000001.5",
                 "123456789012345", "1234567890123456", "9007199254740993", "999999999999999.9",
                 "0.000000000000001", "0.0000000000000001", "1.00000005960464477539063501", "16777217",
                 "33554435.000", "3.4028234e38", "3.4028235e38", "-3.40282346638528859e38", "1.17549435e-38",
                 "1.1754942e-38", "1e-45", "1.4e-45", "7.1e-46", "7e-46", "-1e-46", "2.5e-310", "1e39", "1e-39",
                 "1.5e", "1.5e+", "2E-", "12e3", "-12E+03", "99999999999999999999999e-20", "5.", "-.5"});
  std::vector<std::string> followed;
  const char* afters[] = {"", " Y1", "X", "e", "E7", ".5", "-3", "(", ";"};
  for (std::size_t i = 0; i < tokens.size(); ++i) followed.push_back(tokens[i] + afters[i % std::size(afters)]);
  return followed;
}

TEST(StringFormat, LeadingDecimalFloatsReadAsTheCarefulReader) {
  // The reference: the C library's strtod in the C locale (correctly
  // rounded), narrowed to a float as (float)atof; beyond float range there
  // is no number. Every token is of the plain grammar, so strtod reads it
  // as the reader must.
  for (const std::string& text : ShortFormTokens()) {
    char* stop = nullptr;
    const double wide = std::strtod(text.c_str(), &stop);
    float value = -1;
    const char* end = nullptr;
    const bool found = mfc::ParseLeadingDecimalFloat(text.c_str(), value, &end);
    float careful = -1;
    const char* carefulEnd = nullptr;
    const bool carefulFound = mfc::detail::ReadAnyDecimalFloat(text.c_str(), careful, &carefulEnd);
    ASSERT_EQ(found, carefulFound) << text;
    if (stop == text.c_str() || std::fabs(wide) > 3.4028234663852886e38) {
      ASSERT_FALSE(found) << text;
      ASSERT_EQ(value, 0.0f) << text;
      ASSERT_EQ(end, text.c_str()) << text;
      continue;
    }
    ASSERT_TRUE(found) << text;
    ASSERT_EQ(value, static_cast<float>(wide)) << text;
    ASSERT_EQ(std::signbit(value), std::signbit(wide)) << text;
    ASSERT_EQ(end, stop) << text;
    ASSERT_EQ(careful, value) << text;
    ASSERT_EQ(carefulEnd, end) << text;
  }
}

TEST(StringFormat, LeadingNumbersIgnoreADecimalCommaLocale) {
  CommaLocale locale;
  ASSERT_TRUE(locale.Active()) << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  EXPECT_EQ(mfc::ParseLeadingDouble("2.25"), 2.25);
  EXPECT_EQ(mfc::ParseLeadingDouble("2,25"), 2.0);
  EXPECT_EQ(Leading("2.25"), 2.25);
  EXPECT_EQ(Leading("2,25"), 2.0);
}

}  // namespace
