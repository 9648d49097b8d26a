/*
 * Routes messages to one process-wide notifier, or to standard error when none is installed. One
 * mutex covers both the pointer and the call made through it, so Install waits until a running
 * report has finished.
 */
#include "recorddb/Notifier.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& NotifierMutex() {
  static std::mutex mutex;
  return mutex;
}

CNotifier*& Installed() {
  static CNotifier* notifier = nullptr;
  return notifier;
}

void ToStandardError(CNotifier::Severity severity, const CString& text) {
  // Indexed by Severity, so the order must match the enum.
  static const char* const kNames[] = {"info", "warning", "error"};
  std::fprintf(stderr, "%s: %s\n", kNames[severity], text.c_str());
}

}  // namespace

CNotifier* CNotifier::Install(CNotifier* notifier) {
  std::lock_guard<std::mutex> hold(NotifierMutex());
  CNotifier* previous = Installed();
  Installed() = notifier;
  return previous;
}

void CNotifier::Report(Severity severity, const CString& text) {
  // The lock is not recursive and stays held during Notify, so a notifier must not call Report or
  // Install from there.
  std::lock_guard<std::mutex> hold(NotifierMutex());
  if (Installed() != nullptr) {
    Installed()->Notify(severity, text);
    return;
  }
  ToStandardError(severity, text);
}

void CNotifier::Report(Severity severity, const CString& text, const CString& caption) {
  std::lock_guard<std::mutex> hold(NotifierMutex());
  if (Installed() != nullptr) {
    Installed()->NotifyUnder(severity, caption, text);
    return;
  }
  ToStandardError(severity, text);
}
