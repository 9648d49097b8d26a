/*
 * Turns the system's paths into local ones by working on their text, without asking whether
 * anything exists. MapPath sorts a path by its first characters: drive and UNC paths go through
 * ResolveBelowRoot and are put below DataRoot, others only have their separators changed. The root
 * is read from the environment at each call, so a changed variable counts at once.
 */
#include "kabrin/PathMap.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kabrin {
namespace {

// An empty HOME counts as unset, since it would put the data root directly below "/".
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "/tmp";
}

std::string WithForwardSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

// The folders of a drive or UNC path after its root, with "." dropped and
// ".." taking back the folder before it, but never one of the first `keep`
// (a UNC path's server and share) and never anything above the root. Empty
// names (doubled separators) are dropped; a trailing separator stays.
std::string ResolveBelowRoot(std::string_view rest, size_t keep) {
  std::vector<std::string_view> names;
  size_t at = 0;
  // The bound includes the end, where the last search yields an empty name that is dropped; at =
  // end + 1 then ends the loop.
  while (at <= rest.size()) {
    size_t end = rest.find_first_of("\\/", at);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view name = rest.substr(at, end - at);
    if (name == "..") {
      // For "\\server\share\..\x" keep is 2 and two names are held, so the ".." is ignored and "x"
      // follows the share.
      if (names.size() > keep) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    at = end + 1;
  }
  std::string out;
  for (const std::string_view name : names) {
    out += '/';
    out += name;
  }
  const bool folder = !rest.empty() && (rest.back() == '/' || rest.back() == '\\');
  // With no name left the result is still a folder: "c:.." gives "/", hence "<root>/c/".
  if (names.empty() || folder) out += '/';
  return out;
}

// Stops at one character, so a root of "/" survives.
std::string StripTrailingSlashes(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string DataRoot() {
  if (const char* root = std::getenv(kDataRootVariable); root != nullptr && *root != '\0') {
    return StripTrailingSlashes(root);
  }
  return HomeFolder() + "/.zoruvavu";
}

std::string MapPath(std::string_view path) {
  const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
  if (hasDrive) {
    // Setting bit 0x20 lowers an ASCII letter ('C' 0x43 becomes 'c' 0x63); it relies on the letter
    // check above.
    const char drive = static_cast<char>(path[0] | 0x20);
    return DataRoot() + "/" + drive + ResolveBelowRoot(path.substr(2), 0);
  }
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    return DataRoot() + "/unc" + ResolveBelowRoot(path.substr(2), 2);
  }
  // Any ".." stays in the text here, as these paths are not placed below the root.
  return WithForwardSlashes(path);
}

std::string LocalPath(std::string_view path, PathForm form) {
  return form == PathForm::kSystem ? MapPath(path) : std::string(path);
}

PathForm StoredPathForm(std::string_view stored) {
  return !stored.empty() && stored.front() == '/' ? PathForm::kLocal : PathForm::kSystem;
}

std::string StoredLocalPath(std::string_view stored) { return LocalPath(stored, StoredPathForm(stored)); }

std::string LocalFolderOf(std::string_view localPath) {
  const std::size_t slash = localPath.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(localPath.substr(0, slash + 1));
}

std::string LocalNameOf(std::string_view localPath) {
  // Cutting off exactly the folder's length means that folder and name joined give back the path.
  return std::string(localPath.substr(LocalFolderOf(localPath).size()));
}

}  // namespace kabrin
