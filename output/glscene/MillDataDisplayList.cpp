/*
 * Mills one foot on the process-wide virtual mill and compiles the resulting height grid into a
 * display list as a smooth-shaded surface. The constructor makes the foot model; BuildDisplayList
 * gives it up to the mill, reads the grid back and then has the mill drop the model, so one object
 * mills its foot once. The camera getters do not depend on the build.
 */
#include "output/glscene/MillDataDisplayList.h"

#include "containers/SmartMatrix.h"
#include "engine/CNCConfig.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/VirtualMill.h"
#include "mill/Mill.h"
#include "mill/MillData.h"
#include "morvell/FootBuilder.h"
#include "output/glprimitives/GLPrimitives.h"
#include "output/glscene/MillEndMatrixList.h"

namespace {

// Grid cells and heights count eighths of the grid's units.
constexpr double kGridToScene = 0.125;

}  // namespace

CGLMillDataDisplayList::CGLMillDataDisplayList(CFoot& foot) : m_builder(std::make_unique<CFootBuilder>(foot, false)) {}

CGLMillDataDisplayList::~CGLMillDataDisplayList() = default;

bool CGLMillDataDisplayList::GetInitialTranslation(float translation[3]) {
  float rotation[3];
  GetMilledSurfaceCamera(translation, rotation);
  return true;
}

bool CGLMillDataDisplayList::GetInitialRotation(float rotation[3]) {
  float translation[3];
  GetMilledSurfaceCamera(translation, rotation);
  return true;
}

void CGLMillDataDisplayList::BuildDisplayList() {
  CMill* mill = GetVirtualMill();
  CString error;
  // Returning before release() and NewListId() leaves the list id as it was and any model still
  // owned here. After a completed build the model is gone, so another call ends here too.
  if (m_builder == nullptr || !ConfigureVirtualMill(mill, error)) return;

  // Must be read before release(), which leaves m_builder null.
  const short thickness = m_builder->GetThickness();
  mill->SetFootBuilder(m_builder.release());  // the mill owns the model now
  mill->SetMinThickness(thickness);
  mill->SetCutOrientation(new CPositiveCutEx(CCNCConfig::GetReference().GetCutHeadRadiusTenthsMM()));
  CMillData* grid = mill->GetExpandedData();

  glNewList(NewListId(), GL_COMPILE);
  glShadeModel(GL_SMOOTH);
  if (grid != nullptr && grid->GetBallArrayData() != nullptr) {
    const int rows = grid->GetXDim(), columns = grid->GetYDim();
    const double step = grid->GetResolution() * kGridToScene;
    short** heights = grid->GetBallArrayData();
    // Constructed columns first but indexed row first: row i runs along x, column j along y. With
    // a resolution of 16 the step is 2.0, so cell [3][1] with height 40 becomes the point (6, 2,
    // 5).
    CSmartMatrix<POINT3D> surface(columns, rows);
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < columns; ++j) surface[i][j] = POINT3D{i * step, j * step, heights[i][j] * kGridToScene, 0};
    }
    float boxMin[3] = {100000.0f, 100000.0f, 100000.0f};
    float boxMax[3] = {-100000.0f, -100000.0f, -100000.0f};
    GLPrimitivesNamespace::DrawSurfaceQuads(surface.GetRowTable(), rows, columns, kMilledSurfaceColours, boxMin,
                                            boxMax, GL_FRONT_AND_BACK, GL_FILL);
  }
  glEndList();

  // The mill frees the model it was given.
  mill->SetFootBuilder(nullptr);
}
