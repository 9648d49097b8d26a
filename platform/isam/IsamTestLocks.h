#pragma once
// Tests: what another program or the disk can do to the calls of this
// process. Another program's connection keeps a data file locked, or its
// bracket over several files is in the middle of its commit, so that the
// calls meet the lock (together with isam::SetLockWait, they give up
// quickly); the disk refuses writes. A shared hold is isam::CopyHold.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace isamtest {

// The write lock of a data file, as a writer of another program holds it
// while it commits: no other writer gets in until it ends (readers do).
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

// A bracket of another program caught between committing its part of this
// data file and dropping its fence: the file is fenced and the fence lock is
// held, so every reader and writer waits. The fence goes with the object.
class ForeignBracketCommit {
 public:
  explicit ForeignBracketCommit(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kFenceByte;
    lock.l_len = 1;
    if (fd_ < 0 || ::fcntl(fd_, F_OFD_SETLK, &lock) != 0) return;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
    // Sixteen bytes of bracket id, then the coordinator's path.
    held_ = sqlite3_exec(db_, "INSERT INTO meta(name, value) VALUES('fence', zeroblob(16) || 'nowhere.dat')",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~ForeignBracketCommit() {
    if (held_) sqlite3_exec(db_, "DELETE FROM meta WHERE name='fence'", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    if (fd_ >= 0) ::close(fd_);
  }
  ForeignBracketCommit(const ForeignBracketCommit&) = delete;
  ForeignBracketCommit& operator=(const ForeignBracketCommit&) = delete;
  bool Held() const { return held_; }

 private:
  static constexpr off_t kFenceByte = 0x50000000;  // the library's fence lock byte
  int fd_ = -1;
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// While it lives, the disk refuses SQLite's writes: every one, or only those
// that carry the given bytes.
class FailingWrites {
 public:
  explicit FailingWrites(std::string carrying = {}) {
    carrying_ = std::move(carrying);
    unix_ = sqlite3_vfs_find("unix");
    name_ = unix_->xGetSystemCall(unix_, "pwrite64") != nullptr ? "pwrite64" : "pwrite";
    real_ = unix_->xGetSystemCall(unix_, name_);
    unix_->xSetSystemCall(unix_, name_, reinterpret_cast<sqlite3_syscall_ptr>(Write));
  }
  ~FailingWrites() { unix_->xSetSystemCall(unix_, name_, real_); }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  static ssize_t Write(int fd, const void* data, size_t size, off_t offset) {
    const char* bytes = static_cast<const char*>(data);
    if (carrying_.empty() || std::search(bytes, bytes + size, carrying_.begin(), carrying_.end()) != bytes + size) {
      errno = EIO;
      return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(real_)(fd, data, size, offset);
  }
  static inline sqlite3_syscall_ptr real_ = nullptr;
  static inline std::string carrying_;
  sqlite3_vfs* unix_ = nullptr;
  const char* name_ = nullptr;
};

}  // namespace isamtest
