#pragma once
// A map from text to T* that destroys its elements while its delete flag is
// set. A walk (GetStart, GetNext) visits the entries in ascending order of
// their keys, compared as unsigned bytes.

#include <map>
#include <string>

#include "mfc/MfcTypes.h"

template <class T>
class CSmartStringToPtrMap {
 public:
  explicit CSmartStringToPtrMap(int blockSize = 10, bool deleteFlag = true)
      : blockSize_(blockSize), deleteFlag_(deleteFlag) {}
  virtual ~CSmartStringToPtrMap() { Flush(); }
  CSmartStringToPtrMap(const CSmartStringToPtrMap&) = delete;
  CSmartStringToPtrMap& operator=(const CSmartStringToPtrMap&) = delete;

  bool WillDelete() const { return deleteFlag_; }
  void SetDelete(bool deleteFlag) { deleteFlag_ = deleteFlag; }
  int Count() const { return static_cast<int>(entries_.size()); }
  int GetBlockSize() const { return blockSize_; }

  T* Find(const char* key) const {
    if (key == nullptr || *key == '\0') return nullptr;
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
  }
  T* Detach(const char* key) {
    if (key == nullptr || *key == '\0') return nullptr;
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second == nullptr) return nullptr;
    T* element = it->second;
    entries_.erase(it);
    return element;
  }
  // Destroys the element stored under key whatever the flag.
  void Delete(const char* key) {
    if (T* element = Detach(key)) delete element;
  }
  // An element already stored under a non-empty key is destroyed whatever
  // the flag. Under the empty key (which Find never answers) a replaced
  // element is destroyed only while the flag is set, so it cannot leak.
  void Insert(const char* key, T* element) {
    const std::string text = key == nullptr ? std::string() : std::string(key);
    if (!text.empty()) {
      Delete(text.c_str());
    } else if (auto it = entries_.find(text); it != entries_.end() && deleteFlag_ && it->second != element) {
      delete it->second;
    }
    entries_[text] = element;
  }

  POSITION GetStart() const {
    return entries_.empty() ? nullptr : ToPosition(entries_.begin());
  }
  T* GetNext(POSITION& pos, CString& key) const {
    if (pos == nullptr) return nullptr;
    auto* entry = reinterpret_cast<const typename Map::value_type*>(pos);
    auto it = entries_.find(entry->first);
    key = it->first;
    T* element = it->second;
    ++it;
    pos = it == entries_.end() ? nullptr : ToPosition(it);
    return element;
  }

  void Flush() {
    if (deleteFlag_) {
      for (auto& entry : entries_) delete entry.second;
    }
    entries_.clear();
  }

 private:
  using Map = std::map<std::string, T*>;
  static POSITION ToPosition(typename Map::const_iterator it) {
    return reinterpret_cast<POSITION>(const_cast<typename Map::value_type*>(&*it));
  }

  Map entries_;
  int blockSize_;
  bool deleteFlag_;
};
