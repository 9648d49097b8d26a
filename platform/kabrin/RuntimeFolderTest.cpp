#include "kabrin/RuntimeFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/TempDataRoot.h"
#include "testsupport/TemporaryRuntimeStart.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Variable() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  return value != nullptr ? value : "(unset)";
}

// A real folder of this user with no rights for anyone else.
bool IsPrivate(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 0777) == 0700;
}

// Without a runtime folder (or with an empty one) the program gets its own
// below the data root, made owner-only, and keeps it from start to start.
TEST(RuntimeFolder, WithoutOneTheProgramGetsAPrivateFolderBelowTheDataRoot) {
  for (const char* before : {static_cast<const char*>(nullptr), ""}) {
    testsupport::SavedVariable saved("XDG_RUNTIME_DIR");
    testsupport::TempDataRoot root;
    const std::string expected = root.Path() + "/runtime";
    for (int start = 0; start < 2; ++start) {
      // Each start begins in the shell's environment.
      if (before != nullptr) {
        setenv("XDG_RUNTIME_DIR", before, 1);
      } else {
        unsetenv("XDG_RUNTIME_DIR");
      }
      kabrin::CRuntimeFolder folder;
      EXPECT_EQ(folder.Path(), expected);
      EXPECT_EQ(Variable(), expected);
      EXPECT_TRUE(IsPrivate(expected));
      std::ofstream(expected + "/socket-" + std::to_string(start)) << "x";
    }
    // The folder stays with what the programs put there.
    EXPECT_TRUE(fs::exists(expected + "/socket-0"));
    EXPECT_TRUE(fs::exists(expected + "/socket-1"));
  }
}

TEST(RuntimeFolder, ASetRuntimeFolderIsLeftAsItIs) {
  testsupport::SavedVariable saved("XDG_RUNTIME_DIR");
  testsupport::TempDataRoot root;
  setenv("XDG_RUNTIME_DIR", "/run/user/4711", 1);
  kabrin::CRuntimeFolder folder;
  EXPECT_EQ(folder.Path(), "");
  EXPECT_EQ(Variable(), "/run/user/4711");
  EXPECT_FALSE(fs::exists(root.Path() + "/runtime"));
}

// "<data root>/runtime" that is not this user's private folder is not
// taken (another user could have made it beforehand to read what the
// program puts there): a fresh folder of the program's own in the
// temporary folder serves instead, removed when the program ends.
TEST(RuntimeFolder, AFolderSomeoneElseCouldEnterIsNotTaken) {
  const struct {
    const char* what;
    std::function<void(const std::string& name, const std::string& root)> make;
  } cases[] = {
      {"open to others", [](const std::string& name, const std::string&) { fs::create_directory(name); chmod(name.c_str(), 0755); }},
      {"writable by all", [](const std::string& name, const std::string&) { fs::create_directory(name); chmod(name.c_str(), 0777); }},
      {"a link to a private folder",
       [](const std::string& name, const std::string& root) {
         fs::create_directory(root + "/elsewhere");
         chmod((root + "/elsewhere").c_str(), 0700);
         fs::create_directory_symlink(root + "/elsewhere", name);
       }},
      {"a file", [](const std::string& name, const std::string&) { std::ofstream(name) << "x"; }},
      {"another user's folder",
       [](const std::string& name, const std::string&) {
         fs::create_directory(name);
         chmod(name.c_str(), 0700);
         EXPECT_EQ(chown(name.c_str(), 65534, 65534), 0);
       }},
  };
  for (const auto& c : cases) {
    // Only root can give a folder away.
    if (std::string(c.what) == "another user's folder" && geteuid() != 0) continue;
    testsupport::SavedVariable saved("XDG_RUNTIME_DIR");
    testsupport::TempDataRoot root;
    unsetenv("XDG_RUNTIME_DIR");
    const std::string name = root.Path() + "/runtime";
    c.make(name, root.Path());
    std::string used;
    {
      kabrin::CRuntimeFolder folder;
      used = folder.Path();
      EXPECT_NE(used, "") << c.what;
      EXPECT_EQ(Variable(), used) << c.what;
      EXPECT_NE(used.rfind(root.Path(), 0), 0u) << c.what << ": " << used;
      EXPECT_TRUE(fs::equivalent(fs::path(used).parent_path(), fs::temp_directory_path())) << c.what;
      EXPECT_TRUE(IsPrivate(used)) << c.what;
    }
    EXPECT_FALSE(fs::exists(used)) << c.what;
  }
}

