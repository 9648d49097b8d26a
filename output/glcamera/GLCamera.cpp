/*
 * Keeps a perspective window and a movable view as plain numbers and hands them to OpenGL only in
 * the two Apply methods. SetFrustum resets the projection matrix to identity, so FitAspect has to
 * run after it, and again when the window changes shape, before ApplyProjection. Translation and
 * rotation are running totals that neither SetFrustum nor FitAspect touches.
 */
#include "output/glcamera/GLCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <numbers>

namespace glcamera {

namespace {

void LoadIdentity(float (&matrix)[16]) {
  std::fill(std::begin(matrix), std::end(matrix), 0.0f);
  matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0f;
}

}  // namespace

CGLCamera::CGLCamera(double fieldOfView, float nearPlane, float farPlane) {
  SetFrustum(fieldOfView, nearPlane, farPlane);
}

void CGLCamera::SetFrustum(double fieldOfView, float nearPlane, float farPlane) {
  m_fieldOfView = fieldOfView;
  m_near = nearPlane;
  m_far = farPlane;
  LoadIdentity(m_projection);
  const float h = static_cast<float>(std::tan(fieldOfView * std::numbers::pi / 180.0 / 2.0)) * nearPlane;
  m_frustum[0] = m_frustum[1] = -h;
  m_frustum[2] = m_frustum[3] = h;
  std::copy(std::begin(m_frustum), std::end(m_frustum), std::begin(m_base));
}

// Starts from the stored windows and overwrites the same four matrix elements, so repeated calls
// do not add up.
void CGLCamera::FitAspect(int width, int height) {
  if (width == 0 || height == 0) width = height = 1;
  m_viewport[0] = width;
  m_viewport[1] = height;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float left = m_frustum[0], right = m_frustum[2];
  const float baseLeft = m_base[0], baseBottom = m_base[1], baseRight = m_base[2], baseTop = m_base[3];
  const float span = right - left;
  const float aspect = w / h;
  const float c = span / (baseRight - baseLeft);
  const float d = span / (baseTop - baseBottom);
  // At 800 x 400 the aspect is 2 and c and d are both 1; since 1 < 2, f becomes 0.5, which halves
  // x and leaves y at 1.
  const float f = d >= c * aspect ? c : d / aspect;
  m_projection[0] = f;
  m_projection[5] = aspect * f;
  const float x = ((baseRight + baseLeft) / 2 + span / 2) * w / span;
  const float y = ((baseTop + baseBottom) / 2 + span / 2) * h / span;
  m_projection[12] = (w - 2 * x) / (w / f);
  m_projection[13] = (h - 2 * y) / (h / (aspect * f));
}

void CGLCamera::Translate(float dx, float dy, float dz) {
  m_translation[0] += dx / 5;
  m_translation[1] += dy / 5;
  m_translation[2] += dz / 5;
}

void CGLCamera::Rotate(float dx, float dy, float dz) {
  const float d[3] = {dx, dy, dz};
  // The step is subtracted, so an angle of 350 with a step of -100 reaches 370 and wraps to 10.
  for (int i = 0; i < 3; ++i) m_rotation[i] = std::fmod(m_rotation[i] - d[i] / 5, 360.0f);
}

void CGLCamera::SetTranslation(const float translation[3]) { std::copy(translation, translation + 3, m_translation); }
void CGLCamera::SetRotation(const float rotation[3]) { std::copy(rotation, rotation + 3, m_rotation); }
void CGLCamera::GetTranslation(float translation[3]) const { std::copy(m_translation, m_translation + 3, translation); }
void CGLCamera::GetRotation(float rotation[3]) const { std::copy(m_rotation, m_rotation + 3, rotation); }

void CGLCamera::ApplyProjection() const {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMultMatrixf(m_projection);
  // Multiplied on last, the frustum acts on a vertex first, and the aspect correction then works
  // on its result.
  glFrustum(m_frustum[0], m_frustum[2], m_frustum[1], m_frustum[3], m_near, m_far);
}

void CGLCamera::ApplyViewTransform() const {
  // Vertices meet these calls in reverse: they turn about Z, then Y, then X, and are moved last.
  glTranslatef(m_translation[0], m_translation[1], -m_translation[2]);
  glRotatef(m_rotation[0], 1, 0, 0);
  glRotatef(m_rotation[1], 0, 1, 0);
  glRotatef(m_rotation[2], 0, 0, 1);
}

}  // namespace glcamera
