/*
 * Drives the mill along a list of points. Execute binds the interrupt and listener, and
 * IteratePath then takes the segments in order: each pair of points becomes motor steps from the
 * origin, StepBetweenSteps walks the axes there, and Update reports progress. Origin, foot and
 * hardware are read once in the constructor, so the mill must have them before the process is
 * built. The interrupt is asked before each step and after each segment, and m_currentIndex keeps
 * the place for a later call. The positioning moves use the same stepper, but take their start
 * from the machine's own counts.
 */
#include "mill/CutPathProcess.h"

#include <cmath>
#include <cstdlib>

#include "mill/MachineProcesses.h"
#include "mill/Mill.h"
#include "mill/MillData.h"
#include "morvell/GeometryHelpers.h"

// One record serves all cut paths, so it holds the percentage of whichever path updated last.
CutThreadInfo CCutPathProcess::m_CutThreadInfo;

namespace {

// One whole step in the stepper's fixed-point arithmetic, with 16 fraction bits.
constexpr uint32_t kOne = 65536;

int32_t ToSteps(long tenths, double stepsPerMM) {
  // Adds half a step before cutting the fraction off: 13 tenths at 80 steps per millimetre give
  // 1045 / 10 = 104. Negative values are also cut toward zero, so -13 at 40 gives -515 / 10 = -51.
  return static_cast<int32_t>(std::trunc((static_cast<double>(tenths) * stepsPerMM + 5.0) / 10.0));
}

}  // namespace

CCutPathProcess::CCutPathProcess(CMill& mill, int trayBased, int percentFrom, int percentTo)
    : CMillProcess(mill),
      m_trayBased(trayBased),
      m_hardware(mill.GetHardware()),
      m_footBuilder(mill.GetFootBuilder()),
      m_lastPercent(static_cast<int16_t>(percentFrom)),
      m_percentFrom(percentFrom),
      m_percentTo(percentTo),
      m_percentSpan(percentTo - percentFrom + 1) {
  // The range counts both of its ends, so 20 to 59 spans 40 values.
  if (m_hardware != nullptr) {
    m_transportControl = m_hardware->GetEmbeddedTransportControl();
    m_stepDelay = m_hardware->GetEmbeddedStepDelay();
    m_xStepsPerMM = m_hardware->DeltaXStepSize();
    m_yStepsPerMM = m_hardware->DeltaYStepSize();
    m_zStepsPerMM = m_hardware->DeltaZStepSize();
  }
  mill.GetCurrentOrigin(m_origin);
}

CCutPathProcess::CCutPathProcess(CMill& mill, int trayBased, const char* /*text*/)
    : CCutPathProcess(mill, trayBased, 0, 0) {
  // The delegated constructor makes the span 1 for the range 0 to 0; zero keeps the answer at 0
  // for any index.
  m_percentSpan = 0.0;
}

bool CCutPathProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  if (m_hardware != nullptr) m_stepDelay = m_hardware->GetEmbeddedStepDelay();
  // Only the address is kept, so the interrupt must outlive the stepping that follows.
  m_interrupt = &interrupt;
  Setup(listener);
  return true;
}

bool CCutPathProcess::Resume() {
  if (!m_stopped) return false;
  // Clearing the flag makes one stop good for one resume. The path index is left alone, so
  // IteratePath goes on from where it was.
  m_stopped = false;
  if (m_hardware != nullptr) {
    m_hardware->UnparkTransport();
    m_hardware->VacuumOn();
  }
  return true;
}

void CCutPathProcess::ConvertToSteps(long x, long y, long z, CLongPoint3d& steps) const {
  steps.x = ToSteps(x, m_xStepsPerMM);
  steps.y = ToSteps(y, m_yStepsPerMM);
  steps.z = ToSteps(z, m_zStepsPerMM);
  // Without a transport control the steps stay relative to the origin.
  if (m_transportControl != nullptr) m_transportControl->ConvertToHomeBased(m_origin, steps);
}

void CCutPathProcess::CalculateCutPath(long index, CLongPoint3d& from, CLongPoint3d& to) {
  // Uses the point after the index too, so the last valid index is GetCount() - 2.
  const CShortPoint3d& a = (*this)[static_cast<int>(index)];
  const CShortPoint3d& b = (*this)[static_cast<int>(index) + 1];
  ConvertToSteps(a.x, a.y, a.z, from);
  ConvertToSteps(b.x, b.y, b.z, to);
}

