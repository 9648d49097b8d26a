#pragma once
// Tests: another program's connection that keeps a data file locked, so that
// the calls of this process meet the lock (together with isam::SetLockWait,
// they give up quickly). A shared hold is isam::CopyHold.

#include <sqlite3.h>

#include <string>

namespace isamtest {

// The write lock of a data file, as a writer of another program holds it
// while it commits: nobody else reads or writes the file until it ends.
class ForeignWriteLock {
 public:
  // path: the data file as the file system names it (already mapped).
  explicit ForeignWriteLock(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
  }
  ~ForeignWriteLock() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  ForeignWriteLock(const ForeignWriteLock&) = delete;
  ForeignWriteLock& operator=(const ForeignWriteLock&) = delete;
  bool Held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace isamtest
