#pragma once
// Reading a file that comes from outside the program (a settings text, a
// transfer file, a G-code program) as what it is. The name is opened
// without waiting (a FIFO never blocks the open) and the descriptor that
// was opened, not the name, is checked: only a regular file of at most the
// caller's limit is read, so a FIFO or device put in place of a checked
// name is still refused. Reading takes at most limit + 1 bytes: a file that
// grows past the limit while it is read is refused as well. A link to a
// regular file is followed.
//
// Paths are paths of this machine, used as they stand; a caller holding a
// path in the system's form maps it first (kabrin::LocalPath).
//
// Outcomes: kRead (the file was read whole), kMissing (no such file, or a
// file where a folder of the path should be), kNotRegular (a FIFO, a
// device, a folder, a socket, or a link to one of them), kTooLarge (more
// than the limit), kUnreadable (any other failure to open or read).

#include <cstddef>
#include <cstdint>
#include <string>

namespace kabrin {

enum class FileRead { kRead, kMissing, kNotRegular, kTooLarge, kUnreadable };

// An opened and checked file, read piece by piece (for readers that show
// their progress). Status is kRead while the file may be read.
class CRegularFileReader {
 public:
  CRegularFileReader(const std::string& localPath, std::uint64_t limit);
  ~CRegularFileReader();
  CRegularFileReader(const CRegularFileReader&) = delete;
  CRegularFileReader& operator=(const CRegularFileReader&) = delete;

  FileRead Status() const { return status_; }
  // The file's size when it was opened; 0 unless it was opened.
  std::uint64_t Size() const { return size_; }
  // Reads up to count bytes: the number read, 0 at the end of the file.
  // Past the limit (kTooLarge) or on a failed read (kUnreadable) the
  // status changes and the answer is 0; a refused file reads nothing.
  std::size_t Read(char* into, std::size_t count);

 private:
  int fd_ = -1;
  FileRead status_ = FileRead::kUnreadable;
  std::uint64_t size_ = 0;
  std::uint64_t limit_;
  std::uint64_t taken_ = 0;  // bytes read so far
};

// The whole file in bytes (empty unless the outcome is kRead).
FileRead ReadRegularFile(const std::string& localPath, std::uint64_t limit, std::string& bytes);

}  // namespace kabrin