long CCutPathProcess::ExecuteCutPath(long index) {
  CLongPoint3d from, to;
  CalculateCutPath(index, from, to);
  return StepBetweenSteps(from, to, m_stepDelay);
}

long CCutPathProcess::ExecuteSimCutPath(long index) {
  CLongPoint3d from, to;
  CalculateCutPath(index, from, to);
  return 0;
}

long CCutPathProcess::StepBetweenSteps(CLongPoint3d& from, CLongPoint3d& to, CBaseStepDelay* delay) {
  if (m_hardware == nullptr) return 0;
  // Replaces the caller's start with the machine's current counts. A segment therefore begins
  // where the machine really stands, even if the one before was cut short.
  m_hardware->UpdateModelCounts(from);
  int32_t d[3] = {from.x - to.x, from.y - to.y, from.z - to.z};
  const uint32_t ad[3] = {static_cast<uint32_t>(std::abs(d[0])), static_cast<uint32_t>(std::abs(d[1])),
                          static_cast<uint32_t>(std::abs(d[2]))};
  // Summed in 64 bits so that three large distances cannot wrap round to zero. The zero test also
  // protects the division by n below.
  const uint64_t sum = static_cast<uint64_t>(ad[0]) + ad[1] + ad[2];
  if (sum == 0) return 0;
  uint32_t n = ad[0];
  if (ad[1] > n) n = ad[1];
  if (ad[2] > n) n = ad[2];
  uint32_t increment[3], accumulator[3];
  for (int a = 0; a < 3; ++a) {
    // The longest axis gets exactly 65536 and steps every time; the others get their share. Three
    // X steps with one Y step give Y 21845 per round. The product needs 64 bits from a distance of
    // 65536 on.
    increment[a] = static_cast<uint32_t>(static_cast<uint64_t>(ad[a]) * kOne / n);
    // Starting at half centres the steps of the shorter axes: Y above goes 54613, then 76458, and
    // so steps in the second round. The half also absorbs the fraction dropped from the increment,
    // for up to 32768 rounds.
    accumulator[a] = kOne / 2;
  }
  // Fixed for the whole segment. An axis that does not move gets its forward or up request.
  const unsigned char direction = static_cast<unsigned char>((to.x >= from.x ? kRequestXForward : kRequestXBackward) |
                                                             (to.y >= from.y ? kRequestYForward : kRequestYBackward) |
                                                             (to.z >= from.z ? kRequestZUp : kRequestZDown));
  constexpr unsigned char kAxisMask[3] = {kLineXStep, kLineYStep, kLineZStep};
  for (uint32_t i = 0; i < n; ++i) {
    // Asked before the step, so i is the number of steps already made.
    if (m_interrupt != nullptr && m_interrupt->Interrupt(static_cast<long>(i))) return static_cast<long>(i);
    // A step line is active when its bit is cleared, so the mask starts with all of them set.
    unsigned char mask = 0x7F;
    for (int a = 0; a < 3; ++a) {
      accumulator[a] += increment[a];
      if (accumulator[a] >= kOne) {
        accumulator[a] -= kOne;
        mask = static_cast<unsigned char>(mask & ~kAxisMask[a]);
      }
    }
    m_hardware->Step(direction, mask, m_trayBased);
    if (delay != nullptr) delay->Delay(*m_hardware, direction, mask, d, m_pathKind);
  }
  return static_cast<long>(n);
}

long CCutPathProcess::IteratePath() {
  while (m_currentIndex < GetCount() - 1) {
    const int i = m_currentIndex;
    // Moved on before the segment runs, so a call after an interrupt takes the next segment
    // instead of repeating this one.
    m_currentIndex = i + 1;
    ExecuteCutPath(i);
    // Needed although the stepper asks as well: a segment without steps returns before it asks.
    if (m_interrupt != nullptr && m_interrupt->Interrupt(0)) break;
    Update(i + 1);
  }
  return m_currentIndex;
}

int CCutPathProcess::CalcPercentComplete() {
  // An empty path has done nothing of its share yet.
  if (GetCount() == 0) return m_percentFrom;
  // With 101 points and the range 20 to 59, index 50 gives 19.8, cut to 19, plus 20 = 39. The last
  // index, 100, gives 39.6 and so 59, the end of the range.
  return static_cast<int>(std::trunc(static_cast<double>(m_currentIndex) / GetCount() * m_percentSpan)) +
         m_percentFrom;
}

