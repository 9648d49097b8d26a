#include "output/gcodepoints/Point3D.h"

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr int kFirstBlockBits = 6;  // the first block holds 64 points
constexpr std::size_t kFirstBlock = std::size_t{1} << kFirstBlockBits;
constexpr std::size_t kHugePage = std::size_t{1} << 21;

std::size_t BlockCapacity(std::size_t block) { return kFirstBlock << block; }

// A block's memory, its points left unset. Blocks of 2 MB and more (whole
// multiples of it) start on a 2 MB boundary and ask for huge pages: filling
// a fresh list of a million points then takes a few dozen page faults
// instead of eight thousand, which cost about as much as reading the points
// from their G-code text. The advice is only a hint; refused, the pages
// stay small.
POINT3D* NewBlock(std::size_t capacity) {
  const std::size_t bytes = capacity * sizeof(POINT3D);
  const bool huge = bytes >= kHugePage;
  void* memory = huge ? std::aligned_alloc(kHugePage, bytes) : std::malloc(bytes);
  if (memory == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (huge) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  return static_cast<POINT3D*>(memory);
}

}  // namespace

void CSmartPOINT3DList::FreeBlock::operator()(POINT3D* block) const noexcept { std::free(block); }

CSmartPOINT3DList::CSmartPOINT3DList() = default;

CSmartPOINT3DList::~CSmartPOINT3DList() = default;

void CSmartPOINT3DList::AddBlock() {
  const std::size_t capacity = BlockCapacity(m_blocks.size());
  std::unique_ptr<POINT3D[], FreeBlock> block(NewBlock(capacity));
  m_blocks.push_back(std::move(block));
  m_pWrite = m_blocks.back().get();
  m_pBlockEnd = m_pWrite + capacity;
}

void CSmartPOINT3DList::Flush() {
  m_blocks.clear();
  m_nCount = 0;
  m_pWrite = m_pBlockEnd = nullptr;
}

void CSmartPOINT3DList::Truncate(int count) {
  if (count >= m_nCount) return;
  if (count <= 0) {
    Flush();
    return;
  }
  const std::size_t block = BlockOf(count - 1);
  m_blocks.resize(block + 1);
  m_pWrite = At(count - 1) + 1;
  m_pBlockEnd = m_blocks[block].get() + BlockCapacity(block);
  m_nCount = count;
}

std::size_t CSmartPOINT3DList::BlockOf(int index) {
  // Block k starts at index 64 x (2^k - 1): adding 64 makes the block the
  // position of the highest bit.
  const std::size_t shifted = static_cast<std::size_t>(index) + kFirstBlock;
  return static_cast<std::size_t>(std::bit_width(shifted)) - (kFirstBlockBits + 1);
}

POINT3D* CSmartPOINT3DList::At(int index) const {
  const std::size_t block = BlockOf(index);
  return m_blocks[block].get() + (static_cast<std::size_t>(index) + kFirstBlock - BlockCapacity(block));
}

POSITION CSmartPOINT3DList::HeadPosition() const { return m_nCount == 0 ? nullptr : PositionOf(0); }

POINT3D* CSmartPOINT3DList::RetrieveNext(POSITION& pos) const {
  if (pos == nullptr) return nullptr;
  const int index = IndexOf(pos);
  pos = index + 1 < m_nCount ? PositionOf(index + 1) : nullptr;
  return At(index);
}

POINT3D* CSmartPOINT3DList::RetrieveHead() const { return Retrieve(0); }

POINT3D* CSmartPOINT3DList::RetrieveTail() const { return Retrieve(m_nCount - 1); }

POINT3D* CSmartPOINT3DList::Retrieve(int index) const {
  if (index < 0 || index >= m_nCount) return nullptr;
  return At(index);
}

std::span<const POINT3D> CSmartPOINT3DList::Run(int run) const {
  const std::size_t block = static_cast<std::size_t>(run);
  const POINT3D* start = m_blocks[block].get();
  const std::size_t length =
      block + 1 == m_blocks.size() ? static_cast<std::size_t>(m_pWrite - start) : BlockCapacity(block);
  return {start, length};
}
