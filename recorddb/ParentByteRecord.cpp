/*
 * Sizes, joins and compares a record together with its components. Totals are asked of each
 * component in turn, so nested lists are counted by recursion, and a failure below comes back as a
 * zero size or a null buffer. Encoding runs from GetCompleteBuffer through CheckedImage, for the
 * record's own bytes, to JoinBuffers, which puts the components behind them.
 */
#include "recorddb/ParentByteRecord.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Zero stands for failure in a size, so one null record or one without a size fails the whole
// list. The total then holds only a partial sum.
bool CParentByteRecord::ListTotal(const CSmartByteRecordList& list, unsigned long& total) {
  total = 0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = list.GetNext(pos);
    const unsigned long size = record == nullptr ? 0 : record->GetTotalSize();
    if (size == 0) return false;
    total += size;
  }
  return true;
}

unsigned long CParentByteRecord::GetTotalSize() {
  unsigned long components = 0;
  if (!ListTotal(components_, components)) return 0;
  return GetSize() + components;
}

// On false nothing has been added, and the component is still the caller's.
bool CParentByteRecord::AppendIfAccepted(CByteRecord* component) {
  if (component == nullptr || !AcceptComponent(component)) return false;
  components_.AddTail(component);
  return true;
}

unsigned char* CParentByteRecord::CheckedImage(unsigned long& size) {
  size = 0;
  unsigned long imageSize = 0;
  unsigned char* image = CopyBuffer(imageSize);
  // The image must be exactly GetSize() bytes long, because GetTotalSize counts on that figure.
  if (image == nullptr || imageSize == 0 || imageSize != GetSize()) {
    delete[] image;
    return nullptr;
  }
  size = imageSize;
  return image;
}

unsigned char* CParentByteRecord::JoinBuffers(unsigned char* image, unsigned long imageSize,
                                              std::initializer_list<const CSmartByteRecordList*> lists,
                                              unsigned long& size) {
  size = 0;
  // Takes ownership at once, so the image is freed on every path except the one that hands it
  // back.
  std::unique_ptr<unsigned char[]> head(image);
  std::vector<std::pair<std::unique_ptr<unsigned char[]>, unsigned long>> parts;
  unsigned long total = imageSize;
  for (const CSmartByteRecordList* list : lists) {
    // Empty lists are skipped here, so a null buffer below can be taken as failure.
    if (list->IsEmpty()) continue;
    unsigned long partSize = 0;
    std::unique_ptr<unsigned char[]> part(list->GetBuffer(partSize));
    if (part == nullptr) return nullptr;  // a component that cannot be encoded
    total += partSize;
    parts.emplace_back(std::move(part), partSize);
  }
  // With no components the image itself is returned, without a copy.
  if (parts.empty()) {
    size = imageSize;
    return head.release();
  }
  unsigned char* out = NewImageArray(total);
  std::memcpy(out, head.get(), imageSize);
  unsigned long at = imageSize;
  for (const auto& [part, partSize] : parts) {
    std::memcpy(out + at, part.get(), partSize);
    at += partSize;
  }
  size = total;
  return out;
}

unsigned char* CParentByteRecord::GetCompleteBuffer(unsigned long& size) {
  unsigned long imageSize = 0;
  unsigned char* image = CheckedImage(imageSize);
  if (image == nullptr) {
    size = 0;
    return nullptr;
  }
  return JoinBuffers(image, imageSize, {&components_}, size);
}

bool CParentByteRecord::SameLists(CSmartByteRecordList* mine, CSmartByteRecordList* theirs) {
  // Two null lists do not count as equal.
  if (mine == nullptr || theirs == nullptr) return false;
  if (mine->GetCount() != theirs->GetCount()) return false;
  POSITION a = mine->GetHeadPosition();
  POSITION b = theirs->GetHeadPosition();
  // Order matters: records are compared pairwise by position, and the equal counts make both lists
  // end together.
  while (a != nullptr && b != nullptr) {
    CByteRecord* left = mine->GetNext(a);
    CByteRecord* right = theirs->GetNext(b);
    if (left == nullptr || !left->SameAs(right)) return false;
  }
  return true;
}

// Compares the components only; a derived class checks the type and its own fields first, as
// CModificationRecord does.
bool CParentByteRecord::SameAs(CByteRecord* other) {
  if (other == nullptr) return false;
  return SameLists(&components_, other->GetComponentList());
}
