/*
 * Formats and parses numbers with a decimal point whatever the locale. Formatting switches the
 * calling thread to the "C" locale around vsnprintf, and the leading-number readers pass that same
 * locale object to the C library. The whole-text parsers use from_chars, which consults no locale,
 * as does the fallback behind the header's inline decimal readers.
 */
#include "mfc/StringFormat.h"

#include <charconv>
#include <cstdint>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <stdlib.h>
#include <vector>

namespace mfc {
namespace {

// The "C" locale object, made once; uselocale switches only this thread.
locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

// uselocale returns the locale it replaces, so the destructor can restore whatever the thread had
// on every return path.
class ScopedClassicLocale {
 public:
  ScopedClassicLocale() : previous_(uselocale(ClassicLocale())) {}
  ~ScopedClassicLocale() { uselocale(previous_); }
  ScopedClassicLocale(const ScopedClassicLocale&) = delete;
  ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;

 private:
  locale_t previous_;
};

std::string_view TrimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatStringV(const char* format, va_list args) {
  ScopedClassicLocale classic;
  char small[256];
  va_list copy;
  // vsnprintf uses up the list it is given, so the measuring pass takes a copy and args stays
  // usable for the second pass.
  va_copy(copy, args);
  const int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) return std::string();
  // needed leaves out the terminating null, so 255 characters still fit here while 256 go to a
  // 257-byte buffer.
  if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
  std::vector<char> large(static_cast<size_t>(needed) + 1);
  std::vsnprintf(large.data(), large.size(), format, args);
  return std::string(large.data(), static_cast<size_t>(needed));
}

std::string FormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return text;
}

namespace {

// The format with its one integer conversion rewritten to take a long long,
// or empty when the format holds anything else.
std::string IntegerFormat(const char* format) {
  std::string rewritten;
  int conversions = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    rewritten.push_back(*p);
    if (*p != '%') continue;
    if (p[1] == '%') {
      rewritten.push_back(*++p);
      continue;
    }
    ++p;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) rewritten.push_back(*p++);
    while (*p >= '0' && *p <= '9') rewritten.push_back(*p++);
    if (*p == '.') {
      rewritten.push_back(*p++);
      while (*p >= '0' && *p <= '9') rewritten.push_back(*p++);
    }
    while (*p == 'l') ++p;  // the length is rewritten below
    // The null test is needed because strchr also finds the terminator, so a format ending in "%"
    // would otherwise pass. A "*" width is refused here too.
    if (*p == '\0' || std::strchr("diuxX", *p) == nullptr) return std::string();
    // The argument is a long long, so "%05ld" becomes "%05lld".
    rewritten += "ll";
    rewritten.push_back(*p);
    ++conversions;
  }
  return conversions == 1 ? rewritten : std::string();
}

}  // namespace

std::optional<std::string> FormatInteger(const char* format, long long value) {
  if (format == nullptr) return std::nullopt;
  const std::string checked = IntegerFormat(format);
  if (checked.empty()) return std::nullopt;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return FormatString(checked.c_str(), value);
#pragma GCC diagnostic pop
}

std::optional<double> ParseDouble(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars accepts a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early counts as failure, so "1.5mm" gives nullopt rather than 1.5.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long long> ParseInteger(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for long long sets error and gives nullopt, not a clamped value.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double ParseLeadingDouble(const char* text) {
  if (text == nullptr) return 0.0;
  return strtod_l(text, nullptr, ClassicLocale());
}

namespace detail {

bool ParseDecimalDigits(const char* begin, const char* end, double& value) {
  // from_chars reads the same grammar without the sign and never looks at
  // the locale.
  const auto [stop, error] = std::from_chars(begin, end, value);
  return error == std::errc() && stop == end;
}

// Takes what the short reader declines, such as blanks or an exponent. On failure value and end
// stay untouched, so the defaults set by ParseLeadingDecimalFloat stand.
bool ReadAnyDecimalFloat(const char* text, float& value, const char** end) {
  DecimalText number;
  if (!ScanLeadingDecimal(text, number) || !ToFloat(number, value)) return false;
  if (end != nullptr) *end = number.end;
  return true;
}

}  // namespace detail

long long ParseLeadingInteger(const char* text) {
  if (text == nullptr) return 0;
  return strtoll_l(text, nullptr, 10, ClassicLocale());
}

}  // namespace mfc
