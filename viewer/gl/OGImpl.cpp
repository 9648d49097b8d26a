/*
 * Paints one display object into the current GL context. Each paint replays a compiled list that
 * clears the frame and sets the fixed state, loads the projection and view matrices, draws the
 * object and lays its translucent plane over it. The plane comes last because it blends with what
 * is already drawn and takes its box from the object's draw. CreateContext must succeed first;
 * until then a paint only records the viewport size.
 */
#include "viewer/gl/OGImpl.h"

#include <algorithm>
#include <utility>

namespace glimrow {

namespace {

constexpr double kFieldOfView = 40.0;
constexpr float kNear = 1.0f;
constexpr float kFar = 10000.0f;
constexpr int kSmallestViewport = 10;

}  // namespace

COGImpl::COGImpl() : m_camera(kFieldOfView, kNear, kFar) {
  const float translation[3] = {0, 0, 100};
  m_camera.SetTranslation(translation);
}

COGImpl::~COGImpl() {
  m_displayObject.reset();
  DeleteList();
}

GLuint COGImpl::BuildDisplayList() {
  const GLuint list = glGenLists(1);
  // With no id, m_listId stays 0: glCallList then does nothing, so the frame is not cleared, and
  // the next paint tries to compile again.
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  // The list keeps the colour's values from compile time, so a later change of m_background cannot
  // reach it without a recompile.
  glClearColor(m_background[0], m_background[1], m_background[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);  // culling itself stays disabled
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEndList();
  std::copy(m_background, m_background + 3, m_listColour);
  return list;
}

void COGImpl::ShiftRuler(float by) {
  CGLDisplayList::ShiftRuler(by);
  if (m_displayObject) m_displayObject->ShiftRuler(by);
}

bool COGImpl::CreateContext() {
  // Without a current context GL answers no version.
  m_hasContext = glGetString(GL_VERSION) != nullptr;
  return m_hasContext;
}

void COGImpl::ReleaseContext() {
  if (m_hasContext) DeleteList();
  // Cleared in either case, since an old id could name a different list in the next context.
  m_listId = 0;
  m_hasContext = false;
}

void COGImpl::Paint(int width, int height) {
  m_viewport[0] = std::max(width, kSmallestViewport);
  m_viewport[1] = std::max(height, kSmallestViewport);
  if (!m_hasContext || !m_displayObject) return;
  BeginPaint();
  DrawObject();
  EndPaint();
}

void COGImpl::BeginPaint() {
  if (m_listId != 0 && !std::equal(m_background, m_background + 3, m_listColour)) DeleteList();
  if (m_listId == 0) m_listId = BuildDisplayList();
  glCallList(m_listId);
  glViewport(0, 0, m_viewport[0], m_viewport[1]);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  m_camera.FitAspect(viewport[2], viewport[3]);
  m_camera.ApplyProjection();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  m_camera.ApplyViewTransform();
}

void COGImpl::DrawObject() {
  if (m_displayObject) m_displayObject->Draw();
}

void COGImpl::EndPaint() {
  if (m_displayObject) m_displayObject->DrawPlane();
  glFinish();
}

void COGImpl::SetDisplayObject(std::unique_ptr<CGLDisplayList> object) {
  m_displayObject = std::move(object);
  if (!m_displayObject) return;
  float values[3];
  if (m_displayObject->GetInitialTranslation(values)) m_camera.SetTranslation(values);
  if (m_displayObject->GetBackgroundColour(values)) SetBackground(values);
  if (m_displayObject->GetInitialRotation(values)) m_camera.SetRotation(values);
}

void COGImpl::SetFrustum(float nearPlane, float farPlane, double fieldOfView) {
  // The camera takes the field of view first, while here it comes last; swapped numbers would
  // still compile.
  m_camera.SetFrustum(fieldOfView, nearPlane, farPlane);
}

void COGImpl::SetBackground(const float colour[3]) { std::copy(colour, colour + 3, m_background); }

}  // namespace glimrow
