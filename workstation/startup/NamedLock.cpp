// Named locks below the data root.

#include "workstation/startup/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"

namespace {

// Worked out on each call, so a changed data root takes effect at the next Create.
std::string RunFolder() { return kabrin::DataRoot() + "/run/"; }

}  // namespace

CNamedLock::CNamedLock(std::string name) : name_(std::move(name)) {}

CNamedLock::~CNamedLock() { Close(); }

std::string CNamedLock::PathOf(const std::string& name) { return RunFolder() + name + ".lock"; }

CNamedLock::Result CNamedLock::Create() {
  // Needed because a flock belongs to one opening of the file: a second open by this same object
  // would be refused by its own lock.
  if (IsHeld()) return Result::kTaken;
  if (!CreateOwnerOnlyDirectoryPath(RunFolder())) return Result::kUnavailable;
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and with it the
  // lock. A symbolic link at this path makes the open fail.
  const int fd = ::open(PathOf(name_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd == -1) return Result::kUnavailable;
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked == -1 && errno == EINTR);
  if (locked == -1) {
    // Read before close, which may change errno.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::kHeldElsewhere : Result::kUnavailable;
  }
  fd_ = fd;
  return Result::kTaken;
}

// The file itself stays on disk; were it deleted, two holders could lock different files under one
// name.
void CNamedLock::Close() {
  if (fd_ == -1) return;
  ::close(fd_);  // closing the only descriptor of the file lets the lock go
  fd_ = -1;
}

// The lock object lives for one round, so a lock it took is freed on return. An unavailable lock
// ends the waiting too. The longest wait is 25 times 200 ms, or 5 seconds.
int WaitForHandOver(const std::function<void(int)>& pause) {
  for (int tries = 1; tries <= kHandOverTries; ++tries) {
    CNamedLock handOver(CNamedLock::kHandOver);
    if (handOver.Create() != CNamedLock::Result::kHeldElsewhere) return tries;
    if (pause) {
      pause(kHandOverPauseMs);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(kHandOverPauseMs));
    }
  }
  return kHandOverTries;
}
