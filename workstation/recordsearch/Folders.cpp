/*
 * Compares folder texts by the local paths they stand for.
 */
#include "workstation/recordsearch/Folders.h"

#include <string>

#include "kabrin/PathMap.h"

namespace recordsearch {

namespace {

std::string LocalFolder(const CString& folder) {
  // Trailing separators go, so "/a/b//" becomes "/a/b", but a lone "/" stays as the root.
  std::string local = kabrin::StoredLocalPath(folder);
  while (local.size() > 1 && local.back() == '/') local.pop_back();
  return local;
}

}  // namespace

bool SameFolder(const CString& first, const CString& second) {
  if (first.empty() || second.empty()) return first.empty() == second.empty();
  return LocalFolder(first) == LocalFolder(second);
}

}  // namespace recordsearch
