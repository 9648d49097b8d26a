#pragma once
// A recursive critical section and its scoped lock, as the record and mill
// code use them: the owner may lock again while it holds the section.

#include <mutex>

class CCriticalSection {
 public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() { mutex_.lock(); }
  bool TryLock() { return mutex_.try_lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

// Holds the section from construction to destruction.
class CSingleLock {
 public:
  explicit CSingleLock(CCriticalSection& section) : section_(section) { section_.Lock(); }
  ~CSingleLock() { section_.Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

 private:
  CCriticalSection& section_;
};
