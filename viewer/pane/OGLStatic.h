#pragma once
// The GL static of the tool-path pane: a GL widget hosting the viewer's
// COGImpl. It takes no mouse input of its own (the events go through to the
// pane, which forwards them here in screen coordinates, so a drag that
// leaves the pane stops there); its paint is the COGImpl's paint at the
// widget's size in device pixels.
//
// Mouse (client point (x, y), last point (lx, ly), one pixel is a fifth of
// a unit or of a degree):
//  - right button with the left one or Ctrl: nearer or further by
//    ((ly - y) + (x - lx)) / 5; right button alone: across by (x - lx) / 5
//    and (ly - y) / 5;
//  - left button: turn about X by (ly - y) and, with Ctrl, about Z by
//    (lx - x), else about Y (each angle minus a fifth, modulo 360).
// Wheel: with R, G or B held, that component of the background +0.05 for a
// forward turn, -0.05 otherwise, kept within 0..1; else the camera 4 units
// further away for a forward turn, 4 nearer otherwise.

#include <QMetaObject>
#include <QOpenGLWidget>
#include <QPoint>
#include <QSurfaceFormat>

#include <memory>

#include "viewer/gl/OGImpl.h"

namespace glimrow {

class COGLStatic : public QOpenGLWidget {
  Q_OBJECT

 public:
  // A compatibility-profile surface with a depth buffer (SurfaceFormat); a
  // new COGImpl; both buttons up, last point (0, 0). Only where GL widgets
  // can be shown (mfcgui/GLWidgetSupport.h).
  explicit COGLStatic(QWidget* parent = nullptr);

  // The format of the widget's context: the default format with a
  // compatibility profile, depth 24 and stencil 8.
  static QSurfaceFormat SurfaceFormat();
  // Deletes the COGImpl with the widget's context current.
  ~COGLStatic() override;

  COGImpl& Impl() { return *m_impl; }
  const COGImpl& Impl() const { return *m_impl; }

  // Points in screen coordinates. A press outside the client area is not
  // taken; a press inside it gives the widget the focus.
  void OnLButtonDown(QPoint screen);
  void OnLButtonUp(QPoint screen);
  void OnRButtonDown(QPoint screen);
  void OnRButtonUp(QPoint screen);
  void OnMouseMove(QPoint screen, bool ctrlHeld);
  void OnMouseWheel(short delta);
  // Whether the screen point lies in the client area.
  bool HitTest(QPoint screen) const;

  bool LeftButtonDown() const { return m_leftDown; }
  bool RightButtonDown() const { return m_rightDown; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  // Takes the press when inside; answers whether it did.
  bool Press(QPoint screen);

  std::unique_ptr<COGImpl> m_impl;
  bool m_leftDown = false;
  bool m_rightDown = false;
  int m_lastX = 0;
  int m_lastY = 0;
  QMetaObject::Connection m_contextGoing;
};

}  // namespace glimrow
