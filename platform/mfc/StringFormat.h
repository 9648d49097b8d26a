#pragma once
// printf-style formatting and number parsing that never depend on the
// process or thread locale: "%3.5f" always uses a decimal point.

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mfc {

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

// The value formatted with a caller's format that holds exactly one integer
// conversion (d, i, u, x or X, with flags, width, precision and the lengths
// l or ll) besides any "%%"; nullopt for a null format or any other one.
std::optional<std::string> FormatInteger(const char* format, long long value);

// Parses the whole text (surrounding blanks allowed) as a number; nullopt when
// the text is not one.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

// The number at the start of the text as the C library's atof and atoi read
// it (leading blanks, a sign, then as many characters as form a number; 0
// when none do), but always with a decimal point whatever the locale.
double ParseLeadingDouble(const char* text);
long long ParseLeadingInteger(const char* text);

// The decimal number at the start of the text, by the plain grammar only:
// leading blanks, an optional sign, digits with an optional decimal point
// (at least one digit), then an optional exponent ("e" or "E", an optional
// sign, digits). No "inf", "nan" or hexadecimal forms. False, with value 0,
// when no number starts there or it lies beyond the range of a double.
// When end is given it receives the first character after the number (the
// text itself when there is none).
// Inline, as the float form: the G-code reader reads every word of a
// million lines with it.
inline bool ParseLeadingDecimal(const char* text, double& value, const char** end = nullptr);

// The same number read as a double and then narrowed to a float, exactly as
// (float)atof would give it; false, with value 0, also when it lies beyond
// the range of a float.
inline bool ParseLeadingDecimalFloat(const char* text, float& value, const char** end = nullptr);

namespace detail {

// A decimal number as read by its grammar: value = (negative ? -1 : 1) x
// mantissa x 10^scale while exact (at most 19 digits, exponentFits).
struct DecimalText {
  const char* digits = nullptr;  // the first digit or point, after blanks and sign
  const char* end = nullptr;     // after the number
  uint64_t mantissa = 0;
  int digitCount = 0;
  int scale = 0;
  bool negative = false;
  bool exponentFits = true;
};

// The unsigned number from begin to end by the standard reader (no
// locale); false when it is out of range.
bool ParseDecimalDigits(const char* begin, const char* end, double& value);

inline bool ScanLeadingDecimal(const char* text, DecimalText& number) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;  // the blanks of isspace
  if (*p == '+' || *p == '-') number.negative = *p++ == '-';
  number.digits = p;
  // The digit counts come from where the runs end.
  uint64_t mantissa = 0;
  while (isDigit(*p)) mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
  int fractionDigits = 0;
  number.digitCount = static_cast<int>(p - number.digits);
  if (*p == '.') {
    const char* fraction = ++p;
    while (isDigit(*p)) mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    fractionDigits = static_cast<int>(p - fraction);
    number.digitCount += fractionDigits;
  }
  number.mantissa = mantissa;
  if (number.digitCount == 0) return false;
  int exponent = 0;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    bool negativeExponent = false;
    if (*e == '+' || *e == '-') negativeExponent = *e++ == '-';
    if (isDigit(*e)) {
      for (p = e; isDigit(*p); ++p) {
        if (exponent < 100000) {
          exponent = exponent * 10 + (*p - '0');
        } else {
          number.exponentFits = false;
        }
      }
      if (negativeExponent) exponent = -exponent;
    }
  }
  number.scale = exponent - fractionDigits;
  number.end = p;
  return true;
}

inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether mantissa and 10^|scale| are both exact doubles, so one rounded
// multiplication or division gives the correctly rounded value.
inline bool HasExactParts(const DecimalText& number) {
  return number.exponentFits && number.digitCount <= 19 && number.mantissa <= (uint64_t{1} << 53) &&
         number.scale >= -22 && number.scale <= 22;
}

inline bool ToDouble(const DecimalText& number, double& value) {
  if (HasExactParts(number)) {
    value = static_cast<double>(number.mantissa);
    value = number.scale >= 0 ? value * kExactPowersOfTen[number.scale] : value / kExactPowersOfTen[-number.scale];
  } else if (!ParseDecimalDigits(number.digits, number.end, value)) {
    return false;
  }
  if (number.negative) value = -value;
  return true;
}

}  // namespace detail

