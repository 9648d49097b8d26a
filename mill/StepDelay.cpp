/*
 * Works out, in microseconds, how long the transport waits after a step, and does that waiting on
 * the timer. The base Delay asks the virtual CalcDelay for the time, while the monitored delay
 * replaces the wait with a loop that watches the load. The loaded calculation turns the motor load
 * into time, adds an overload penalty, lifts the result to an axis minimum and clamps it. That
 * penalty and the last Y direction carry over from step to step, so equal steps can get different
 * delays.
 */
#include "mill/StepDelay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "mfc/ByteOrder.h"
#include "mill/MillHardware.h"

// Each class has its own counter, shared by its objects. A penalty started through one object is
// still added by the next object of the same class.
std::atomic<int32_t> CStepDelay::yPenalty_{0};
std::atomic<int32_t> CMTStepDelay::yPenalty_{0};
std::atomic<int32_t> CProfilingOffStepDelay::yPenalty_{0};
std::atomic<int32_t> CProfilingStepDelay::yPenalty_{0};

namespace {
constexpr int32_t kYDirectionPenalty = 1300;
constexpr int32_t kSlopeLimit = 24;
constexpr int32_t kReleaseLoad = 140;
// Bounds the load wait in CMTStepDelay::Delay when the minimum is too small to reach the ceiling:
// at 20 microseconds, 1000 rounds make only 20000 of the 50000.
constexpr int kMaxLoadWaits = 1000;

// Step bits are active low: a cleared bit means the axis was stepped. 0xEF is an X step, 0xFB a Y
// step, 0xFE a Z step.
bool XStepped(unsigned char mask) { return (mask & 0x10) == 0; }
bool YStepped(unsigned char mask) { return (mask & 0x04) == 0; }
bool ZStepped(unsigned char mask) { return (mask & 0x01) == 0; }
}  // namespace

// ---- CBaseStepDelay

CBaseStepDelay::CBaseStepDelay(const SteppingModeInfo& info, pellock::CClock& clock) : timer_(clock) {
  SetDelays(info.minXDelay, info.minYDelay, info.minZDelay);
}

void CBaseStepDelay::SetDelays(int32_t x, int32_t y, int32_t z) {
  defaultX_ = x;
  defaultY_ = y;
  defaultZ_ = z;
  minX_ = x;
  minY_ = y;
  minZ_ = z;
}

CBaseStepDelay* CBaseStepDelay::Copy() {
  auto* copy = new CBaseStepDelay(timer_.Clock());
  copy->SetDelays(minX_, minY_, minZ_);
  return copy;
}

int32_t CBaseStepDelay::LargestMinimum(unsigned char mask) const {
  int32_t d = 0;
  if (XStepped(mask)) d = std::max(d, minX_.load());
  if (YStepped(mask)) d = std::max(d, minY_.load());
  if (ZStepped(mask)) d = std::max(d, minZ_.load());
  return d;
}

void CBaseStepDelay::MinStepDelay(unsigned char mask) {
  const int32_t d = LargestMinimum(mask);
  if (d > 0) timer_.MicrosecondDelay(static_cast<unsigned long>(d));
}

void CBaseStepDelay::ConfigureDelays(int32_t x, int32_t y, int32_t z) {
  minX_ = x;
  minY_ = y;
  minZ_ = z;
}

void CBaseStepDelay::UpgradeDelays(double fx, double fy, double fz) {
  minX_ = static_cast<int32_t>(minX_.load() * fx);
  minY_ = static_cast<int32_t>(minY_.load() * fy);
  minZ_ = static_cast<int32_t>(minZ_.load() * fz);
}

// Goes through the virtual ConfigureDelays so that CMTStepDelay restores its minimums under its
// lock.
void CBaseStepDelay::SetToDefault() { ConfigureDelays(defaultX_, defaultY_, defaultZ_); }

void CBaseStepDelay::Delay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment,
                           int kind) {
  timer_.MicrosecondDelay(CalcDelay(hw, request, mask, segment, kind));
}

// A change is a direction bit, 0x04 or 0x08, that is set now and was clear in lastRequest_. A
// request with neither bit is no change, so X steps between two Y steps of one direction start no
// new penalty.
bool CBaseStepDelay::DirectionChanged(unsigned char request) const {
  return ((request & 0x04) && !(lastRequest_ & 0x04)) || ((request & 0x08) && !(lastRequest_ & 0x08));
}

