/*
 * Implements an owner of a single new[] array and a list of raw arrays that deletes them only when
 * ownsBuffers_ is set. Moving leaves null and 0 in the source, so its destructor frees nothing.
 */
#include "kabrin/SmartByteBuffer.h"

#include <utility>

CSmartByteBuffer::CSmartByteBuffer(unsigned long size) : data_(new unsigned char[size]), size_(size) {}

// The length is unknown here, so size_ is 0 and a later Resize to any nonzero size replaces the
// array.
CSmartByteBuffer::CSmartByteBuffer(unsigned char* array) : data_(array), size_(0) {}

CSmartByteBuffer::CSmartByteBuffer(unsigned char* array, unsigned long length)
    : data_(array), size_(array == nullptr ? 0 : length) {}

CSmartByteBuffer::~CSmartByteBuffer() { delete[] data_; }

CSmartByteBuffer::CSmartByteBuffer(CSmartByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

CSmartByteBuffer& CSmartByteBuffer::operator=(CSmartByteBuffer&& other) noexcept {
  if (this != &other) {
    delete[] data_;
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

CSmartByteBuffer& CSmartByteBuffer::operator=(unsigned char* array) {
  // Assigning the array already held must not free it, though its size is still forgotten.
  if (array != data_) delete[] data_;
  data_ = array;
  size_ = 0;
  return *this;
}

void CSmartByteBuffer::Resize(unsigned long size) {
  // Contents survive only on this path; growing discards them. A smaller request keeps the larger
  // size_.
  if (data_ != nullptr && size_ >= size) return;
  delete[] data_;
  data_ = new unsigned char[size == 0 ? 1 : size];
  size_ = size;
}

// The caller takes over the array and must release it with delete[].
unsigned char* CSmartByteBuffer::Detach() {
  size_ = 0;
  return std::exchange(data_, nullptr);
}

void CSmartByteBufferList::RemoveBuffer(POSITION pos) {
  if (pos == nullptr) return;
  // Fetched first, because pos is no longer valid after RemoveAt.
  unsigned char* buffer = GetAt(pos);
  RemoveAt(pos);
  if (ownsBuffers_) delete[] buffer;
}

void CSmartByteBufferList::Flush() {
  while (!IsEmpty()) {
    unsigned char* buffer = RemoveHead();
    if (ownsBuffers_) delete[] buffer;
  }
}
