/*
 * Turns tool paths and surfaces, held as lists of raw pointers that the scene owns, into one GL
 * display list. BuildDisplayList records surfaces first, then paths, then the mill table; the
 * first two passes pick their colours by an element's position in its list. Changes to the lists
 * or the draw flags therefore show only after BuildDisplayList runs again. The sheet top takes a
 * separate route: DrawOverlay draws it directly, and SetSheetTopMode keeps it in step with the
 * configuration record.
 */
#include "output/glview/MultiMatrixDisplayList.h"

#include <GL/gl.h>

#include "output/glprimitives/GLPrimitives.h"

namespace {

constexpr float kInitialTranslation[3] = {-561.199f, -239.201f, 2003.398f};
constexpr float kInitialRotation[3] = {111.4f, 180.0f, 181.4f};

// Lighting goes off so that the colours set by the callers apply as given. At alpha 0.6 a fragment
// counts 60 percent and what is already there 40. Each call must be paired with
// EndTranslucentPass.
void BeginTranslucentPass() {
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

CMultiMatrixDisplayList::CMultiMatrixDisplayList(float scale, CCNCConfig& config)
    : m_sheetTop(std::make_unique<CGLDrawSheetTop>(config)), m_config(config), m_scale(scale) {}

CMultiMatrixDisplayList::~CMultiMatrixDisplayList() {
  m_sheetTop.reset();
  m_paths.Flush();
  m_surfaces.Flush();
}

// release() passes ownership to the list. Null never enters it, so DrawPaths can dereference each
// element.
void CMultiMatrixDisplayList::AddPath(std::unique_ptr<CSmartPOINT3DList> path) {
  if (path != nullptr) m_paths.AddAtTail(path.release());
}

void CMultiMatrixDisplayList::AddSurface(std::unique_ptr<CSmartMatrix<POINT3D>> surface) {
  if (surface != nullptr) m_surfaces.AddAtTail(surface.release());
}

void CMultiMatrixDisplayList::RemoveSurface(CSmartMatrix<POINT3D>* surface) { m_surfaces.Delete(surface); }

void CMultiMatrixDisplayList::SetSurface(CSmartMatrix<POINT3D>* surface) {
  // Unlinks without deleting, so that the flush cannot free the surface to be kept. With A and B
  // listed, SetSurface(B) takes out B, deletes A and puts B back.
  if (surface != nullptr) m_surfaces.Remove(surface);
  m_surfaces.Flush();
  if (surface != nullptr) m_surfaces.AddAtTail(surface);
}

void CMultiMatrixDisplayList::RemoveAll() {
  m_surfaces.Flush();
  m_paths.Flush();
}

int CMultiMatrixDisplayList::GetSheetTopMode() const { return m_sheetTop->GetMode(); }

void CMultiMatrixDisplayList::SetSheetTopMode(int mode) {
  m_config.SetShowSheetTop(mode);
  m_sheetTop->SetMode(mode);
}

bool CMultiMatrixDisplayList::GetInitialTranslation(float translation[3]) {
  for (int i = 0; i < 3; ++i) translation[i] = kInitialTranslation[i];
  return true;
}

bool CMultiMatrixDisplayList::GetInitialRotation(float rotation[3]) {
  for (int i = 0; i < 3; ++i) rotation[i] = kInitialRotation[i];
  return true;
}

void CMultiMatrixDisplayList::SurfaceColours(int k, float colours[16]) {
  // Step by step in single precision: the first surface bluish green, each
  // further one redder and less blue (GL clamps a blue below 0).
  float a = 0.2f, b = 0.7f;
  // For k = 1 this gives a = 0.5 and b = 0.4, so the first corner is (0.6, 0.6, 0.4, 0.6).
  for (int i = 0; i < k; ++i) {
    a += 0.3f;
    b -= 0.3f;
  }
  const float corners[4][4] = {{a + 0.1f, 0.6f, b, 0.6f},
                               {a + 0.3f, 0.7f, b, 0.6f},
                               {a + 0.4f, 0.9f, b, 0.6f},
                               {a + 0.4f, 0.8f, b, 0.6f}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 4; ++i) colours[c * 4 + i] = corners[c][i];
  }
}

void CMultiMatrixDisplayList::PathColour(int i, float colour[4]) {
  static constexpr float kEven[4] = {0.9f, 0.2f, 0.1f, 1.0f};
  static constexpr float kOdd[4] = {0.0f, 0.0f, 0.4f, 0.01f};
  const float* source = i % 2 == 0 ? kEven : kOdd;
  for (int c = 0; c < 4; ++c) colour[c] = source[c];
}

void CMultiMatrixDisplayList::DrawSurfaces() {
  if (m_surfaces.IsEmpty()) return;
  BeginTranslucentPass();
  int k = 0;
  for (POSITION pos = m_surfaces.HeadPosition(); pos != nullptr; ++k) {
    const CSmartMatrix<POINT3D>* surface = m_surfaces.RetrieveNext(pos);
    float colours[16];
    SurfaceColours(k, colours);
    for (GLenum mode : {GL_FILL, GL_LINE}) {
      GLPrimitivesNamespace::DrawSurfaceQuads(surface->GetRowTable(), surface->GetRows(), surface->GetColumns(),
                                              colours, GetBoxMin(), GetBoxMax(), GL_FRONT_AND_BACK, mode);
    }
  }
  GLPrimitivesNamespace::EndTranslucentPass();
}

void CMultiMatrixDisplayList::DrawPaths() {
  if (m_paths.IsEmpty()) return;
  BeginTranslucentPass();
  int i = 0;
  for (POSITION pos = m_paths.HeadPosition(); pos != nullptr; ++i) {
    const CSmartPOINT3DList* path = m_paths.RetrieveNext(pos);
    float colour[4];
    PathColour(i, colour);
    glColor4fv(colour);
    GLPrimitivesNamespace::DrawPolyline(*path);
  }
  GLPrimitivesNamespace::EndTranslucentPass();
}

void CMultiMatrixDisplayList::BuildDisplayList() {
  // GL_COMPILE records the GL calls without running them. The box is widened at once, though, so
  // it is known before the first paint.
  glNewList(NewListId(), GL_COMPILE);
  glColor3f(0.5f, 0.5f, 0.5f);
  if (m_drawSurfaces) DrawSurfaces();
  if (m_drawPaths) DrawPaths();
  CGLDrawMillTable(m_config).Draw();
  glEndList();
}

void CMultiMatrixDisplayList::DrawOverlay() { m_sheetTop->Draw(); }
