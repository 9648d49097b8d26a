#pragma once
// The engine's text container: an array of text lines whose characters live
// in large pooled blocks, so a sheet program of a million short G-code lines
// costs one allocation per block instead of one per line.
//
// Each line is stored NUL-terminated inside one block and never straddles
// two; the last byte of a block is never written. A line too long for the
// block size (more than block size - 2 characters) gets a block of its own,
// sized to fit, so no line is ever cut or written past its block.
//
// Rewind forgets the lines but keeps every block: the next lines fill the
// kept blocks again in order, and new blocks are allocated only when those
// are used up. Line pointers (GetAt) stay valid until Rewind, FreeAll,
// Reserve or destruction.
//
// The line table (the base array) grows geometrically; its grow-by is only
// the first reservation.
//
// Files: SaveToFile writes every line followed by CR LF; LoadFromFile takes
// lines ended by LF or CR LF and a last line without an end. Paths in the
// system's form (a sheet's saved programs) are mapped with kabrin::MapPath;
// LoadFromFile also takes a local path (a picked or dropped file), used as
// it stands. LoadFromFile reads only a regular file of at most
// kProgramFileLimit bytes, opened without waiting (kabrin/RegularFile.h):
// a FIFO, a device, a folder or a larger file loads as a file that cannot
// be opened.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "containers/SmartPtrArray.h"
#include "kabrin/PathMap.h"

// The largest G-code program file any reader of the system takes: 48 MB,
// the largest sheet program the workstation was measured to write
// (41,141,222 bytes in 939,420 lines) with a margin of about a fifth; at
// this size reading any content holds at most 2 GB (docs/architecture.md,
// "G-code viewer").
inline constexpr std::uint64_t kProgramFileLimit = std::uint64_t{48} << 20;

class CBlockTextArray : public CSmartPtrArray<char> {
 public:
  static constexpr unsigned kDefaultBlockSize = 1000;
  static constexpr int kDefaultGrowBy = 4;

  // Block size 1000, grow-by 4; no block until the first append.
  CBlockTextArray();
  // Sets the sizes and allocates the first block at once.
  CBlockTextArray(unsigned blockSize, int growBy);
  ~CBlockTextArray() override;
  CBlockTextArray(const CBlockTextArray&) = delete;
  CBlockTextArray& operator=(const CBlockTextArray&) = delete;

  // FreeAll, then the new sizes and a first block.
  void Reserve(unsigned blockSize, int growBy);
  // Forgets every line and frees every block.
  void FreeAll();
  // Forgets every line; writing restarts at the start of the first block
  // (one is allocated when there is none) and goes on through the kept ones.
  void Rewind();

  // Copies the line (up to its NUL, or the view's bytes) and adds it as the
  // last line.
  void Append(const char* line);
  void Append(std::string_view line);
  // Appends each line of the other container in order.
  void AppendAll(const CBlockTextArray& other);
  // Moves every line of the other container to the end of this one with
  // the blocks that hold them, copying no text; the other is left without
  // lines or blocks. Appending goes on in the other's last block; this
  // container's blocks without lines stay kept after it.
  void TakeLinesOf(CBlockTextArray& other);
  // Exchanges lines, blocks and sizes with the other container, copying
  // nothing; line pointers stay valid and now belong to the other.
  void Swap(CBlockTextArray& other) noexcept;

  // Appends every line of the file without its line end. False, with the
  // container unchanged, only when the file cannot be opened or read (or
  // is refused as above).
  bool LoadFromFile(const char* path, kabrin::PathForm form = kabrin::PathForm::kSystem);
  // Creates or truncates the file and writes every line followed by CR LF.
  // False when the file cannot be opened or written completely.
  bool SaveToFile(const char* path) const;
  // Writes every line followed by CR LF to an open file; false when a write
  // failed.
  bool WriteLines(std::FILE* file) const;

  unsigned GetBlockSize() const { return m_nBlockSize; }
  // Blocks allocated so far (kept across Rewind).
  int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
  };

  // Makes the current block one that holds a line of length characters:
  // the next kept block large enough, else a new one.
  void OpenBlockFor(std::size_t length);
  void UseBlock(std::size_t index);

  std::vector<Block> m_blocks;  // oldest first; owned
  std::size_t m_nCurrent = 0;   // index of the block being filled, when m_pStart is set
  unsigned m_nBlockSize;
  char* m_pStart = nullptr;     // first byte of the current block
  char* m_pWrite = nullptr;     // where the next line goes
  char* m_pEnd = nullptr;       // last byte of the current block, never written
};
