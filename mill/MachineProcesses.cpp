/*
 * Runs the mill's machine jobs: homing, starting and stopping the spindle, and moving by a given
 * number of steps. An Execute call carries out one whole job on the calling thread, with the stop
 * request either polled here or handed down to the hardware's homing. Errors and progress go out
 * through SignalError and SignalUpdate. The plain homing jobs leave the transport parked, while
 * preparing to mill and stepping leave it unparked for the moves that follow.
 */
#include "mill/MachineProcesses.h"

#include <ctime>

#include "mill/Mill.h"
#include "mill/MillHardware.h"

namespace {

// The homing failed: Z when it is off its switch, else the transport.
long HomingError(CMillHardware& hardware) { return hardware.ZHomed() ? MILL_ERROR_TRANSPORT_HOME : MILL_ERROR_Z_HOME; }

// How often a waiting spindle start looks at the speed, milliseconds.
constexpr unsigned long kSpindlePollMs = 10;

// The last processor tick the listener test saw.
std::clock_t g_errorTestTick = 0;

}  // namespace

bool CHomeTransportProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  Setup(listener);
  CMillHardware& hardware = *GetMill().GetHardware();
  const short r = hardware.HomeTransport(true, true, true, &interrupt);
  // A stop request also makes HomeTransport return 0, so it is signalled like a failed homing.
  if (r == 0) SignalError(HomingError(hardware), 0);
  hardware.ParkTransport();
  return r != 0;
}

bool CHomeTransportProcess::CouldResume() {
  CMillHardware& hardware = *GetMill().GetHardware();
  return !(hardware.XHomed() && hardware.YHomed() && hardware.ZHomed());
}

bool CHomeZProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  Setup(listener);
  CMillHardware& hardware = *GetMill().GetHardware();
  hardware.ResetOutputEnable();
  hardware.UnparkTransport();
  const int32_t r = hardware.HomeZTransport(&interrupt);
  hardware.ParkTransport();
  hardware.HomeZCount();
  // Only -1 means failure or a stop; other results are the steps made, such as 50 when Z started
  // 50 steps off its switch.
  if (r == -1) {
    SignalError(MILL_ERROR_Z_HOME, 0);
    return false;
  }
  return true;
}

bool CPreMillProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  Setup(listener);
  CMillHardware& hardware = *GetMill().GetHardware();
  hardware.ResetOutputEnable();
  if (hardware.HomeTransport(true, true, true, &interrupt) != 0) {
    // Homing all axes ends with the transport parked, so it has to be released again before
    // cutting.
    hardware.UnparkTransport();
    hardware.VacuumOn();
    hardware.ResetStepDelay();
    return true;
  }
  SignalError(HomingError(hardware), 0);
  return false;
}

// Always returns false, so that Execute can stop the cutting and report failure in one statement.
bool CMotorProcess::Abort() {
  AbortCutting(GetMill().GetHardware());
  return false;
}

bool CMotorProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  Setup(listener);
  CMillHardware& hardware = *GetMill().GetHardware();
  m_nominalSpeed = hardware.GetNominalRPM();
  if (interrupt.Interrupt(0)) return Abort();
  // The time limit counts on top of the spin-up time: a limit of 10 with a spin-up of 6 gives up
  // once more than 16 seconds have elapsed.
  m_timeLimit = static_cast<int16_t>(m_timeLimit + hardware.GetMotorSpinup());
  hardware.SetMotorDirection(m_direction);
  hardware.CutMotorOn();
  // Time in whole seconds on the board's clock, so that a simulated mill
  // waits on simulated time.
  pellock::CClock& clock = hardware.GetBoard().Clock();
  auto seconds = [&clock] { return static_cast<long>(clock.NowMicroseconds() / 1000000u); };
  const long t0 = seconds();
  long elapsed = 0;
  do {
    elapsed = seconds() - t0;
    // Reaching the speed early is not enough. Both times are cut to whole seconds, so a difference
    // of 6 may be little more than 5 real seconds; requiring more than 6 guarantees the full
    // spin-up.
    if (hardware.ReadRPM() >= m_nominalSpeed && elapsed > hardware.GetMotorSpinup()) {
      if (interrupt.Interrupt(0)) return Abort();
      return true;
    }
    hardware.GetBoard().Timer().MillisecondDelay(kSpindlePollMs);
  } while (!interrupt.Interrupt(0) && elapsed <= m_timeLimit);
  return Abort();
}

