/*
 * Computes the underside of a ball as a square grid of heights and compiles it into a display list
 * as a smooth-shaded surface. SphereHeight gives the height at one offset, BuildBallMesh samples
 * it over a quarter of the grid and mirrors the rest, and BuildDisplayList turns the heights into
 * points centred on the origin. The colours and the camera are shared with the milled foot
 * surface, so changing them here alters both scenes.
 */
#include "output/glscene/MillEndMatrixList.h"

#include <cmath>

#include "engine/nctext/GridCounts.h"
#include "output/glprimitives/GLPrimitives.h"

namespace {

constexpr double kBallRadius = 12.7;
constexpr double kBallStep = 2.0;
constexpr double kBallLift = 0.5;

}  // namespace

const float kMilledSurfaceColours[16] = {0.3f, 0.6f, 0.7f, 0.6f, 0.5f, 0.7f, 0.7f, 0.6f,
                                         0.6f, 0.9f, 0.7f, 0.6f, 0.6f, 0.8f, 0.7f, 0.6f};

void GetMilledSurfaceCamera(float translation[3], float rotation[3]) {
  translation[0] = 0.0f;
  translation[1] = 0.0f;
  translation[2] = 950.0f;
  rotation[0] = 102.0f;
  rotation[1] = 180.0f;
  rotation[2] = 11.0f;
}

// Cuts the sphere at dy into a circle of radius c, then takes that circle's height at dx, which
// equals sqrt(radius² - dy² - dx²). For radius 7, dy 2 and dx 3, c is about 6.71 and the height is
// 6. On false, height is not written.
bool SphereHeight(double dx, double dy, double radius, double& height) {
  // This test and the one on dx keep the arguments of asin and acos within -1 to 1 for a positive
  // radius.
  if (std::fabs(dy) > radius) return false;
  const double c = std::cos(std::asin(dy / radius)) * radius;  // the half chord at dy
  if (c == 0.0 || std::fabs(dx) > std::fabs(c)) return false;
  height = std::sin(std::acos(dx / c)) * c;
  return true;
}

std::unique_ptr<CSmartMatrix<double>> BuildBallMesh(double radius, double step) {
  const int n = OddGridCount(radius, step);
  auto mesh = std::make_unique<CSmartMatrix<double>>(n, n);
  const int centre = n / 2;
  // The quarter from the centre up, then mirrored onto the rows and columns
  // below it.
  for (int i = centre; i < n; ++i) {
    for (int j = centre; j < n; ++j) {
      double h = 0.0;
      const bool inside = SphereHeight((j - centre) * step, (i - centre) * step, radius, h);
      // The ball's lowest point is at the centre: there h is 12.7 and the result 0.5. At 12 mm
      // along an axis h is about 4.16 and the result about 9.04. Points outside stay flat at the
      // radius, without the lift.
      const double height = inside ? (radius - h) * 1.0 + kBallLift : radius;
      // With centre 6, row 8 mirrors to row 4. The count must be odd so that the last row mirrors
      // onto row 0; an even count would leave row 0 and column 0 unset.
      const int mirroredI = 2 * centre - i, mirroredJ = 2 * centre - j;
      (*mesh)[i][j] = (*mesh)[mirroredI][j] = (*mesh)[i][mirroredJ] = (*mesh)[mirroredI][mirroredJ] = height;
    }
  }
  return mesh;
}

CMillEndMatrixList::CMillEndMatrixList(CSmartPOINT3DList* path) : m_path(path) {}

CMillEndMatrixList::~CMillEndMatrixList() = default;

bool CMillEndMatrixList::GetInitialTranslation(float translation[3]) {
  float rotation[3];
  GetMilledSurfaceCamera(translation, rotation);
  return true;
}

bool CMillEndMatrixList::GetInitialRotation(float rotation[3]) {
  float translation[3];
  GetMilledSurfaceCamera(translation, rotation);
  return true;
}

void CMillEndMatrixList::BuildDisplayList() {
  glNewList(NewListId(), GL_COMPILE);
  glShadeModel(GL_SMOOTH);
  const std::unique_ptr<CSmartMatrix<double>> heights = BuildBallMesh(kBallRadius, kBallStep);
  const int n = heights->GetRows();
  const int centre = n / 2;
  CSmartMatrix<POINT3D> mesh(n, n);
  for (int i = 0; i < n; ++i) {
    // x and y are index offsets from the centre, -6 to 6 for 13 points, while z keeps the computed
    // height.
    for (int j = 0; j < n; ++j) mesh[i][j] = POINT3D{double(j - centre), double(i - centre), (*heights)[i][j], 0};
  }
  float boxMin[3] = {100000.0f, 100000.0f, 100000.0f};
  float boxMax[3] = {-100000.0f, -100000.0f, -100000.0f};
  GLPrimitivesNamespace::DrawSurfaceQuads(mesh.GetRowTable(), n, n, kMilledSurfaceColours, boxMin, boxMax,
                                          GL_FRONT_AND_BACK, GL_FILL);
  glEndList();
}
