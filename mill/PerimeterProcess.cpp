/*
 * Builds tool paths along the foot's outline and runs them on the mill, from the start or from
 * where a stop left them. Execute goes through PrepareRun, which on a fresh run calls
 * RestartFromScratch and there the virtual FillPathList, and then through FinishRun, which
 * iterates the path. The subclasses replace FillPathList, and two of them wrap Execute to slow the
 * steps or to home the transport first. The stored points and m_currentIndex carry a run over a
 * stop, so a resumed run with points left does not fill the path again.
 */
#include "mill/PerimeterProcess.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kabrin/SamplingBezierSpline.h"
#include "mill/CutOrientation.h"
#include "mill/Mill.h"
#include "mill/MillData.h"
#include "morvell/GeometryHelpers.h"

namespace {

// Highest Z of a perimeter path: the entry above the work.
constexpr short kTopZ = 320;
// Path kind of the slow half perimeter.
constexpr int kHalfPerimeterKind = 4;

}  // namespace

CCutPerimeterProcess::CCutPerimeterProcess(CMill& mill, int percentFrom, int percentTo)
    : CCutPathProcess(mill, 1, percentFrom, percentTo) {}

CShortPointList3d* CCutPerimeterProcess::Outline() const {
  if (m_footBuilder == nullptr) return nullptr;
  CShortPointList3d* top = m_footBuilder->GetTopCurve();
  return top != nullptr && top->GetCount() >= 1 ? top : nullptr;
}

// The result belongs to the segment's start a, and a positive d lies to the left of the way from a
// to b. With d = 80 the segment (500, 0) to (500, 1000) gives (420, 0), and taking 600 from X
// makes that (-180, 0). Fractions are cut toward zero: -189.4 becomes -189.
void CCutPerimeterProcess::SegmentPoint(const CShortPoint3d& a, const CShortPoint3d& b, double d,
                                        CShortPoint3d& point) const {
  const short segment[4] = {a.x, a.y, b.x, b.y};
  double out[2] = {0.0, 0.0};
  PtOffsetFromCurve(segment, d, out);
  double y = out[1];
  if (CCutOrientation* orientation = GetMill().GetCutOrientation()) {
    y = std::min(y, static_cast<double>(orientation->MaxYDisplacement()));
  }
  point.x = static_cast<short>(std::trunc(out[0] - 600.0));
  point.y = static_cast<short>(std::trunc(y));
  point.z = 0;
  point.w = 0;
}

short CCutPerimeterProcess::HeightOverEnvelope(const CShortPoint3d& point) {
  return static_cast<short>(std::min(GridAt(point.x, point.y) + GetMinZ(), static_cast<int>(kTopZ)));
}

bool CCutPerimeterProcess::FillPathList() {
  CShortPointList3d* top = Outline();
  if (top == nullptr) return false;
  const int n = top->GetCount();
  // One place more than the outline has points: the modulo below pairs the last point with the
  // first, and the extra place repeats point 0 to close the loop.
  Create(n + 1);
  const double d = GetOffset();
  for (int i = 0; i < n; ++i) {
    CShortPoint3d& p = (*this)[i];
    SegmentPoint((*top)[i], (*top)[(i + 1) % n], d, p);
    // X and Y must be final before this, since the grid is read at the moved point, not at the
    // outline.
    p.z = HeightOverEnvelope(p);
  }
  (*this)[n] = (*this)[0];
  m_currentIndex = 0;
  return true;
}

bool CCutPerimeterProcess::RestartFromScratch() {
  MoveToHeelCenter();
  // A stop during the move to the heel is caught here, before any time goes into building the
  // path.
  if ((m_interrupt != nullptr && m_interrupt->Interrupt(0)) || !FillPathList()) {
    AbortCutting();
    return false;
  }
  CLongPoint3d first{(*this)[0].x, (*this)[0].y, (*this)[0].z};
  MoveToRelativeOrigin(first);
  return true;
}

bool CCutPerimeterProcess::PrepareRun(CInterrupt& interrupt, CThreadListener* listener) {
  CCutPathProcess::Execute(interrupt, listener);
  if (!Resume()) return RestartFromScratch();
  // A path already standing on its last point needs neither a restart nor a move.
  if (m_currentIndex < GetCount() - 1 || GetCount() == 0) {
    if (!RestartCutting(interrupt, listener)) {
      AbortCutting();
      return false;
    }
    if (GetCount() == 0) return RestartFromScratch();
    const CShortPoint3d& at = (*this)[m_currentIndex];
    CLongPoint3d point{at.x, at.y, at.z};
    MoveToRelativeOrigin(point);
  }
  return true;
}

bool CCutPerimeterProcess::FinishRun(CInterrupt& interrupt) {
  if (!interrupt.Interrupt(0) && IteratePath() == GetCount() - 1) return true;
  AbortCutting();
  return false;
}

bool CCutPerimeterProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  return PrepareRun(interrupt, listener) && FinishRun(interrupt);
}

CCutHalfPerimeterProcess::CCutHalfPerimeterProcess(CMill& mill, int percentFrom, int percentTo)
    : CCutPerimeterProcess(mill, percentFrom, percentTo) {
  m_pathKind = kHalfPerimeterKind;
}

