// The shell's messages.

#include "workstation/shell/ShellMessages.h"

#include <QMessageBox>

#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

namespace {

// Routes a message to the installed answerer if there is one, otherwise to a modal Qt box, and
// returns a button number either way. The answerer sits in one function-local static shared by the
// whole program. The scoped object saves the old value and puts it back, so nested scopes must end
// in reverse order.
std::function<int(const ShellMessage&)>& Answerer() {
  static std::function<int(const ShellMessage&)> answerer;
  return answerer;
}

}  // namespace

CScopedShellMessageAnswerer::CScopedShellMessageAnswerer(std::function<int(const ShellMessage&)> answerer)
    : previous_(std::move(Answerer())) {
  Answerer() = std::move(answerer);
}

CScopedShellMessageAnswerer::~CScopedShellMessageAnswerer() { Answerer() = std::move(previous_); }

int ShowShellMessage(QWidget* owner, const CString& text, const CString& caption, unsigned style) {
  if (Answerer()) return Answerer()({text, caption, style});
  QMessageBox box(owner != nullptr ? owner : GetMainWindow());
  box.setWindowTitle(ToQString(caption));
  box.setText(ToQString(text));
  // Bits 4 to 7 choose the icon, bits 0 to 3 the buttons: 36 is 0x24, so 0x20 gives the question
  // icon and 0x4 gives Yes/No.
  const unsigned icon = style & 0xF0;
  box.setIcon(icon == 0x10 ? QMessageBox::Critical : icon == 0x20 ? QMessageBox::Question : QMessageBox::Information);
  if ((style & 0xF) == 0x4) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Whatever ends the box other than Yes counts as No.
    return box.exec() == QMessageBox::Yes ? 6 : 7;
  }
  box.exec();
  return 1;
}
