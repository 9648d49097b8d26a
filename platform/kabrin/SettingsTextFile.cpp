#include "kabrin/SettingsTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kabrin/PathMap.h"

namespace kabrin {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

SettingsTextRead ReadAll(int fd, CString& text, std::size_t limit) {
  char chunk[1 << 14];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SettingsTextRead::kUnreadable;
    }
    if (n == 0) return SettingsTextRead::kRead;
    if (static_cast<std::size_t>(n) > limit - text.size()) return SettingsTextRead::kTooLarge;
    text.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace

SettingsTextRead ReadSettingsTextFile(const CString& path, CString& text, std::size_t limit) {
  text.clear();
  if (path.empty()) return SettingsTextRead::kMissing;
  // Non-blocking: opening a FIFO must not wait for a writer.
  const FileDescriptor file(open(MapPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) {
    return errno == ENOENT || errno == ENOTDIR ? SettingsTextRead::kMissing : SettingsTextRead::kUnreadable;
  }
  struct stat info {};
  if (fstat(file.Get(), &info) != 0) return SettingsTextRead::kUnreadable;
  if (!S_ISREG(info.st_mode)) return SettingsTextRead::kNotRegular;
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit) return SettingsTextRead::kTooLarge;
  const int flags = fcntl(file.Get(), F_GETFL);
  if (flags < 0 || fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return SettingsTextRead::kUnreadable;
  const SettingsTextRead outcome = ReadAll(file.Get(), text, limit);
  if (outcome != SettingsTextRead::kRead) text.clear();
  return outcome;
}

}  // namespace kabrin
