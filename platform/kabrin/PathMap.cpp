#include "kabrin/PathMap.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kabrin {
namespace {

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
    const char drive = static_cast<char>(path[0] | 0x20);
    std::string rest = WithForwardSlashes(path.substr(2));
    if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');
    return DataRoot() + "/" + drive + (rest.empty() ? "/" : rest);
  }
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    return DataRoot() + "/unc/" + WithForwardSlashes(path.substr(2));
  }
  return WithForwardSlashes(path);
}

}  // namespace kabrin
