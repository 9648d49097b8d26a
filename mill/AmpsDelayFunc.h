#pragma once
// Transfer functions from the spindle-motor load reading to an extra delay
// between transport steps, in microseconds.

#include <cstddef>
#include <cstdint>
#include <vector>

struct SteppingModeInfo;

class CAmpsDelayFunc {
 public:
  virtual ~CAmpsDelayFunc() = default;
  virtual int Calculate(int load) = 0;
  // A new function, owned by the caller, answering as this one does.
  virtual CAmpsDelayFunc* Copy() = 0;
  virtual void GetStepInfo(SteppingModeInfo& /*info*/) {}
  virtual void Reset() {}
};

struct ExponentialConfiguration {
  int32_t scale = 0;
  int32_t rate = 0;
  int32_t loadOffset = 0;
  int32_t delayOffset = 0;
};

// delay = trunc(load x slope + intercept), the slope an integer quotient.
class CLinearIntTransfer : public CAmpsDelayFunc {
 public:
  CLinearIntTransfer(int x0, int x1, int y0, int y1);
  int Calculate(int load) override;
  CAmpsDelayFunc* Copy() override { return new CLinearIntTransfer(slope_, intercept_); }

 protected:
  CLinearIntTransfer(double slope, double intercept) : slope_(slope), intercept_(intercept) {}

 private:
  double slope_;
  double intercept_;
};

// delay = trunc(2^((load - loadOffset) x rate) x scale + delayOffset).
class CExponenentialTransfer : public CAmpsDelayFunc {
 public:
  CExponenentialTransfer(double scale, double rate, double loadOffset, double delayOffset)
      : scale_(scale), rate_(rate), loadOffset_(loadOffset), delayOffset_(delayOffset) {}
  int Calculate(int load) override;
  CAmpsDelayFunc* Copy() override { return new CExponenentialTransfer(*this); }
  // Writes the load-curve words this function is built from.
  void GetStepInfo(SteppingModeInfo& info) override;

 private:
  double scale_;
  double rate_;
  double loadOffset_;
  double delayOffset_;
};

// A table of three linear ramps between breakpoints, looked up with a limit
// on how far the looked-up index may move from one call to the next.
class CPieceWiseDelayFunc : public CAmpsDelayFunc {
 public:
  CPieceWiseDelayFunc(int x0, int x1, int x2, int x3, int y0, int y1, int y2, int y3, int largestFall,
                      int largestRise);
  int Calculate(int load) override;
  CAmpsDelayFunc* Copy() override;
  void Reset() override { previous_ = 0; }

  int TableLength() const { return length_; }
  int TableAt(int i) const { return table_[static_cast<size_t>(i)]; }

 private:
  int x0_, x1_, x2_, x3_;
  int length_;
  int y0_, y1_, y2_, y3_;
  int largestFall_;
  int largestRise_;
  std::vector<int> table_;
  int previous_ = 0;
};
