/*
 * Runs one 3-D view on the fixed-function GL of whichever context is current. The constructors
 * settle only the scene and the camera, and the view's GL state waits for InitializeGL, which sets
 * what stays and compiles the scene. Paint then loads projection, lights, materials and view
 * transform afresh before it draws. m_rebuild carries the need to compile from ReleaseGL and
 * SetRenderObject to the next Paint or successful InitializeGL, whichever comes first.
 */
#include "output/glview/OGImpl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mfc/StringFormat.h"
#include "output/glscene/DefaultDisplayList.h"

#ifndef GL_CONTEXT_PROFILE_MASK
#define GL_CONTEXT_PROFILE_MASK 0x9126
#endif
#ifndef GL_CONTEXT_CORE_PROFILE_BIT
#define GL_CONTEXT_CORE_PROFILE_BIT 0x00000001
#endif

namespace {

// A grey level as GL takes a colour: (g, g, g, alpha).
void Grey(float level, float alpha, float rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = level;
  rgba[3] = alpha;
}

void Light(GLenum name, float level, float alpha) {
  float rgba[4];
  Grey(level, alpha, rgba);
  glLightfv(GL_LIGHT0, name, rgba);
}

void Material(GLenum name, float level, float alpha) {
  float rgba[4];
  Grey(level, alpha, rgba);
  glMaterialfv(GL_FRONT_AND_BACK, name, rgba);
}

}  // namespace

COGImpl::COGImpl(std::unique_ptr<CGLRenderObject> scene) : m_scene(std::move(scene)) { Init(); }

COGImpl::COGImpl() : COGImpl(std::make_unique<CDefaultDisplayList>()) {}

COGImpl::COGImpl(float translationX, float translationY, float translationZ)
    : m_scene(std::make_unique<CDefaultDisplayList>()) {
  Init();
  const float translation[3] = {translationX, translationY, translationZ};
  m_camera.SetTranslation(translation);
  // Init has already asked the scene once. Asking again after the arguments are set lets a
  // translation the scene supplies win over them.
  TakeInitialCamera();
}

COGImpl::~COGImpl() = default;

void COGImpl::Init() {
  m_camera.SetFrustum(kFieldOfView, kNear, kFar);
  const float translation[3] = {0.0f, 0.0f, 100.0f};
  m_camera.SetTranslation(translation);
  TakeInitialCamera();
}

// Translation and rotation are asked for separately. Where the scene answers false the camera
// keeps its present value, so a scene handed over without a camera is seen from where the last one
// was.
void COGImpl::TakeInitialCamera() {
  if (m_scene == nullptr) return;
  float values[3];
  if (m_scene->GetInitialTranslation(values)) m_camera.SetTranslation(values);
  if (m_scene->GetInitialRotation(values)) m_camera.SetRotation(values);
}

bool COGImpl::CreateContext() {
  // Without a current context GL answers no version at all.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) return false;
  int major = 0, minor = 0;
  // "4.6 ..." gives 4 and 6. An OpenGL ES version string starts with letters, so nothing converts
  // and the context is refused.
  if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  // Profiles exist from 3.2 on, so the mask is not asked of a 3.1 context.
  if (major > 3 || (major == 3 && minor >= 2)) {
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    if ((profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0) return false;  // no display lists, no lighting
  }
  return true;
}

bool COGImpl::InitializeGL() {
  m_contextError = GL_NO_ERROR;
  if (!CreateContext()) {
    // glGetError clears the flag it returns, so the code is kept for ContextErrorText.
    m_contextError = glGetError();
    return false;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);  // culling itself stays off
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);
  if (m_scene != nullptr) m_scene->BuildDisplayList();
  // The scene is compiled now; left set, the flag would make the first Paint compile it again.
  m_rebuild = false;
  return true;
}

CString COGImpl::ContextErrorText() const {
  return mfc::FormatString("OpenGL system error %d", static_cast<int>(m_contextError));
}

void COGImpl::ReleaseGL() {
  if (m_scene != nullptr) m_scene->DeleteLists();
  m_rebuild = true;
}

void COGImpl::Resize(int width, int height) {
  if (width == m_camera.ViewportWidth() && height == m_camera.ViewportHeight()) return;
  m_camera.FitAspect(width, height);
}

void COGImpl::SetUpView() {
  m_camera.ApplyProjection();
  glMatrixMode(GL_MODELVIEW);
  // GL transforms a light position by the model-view matrix of the moment, so the last paint's
  // camera must be cleared first.
  glLoadIdentity();

  // The light is placed before the camera moves: it moves with the camera.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  // The fourth value divides the others: (-10, 14, 50, 10) is the point (-1, 1.4, 5) in eye space.
  glLightfv(GL_LIGHT0, GL_POSITION, m_lightPosition);
  glClearColor(m_clearColour[0], m_clearColour[1], m_clearColour[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Light(GL_DIFFUSE, m_lightDiffuse, 0.0f);
  Light(GL_AMBIENT, m_lightAmbient, 0.0f);
  Light(GL_SPECULAR, m_lightSpecular, 1.0f);
  Material(GL_AMBIENT, m_materialAmbient, 0.0f);
  Material(GL_DIFFUSE, m_materialDiffuse, 1.0f);
  Material(GL_SPECULAR, m_materialSpecular, 0.0f);
  // GL reads just the first of the four values for shininess.
  Material(GL_SHININESS, m_materialShininess, 1.0f);
  Material(GL_EMISSION, m_materialEmission, 0.0f);

  m_camera.ApplyViewTransform();
}

void COGImpl::Paint() {
  if (m_rebuild && m_scene != nullptr) {
    m_scene->DeleteLists();
    m_scene->BuildDisplayList();
  }
  m_rebuild = false;
  glViewport(0, 0, m_camera.ViewportWidth(), m_camera.ViewportHeight());
  SetUpView();
  if (m_scene != nullptr) m_scene->Draw();
}

void COGImpl::SetRenderObject(std::unique_ptr<CGLRenderObject> scene) {
  m_scene = std::move(scene);
  m_rebuild = true;
  TakeInitialCamera();
}

bool COGImpl::ShowError(const CString& text) {
  if (m_scene == nullptr) return false;
  return m_scene->ShowError(text);
}
