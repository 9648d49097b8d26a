// Runs the exit probe in a process of its own and reads what it saw while
// the process ended: the library's singletons are made on first use and
// destroyed in the reverse order of their creation, the ISAM library last.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kabrin/PathMap.h"
#include "testsupport/TempDataRoot.h"

namespace {

// Returns the probe's output, one entry per line without its line end. A pipe that cannot be
// opened gives an empty list, which fails the caller's comparison. The probe inherits this
// process's environment and takes its data root from there.
std::vector<std::string> RunProbe(const std::string& mode) {
  const std::string command = std::string(LEDGRIN_EXIT_PROBE) + " " + mode;
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<std::string> lines;
  if (pipe == nullptr) return lines;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back(text);
  }
  // Reading to the end of the output first also collects what the exit handlers print. A status of
  // 0 rules out an unknown mode, for which the probe returns 2.
  EXPECT_EQ(pclose(pipe), 0) << mode;
  return lines;
}

class LibraryExitTest : public ::testing::Test {
 protected:
  // The probe does not create the configuration folder itself.
  void SetUp() override { std::filesystem::create_directories(kabrin::MapPath("c:\\dudevize\\data\\")); }
  testsupport::TempDataRoot root_;
};

// Each "after" line is printed just before the object it names is destroyed, because its handler
// was registered right after that object was made. So the first one still sees both pairs open,
// the next sees the log closed, and the third sees both closed.
TEST_F(LibraryExitTest, SingletonsEndInReverseOrderOfCreationAndTheLibraryLast) {
  const std::vector<std::string> expected = {
      "before: log-file=0 preform-file=0",
      "config=c:\\dudevize\\data\\",
      "preform table: same=1 records=1 application SKU=81",
      "foot flags: same=1 states=10",
      "created: log-file=1 preform-file=1",
      "after the transfer log: log=open preform=open",
      "after the preform table: log=closed preform=open",
      "after the settings: log=closed preform=closed isam=running",
      "settings destroyed: log=closed preform=closed isam=running",
      "at last: isam=stopped log-file=1 preform-file=1",
  };
  EXPECT_EQ(RunProbe("all"), expected);
}

// The log asks for the settings while it is being made, so they are complete before it and end
// after it. No preform pair exists in this mode, hence an error instead of "open" or "closed".
TEST_F(LibraryExitTest, TheTransferLogEndsBeforeTheSettingsItAskedFor) {
  const std::vector<std::string> expected = {
      "before: log-file=0 preform-file=0",
      "created: log-file=1 preform-file=0",
      "after the transfer log: log=open preform=error 12",
      "settings destroyed: log=closed preform=error 12 isam=running",
      "at last: isam=stopped log-file=1 preform-file=0",
  };
  EXPECT_EQ(RunProbe("log-first"), expected);
}

// Looking at a pair must not create it: both files are still absent at the end.
TEST_F(LibraryExitTest, UnaskedSingletonsAreNeverMade) {
  const std::vector<std::string> expected = {
      "before: log-file=0 preform-file=0",
      "created: log-file=0 preform-file=0",
      "settings destroyed: log=error 12 preform=error 12 isam=running",
      "at last: isam=stopped log-file=0 preform-file=0",
  };
  EXPECT_EQ(RunProbe("settings"), expected);
}

}  // namespace
