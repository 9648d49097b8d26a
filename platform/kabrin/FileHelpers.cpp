/*
 * Offers file and folder helpers that take paths in the caller's form, with either separator, and
 * turn them into local paths through kabrin::MapPath just before the file system is asked. Paths
 * handed back, such as a unique name or a backup folder, stay in the caller's form. File system
 * failures are reported through the return value: false, 0, null or an empty string.
 */
#include "kabrin/FileHelpers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "kabrin/PathMap.h"
#include "kabrin/RegularFile.h"
#include "kabrin/Time32.h"
#include "mfc/StringFormat.h"

namespace fs = std::filesystem;

bool FileExists(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  std::error_code error;
  // With the error code overload a path that cannot be examined does not throw; it counts as
  // missing.
  return fs::exists(kabrin::MapPath(path), error);
}

int VerifyPath(const char* folder) {
  if (folder == nullptr || *folder == '\0') return 0;
  std::error_code error;
  return fs::is_directory(kabrin::MapPath(folder), error) ? 1 : 0;
}

bool CreateDirectoryPath(CString& path) {
  if (path.empty()) return false;
  const fs::path local = kabrin::MapPath(path);
  std::error_code error;
  fs::create_directories(local, error);
  // create_directories also answers false when the folder was there already, so its result is
  // passed over and this test decides.
  return fs::is_directory(local, error);
}

namespace {

// Every missing folder of a local path, made owner-only.
bool CreateOwnerOnlyLocalFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  // The search starts at 1 to skip a leading slash: "/srv/data" makes "/srv" first, then the whole
  // path.
  for (std::string::size_type slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    // A folder that exists already keeps its mode. EEXIST can also mean a plain file of that name,
    // which the final stat refuses.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool CreateOwnerOnlyDirectoryPath(const CString& folder) { return CreateOwnerOnlyLocalFolder(kabrin::MapPath(folder)); }

bool CreateDataRoot() { return CreateOwnerOnlyLocalFolder(kabrin::DataRoot()); }

void EnsureBackslash(CString& path, int /*length*/) {
  if (path.empty()) return;
  const char last = path.back();
  if (last == '\\' || last == '/') return;
  // The added separator follows the path's own style: "/srv/x" and "a/b" get a slash, while
  // "C:\a/b" and a bare "data" get a backslash.
  const bool forwardOnly = path.front() == '/' || (path.find('\\') == CString::npos && path.find('/') != CString::npos);
  path.push_back(forwardOnly ? '/' : '\\');
}

CString CreateUniquePath(const char* base, const char* extension) {
  const CString stem = base == nullptr ? CString() : CString(base);
  const CString ext = extension == nullptr ? CString() : CString(extension);
  // Base "log" with extension ".txt" tries "log_1.txt", then "log_2.txt"; when all 9999 names are
  // taken the result is empty.
  for (int n = 1; n <= 9999; ++n) {
    CString candidate = stem + mfc::FormatString("_%d", n) + ext;
    if (!FileExists(candidate.c_str())) return candidate;
  }
  return CString();
}

namespace {

// The folder part of a caller-form path, with its separator, or "" for none.
CString FolderOf(const CString& file) {
  const size_t cut = file.find_last_of("\\/");
  return cut == CString::npos ? CString() : file.substr(0, cut + 1);
}

CString NameOf(const CString& file) {
  const size_t cut = file.find_last_of("\\/");
  return cut == CString::npos ? file : file.substr(cut + 1);
}

}  // namespace

bool CopyFilesToTimestampedFolder(CStringArray& files, CString* folderOut, bool skipMissing) {
  if (files.empty()) return false;
  // The first file alone decides where the backup folder goes, whatever folders the others are in.
  const CString parent = FolderOf(files.front());
  const char separator = (parent.find('\\') != CString::npos) ? '\\' : '/';
  const CString stamp = CTime32::GetCurrentTime().Format("Backup_%Y%m%d_%H%M%S");

  // Claim a folder of our own: create_directory fails when it exists already.
  CString folder;
  std::error_code error;
  // The first try has no suffix, the next ones run from _2 to _999. Only a name already taken
  // leads to another try.
  for (int n = 1; n < 1000; ++n) {
    CString candidate = parent + stamp + (n == 1 ? CString() : mfc::FormatString("_%d", n));
    CString parentCopy = parent.empty() ? CString(".") : parent;
    if (!CreateDirectoryPath(parentCopy)) return false;
    if (::mkdir(kabrin::MapPath(candidate).c_str(), 0700) == 0) {
      folder = candidate + separator;
      break;
    }
    if (errno != EEXIST) return false;
  }
  if (folder.empty()) return false;

  for (const CString& file : files) {
    const fs::path source = kabrin::MapPath(file);
    if (!fs::exists(source, error)) {
      if (skipMissing) continue;
      // The folder was made by this call, so removing it whole takes away just the copies made so
      // far. folderOut is set only on success.
      fs::remove_all(kabrin::MapPath(folder), error);
      return false;
    }
    const fs::path target = kabrin::MapPath(folder + NameOf(file));
    if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, error)) {
      fs::remove_all(kabrin::MapPath(folder), error);
      return false;
    }
  }
  if (folderOut != nullptr) *folderOut = folder;
  return true;
}

unsigned char* ReadBuffer(const char* path, unsigned& size, std::uint64_t limit) {
  size = 0;
  if (path == nullptr || *path == '\0') return nullptr;
  return ReadLocalBuffer(kabrin::MapPath(path), size, limit);
}

unsigned char* ReadLocalBuffer(const std::string& local, unsigned& size, std::uint64_t limit) {
  // Cleared before anything can fail, so a null result comes with size 0.
  size = 0;
  std::string bytes;
  if (kabrin::ReadRegularFile(local, std::min(limit, kBufferLimit), bytes) != kabrin::FileRead::kRead) return nullptr;
  // An empty file gives a buffer of one byte and size 0, which differs from the null of a failed
  // read. The caller owns the buffer and frees it with delete[].
  auto buffer = std::make_unique<unsigned char[]>(bytes.empty() ? 1 : bytes.size());
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  size = static_cast<unsigned>(bytes.size());
  return buffer.release();
}

CString FindEnvironmentVariable(const char* name) {
  if (name == nullptr || *name == '\0') return CString();
  const char* value = std::getenv(name);
  // An unset variable and one set to nothing both give an empty string.
  return value == nullptr ? CString() : CString(value);
}
