// The workstation program as the operator starts it: separate processes on
// a data root of the test's own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/ProgramWindows.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/windowservices/WindowSearch.h"

namespace {

// A started program: its process and the file its standard output and
// error go to.
struct Program {
  pid_t pid = -1;
  std::string errors;
};

Program Start(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
              const std::string& errorFile) {
  std::vector<std::string> texts{TESSARAN_PROGRAM};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> pairs;
  for (const auto& [name, value] : environment) pairs.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& pair : pairs) envp.push_back(pair.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 2, 1);
  Program program;
  program.errors = errorFile;
  if (posix_spawn(&program.pid, TESSARAN_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) program.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return program;
}

// The exit code, or -1 when the process did not end by itself within the time.
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a program on the root needs besides its display; the sanitizer
// build carries its own options and leak suppressions.
std::map<std::string, std::string> BaseEnvironment(const testsupport::TempDataRoot& root) {
  return {{"ZV_DATA_ROOT", root.Path()},
          {"HOME", root.Path()},
          {"PATH", "/usr/bin:/bin"},
          {"XDG_RUNTIME_DIR", root.Path()}};
}

// The test's X server (with its authority file) for a program's environment.
void AddLiveDisplay(std::map<std::string, std::string>& environment) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr) << "the test runs under xvfb-run";
  environment["DISPLAY"] = display;
  if (const char* authority = std::getenv("XAUTHORITY")) environment["XAUTHORITY"] = authority;
}

// No display, one no X server answers at, a screen the server does not
// have, or a display or platform named by Qt's own arguments that cannot
// be reached (Qt would abort): the program says so in its own words and
// ends with 1.
TEST(Program, WithoutADisplayItSaysHowToGiveItOne) {
  testsupport::TempDataRoot root;
  const std::string closed = testsupport::ClosedDisplay();
  std::map<std::string, std::string> live;
  AddLiveDisplay(live);
  const std::string server = live["DISPLAY"].substr(0, live["DISPLAY"].find('.'));
  const auto with = [&live](std::map<std::string, std::string> environment) {
    if (live.count("XAUTHORITY") != 0) environment["XAUTHORITY"] = live["XAUTHORITY"];
    return environment;
  };
  const struct {
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {{}, {}, "(DISPLAY is not set)."},
      {{{"DISPLAY", closed}}, {}, "(no X server answers at DISPLAY \"" + closed + "\")."},
      {with({{"DISPLAY", server + ".5"}}), {}, "(the X server at DISPLAY \"" + server + ".5\" has no screen 5)."},
      {with({{"DISPLAY", server}}), {"-display", closed}, "(no X server answers at -display \"" + closed + "\")."},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, "(DISPLAY is not set)."},
  };
  for (const auto& [environment, arguments, reason] : cases) {
    std::map<std::string, std::string> full = BaseEnvironment(root);
    full.insert(environment.begin(), environment.end());
    std::vector<std::string> all{"-localdb"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const Program program = Start(all, full, root.Path() + "/errors.txt");
    ASSERT_NE(program.pid, -1);
    EXPECT_EQ(WaitForExit(program.pid, std::chrono::seconds(60)), 1) << reason;
    const std::string errors = Read(program.errors);
    EXPECT_EQ(errors.rfind("tessaran: there is no display to show the workstation on " + reason + "\n", 0), 0u)
        << errors;
    EXPECT_NE(errors.find("xvfb-run -a"), std::string::npos) << errors;
  }
}

// Started on the X server of the test and closed from the title bars of
// what it shows: no word on either stream, exit 0 (in the sanitizer build
// too, with its leak check at exit, and without the options and
// suppressions of the test's environment). A first start asks for a running
// workstation before it listens itself: nobody answers, quietly. The data
// root, missing before, is made owner-only whatever the umask. As from a
// plain root shell, without a runtime folder, the program makes its own
// below the data root, owner-only.
TEST(Program, StartsAndClosesWithoutAWord) {
  const mode_t umaskBefore = umask(022);
  for (const bool runtimeFolderSet : {true, false}) {
    testsupport::TempDataRoot root;
    auto environment = BaseEnvironment(root);
    const std::string dataRoot = root.Path() + "/data";
    environment["ZV_DATA_ROOT"] = dataRoot;
    if (!runtimeFolderSet) environment.erase("XDG_RUNTIME_DIR");
    AddLiveDisplay(environment);
    const Program program = Start({"-localdb"}, environment, root.Path() + "/output.txt");
    ASSERT_NE(program.pid, -1);
    // The frame alone, titled with the product's name and the local
    // database it reads: no message at start.
    EXPECT_EQ(testsupport::Titles(testsupport::CloseWindowsUntilEnd(program.pid, std::chrono::seconds(120))),
              std::vector<std::string>{"Velku CAM v. 12.9.7 Local Database c:\\zoruvavu\\data\\"});
    EXPECT_EQ(WaitForExit(program.pid, std::chrono::seconds(60)), 0) << Read(program.errors);
    EXPECT_EQ(Read(program.errors), "") << "runtime folder set: " << runtimeFolderSet;
    struct stat folder {};
    EXPECT_EQ(lstat(dataRoot.c_str(), &folder), 0) << "runtime folder set: " << runtimeFolderSet;
    EXPECT_EQ(folder.st_mode & 07777, 0700u) << "data root; runtime folder set: " << runtimeFolderSet;
    const bool made = lstat((dataRoot + "/runtime").c_str(), &folder) == 0;
    EXPECT_EQ(made, !runtimeFolderSet);
    if (made) {
      EXPECT_EQ(folder.st_mode & 07777, 0700u);
    }
  }
  umask(umaskBefore);
}

TEST(Program, ASecondStartOnTheSameDataRootRaisesTheFirstAndEnds) {
  testsupport::TempDataRoot root;
  auto environment = BaseEnvironment(root);
  environment["QT_QPA_PLATFORM"] = "offscreen";
  const Program first = Start({"-localdb"}, environment, root.Path() + "/first.txt");
  ASSERT_NE(first.pid, -1);
  // The first is up once its activation channel answers.
  const UINT show = RegisterWindowMessage("ZORUVAVU_REG_WM_SHOW");
  bool up = false;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
       !up && std::chrono::steady_clock::now() < deadline;) {
    up = CWndSearcher(nullptr, show).Find() != nullptr;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(waitpid(first.pid, nullptr, WNOHANG), 0) << Read(first.errors);
  }
  ASSERT_TRUE(up) << Read(first.errors);

  const Program second = Start({"-localdb"}, environment, root.Path() + "/second.txt");
  ASSERT_NE(second.pid, -1);
  EXPECT_EQ(WaitForExit(second.pid, std::chrono::seconds(60)), 0) << Read(second.errors);
  EXPECT_EQ(waitpid(first.pid, nullptr, WNOHANG), 0);  // the first runs on
  EXPECT_NE(CWndSearcher(nullptr, show).Find(), nullptr);

  // Another data root is another workstation.
  {
    testsupport::TempDataRoot other;
    EXPECT_EQ(CWndSearcher(nullptr, show).Find(), nullptr);
  }
  kill(first.pid, SIGTERM);
  waitpid(first.pid, nullptr, 0);
}

}  // namespace

// The window search waits in an event loop of its own: the tests run inside
// a core application.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
