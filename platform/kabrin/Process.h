#pragma once
// One unit of work that a worker thread runs, and the owning list of them.

#include "containers/SmartPtrArray.h"
#include "kabrin/Interrupt.h"
#include "kabrin/ThreadListener.h"
#include "mfc/MfcTypes.h"

class CProcess {
 public:
  virtual ~CProcess() = default;
  // Runs the work, asking interrupt at its check points; true when the work
  // was done, false when it stopped or failed.
  virtual bool Execute(CInterrupt& interrupt, CThreadListener* listener) = 0;
  virtual bool Resume() = 0;
  virtual bool CouldResume() { return false; }
  virtual CString GetName() = 0;
  virtual void Setup(CThreadListener* /*listener*/) {}
};

// An owning array of processes with the index of the current one and a flag
// byte that travels with the list.
class CProcessPtrArray : public CSmartPtrArray<CProcess> {
 public:
  explicit CProcessPtrArray(bool deleteFlag = true, int growBy = 0) : CSmartPtrArray<CProcess>(deleteFlag, growBy) {}

  int GetCurrentIndex() const { return current_; }
  void SetCurrentIndex(int index) { current_ = index; }
  unsigned char GetFlags() const { return flags_; }
  void SetFlags(unsigned char flags) { flags_ = flags; }

 private:
  int current_ = 0;
  unsigned char flags_ = 0;
};
