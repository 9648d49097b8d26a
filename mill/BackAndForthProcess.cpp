/*
 * Mills the foot in passes along Y by cycling through four states: compute a pass, run it, compute
 * the turn to the next, run that. Construction fixes the edges, spacing and number of passes from
 * the foot's widths. The compute steps fill this object's own point list, which the run steps then
 * work through, so each path must be finished before the next is computed. The pass counter moves
 * on when a turn is computed, and reaching the pass count ends the run. The derived process adds a
 * single spindle reversal between two steps of the same cycle.
 */
#include "mill/BackAndForthProcess.h"

#include <cmath>

#include "kabrin/ThreadPriority.h"
#include "mill/CutOrientation.h"
#include "mill/MachineProcesses.h"
#include "mill/Mill.h"
#include "mill/MillData.h"

namespace {

// The states of the raster: compute and run a pass, compute and run a turn.
enum : int16_t { kComputePass = 0, kRunPass = 1, kComputeTurn = 2, kRunTurn = 3 };

// Path kinds the step delay is told.
constexpr int kPassKind = 5;
constexpr int kTurnKind = 3;

}  // namespace

CCutBackAndForthProcess::CCutBackAndForthProcess(CMill& mill, short stepOver, short side, short span,
                                                 int percentFrom, int percentTo)
    : CCutPathProcess(mill, 1, percentFrom, percentTo) {
  Initialise(stepOver, side, span);
}

CCutBackAndForthProcess::CCutBackAndForthProcess(CMill& mill, short stepOver, short side, short span,
                                                 const char* text)
    : CCutPathProcess(mill, 1, text) {
  Initialise(stepOver, side, span);
}

// Sets the first pass's ends as well, because a fresh run moves to m_passStart before any pass has
// been computed. Without a foot model both ends lie at Y = 0.
void CCutBackAndForthProcess::Initialise(short stepOver, short side, short span) {
  SetupXPath(stepOver, side, span);
  m_direction = 0;
  m_firstX = m_currentX;
  short low = 0, high = 0;
  if (m_footBuilder != nullptr) m_footBuilder->VertLineIsectBoundary(m_currentX, low, high);
  m_passStart = {m_currentX, low};
  m_passEnd = {m_currentX, high};
}

// True where the starting edge lies at +X, so that X must fall from pass to pass: a left foot
// begun at its medial edge or a right foot begun at its lateral one.
bool CCutBackAndForthProcess::IsRightToLeft(short leftRight, short side) const {
  return (leftRight == 0 || leftRight == 1) && leftRight == side;
}

short CCutBackAndForthProcess::NextXPosition() const {
  return static_cast<short>(m_firstX + m_currentPass * m_passSpacing);
}

void CCutBackAndForthProcess::SetupXPath(short stepOver, short side, short span) {
  // Zero passes make the run loops end at once, and the return keeps a zero step-over away from
  // the division below.
  if (m_footBuilder == nullptr || stepOver <= 0) {
    m_passCount = 0;
    return;
  }
  const short medial = m_footBuilder->GetMedialWidth();
  const short lateral = m_footBuilder->GetLateralWidth();
  const bool full = span != 50;
  // The medial side is at +X for a left foot, at -X for a right one.
  const int medialSign = m_footBuilder->GetLeftRight() == 0 ? 1 : -1;
  const bool fromMedial = side == 0;
  // For a left foot with widths 300 and 400, side 0 runs from 300 to -400 and side 1 from -400 to
  // 300; a right foot mirrors the signs.
  const int nearEdge = fromMedial ? medialSign * medial : -medialSign * lateral;
  const int farEdge = fromMedial ? -medialSign * lateral : medialSign * medial;
  const int width = full ? medial + lateral : (fromMedial ? medial : lateral);
  m_firstX = m_currentX = static_cast<int16_t>(nearEdge);
  m_endX = static_cast<int16_t>(full ? farEdge : 0);
  m_passSpacing = static_cast<int16_t>(IsRightToLeft(m_footBuilder->GetLeftRight(), side) ? -stepOver : stepOver);
  // Rounds up: a width of 700 at step-over 40 gives 739 / 40 = 18 passes, one of 300 gives 339 /
  // 40 = 8.
  m_passCount = static_cast<int16_t>((width + stepOver - 1) / stepOver);
}

int CCutBackAndForthProcess::CalcPercentComplete() {
  // A raster without passes has done nothing of its share yet.
  if (m_passCount == 0) return m_percentFrom;
  return static_cast<int>(std::trunc(static_cast<double>(m_currentPass) / m_passCount * m_percentSpan)) +
         m_percentFrom;
}

void CCutBackAndForthProcess::PassEnds(short x, short& low, short& high) const {
  low = high = 0;
  if (m_footBuilder != nullptr) m_footBuilder->VertLineIsectBoundary(x, low, high);
  CCutOrientation* orientation = GetMill().GetCutOrientation();
  if (orientation != nullptr && high > orientation->MaxYDisplacement()) high = orientation->MaxYDisplacement();
}

