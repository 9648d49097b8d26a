// The file layer every connection of the library uses: SQLite's own, except
// that a bracket's super-journal is created owner-only (0600). SQLite gives a
// rollback journal the mode of its data file, but makes a super-journal with
// its default mode (0644 less the process's mask), and that file names the
// files of the bracket.
#include <fcntl.h>
#include <unistd.h>

#include "isam/Internal.h"

namespace isam::detail {
namespace {

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_ownerOnly{};

int OpenOwnerOnly(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  if ((flags & SQLITE_OPEN_SUPER_JOURNAL) != 0 && (flags & SQLITE_OPEN_CREATE) != 0 && name != nullptr) {
    // Made here with its final mode; SQLite then opens the file it asked to
    // create exclusively, so the exclusive flag has done its work.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return SQLITE_CANTOPEN;
    ::close(fd);
    flags &= ~SQLITE_OPEN_EXCLUSIVE;
  }
  return g_base->xOpen(g_base, name, file, flags, outFlags);
}

}  // namespace

const char* OwnerOnlyVfs() {
  static const char* const name = [] {
    g_base = sqlite3_vfs_find(nullptr);
    g_ownerOnly = *g_base;
    g_ownerOnly.pNext = nullptr;
    g_ownerOnly.zName = "zv-owner-only";
    g_ownerOnly.xOpen = OpenOwnerOnly;
    sqlite3_vfs_register(&g_ownerOnly, 0);
    return g_ownerOnly.zName;
  }();
  return name;
}

}  // namespace isam::detail