// The integer quotient must exceed the limit: with 24, {10, 4, 25} gives 25 and passes, {10, 4,
// 24} does not. A zero divisor answers false, so a vertical segment is not slowed. 64 bits keep
// the tenfold product from overflowing.
bool CBaseStepDelay::SlopeMaxxed(const int32_t* segment, int32_t limit) {
  const int64_t g = std::max(segment[0], segment[1]);
  return g != 0 && limit < 10 * static_cast<int64_t>(segment[2]) / g;
}

unsigned long CBaseStepDelay::CalcDelay(CMillHardware&, unsigned char, unsigned char mask, const int32_t* segment,
                                        int) {
  int64_t d = LargestMinimum(mask);
  if (SlopeMaxxed(segment, kSlopeLimit)) d *= 2;
  return static_cast<unsigned long>(std::min<int64_t>(d, maximum_));
}

int32_t CBaseStepDelay::YDirectionPenalty(std::atomic<int32_t>& penalty, unsigned char request, int kind,
                                          int32_t decrement) {
  if (kind == 5) {
    if (DirectionChanged(request)) {
      lastRequest_ = request;
      penalty.store(kYDirectionPenalty);
    } else {
      int32_t p = penalty.load();
      if (p > 0) p -= decrement;
      penalty.store(std::max(p, 0));
    }
  }
  // Other kinds leave the counter alone but still get its value. From 1300 it takes 260 kind-5
  // steps to reach 0 by fives, 65 by twenties.
  return penalty.load();
}

// ---- CStepDelay

CStepDelay::CStepDelay(const SteppingModeInfo& info, unsigned int threshold, pellock::CClock& clock)
    : CBaseStepDelay(info, clock),
      function_(std::make_unique<CExponenentialTransfer>(info.loadCurve[2] / 10.0, info.loadCurve[1] / 1000.0,
                                                         info.loadCurve[5], info.loadCurve[3])),
      threshold_(threshold == 0 ? 178 : threshold) {}

CStepDelay::CStepDelay(CAmpsDelayFunc* function, pellock::CClock& clock)
    : CBaseStepDelay(clock), function_(function) {}

// The function is copied because each object deletes its own. The overload penalty starts at 0 in
// the copy, while the class-wide Y penalty is shared.
CBaseStepDelay* CStepDelay::Copy() {
  auto* copy = new CStepDelay(function_ ? function_->Copy() : nullptr, timer_.Clock());
  copy->SetDelays(minX_, minY_, minZ_);
  copy->threshold_ = threshold_;
  return copy;
}

bool CStepDelay::IsInOverload(CMillHardware& hw, unsigned int load, int kind) {
  return hw.MotorOverloaded() != 0 && load > threshold_ && kind != 2;
}

// Holds the step while the overload lasts, asking the hardware again every 10 ms for at most 199
// waits, just under two seconds.
void CStepDelay::HandleOverload(CMillHardware& hw, unsigned char, int kind) {
  int i = 1;
  while (i < 200 && !hw.StopRequested() && hw.MotorOverloaded() != 0 && hw.ReadMotorLoad() > threshold_ &&
         kind != 2) {
    timer_.MillisecondDelay(10);
    ++i;
  }
  // Adds at least a whole ceiling, even if the overload is already gone, so this step gets the
  // longest delay. Without a wait i is 1 and 50002 is added; after 199 waits it is 50400.
  penalty_ += maximum_ + 2 * i;
}

