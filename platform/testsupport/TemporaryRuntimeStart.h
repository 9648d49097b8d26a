#pragma once
// The scene of a start that falls back on a temporary runtime folder: no
// XDG_RUNTIME_DIR, a data root whose "runtime" name holds a file, and a
// temporary folder ($TMPDIR) of the test's own, where such folders are made
// and looked for. Everything is put back and removed at the end.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "testsupport/TempDataRoot.h"

namespace testsupport {

// An environment variable of this process, put back at the end.
class SavedVariable {
 public:
  explicit SavedVariable(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) saved_ = value;
  }
  ~SavedVariable() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

class TemporaryRuntimeStart {
 public:
  TemporaryRuntimeStart() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zvtest-tmp-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    temporary_ = pattern;
    setenv("TMPDIR", temporary_.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    std::ofstream(root_.Path() + "/runtime") << "not a folder";
  }
  ~TemporaryRuntimeStart() {
    std::error_code error;
    std::filesystem::remove_all(temporary_, error);
  }
  TemporaryRuntimeStart(const TemporaryRuntimeStart&) = delete;
  TemporaryRuntimeStart& operator=(const TemporaryRuntimeStart&) = delete;

  // The temporary folder, without a trailing slash.
  const std::string& Temporary() const { return temporary_; }
  const TempDataRoot& Root() const { return root_; }

 private:
  SavedVariable runtime_{"XDG_RUNTIME_DIR"};
  SavedVariable temporaryVariable_{"TMPDIR"};
  TempDataRoot root_;
  std::string temporary_;
};

}  // namespace testsupport
