#pragma once
// How long the transport waits after each step: a minimum per axis, an extra
// from the spindle load, an overload penalty that decays, an extra after a
// change of Y direction, and a ceiling.

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "mfc/CriticalSection.h"
#include "mill/AmpsDelayFunc.h"
#include "mill/MillModel.h"
#include "pellock/PerformanceTimer.h"

class CMillHardware;

class CBaseStepDelay {
 public:
  // Minimums and their defaults from the stepping information; ceiling 50000.
  explicit CBaseStepDelay(const SteppingModeInfo& info, pellock::CClock& clock = pellock::RealClock());
  virtual ~CBaseStepDelay() = default;
  CBaseStepDelay(const CBaseStepDelay&) = delete;
  CBaseStepDelay& operator=(const CBaseStepDelay&) = delete;

  virtual void Reset() {}
  // A new step delay whose defaults and minimums are these minimums.
  virtual CBaseStepDelay* Copy();
  virtual CAmpsDelayFunc* GetAmpsDelayFunc() { return nullptr; }
  virtual void SetAmpsDelayFunc(CAmpsDelayFunc* /*function*/) {}
  virtual bool RealTimeAdjustable() const { return false; }
  // Waits the largest minimum among the axes stepped in mask.
  virtual void MinStepDelay(unsigned char mask);
  virtual void ConfigureDelays(int32_t x, int32_t y, int32_t z);
  virtual void UpgradeDelays(double fx, double fy, double fz);
  // Waits the computed delay of one step.
  virtual void Delay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment, int kind);

  // The computed delay without waiting.
  unsigned long GetDelay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment,
                         int kind) {
    return CalcDelay(hw, request, mask, segment, kind);
  }
  void SetToDefault();
  int32_t GetMinXDelay() const { return minX_; }
  int32_t GetMinYDelay() const { return minY_; }
  int32_t GetMinZDelay() const { return minZ_; }
  int32_t GetMaxDelay() const { return maximum_; }
  void ResetStepDirection(unsigned char request) { lastRequest_ = request; }

 protected:
  explicit CBaseStepDelay(pellock::CClock& clock) : timer_(clock) {}
  virtual unsigned long CalcDelay(CMillHardware& hw, unsigned char request, unsigned char mask,
                                  const int32_t* segment, int kind);
  bool DirectionChanged(unsigned char request) const;
  // True when the segment climbs steeper than the limit (tenfold Z over the
  // larger of the X and Y differences, signed as given).
  static bool SlopeMaxxed(const int32_t* segment, int32_t limit);
  // The largest minimum among the axes stepped in mask (0 when none).
  int32_t LargestMinimum(unsigned char mask) const;
  // The kind-5 rule: a new Y direction sets the penalty to 1300, otherwise it
  // decays by the decrement; answers the penalty to add.
  int32_t YDirectionPenalty(std::atomic<int32_t>& penalty, unsigned char request, int kind, int32_t decrement);
  void SetDelays(int32_t x, int32_t y, int32_t z);

  CPerformanceTimer timer_;
  int32_t defaultX_ = 0, defaultY_ = 0, defaultZ_ = 0;
  // Another thread may set the minimums of a real-time adjustable delay while
  // steps read them.
  std::atomic<int32_t> minX_{0}, minY_{0}, minZ_{0};
  int32_t maximum_ = 50000;
  unsigned char lastRequest_ = 0;
};

class CStepDelay : public CBaseStepDelay {
 public:
  // Threshold 178 when 0; an exponential transfer from the load curve.
  CStepDelay(const SteppingModeInfo& info, unsigned int threshold, pellock::CClock& clock = pellock::RealClock());
  CBaseStepDelay* Copy() override;
  CAmpsDelayFunc* GetAmpsDelayFunc() override { return function_.get(); }
  void SetAmpsDelayFunc(CAmpsDelayFunc* function) override { function_.reset(function); }

  double GetOverloadPenalty() const { return penalty_; }
  static std::atomic<int32_t>& YDirectionPenaltyOfClass() { return yPenalty_; }

 protected:
  CStepDelay(CAmpsDelayFunc* function, pellock::CClock& clock);
  unsigned long CalcDelay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment,
                          int kind) override;
  virtual void HandleOverload(CMillHardware& hw, unsigned char request, int kind);
  bool IsInOverload(CMillHardware& hw, unsigned int load, int kind);
  // Steps 1 to 8 with the given class-wide Y-direction penalty.
  unsigned long CalcLoadedDelay(CMillHardware& hw, unsigned char request, unsigned char mask,
                                const int32_t* segment, int kind, std::atomic<int32_t>& yPenalty, int32_t& load);

  std::unique_ptr<CAmpsDelayFunc> function_;
  double penalty_ = 0.0;
  unsigned int threshold_ = 178;

 private:
  static std::atomic<int32_t> yPenalty_;
};

// What the monitored step delays report for each step.
struct StepDelayMonitorRecord {
  int32_t load = 0;
  int32_t delay = 0;  // microseconds
};

