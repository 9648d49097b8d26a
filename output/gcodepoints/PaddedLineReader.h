#pragma once
// The lines of an open text file (or of any source of bytes), read in large
// blocks into one buffer and handed out in place: each line is NUL-terminated without its line end (LF
// or CR LF; a CR alone ends no line) and at least kPadding readable bytes
// follow its terminating NUL, so a scanner may load whole words or vectors
// past the end of a line. A read error ends the lines as the end of the file
// does.
//
// The first buffer is part of the reader (on the caller's stack), so a read
// leaves the heap as it found it: the reader's callers fill large point
// lists, and a heap buffer freed between them can push the allocator into
// handing the lists' memory back to the system after every read. A line
// longer than that buffer moves to a growing heap buffer. Each byte is
// looked at once for a line end, however many blocks a line spans.

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>

class PaddedLineReader {
 public:
  static constexpr std::size_t kPadding = 64;
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  // A source of bytes: puts up to count bytes into `into` and answers how
  // many it put there, 0 at its end (or on an error).
  using Source = std::function<std::size_t(char* into, std::size_t count)>;

  // Reads from the file's current position, at most block bytes at a time
  // (at most kBlock; tests pass small blocks to cross block ends often).
  explicit PaddedLineReader(std::FILE* file, std::size_t block = kBlock);
  // Reads the source the same way.
  explicit PaddedLineReader(Source source, std::size_t block = kBlock);
  PaddedLineReader(const PaddedLineReader&) = delete;
  PaddedLineReader& operator=(const PaddedLineReader&) = delete;

  // The next line, valid until the next call; null after the last line.
  char* Next();

 private:
  // Moves the unread bytes to the front and reads more after them (growing
  // the buffer when the unread bytes fill it); false at the end of the file.
  bool Fill();

  Source m_source;
  std::size_t m_block;                 // bytes asked of the source at a time
  std::size_t m_capacity;              // data bytes the buffer holds (padding not counted)
  char* m_data = nullptr;              // m_local or m_grown
  std::size_t m_begin = 0;             // first unread byte
  std::size_t m_end = 0;               // after the last byte read
  std::size_t m_scanned = 0;           // unread bytes already known to hold no LF
  bool m_atEnd = false;
  std::unique_ptr<char[]> m_grown;     // m_capacity + 1 + kPadding bytes, once a line outgrows m_local
  std::array<char, kBlock + 1 + kPadding> m_local{};  // zeroed: no byte was never written
};
