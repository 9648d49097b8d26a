#pragma once
// Case mapping and trimming for byte texts. Only the ASCII letters change
// case; bytes 128 to 255 stay as they are in every code page.

#include <string>
#include <string_view>

namespace mfc {

inline char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string MakeUpper(std::string_view text);
std::string MakeLower(std::string_view text);

// <0, 0, >0 like strcmp, comparing the ASCII-upper-cased bytes as unsigned.
int CompareNoCase(std::string_view a, std::string_view b);

// Removes blanks (space, tab, CR, LF, vertical tab, form feed) from the ends.
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

}  // namespace mfc
