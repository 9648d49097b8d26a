#pragma once
// A list of T* that destroys its elements while its delete flag is set.

#include "mfc/PtrList.h"

template <class T>
class CSmartPtrList : protected CPtrList<T> {
 public:
  explicit CSmartPtrList(bool deleteFlag = true) : deleteFlag_(deleteFlag) {}
  ~CSmartPtrList() override { Flush(); }

  void SetDelete(bool deleteFlag) { deleteFlag_ = deleteFlag; }
  bool WillDelete() const { return deleteFlag_; }

  POSITION AddAtHead(T* element) { return this->AddHead(element); }
  POSITION AddAtTail(T* element) { return this->AddTail(element); }
  POSITION HeadPosition() const { return this->GetHeadPosition(); }
  POSITION TailPosition() const { return this->GetTailPosition(); }
  int Count() const { return this->GetCount(); }

  T* RetrieveHead() const { return this->GetHead(); }
  T* RetrieveTail() const { return this->GetTail(); }
  T* RetrieveNext(POSITION& pos) const { return pos == nullptr ? nullptr : this->GetNext(pos); }
  T* RetrievePrev(POSITION& pos) const { return pos == nullptr ? nullptr : this->GetPrev(pos); }
  T* Retrieve(int index) const {
    POSITION pos = this->FindIndex(index);
    return pos == nullptr ? nullptr : this->GetAt(pos);
  }

  // Takes the element at pos out without destroying it; pos must not be used again.
  void Remove(POSITION& pos) {
    if (pos != nullptr) this->RemoveAt(pos);
  }
  // Takes the element out without destroying it; null when it is not in the list.
  T* Remove(T* element) {
    POSITION pos = this->Find(element);
    if (pos == nullptr) return nullptr;
    this->RemoveAt(pos);
    return element;
  }
  // Takes the element out and destroys it while the flag is set.
  bool Delete(T* element) {
    POSITION pos = this->Find(element);
    if (pos == nullptr) return false;
    this->RemoveAt(pos);
    if (deleteFlag_) delete element;
    return true;
  }
  bool Delete(int index) {
    POSITION pos = this->FindIndex(index);
    if (pos == nullptr) return false;
    T* element = this->GetAt(pos);
    this->RemoveAt(pos);
    if (deleteFlag_) delete element;
    return true;
  }
  void Flush() {
    if (!deleteFlag_) {
      this->RemoveAll();
      return;
    }
    while (!this->IsEmpty()) delete this->RemoveHead();
  }

  // Plain walking members of the list underneath.
  using CPtrList<T>::GetHeadPosition;
  using CPtrList<T>::GetNext;
  using CPtrList<T>::GetCount;
  using CPtrList<T>::IsEmpty;

 private:
  bool deleteFlag_;
};