unsigned long CStepDelay::CalcLoadedDelay(CMillHardware& hw, unsigned char request, unsigned char mask,
                                          const int32_t* segment, int kind, std::atomic<int32_t>& yPenalty,
                                          int32_t& load) {
  load = hw.ReadMotorLoad();
  const int64_t t = function_ ? function_->Calculate(load) : 0;
  if (IsInOverload(hw, static_cast<unsigned int>(load), kind)) HandleOverload(hw, request, kind);
  // Taken before the decay below, so the step that met the overload bears all of it. From 50002,
  // the next steps use 45001, 40501 and 36451.
  const auto p = static_cast<int64_t>(penalty_);
  int64_t d = t > 0 ? t + std::min<int64_t>(p, maximum_) : p;
  penalty_ *= 0.9;
  if (static_cast<int64_t>(penalty_) < 1) penalty_ = 0.0;
  int64_t m = 0;
  if (XStepped(mask)) m = minX_.load();
  // A Z step is held to the Y minimum here, unlike in LargestMinimum: with Y at 700 and Z at 900,
  // its floor is 700.
  if (YStepped(mask) || ZStepped(mask)) m = std::max<int64_t>(m, minY_.load());
  d = std::max(d, m);
  if (SlopeMaxxed(segment, kSlopeLimit)) d += static_cast<int64_t>(static_cast<double>(d) * 0.1);
  d += YDirectionPenalty(yPenalty, request, kind, 5);
  return static_cast<unsigned long>(std::clamp<int64_t>(d, 0, maximum_));
}

unsigned long CStepDelay::CalcDelay(CMillHardware& hw, unsigned char request, unsigned char mask,
                                    const int32_t* segment, int kind) {
  int32_t load = 0;
  return CalcLoadedDelay(hw, request, mask, segment, kind, yPenalty_, load);
}

// ---- CMTStepDelay

CMTStepDelay::CMTStepDelay(const SteppingModeInfo& info, CStepDelayMonitor* monitor, pellock::CClock& clock)
    : CStepDelay(info, 0, clock), monitor_(monitor) {}

CMTStepDelay::CMTStepDelay(CAmpsDelayFunc* function, CStepDelayMonitor* monitor, pellock::CClock& clock)
    : CStepDelay(function, clock), monitor_(monitor) {}

void CMTStepDelay::MinStepDelay(unsigned char mask) {
  int32_t d = 0;
  {
    CSingleLock lock(section_);
    d = LargestMinimum(mask);
  }
  if (d > 0) timer_.MicrosecondDelay(static_cast<unsigned long>(d));
}

// The three minimums change under one lock, so MinStepDelay and Delay see either the old set or
// the new one.
void CMTStepDelay::ConfigureDelays(int32_t x, int32_t y, int32_t z) {
  CSingleLock lock(section_);
  CStepDelay::ConfigureDelays(x, y, z);
}

void CMTStepDelay::UpgradeDelays(double fx, double fy, double fz) {
  CSingleLock lock(section_);
  CStepDelay::UpgradeDelays(fx, fy, fz);
}

void CMTStepDelay::Report(int32_t load, int32_t delay) {
  if (monitor_ != nullptr) monitor_->StepDelayMonitored({load, delay});
}

unsigned long CMTStepDelay::CalcDelay(CMillHardware& hw, unsigned char request, unsigned char mask,
                                      const int32_t* segment, int kind) {
  int32_t load = 0;
  const unsigned long d = CalcLoadedDelay(hw, request, mask, segment, kind, yPenalty_, load);
  Report(load, static_cast<int32_t>(d));
  return d;
}