void CCutBackAndForthProcess::ComputeNextPath() {
  m_currentIndex = 0;
  short low = 0, high = 0;
  PassEnds(m_currentX, low, high);
  m_passStart = {m_currentX, low};
  m_passEnd = {m_currentX, high};
  CMillData* grid = GetMill().GetExpandedData();
  if (grid != nullptr) {
    grid->StraightCutPath(m_passStart, m_passEnd, m_samplingStep, 0, m_direction, this);
  } else {
    // An empty list lets RunCurrentPath go straight on to the turn.
    Create(0);
  }
  m_state = kRunPass;
}

void CCutBackAndForthProcess::ComputeTurnPath() {
  ++m_currentPass;
  // Counting first means that after the last pass no turn is made: the point list and the state
  // stay as they were, and the caller's loop ends on the count.
  if (m_currentPass == m_passCount) return;
  m_currentIndex = 0;
  // The last pass is put on the end X itself, since the width need not be a multiple of the
  // step-over.
  m_currentX = m_currentPass + 1 == m_passCount ? m_endX : NextXPosition();
  short low = 0, high = 0;
  PassEnds(m_currentX, low, high);
  Create(0);
  CMillData* grid = GetMill().GetExpandedData();
  // Direction 1 means the pass just finished at its low end, so the turn joins the two low ends;
  // otherwise it joins the high ones. Flipping the direction makes the next pass start where the
  // turn stops.
  if (m_direction == 1) {
    CShortPoint2d next{m_currentX, low};
    if (grid != nullptr) grid->StraightCutPath(m_passStart, next, m_samplingStep, 0, 0, this);
    m_direction = 0;
  } else {
    CShortPoint2d next{m_currentX, high};
    if (grid != nullptr) grid->StraightCutPath(m_passEnd, next, m_samplingStep, 0, 0, this);
    m_direction = 1;
  }
  m_state = kRunTurn;
}

void CCutBackAndForthProcess::RunCurrentPath() {
  if (GetCount() > 0) {
    m_pathKind = kPassKind;
    // The state is held until the path's last index comes back, so the run loop can look for an
    // interrupt between calls.
    if (IteratePath() != GetCount() - 1) return;
  }
  m_state = kComputeTurn;
}

void CCutBackAndForthProcess::RunTurnPath() {
  if (GetCount() > 0) {
    m_pathKind = kTurnKind;
    if (IteratePath() != GetCount() - 1) return;
  }
  m_state = kComputePass;
}

void CCutBackAndForthProcess::RunState() {
  switch (m_state) {
    case kComputePass:
      ComputeNextPath();
      break;
    case kRunPass:
      RunCurrentPath();
      break;
    case kComputeTurn:
      ComputeTurnPath();
      break;
    default:
      RunTurnPath();
      break;
  }
}

bool CCutBackAndForthProcess::StartOrResume(CInterrupt& interrupt, CThreadListener* listener) {
  CCutPathProcess::Execute(interrupt, listener);
  // A resumed run keeps its pass, state and point list, so it restarts the cutter instead of
  // moving to the first pass.
  if (Resume()) {
    if (!RestartCutting(interrupt, listener)) {
      AbortCutting();
      return false;
    }
  } else {
    CLongPoint2d start{m_passStart.x, m_passStart.y};
    MoveToSurfacePoint(start);
  }
  return true;
}

bool CCutBackAndForthProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  if (!StartOrResume(interrupt, listener)) return m_currentPass == m_passCount;
  while (m_currentPass < m_passCount) {
    kabrin::SetCurrentThreadPriority(kabrin::ThreadPriority::kHighest);
    if (interrupt.Interrupt(m_currentPass)) {
      // The pass counter and the state are left as they stand here, so that a later Execute can go
      // on from them.
      AbortCutting();
      kabrin::SetCurrentThreadPriority(kabrin::ThreadPriority::kNormal);
      return false;
    }
    kabrin::SetCurrentThreadPriority(kabrin::ThreadPriority::kNormal);
    RunState();
  }
  return m_currentPass == m_passCount;
}

short CCutBackAndForthMidRevProcess::GetMotorStartDir() {
  // The same rule as the reversal in Execute: 1 for a left foot, 0 for a right one. Below five
  // passes the reverse pass is 0, so this holds from the start.
  if (m_footBuilder != nullptr && m_currentPass >= ReversePass()) return m_footBuilder->GetLeftRight() == 0 ? 1 : 0;
  return CCutPathProcess::GetMotorStartDir();
}

bool CCutBackAndForthMidRevProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  if (!StartOrResume(interrupt, listener)) return m_currentPass == m_passCount;
  const short reversePass = ReversePass();
  // False when resuming at or beyond the reverse pass, so the reversal is not repeated, and false
  // below five passes, where that pass is 0.
  bool reversePending = m_currentPass < reversePass;
  while (m_currentPass < m_passCount) {
    if (interrupt.Interrupt(m_currentPass)) {
      AbortCutting();
      return false;
    }
    // The counter reaches this pass when its turn is computed, so the spindle reverses before that
    // turn is run.
    if (reversePending && m_currentPass == reversePass) {
      reversePending = false;
      const short f = m_footBuilder != nullptr ? m_footBuilder->GetLeftRight() : 1;
      if (m_hardware != nullptr) m_hardware->CutMotorOff();
      CMotorProcess reverse(GetMill(), static_cast<short>(!f), 6);
      if (!reverse.Execute(interrupt, listener)) {
        AbortCutting();
        return false;
      }
    }
    RunState();
  }
  return m_currentPass == m_passCount;
}
