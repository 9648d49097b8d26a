#pragma once
// The engine's cut orientations: how an item's foot model becomes the
// surface to mill. Handed to the mill (CMill::SetCutOrientation), an
// orientation prepares the model and builds the item's height grid
// (CreateMillDataForSmoothing) at the grid spacing of PATHSPACING_TENTHSMM,
// the spacing the mill's guard band and ball kernel were chosen for.
//
//  - CNegativeCutEx: the negative, its outline expanded by a given amount
//    (120 for an alternate orthotic), under the sheet top.
//  - CNegativeCutClippedEx: the same with the outline cut at a fraction of
//    the foot's length from the heel (a heel counter).
//  - CPositiveCutEx: the positive for a cutter of the given radius, cut at
//    PCNTCLIPPOSITIVES of the length and, with CONTOURNORMALIZING 1, its
//    high point half a millimetre below the sheet top.
//
// Preprocess answers 1 for a left foot and 2 for a right one; like the mill
// library's orientations, 0 (and nothing built) for a mill without foot
// model or hardware.

#include "mill/CutOrientation.h"
#include "morvell/PointLists.h"

class CFootBuilder;
class CMillDataEx;

// Cuts away the closed outline (heel first) from the first point at or
// beyond yLimit until it comes back below it, closing the gap with one
// point on the line at the mean X of the points on both sides. An outline
// that never reaches the line, never comes back, or starts beyond it stays.
void ClipCurveAtY(CShortPointList3d& curve, short yLimit);

class CNegativeCutEx : public CNegativeCut {
 public:
  CNegativeCutEx(unsigned short top, double expansion);
  // A negative without a top (65535).
  explicit CNegativeCutEx(double expansion);

  short Preprocess(CMill* mill) override;
  short MaxYDisplacement() const override { return 10000; }
  short GetGuaranteedMinHeight() const override { return 381; }

  double GetExpansion() const { return m_expansion; }
  unsigned short GetTopHeight() const { return m_top; }

 protected:
  // Between the realisation and the grid: nothing here.
  virtual void PrepareOutline(CFootBuilder& /*foot*/) {}

 private:
  double m_expansion;
  unsigned short m_top;
};

class CNegativeCutClippedEx : public CNegativeCutEx {
 public:
  CNegativeCutClippedEx(unsigned short top, float clipFraction, double expansion);
  CNegativeCutClippedEx(float clipFraction, double expansion);

  float GetClipFraction() const { return m_clipFraction; }

 protected:
  // Clips the top curve at (int)(total length x clip fraction).
  void PrepareOutline(CFootBuilder& foot) override;

 private:
  float m_clipFraction;
};

class CPositiveCutEx : public CPositiveCut {
 public:
  explicit CPositiveCutEx(double cutterRadiusTenths);

  short Preprocess(CMill* mill) override;
  short MaxYDisplacement() const override { return 10000; }
  virtual short GetGuaranteedMinHeight() const { return 381; }

  double GetCutterRadius() const { return m_cutterRadius; }

 private:
  double m_cutterRadius;
};
