#include "kabrin/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kabrin {

namespace {

// What a whole-file read asks for at a time once the size known at the
// open has been read.
constexpr std::size_t kReadChunk = std::size_t{1} << 14;

}  // namespace

CRegularFileReader::CRegularFileReader(const std::string& localPath, std::uint64_t limit) : limit_(limit) {
  if (localPath.empty()) {
    status_ = FileRead::kMissing;
    return;
  }
  // Non-blocking: opening a FIFO must not wait for a writer.
  fd_ = open(localPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    status_ = errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kUnreadable;
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0) return;
  if (!S_ISREG(info.st_mode)) {
    status_ = FileRead::kNotRegular;
    return;
  }
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limit_) {
    status_ = FileRead::kTooLarge;
    return;
  }
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return;
  size_ = static_cast<std::uint64_t>(info.st_size);
  status_ = FileRead::kRead;
}

CRegularFileReader::~CRegularFileReader() {
  if (fd_ >= 0) close(fd_);
}

std::size_t CRegularFileReader::Read(char* into, std::size_t count) {
  if (status_ != FileRead::kRead || count == 0) return 0;
  // Never more than one byte past the limit: that byte tells a file that
  // grew. No file reaches the largest limit, so none needs its extra byte
  // there (which would wrap the count to 0).
  const std::uint64_t room = limit_ - std::min(limit_, taken_);
  const std::uint64_t left = room == UINT64_MAX ? room : room + 1;
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, left));
  ssize_t got;
  do {
    got = read(fd_, into, wanted);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    status_ = FileRead::kUnreadable;
    return 0;
  }
  taken_ += static_cast<std::uint64_t>(got);
  if (taken_ > limit_) {
    status_ = FileRead::kTooLarge;
    return 0;
  }
  return static_cast<std::size_t>(got);
}

FileRead ReadRegularFile(const std::string& localPath, std::uint64_t limit, std::string& bytes) {
  bytes.clear();
  CRegularFileReader file(localPath, limit);
  if (file.Status() != FileRead::kRead) return file.Status();
  // The size known at the open in one piece, then whatever follows (only a
  // file that grew has more; a file that shrank ends early).
  bytes.resize(static_cast<std::size_t>(file.Size()));
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t got = file.Read(bytes.data() + at, bytes.size() - at);
    if (got == 0) break;
    at += got;
  }
  bytes.resize(at);
  char chunk[kReadChunk];
  while (const std::size_t got = file.Read(chunk, sizeof chunk)) bytes.append(chunk, got);
  if (file.Status() != FileRead::kRead) bytes.clear();
  return file.Status();
}

}  // namespace kabrin
