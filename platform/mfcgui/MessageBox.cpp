// The message box: styles to QMessageBox, buttons to answers, the answerer.

#include "mfcgui/MessageBox.h"

#include <QMessageBox>
#include <vector>

#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

namespace {

// Shared by the whole program and made at first use, so it exists even for a caller that runs
// during static initialisation. Empty means that windows are shown.
MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

QMessageBox::Icon IconOfStyle(UINT style) {
  // Only the icon bits count: style 36 is 0x24, whose 0x20 gives the question icon while the 4 is
  // left for ButtonsOfStyle.
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  int answer;
};

// The buttons of a style, left to right; the first is the default.
std::vector<ButtonAnswer> ButtonsOfStyle(UINT style) {
  // A button set not listed here gives OK alone, so the result is never empty and MessageBox may
  // call front() on it.
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, static_cast<int>(IDOK)}, {QMessageBox::Cancel, static_cast<int>(IDCANCEL)}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, static_cast<int>(IDCANCEL)}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    default:
      return {{QMessageBox::Ok, static_cast<int>(IDOK)}};
  }
}

}  // namespace

// The answerer in force is moved aside and comes back in the destructor, so nested scopes must end
// in the reverse order of their making.
CScopedMessageBoxAnswerer::CScopedMessageBoxAnswerer(MessageBoxAnswerer answerer) : previous_(std::move(Answerer())) {
  Answerer() = std::move(answerer);
}

CScopedMessageBoxAnswerer::~CScopedMessageBoxAnswerer() { Answerer() = std::move(previous_); }

std::optional<MessageBoxAnswer> AnswerByScript(const MessageBoxRequest& request) {
  if (!Answerer()) return std::nullopt;
  return Answerer()(request);
}

// The box is never shown; it is built only so that QMessageBox supplies its pixmap for the icon.
QPixmap MessageBoxIcon(UINT style) {
  const QMessageBox box(IconOfStyle(style), QString(), QString());
  return box.iconPixmap();
}

int MessageBox(QWidget* owner, const CString& text, const CString& caption, UINT style) {
  MessageBoxRequest request;
  request.owner = owner;
  request.text = text;
  request.caption = caption;
  request.style = style;
  // Asked before any window is made. The scripted button is returned as it is, without checking
  // that the style offers it.
  if (const std::optional<MessageBoxAnswer> scripted = AnswerByScript(request)) return scripted->button;

  QMessageBox box(IconOfStyle(style), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                  owner != nullptr ? owner : GetMainWindow());
  const std::vector<ButtonAnswer> buttons = ButtonsOfStyle(style);
  QMessageBox::StandardButtons all;
  for (const ButtonAnswer& button : buttons) all |= button.button;
  box.setStandardButtons(all);
  box.setDefaultButton(buttons.front().button);
  // Starts at the first button; No replaces it, and Cancel replaces either. Yes/No ends at No,
  // Yes/No/Cancel at Cancel, and OK alone stays OK. The test against Cancel keeps No from taking
  // over again, whatever the order of the list.
  QMessageBox::StandardButton escape = buttons.front().button;
  for (const ButtonAnswer& button : buttons) {
    if (button.button == QMessageBox::No && escape != QMessageBox::Cancel) escape = QMessageBox::No;
    if (button.button == QMessageBox::Cancel) escape = QMessageBox::Cancel;
  }
  box.setEscapeButton(escape);
  // Blocks in an event loop of its own until the box closes, then gives Qt's button value, which
  // the loop below turns into the platform's id: Yes becomes 6.
  const int pressed = box.exec();
  for (const ButtonAnswer& button : buttons) {
    if (pressed == button.button) return button.answer;
  }
  // Closed without a button (the window closed from outside): as Escape.
  for (const ButtonAnswer& button : buttons) {
    if (button.button == escape) return button.answer;
  }
  return static_cast<int>(IDCANCEL);
}
