/*
 * Forwards listener reports to a sink that can be swapped at run time, and ties a worker's stop
 * flag to the hardware it drives.
 */
#include "mill/MillThread.h"

#include "mill/MillHardware.h"

void CMillThreadListener::SignalError(long code, long extra) {
  // The sink is loaded once, so a swap to null after the test cannot lead to a call through null.
  if (CMillListenerSink* sink = sink_.load()) sink->OnMillError(code, extra);
}

void CMillThreadListener::SignalComplete(long value) {
  if (CMillListenerSink* sink = sink_.load()) sink->OnMillComplete(value);
}

void CMillThreadListener::Update(CutThreadInfo& info) {
  if (CMillListenerSink* sink = sink_.load()) sink->OnMillProgress(info);
}

CMillThread::~CMillThread() {
  // Joined before unbinding, because a running process may still be using the hardware.
  StopAndJoin();
  SetHardware(nullptr);
}

void CMillThread::SetHardware(CMillHardware* hardware) {
  CMillHardware* previous = hardware_.exchange(hardware);
  // Cleared only while it is still this thread's flag, so hardware since bound to another worker
  // keeps that worker's signal.
  if (previous != nullptr && previous->GetStopSignal() == &StopFlag()) previous->SetStopSignal(nullptr);
  if (hardware != nullptr) hardware->SetStopSignal(&StopFlag());
}

bool CMillThread::Interrupt(long index) {
  if (CWorkerThread::Interrupt(index)) return true;
  CMillHardware* hardware = hardware_.load();
  // Zero from the hardware means the interlock is open.
  return hardware != nullptr && hardware->CheckInterlock() == 0;
}
