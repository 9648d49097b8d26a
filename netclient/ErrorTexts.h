#pragma once
// The library's error-text helpers for its event-driven and file-transfer
// paths: the system's text of an error number, and the messages a window
// would show, which go through the notifier (the library shows none).

#include "mfc/MfcTypes.h"

namespace corvane {

// Message styles: 16 error, 48 warning, 64 information.
inline constexpr unsigned kStyleError = 16;
inline constexpr unsigned kStyleWarning = 48;
inline constexpr unsigned kStyleInformation = 64;

// The system's text of the error number (errno), never empty.
CString SystemErrorText(int error);
// Reports the text with the severity its style names (an unknown style is
// information).
void ShowLibraryMessage(const CString& text, unsigned style);
// "Error during data transfer with Server: <error>" as an error.
void ReportDataTransferError(int error);

}  // namespace corvane
