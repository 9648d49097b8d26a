// The ball never cuts into the surface its grid was made for. For every
// cutter (12.7, 25.4, 38.1 mm), path spacing (1 to 4 mm) and test foot (the
// stored feet, left and right, small and large, and the analytic foot), one
// case: the negative, clipped negative and positive grids. A ball of the
// cutter's radius with its tip at every grid node and at every tool
// position of the written raster and row contours reaches at most a tenth
// (the limit of whole-tenth heights) below the surface sampled four times
// finer than the grid. The negative without the lift, at its nodes, shows
// what the lift mends. Each case prints its deepest cut and mean material
// left at the nodes, without and with the lift. (The benchmark program
// prints the same over all feet per pair.)

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "engine/toolpath/TestGougeCheck.h"
#include "testsupport/TempDataRoot.h"

namespace {

using namespace toolpath_testing;

constexpr double kDeepestAllowed = 1.0;  // tenths

// (cutter/spacing pair, foot), indices into kCutterPairs and StandardFeet().
class EnvelopeGouge : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    settings_->SetUseFeatures(CCNCConfig::FEATURE_ZERO_OFFSETS);  // the foot surface itself, no cut-off
    settings_->SetSmoothing(0);
    settings_->SetContourPlunge(1);
    settings_->SetSheetTop(30.5f);
  }
  void TearDown() override { CMillDataEx::SetEnvelopeLiftDefault(true); }

  testsupport::TempDataRoot root_;
  ScopedSettings settings_;
};

TEST_P(EnvelopeGouge, NoBallReachesATenthBelowTheSurface) {
  const CutterPair& pair = kCutterPairs[std::get<0>(GetParam())];
  settings_->SetCutHeadTenthsMM(pair.cutter);
  settings_->SetPathSpacingTenthsMM(pair.spacing);
  const TestFoot foot = StandardFeet()[static_cast<std::size_t>(std::get<1>(GetParam()))];
  GougeFigures before, negativeAfter, after;
  for (GougeKind kind : {GougeKind::kNegative, GougeKind::kClipped, GougeKind::kPositive}) {
    const std::string what = std::to_string(pair.cutter) + "/" + std::to_string(pair.spacing) + " " + foot.name + " " + GougeKindName(kind);
    if (kind == GougeKind::kNegative) {
      CMillDataEx::SetEnvelopeLiftDefault(false);
      GougeGrid unlifted = BuildGougeGrid(pair, foot, kind);
      CheckGougeGrid(unlifted, pair, false, before);
      CMillDataEx::SetEnvelopeLiftDefault(true);
    }
    GougeGrid lifted = BuildGougeGrid(pair, foot, kind);
    GougeFigures one;
    EXPECT_GT(CheckGougeGrid(lifted, pair, true, one), 500u) << what;
    EXPECT_LE(one.deepest, kDeepestAllowed) << what;
    after.Add(one);
    if (kind == GougeKind::kNegative) negativeAfter.Add(one);
  }
  std::printf("cutter/spacing %d/%d, %s negative: deepest cut %.2f tenths without the lift (nodes), %.2f with it (nodes "
              "and passes); mean material left %.2f, %.2f tenths. Deepest of all 3 kinds with the lift: %.2f\n",
              pair.cutter, pair.spacing, foot.name.c_str(), before.deepest, negativeAfter.deepest, before.MeanMaterial(),
              negativeAfter.MeanMaterial(), after.deepest);
}

INSTANTIATE_TEST_SUITE_P(CutterSpacingAndFoot, EnvelopeGouge, ::testing::Combine(::testing::Range(0, 12), ::testing::Range(0, 5)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                           const CutterPair& pair = kCutterPairs[std::get<0>(param.param)];
                           std::string foot = StandardFeet()[static_cast<std::size_t>(std::get<1>(param.param))].name;
                           for (char& c : foot)
                             if (c == ' ') c = '_';
                           return "cutter" + std::to_string(pair.cutter) + "_spacing" + std::to_string(pair.spacing) + "_" + foot;
                         });

}  // namespace
