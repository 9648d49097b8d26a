/*
 * Reads and sets the text and check state of a dialog's controls, whatever their widget class.
 * Each function looks the control up by id on every call and then tries the widget classes in
 * turn, the first cast that fits deciding which Qt property is used. Nothing is kept between
 * calls; the state lives in the widgets.
 */
#include "workstation/windowservices/DialogControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "mfcgui/QtText.h"
#include "mfcgui/Static.h"
#include "mfcgui/Window.h"

namespace {

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

}  // namespace

// Reads the same property SetText writes for each kind, so the two chains of casts must be kept in
// step when a kind is added.
CString GetText(QWidget& dialog, UINT controlId) {
  QWidget* control = FindControl(dialog, controlId);
  if (control == nullptr) return CString();
  if (auto* stat = qobject_cast<CStatic*>(control)) return stat->GetWindowText();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return FromQString(edit->text());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return FromQString(plain->toPlainText());
  if (auto* rich = qobject_cast<QTextEdit*>(control)) return FromQString(rich->toPlainText());
  // Covers check boxes, radio buttons and push buttons through their common base class.
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return FromQString(button->text());
  if (auto* label = qobject_cast<QLabel*>(control)) return FromQString(label->text());
  if (auto* combo = qobject_cast<QComboBox*>(control)) return FromQString(combo->currentText());
  if (auto* group = qobject_cast<QGroupBox*>(control)) return FromQString(group->title());
  return FromQString(control->windowTitle());
}

void SetText(QWidget& dialog, UINT controlId, const char* text) {
  QWidget* control = FindControl(dialog, controlId);
  if (control == nullptr) return;
  const QString value = ToQString(text);
  if (auto* stat = qobject_cast<CStatic*>(control)) {
    stat->SetWindowText(text == nullptr ? CString() : CString(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(value);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    plain->setPlainText(value);
  } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    rich->setPlainText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(value);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (combo->isEditable()) {
      combo->setEditText(value);
    } else {
      // An entry must match exactly, case included. For a text that is not in the list findText
      // gives -1, which clears the selection: "sport" does so in a list that holds only "SPORT".
      combo->setCurrentIndex(combo->findText(value));
    }
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(value);
  } else {
    control->setWindowTitle(value);
  }
}

bool IsChecked(QWidget& dialog, UINT controlId) {
  QWidget* control = FindControl(dialog, controlId);
  // Check boxes come before the general button case because Qt's isChecked is also true for a
  // partially checked box. A missing control passes both casts as null and ends as false.
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->checkState() == Qt::Checked;
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isCheckable() && button->isChecked();
  return false;
}

void SetCheck(QWidget& dialog, UINT controlId, int state) {
  QWidget* control = FindControl(dialog, controlId);
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    if (state == BST_INDETERMINATE) {
      // The box stays three-state after a later 0 or 1, so the user's clicks can then reach the
      // indeterminate state again.
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    } else {
      box->setCheckState(state == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // State 2 counts as unchecked here, since only a check box has a third state.
    if (button->isCheckable()) button->setChecked(state == BST_CHECKED);
  }
}
