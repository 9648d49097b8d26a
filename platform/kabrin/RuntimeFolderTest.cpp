#include "kabrin/RuntimeFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "testsupport/TempDataRoot.h"

namespace fs = std::filesystem;

namespace {

// XDG_RUNTIME_DIR of this process, put back at the end.
class SavedRuntimeVariable {
 public:
  SavedRuntimeVariable() {
    if (const char* value = std::getenv("XDG_RUNTIME_DIR")) saved_ = value;
  }
  ~SavedRuntimeVariable() {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  SavedRuntimeVariable(const SavedRuntimeVariable&) = delete;
  SavedRuntimeVariable& operator=(const SavedRuntimeVariable&) = delete;

 private:
  std::optional<std::string> saved_;
};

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
    SavedRuntimeVariable saved;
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
  SavedRuntimeVariable saved;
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
    SavedRuntimeVariable saved;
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

}  // namespace
