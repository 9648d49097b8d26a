#pragma once
// Files that are not plain files, for the tests of the readers of settings
// texts: a FIFO, a link to an endless device, a file past a size. A reader
// that waits on a FIFO is released by WithFifoReleased, so a test of such a
// reader fails instead of hanging.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <utility>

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

// Runs the read on a thread of its own and hands back its result; ended
// tells whether it ended by itself within a generous grace time. A read
// still waiting then on the FIFO at fifoPath is released (a writer opens
// and closes it, so the reader sees an empty file).
template <typename Read>
auto WithFifoReleased(const std::string& fifoPath, Read read, bool& ended) {
  auto running = std::async(std::launch::async, std::move(read));
  ended = running.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    const int writer = open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
  }
  return running.get();
}

}  // namespace testsupport
