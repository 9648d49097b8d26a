#pragma once
// The one QApplication of the benchmarks that need one, on the offscreen
// platform unless another is set; made at the first call, kept until exit.

#include <QApplication>

#include <cstdlib>

namespace bench {

inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "benchmarks";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);  // lives until exit
  }();
  return *app;
}

}  // namespace bench
