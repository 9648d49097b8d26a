#pragma once
// For tests and benchmarks: mills with a chosen cutter and path spacing, the
// feet the tool-path tests run on, and a scoped change of the process-wide
// CNC settings.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/VirtualMill.h"
#include "mill/AnalyticTestFoot.h"
#include "mill/Mill.h"
#include "mill/TestMillHardware.h"
#include "morvell/TestStoredFeet.h"
#include "morvell/TestSyntheticFeet.h"

namespace toolpath_testing {

// A simulated mill set up for the cutter (tenths) and path spacing (tenths)
// as the job sets up the virtual mill.
inline std::unique_ptr<CMill> MakeMill(short cutterTenths, short spacingTenths) {
  const short band = GuardBandForCutter(cutterTenths, spacingTenths);
  auto* hardware = new CTestMillHardware(band, cutterTenths * 0.1);
  return std::make_unique<CMill>(hardware, true);
}

// The orientations the job picks from: 0 the negative, 1 the heel counter
// (30 %), 2 the positive for a 38.1 mm cutter; all under a 30.5 mm top.
inline CCutOrientation* NewJobOrientation(int kind) {
  if (kind == 0) return new CNegativeCutEx(305, 0.0);
  if (kind == 1) return new CNegativeCutClippedEx(305, 0.3f, 0.0);
  return new CPositiveCutEx(191.0);
}

// A foot the tests mill: a stored foot record read back through the record
// layer, or the analytic foot.
struct TestFoot {
  std::string name;
  std::function<CFootBuilder*()> make;
};

// Left and right, small and large stored feet, and the analytic foot.
inline std::vector<TestFoot> StandardFeet() {
  std::vector<TestFoot> feet;
  const struct {
    const char* name;
    short side;
    short size;
    int variant;
  } stored[] = {{"left size 5", 0, 5, 2}, {"right size 5", 1, 5, 1}, {"left size 14", 0, 14, 3}, {"right size 14", 1, 14, 0}};
  for (const auto& s : stored) {
    const CFootScan scan = testsupport::SyntheticScan(s.side, s.size, s.variant);
    feet.push_back({s.name, [scan] {
                      std::unique_ptr<CFoot> record = testsupport::StoredFoot(scan);
                      return new CFootBuilder(*record, false);
                    }});
  }
  feet.push_back({"analytic", [] { return new tornvik_testing::CAnalyticTestFoot(0); }});
  return feet;
}

// Changes settings of the process-wide CNC configuration for a scope and
// puts every one of them back at its end.
class ScopedSettings {
 public:
  ScopedSettings() : config_(CCNCConfig::GetReference()) {
    cutHead_ = config_.GetCutHeadTenthsMM();
    pathSpacing_ = config_.GetPathSpacingTenthsMM();
    stepSpacing_ = config_.GetStepSpacingTenthsMM();
    smoothing_ = config_.GetSmoothing();
    useFeatures_ = config_.GetUseFeatures();
    cutoff_ = config_.GetCutoffElevPcnt();
    plunge_ = config_.GetContourPlunge();
    normalizing_ = config_.GetContourNormalizing();
    sheetTop_ = config_.GetSheetTop();
    clipPositives_ = config_.GetPcntClipPositives();
  }
  ~ScopedSettings() {
    config_.SetCutHeadTenthsMM(cutHead_);
    config_.SetPathSpacingTenthsMM(pathSpacing_);
    config_.SetStepSpacingTenthsMM(stepSpacing_);
    config_.SetSmoothing(smoothing_);
    config_.SetUseFeatures(useFeatures_);
    config_.SetCutoffElevPcnt(cutoff_);
    config_.SetContourPlunge(plunge_);
    config_.SetContourNormalizing(normalizing_);
    config_.SetSheetTop(sheetTop_);
    config_.SetPcntClipPositives(clipPositives_);
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  CCNCConfig* operator->() { return &config_; }

 private:
  CCNCConfig& config_;
  short cutHead_, pathSpacing_, stepSpacing_, smoothing_, cutoff_, plunge_, normalizing_;
  uint32_t useFeatures_;
  float sheetTop_, clipPositives_;
};

}  // namespace toolpath_testing