// Does not go through CalcDelay, so the transfer function and the penalties play no part. The lock
// is released before the waiting starts, which lets another thread change the minimums meanwhile.
void CMTStepDelay::Delay(CMillHardware& hw, unsigned char, unsigned char mask, const int32_t*, int) {
  int32_t m = 0;
  {
    CSingleLock lock(section_);
    m = LargestMinimum(mask);
  }
  int64_t total = 0;
  int32_t peak = 0;
  for (int waits = 0; waits < kMaxLoadWaits; ++waits) {
    timer_.MicrosecondDelay(static_cast<unsigned long>(m));
    total += m;
    const int32_t load = hw.ReadMotorLoad();
    peak = std::max(peak, load);
    // Tested after the wait, so at least one minimum is spent. With a minimum of 1000 and loads
    // 200, 180, 140, three rounds give total 3000 and peak 200.
    if (load <= kReleaseLoad || total >= maximum_ || hw.StopRequested()) break;
  }
  Report(peak, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

// ---- profiling step delays

CPieceWiseDelayFunc* MakePieceWiseFromLoadCurve(const SteppingModeInfo& info) {
  short x0, x1, x2, x3, fall, rise;
  info.ExtractPieceWiseValues(x0, x1, x2, x3, fall, rise);
  return new CPieceWiseDelayFunc(x0, x1, x2, x3, info.loadCurve[2], info.loadCurve[3], info.loadCurve[4],
                                 info.loadCurve[5], fall, rise);
}

CProfilingOffStepDelay::CProfilingOffStepDelay(const SteppingModeInfo& info, unsigned int threshold,
                                               pellock::CClock& clock)
    : CStepDelay(info, threshold, clock) {
  // The base constructors left a ceiling of 50000 and an exponential transfer; both are replaced
  // here.
  maximum_ = 100000;
  function_.reset(MakePieceWiseFromLoadCurve(info));
}

unsigned long CProfilingOffStepDelay::CalcDelay(CMillHardware& hw, unsigned char request, unsigned char,
                                                const int32_t*, int kind) {
  const int64_t t = function_->Calculate(hw.ReadMotorLoad());
  const int64_t penalty = YDirectionPenalty(yPenalty_, request, kind, 20);
  return static_cast<unsigned long>(std::clamp<int64_t>(t + penalty, 0, maximum_));
}

CProfilingStepDelay::CProfilingStepDelay(const SteppingModeInfo& info, unsigned int threshold,
                                         pellock::CClock& clock)
    : CStepDelay(info, threshold, clock), records_(kCapacity) {
  maximum_ = 100000;
  function_.reset(MakePieceWiseFromLoadCurve(info));
  Reset();
}

unsigned long CProfilingStepDelay::CalcDelay(CMillHardware& hw, unsigned char request, unsigned char,
                                             const int32_t*, int kind) {
  // The wrap happens on the next step, so a full buffer still reports 1,000,000 records. Once
  // count_ restarts, GetProfile refuses indexes of the older records.
  if (count_ > kCapacity - 1) count_ = 0;
  STEPDELAY_PROFILE& record = records_[static_cast<size_t>(count_)];
  const int32_t load = hw.ReadMotorLoad();
  const int32_t t = function_->Calculate(load);
  record.transfer = t;
  const int64_t penalty = YDirectionPenalty(yPenalty_, request, kind, 20);
  hw.ReadEncoderDistance(record.x, record.y, record.z);
  const auto r = static_cast<int32_t>(std::clamp<int64_t>(t + penalty, 0, maximum_));
  record.delay = r;
  record.load = load;
  current_ = &record;
  ++count_;
  return static_cast<unsigned long>(r);
}

// ---- profile file

bool STEPDELAY_PROFILE::WriteFile(std::ostream& file, const STEPDELAY_PROFILE* records, unsigned int count) {
  // Fields are placed one by one at fixed offsets, because the struct in memory may be padded: the
  // fields take 36 bytes, the struct commonly 40.
  unsigned char buffer[kFileRecordSize];
  for (unsigned int i = 0; i < count; ++i) {
    const STEPDELAY_PROFILE& r = records[i];
    byteimage::PutI32(buffer, r.delay);
    byteimage::PutI32(buffer + 4, r.transfer);
    byteimage::PutI32(buffer + 8, r.load);
    byteimage::PutF64(buffer + 12, r.x);
    byteimage::PutF64(buffer + 20, r.y);
    byteimage::PutF64(buffer + 28, r.z);
    file.write(reinterpret_cast<const char*>(buffer), kFileRecordSize);
  }
  return static_cast<bool>(file);
}

unsigned int STEPDELAY_PROFILE::ReadFile(std::istream& file, STEPDELAY_PROFILE* records, unsigned int count) {
  unsigned int filled = 0;
  unsigned char buffer[kFileRecordSize];
  // The count is tested first, so no record beyond it is taken from the stream. A short last
  // record fails the read and its slot stays untouched.
  while (filled < count && file.read(reinterpret_cast<char*>(buffer), kFileRecordSize)) {
    STEPDELAY_PROFILE& r = records[filled++];
    r.delay = byteimage::GetI32(buffer);
    r.transfer = byteimage::GetI32(buffer + 4);
    r.load = byteimage::GetI32(buffer + 8);
    r.x = byteimage::GetF64(buffer + 12);
    r.y = byteimage::GetF64(buffer + 20);
    r.z = byteimage::GetF64(buffer + 28);
  }
  return filled;
}