void CCutPathProcess::Update(long /*index*/) {
  if (GetListener() == nullptr) return;
  const int percent = CalcPercentComplete();
  m_CutThreadInfo.percentComplete.store(percent);
  // Posts only a changed percentage, which keeps a path of many short segments from flooding the
  // listener.
  if (percent != m_lastPercent) {
    SignalUpdate(m_CutThreadInfo);
    m_lastPercent = static_cast<int16_t>(percent);
  }
}

short CCutPathProcess::GetMotorStartDir() {
  if (m_footBuilder == nullptr || m_footBuilder->GetLeftRight() != 0) return 1;
  return 0;
}

bool CCutPathProcess::RestartCutting(CInterrupt& interrupt, CThreadListener* listener) {
  if (m_footBuilder == nullptr) return false;
  CMotorProcess motor(GetMill(), GetMotorStartDir(), 6);
  return motor.Execute(interrupt, listener);
}

void CCutPathProcess::AbortCutting() {
  // Set before the shutdown so that Resume and CouldResume accept the stop.
  m_stopped = true;
  CMillProcess::AbortCutting(m_hardware);
}

void CCutPathProcess::MoveToRelativeOrigin(CLongPoint3d& point) {
  // A blank start is enough, because StepBetweenSteps fills in the machine's counts.
  CLongPoint3d from;
  CLongPoint3d to;
  ConvertToSteps(point.x, point.y, point.z, to);
  StepBetweenSteps(from, to, m_hardware != nullptr ? m_hardware->GetEmbeddedStepDelay() : nullptr);
}

short CCutPathProcess::GridAt(short x, short y) const {
  CMillData* grid = GetMill().GetExpandedData();
  return grid != nullptr ? grid->At(x, y) : 320;
}

void CCutPathProcess::MoveToSurfacePoint(CLongPoint2d& point) {
  if (m_hardware == nullptr) return;
  m_hardware->SetHomeZCount(m_interrupt);
  // Takes the origin's Z back from steps to tenths of a millimetre, the unit MoveToRelativeOrigin
  // expects.
  const auto z0 = static_cast<int32_t>(MyMulDiv(m_origin.z, 10, m_zStepsPerMM));
  // Reaches X and Y half a millimetre below that height first, so the second move changes only Z.
  CLongPoint3d above{point.x, point.y, z0 - 5};
  MoveToRelativeOrigin(above);
  CLongPoint3d surface{point.x, point.y,
                       GridAt(static_cast<short>(point.x), static_cast<short>(point.y))};
  MoveToRelativeOrigin(surface);
}

void CCutPathProcess::MoveToHeelCenter() {
  if (m_footBuilder == nullptr || m_hardware == nullptr) return;
  CShortPointList3d* top = m_footBuilder->GetTopCurve();
  // The first point of the top curve is needed below, so an empty curve ends the move here.
  if (top == nullptr || top->GetCount() < 1) return;
  // The target lies 600 tenths, or 60 mm, from that point toward lower X.
  CLongPoint2d heel{(*top)[0].x - 600, (*top)[0].y};
  const short z = GridAt(static_cast<short>(heel.x), static_cast<short>(heel.y));
  m_hardware->SetHomeZCount(nullptr);
  MoveToSurfacePoint(heel);
  // Lifts 3 mm off the surface and then sets down on it again at the same X and Y.
  CLongPoint3d over{heel.x, heel.y, z + 30};
  MoveToRelativeOrigin(over);
  CLongPoint3d on{heel.x, heel.y, z};
  MoveToRelativeOrigin(on);
}

void CCutPathProcess::EncoderVerifyPosition(CLongPoint3d* steps) {
  if (m_hardware == nullptr || steps == nullptr) return;
  double x = 0.0, y = 0.0, z = 0.0;
  m_hardware->ReadEncoderDistance(x, y, z);
  // The X encoder counts against the X steps.
  if (std::fabs(x + steps->x / m_xStepsPerMM) > 1.0) ++m_xPositionErrors;
  if (std::fabs(y - steps->y / m_yStepsPerMM) > 1.0) ++m_yPositionErrors;
}
