#pragma once
// Turns axis-direction requests into the byte of the board's step port,
// keeps the transport's step counts and converts between origin-relative and
// home-based coordinates. The classes differ only in how X and Y are wired
// and counted.

#include <cstdint>

#include "mill/LongPoint3d.h"

// Direction request bits.
enum : unsigned char {
  kRequestXForward = 0x01,
  kRequestXBackward = 0x02,
  kRequestYForward = 0x04,
  kRequestYBackward = 0x08,
  kRequestZUp = 0x10,
  kRequestZDown = 0x20,
};

// Step byte lines; a step line pulsed low makes one step.
enum : unsigned char {
  kLineZStep = 0x01,
  kLineZDirection = 0x02,
  kLineYStep = 0x04,
  kLineYDirection = 0x08,
  kLineXStep = 0x10,
  kLineXDirection = 0x20,
};

class CTransportControl {
 public:
  CTransportControl() = default;
  CTransportControl(const CTransportControl&) = default;
  CTransportControl& operator=(const CTransportControl&) = default;
  virtual ~CTransportControl() = default;

  virtual unsigned char BuildFootBasedStep(unsigned char request);
  virtual unsigned char BuildTrayBasedStep(unsigned char request);
  virtual unsigned char SelectHomeDirection(unsigned char state);
  virtual void UpdateStepCounts(unsigned char step, unsigned char mask);
  virtual bool RightFootReversed() const { return true; }
  virtual void ConvertToHomeBased(const CLongPoint3d& origin, CLongPoint3d& point);
  virtual void ComputeStepsFromHome(const CLongPoint3d& point, const int32_t* origin, int32_t* out);

  // X count = -x, Y count = y (counts derived from the encoders).
  void UpdateModelStepCounts(int32_t x, int32_t y) {
    xCount = -x;
    yCount = y;
  }

  int32_t xCount = 0;
  int32_t yCount = 0;
  int32_t zCount = 0;

 protected:
  // 0x7F with the direction line of X, Y and Z cleared when the request holds
  // the given bit.
  static unsigned char BuildStep(unsigned char request, unsigned char xBit, unsigned char yBit);
  // Y towards its switch when off it, else away; X by the given requests.
  static unsigned char HomeRequest(unsigned char state, unsigned char xOffHome, unsigned char xOnHome);
  void CountZ(unsigned char step, unsigned char mask);
  void CountY(unsigned char step, unsigned char mask);
};

// The small mill: X wired and counted the other way round.
class CSmallMillControl : public CTransportControl {
 public:
  unsigned char BuildFootBasedStep(unsigned char request) override;
  unsigned char BuildTrayBasedStep(unsigned char request) override;
  unsigned char SelectHomeDirection(unsigned char state) override;
  void UpdateStepCounts(unsigned char step, unsigned char mask) override;
  bool RightFootReversed() const override { return false; }
};

// A mill that cuts right feet reversed: foot-based steps and coordinates
// mirrored in X and Y.
class CRightReversedControl : public CTransportControl {
 public:
  unsigned char BuildFootBasedStep(unsigned char request) override;
  void ConvertToHomeBased(const CLongPoint3d& origin, CLongPoint3d& point) override;
  void ComputeStepsFromHome(const CLongPoint3d& point, const int32_t* origin, int32_t* out) override;
};
