/*
 * Turns the foot model held by a mill into a height grid and gives that grid to the mill.
 * Preprocess first realises the outline, then clips it where the orientation asks for that, and
 * builds the grid last, because the grid's extent follows the outline. Path spacing and the
 * positive's sheet top and clip fraction are read from the shared configuration during the call,
 * so settings must be in place before it.
 */
#include "engine/toolpath/CutOrientationEx.h"

#include "engine/CNCConfig.h"
#include "engine/PointListHelpers.h"
#include "engine/toolpath/MillDataKinds.h"
#include "mill/Mill.h"

namespace {

bool Ready(const CMill* mill) {
  return mill != nullptr && mill->GetFootBuilder() != nullptr && mill->GetHardware() != nullptr;
}

short SideResult(const CMill& mill) { return mill.GetFootBuilder()->GetLeftRight() != 0 ? 2 : 1; }

// The grid of the item at the path spacing, the guard band of the mill.
CMillDataEx* NewGrid(CMill& mill, short top) {
  return CreateMillDataForSmoothing(&mill, CCNCConfig::GetReference().GetPathSpacingTenthsMM(),
                                    mill.GetHardware()->GetGuardBand(), top);
}

// The product is cut to whole tenths: length 2501 at 0.75 gives 1875.75, so the limit is 1875. The
// extents must be taken again afterwards, or lengths and widths would still describe the unclipped
// outline.
void ClipAtFraction(CFootBuilder& foot, float fraction) {
  ClipCurveAtY(*foot.GetTopCurve(), static_cast<short>(static_cast<int>(static_cast<float>(foot.GetTotalLength()) * fraction)));
  foot.EstablishTopCurveExtents();
}

}  // namespace

void ClipCurveAtY(CShortPointList3d& curve, short yLimit) { ClipPointListAtY(curve, yLimit); }

// ---- negatives

CNegativeCutEx::CNegativeCutEx(unsigned short top, double expansion) : m_expansion(expansion), m_top(top) {}

CNegativeCutEx::CNegativeCutEx(double expansion) : CNegativeCutEx(65535, expansion) {}

short CNegativeCutEx::Preprocess(CMill* mill) {
  m_mill = mill;
  if (!Ready(mill)) return 0;
  CFootBuilder* foot = mill->GetFootBuilder();
  foot->NegativeMillGeometryRealization(m_expansion);
  PrepareOutline(*foot);
  // The cast turns 65535, the value for no top, into -1.
  CMillDataEx* grid = NewGrid(*mill, static_cast<short>(m_top));
  grid->CreateNegative(true);
  mill->SetExpandedData(grid);
  return SideResult(*mill);
}

CNegativeCutClippedEx::CNegativeCutClippedEx(unsigned short top, float clipFraction, double expansion)
    : CNegativeCutEx(top, expansion), m_clipFraction(clipFraction) {}

CNegativeCutClippedEx::CNegativeCutClippedEx(float clipFraction, double expansion)
    : CNegativeCutEx(expansion), m_clipFraction(clipFraction) {}

void CNegativeCutClippedEx::PrepareOutline(CFootBuilder& foot) { ClipAtFraction(foot, m_clipFraction); }

// ---- positive

CPositiveCutEx::CPositiveCutEx(double cutterRadiusTenths) : m_cutterRadius(cutterRadiusTenths) {}

short CPositiveCutEx::Preprocess(CMill* mill) {
  m_mill = mill;
  if (!Ready(mill)) return 0;
  const CCNCConfig& config = CCNCConfig::GetReference();
  mill->SetMinThickness(0);
  CFootBuilder* foot = mill->GetFootBuilder();
  foot->SetThickness(1);
  foot->PositiveMillGeometryRealization(m_cutterRadius);
  ClipAtFraction(*foot, config.GetPcntClipPositives());
  const short sheetTop = static_cast<short>(config.GetSheetTopTenthsMM());
  CMillDataEx* grid = NewGrid(*mill, sheetTop);
  grid->CreatePositive(true);
  // Runs after CreatePositive, since it works on finished heights: sheet top 305 puts the high
  // point at 300.
  if (config.GetContourNormalizing() == 1) grid->NormalizeTop(static_cast<short>(sheetTop - 5));
  mill->SetExpandedData(grid);
  return SideResult(*mill);
}
