/*
 * Prepares a foot for milling. Each Preprocess remembers the mill, puts the foot model into the
 * geometry of its cut, builds a height grid from that state and hands the grid to the mill. The
 * remembered mill later supplies the hardware origins, so AdjustOriginSteps changes nothing before
 * Preprocess has run.
 */
#include "mill/CutOrientation.h"

#include <cmath>

#include "mill/Mill.h"
#include "mill/MillData.h"
#include "mill/MillSettings.h"

namespace {

// The grid's spacing: the hardware's step-over in whole tenths.
short Resolution(const CMill& mill) { return static_cast<short>(std::trunc(mill.GetXWidth() * 10.0)); }

// Guards the foot and hardware pointers, which the steps after it use unchecked.
bool Ready(const CMill* mill) { return mill != nullptr && mill->GetFootBuilder() != nullptr && mill->GetHardware() != nullptr; }

short SideResult(const CMill& mill) { return mill.GetFootBuilder()->GetLeftRight() != 0 ? 2 : 1; }

}  // namespace

void CCutOrientation::AdjustOriginSteps(short which, CLongPoint3d& origin) {
  if (m_mill == nullptr || m_mill->GetHardware() == nullptr) return;
  if (which == 1) {
    m_mill->GetHardware()->GetOrigin1(origin);
  } else {
    m_mill->GetHardware()->GetOrigin2(origin);
  }
}

CNegativeCut::CNegativeCut() { m_maxYDisplacement = MillMaxYDisplacement(); }

short CNegativeCut::Preprocess(CMill* mill) {
  m_mill = mill;
  if (!Ready(mill)) return 0;
  mill->GetFootBuilder()->NegativeMillGeometryRealization();
  auto* grid = new CMillData(*mill, Resolution(*mill), mill->GetHardware()->GetGuardBand(), GetGuaranteedMinHeight());
  grid->CreateNegative(true);
  mill->SetExpandedData(grid);
  return SideResult(*mill);
}

short CNegativeCut::MaxYDisplacement() const { return m_maxYDisplacement; }

short CNegativeCutExpanded::Preprocess(CMill* mill) {
  m_mill = mill;
  if (!Ready(mill)) return 0;
  CFootBuilder* foot = mill->GetFootBuilder();
  // The foot is expanded only while the grid is built; the second call below puts it back to the
  // plain negative for later users of the model.
  foot->NegativeMillGeometryRealization(static_cast<double>(m_expansion));
  auto* grid = new CMillData(*mill, Resolution(*mill), mill->GetHardware()->GetGuardBand(), -1);
  grid->CreateNegative(true);
  mill->SetExpandedData(grid);
  foot->NegativeMillGeometryRealization();
  return SideResult(*mill);
}

CPositiveCut::CPositiveCut() { m_maxYDisplacement = MillMaxYDisplacement(); }

short CPositiveCut::Preprocess(CMill* mill) {
  m_mill = mill;
  if (!Ready(mill)) return 0;
  // The foot stays in this geometry afterwards. The 80 tenths of a millimetre here match the 80 in
  // AdjustOriginSteps, so change them together.
  mill->GetFootBuilder()->PositiveMillGeometryRealization(80.0);
  auto* grid = new CMillData(*mill, Resolution(*mill), mill->GetHardware()->GetGuardBand(), -1);
  grid->CreatePositive(true);
  mill->SetExpandedData(grid);
  return SideResult(*mill);
}

void CPositiveCut::AdjustOriginSteps(short which, CLongPoint3d& origin) {
  // The base call overwrites the point with the stored origin, so repeated calls do not add up the
  // shift.
  CCutOrientation::AdjustOriginSteps(which, origin);
  if (m_mill == nullptr || m_mill->GetHardware() == nullptr) return;
  // Converts 80 tenths of a millimetre to Y steps: at 40 steps per millimetre, (3200 + 5) / 10 is
  // cut to 320.
  const auto d = static_cast<std::int32_t>(std::trunc((m_mill->GetHardware()->DeltaYStepSize() * 80.0 + 5.0) / 10.0));
  origin.y += which == 1 ? d : -d;
}

short CPositiveCut::MaxYDisplacement() const {
  // Before Preprocess there is no mill to ask, and the setting applies.
  if (m_mill != nullptr && m_mill->GetHardware() != nullptr && m_mill->GetHardware()->IsSmallMill()) return 3111;
  return m_maxYDisplacement;
}
