#pragma once
// Where the libraries report what a window would have shown: they never show
// one themselves. The workstation installs its notifier once at start-up;
// until then, and when none is installed, messages go to the standard error
// stream.

#include "mfc/MfcTypes.h"

class CNotifier {
 public:
  enum Severity { NOTIFY_INFO, NOTIFY_WARNING, NOTIFY_ERROR };

  virtual ~CNotifier() = default;
  virtual void Notify(Severity severity, const CString& text) = 0;
  // A report whose window takes the caption given; a notifier that shows no
  // caption takes the text alone.
  virtual void NotifyUnder(Severity severity, const CString& /*caption*/, const CString& text) {
    Notify(severity, text);
  }

  // Installs the process-wide notifier (not owned; null restores the default)
  // and hands back the one installed before.
  static CNotifier* Install(CNotifier* notifier);
  // Sends the message to the installed notifier.
  static void Report(Severity severity, const CString& text);
  // The same under a caption of the report's own.
  static void Report(Severity severity, const CString& text, const CString& caption);

 protected:
  CNotifier() = default;
};
