#pragma once
// A fresh temporary folder that serves as the data root while it lives:
// Windows-form paths ("c:\zoruvavu\data\") then land inside it. The folder and
// everything in it are removed at the end; the previous root is restored.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

class TempDataRoot {
 public:
  TempDataRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    if (const char* old = std::getenv("ZV_DATA_ROOT")) {
      hadPrevious_ = true;
      previous_ = old;
    }
    setenv("ZV_DATA_ROOT", path_.c_str(), 1);
  }
  ~TempDataRoot() {
    if (hadPrevious_) {
      setenv("ZV_DATA_ROOT", previous_.c_str(), 1);
    } else {
      unsetenv("ZV_DATA_ROOT");
    }
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDataRoot(const TempDataRoot&) = delete;
  TempDataRoot& operator=(const TempDataRoot&) = delete;

  // The root as a POSIX path without a trailing slash.
  const std::string& Path() const { return path_; }
  // A POSIX folder path inside the root, with a trailing slash.
  std::string Folder(const std::string& name) const { return path_ + "/" + name + "/"; }

 private:
  std::string path_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace testsupport
