/*
 * Keeps one flag per colour key, set and cleared by a filter on the application object and read
 * through IsHeld. The first call of Instance installs the filter, so the application object must
 * exist by then, and a key pressed earlier goes unnoticed.
 */
#include "viewer/pane/HeldKeys.h"

#include <QApplication>
#include <QKeyEvent>

namespace glimrow {

CHeldKeys& CHeldKeys::Instance() {
  static CHeldKeys* keys = [] {
    auto* tracker = new CHeldKeys;  // lives with the application object
    tracker->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
    return tracker;
  }();
  return *keys;
}

bool CHeldKeys::IsHeld(int key) const {
  switch (key) {
    case Qt::Key_R:
      return m_red;
    case Qt::Key_G:
      return m_green;
    case Qt::Key_B:
      return m_blue;
    default:
      return false;
  }
}

bool CHeldKeys::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->isAutoRepeat()) break;
      const bool down = event->type() == QEvent::KeyPress;
      // One key event can pass here again for a parent widget; storing the state instead of
      // counting presses makes that harmless.
      if (key->key() == Qt::Key_R) m_red = down;
      if (key->key() == Qt::Key_G) m_green = down;
      if (key->key() == Qt::Key_B) m_blue = down;
      break;
    }
    case QEvent::ApplicationDeactivate:
      m_red = m_green = m_blue = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace glimrow