// Receives the monitor records; called on the stepping thread with a copy.
class CStepDelayMonitor {
 public:
  virtual ~CStepDelayMonitor() = default;
  virtual void StepDelayMonitored(StepDelayMonitorRecord record) = 0;
};

// A step delay that another thread may adjust while steps run, and that
// reports every step to a monitor (none allowed).
class CMTStepDelay : public CStepDelay {
 public:
  CMTStepDelay(const SteppingModeInfo& info, CStepDelayMonitor* monitor,
               pellock::CClock& clock = pellock::RealClock());
  // Takes the function over; the delays start at 0 and the ceiling at 50000
  // until configured.
  CMTStepDelay(CAmpsDelayFunc* function, CStepDelayMonitor* monitor, pellock::CClock& clock = pellock::RealClock());

  void SetMonitor(CStepDelayMonitor* monitor) { monitor_ = monitor; }
  void Reset() override { resetWord_ = 0; }
  bool RealTimeAdjustable() const override { return true; }
  void MinStepDelay(unsigned char mask) override;
  void ConfigureDelays(int32_t x, int32_t y, int32_t z) override;
  void UpgradeDelays(double fx, double fy, double fz) override;
  // Waits the minimum repeatedly while the load stays above 140, at most up
  // to the ceiling and never past a stop request; reports peak load and total.
  void Delay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment,
             int kind) override;

  static std::atomic<int32_t>& YDirectionPenaltyOfClass() { return yPenalty_; }

 protected:
  unsigned long CalcDelay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment,
                          int kind) override;
  void Report(int32_t load, int32_t delay);

  CCriticalSection section_;
  CStepDelayMonitor* monitor_;
  int resetWord_ = 0;

 private:
  static std::atomic<int32_t> yPenalty_;
};

// Only the minimum: no load, no penalties, no ceiling, no report.
class CMTPureStepDelay : public CMTStepDelay {
 public:
  explicit CMTPureStepDelay(const SteppingModeInfo& info, pellock::CClock& clock = pellock::RealClock())
      : CMTStepDelay(info, nullptr, clock) {}

 protected:
  unsigned long CalcDelay(CMillHardware&, unsigned char, unsigned char mask, const int32_t*, int) override {
    return static_cast<unsigned long>(LargestMinimum(mask));
  }
};

// One recorded step.
struct STEPDELAY_PROFILE {
  int32_t delay = 0;
  int32_t transfer = 0;
  int32_t load = 0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  static constexpr int kFileRecordSize = 36;
  // Writes count records, 36 bytes each, little-endian, no header.
  static bool WriteFile(std::ostream& file, const STEPDELAY_PROFILE* records, unsigned int count);
  // Reads whole records until count are filled or none is left; answers the
  // number filled.
  static unsigned int ReadFile(std::istream& file, STEPDELAY_PROFILE* records, unsigned int count);
};

// The piecewise transfer of the load curve, the Y-direction rule and the
// ceiling; no overload handling, no minimums, no slope rule.
class CProfilingOffStepDelay : public CStepDelay {
 public:
  CProfilingOffStepDelay(const SteppingModeInfo& info, unsigned int threshold,
                         pellock::CClock& clock = pellock::RealClock());

  virtual STEPDELAY_PROFILE* GetProfile(int) { return nullptr; }
  virtual const STEPDELAY_PROFILE* CurrentProfile() { return nullptr; }
  virtual bool Save(std::ostream&) { return false; }
  virtual int NumProfiles() { return 0; }

  static std::atomic<int32_t>& YDirectionPenaltyOfClass() { return yPenalty_; }

 protected:
  unsigned long CalcDelay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment,
                          int kind) override;

 private:
  static std::atomic<int32_t> yPenalty_;
};

// As the profiling-off delay, recording every step (1,000,000 records, then
// from the start again).
class CProfilingStepDelay : public CStepDelay {
 public:
  static constexpr int kCapacity = 1000000;

  CProfilingStepDelay(const SteppingModeInfo& info, unsigned int threshold,
                      pellock::CClock& clock = pellock::RealClock());

  void Reset() override {
    count_ = 0;
    current_ = nullptr;
  }
  int NumProfiles() const { return count_; }
  STEPDELAY_PROFILE* GetProfile(int i) { return i >= 0 && i < count_ ? &records_[static_cast<size_t>(i)] : nullptr; }
  const STEPDELAY_PROFILE* CurrentProfile() const { return current_; }
  bool Save(std::ostream& file) {
    return STEPDELAY_PROFILE::WriteFile(file, records_.data(), static_cast<unsigned int>(count_));
  }

  static std::atomic<int32_t>& YDirectionPenaltyOfClass() { return yPenalty_; }

 protected:
  unsigned long CalcDelay(CMillHardware& hw, unsigned char request, unsigned char mask, const int32_t* segment,
                          int kind) override;

 private:
  std::vector<STEPDELAY_PROFILE> records_;
  STEPDELAY_PROFILE* current_ = nullptr;
  int count_ = 0;
  static std::atomic<int32_t> yPenalty_;
};

// The piecewise transfer function of the load-curve words.
CPieceWiseDelayFunc* MakePieceWiseFromLoadCurve(const SteppingModeInfo& info);
