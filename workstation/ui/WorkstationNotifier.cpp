// Library reports shown as the workstation's message boxes.

#include "workstation/ui/WorkstationNotifier.h"

#include <QGuiApplication>
#include <QThread>

#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"

CWorkstationNotifier::CWorkstationNotifier() = default;

UINT CWorkstationNotifier::StyleOf(Severity severity) {
  switch (severity) {
    case NOTIFY_ERROR:
      return MB_OK | MB_ICONERROR;
    case NOTIFY_WARNING:
      return MB_OK | MB_ICONWARNING;
    // Information, and also any severity not named above.
    default:
      return MB_OK | MB_ICONINFORMATION;
  }
}

void CWorkstationNotifier::Notify(Severity severity, const CString& text) { NotifyUnder(severity, CString(), text); }

void CWorkstationNotifier::NotifyUnder(Severity severity, const CString& caption, const CString& text) {
  // thread() is the thread this object belongs to, the one it was made on.
  if (QThread::currentThread() == thread()) {
    Show(severity, caption, text);
    return;
  }
  // The lambda holds copies of both strings, since the caller's may be gone when it runs. With
  // this object as the context, Qt drops a report still queued when the notifier is destroyed.
  QMetaObject::invokeMethod(
      this, [this, severity, caption, text] { Show(severity, caption, text); }, Qt::QueuedConnection);
}

void CWorkstationNotifier::Show(Severity severity, const CString& caption, const CString& text) {
  const CString title = caption.empty() ? FromQString(QGuiApplication::applicationDisplayName()) : caption;
  MessageBox(nullptr, text, title, StyleOf(severity));
}

// notifier_ is declared before previous_, so it is fully built when it is installed.
CWorkstationNotifierInstallation::CWorkstationNotifierInstallation() : previous_(CNotifier::Install(&notifier_)) {}

// Runs before notifier_ is destroyed. Nested installations must end in reverse order, or an older
// notifier would replace a newer one.
CWorkstationNotifierInstallation::~CWorkstationNotifierInstallation() { CNotifier::Install(previous_); }
