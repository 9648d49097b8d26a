#include "workstation/recordsearch/Folders.h"

#include <string>

#include "kabrin/PathMap.h"

namespace recordsearch {

namespace {

std::string MappedFolder(const CString& folder) {
  std::string mapped = kabrin::MapPath(folder);
  while (mapped.size() > 1 && mapped.back() == '/') mapped.pop_back();
  return mapped;
}

}  // namespace

bool SameFolder(const CString& first, const CString& second) {
  if (first.empty() || second.empty()) return first.empty() == second.empty();
  return MappedFolder(first) == MappedFolder(second);
}

}  // namespace recordsearch
