/*
 * Packs lines end to end into the current block through a moving write pointer, while the base
 * array keeps one pointer per line into the blocks. New text enters through Append, also when
 * loading or copying another container, and Append turns to OpenBlockFor when the current block
 * has no room. A null m_pStart means that no block is current, and the block search then begins at
 * index 0. Block memory keeps its address while the vector grows or hands blocks over, and the
 * stored line pointers rely on that.
 */
#include "engine/nctext/BlockTextArray.h"

#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "kabrin/PathMap.h"
#include "kabrin/RegularFile.h"

namespace {

constexpr std::size_t kWriteChunk = 1 << 16;
constexpr std::size_t kReadChunk = 1 << 16;

}  // namespace

CBlockTextArray::CBlockTextArray() : CSmartPtrArray<char>(false, kDefaultGrowBy), m_nBlockSize(kDefaultBlockSize) {}

CBlockTextArray::CBlockTextArray(unsigned blockSize, int growBy)
    : CSmartPtrArray<char>(false, growBy), m_nBlockSize(blockSize) {
  OpenBlockFor(0);
}

CBlockTextArray::~CBlockTextArray() = default;

void CBlockTextArray::Reserve(unsigned blockSize, int growBy) {
  // The old blocks go first, because OpenBlockFor could otherwise reuse a kept block of the old
  // size.
  FreeAll();
  m_nBlockSize = blockSize;
  SetSize(0, growBy);
  OpenBlockFor(0);
}

void CBlockTextArray::FreeAll() {
  RemoveAll();
  m_blocks.clear();
  m_nCurrent = 0;
  m_pStart = m_pWrite = m_pEnd = nullptr;
}

void CBlockTextArray::Rewind() {
  RemoveAll();
  if (m_blocks.empty()) {
    m_pStart = m_pWrite = m_pEnd = nullptr;
    OpenBlockFor(0);
  } else {
    UseBlock(0);
  }
}

void CBlockTextArray::UseBlock(std::size_t index) {
  m_nCurrent = index;
  m_pStart = m_blocks[index].bytes.get();
  m_pWrite = m_pStart;
  // A block has at least 2 bytes, since OpenBlockFor asks for length + 2, so m_pEnd lies behind
  // m_pStart.
  m_pEnd = m_pStart + m_blocks[index].size - 1;
}

void CBlockTextArray::OpenBlockFor(std::size_t length) {
  const std::size_t needed = length + 2;  // the line, its NUL and the unwritten last byte
  const std::size_t first = m_pStart == nullptr ? 0 : m_nCurrent + 1;
  // Kept blocks too small for this line are passed over; the search only moves forward, so lines
  // fill the blocks in index order.
  for (std::size_t i = first; i < m_blocks.size(); ++i) {
    if (m_blocks[i].size >= needed) {
      UseBlock(i);
      return;
    }
  }
  const std::size_t size = needed > m_nBlockSize ? needed : m_nBlockSize;
  m_blocks.push_back(Block{std::make_unique<char[]>(size), size});
  UseBlock(m_blocks.size() - 1);
}

void CBlockTextArray::Append(const char* line) { Append(std::string_view(line == nullptr ? "" : line)); }

void CBlockTextArray::Append(std::string_view line) {
  const std::size_t n = line.size();
  // Of a 1000-byte block 999 bytes are usable, so a line of 998 characters and its NUL still fits
  // an empty one.
  if (m_pStart == nullptr || static_cast<std::size_t>(m_pEnd - m_pWrite) < n + 1) OpenBlockFor(n);
  if (n > 0) std::memcpy(m_pWrite, line.data(), n);
  m_pWrite[n] = '\0';
  Add(m_pWrite);
  m_pWrite += n + 1;
}

void CBlockTextArray::AppendAll(const CBlockTextArray& other) {
  // Read once, so a container appended to itself gains its lines once and the loop ends.
  const int count = other.GetSize();
  for (int i = 0; i < count; ++i) Append(other.GetAt(i));
}

