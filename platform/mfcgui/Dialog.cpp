// Dialogs built from templates: creation, ending, buttons.

#include "mfcgui/Dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

// Only stores the template id; the controls do not exist until Create or DoModal calls Build.
CDialog::CDialog(UINT templateId, QWidget* parent) : QDialog(parent), m_nIDTemplate(templateId) {}

CDialog::~CDialog() = default;

// Builds once per object: template_ doubles as the built mark, so a second DoModal, or one after
// Create, returns -1. An unknown id fails before anything is changed.
bool CDialog::Build(UINT templateId) {
  if (template_ != nullptr) return false;
  const DialogTemplate* dialogTemplate = CDialogTemplates::Find(templateId);
  if (dialogTemplate == nullptr) return false;
  template_ = dialogTemplate;
  m_nIDTemplate = templateId;
  const CSize client = BuildDialogItems(*this, *dialogTemplate, [this](UINT id) { OnButtonClicked(id); });
  setWindowTitle(ToQString(dialogTemplate->caption));
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (dialogTemplate->style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  if (dialogTemplate->style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  // Replaces the whole set of flags, and Qt hides a visible widget when they change, so this comes
  // before any show().
  setWindowFlags(flags);
  resize(ToQSize(client));
  if (!(dialogTemplate->style & WS_THICKFRAME)) setFixedSize(ToQSize(client));
  setSizeGripEnabled((dialogTemplate->style & WS_THICKFRAME) != 0);
  return true;
}

bool CDialog::Create(UINT templateId, QWidget* parent) {
  // The flags are passed along because setParent without them would turn the dialog into an
  // embedded child widget.
  if (parent != nullptr && parent != parentWidget()) setParent(parent, windowFlags());
  if (!Build(templateId)) return false;
  OnInitDialog();
  if (template_->style & WS_VISIBLE) show();
  return true;
}

int CDialog::DoModal() {
  if (!Build(m_nIDTemplate)) return -1;
  // Cleared before OnInitDialog, which may call EndDialog; exec() after that would open the dialog
  // regardless.
  ended_ = false;
  OnInitDialog();
  // A dialog its initialisation ended does not run.
  if (ended_) return result();
  return exec();
}

void CDialog::EndDialog(int result) {
  ended_ = true;
  done(result);
}

void CDialog::OnButtonClicked(UINT id) {
  if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    OnCancel();
  } else {
    ExecuteCommand(id);
  }
}

void CDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the number pad carries KeypadModifier, so that one is ignored while Ctrl, Shift or
  // Alt still rule the key out.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // A default button takes Enter itself; without one Enter is OK, as it was
    // for every dialog of the platform.
    bool hasDefault = false;
    for (const QPushButton* button : findChildren<QPushButton*>()) {
      // A hidden or disabled default button does not count, so Enter then means OK.
      if (button->isDefault() && button->isVisible() && button->isEnabled()) hasDefault = true;
    }
    if (!hasDefault) {
      OnOK();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

QWidget* CDialog::GetDlgItem(UINT id) const { return FindControl(*this, id); }

// Includes the title bar and borders, unlike the client rectangle.
CRect CDialog::GetDialogWindowRect() const { return FromQRect(frameGeometry()); }

CRect CDialog::GetDialogClientRect() const { return GetClientRect(*this); }
