#include "output/gcodepoints/GCodePoints.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/nctext/BlockTextArray.h"
#include "mfc/StringFormat.h"
#include "output/gcodepoints/PaddedLineReader.h"

namespace {

constexpr double kBoxStart = 100000.0;

// The number after a word's letter (0 when there is none or it does not
// fit a float); end receives the first character after it.
float WordValue(const char* text, const char*& end) {
  float value = 0.0f;
  mfc::ParseLeadingDecimalFloat(text, value, &end);
  return value;
}

void ResetBox(CSmartPOINT3DList& list) {
  list.MinCorner() = POINT3D{kBoxStart, kBoxStart, kBoxStart, 0};
  list.MaxCorner() = POINT3D{-kBoxStart, -kBoxStart, -kBoxStart, 0};
}

POINT3D ScaledPoint(const GCodeParseStruct& state, float scale) {
  const double s = scale;
  return POINT3D{static_cast<double>(state.x) * s, static_cast<double>(state.y) * s,
                 static_cast<double>(state.z) * s, 0};
}

// Widens one axis of the box (min and max) with the value.
void WidenAxis(double& minimum, double& maximum, double value) {
  if (value <= minimum) minimum = value;
  if (value >= maximum) maximum = value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What one pass over a line looks for.
enum CharClass : unsigned char { kPlain, kEnd, kOpen, kClose, kSemicolon, kAxisX, kAxisY, kAxisZ, kFeed };

constexpr std::array<CharClass, 256> kCharClasses = [] {
  std::array<CharClass, 256> classes{};
  classes['\0'] = kEnd;
  classes['('] = kOpen;
  classes[')'] = kClose;
  classes[';'] = kSemicolon;
  classes['X'] = classes['x'] = kAxisX;
  classes['Y'] = classes['y'] = kAxisY;
  classes['Z'] = classes['z'] = kAxisZ;
  classes['F'] = classes['f'] = kFeed;
  return classes;
}();

CharClass ClassOf(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

struct LineWords {
  bool set[3] = {false, false, false};                   // X, Y, Z found live
  float value[3] = {0, 0, 0};
  const char* anyAxis[3] = {nullptr, nullptr, nullptr};  // first X, Y, Z anywhere
  bool feedSet = false;                                  // first F anywhere
  float feed = 0;
};

// One pass over the line; a word's number is read where its letter is found
// and the pass goes on after it (a number holds none of the characters the
// pass looks for).
void ScanLine(GCodeParseStruct& state, const char* line, LineWords& words) {
  state.commentStart = nullptr;
  state.commentEnd = nullptr;
  const char* lastClose = nullptr;  // looked up at the first "("
  bool closeLooked = false;
  bool inComment = false;
  bool live = true;  // before a ";" outside a comment
  const char* p = line;
  for (;;) {
    while (ClassOf(*p) == kPlain) ++p;
    const CharClass kind = ClassOf(*p);
    const char* next = p + 1;
    // The coordinate letters first: they are most of what a line holds.
    if (kind >= kAxisX && kind <= kAxisZ) {
      const int axis = kind - kAxisX;
      if (words.anyAxis[axis] == nullptr) words.anyAxis[axis] = p;
      if (live && !inComment && !words.set[axis]) {
        words.set[axis] = true;
        words.value[axis] = WordValue(p + 1, next);
      }
    } else if (kind == kEnd) {
      return;
    } else if (kind == kFeed) {
      if (!words.feedSet) {
        words.feedSet = true;
        words.feed = WordValue(p + 1, next);
      }
    } else if (kind == kOpen) {
      if (state.commentStart == nullptr) state.commentStart = p;
      if (!inComment) {
        if (!closeLooked) {
          lastClose = std::strrchr(p, ')');
          closeLooked = true;
        }
        // A "(" opens a comment only when a ")" follows it somewhere.
        inComment = lastClose != nullptr && lastClose > p;
      }
    } else if (kind == kClose) {
      if (state.commentEnd == nullptr) state.commentEnd = p;
      inComment = false;
    } else if (kind == kSemicolon) {
      if (!inComment) live = false;
    }
    p = next;
  }
}

bool TakeWords(GCodeParseStruct& state, const LineWords& words) {
  float* const values[3] = {&state.x, &state.y, &state.z};
  bool coordinate = false;
  for (int i = 0; i < 3; ++i) {
    if (!words.set[i]) continue;
    *values[i] = words.value[i];
    coordinate = true;
  }
  if (words.feedSet) state.f = words.feed;
  return coordinate;
}

// The points of the lines, the box widened as the file reader says.
void ReadLinePoints(CSmartPOINT3DList& list, PaddedLineReader& lines, float scale) {
  GCodeParseStruct state;
  double* const minimum[3] = {&list.MinCorner().x, &list.MinCorner().y, &list.MinCorner().z};
  double* const maximum[3] = {&list.MaxCorner().x, &list.MaxCorner().y, &list.MaxCorner().z};
  while (char* line = lines.Next()) {
    LineWords words;
    ScanLine(state, line, words);
    if (!TakeWords(state, words)) continue;
    const POINT3D point = ScaledPoint(state, scale);
    list.AddAtTail(point);
    // The box: an axis only when its letter's first occurrence in the line
    // (comments included) is directly followed by a digit.
    const double coordinates[3] = {point.x, point.y, point.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (words.anyAxis[axis] != nullptr && IsDigit(words.anyAxis[axis][1])) {
        WidenAxis(*minimum[axis], *maximum[axis], coordinates[axis]);
      }
    }
  }
}

}  // namespace

bool ParseGCodeLine(GCodeParseStruct& state, const char* line) {
  LineWords words;
  ScanLine(state, line, words);
  return TakeWords(state, words);
}

void ReadGCodePoints(CSmartPOINT3DList& list, const CBlockTextArray& lines, float scale) {
  GCodeParseStruct state;
  ResetBox(list);
  POINT3D& minimum = list.MinCorner();
  POINT3D& maximum = list.MaxCorner();
  const int count = lines.GetSize();
  for (int i = 0; i < count; ++i) {
    if (!ParseGCodeLine(state, lines.GetAt(i))) continue;
    const POINT3D point = ScaledPoint(state, scale);
    list.AddAtTail(point);
    WidenAxis(minimum.x, maximum.x, point.x);
    WidenAxis(minimum.y, maximum.y, point.y);
    WidenAxis(minimum.z, maximum.z, point.z);
  }
}

void ReadGCodePoints(CSmartPOINT3DList& list, std::FILE* file, float scale) {
  ResetBox(list);
  if (file == nullptr) return;
  std::rewind(file);
  PaddedLineReader lines(file);
  ReadLinePoints(list, lines, scale);
}

void ReadGCodePoints(CSmartPOINT3DList& list, const PaddedLineReader::Source& source, float scale) {
  ResetBox(list);
  PaddedLineReader lines(source);
  ReadLinePoints(list, lines, scale);
}
