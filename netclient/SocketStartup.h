#pragma once
// The process-wide start-up record of the socket layer. POSIX sockets need
// no start-up call, so the record is filled once with fixed values of ours:
// started, version 2.2, "No Error".

#include "mfc/MfcTypes.h"

namespace corvane {

struct SocketStartupRecord {
  bool started = false;
  int versionMajor = 0;
  int versionMinor = 0;
  CString description;
  CString statusText;
};

// The record, filled on the first call.
const SocketStartupRecord& StartSockets();

// The status text of a start-up result: 0 "No Error", 10014, 10036, 10067,
// 10091 and 10092 their own texts, any other "Winsock failed to start".
CString StartupStatusText(int result);

}  // namespace corvane
