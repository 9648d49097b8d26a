#pragma once
// Which of the colour keys R, G and B are held down, followed from the key
// events of the whole application (an event filter on the application
// object), since X11 has no query of a key's state. Auto-repeats change
// nothing; when the application loses the keyboard (another window becomes
// active) every key counts as released, since its release may go elsewhere.

#include <QObject>

namespace glimrow {

class CHeldKeys : public QObject {
  Q_OBJECT

 public:
  // The process-wide tracker, installed on the application at first use.
  static CHeldKeys& Instance();

  // Whether the key (Qt::Key_R, Qt::Key_G or Qt::Key_B) is held.
  bool IsHeld(int key) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CHeldKeys() = default;

  bool m_red = false;
  bool m_green = false;
  bool m_blue = false;
};

}  // namespace glimrow
