#pragma once
// A list of pointers walked by POSITION, with the members the system's code
// uses. Elements live in a std::list; a POSITION is the address of an entry,
// which stays valid until that entry is removed.

#include <cstddef>
#include <list>

#include "mfc/MfcTypes.h"

template <class T>
class CPtrList {
 public:
  CPtrList() = default;
  CPtrList(const CPtrList&) = delete;
  CPtrList& operator=(const CPtrList&) = delete;
  virtual ~CPtrList() = default;

  int GetCount() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }

  POSITION AddHead(T* element) { return Link(entries_.begin(), element); }
  POSITION AddTail(T* element) { return Link(entries_.end(), element); }
  POSITION InsertBefore(POSITION pos, T* element) {
    return pos == nullptr ? AddHead(element) : Link(Of(pos)->self, element);
  }
  POSITION InsertAfter(POSITION pos, T* element) {
    return pos == nullptr ? AddTail(element) : Link(std::next(Of(pos)->self), element);
  }

  POSITION GetHeadPosition() const { return entries_.empty() ? nullptr : PosOf(entries_.front()); }
  POSITION GetTailPosition() const { return entries_.empty() ? nullptr : PosOf(entries_.back()); }

  // Null on an empty list.
  T* GetHead() const { return entries_.empty() ? nullptr : entries_.front().value; }
  T* GetTail() const { return entries_.empty() ? nullptr : entries_.back().value; }

  // The element at pos; pos moves to the next (previous) entry, null past the end.
  T* GetNext(POSITION& pos) const {
    Entry* entry = Of(pos);
    auto it = std::next(entry->self);
    pos = it == entries_.end() ? nullptr : PosOf(*it);
    return entry->value;
  }
  T* GetPrev(POSITION& pos) const {
    Entry* entry = Of(pos);
    pos = entry->self == entries_.begin() ? nullptr : PosOf(*std::prev(entry->self));
    return entry->value;
  }
  T* GetAt(POSITION pos) const { return Of(pos)->value; }
  void SetAt(POSITION pos, T* element) { Of(pos)->value = element; }

  T* RemoveHead() {
    T* value = entries_.front().value;
    entries_.pop_front();
    return value;
  }
  T* RemoveTail() {
    T* value = entries_.back().value;
    entries_.pop_back();
    return value;
  }
  void RemoveAt(POSITION pos) { entries_.erase(Of(pos)->self); }
  void RemoveAll() { entries_.clear(); }

  // Position of the first entry holding element at or after start; null when none.
  POSITION Find(const T* element, POSITION start = nullptr) const {
    auto it = start == nullptr ? entries_.begin() : Of(start)->self;
    for (; it != entries_.end(); ++it) {
      if (it->value == element) return PosOf(*it);
    }
    return nullptr;
  }
  // Position of the zero-based index; null when out of range.
  POSITION FindIndex(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = entries_.begin();
    std::advance(it, index);
    return PosOf(*it);
  }

 private:
  struct Entry {
    T* value;
    typename std::list<Entry>::iterator self;
  };

  POSITION Link(typename std::list<Entry>::iterator where, T* element) {
    auto it = entries_.insert(where, Entry{element, {}});
    it->self = it;
    return PosOf(*it);
  }
  static POSITION PosOf(const Entry& entry) {
    return reinterpret_cast<POSITION>(const_cast<Entry*>(&entry));
  }
  static Entry* Of(POSITION pos) { return reinterpret_cast<Entry*>(pos); }

  mutable std::list<Entry> entries_;
};
