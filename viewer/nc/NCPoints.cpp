/*
 * Reads NC program lines into points and scales millimetre programs to inches. One parse state
 * runs through the lines, and Read stores the coordinates unscaled. Finish then applies the unit
 * held at the end to the reader's whole range, so a G21 on the last line also converts the points
 * before it.
 */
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
    // g[2] is read only once g[1] has matched, so a G ending the line never leads past the
    // terminator.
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
  // Tested second, so a line with both G20 and G21 sets millimetres.
  if (units.millimetres) state.unit = 1;
  return ParseGCodeLine(state, line);
}

void ParseNCToPoints(CSmartPOINT3DArray& points, const CBlockTextArray& lines) {
  points.Reserve(points.GetSize() + lines.GetSize());  // at most one point per line
  CNCPointReader reader(points);
  reader.Read(lines, 0, lines.GetSize());
  reader.Finish();
}

void CNCPointReader::Read(const CBlockTextArray& lines, int first, int end) {
  for (int i = first; i < end; ++i) {
    if (ParseNCLine(m_state, lines.GetAt(i))) {
      m_points.Add(POINT3D{static_cast<double>(m_state.x), static_cast<double>(m_state.y),
                           static_cast<double>(m_state.z), 0});
    }
  }
}

void CNCPointReader::Finish() {
  // Call once, after the last Read: 25.4 becomes 1, and a second call would scale it again.
  if (m_state.unit != 1) return;
  POINT3D* point = m_points.Data() + m_first;
  for (int i = m_first, n = m_points.GetSize(); i < n; ++i, ++point) {
    point->x *= kInchesPerMillimetre;
    point->y *= kInchesPerMillimetre;
    point->z *= kInchesPerMillimetre;
  }
}

}  // namespace glimrow
