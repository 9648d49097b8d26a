#pragma once
// The viewer's GL side of the tool-path pane: the camera (shared arithmetic
// of glcamera), the background colour, the display object it owns and the
// paint. It works in whichever GL context is current; its host (the pane's
// GL static) makes one current around every call that reaches GL.
//
// Paint (the host's paint, width and height in device pixels): the viewport
// becomes at least 10 x 10; only when a context exists and there is a
// display object: BeginPaint (the own list: clear to the background colour
// and the fixed state; the viewport; the projection corrected to the
// viewport's shape as GL reports it; the view transform), DrawObject (the
// object's Draw) and EndPaint (the object's plane, glFinish). The host
// shows the frame. There is no lighting in the viewer.
//
// The own list is compiled at the first paint and again at the first paint
// after the background colour changed, so a new colour shows at the next
// paint.

#include <GL/gl.h>

#include <memory>

#include "output/glcamera/GLCamera.h"
#include "viewer/gl/DisplayList.h"

namespace glimrow {

class COGImpl : public CGLDisplayList {
 public:
  // Field of view 40 degrees, near 1, far 10000, translation (0, 0, 100),
  // rotation 0, background (0.78, 0.78, 0.9), no display object, no context.
  COGImpl();
  // Deletes the display object and the own list (with the context current).
  ~COGImpl() override;

  // The own list: clear colour and clear, depth test, front faces, fill.
  GLuint BuildDisplayList() override;
  // Also moves the display object's ruler.
  void ShiftRuler(float by) override;

  // Whether a context is current in which the viewer can draw (fixed-function
  // GL); remembered until ReleaseContext.
  bool CreateContext();
  bool HasContext() const { return m_hasContext; }
  // The context is going away: its lists are deleted (it must still be
  // current) and nothing is painted until CreateContext succeeds again.
  void ReleaseContext();

  // The whole paint of the pane at the given size.
  void Paint(int width, int height);
  void BeginPaint();
  void DrawObject();
  void EndPaint();

  // Deletes the current object and takes the new one (may be null); its
  // initial translation, background colour and rotation replace the
  // current ones when it has them.
  void SetDisplayObject(std::unique_ptr<CGLDisplayList> object);
  CGLDisplayList* GetDisplayObject() const { return m_displayObject.get(); }

  void SetFrustum(float nearPlane, float farPlane, double fieldOfView);
  glcamera::CGLCamera& Camera() { return m_camera; }
  const glcamera::CGLCamera& Camera() const { return m_camera; }
  void Translate(float dx, float dy, float dz) { m_camera.Translate(dx, dy, dz); }
  void Rotate(float dx, float dy, float dz) { m_camera.Rotate(dx, dy, dz); }

  const float* Background() const { return m_background; }
  void SetBackground(const float colour[3]);

  // The viewport of the last paint (at least 10 x 10).
  int ViewportWidth() const { return m_viewport[0]; }
  int ViewportHeight() const { return m_viewport[1]; }

 private:
  bool m_hasContext = false;
  float m_background[3] = {0.78f, 0.78f, 0.9f};
  float m_listColour[3] = {-1, -1, -1};  // the background the own list was compiled with
  std::unique_ptr<CGLDisplayList> m_displayObject;
  int m_viewport[2] = {0, 0};
  glcamera::CGLCamera m_camera;
};

}  // namespace glimrow
