#include "kabrin/RuntimeFolder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kabrin/PathMap.h"

namespace fs = std::filesystem;

namespace kabrin {
namespace {

constexpr const char* kVariable = "XDG_RUNTIME_DIR";

// A real folder (not a link) of this user that nobody else may enter.
bool IsOwnPrivateFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

// "<data root>/runtime", made owner-only when missing; empty when the name
// holds anything but this user's private folder.
std::string FolderBelowDataRoot() {
  std::error_code error;
  const fs::path root = fs::absolute(DataRoot(), error);
  if (error) return "";
  fs::create_directories(root, error);
  const std::string folder = (root / "runtime").string();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return IsOwnPrivateFolder(folder) ? folder : "";
}

// A fresh owner-only folder in the temporary folder; empty when none can
// be made.
std::string FreshTemporaryFolder() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  std::string pattern = ((error ? fs::path("/tmp") : temporary) / "zoruvavu-runtime-XXXXXX").string();
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

}  // namespace

CRuntimeFolder::CRuntimeFolder() {
  if (const char* set = std::getenv(kVariable); set != nullptr && *set != '\0') return;
  std::string folder = FolderBelowDataRoot();
  if (folder.empty()) {
    folder = FreshTemporaryFolder();
    m_temporary = !folder.empty();
  }
  if (folder.empty() || ::setenv(kVariable, folder.c_str(), 1) != 0) {
    if (m_temporary) ::rmdir(folder.c_str());
    m_temporary = false;
    return;
  }
  m_path = folder;
}

CRuntimeFolder::~CRuntimeFolder() {
  if (!m_temporary) return;
  std::error_code error;
  fs::remove_all(m_path, error);
}

}  // namespace kabrin
