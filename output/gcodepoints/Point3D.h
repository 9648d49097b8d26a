#pragma once
// The points of the 3-D views and the owning containers that hold them: a
// path (CSmartPOINT3DList, with the box of its last read), a list of paths,
// point matrices (surfaces) and a list of surfaces. Both programs use these
// types; nothing here draws or links a window library.
//
// A path of a sheet program holds up to a million points, so the path keeps
// its points in a few large blocks instead of one allocation per point:
// block k holds 64 x 2^k points, so a list of n points makes about
// log2(n / 64) allocations, and a point's address never changes while it
// is in the list (blocks are never moved). Blocks of 2 MB and more ask the
// system for huge pages. The list always owns its points:
// AddAtTail copies the point in, Flush and the destructor free them all.
//
// POSITION walks the points in order as in every owning list of the system
// (HeadPosition, RetrieveNext); drawing code takes whole runs of adjacent
// points with RunCount and Run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "containers/SmartMatrix.h"
#include "containers/SmartPtrList.h"
#include "mfc/MfcTypes.h"

struct POINT3D {
  double x;
  double y;
  double z;
  uint16_t flag;  // always 0; nothing sets or reads another value
};

class CSmartPOINT3DList {
 public:
  // An empty list whose corners are both (0, 0, 0).
  CSmartPOINT3DList();
  virtual ~CSmartPOINT3DList();
  CSmartPOINT3DList(const CSmartPOINT3DList&) = delete;
  CSmartPOINT3DList& operator=(const CSmartPOINT3DList&) = delete;

  // Appends a copy of the point at the tail; answers its position.
  POSITION AddAtTail(const POINT3D& point) {
    if (m_pWrite == m_pBlockEnd) AddBlock();
    *m_pWrite++ = point;
    return PositionOf(m_nCount++);
  }
  // Frees every point; the corners stay.
  void Flush();
  // Keeps the first count points (all when count is not below Count()),
  // freeing the blocks that then hold none; the corners stay.
  void Truncate(int count);

  int Count() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }

  // Walking in list order: the head's position (null when empty); the point
  // at pos, moving pos on (null past the tail; null point for a null pos).
  POSITION HeadPosition() const;
  POINT3D* RetrieveNext(POSITION& pos) const;
  // Null on an empty list or an index outside it.
  POINT3D* RetrieveHead() const;
  POINT3D* RetrieveTail() const;
  POINT3D* Retrieve(int index) const;

  // The points as runs of adjacent points, in list order.
  int RunCount() const { return static_cast<int>(m_blocks.size()); }
  std::span<const POINT3D> Run(int run) const;

  // The box of the last read (the reader sets both corners before it reads).
  POINT3D& MinCorner() { return m_min; }
  POINT3D& MaxCorner() { return m_max; }
  const POINT3D& MinCorner() const { return m_min; }
  const POINT3D& MaxCorner() const { return m_max; }

 private:
  // Positions are the index + 1, so the head is never null.
  static POSITION PositionOf(int index) {
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index) + 1);
  }
  static int IndexOf(POSITION pos) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(pos) - 1); }
  // Makes the next block the one written.
  void AddBlock();
  // The block that holds the index.
  static std::size_t BlockOf(int index);
  POINT3D* At(int index) const;

  // Frees a block (the blocks come from the C allocator, see Point3D.cpp).
  struct FreeBlock {
    void operator()(POINT3D* block) const noexcept;
  };
  std::vector<std::unique_ptr<POINT3D[], FreeBlock>> m_blocks;  // block k holds 64 << k points; owned
  int m_nCount = 0;
  POINT3D* m_pWrite = nullptr;     // next free slot of the last block
  POINT3D* m_pBlockEnd = nullptr;  // end of the last block
  POINT3D m_min{0, 0, 0, 0};
  POINT3D m_max{0, 0, 0, 0};
};

// The paths of a scene: an owning list of point lists.
class CSmartPOINT3DListsList : public CSmartPtrList<CSmartPOINT3DList> {
 public:
  CSmartPOINT3DListsList() : CSmartPtrList<CSmartPOINT3DList>(true) {}
};

// The surfaces of a scene: a list of point matrices that deletes them while
// its flag is set.
class CSmartPOINT3DMatrixList : public CSmartPtrList<CSmartMatrix<POINT3D>> {
 public:
  explicit CSmartPOINT3DMatrixList(bool deleteFlag = true) : CSmartPtrList<CSmartMatrix<POINT3D>>(deleteFlag) {}
};
