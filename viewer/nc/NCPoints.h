#pragma once
// The viewer's reading of NC lines into tool-path points, in inches: the
// coordinate words are read as the 3-D views read them (ParseGCodeLine of
// output/gcodepoints), and the unit codes decide the scale. The last unit
// code of the program wins: G21 or G71 (millimetres) scales every point by
// 1 / 25.4 once the whole program is read; G20, or no unit code, keeps the
// values. Unit codes count anywhere in a line, comments included.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "output/gcodepoints/GCodePoints.h"

class CBlockTextArray;

namespace glimrow {

// Inches per millimetre.
inline constexpr double kInchesPerMillimetre = 1.0 / 25.4;

// The points of one program, held contiguously (x, y, z; the flag 0) so the
// first n of them draw straight from the array. Emptying or destroying the
// array frees them.
class CSmartPOINT3DArray {
 public:
  CSmartPOINT3DArray() = default;
  CSmartPOINT3DArray(const CSmartPOINT3DArray&) = delete;
  CSmartPOINT3DArray& operator=(const CSmartPOINT3DArray&) = delete;

  int GetSize() const { return static_cast<int>(m_points.size()); }
  bool IsEmpty() const { return m_points.empty(); }
  // Appends a copy; answers its index.
  int Add(const POINT3D& point) {
    m_points.push_back(point);
    return GetSize() - 1;
  }
  const POINT3D& GetAt(int index) const { return m_points.at(static_cast<std::size_t>(index)); }
  POINT3D& GetAt(int index) { return m_points.at(static_cast<std::size_t>(index)); }
  void RemoveAll() {
    m_points.clear();
    m_points.shrink_to_fit();
  }
  void Reserve(int count) { m_points.reserve(static_cast<std::size_t>(count)); }

  // The points in order, adjacent in memory (stride sizeof(POINT3D)).
  const POINT3D* Data() const { return m_points.data(); }
  POINT3D* Data() { return m_points.data(); }

 private:
  std::vector<POINT3D> m_points;
};

// The state of one read: the words of the point reader and the unit of the
// last unit code seen (1 millimetres, 0 inches; 0 until one is seen).
struct GCodeParseStruct : ::GCodeParseStruct {
  int32_t unit = 0;
};

// Reads one line: first the unit (0 when the line holds "G20", then 1 when
// it holds "G21" or "G71"), then the X, Y, Z and F words. True when the line
// set X, Y or Z.
bool ParseNCLine(GCodeParseStruct& state, const char* line);

// Appends one point per coordinate line; when the program's last unit code
// selects millimetres, the points of this read are then scaled to inches.
void ParseNCToPoints(CSmartPOINT3DArray& points, const CBlockTextArray& lines);

// ParseNCToPoints in slices, for a long program: each Read takes the next
// lines (from first up to end, exclusive) with the state of the ones
// before; Finish scales the points of the reader's reads once the program's
// last unit code selects millimetres. The array is the caller's.
class CNCPointReader {
 public:
  explicit CNCPointReader(CSmartPOINT3DArray& points) : m_points(points), m_first(points.GetSize()) {}

  void Read(const CBlockTextArray& lines, int first, int end);
  void Finish();

 private:
  CSmartPOINT3DArray& m_points;
  int m_first;  // the first point of the reads
  GCodeParseStruct m_state;
};

}  // namespace glimrow
