// Error texts and messages of the client library.

#include "netclient/ErrorTexts.h"

#include <cstring>

#include "mfc/StringFormat.h"
#include "recorddb/Notifier.h"

namespace corvane {

CString SystemErrorText(int error) {
  char text[256] = {};
  // The GNU strerror_r answers a text that may or may not be the buffer.
  const char* message = strerror_r(error, text, sizeof text);
  if (message == nullptr || *message == '\0') return mfc::FormatString("Error %d", error);
  return message;
}

void ShowLibraryMessage(const CString& text, unsigned style) {
  CNotifier::Severity severity = CNotifier::NOTIFY_INFO;
  if (style == kStyleError) severity = CNotifier::NOTIFY_ERROR;
  if (style == kStyleWarning) severity = CNotifier::NOTIFY_WARNING;
  CNotifier::Report(severity, text);
}

void ReportDataTransferError(int error) {
  ShowLibraryMessage(mfc::FormatString("Error during data transfer with Server: %d", error), kStyleError);
}

}  // namespace corvane
