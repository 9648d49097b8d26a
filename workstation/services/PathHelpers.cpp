/*
 * Cuts paths as plain text at the last separator and asks the system for the program's file and
 * the current directory. None of the cutting looks at the disk.
 */
#include "workstation/services/PathHelpers.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "kabrin/FileHelpers.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

void AppendBackslash(CString& folder) { EnsureBackslash(folder); }

CString GetFolderOfPath(const CString& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == CString::npos || cut == 0) return path;
  return path.substr(0, cut);
}

CString GetFileNameOfPath(const CString& path) {
  std::size_t end = path.size();
  // One trailing separator is skipped: "c:\x\" is searched back from 'x' and gives "x\", while a
  // lone "\" leaves end at 0 and returns whole.
  if (end > 0 && IsSeparator(path[end - 1])) --end;
  const std::size_t cut = end == 0 ? CString::npos : path.find_last_of("\\/", end - 1);
  return cut == CString::npos ? path : path.substr(cut + 1);
}

CString GetProgramPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  // readlink writes no terminating null, so the returned length bounds the text.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return CString();
  return CString(buffer.data(), static_cast<std::size_t>(length));
}

CString GetWorkingFolder() {
  std::vector<char> buffer(PATH_MAX + 1);
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return CString();
  return CString(buffer.data());
}
