// Dialog templates in code: their fonts and the building of their controls.

#include "mfcgui/DialogTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mfc/AsciiText.h"
#include "mfcgui/Button.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Static.h"
#include "mfcgui/TemplateLayout.h"
#include "mfcgui/Window.h"
#include "mfcgui/WindowStyles.h"

namespace {

// Letter case is ignored, so "Button" matches "BUTTON"; a null class name matches nothing.
bool IsClass(const char* windowClass, const char* name) {
  return windowClass != nullptr && mfc::CompareNoCase(windowClass, name) == 0;
}

// Only the kind of control and its content are settled here; id, place, visibility and the click
// connection are set alike for each kind by BuildDialogItems. The answer is a child of the parent,
// or null for a class name that is not known.
QWidget* MakeControl(QWidget& parent, const DialogItemTemplate& item) {
  const CString text = item.text != nullptr ? item.text : "";
  if (IsClass(item.windowClass, "STATIC")) {
    auto* control = new CStatic(&parent);  // owned by the window
    control->ModifyStyle(SS_TYPEMASK | SS_NOTIFY, item.style & (SS_TYPEMASK | SS_NOTIFY));
    if ((item.style & SS_TYPEMASK) == SS_ICON) {
      // The text names the icon resource: "#156".
      const int icon = text.size() > 1 && text[0] == '#' ? std::atoi(text.c_str() + 1) : 0;
      // "#156" gives icon 156; a text without the leading "#", or "#" alone, gives 0.
      control->SetIcon(LoadImageResource(static_cast<unsigned>(icon), IMAGE_ICON, 0, 0));
    } else {
      control->SetWindowText(text);
    }
    return control;
  }
  if (IsClass(item.windowClass, "EDIT")) {
    auto* control = new QLineEdit(ToQString(text), &parent);
    if (item.style & ES_PASSWORD) control->setEchoMode(QLineEdit::Password);
    return control;
  }
  if (IsClass(item.windowClass, "LISTBOX")) return new QListWidget(&parent);
  if (IsClass(item.windowClass, "COMBOBOX")) return new QComboBox(&parent);
  if (IsClass(item.windowClass, "BUTTON")) {
    // The low four bits hold one button kind as a number, not as separate flags, so they are
    // compared whole.
    switch (item.style & 0xF) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
        return new QCheckBox(ToQString(text), &parent);
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return new QRadioButton(ToQString(text), &parent);
      case BS_GROUPBOX:
        return new QGroupBox(ToQString(text), &parent);
      default:
        break;
    }
    auto* control = new CButton(&parent);
    control->setText(ToQString(text));
    // Qt turns auto-default on for push buttons in a dialog, which would let Enter press one the
    // template did not mark. With it off, only BS_DEFPUSHBUTTON makes a default button.
    control->setAutoDefault(false);
    control->setDefault((item.style & 0xF) == BS_DEFPUSHBUTTON);
    return control;
  }
  if (IsClass(item.windowClass, "msctls_trackbar32")) {
    auto* control = new QSlider(Qt::Horizontal, &parent);
    control->setTickPosition((item.style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
    return control;
  }
  if (IsClass(item.windowClass, "msctls_progress32")) {
    auto* control = new QProgressBar(&parent);
    control->setTextVisible(false);
    control->setRange(0, 100);
    control->setValue(0);
    return control;
  }
  return nullptr;
}

}  // namespace

QFont DialogTemplateFont(const DialogTemplate& dialogTemplate) {
  const char* face = dialogTemplate.face != nullptr ? dialogTemplate.face : "";
  const bool dialogFace = mfc::CompareNoCase(face, "MS Sans Serif") == 0 ||
                          mfc::CompareNoCase(face, "MS Shell Dlg") == 0 || mfc::CompareNoCase(face, "MS Shell Dlg 2") == 0;
  if (dialogFace && dialogTemplate.pointSize == 8) return DialogFont();
  LOGFONT logFont;
  // A negative height asks for the character height without internal leading. 8 points give 8 * 96
  // / 72 = 10.67, so -11; 10 points give -13.
  logFont.lfHeight = -MulDiv(dialogTemplate.pointSize, 96, 72);
  SetFaceName(logFont, face);
  return ToQFont(logFont);
}

CSize BuildDialogItems(QWidget& window, const DialogTemplate& dialogTemplate,
                       const std::function<void(UINT)>& buttonClicked, DialogItemPlacement placement) {
  const QFont font = DialogTemplateFont(dialogTemplate);
  window.setFont(font);
  const CDialogUnits units(font);
  const CSize client = units.ToPixels(CSize(dialogTemplate.cx, dialogTemplate.cy));
  // Owned by the window.
  CTemplateLayout* layout =
      placement == DialogItemPlacement::kFitContent ? new CTemplateLayout(window, ToQSize(client)) : nullptr;
  // The items' order is the order of creation, which Qt takes for the tab order and for stacking
  // siblings, so reordering a table changes both.
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    QWidget* control = MakeControl(window, item);
    if (control == nullptr) continue;
    SetControlId(*control, item.id);
    // The edges are converted, not the size, so controls that touch in dialog units touch in
    // pixels. With a base width of 6, x 1 and cx 1 give edges 2 and 3, a width of 1, where cx
    // alone would round to 2.
    const QRect place = ToQRect(units.ToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy)));
    control->setGeometry(place);
    // An explicit false keeps the control hidden when the window is shown later; true lets it
    // appear together with the window.
    control->setVisible((item.style & WS_VISIBLE) != 0);
    if (layout != nullptr) layout->AddControl(*control, place);
    if (auto* button = qobject_cast<QAbstractButton*>(control); button != nullptr && buttonClicked) {
      const UINT id = item.id;
      // The function and the id are copied into the connection, as both references end before a
      // click can come. The window as context ends the connection with it.
      QObject::connect(button, &QAbstractButton::clicked, &window, [buttonClicked, id] { buttonClicked(id); });
    }
  }
  return client;
}