// A process that reads its standard input until it is closed, started
// with the environment given.
class Reader {
 public:
  explicit Reader(char* const* environment) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    char* argv[] = {const_cast<char*>("/bin/cat"), nullptr};
    if (posix_spawn(&pid_, "/bin/cat", &actions, nullptr, argv, environment) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    input_ = ends[1];
  }
  ~Reader() { End(); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool Runs() const { return pid_ > 0; }
  // Closes its input and waits until it has ended.
  void End() {
    if (input_ != -1) close(input_);
    input_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

// What the program starts inherits its runtime folder (a restarted
// instance, the desktop's file manager): a temporary one stays while such
// a process runs, though the program that made it has ended.
TEST(RuntimeFolder, ATemporaryFolderStaysWhileAProcessStartedWithItRuns) {
  testsupport::TemporaryRuntimeStart start;
  auto folder = std::make_unique<kabrin::CRuntimeFolder>();
  const std::string used = folder->Path();
  ASSERT_EQ(fs::path(used).parent_path(), start.Temporary());
  Reader started(environ);
  ASSERT_TRUE(started.Runs());
  folder.reset();
  EXPECT_TRUE(IsPrivate(used));
}

// A run that crashed leaves its temporary folder; one that ended while a
// process it started still ran leaves it on purpose. A later start removes
// the folders of that name whose maker has ended and that no live process
// has as its runtime folder, and nothing else.
TEST(RuntimeFolder, AStartRemovesTheTemporaryFoldersOfEndedRuns) {
  testsupport::TemporaryRuntimeStart start;
  // A run that crashes: its folder is made, its object never ends.
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t crashed = fork();
  ASSERT_NE(crashed, -1);
  if (crashed == 0) {
    const kabrin::CRuntimeFolder folder;
    const std::string& path = folder.Path();
    const ssize_t written = write(report[1], path.data(), path.size());
    _exit(written == static_cast<ssize_t>(path.size()) ? 0 : 1);
  }
  close(report[1]);
  std::string crashedFolder;
  char buffer[256];
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) crashedFolder.append(buffer, got);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(IsPrivate(crashedFolder)) << crashedFolder;

  const std::string ended = start.Temporary() + "/zoruvavu-runtime-" + std::to_string(crashed);
  const std::string inUse = ended + "-Used01";
  const std::string elsewhere = start.Temporary() + "/elsewhere";
  const auto privateFolder = [](const std::string& path) {
    fs::create_directory(path);
    chmod(path.c_str(), 0700);
  };
  privateFolder(elsewhere);
  std::ofstream(elsewhere + "/socket") << "x";
  const struct {
    const char* what;
    std::string path;
    std::function<void(const std::string&)> make;
    bool removed;
  } cases[] = {
      {"left by a run that crashed", crashedFolder, [](const std::string&) {}, true},
      {"of a run that still runs", start.Temporary() + "/zoruvavu-runtime-" + std::to_string(getpid()) + "-Live01",
       privateFolder, false},
      {"a link of that name", ended + "-Link01",
       [&elsewhere](const std::string& path) { fs::create_directory_symlink(elsewhere, path); }, false},
      {"a file of that name", ended + "-File01", [](const std::string& path) { std::ofstream(path) << "x"; }, false},
      {"another user's folder", ended + "-Else01",
       [&privateFolder](const std::string& path) {
         privateFolder(path);
         EXPECT_EQ(chown(path.c_str(), 65534, 65534), 0);
       },
       false},
  };
  // Only root can give a folder away.
  const auto applies = [](const auto& c) { return std::string(c.what) != "another user's folder" || geteuid() == 0; };
  for (const auto& c : cases) {
    if (applies(c)) c.make(c.path);
  }
  // A folder a live process was started with, whose maker has ended.
  privateFolder(inUse);
  const std::vector<std::string> texts{"XDG_RUNTIME_DIR=" + inUse};
  std::vector<char*> environment{const_cast<char*>(texts[0].c_str()), nullptr};
  Reader user(environment.data());
  ASSERT_TRUE(user.Runs());

  for (const bool used : {true, false}) {
    if (!used) user.End();
    { const kabrin::CRuntimeFolder next; }
    for (const auto& c : cases) {
      if (applies(c)) {
        EXPECT_EQ(!fs::exists(fs::symlink_status(c.path)), c.removed) << c.what;
      }
    }
    EXPECT_EQ(IsPrivate(inUse), used) << "a folder a live process has, in use: " << used;
    EXPECT_TRUE(fs::exists(elsewhere + "/socket")) << "behind the link";
  }
}

}  // namespace
