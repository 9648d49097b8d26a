#pragma once
// The scene of every 3-D view the workstation opens: tool paths (point
// lists) and surfaces (point matrices) over the mill table, with the top of
// the sheet drawn over them.
//
// Paths, surfaces and the mill table are compiled into the object's display
// list once; the sheet top is drawn in immediate mode after the list at
// every paint, so a change of its mode shows at the next paint without
// compiling again.
//
// Drawing, in the list:
//  - grey (0.5, 0.5, 0.5) as the colour to start from;
//  - surfaces (while drawn): unlit and blended, surface k filled and then as
//    a wire grid in the corner colours (a + 0.1, 0.6, b, 0.6),
//    (a + 0.3, 0.7, b, 0.6), (a + 0.4, 0.9, b, 0.6), (a + 0.4, 0.8, b, 0.6)
//    with a = 0.2 + 0.3 k and b = 0.7 - 0.3 k; the corners widen the
//    object's box;
//  - paths (while drawn): unlit and blended, path i as line segments in
//    (0.9, 0.2, 0.1, 1.0) when i is even and (0.0, 0.0, 0.4, 0.01) when odd
//    (a second path is practically invisible); a path of fewer than two
//    points draws nothing;
//  - the mill table of the configuration (DrawnObjects.h).
//
// The sheet-top mode (0 none, 1 transparent, 2 solid) starts from the
// configuration's show-sheet-top value; SetSheetTopMode also sets that value
// (not saved), so views opened later start with it.
//
// Camera of a new view: translation (-561.199, -239.201, 2003.398),
// rotations (111.4, 180.0, 181.4) degrees about X, Y and Z.
//
// The scale is kept with the scene as given (the views pass 35, 50 and 0);
// the drawing does not apply it.

#include <memory>

#include "engine/CNCConfig.h"
#include "output/gcodepoints/Point3D.h"
#include "output/glscene/DrawnObjects.h"
#include "output/glscene/RenderObject.h"

class CMultiMatrixDisplayList : public CGLRenderObject {
 public:
  // Reads and sets the given configuration record (the process-wide one by
  // default), which must outlive the scene.
  explicit CMultiMatrixDisplayList(float scale, CCNCConfig& config = CCNCConfig::GetReference());
  // Frees the sheet top, then every path and every surface.
  ~CMultiMatrixDisplayList() override;

  void BuildDisplayList() override;
  // The sheet top.
  void DrawOverlay() override;
  bool GetInitialTranslation(float translation[3]) override;
  bool GetInitialRotation(float rotation[3]) override;

  // Appended at the end; the scene takes them over.
  void AddPath(std::unique_ptr<CSmartPOINT3DList> path);
  void AddSurface(std::unique_ptr<CSmartMatrix<POINT3D>> surface);
  // Deletes the surface when the scene holds it.
  void RemoveSurface(CSmartMatrix<POINT3D>* surface);
  // Makes the given surface the only one (none when null): every other
  // surface is deleted; the given one is kept when it is already listed,
  // else the scene takes it over.
  void SetSurface(CSmartMatrix<POINT3D>* surface);
  // Deletes every surface and every path.
  void RemoveAll();

  int GetSheetTopMode() const;
  void SetSheetTopMode(int mode);
  // Read at the next compilation.
  void SetDrawSurfaces(bool draw) { m_drawSurfaces = draw; }
  void SetDrawPaths(bool draw) { m_drawPaths = draw; }
  void SetScale(float scale) { m_scale = scale; }
  float GetScale() const { return m_scale; }

  const CSmartPOINT3DListsList& GetPaths() const { return m_paths; }
  const CSmartPOINT3DMatrixList& GetSurfaces() const { return m_surfaces; }

  // The colours of the k-th surface (four RGBA corners) and of the i-th path.
  static void SurfaceColours(int k, float colours[16]);
  static void PathColour(int i, float colour[4]);

 private:
  void DrawSurfaces();
  void DrawPaths();

  CSmartPOINT3DMatrixList m_surfaces;
  CSmartPOINT3DListsList m_paths;
  std::unique_ptr<CGLDrawSheetTop> m_sheetTop;
  CCNCConfig& m_config;
  float m_scale;
  bool m_drawSurfaces = true;
  bool m_drawPaths = true;
};
