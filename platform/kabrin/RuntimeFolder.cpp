#include "kabrin/RuntimeFolder.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"

namespace fs = std::filesystem;

namespace kabrin {
namespace {

constexpr const char* kVariable = "XDG_RUNTIME_DIR";
constexpr std::string_view kTemporaryPrefix = "zoruvavu-runtime-";
constexpr std::string_view kMkdtempLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A real folder (not a link) of this user that nobody else may enter.
bool IsOwnPrivateFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

// "<data root>/runtime", made owner-only when missing; empty when the name
// holds anything but this user's private folder.
std::string FolderBelowDataRoot() {
  if (!CreateDataRoot()) return "";
  std::error_code error;
  const fs::path root = fs::absolute(DataRoot(), error);
  if (error) return "";
  const std::string folder = (root / "runtime").string();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return IsOwnPrivateFolder(folder) ? folder : "";
}

std::string TemporaryFolder() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  return (error ? fs::path("/tmp") : temporary).string();
}

// The process id in the name of a temporary runtime folder
// ("zoruvavu-runtime-<pid>-XXXXXX"); 0 for any other name.
pid_t MakerOf(std::string_view name) {
  if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  const std::string_view::size_type dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return 0;
  pid_t pid = 0;
  for (const char digit : name.substr(0, dash)) {
    if (digit < '0' || digit > '9') return 0;
    pid = pid * 10 + (digit - '0');
  }
  const std::string_view letters = name.substr(dash + 1);
  if (letters.size() != 6 || letters.find_first_not_of(kMkdtempLetters) != std::string_view::npos) return 0;
  return pid;
}

// A fresh owner-only folder in the temporary folder, named after this
// process; empty when none can be made.
std::string FreshTemporaryFolder() {
  std::string pattern =
      (fs::path(TemporaryFolder()) / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

// A folder as the file system knows it, whatever the spelling of its path.
using FolderIdentity = std::pair<dev_t, ino_t>;

bool IdentityOf(const std::string& path, FolderIdentity& identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  identity = {info.st_dev, info.st_ino};
  return true;
}

// The runtime folders other live processes were started with (as far as
// this user may read their environment). A process's own later changes do
// not show there: the maker of a temporary folder is known by its name.
std::set<FolderIdentity> RuntimeFoldersOfOtherProcesses() {
  std::set<FolderIdentity> folders;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return folders;
  const std::string own = std::to_string(::getpid());
  const std::string entryStart = std::string(kVariable) + "=";
  while (const dirent* entry = ::readdir(processes)) {
    const std::string_view pid = entry->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos || pid == own) continue;
    std::ifstream environment("/proc/" + std::string(pid) + "/environ", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(environment), std::istreambuf_iterator<char>()};
    for (std::string::size_type at = 0; at < text.size();) {
      std::string::size_type end = text.find('\0', at);
      if (end == std::string::npos) end = text.size();
      FolderIdentity identity;
      if (text.compare(at, entryStart.size(), entryStart) == 0 &&
          IdentityOf(text.substr(at + entryStart.size(), end - at - entryStart.size()), identity)) {
        folders.insert(identity);
      }
      at = end + 1;
    }
  }
  ::closedir(processes);
  return folders;
}

// Whether another live process was started with this runtime folder.
bool UsedByAnotherProcess(const std::string& path, const std::set<FolderIdentity>& used) {
  FolderIdentity identity;
  return IdentityOf(path, identity) && used.count(identity) != 0;
}

bool HasEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporary runtime folders of this user (real folders, not
// links) whose maker has ended and that no live process names.
void RemoveFoldersOfEndedRuns() {
  const std::string temporary = TemporaryFolder();
  std::vector<std::string> left;
  DIR* folder = ::opendir(temporary.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t maker = MakerOf(entry->d_name);
    const std::string path = (fs::path(temporary) / entry->d_name).string();
    struct stat info {};
    if (maker > 0 && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
        HasEnded(maker)) {
      left.push_back(path);
    }
  }
  ::closedir(folder);
  if (left.empty()) return;
  const std::set<FolderIdentity> used = RuntimeFoldersOfOtherProcesses();
  for (const std::string& path : left) {
    std::error_code error;
    if (!UsedByAnotherProcess(path, used)) fs::remove_all(path, error);
  }
}

}  // namespace

CRuntimeFolder::CRuntimeFolder() {
  RemoveFoldersOfEndedRuns();
  if (const char* set = std::getenv(kVariable);
      set != nullptr && *set != '\0' && MakerOf(fs::path(set).filename().string()) == 0) {
    return;
  }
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
  if (!m_temporary || UsedByAnotherProcess(m_path, RuntimeFoldersOfOtherProcesses())) return;
  std::error_code error;
  fs::remove_all(m_path, error);
}

}  // namespace kabrin
