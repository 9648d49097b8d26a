#include "testsupport/ProgramWindows.h"

#include <filesystem>

namespace testsupport {

std::string ClosedDisplay() {
  // X servers started here (xvfb-run -a counts up from 99) leave a lock
  // file and a socket under /tmp; far above them nobody is expected.
  for (int number = 4000;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X" + n + "-lock") && !std::filesystem::exists("/tmp/.X11-unix/X" + n)) {
      return ":" + n;
    }
  }
}

}  // namespace testsupport
