/*
 * Ties a mill's hardware, foot model, orientation and height grid to a worker thread that runs
 * lists of processes. A new list gets a new worker; starting it waits until it is seen running or
 * already at its end. A stopped worker is kept, so its list can be moved to a new worker and
 * resumed. Methods that take the lock call others that take it too, so the same thread must be
 * able to enter it again.
 */
#include "mill/Mill.h"

#include <chrono>
#include <thread>

#include "mill/CutOrientation.h"
#include "mill/MillData.h"

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

CMill::CMill() : CMill(new CMillHardware(new CMillCircuitBoard(0x308), true), true) {}

CMill::CMill(CMillHardware* hardware, bool ownsHardware)
    : m_hardware(hardware),
      m_ownedHardware(ownsHardware ? hardware : nullptr),
      m_worker(std::make_unique<CMillThread>()) {
  m_worker->SetHardware(m_hardware);
}

CMill::~CMill() {
  if (IsBusy()) TerminateMilling();
  // The worker goes first: its thread is joined before the hardware, the
  // grid or the foot model it may still be using are freed.
  m_worker.reset();
  m_cutOrientation.reset();
  m_grid.reset();
  m_footBuilder.reset();
  m_ownedHardware.reset();
  m_retiredHardware.clear();
}

// A different hardware retires the owned one. The same pointer with the flag off gives ownership
// back to the caller, and with the flag on takes it if the mill did not have it yet.
void CMill::SetHardware(CMillHardware* hardware, bool ownsHardware) {
  if (hardware != m_hardware) {
    // What was bound to an owned hardware may still use it: it stays alive.
    if (m_ownedHardware != nullptr) m_retiredHardware.push_back(std::move(m_ownedHardware));
  } else if (!ownsHardware && m_ownedHardware != nullptr) {
    CMillHardware* handedBack = m_ownedHardware.release();  // the caller owns it again
    static_cast<void>(handedBack);
  }
  m_hardware = hardware;
  if (ownsHardware && m_ownedHardware.get() != hardware) m_ownedHardware.reset(hardware);
  m_worker->SetHardware(hardware);
}

void CMill::SetFootBuilder(CFootBuilder* builder) {
  // Resetting a unique_ptr to the pointer it already holds would delete the object and leave the
  // pointer dangling.
  if (builder != m_footBuilder.get()) m_footBuilder.reset(builder);
}

CFootBuilder* CMill::StealFootBuilder() { return m_footBuilder.release(); }

void CMill::SetCutOrientation(CCutOrientation* orientation) {
  if (orientation == nullptr || orientation == m_cutOrientation.get()) return;
  m_cutOrientation.reset(orientation);
  // The orientation is stored before this call, so it can already be reached through the mill it
  // is given. A later change of foot model does not run this again.
  m_cutOrientation->Preprocess(this);
}

void CMill::SetExpandedData(CMillData* grid) {
  if (grid != m_grid.get()) m_grid.reset(grid);
}

double CMill::GetXWidth() const { return m_hardware != nullptr ? m_hardware->GetXWidth() : 0.0; }

short CMill::GetWhichOrigin() const {
  if (m_footBuilder != nullptr && m_footBuilder->GetLeftRight() == 1 && m_hardware != nullptr &&
      m_hardware->HasRightFootReversed()) {
    return 2;
  }
  return 1;
}

void CMill::GetCurrentOrigin(CLongPoint3d& origin) const {
  if (m_cutOrientation != nullptr) m_cutOrientation->AdjustOriginSteps(GetWhichOrigin(), origin);
}

void CMill::GetOrigin(short which, CDoublePoint3d& origin) const {
  CLongPoint3d steps;
  if (m_cutOrientation != nullptr) m_cutOrientation->AdjustOriginSteps(which, steps);
  origin = CDoublePoint3d{};
  if (m_hardware == nullptr) return;
  // The step sizes count steps per millimetre: 800 steps at 80 give 10 mm. An axis with size 0
  // yields 0 instead of a division by zero.
  auto per = [](std::int32_t value, double stepsPerMM) { return stepsPerMM != 0.0 ? value / stepsPerMM : 0.0; };
  origin.x = per(steps.x, m_hardware->DeltaXStepSize());
  origin.y = per(steps.y, m_hardware->DeltaYStepSize());
  origin.z = per(steps.z, m_hardware->DeltaZStepSize());
}

