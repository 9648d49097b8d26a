#pragma once
// An owned array of bytes made with array new, and a list of such buffers.

#include <cstddef>

#include "mfc/PtrList.h"

class CSmartByteBuffer {
 public:
  CSmartByteBuffer() = default;
  explicit CSmartByteBuffer(unsigned long size);
  // Takes over an array made with array new (or null).
  explicit CSmartByteBuffer(unsigned char* array);
  CSmartByteBuffer(unsigned char* array, unsigned long length);
  ~CSmartByteBuffer();

  CSmartByteBuffer(const CSmartByteBuffer&) = delete;
  CSmartByteBuffer& operator=(const CSmartByteBuffer&) = delete;
  CSmartByteBuffer(CSmartByteBuffer&& other) noexcept;
  CSmartByteBuffer& operator=(CSmartByteBuffer&& other) noexcept;

  // Frees the array held before and takes over the new one (size unknown: 0).
  CSmartByteBuffer& operator=(unsigned char* array);

  // Holds at least size bytes afterwards; the old contents do not survive a
  // growth. A buffer already large enough is kept as it is.
  void Resize(unsigned long size);

  unsigned char* GetBuffer() const { return data_; }
  unsigned long GetSize() const { return size_; }
  bool IsNull() const { return data_ == nullptr; }

  // Gives the array up to the caller, who frees it with array delete.
  unsigned char* Detach();

 private:
  unsigned char* data_ = nullptr;
  unsigned long size_ = 0;
};

// A list of byte arrays (made with array new) of one buffer size. While the
// owns-buffers flag is set, a removed buffer is freed.
class CSmartByteBufferList : public CPtrList<unsigned char> {
 public:
  explicit CSmartByteBufferList(bool ownsBuffers = true, unsigned long bufferSize = 0)
      : ownsBuffers_(ownsBuffers), bufferSize_(bufferSize) {}
  ~CSmartByteBufferList() override { Flush(); }

  bool OwnsBuffers() const { return ownsBuffers_; }
  void SetOwnsBuffers(bool owns) { ownsBuffers_ = owns; }
  unsigned long GetBufferSize() const { return bufferSize_; }
  void SetBufferSize(unsigned long size) { bufferSize_ = size; }

  // Takes the buffer at pos out; frees it when the list owns its buffers.
  void RemoveBuffer(POSITION pos);
  // Empties the list, freeing the buffers when it owns them.
  void Flush();

 private:
  bool ownsBuffers_;
  unsigned long bufferSize_;
};
