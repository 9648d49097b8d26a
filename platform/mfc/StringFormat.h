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

}  // namespace mfc
