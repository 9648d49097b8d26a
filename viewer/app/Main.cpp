// The G-code viewer program: glimrow [file].

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "viewer/app/GlimrowApp.h"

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
                 "glimrow: there is no display to show the viewer on (DISPLAY is not set).\n"
                 "Start it on a desktop, or give it a virtual display, for example:\n"
                 "  xvfb-run -a %s [file.nc]\n",
                 argv[0]);
    return 1;
  }
  QApplication application(argc, argv);
  glimrow::CGlimrowApp app;
  if (!app.InitInstance(argc, argv)) return 1;
  return QApplication::exec();
}
