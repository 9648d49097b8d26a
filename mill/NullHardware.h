#pragma once
// The mill hardware model without a machine: it answers the geometry of model
// 5811 so that paths can be computed with no interface board attached.

#include "mill/MillHardware.h"

class CNullHardware : public CMillHardware {
 public:
  static constexpr short kSerialNumber = 6666;
  static constexpr short kModelNumber = 5811;

  CNullHardware(CMillCircuitBoard* board, bool ownsBoard) : CMillHardware(board, ownsBoard) {}

  bool IsSimulation() const override { return true; }
  void Initialize() override;
  unsigned char ReadMotorLoad() override { return load_; }
  short MotorOverloaded() override { return overload_; }
  // Sleeps 100 x 3 ms on the board's clock, stopping early at the
  // interrupt; answers 1.
  short HomeAllCenterY(CInterrupt* interrupt) override;
  short CheckInterlock() override { return 1; }
  double EvalCalPlane(double, double) override { return 0.0; }

  void SetMotorLoad(unsigned char load) { load_ = load; }
  void SetOverload(short overload) { overload_ = overload; }

 private:
  unsigned char load_ = 0;
  short overload_ = 0;
};
