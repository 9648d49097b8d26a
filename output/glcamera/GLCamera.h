#pragma once
// The camera of the 3-D views: a perspective frustum, its correction to the
// window's shape, a translation and three rotations, and the two GL steps
// that load them. Shared by the workstation's views and the viewer program,
// which differ only in the values they start from. No Qt; GL only in
// ApplyProjection and ApplyViewTransform (on the context current on the
// thread).
//
// Arithmetic, all in single precision as the views always kept it:
//  - SetFrustum(fov, near, far): h := tan(fov x pi / 180 / 2) x near; the
//    frustum window (left, bottom, right, top) := (-h, -h, h, h), the base
//    window the same, the projection matrix := identity.
//  - FitAspect(w, h) (0 counts as 1): with D := right - left and
//    A := w / h, c := D / (base width), d := D / (base height),
//    f := c when d >= c x A, else d / A; element [0] := f, [5] := A x f, and
//    [12], [13] shift the picture by the base window's centre. A square
//    centred window gives f = 1, [5] = w / h on a tall or square viewport and
//    f = h / w, [5] = 1 on a wide one: the scene keeps its proportions.
//  - Translate(d): translation += d / 5 on each axis.
//  - Rotate(d): each angle := fmod(angle - d / 5, 360) (the sign of the angle
//    is kept, so angles stay between -360 and 360).
// The view transform is glTranslatef(tx, ty, -tz), then glRotatef about X,
// Y and Z in that order: a larger tz puts the scene further away.

namespace glcamera {

class CGLCamera {
 public:
  // Translation and rotation (0, 0, 0); SetFrustum(fieldOfView, nearPlane, farPlane).
  CGLCamera(double fieldOfView, float nearPlane, float farPlane);

  void SetFrustum(double fieldOfView, float nearPlane, float farPlane);
  void FitAspect(int width, int height);

  void Translate(float dx, float dy, float dz);
  void Rotate(float dx, float dy, float dz);
  void SetTranslation(const float translation[3]);
  void SetRotation(const float rotation[3]);
  void GetTranslation(float translation[3]) const;
  void GetRotation(float rotation[3]) const;
  const float* Translation() const { return m_translation; }
  const float* Rotation() const { return m_rotation; }

  // Column-major, as glMultMatrixf takes it.
  const float* ProjectionMatrix() const { return m_projection; }
  // left, bottom, right, top at the near plane.
  const float* FrustumWindow() const { return m_frustum; }
  int ViewportWidth() const { return m_viewport[0]; }
  int ViewportHeight() const { return m_viewport[1]; }
  double FieldOfView() const { return m_fieldOfView; }
  float NearPlane() const { return m_near; }
  float FarPlane() const { return m_far; }

  // GL_PROJECTION := identity x the projection matrix x glFrustum; the
  // matrix mode is left at GL_PROJECTION.
  void ApplyProjection() const;
  // The translation and the rotations, multiplied onto the current matrix.
  void ApplyViewTransform() const;

 private:
  float m_projection[16];
  float m_frustum[4];  // left, bottom, right, top
  float m_base[4];     // the window as set, before the aspect correction
  int m_viewport[2] = {0, 0};
  double m_fieldOfView = 0;
  float m_near = 0;
  float m_far = 0;
  float m_translation[3] = {0, 0, 0};
  float m_rotation[3] = {0, 0, 0};
};

}  // namespace glcamera
