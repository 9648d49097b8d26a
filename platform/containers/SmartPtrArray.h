#pragma once
// An array of T* that destroys its elements while its delete flag is set.

#include "mfc/PtrArray.h"

template <class T>
class CSmartPtrArray : public CPtrArray<T> {
 public:
  explicit CSmartPtrArray(bool deleteFlag = true, int growBy = 0) : CPtrArray<T>(growBy), deleteFlag_(deleteFlag) {}
  ~CSmartPtrArray() override { Flush(); }

  void SetDelete(bool deleteFlag) { deleteFlag_ = deleteFlag; }
  bool WillDelete() const { return deleteFlag_; }

  // Destroys every element while the flag is set; then the size is 0 (the
  // growth step stays).
  void Flush() {
    if (deleteFlag_) {
      for (int i = 0; i < this->GetSize(); ++i) delete this->GetAt(i);
    }
    this->RemoveAll();
  }

 private:
  bool deleteFlag_;
};
