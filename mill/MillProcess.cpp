/*
 * Passes a process's reports to its listener and shuts the machine down after a stop. A listener
 * that is null or of another kind fails the cast, and the report is dropped.
 */
#include "mill/MillProcess.h"

#include "kabrin/ThreadPriority.h"
#include "mill/Mill.h"

void CMillProcess::CheckAndPostInterlockError() {
  if (m_listener != nullptr && m_mill->IsInterlocked()) SignalError(MILL_ERROR_INTERLOCK_OPEN, 1);
}

void CMillProcess::AbortCutting(CMillHardware* hardware) {
  if (hardware != nullptr) {
    hardware->VacuumOff();
    hardware->CutMotorOff();
    hardware->SetHomeZCount(nullptr);
  }
  // Runs even when the hardware is null, because the check asks the mill and not the pointer
  // passed in.
  CheckAndPostInterlockError();
  kabrin::SetCurrentThreadPriority(kabrin::ThreadPriority::kNormal);
}

void CMillProcess::SignalError(long code, long extra) {
  if (auto* listener = dynamic_cast<CMillThreadListener*>(m_listener)) listener->SignalError(code, extra);
}

void CMillProcess::SignalUpdate(CutThreadInfo& info) {
  if (auto* listener = dynamic_cast<CMillThreadListener*>(m_listener)) listener->Update(info);
}