inline bool ParseLeadingDecimal(const char* text, double& value, const char** end) {
  value = 0.0;
  if (end != nullptr) *end = text;
  detail::DecimalText number;
  double read = 0.0;
  if (text == nullptr || !detail::ScanLeadingDecimal(text, number) || !detail::ToDouble(number, read)) return false;
  value = read;
  if (end != nullptr) *end = number.end;
  return true;
}

namespace detail {

inline constexpr double kInversePowersOfTen[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                                  1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                                  1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// mantissa x 10^-k, for a mantissa of at most 2^53 and k from 0 to 22,
// in read when that decides the float: multiplying by the rounded 1 / 10^k
// misses the correctly rounded quotient by at most 3 units in the last
// place, and rounding to a float gives the same float from both unless they
// lie near the midpoint between two floats (false: only the exact division
// tells then).
inline bool DecidesFloat(uint64_t mantissa, int k, bool negative, double& read) {
  const double near = static_cast<double>(mantissa) * kInversePowersOfTen[k];
  if (near >= 1.1754943508222875e-38) {  // a normal float: its midpoints lie on one bit pattern
    const auto bits = std::bit_cast<uint64_t>(near);
    const int64_t fromMidpoint = static_cast<int64_t>(bits & ((uint64_t{1} << 29) - 1)) - (int64_t{1} << 28);
    if (fromMidpoint > 8 || fromMidpoint < -8) {
      read = negative ? -near : near;
      return true;
    }
  } else if (near == 0.0) {
    read = negative ? -0.0 : 0.0;
    return true;
  }
  return false;
}

// The scanned number as (float) of its correctly rounded double; false when
// that lies beyond the range of a float.
inline bool ToFloat(const DecimalText& number, float& value) {
  double read = 0.0;
  const bool done = HasExactParts(number) && number.scale < 0 &&
                    DecidesFloat(number.mantissa, -number.scale, number.negative, read);
  if (!done && !ToDouble(number, read)) return false;
  if (!(read <= 3.4028234663852886e38 && read >= -3.4028234663852886e38)) return false;
  value = static_cast<float>(read);
  return true;
}

// The form nearly every number has, read in one lean pass: a sign, at most
// 15 digits with an optional point, no blanks before it and no exponent.
// False, changing nothing, for any other form and where DecidesFloat does
// not decide; the full reader takes those.
inline bool ReadShortDecimalFloat(const char* text, float& value, const char** end) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const char* const digits = p;
  uint64_t mantissa = 0;
  unsigned digit;
  while ((digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10) {
    mantissa = mantissa * 10 + digit;
    ++p;
  }
  const long wholeDigits = p - digits;
  int fractionDigits = 0;
  if (*p == '.') {
    const char* const fraction = ++p;
    while ((digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10) {
      mantissa = mantissa * 10 + digit;
      ++p;
    }
    fractionDigits = static_cast<int>(p - fraction);
  }
  // Past 15 digits the mantissa may wrap or pass 2^53.
  const long digitCount = wholeDigits + fractionDigits;
  if (digitCount == 0 || digitCount > 15 || *p == 'e' || *p == 'E') return false;
  double read;
  if (!DecidesFloat(mantissa, fractionDigits, negative, read)) return false;
  value = static_cast<float>(read);  // at most 10^15: always a float
  if (end != nullptr) *end = p;
  return true;
}

// ParseLeadingDecimalFloat by the full grammar, for a text that is not null.
bool ReadAnyDecimalFloat(const char* text, float& value, const char** end);

}  // namespace detail

inline bool ParseLeadingDecimalFloat(const char* text, float& value, const char** end) {
  value = 0.0f;
  if (end != nullptr) *end = text;
  if (text == nullptr) return false;
  // Small enough to inline where a caller reads many numbers; the rest of
  // the reader is called.
  return detail::ReadShortDecimalFloat(text, value, end) || detail::ReadAnyDecimalFloat(text, value, end);
}

}  // namespace mfc
