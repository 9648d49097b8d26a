// The start-up record of the socket layer.

#include "netclient/SocketStartup.h"

namespace corvane {

// Fills one constant record on the first call and lends that same object to every later caller;
// the function-local static keeps the fill single even when threads race for it.
const SocketStartupRecord& StartSockets() {
  static const SocketStartupRecord record = [] {
    SocketStartupRecord r;
    r.started = true;
    r.versionMajor = 2;
    r.versionMinor = 2;
    r.description = "POSIX sockets";
    // Result 0 takes the first case below, so the text is "No Error".
    r.statusText = StartupStatusText(0);
    return r;
  }();
  return record;
}

CString StartupStatusText(int result) {
  switch (result) {
    case 0:
      return "No Error";
    case 10014:
      return "Invalid Winsock parameter";
    case 10036:
      return "Winsock 1.1 blocking call in progress";
    case 10067:
      return "Winsock task limit occurred";
    case 10091:
      return "Network not ready";
    case 10092:
      return "Winsock version not supported";
    default:
      return "Winsock failed to start";
  }
}

}  // namespace corvane
