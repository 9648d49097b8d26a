#pragma once
// printf-style formatting and number parsing that never depend on the
// process or thread locale: "%3.5f" always uses a decimal point.

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

namespace mfc {

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

// Parses the whole text (surrounding blanks allowed) as a number; nullopt when
// the text is not one.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

// The number at the start of the text as the C library's atof and atoi read
// it (leading blanks, a sign, then as many characters as form a number; 0
// when none do), but always with a decimal point whatever the locale.
double ParseLeadingDouble(const char* text);
long long ParseLeadingInteger(const char* text);

}  // namespace mfc
