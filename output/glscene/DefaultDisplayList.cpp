/*
 * Computes a grid of heights, turns its cells into quads with one normal each and records them in
 * a display list. The data passes from the height matrix to a list that owns the quads and from
 * there into GL. Matrix and quads are freed when the build ends, since the display list keeps its
 * own copy of the values.
 */
#include "output/glscene/DefaultDisplayList.h"

#include <cmath>

namespace {

constexpr int kFieldSize = 20;

}  // namespace

std::unique_ptr<CSmartMatrix<float>> MakeDefaultHeightField() {
  auto field = std::make_unique<CSmartMatrix<float>>(kFieldSize, kFieldSize);
  // atan(1) is pi / 4, so the 19 steps span 1.5 pi and the sine arguments run from -0.75 pi to
  // 0.75 pi.
  const double step = std::atan(1.0) * 6.0 / 19.0;  // three half turns over the field
  double amplitude = 1.0;
  for (int i = 0; i < kFieldSize; ++i) {
    for (int j = 0; j < kFieldSize; ++j) {
      (*field)[i][j] = static_cast<float>(std::sin((i - 9.5) * step) * std::sin((j - 9.5) * step) * amplitude);
    }
    amplitude += i < 10 ? 0.5 : -0.5;
  }
  return field;
}

void MakeQuadsFromField(const CSmartMatrix<float>& field, int rows, int columns, float zScale, float step,
                        CSmartQuadrilateralList& quads) {
  // Centres the grid on the origin: 20 columns at step 1 start at x = -9.5.
  const float x0 = -static_cast<float>(columns - 1) / 2.0f * step;
  const float y0 = -static_cast<float>(rows - 1) / 2.0f * step;
  // Fewer than two rows or columns give no cell; 20 x 20 values give 19 x 19 = 361 quads.
  for (int r = 0; r + 1 < rows; ++r) {
    for (int k = 0; k + 1 < columns; ++k) {
      const float x = x0 + static_cast<float>(k) * step;
      const float y = y0 + static_cast<float>(r) * step;
      auto* quad = new GLPrimitivesNamespace::QuadrilateralStruct{
          {{x, y, field[r][k] * zScale},
           {x, y + step, field[r + 1][k] * zScale},
           {x + step, y + step, field[r + 1][k + 1] * zScale},
           {x + step, y, field[r][k + 1] * zScale}},
          {0, 0, 0, 0}};
      double normal[3];
      GLPrimitivesNamespace::QuadNormal(quad->corners, normal);
      quad->normal = POINT3D{normal[0], normal[1], normal[2], 0};
      quads.AddAtTail(quad);
    }
  }
}

void CDefaultDisplayList::BuildDisplayList() {
  const std::unique_ptr<CSmartMatrix<float>> field = MakeDefaultHeightField();
  CSmartQuadrilateralList quads;
  MakeQuadsFromField(*field, kFieldSize, kFieldSize, 1.0f, 1.0f, quads);

  static const float kShades[4][3] = {{0.2f, 0.8f, 1.0f}, {0.6f, 0.7f, 1.0f}, {0.7f, 0.9f, 1.0f}, {0.7f, 0.8f, 1.0f}};
  glNewList(NewListId(), GL_COMPILE);
  // Must come before glBegin, as the polygon mode cannot be changed between glBegin and glEnd.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBegin(GL_QUADS);
  for (POSITION pos = quads.HeadPosition(); pos != nullptr;) {
    const GLPrimitivesNamespace::QuadrilateralStruct* quad = quads.RetrieveNext(pos);
    glNormal3f(static_cast<float>(quad->normal.x), static_cast<float>(quad->normal.y),
               static_cast<float>(quad->normal.z));
    for (int k = 0; k < 4; ++k) {
      glColor3fv(kShades[k]);
      glVertex3fv(quad->corners[k]);
    }
  }
  glEnd();
  glEndList();
}