bool CFinishMillingProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  Setup(listener);
  CMillHardware& hardware = *GetMill().GetHardware();
  hardware.VacuumOff();
  hardware.CutMotorOff();
  // The result is ignored: a stopped or failed homing still counts as finished, with vacuum and
  // motor already off.
  hardware.HomeAllCenterY(&interrupt);
  return true;
}

bool CResetMillingProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  CFinishMillingProcess finish(GetMill());
  finish.Execute(interrupt, listener);
  Setup(listener);
  GetMill().GetHardware()->ParkTransport();
  return true;
}

bool CErrorTestProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  Setup(listener);
  g_errorTestTick = std::clock();
  if (!interrupt.Interrupt(static_cast<long>(g_errorTestTick))) {
    do {
      // Spins until the tick changes, so each update carries a new value; percentComplete holds
      // the tick here, not a percentage.
      std::clock_t now = std::clock();
      while (now == g_errorTestTick) now = std::clock();
      g_errorTestTick = now;
      CutThreadInfo tick;
      tick.percentComplete.store(static_cast<int32_t>(g_errorTestTick));
      SignalUpdate(tick);
    } while (!interrupt.Interrupt(static_cast<long>(g_errorTestTick)));
  }
  // The report goes to the listener, which decides how to show it; a worker
  // thread never opens a window of its own.
  SignalError(static_cast<long>(g_errorTestTick), static_cast<long>(std::clock()));
  return false;
}

// Step lines are active low, so a moving axis has its mask bit cleared. The increments run against
// the sign of the remaining steps: x = 3, y = 0, z = -2 requests X forward and Z down, with
// increments -1, 0 and 1.
void CStepByProcess::CreateStepSettings(unsigned char& request, unsigned char& mask) {
  request = 0;
  mask = 0x7F;
  auto axis = [&](int32_t left, unsigned char forward, unsigned char backward, unsigned char bit, int16_t& inc) {
    if (left > 0) {
      request |= forward;
      mask = static_cast<unsigned char>(mask & ~bit);
      inc = -1;
    } else if (left < 0) {
      request |= backward;
      mask = static_cast<unsigned char>(mask & ~bit);
      inc = 1;
    } else {
      inc = 0;
    }
  };
  axis(m_xSteps, kRequestXForward, kRequestXBackward, kLineXStep, m_xIncrement);
  axis(m_ySteps, kRequestYForward, kRequestYBackward, kLineYStep, m_yIncrement);
  axis(m_zSteps, kRequestZUp, kRequestZDown, kLineZStep, m_zIncrement);
}

// Counts the step just made, then rebuilds the settings so that an axis reaching zero drops out.
// With x = 3 and y = 1, the first step moves both axes and the next two move X alone.
void CStepByProcess::GetNextStep(unsigned char& request, unsigned char& mask) {
  if (m_xSteps != 0) m_xSteps += m_xIncrement;
  if (m_ySteps != 0) m_ySteps += m_yIncrement;
  if (m_zSteps != 0) m_zSteps += m_zIncrement;
  CreateStepSettings(request, mask);
}

bool CStepByProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  if (listener == nullptr) return false;
  Setup(listener);
  CMillHardware& hardware = *GetMill().GetHardware();
  CBaseStepDelay* delay = hardware.GetEmbeddedStepDelay();
  hardware.ResetOutputEnable();
  hardware.UnparkTransport();
  unsigned char request = 0, mask = 0x7F;
  CreateStepSettings(request, mask);
  const int32_t none[3] = {0, 0, 0};
  while (m_xSteps != 0 || m_ySteps != 0 || m_zSteps != 0) {
    CutThreadInfo load;
    // percentComplete carries the motor load here.
    load.percentComplete.store(hardware.ReadMotorLoad());
    SignalUpdate(load);
    hardware.Step(request, mask, 1);
    if (delay != nullptr) delay->Delay(hardware, request, mask, none, 0);
    GetNextStep(request, mask);
    // Checked after the step is counted, so the members hold exactly the steps still to go when a
    // stop ends the loop.
    if (interrupt.Interrupt(0)) return false;
  }
  return true;
}

bool CRelativeToHomePath::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  CCutPathProcess::Execute(interrupt, listener);
  if (m_hardware == nullptr) return false;
  m_hardware->ResetOutputEnable();
  m_hardware->UnparkTransport();
  m_pathKind = 5;
  CBaseStepDelay* delay = m_hardware->GetEmbeddedStepDelay();
  if (delay != nullptr) delay->ResetStepDirection(0);
  // Starts at zero on all axes, which makes m_target an offset from home.
  CLongPoint3d from;
  StepBetweenSteps(from, m_target, delay);
  return true;
}
