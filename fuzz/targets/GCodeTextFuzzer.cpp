// Feeds arbitrary text to the 3-D views' reader of G-code lines: every line
// through ParseGCodeLine against the plain reading of its words (values,
// answer, the first "(" and ")"), then the whole text as a block through
// ReadGCodePoints, whose points and box must be those of the plain reading.
// The first input byte chooses the scale (1 or 0.03937, the two the views
// use); the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GCodeFuzzing.h"
#include "output/gcodepoints/GCodePoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gcodefuzz::Require;
  if (size < 1) return 0;
  const float scale = (data[0] & 1) != 0 ? 0.03937f : 1.0f;
  const std::vector<std::string> lines = gcodefuzz::SplitLines(data + 1, size - 1);

  // Line by line, with the state carried on.
  GCodeParseStruct state;
  gcodefuzz::Modal modal;
  std::vector<POINT3D> expected;
  for (const std::string& line : lines) {
    const char* text = line.c_str();
    const bool coordinate = ParseGCodeLine(state, text);
    Require(coordinate == modal.Take(gcodefuzz::ReadWords(text)));
    Require(state.x == modal.value[0] && state.y == modal.value[1] && state.z == modal.value[2]);
    Require(state.f == modal.feed);
    Require(state.commentStart == std::strchr(text, '('));
    Require(state.commentEnd == std::strchr(text, ')'));
    if (coordinate) {
      const double s = scale;
      expected.push_back(POINT3D{modal.value[0] * s, modal.value[1] * s, modal.value[2] * s, 0});
    }
  }

  // The block form, appended after a point already listed.
  CBlockTextArray block;
  gcodefuzz::FillBlock(block, lines);
  CSmartPOINT3DList list;
  list.AddAtTail(POINT3D{7, 8, 9, 0});
  ReadGCodePoints(list, block, scale);
  Require(list.Count() == static_cast<int>(expected.size()) + 1);
  POSITION pos = list.HeadPosition();
  const POINT3D* kept = list.RetrieveNext(pos);
  Require(kept->x == 7 && kept->y == 8 && kept->z == 9);
  double minimum[3] = {100000, 100000, 100000};
  double maximum[3] = {-100000, -100000, -100000};
  for (const POINT3D& want : expected) {
    const POINT3D* got = list.RetrieveNext(pos);
    Require(got != nullptr && got->x == want.x && got->y == want.y && got->z == want.z && got->flag == 0);
    const double coordinates[3] = {want.x, want.y, want.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (coordinates[axis] <= minimum[axis]) minimum[axis] = coordinates[axis];
      if (coordinates[axis] >= maximum[axis]) maximum[axis] = coordinates[axis];
    }
  }
  Require(pos == nullptr);
  Require(list.MinCorner().x == minimum[0] && list.MinCorner().y == minimum[1] && list.MinCorner().z == minimum[2]);
  Require(list.MaxCorner().x == maximum[0] && list.MaxCorner().y == maximum[1] && list.MaxCorner().z == maximum[2]);
  return 0;
}
