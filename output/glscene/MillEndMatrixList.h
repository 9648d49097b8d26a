#pragma once
// The ball end mill of a point path: a mesh of the lower half of a ball of
// radius 12.7 mm sampled every 2 mm (13 x 13 points, unit spacing around
// the origin, the lowest point at height 0.5), drawn as a translucent
// surface in the milled-surface colours. The object owns the path it was
// made for; the list holds the ball at the origin only.

#include <memory>

#include "containers/SmartMatrix.h"
#include "output/gcodepoints/Point3D.h"
#include "output/glscene/RenderObject.h"

// The four corner colours of milled surfaces (RGBA each).
extern const float kMilledSurfaceColours[16];

// The camera of the milled-surface objects: translation and rotations.
void GetMilledSurfaceCamera(float translation[3], float rotation[3]);

class CMillEndMatrixList : public CGLRenderObject {
 public:
  // Takes the path over (may be null).
  explicit CMillEndMatrixList(CSmartPOINT3DList* path);
  ~CMillEndMatrixList() override;

  void BuildDisplayList() override;
  bool GetInitialTranslation(float translation[3]) override;
  bool GetInitialRotation(float rotation[3]) override;

  const CSmartPOINT3DList* GetPath() const { return m_path.get(); }

 private:
  std::unique_ptr<CSmartPOINT3DList> m_path;
};

// The height of the sphere of the radius above the point at (dx, dy) from
// its centre; false outside the sphere's outline.
bool SphereHeight(double dx, double dy, double radius, double& height);

// The n x n ball heights, n = OddGridCount(radius, step), centre index n / 2:
// (radius - sphere height) + 0.5 inside the outline, radius outside.
std::unique_ptr<CSmartMatrix<double>> BuildBallMesh(double radius, double step);
