/*
 * Turns a load reading into a delay by a straight line, an exponential or a table of three ramps
 * that the constructor fills once. The line and the exponential saturate when truncated, so a NaN
 * or a huge result still converts to a defined int. The table lookup remembers its last index
 * between calls, so its answer depends on the order of the loads until Reset.
 */
#include "mill/AmpsDelayFunc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "mill/MillModel.h"

namespace {

// Truncates towards zero, holding results beyond the int range at its ends.
int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Keeps the low 16 bits, so 40000 comes out as -25536.
int16_t TruncToWord(double value) {
  const int v = TruncToInt(value);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(v) & 0xFFFF));
}

}  // namespace

// The quotient is taken in int before the cast: (0, 10, 0, 25) gives slope 25 / 10 = 2 and
// intercept 25 - 10 x 2 = 5. The line therefore always meets (x1, y1); equal x values give the
// constant y1.
CLinearIntTransfer::CLinearIntTransfer(int x0, int x1, int y0, int y1)
    : slope_(x0 != x1 ? static_cast<double>((y1 - y0) / (x1 - x0)) : 0.0),
      intercept_(y1 - x1 * slope_) {}

int CLinearIntTransfer::Calculate(int load) { return TruncToInt(load * slope_ + intercept_); }

int CExponenentialTransfer::Calculate(int load) {
  return TruncToInt(std::pow(2.0, (load - loadOffset_) * rate_) * scale_ + delayOffset_);
}

void CExponenentialTransfer::GetStepInfo(SteppingModeInfo& info) {
  info.loadCurve[1] = TruncToWord(rate_ * 1000);
  info.loadCurve[2] = TruncToWord(scale_ * 10);
  info.loadCurve[3] = TruncToWord(delayOffset_);
  info.loadCurve[5] = TruncToWord(loadOffset_);
}

CPieceWiseDelayFunc::CPieceWiseDelayFunc(int x0, int x1, int x2, int x3, int y0, int y1, int y2, int y3,
                                         int largestFall, int largestRise)
    : x0_(x0), x1_(x1), x2_(x2), x3_(x3), length_(std::max(x2, x3) + 1), y0_(y0), y1_(y1), y2_(y2), y3_(y3),
      largestFall_(-std::abs(largestFall)), largestRise_(largestRise) {
  // A table of at least one entry, so that every index below the length and
  // the last entry exist even for negative breakpoints.
  length_ = std::max(length_, 1);
  table_.assign(static_cast<size_t>(length_) + 1, y0);
  const int start = std::max(0, std::min(x0, length_));
  int i = start;
  // One linear ramp over the entries from i up to `to`; the step and the
  // running sum are single precision.
  const auto ramp = [this, &i](int to, int base, int next, int span) {
    const float step = (span == 0 || base == next) ? 0.0f : static_cast<float>(next - base) / static_cast<float>(span);
    float sum = 0.0f;
    for (; i < to && i < length_; ++i) {
      table_[static_cast<size_t>(i)] = base + static_cast<int>(sum);
      sum += step;
    }
  };
  const int a1 = std::min(x1, length_);
  ramp(a1, y0, y1, a1 - start);
  ramp(x2, y1, y2, x2 - a1);
  // With x2 = 30 and x3 = 40 the length is 41, so this ramp spans 11 entries, and 300 to 400 puts
  // 309 at entry 31.
  ramp(length_, y2, y3, length_ - x2);
  table_[static_cast<size_t>(length_)] = y3;
}

int CPieceWiseDelayFunc::Calculate(int load) {
  int index = load;
  if (x0_ < load && load < length_) {
    const int d = load - previous_;
    if (d > largestRise_) {
      index = load + previous_ + largestRise_;
    } else if (d < largestFall_) {
      // largestFall_ is at most zero: from index 45 with a fall of 5, load 12 looks up 40.
      index = std::max(previous_ + largestFall_, 0);
    }
  }
  previous_ = index;
  if (index >= length_) return y3_;
  return table_[static_cast<size_t>(std::max(index, 0))];
}

// Rebuilds the table from the stored arguments; the lookup history is not carried over, so the
// copy starts from index 0.
CAmpsDelayFunc* CPieceWiseDelayFunc::Copy() {
  return new CPieceWiseDelayFunc(x0_, x1_, x2_, x3_, y0_, y1_, y2_, y3_, largestFall_, largestRise_);
}