bool CMill::IsInterlocked() {
  CSingleLock lock(m_lock);
  return m_hardware != nullptr && m_hardware->CheckInterlock() == 0;
}

bool CMill::IsBusy() {
  CSingleLock lock(m_lock);
  return m_worker->IsRunning();
}

bool CMill::CouldResume() {
  CSingleLock lock(m_lock);
  return !m_worker->WasFinished();
}

// The assignment destroys the old worker, so callers first check that it is idle. The listener is
// not set here but when milling starts.
void CMill::ResetProcessThread() {
  m_worker = std::make_unique<CMillThread>();
  m_worker->SetHardware(m_hardware);
}

short CMill::SetProcess(CProcess* process) {
  if (IsBusy()) return -1;
  ResetProcessThread();
  return static_cast<short>(m_worker->AddProcess(process) + 1);
}

short CMill::SetProcessing(CProcessPtrArray& processes) {
  CSingleLock lock(m_lock);
  if (IsBusy()) return -1;
  ResetProcessThread();
  m_worker->SetProcesses(processes);
  return static_cast<short>(m_worker->GetNumProcesses());
}

short CMill::StartMilling() {
  CSingleLock lock(m_lock);
  if (IsBusy()) return -1;
  return StartMillingThread();
}

short CMill::StartMillingThread() {
  CSingleLock lock(m_lock);
  m_worker->SetListener(this);
  if (m_worker->Resume() != 1) return 0;
  for (int sleeps = 0; sleeps < 500; ++sleeps) {
    // A short list may have run to its end before the first look.
    if (m_worker->IsRunning() || m_worker->ExitSignalled()) return 1;
    SleepMs(1);
  }
  return (m_worker->IsRunning() || m_worker->ExitSignalled()) ? 1 : 0;
}

short CMill::TerminateMilling() {
  CSingleLock lock(m_lock);
  if (!m_worker->IsRunning()) return 1;
  // The worker is held while Z goes home and vacuum and motor go off, so that it does not drive
  // the machine at the same time. It has to be let go again to reach its exit.
  m_worker->PauseThread();
  FinishTermination();
  m_worker->UnpauseThread();
  m_worker->TerminateProcess();
  SleepMs(100);
  // Up to 21 more rounds, which with the first sleep makes at least 2.2 s. The machine is brought
  // to rest again in each, as the worker may have switched something on meanwhile. The answer is 1
  // even if no exit is signalled by then.
  for (int i = 0; i < 21 && !m_worker->ExitSignalled(); ++i) {
    FinishTermination();
    SleepMs(100);
  }
  return 1;
}

short CMill::TerminateMillingNoResume() {
  CSingleLock lock(m_lock);
  if (m_worker->IsRunning()) return TerminateMilling();
  ResetPostTermination();
  return 1;
}

void CMill::ResetPostTermination() {
  CSingleLock lock(m_lock);
  if (!IsBusy()) ResetProcessThread();
}

short CMill::ResumePreviousMilling() {
  CSingleLock lock(m_lock);
  if (IsBusy()) return -1;
  if (RestorePreviousProcess()) return StartMillingThread();
  TerminateMilling();
  return 0;
}

bool CMill::RestorePreviousProcess() {
  CSingleLock lock(m_lock);
  if (!CouldResume()) return false;
  // The list has to leave the old worker here, because SetProcessing below replaces that worker.
  CProcessPtrArray processes(true);
  m_worker->RemoveProcesses(processes);
  // Resumes one place before the current index: 3 gives 2, while 0 gives -1 and falls back to the
  // first process, as does an index past the end.
  int index = processes.GetCurrentIndex() - 1;
  if (index < 0 || index >= processes.GetSize()) index = 0;
  processes.SetCurrentIndex(index);
  SetProcessing(processes);
  return true;
}

void CMill::FinishTermination() {
  if (m_hardware == nullptr) return;
  // The result is not looked at: vacuum and motor are switched off even when Z did not reach its
  // switch.
  m_hardware->HomeZTransport(nullptr);
  m_hardware->VacuumOff();
  m_hardware->CutMotorOff();
}
