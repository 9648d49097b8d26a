#pragma once
// What a worker thread's processes report to. Derived listeners add their
// own slots; this base only carries the untyped update.

class CThreadListener {
 public:
  virtual ~CThreadListener() = default;
  virtual void Update(void* /*data*/) {}
};
