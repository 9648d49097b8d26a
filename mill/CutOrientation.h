#pragma once
// How a foot is milled: as a negative, an expanded negative or a positive
// cut, and from which machine origin. Given to the mill, an orientation
// prepares the foot model, builds the height grid and hands it to the mill,
// which owns the orientation from then on.

#include "mill/LongPoint3d.h"

class CMill;

class CCutOrientation {
 public:
  CCutOrientation() = default;
  virtual ~CCutOrientation() = default;

  // Builds the grid for `mill`; 2 for a right foot, 1 for a left one, 0 (and
  // nothing built) when the mill has no foot model or no hardware.
  virtual short Preprocess(CMill* mill) = 0;
  // The hardware's origin 1 when `which` is 1, origin 2 for any other value.
  virtual void AdjustOriginSteps(short which, CLongPoint3d& origin);
  virtual short MaxYDisplacement() const { return m_maxYDisplacement; }

  CMill* GetMill() const { return m_mill; }

 protected:
  CMill* m_mill = nullptr;
  short m_maxYDisplacement = 10000;
};

class CNegativeCut : public CCutOrientation {
 public:
  CNegativeCut();
  short Preprocess(CMill* mill) override;
  short MaxYDisplacement() const override;
  // Maximum height of the grid this orientation builds.
  virtual short GetGuaranteedMinHeight() const { return 320; }
};

class CNegativeCutExpanded : public CNegativeCut {
 public:
  explicit CNegativeCutExpanded(short expansion) : m_expansion(expansion) {}
  short Preprocess(CMill* mill) override;
  short GetExpansion() const { return m_expansion; }

 private:
  short m_expansion;
};

class CPositiveCut : public CCutOrientation {
 public:
  CPositiveCut();
  short Preprocess(CMill* mill) override;
  // Moves origin 1 by +8 mm and origin 2 by -8 mm in Y.
  void AdjustOriginSteps(short which, CLongPoint3d& origin) override;
  // 3111 on a small mill, else the setting.
  short MaxYDisplacement() const override;
};
