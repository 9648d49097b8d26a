#pragma once
// The foot as a matrix of heights for matrix exports: cells `resolution`
// tenths apart over the outline's bounding box, widened by a margin of cells
// on every side.

#include <vector>

#include "morvell/FootBuilder.h"

// Rows run along Y from the heel, columns along X from the lowest X.
struct CFloatMatrix {
  long rows = 0;
  long columns = 0;
  std::vector<float> values;  // row after row
  float At(long row, long column) const { return values[static_cast<std::size_t>(row * columns + column)]; }
};

class CExposedFootMesh {
 public:
  // marginX and marginY: extra cells beyond the outline on each side.
  CExposedFootMesh(short resolution, long marginX, long marginY);

  // Fills `matrix` with the foot's evaluated height in millimetres at every
  // cell centre inside the current outline and `outside` elsewhere. False,
  // with an empty matrix, for a resolution below 1, a negative margin or a
  // foot without outline.
  bool CreateDataMatrix(CFootBuilder& foot, CFloatMatrix& matrix, float outside) const;

 private:
  short resolution_;
  long marginX_;
  long marginY_;
};
