/*
 * Links the form, the slider and the GL static: a program's points become a new display object,
 * and the slider then sets how many of them are drawn. Mouse and wheel events reach the GL static
 * through an event filter on the form, which passes them on without consuming them. The pointers
 * are shared by the handlers, and a null GL static is checked before each use.
 */
#include "viewer/pane/ToolPathPane.h"

#include <QMouseEvent>
#include <QSlider>
#include <QWheelEvent>
#include <QWidget>

#include <utility>

#include "engine/nctext/BlockTextArray.h"
#include "viewer/gl/DisplayList.h"
#include "viewer/pane/OGLStatic.h"

namespace glimrow {

CToolPathPane::CToolPathPane(QWidget* form, COGLStatic* glStatic, QSlider* slider)
    : QObject(form), m_form(form), m_glStatic(glStatic), m_slider(slider) {
  m_form->installEventFilter(this);
  connect(m_slider, &QSlider::valueChanged, this, &CToolPathPane::OnHScroll);
  ShowPoints(nullptr);
}

void CToolPathPane::ShowPoints(std::unique_ptr<CSmartPOINT3DArray> points) {
  auto object = std::make_unique<CGLVectorDisplayArray>(std::move(points));
  // Read before the object is moved into the COGImpl below.
  const int count = object->GetPoints().GetSize();
  if (m_glStatic != nullptr) {
    m_glStatic->Impl().SetDisplayObject(std::move(object));
    m_glStatic->update();
    m_glStatic->repaint();
  }
  // The range goes first, since a value above the old maximum would be cut to it. Both calls can
  // emit valueChanged and so run OnHScroll, which by now finds the new display object.
  m_slider->setRange(0, count);
  m_slider->setTickInterval(1);
  m_slider->setValue(count);
  m_slider->update();
}

void CToolPathPane::ShowNCPoints(const CBlockTextArray& lines) {
  auto points = std::make_unique<CSmartPOINT3DArray>();
  ParseNCToPoints(*points, lines);
  ShowPoints(std::move(points));
}

void CToolPathPane::OnHScroll() {
  if (m_glStatic == nullptr) return;
  if (SetDrawCountFromSlider(m_glStatic->Impl().GetDisplayObject(), m_slider->value())) m_glStatic->update();
}

bool CToolPathPane::OnZoomDeltaPos(int change) {
  // OnMouseWheel looks at the sign alone, so a change of -3 moves the camera as far as -1 does.
  if (m_glStatic != nullptr) m_glStatic->OnMouseWheel(static_cast<short>(5 * change));
  return false;
}

bool CToolPathPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_form || m_glStatic == nullptr) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press of a quick pair; without this case that
    // press would start no drag.
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint screen = mouse->globalPosition().toPoint();
      if (mouse->button() == Qt::LeftButton) m_glStatic->OnLButtonDown(screen);
      if (mouse->button() == Qt::RightButton) m_glStatic->OnRButtonDown(screen);
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint screen = mouse->globalPosition().toPoint();
      if (mouse->button() == Qt::LeftButton) m_glStatic->OnLButtonUp(screen);
      if (mouse->button() == Qt::RightButton) m_glStatic->OnRButtonUp(screen);
      break;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Ctrl is read with each move, so pressing it halfway changes what the drag does.
      m_glStatic->OnMouseMove(mouse->globalPosition().toPoint(), mouse->modifiers().testFlag(Qt::ControlModifier));
      break;
    }
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      const int delta = wheel->angleDelta().y();
      // Zero, as from a sideways wheel, must stop here, because OnMouseWheel takes whatever is not
      // positive as a backward turn.
      if (delta != 0 && m_glStatic->HitTest(wheel->globalPosition().toPoint())) {
        m_glStatic->OnMouseWheel(static_cast<short>(delta));
      }
      break;
    }
    default:
      break;
  }
  return false;  // the form handles the event as well
}

}  // namespace glimrow
