/*
 * Checks the named locks, the hand-over wait and the start of a new program, using real files and
 * processes. Every test sets up its own temporary data root, so its locks do not meet those of a
 * running workstation. Where two processes take part, the test first waits for a sign from the
 * child, a byte in a pipe or a file, and only then goes on. The process tests run a probe program
 * that gets its output path through the environment and writes what it saw as lines of text.
 */
#include "workstation/startup/NamedLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/TempDataRoot.h"
#include "workstation/startup/ProcessStart.h"

namespace {

using Result = CNamedLock::Result;

// Two objects in one process compete just as two processes would, since each opens the lock file
// itself. The second gets the lock only after the first has closed.
TEST(NamedLock, OneHolderPerNameAndDataRoot) {
  testsupport::TempDataRoot root;
  CNamedLock first(CNamedLock::kSingleInstance);
  CNamedLock second(CNamedLock::kSingleInstance);
  CNamedLock other(CNamedLock::kHandOver);
  EXPECT_EQ(first.Create(), Result::kTaken);
  EXPECT_EQ(first.Create(), Result::kTaken);  // a holder asking again
  EXPECT_EQ(second.Create(), Result::kHeldElsewhere);
  EXPECT_EQ(other.Create(), Result::kTaken);
  EXPECT_EQ(CNamedLock::PathOf(CNamedLock::kSingleInstance),
            root.Path() + "/run/{C0F409D8-4E23-44CF-B4E2-29F2701D0EE3}.lock");
  // The run folder must be open to its owner alone, mode 0700.
  EXPECT_EQ(std::filesystem::status(root.Path() + "/run").permissions(), std::filesystem::perms::owner_all);

  {
    testsupport::TempDataRoot elsewhere;  // another data root: its own locks
    CNamedLock there(CNamedLock::kSingleInstance);
    EXPECT_EQ(there.Create(), Result::kTaken);
  }

  first.Close();
  EXPECT_EQ(second.Create(), Result::kTaken);
}

// The child takes the lock and is killed while holding it, so no destructor runs; only the system
// can free the lock.
TEST(NamedLock, AHolderThatDiedHoldsNothing) {
  testsupport::TempDataRoot root;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_NE(holder, -1);
  if (holder == 0) {
    CNamedLock lock(CNamedLock::kSingleInstance);
    const char taken = lock.Create() == Result::kTaken ? 'y' : 'n';
    if (write(ready[1], &taken, 1) != 1) _exit(1);
    // The child must not return into the test framework, so it sleeps here until the kill.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, a child that dies without writing makes the
  // read below return 0 instead of blocking for ever.
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  ASSERT_EQ(taken, 'y');

  CNamedLock lock(CNamedLock::kSingleInstance);
  EXPECT_EQ(lock.Create(), Result::kHeldElsewhere);
  kill(holder, SIGKILL);
  // Once the child has been reaped its descriptors are closed; without this wait the next Create
  // could still find the lock held.
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  EXPECT_EQ(lock.Create(), Result::kTaken);
}

TEST(HandOver, WaitsWhileARestartingHolderHasTheLock) {
  testsupport::TempDataRoot root;
  std::vector<int> pauses;
  // A free lock is found at the first try, so the pause function is not called.
  EXPECT_EQ(WaitForHandOver([&](int ms) { pauses.push_back(ms); }), 1);
  EXPECT_TRUE(pauses.empty());

  auto holder = std::make_unique<CNamedLock>(CNamedLock::kHandOver);
  ASSERT_EQ(holder->Create(), Result::kTaken);
  // Held throughout, the lock costs all 25 tries, with a pause of 200 after each, the last one
  // included.
  EXPECT_EQ(WaitForHandOver([&](int ms) { pauses.push_back(ms); }), 25);  // then the start goes on anyway
  EXPECT_EQ(pauses, std::vector<int>(25, 200));

  // The holder ends during the third pause: the fourth try finds it gone.
  pauses.clear();
  EXPECT_EQ(WaitForHandOver([&](int ms) {
              pauses.push_back(ms);
              // Tries 1 to 3 fail; the holder goes in the pause after the third, so the answer is
              // 4.
              if (pauses.size() == 3) holder.reset();
            }),
            4);
  // The waiting start never keeps the lock.
  CNamedLock after(CNamedLock::kHandOver);
  EXPECT_EQ(after.Create(), Result::kTaken);
}

// The probe's output file, line by line.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Answers the exit code, or -1 when the wait fails or the child was ended by a signal; real exit
// codes are never negative.
int WaitForExit(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessStart, ArgumentsArriveWholeAndNoDescriptorIsInherited) {
  testsupport::TempDataRoot root;
  const std::string out = root.Path() + "/probe.txt";
  setenv("ZV_PROBE_OUT", out.c_str(), 1);
  // The environment is shared by the whole test process, so the hand-over variable is cleared to
  // keep this probe from taking that path.
  unsetenv("ZV_PROBE_HANDOVER");

  CNamedLock instance(CNamedLock::kSingleInstance);  // a held lock must not reach the new process
  ASSERT_EQ(instance.Create(), Result::kTaken);
  // Blanks, great length and a closing backslash are what quoting or a fixed buffer would spoil.
  const std::string longFolder = "-startdb=c:\\Lab Data\\" + std::string(280, 'x') + "\\";
  pid_t child = 0;
  ASSERT_TRUE(StartProgram(ZV_RESTART_PROBE, {longFolder, "-localdb", "-boundarymap=e:\\my maps\\"}, &child));
  ASSERT_EQ(WaitForExit(child), 0);
  // One line per argument in the order given, then the count of inherited descriptors: 0, although
  // this process holds the lock file open.
  const std::vector<std::string> expected{"arg " + longFolder, "arg -localdb", "arg -boundarymap=e:\\my maps\\",
                                          "descriptors 0"};
  EXPECT_EQ(Lines(out), expected);

  // A program that does not exist and an empty name must both be reported to the caller as a
  // failed start.
  EXPECT_FALSE(StartProgram((root.Path() + "/no-such-program").c_str(), {}));
  EXPECT_FALSE(StartProgram("", {}));
}

TEST(ProcessStart, TheNewInstanceWaitsUntilTheRestartingOneHasEnded) {
  testsupport::TempDataRoot root;
  const std::string out = root.Path() + "/probe.txt";
  const std::string waiting = root.Path() + "/waiting";
  setenv("ZV_PROBE_OUT", out.c_str(), 1);
  setenv("ZV_PROBE_HANDOVER", waiting.c_str(), 1);

  auto handOver = std::make_unique<CNamedLock>(CNamedLock::kHandOver);  // as a restart holds it
  ASSERT_EQ(handOver->Create(), Result::kTaken);
  pid_t child = 0;
  ASSERT_TRUE(StartProgram(ZV_RESTART_PROBE, {"-localdb"}, &child));
  // The probe tells when its first try found the lock held.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Releasing the lock before the probe's first try would let that try succeed and prove nothing.
  // The deadline keeps a probe that never reports from hanging the test.
  while (!std::filesystem::exists(waiting) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(waiting));
  handOver.reset();  // the restarting instance ends
  ASSERT_EQ(WaitForExit(child), 0);
  unsetenv("ZV_PROBE_HANDOVER");

  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "arg -localdb");
  // The third line ends in the number of tries; the part after its first blank is read as that
  // number.
  const int tries = std::stoi(lines[2].substr(lines[2].find(' ') + 1));
  // The first try is known to have failed, so at least 2 were made; fewer than 25 shows that the
  // probe found the lock free and did not just run out of tries.
  EXPECT_GE(tries, 2);
  EXPECT_LT(tries, 25);
}

}  // namespace
