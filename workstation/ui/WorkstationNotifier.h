#pragma once
// The workstation's notifier: what the libraries report through CNotifier
// (recorddb/Notifier.h) is shown as a message box, as the workstation shows
// its own messages: errors with the error icon (16), warnings with the
// warning icon (48), information with the information icon (64), under the
// report's own caption or else the application's title.
//
// A report made on the user-interface thread is shown at once (the call
// returns once the box is closed); one made on another thread (a job's
// worker) is shown on the user-interface thread when it next runs its event
// loop, and the worker goes on at once.

#include <QObject>

#include "mfcgui/Gdi.h"
#include "recorddb/Notifier.h"

class CWorkstationNotifier : public QObject, public CNotifier {
  Q_OBJECT

 public:
  // Made on the user-interface thread.
  CWorkstationNotifier();
  void Notify(Severity severity, const CString& text) override;
  void NotifyUnder(Severity severity, const CString& caption, const CString& text) override;

  static UINT StyleOf(Severity severity);

 private:
  // An empty caption stands for the application's title.
  void Show(Severity severity, const CString& caption, const CString& text);
};

// Installs a workstation notifier for as long as it lives and puts the one
// installed before back.
class CWorkstationNotifierInstallation {
 public:
  CWorkstationNotifierInstallation();
  ~CWorkstationNotifierInstallation();
  CWorkstationNotifierInstallation(const CWorkstationNotifierInstallation&) = delete;
  CWorkstationNotifierInstallation& operator=(const CWorkstationNotifierInstallation&) = delete;

 private:
  CWorkstationNotifier notifier_;
  CNotifier* previous_;
};
