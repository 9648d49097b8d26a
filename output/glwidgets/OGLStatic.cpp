/*
 * Turns mouse messages, given as screen points, into camera moves on the control's own COGImpl. A
 * press inside the control sets that button's flag and stores the point. Each move while a flag is
 * set applies the distance from the stored point, asks for a repaint and stores the new point, so
 * a drag adds up step by step.
 */
#include "output/glwidgets/OGLStatic.h"


namespace {

constexpr float kWheelStep = 300.0f;  // 60 units after COGImpl's fifth

}  // namespace

COGLStatic::COGLStatic(QWidget* parent) : COGLStatic(nullptr, parent) {}

COGLStatic::COGLStatic(std::unique_ptr<CGLRenderObject> scene, QWidget* parent)
    : CGLHostWidget(parent),
      m_impl(scene != nullptr ? std::make_unique<COGImpl>(std::move(scene)) : std::make_unique<COGImpl>()) {
  SetImpl(m_impl.get());
  connect(this, &CGLHostWidget::contextFailed, this,
          [this](const QString& message) { ShowContextFailure(this, message); });
}

// Members die before the base class, whose destructor would otherwise release lists through a
// pointer to the deleted COGImpl.
COGLStatic::~COGLStatic() { SetImpl(nullptr); }

bool COGLStatic::ButtonDown(QPoint screenPoint, bool& button) {
  const QPoint client = mapFromGlobal(screenPoint);
  // Just the press is tested, so a drag may go on outside the control.
  if (!rect().contains(client)) return false;
  setFocus();
  button = true;
  m_lastX = client.x();
  m_lastY = client.y();
  return true;
}

void COGLStatic::OnLButtonDown(QPoint screenPoint) { ButtonDown(screenPoint, m_leftDown); }
void COGLStatic::OnRButtonDown(QPoint screenPoint) { ButtonDown(screenPoint, m_rightDown); }
void COGLStatic::OnLButtonUp(QPoint) { m_leftDown = false; }
void COGLStatic::OnRButtonUp(QPoint) { m_rightDown = false; }

void COGLStatic::OnMouseMove(QPoint screenPoint, Qt::KeyboardModifiers modifiers) {
  if (!m_leftDown && !m_rightDown) return;
  const QPoint client = mapFromGlobal(screenPoint);
  const float right = static_cast<float>(client.x() - m_lastX);
  const float up = static_cast<float>(m_lastY - client.y());
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  if (m_rightDown) {
    if (m_leftDown || ctrl) {
      m_impl->Translate(0, 0, up + right);
    } else {
      m_impl->Translate(right, up, 0);
    }
  } else if (ctrl) {
    m_impl->Rotate(up, -right, 0);
  } else {
    // Five pixels down give up = -5, and COGImpl's minus a fifth makes that +1 degree about X.
    m_impl->Rotate(up, 0, -right);
  }
  update();
  m_lastX = client.x();
  m_lastY = client.y();
}

void COGLStatic::OnMouseWheel(short delta) {
  // The sign alone counts: 240 moves as far as 120.
  m_impl->Translate(0, 0, delta > 0 ? -kWheelStep : kWheelStep);
  update();
}

void COGLStatic::SetRenderObject(std::unique_ptr<CGLRenderObject> scene) {
  // The old scene's lists go in this context.
  if (isValid()) {
    makeCurrent();
    m_impl->SetRenderObject(std::move(scene));
    doneCurrent();
  } else {
    m_impl->SetRenderObject(std::move(scene));
  }
  repaint();
}
