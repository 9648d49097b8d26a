/*
 * Turns mouse and wheel input into camera moves and background changes on a COGImpl, and paints
 * it. A press inside the widget records the button and the last point; a move with a button down
 * applies the distance from that point and then moves the point on. What the COGImpl holds in GL
 * belongs to one context: it is created in initializeGL and released with that context current,
 * when the context goes or in the destructor.
 */
#include "viewer/pane/OGLStatic.h"

#include <QOpenGLContext>

#include <algorithm>
#include <cmath>

#include "viewer/pane/HeldKeys.h"

namespace glimrow {

namespace {

constexpr float kColourStep = 0.05f;
constexpr float kWheelStep = 20.0f;  // 4 units after the division by 5

}  // namespace

QSurfaceFormat COGLStatic::SurfaceFormat() {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  return format;
}

COGLStatic::COGLStatic(QWidget* parent) : QOpenGLWidget(parent), m_impl(std::make_unique<COGImpl>()) {
  setFormat(SurfaceFormat());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::ClickFocus);
  CHeldKeys::Instance();  // follows the keys from now on, before the first wheel turn
}

COGLStatic::~COGLStatic() {
  // The handler uses m_impl, and the base class destroys the context after this destructor has
  // run, so the connection is cut first.
  disconnect(m_contextGoing);
  makeCurrent();
  m_impl.reset();
  doneCurrent();
}

void COGLStatic::initializeGL() {
  // A context of its own each time the widget gets one (a new top-level
  // window makes a new context): the lists go with the old one.
  disconnect(m_contextGoing);
  m_contextGoing = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    m_impl->ReleaseContext();
    doneCurrent();
  });
  m_impl->CreateContext();
}

void COGLStatic::paintGL() {
  const qreal ratio = devicePixelRatioF();
  // A width of 361 at a ratio of 1.25 gives 451.25, rounded to 451 device pixels.
  m_impl->Paint(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}

bool COGLStatic::HitTest(QPoint screen) const { return rect().contains(mapFromGlobal(screen)); }

bool COGLStatic::Press(QPoint screen) {
  const QPoint client = mapFromGlobal(screen);
  if (!rect().contains(client)) return false;
  setFocus(Qt::MouseFocusReason);
  m_lastX = client.x();
  m_lastY = client.y();
  return true;
}

void COGLStatic::OnLButtonDown(QPoint screen) {
  if (Press(screen)) m_leftDown = true;
}

void COGLStatic::OnRButtonDown(QPoint screen) {
  if (Press(screen)) m_rightDown = true;
}

// A release counts wherever the pointer is, so a drag that ends outside the widget still ends.
void COGLStatic::OnLButtonUp(QPoint) { m_leftDown = false; }
void COGLStatic::OnRButtonUp(QPoint) { m_rightDown = false; }

void COGLStatic::OnMouseMove(QPoint screen, bool ctrlHeld) {
  if (!m_leftDown && !m_rightDown) return;
  const QPoint client = mapFromGlobal(screen);
  const float across = static_cast<float>(client.x() - m_lastX);  // x - lx
  const float up = static_cast<float>(m_lastY - client.y());      // ly - y
  if (m_rightDown) {
    if (m_leftDown || ctrlHeld) {
      m_impl->Translate(0, 0, up + across);
    } else {
      m_impl->Translate(across, up, 0);
    }
  } else if (ctrlHeld) {
    m_impl->Rotate(up, 0, -across);
  } else {
    // Five pixels down make up -5; the angle loses a fifth of that, so it grows by 1 degree.
    m_impl->Rotate(up, -across, 0);
  }
  update();
  m_lastX = client.x();
  m_lastY = client.y();
}

void COGLStatic::OnMouseWheel(short delta) {
  const CHeldKeys& keys = CHeldKeys::Instance();
  int component = -1;
  // With several keys held, R goes before G and G before B.
  if (keys.IsHeld(Qt::Key_R)) {
    component = 0;
  } else if (keys.IsHeld(Qt::Key_G)) {
    component = 1;
  } else if (keys.IsHeld(Qt::Key_B)) {
    component = 2;
  }
  if (component >= 0) {
    float colour[3];
    std::copy(m_impl->Background(), m_impl->Background() + 3, colour);
    colour[component] = std::clamp(colour[component] + (delta > 0 ? kColourStep : -kColourStep), 0.0f, 1.0f);
    m_impl->SetBackground(colour);
  } else {
    m_impl->Translate(0, 0, delta > 0 ? kWheelStep : -kWheelStep);
  }
  update();
}

}  // namespace glimrow
