#pragma once
// The base of every process the mill's worker runs: it binds the process to
// its mill and to the listener of the run, and gives the processes their
// common steps: reporting an open interlock and bringing the machine to a
// safe state after a stop.

#include "kabrin/Process.h"
#include "kabrin/ThreadListener.h"
#include "mill/MillThread.h"

class CMill;
class CMillHardware;

class CMillProcess : public CProcess {
 public:
  explicit CMillProcess(CMill& mill) : m_mill(&mill) {}

  void Setup(CThreadListener* listener) override { m_listener = listener; }
  CThreadListener* GetListener() const { return m_listener; }
  CMill& GetMill() const { return *m_mill; }

 protected:
  // Error 240 (extra 1) to the listener when one is set and the interlock is
  // open.
  void CheckAndPostInterlockError();
  // Vacuum and cut motor off, Z up to home with its count reset, the
  // interlock reported, the thread back to normal priority.
  void AbortCutting(CMillHardware* hardware);
  // The listener's error slot, when the listener has one.
  void SignalError(long code, long extra);
  // The listener's progress slot, when the listener has one.
  void SignalUpdate(CutThreadInfo& info);

 private:
  CThreadListener* m_listener = nullptr;
  CMill* m_mill;
};
