/*
 * Creates a folder path level by level, parents first, with owner-only rights.
 */
#include "configdb/OwnerOnlyFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "kabrin/PathMap.h"

namespace configdb {

bool CreateOwnerOnlyFolder(const CString& folder) {
  std::string path = kabrin::MapPath(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  // Starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b".
  for (std::string::size_type slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also reported for a plain file, so the type is checked.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace configdb
