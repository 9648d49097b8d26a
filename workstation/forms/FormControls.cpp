// Form controls from templates, with their notifications.

#include "workstation/forms/FormControls.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>

#include "mfcgui/DialogTemplate.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"

namespace forms {

// Ids are read once here, so the controls must exist and carry them already. Each connection holds
// its own copy of notify and ends with the window.
void ConnectEditAndListNotifications(QWidget& window, const ControlNotify& notify) {
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
    const UINT id = GetControlId(*edit);
    QObject::connect(edit, &QLineEdit::textChanged, &window,
                     [notify, id] { notify(id, ControlNotification::kTextChanged); });
  }
  for (QComboBox* list : window.findChildren<QComboBox*>()) {
    const UINT id = GetControlId(*list);
    // "activated" comes only from the user's choice, never from the program.
    QObject::connect(list, &QComboBox::activated, &window,
                     [notify, id] { notify(id, ControlNotification::kSelectionChanged); });
  }
}

bool BuildFormControls(QWidget& form, UINT templateId, const ControlNotify& notify) {
  const DialogTemplate* dialogTemplate = CDialogTemplates::Find(templateId);
  // Leaves the form untouched when the template is unknown.
  if (dialogTemplate == nullptr) return false;
  const CSize size = BuildDialogItems(
      form, *dialogTemplate, [notify](UINT id) { notify(id, ControlNotification::kClicked); },
      DialogItemPlacement::kFitContent);
  for (QLineEdit* edit : form.findChildren<QLineEdit*>()) edit->setAlignment(Qt::AlignCenter);
  // Comes after the items are built, because findChildren sees only controls that exist.
  ConnectEditAndListNotifications(form, notify);
  // Takes the larger width and the larger height separately: a template of 300 x 200 with a hint
  // of 320 x 180 gives 320 x 200. It relies on the form having a layout by now.
  form.resize(ToQSize(size).expandedTo(form.layout()->sizeHint()));
  return true;
}

void EnableControl(QWidget& form, UINT id, bool enable) {
  if (QWidget* control = FindControl(form, id)) control->setEnabled(enable);
}

// A missing control counts as disabled.
bool IsControlEnabled(QWidget& form, UINT id) {
  QWidget* control = FindControl(form, id);
  return control != nullptr && control->isEnabled();
}

}  // namespace forms