void CBlockTextArray::TakeLinesOf(CBlockTextArray& other) {
  if (&other == this) return;
  if (other.m_pStart != nullptr && !other.IsEmpty()) {
    // The blocks after the current one hold no lines yet.
    const std::size_t spareFrom = m_pStart == nullptr ? 0 : m_nCurrent + 1;
    // The spare blocks are set aside and put back last, because OpenBlockFor searches only behind
    // the current block and would not reach them in front of it.
    std::vector<Block> spares(std::make_move_iterator(m_blocks.begin() + static_cast<std::ptrdiff_t>(spareFrom)),
                              std::make_move_iterator(m_blocks.end()));
    m_blocks.resize(spareFrom);
    const std::size_t first = m_blocks.size();
    for (std::size_t i = 0; i <= other.m_nCurrent; ++i) m_blocks.push_back(std::move(other.m_blocks[i]));
    m_nCurrent = first + other.m_nCurrent;
    m_pStart = other.m_pStart;
    m_pWrite = other.m_pWrite;
    m_pEnd = other.m_pEnd;
    for (Block& spare : spares) m_blocks.push_back(std::move(spare));
    const int count = other.GetSize();
    for (int i = 0; i < count; ++i) Add(other.GetAt(i));
  }
  other.FreeAll();
}

void CBlockTextArray::Swap(CBlockTextArray& other) noexcept {
  SwapElements(other);
  m_blocks.swap(other.m_blocks);
  std::swap(m_nCurrent, other.m_nCurrent);
  std::swap(m_nBlockSize, other.m_nBlockSize);
  std::swap(m_pStart, other.m_pStart);
  std::swap(m_pWrite, other.m_pWrite);
  std::swap(m_pEnd, other.m_pEnd);
}

bool CBlockTextArray::LoadFromFile(const char* path, kabrin::PathForm form) {
  kabrin::CRegularFileReader file(kabrin::LocalPath(path == nullptr ? "" : path, form), kProgramFileLimit);
  if (file.Status() != kabrin::FileRead::kRead) return false;

  // Where the container stands, to go back to when the read fails part way
  // (the blocks it took stay kept).
  const int lines = GetSize();
  const std::size_t current = m_nCurrent;
  char* const start = m_pStart;
  char* const write = m_pWrite;
  char* const end = m_pEnd;

  // The file in pieces; a line the piece does not end waits in pending.
  auto piece = std::make_unique<char[]>(kReadChunk);
  std::string pending;
  while (const std::size_t got = file.Read(piece.get(), kReadChunk)) {
    std::string_view rest(piece.get(), got);
    for (std::size_t lf; (lf = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(lf + 1)) {
      std::string_view line = rest.substr(0, lf);
      // A CR LF split between two pieces meets again here: pending holds "G1\r", the new part is
      // empty, and the CR is still stripped below.
      if (!pending.empty()) {
        pending.append(line);
        line = pending;
      }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Append(line);
      pending.clear();
    }
    pending.append(rest);
  }
  if (file.Status() != kabrin::FileRead::kRead) {
    // Restoring these values is enough, because loading only added blocks at the end and wrote
    // behind the old write position.
    SetSize(lines);
    m_nCurrent = current;
    m_pStart = start;
    m_pWrite = write;
    m_pEnd = end;
    return false;
  }
  if (!pending.empty()) Append(pending);
  return true;
}

bool CBlockTextArray::WriteLines(std::FILE* file) const {
  std::string buffer;
  buffer.reserve(kWriteChunk + 1024);
  const int count = GetSize();
  for (int i = 0; i < count; ++i) {
    buffer.append(GetAt(i));
    buffer.append("\r\n", 2);
    // The 1024 extra bytes reserved let a line of up to 1023 characters cross the 65536 mark
    // without the buffer growing.
    if (buffer.size() >= kWriteChunk) {
      if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) return false;
      buffer.clear();
    }
  }
  return buffer.empty() || std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
}

bool CBlockTextArray::SaveToFile(const char* path) const {
  std::FILE* file = std::fopen(kabrin::MapPath(path == nullptr ? "" : path).c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WriteLines(file);
  // The file is closed even after a failed write, and fclose flushes what stdio still holds, so a
  // write error may show only here.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
