// The G-code viewer program: glimrow [file].

#include <QApplication>
#include <cstdio>
#include <string>

#include "kabrin/FileHelpers.h"
#include "kabrin/RuntimeFolder.h"
#include "mfcgui/DisplayCheck.h"
#include "viewer/app/GlimrowApp.h"

int main(int argc, char** argv) {
  // The data root before anything is made below it, owner-only: what is
  // kept there names customers. Where the root cannot be made, what writes
  // below it reports the failure.
  CreateDataRoot();
  // A runtime folder of the program's own where none is set (a plain root
  // shell has none): Qt would warn at every start.
  const kabrin::CRuntimeFolder runtimeFolder;
  // Qt would end the program on its own without a display to connect to.
  CDisplayCheck display(argc, argv);
  if (const std::string& missing = display.Missing(); !missing.empty()) {
    std::fprintf(stderr,
                 "glimrow: there is no display to show the viewer on (%s).\n"
                 "Start it on a desktop, or give it a virtual display, for example:\n"
                 "  xvfb-run -a %s [file.nc]\n",
                 missing.c_str(), argv[0]);
    return 1;
  }
  QApplication application(argc, argv);
  display.Release();
  glimrow::CGlimrowApp app;
  if (!app.InitInstance(argc, argv)) return 1;
  return QApplication::exec();
}