bool CCutHalfPerimeterProcess::FillPathList() {
  CShortPointList3d* top = Outline();
  if (top == nullptr) return false;
  const int n = top->GetCount();
  // The clamp keeps both loops below inside the outline, whatever index the foot model reports.
  const int t = std::clamp(m_footBuilder->GetTop0Index(), 0, n);
  Create(n + 1);
  const double d = GetOffset();
  if (m_footBuilder->GetLeftRight() == 1) {
    // From the heel forward to the toe point.
    for (int i = 0; i < t; ++i) SegmentPoint((*top)[i], (*top)[(i + 1) % n], d, (*this)[i]);
    SetCount(t);
  } else {
    // From the heel backward, against the outline, to the toe point.
    for (int i = 0; i < n - t; ++i) SegmentPoint((*top)[i == 0 ? 0 : n - i], (*top)[n - i - 1], -d, (*this)[i]);
    SetCount(n - t);
  }
  for (int i = 0; i < GetCount(); ++i) (*this)[i].z = HeightOverEnvelope((*this)[i]);
  m_currentIndex = 0;
  return true;
}

bool CCutHalfPerimeterProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  if (!PrepareRun(interrupt, listener)) return false;
  CBaseStepDelay* delay = m_hardware != nullptr ? m_hardware->GetEmbeddedStepDelay() : nullptr;
  // Set only after PrepareRun, so the move to the start keeps its normal speed, and taken back
  // below whether or not the path was finished.
  if (delay != nullptr) delay->UpgradeDelays(m_delayFactor, m_delayFactor, m_delayFactor);
  const bool done = FinishRun(interrupt);
  if (delay != nullptr) delay->SetToDefault();
  return done;
}

CCutoutPerimeterProcess::CCutoutPerimeterProcess(CMill& mill, int percentFrom, int percentTo)
    : CCutPerimeterProcess(mill, percentFrom, percentTo),
      m_offset(static_cast<int16_t>(
          std::trunc((mill.GetHardware() != nullptr ? mill.GetHardware()->GetCutHeadMM() : 0.0) * -10.0 * 0.5))),
      m_depth(mill.GetMinThickness()) {}

bool CCutoutPerimeterProcess::FillPathList() {
  CShortPointList3d* top = Outline();
  if (top == nullptr) return false;
  const int n = top->GetCount();
  // The upper limit comes first and the two floors after it, so a floor wins over 320. Depth 40
  // with thickness 50 gives 60, and a minimum thickness of 80 raises that to 80.
  short h = std::min(m_depth, kTopZ);
  if (h < m_footBuilder->GetThickness() + 10) h = static_cast<short>(m_footBuilder->GetThickness() + 10);
  if (h < GetMill().GetMinThickness()) h = GetMill().GetMinThickness();
  Create(n + 1);
  for (int i = 0; i < n; ++i) {
    CShortPoint3d& p = (*this)[i];
    SegmentPoint((*top)[i], (*top)[(i + 1) % n], m_offset, p);
    p.z = i == 0 ? kTopZ : h;
  }
  // The path closes at cut height.
  (*this)[n] = n > 1 ? (*this)[1] : (*this)[0];
  (*this)[n].z = h;
  m_currentIndex = 0;
  return true;
}

CCutPerimeterTrimProcess::CCutPerimeterTrimProcess(CMill& mill, int percentFrom, int percentTo, bool smooth)
    : CCutPerimeterProcess(mill, percentFrom, percentTo), m_smooth(smooth) {}

bool CCutPerimeterTrimProcess::FillPathList() {
  CShortPointList3d* top = Outline();
  if (top == nullptr) return false;
  const int n = top->GetCount();
  Create(n + 1);
  // Three places beyond the outline hold copies of the first height, so that the spline runs on
  // past the closing point, whose own height is v[n].
  std::vector<int> v(static_cast<size_t>(n) + 3);
  for (int i = 0; i < n; ++i) {
    CShortPoint3d& p = (*this)[i];
    SegmentPoint((*top)[i], (*top)[(i + 1) % n], m_offset, p);
    v[static_cast<size_t>(i)] = GridAt(p.x, p.y) + m_depthOffset;
  }
  (*this)[n] = (*this)[0];
  v[static_cast<size_t>(n)] = v[static_cast<size_t>(n) + 1] = v[static_cast<size_t>(n) + 2] = v[0];
  if (m_smooth) CSamplingBezierSpline::CreateSpline(v.data(), n + 3);
  const int floor = m_footBuilder->GetThickness() + 10;
  for (int i = 0; i <= n; ++i) {
    (*this)[i].z = static_cast<short>(std::max(std::min(v[static_cast<size_t>(i)], static_cast<int>(kTopZ)), floor));
  }
  m_currentIndex = 0;
  return true;
}

bool CCutPerimeterTrimProcess::Execute(CInterrupt& interrupt, CThreadListener* listener) {
  CCutPathProcess::Execute(interrupt, listener);
  // Homing comes before each run, resumed ones included, and a result of 0 ends the run before any
  // path is built.
  if (m_hardware == nullptr || m_hardware->HomeTransport(true, true, true, &interrupt) == 0) {
    AbortCutting();
    return false;
  }
  return CCutPerimeterProcess::Execute(interrupt, listener);
}
