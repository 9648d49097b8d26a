/*
 * Tells in two passes over a list of paths which files another program is still writing. The first
 * pass stamps every path, one shared wait follows, and the second pass compares new stamps and
 * asks for a lease where they agree. The wait is a single function held for the whole process,
 * which scope objects swap in and put back.
 */
#include "kabrin/ArrivingFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <thread>

namespace kabrin {
namespace {

// An empty function stands for the real sleep, so Wait tests it before calling.
SettleWait& ReplacedWait() {
  static SettleWait wait;
  return wait;
}

void Wait() {
  if (ReplacedWait()) {
    ReplacedWait()();
  } else {
    std::this_thread::sleep_for(kSettleWait);
  }
}

// What the file system tells of a regular file; none for anything else.
struct Stamp {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;

  bool operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

std::optional<Stamp> StampOf(const std::string& localPath) {
  struct stat info {};
  if (::stat(localPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return Stamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

}  // namespace

// The wait in force is saved before the new one replaces it, so nested scopes must end in reverse
// order to restore it.
CScopedSettleWait::CScopedSettleWait(SettleWait wait) : previous_(std::move(ReplacedWait())) {
  ReplacedWait() = std::move(wait);
}

CScopedSettleWait::~CScopedSettleWait() { ReplacedWait() = std::move(previous_); }

WriterSeen OpenForWriting(const std::string& localPath) {
  // Without waiting: a FIFO put in place of the file never blocks the open.
  const int fd = ::open(localPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return WriterSeen::kCannotTell;
  WriterSeen seen = WriterSeen::kCannotTell;
  struct stat info {};
  // The signal is chosen before the lease is taken; a break in between would otherwise send SIGIO.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_SETSIG, SIGURG) == 0) {
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
      ::fcntl(fd, F_SETLEASE, F_UNLCK);
      seen = WriterSeen::kNone;
    } else if (errno == EAGAIN) {
      seen = WriterSeen::kWriting;
    }
  }
  ::close(fd);
  return seen;
}

std::vector<bool> StillArriving(const std::vector<std::string>& localPaths) {
  std::vector<std::optional<Stamp>> before;
  before.reserve(localPaths.size());
  bool anyRegular = false;
  for (const std::string& path : localPaths) {
    before.push_back(StampOf(path));
    anyRegular = anyRegular || before.back().has_value();
  }
  std::vector<bool> arriving(localPaths.size(), false);
  if (!anyRegular) return arriving;
  Wait();
  for (std::size_t i = 0; i < localPaths.size(); ++i) {
    if (!before[i].has_value()) continue;
    const std::optional<Stamp> after = StampOf(localPaths[i]);
    if (!after.has_value()) continue;  // gone or replaced by another kind: the reader says so
    // The lease is tried only when the stamps agree, and after the wait, so it also catches a
    // writer that has opened the file but not yet written. kCannotTell counts as settled.
    arriving[i] = !(*after == *before[i]) || OpenForWriting(localPaths[i]) == WriterSeen::kWriting;
  }
  return arriving;
}

}  // namespace kabrin
