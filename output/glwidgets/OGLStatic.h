#pragma once
// A static control that shows a 3-D scene: a GL window (CGLHostWidget) that
// owns its COGImpl, with the default demonstration surface or a given
// scene.
//
// The control takes no mouse input of its own: the window that holds it
// passes its mouse messages on with the point in screen coordinates.
//  - A button goes down only on a point inside the control, which then takes
//    the focus and remembers the point.
//  - Moves with the right button down move the scene: in X and Y, or in Z
//    ((up + right) pixels) while the left button is down too or Ctrl is held.
//    With the left button down alone they turn it: up and down about X,
//    right and left about Z, or about Y while Ctrl is held. COGImpl moves a
//    fifth of a unit and turns a fifth of a degree per pixel.
//  - The wheel moves the scene 60 units nearer (forward) or away.
//
// A context that cannot serve the control shows "OpenGL system error %d";
// the control then stays blank (the window around it goes on).

#include <QPoint>
#include <memory>

#include "output/glscene/RenderObject.h"
#include "output/glview/OGImpl.h"
#include "output/glwidgets/GLHostWidget.h"

class COGLStatic : public CGLHostWidget {
  Q_OBJECT

 public:
  // The demonstration surface.
  explicit COGLStatic(QWidget* parent = nullptr);
  // Takes the scene over.
  explicit COGLStatic(std::unique_ptr<CGLRenderObject> scene, QWidget* parent = nullptr);
  ~COGLStatic() override;

  void OnLButtonDown(QPoint screenPoint);
  void OnRButtonDown(QPoint screenPoint);
  void OnLButtonUp(QPoint screenPoint);
  void OnRButtonUp(QPoint screenPoint);
  void OnMouseMove(QPoint screenPoint, Qt::KeyboardModifiers modifiers);
  void OnMouseWheel(short delta);

  // Replaces the scene (the old one and its lists deleted) and repaints.
  void SetRenderObject(std::unique_ptr<CGLRenderObject> scene);
  CGLRenderObject* GetRenderObject() const { return m_impl->GetRenderObject(); }
  void SetTranslation(const float translation[3]) { m_impl->SetTranslation(translation); }
  void SetRotation(const float rotation[3]) { m_impl->SetRotation(rotation); }
  COGImpl& GetOGImpl() const { return *m_impl; }

 private:
  // The point in client coordinates, when a button may go down there.
  bool ButtonDown(QPoint screenPoint, bool& button);

  std::unique_ptr<COGImpl> m_impl;
  bool m_leftDown = false;
  bool m_rightDown = false;
  int m_lastX = 0;
  int m_lastY = 0;
};
