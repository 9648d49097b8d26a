#include "viewer/nc/NCPoints.h"

#include <cstring>

#include "engine/nctext/BlockTextArray.h"

namespace glimrow {

namespace {

// Whether the line holds "G2<d>" for any of the digits (one pass over the G's).
struct UnitCodes {
  bool g20 = false;
  bool millimetres = false;  // G21 or G71
};

UnitCodes FindUnitCodes(const char* line) {
  UnitCodes found;
  for (const char* g = std::strchr(line, 'G'); g != nullptr; g = std::strchr(g + 1, 'G')) {
    if (g[1] == '2') {
      if (g[2] == '0') found.g20 = true;
      if (g[2] == '1') found.millimetres = true;
    } else if (g[1] == '7' && g[2] == '1') {
      found.millimetres = true;
    }
  }
  return found;
}

}  // namespace

bool ParseNCLine(GCodeParseStruct& state, const char* line) {
  const UnitCodes units = FindUnitCodes(line);
  if (units.g20) state.unit = 0;
  if (units.millimetres) state.unit = 1;
  return ParseGCodeLine(state, line);
}

void ParseNCToPoints(CSmartPOINT3DArray& points, const CBlockTextArray& lines) {
  GCodeParseStruct state;
  const int first = points.GetSize();
  const int count = lines.GetSize();
  points.Reserve(first + count);  // at most one point per line
  for (int i = 0; i < count; ++i) {
    if (ParseNCLine(state, lines.GetAt(i))) {
      points.Add(POINT3D{static_cast<double>(state.x), static_cast<double>(state.y), static_cast<double>(state.z), 0});
    }
  }
  if (state.unit == 1) {
    POINT3D* point = points.Data() + first;
    for (int i = first, n = points.GetSize(); i < n; ++i, ++point) {
      point->x *= kInchesPerMillimetre;
      point->y *= kInchesPerMillimetre;
      point->z *= kInchesPerMillimetre;
    }
  }
}

}  // namespace glimrow
