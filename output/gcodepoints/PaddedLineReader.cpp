#include "output/gcodepoints/PaddedLineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

PaddedLineReader::PaddedLineReader(std::FILE* file, std::size_t block)
    : PaddedLineReader(Source([file](char* into, std::size_t count) { return std::fread(into, 1, count, file); }),
                       block) {}

PaddedLineReader::PaddedLineReader(Source source, std::size_t block)
    : m_source(std::move(source)), m_block(std::clamp<std::size_t>(block, 1, kBlock)), m_capacity(m_block) {
  m_data = m_local.data();  // the array exists only once the members are made
}

char* PaddedLineReader::Next() {
  for (;;) {
    char* const start = m_data + m_begin;
    // Only the bytes read since the last look can hold the line's end.
    if (void* found = std::memchr(start + m_scanned, '\n', m_end - m_begin - m_scanned)) {
      char* const lineEnd = static_cast<char*>(found);
      m_begin = static_cast<std::size_t>(lineEnd - m_data) + 1;
      m_scanned = 0;
      *lineEnd = '\0';
      if (lineEnd > start && lineEnd[-1] == '\r') lineEnd[-1] = '\0';
      return start;
    }
    m_scanned = m_end - m_begin;
    if (m_atEnd || !Fill()) {
      m_atEnd = true;
      if (m_begin == m_end) return nullptr;
      // The last line has no line end; the byte after the data is spare.
      char* const last = m_data + m_begin;  // Fill may have moved it
      m_data[m_end] = '\0';
      m_begin = m_end;
      m_scanned = 0;
      return last;
    }
  }
}

bool PaddedLineReader::Fill() {
  const std::size_t unread = m_end - m_begin;
  if (unread == m_capacity) {
    // One line fills the buffer: double it (zeroed, as the first one).
    auto grown = std::make_unique<char[]>(m_capacity * 2 + 1 + kPadding);
    std::memcpy(grown.get(), m_data + m_begin, unread);
    m_grown = std::move(grown);
    m_data = m_grown.get();
    m_capacity *= 2;
  } else if (m_begin > 0) {
    std::memmove(m_data, m_data + m_begin, unread);
  }
  m_begin = 0;
  m_end = unread;
  const std::size_t wanted = std::min(m_block, m_capacity - m_end);
  const std::size_t read = m_source(m_data + m_end, wanted);
  m_end += read;
  return read > 0;
}
