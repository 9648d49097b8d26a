#pragma once
// Files that are not plain files, for the tests of the readers of files
// from outside: a FIFO, a link to an endless device, a file past a size, a
// sparse file far past it. A reader that waits on a FIFO is released by
// WithFifoReleased, so a test of such a reader fails instead of hanging.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A FIFO at the POSIX path (whatever was there goes); false when none can be made.
inline bool MakeFifo(const std::string& path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  return mkfifo(path.c_str(), 0600) == 0;
}

// A link at the POSIX path to the target (whatever was there goes).
inline bool MakeLink(const std::string& path, const std::string& target) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  std::filesystem::create_symlink(target, path, error);
  return !error;
}

// A regular file of exactly size bytes: the text, then spaces.
inline bool WritePaddedFile(const std::string& path, const std::string& text, std::size_t size) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  std::ofstream out(path, std::ios::binary);
  out << text << std::string(size > text.size() ? size - text.size() : 0, ' ');
  return static_cast<bool>(out);
}

// A sparse file of size bytes (no data blocks: it costs no disk space),
// made as the truncate command makes one.
inline bool MakeSparseFile(const std::string& path, std::uintmax_t size) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, size, error);
  return !error;
}

// The files a reader of files from outside refuses, made in the folder (a
// POSIX path ending with '/'): "fifo<ext>" a FIFO, "zero<ext>" a link to
// /dev/zero, "folder<ext>" a folder and "huge<ext>" a sparse file of
// hugeSize bytes. Answers their names in that order; none when one cannot
// be made.
inline std::vector<std::string> MakeSpecialFiles(const std::string& folder, const std::string& extension,
                                                 std::uintmax_t hugeSize) {
  const std::vector<std::string> names{"fifo" + extension, "zero" + extension, "folder" + extension,
                                       "huge" + extension};
  std::error_code error;
  std::filesystem::create_directories(folder + names[2], error);
  if (error || !MakeFifo(folder + names[0]) || !MakeLink(folder + names[1], "/dev/zero") ||
      !MakeSparseFile(folder + names[3], hugeSize)) {
    return {};
  }
  return names;
}

// For as long as it lives, releases a reader that waits on the FIFO at
// fifoPath: once a generous grace time has passed, a writer opens and
// closes it again and again (the reader sees an empty file), so a test of
// such a reader fails instead of hanging. Released tells whether it had to.
class ScopedFifoRelease {
 public:
  explicit ScopedFifoRelease(std::string fifoPath)
      : fifoPath_(std::move(fifoPath)), thread_([this] { Run(); }) {}
  ~ScopedFifoRelease() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  ScopedFifoRelease(const ScopedFifoRelease&) = delete;
  ScopedFifoRelease& operator=(const ScopedFifoRelease&) = delete;

  bool Released() const { return released_; }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
    released_ = true;
    while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
      const int writer = open(fifoPath_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) close(writer);
    }
  }

  std::string fifoPath_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> released_{false};
  std::thread thread_;  // last: it starts once the rest is made
};

// Runs the read and hands back its result; ended tells whether it ended by
// itself within the grace time, without the FIFO at fifoPath released.
template <typename Read>
auto WithFifoReleased(const std::string& fifoPath, Read read, bool& ended) {
  const ScopedFifoRelease release(fifoPath);
  auto result = read();
  ended = !release.Released();
  return result;
}

}  // namespace testsupport
