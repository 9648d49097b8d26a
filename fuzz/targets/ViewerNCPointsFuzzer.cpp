// Feeds arbitrary programs to the viewer's unit-detecting reader: every
// line through ParseNCLine against the plain reading of its words and unit
// codes ("G20" selects inches, then "G21" or "G71" millimetres, anywhere in
// the line), then the whole program through ParseNCToPoints, whose points
// must be the plain reading's, scaled to inches when the last unit code
// selects millimetres, appended after the points already held.

#include <cstddef>
#include <cstdint>

#include "GCodeFuzzing.h"
#include "viewer/nc/NCPoints.h"

namespace {

// The unit the line leaves: 0 inches, 1 millimetres, else as before.
int32_t UnitAfter(const std::string& line, int32_t unit) {
  const std::string_view view(line.c_str());  // up to the line's first NUL
  if (view.find("G20") != std::string_view::npos) unit = 0;
  if (view.find("G21") != std::string_view::npos || view.find("G71") != std::string_view::npos) unit = 1;
  return unit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gcodefuzz::Require;
  const std::vector<std::string> lines = gcodefuzz::SplitLines(data, size);

  glimrow::GCodeParseStruct state;
  gcodefuzz::Modal modal;
  int32_t unit = 0;
  std::vector<POINT3D> expected;
  for (const std::string& line : lines) {
    const bool coordinate = glimrow::ParseNCLine(state, line.c_str());
    unit = UnitAfter(line, unit);
    Require(coordinate == modal.Take(gcodefuzz::ReadWords(line.c_str())));
    Require(state.unit == unit);
    Require(state.x == modal.value[0] && state.y == modal.value[1] && state.z == modal.value[2]);
    Require(state.f == modal.feed);
    if (coordinate) expected.push_back(POINT3D{modal.value[0], modal.value[1], modal.value[2], 0});
  }
  if (unit == 1) {
    for (POINT3D& point : expected) {
      point.x *= glimrow::kInchesPerMillimetre;
      point.y *= glimrow::kInchesPerMillimetre;
      point.z *= glimrow::kInchesPerMillimetre;
    }
  }

  CBlockTextArray block;
  gcodefuzz::FillBlock(block, lines);
  glimrow::CSmartPOINT3DArray points;
  points.Add(POINT3D{7, 8, 9, 0});
  glimrow::ParseNCToPoints(points, block);
  Require(points.GetSize() == static_cast<int>(expected.size()) + 1);
  const POINT3D& kept = points.GetAt(0);
  Require(kept.x == 7 && kept.y == 8 && kept.z == 9);
  for (size_t i = 0; i < expected.size(); ++i) {
    const POINT3D& got = points.GetAt(static_cast<int>(i) + 1);
    Require(got.x == expected[i].x && got.y == expected[i].y && got.z == expected[i].z && got.flag == 0);
  }
  return 0;
}
