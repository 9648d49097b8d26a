// The workstation program.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "workstation/shell/TessaranApp.h"

namespace {

bool HasValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
  // Qt would end the program on its own without a display to connect to.
  if (!HasValue("QT_QPA_PLATFORM") && !HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "tessaran: there is no display to show the workstation on (DISPLAY is not set).\n"
                 "Start it on a desktop, or give it a virtual display, for example:\n"
                 "  xvfb-run -a %s -localdb\n",
                 argv[0]);
    return 1;
  }
  QApplication application(argc, argv);
  CTessaranApp app;
  if (!app.InitInstance(argc, argv)) return 0;
  const int result = QApplication::exec();
  app.ExitInstance();
  return result;
}
