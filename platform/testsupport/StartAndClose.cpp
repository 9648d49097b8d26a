// start_and_close: starts a command on the X server of DISPLAY and closes
// every window its process shows as a window manager closes them (the
// tests' CloseWindowsUntilEnd), then reports the windows and how the
// process ended. For a run-road walk in continuous integration, where the
// command is a run script that execs the program, so the process started
// is the program.
//
//   start_and_close [--seconds N] [--wait-for-title TEXT] --output FILE --errors FILE
//                   -- command [argument...]
//
// The command's standard output goes to the output file, its standard error
// to the errors file, its standard input is /dev/null. Its windows are asked
// to close from the start on, or with a title to wait for from the moment
// a window whose title holds TEXT or a dialog (a message box) is shown,
// until it ends or N seconds (300 by default) have passed, when it is
// killed. The report on standard output, one "name=value" a line:
// "window=<title>" for each window shown, in the order first seen (its
// title as last seen, UTF-8, control characters as spaces), then
// "exit=<code>" or "signal=<number>". Exit code 0 when the report was
// written, 2 when the command line is wrong or the command could not be
// started.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/ProgramWindows.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: start_and_close [--seconds N] [--wait-for-title TEXT] --output FILE --errors FILE -- "
               "command [argument...]\n");
  return 2;
}

// A title on one line of the report.
std::string OnOneLine(std::string title) {
  for (char& c : title) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return title;
}

}  // namespace

int main(int argc, char** argv) {
  long seconds = 300;
  std::string output;
  std::string errors;
  std::string waitForTitle;
  int first = argc;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--") {
      first = i + 1;
      break;
    }
    if (i + 1 >= argc) return Usage();
    if (argument == "--seconds") {
      char* end = nullptr;
      seconds = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || seconds <= 0) return Usage();
    } else if (argument == "--output") {
      output = argv[++i];
    } else if (argument == "--errors") {
      errors = argv[++i];
    } else if (argument == "--wait-for-title") {
      waitForTitle = argv[++i];
      if (waitForTitle.empty()) return Usage();
    } else {
      return Usage();
    }
  }
  if (first >= argc || output.empty() || errors.empty()) return Usage();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int started = posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    std::fprintf(stderr, "start_and_close: cannot start %s\n", argv[first]);
    return 2;
  }

  const std::vector<testsupport::ShownWindow> windows =
      testsupport::CloseWindowsUntilEnd(pid, std::chrono::seconds(seconds), waitForTitle);
  int status = 0;
  pid_t ended = -1;
  do {
    ended = waitpid(pid, &status, 0);
  } while (ended < 0 && errno == EINTR);
  if (ended != pid) {
    std::fprintf(stderr, "start_and_close: the process %d cannot be waited for\n", static_cast<int>(pid));
    return 2;
  }
  for (const testsupport::ShownWindow& window : windows) std::printf("window=%s\n", OnOneLine(window.title).c_str());
  if (WIFEXITED(status)) {
    std::printf("exit=%d\n", WEXITSTATUS(status));
  } else {
    std::printf("signal=%d\n", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  return 0;
}
