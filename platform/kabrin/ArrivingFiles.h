#pragma once
// Whether files handed over by another program (a copy, an upload, a
// scanning station writing one record after another) are still arriving.
// A file that ends after a whole record reads as a good file, so the
// reader cannot tell; the file system can. A file has settled when
//  - its size, modification time (to the nanosecond), device and inode are
//    the same before and after one short wait (kSettleWait, 300 ms: a
//    writer that flushes at least three times a second is seen), and
//  - no process holds it open for writing, where that can be seen: a read
//    lease (fcntl F_SETLEASE F_RDLCK) on a read-only descriptor is refused
//    with EAGAIN while anyone, this process included, has the file open for
//    writing. The lease is taken and given back at once. It needs the
//    file's owner (or CAP_LEASE) and a file system that grants leases;
//    where it cannot be taken nothing is known (kCannotTell), which is no
//    evidence of a writer.
// A writer that opens the file while the lease is held breaks it: the
// kernel signals the lease holder, with SIGURG here (ignored unless
// handled) instead of SIGIO, which would end the program.
//
// Only regular files are looked at (links followed): anything else, or a
// file that is gone, is for the reader to refuse, and no wait is made for
// it. One wait serves every file of a call, however many.
//
// Paths are local paths, used as they stand.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kabrin {

inline constexpr std::chrono::milliseconds kSettleWait{300};

// The wait between the two looks at the files: kSettleWait unless a
// CScopedSettleWait replaces it.
using SettleWait = std::function<void()>;

// Replaces the wait for as long as it lives (tests: a wait that appends to
// a file meanwhile, or none).
class CScopedSettleWait {
 public:
  explicit CScopedSettleWait(SettleWait wait);
  ~CScopedSettleWait();
  CScopedSettleWait(const CScopedSettleWait&) = delete;
  CScopedSettleWait& operator=(const CScopedSettleWait&) = delete;

 private:
  SettleWait previous_;
};

enum class WriterSeen { kNone, kWriting, kCannotTell };

// Whether a process holds the regular file open for writing (the lease).
WriterSeen OpenForWriting(const std::string& localPath);

// For each file, in order: true while it is still arriving.
std::vector<bool> StillArriving(const std::vector<std::string>& localPaths);

}  // namespace kabrin
