#pragma once
// What the G-code fuzz targets share: the input's lines as a loaded text
// file gives them, and a slow, plain reading of the coordinate words by
// their written rules, which the readers' fast single pass must match.
//
// Words (either case): X, Y and Z count at their first occurrence outside
// every "( ... )" comment and before a ";" outside a comment (a "(" without
// a later ")" opens no comment); F at its first occurrence anywhere. A
// word's number: blanks, a sign, digits with an optional point (at least
// one digit), an optional exponent, read as strtod reads that text in the
// "C" locale and narrowed to a float; 0 when there is none or it lies
// beyond the range of a float.

#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nctext/BlockTextArray.h"

namespace gcodefuzz {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// The lines of the bytes as CBlockTextArray::LoadFromFile splits a file: at
// each LF, a CR before it dropped, a last line without an end kept.
inline std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

// The lines as a text block holds them (a line ends at its first NUL).
inline void FillBlock(CBlockTextArray& block, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) block.Append(std::string_view(line));
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

// The number after a word's letter, read plainly (see the file comment).
inline float WordNumber(const char* p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  int digits = 0;
  for (; IsDigit(*q); ++q) ++digits;
  if (*q == '.') {
    for (++q; IsDigit(*q); ++q) ++digits;
  }
  if (digits == 0) return 0.0f;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') ++e;
    if (IsDigit(*e)) {
      while (IsDigit(*e)) ++e;
      q = e;
    }
  }
  const std::string text(p, q);
  const double value = strtod_l(text.c_str(), nullptr, ClassicLocale());
  if (!(std::fabs(value) <= FLT_MAX)) return 0.0f;
  return static_cast<float>(value);
}

struct Words {
  bool set[3] = {false, false, false};  // X, Y, Z counted
  float value[3] = {0, 0, 0};
  const char* first[3] = {nullptr, nullptr, nullptr};  // first X, Y, Z anywhere
  bool feedSet = false;
  float feed = 0;
};

inline int AxisOf(char c) {
  switch (c) {
    case 'X': case 'x': return 0;
    case 'Y': case 'y': return 1;
    case 'Z': case 'z': return 2;
    default: return -1;
  }
}

inline Words ReadWords(const char* line) {
  Words words;
  bool inComment = false;
  bool live = true;
  for (const char* p = line; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '(') {
      if (!inComment) inComment = std::strchr(p + 1, ')') != nullptr;
    } else if (c == ')') {
      inComment = false;
    } else if (c == ';') {
      if (!inComment) live = false;
    } else if (const int axis = AxisOf(c); axis >= 0) {
      if (words.first[axis] == nullptr) words.first[axis] = p;
      if (live && !inComment && !words.set[axis]) {
        words.set[axis] = true;
        words.value[axis] = WordNumber(p + 1);
      }
    } else if ((c == 'F' || c == 'f') && !words.feedSet) {
      words.feedSet = true;
      words.feed = WordNumber(p + 1);
    }
  }
  return words;
}

// The modal values of a read, carried from line to line.
struct Modal {
  float value[3] = {0, 0, 0};
  float feed = 0;

  // Takes the line's words; true when it named a coordinate.
  bool Take(const Words& words) {
    bool coordinate = false;
    for (int axis = 0; axis < 3; ++axis) {
      if (!words.set[axis]) continue;
      value[axis] = words.value[axis];
      coordinate = true;
    }
    if (words.feedSet) feed = words.feed;
    return coordinate;
  }
};

}  // namespace gcodefuzz
