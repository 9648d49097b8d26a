// The ball never cuts into the surface its grid was made for. For every
// cutter (12.7, 25.4, 38.1 mm) and path spacing (1 to 4 mm): one of the
// stored feet (left and right, small and large, taken in turn) as negative,
// clipped negative and positive, and the analytic foot as negative and
// (above 1 mm spacing) positive. A ball of the cutter's radius with its tip at every grid node
// and at every tool position of the written raster and row contours reaches
// at most a tenth (the limit of whole-tenth heights) below the surface
// sampled four times finer than the grid. The stored foot's negative without
// the lift, at its nodes, shows what the lift mends. Each pair prints its
// deepest cut and mean material left at the nodes, without and with the
// lift. (The benchmark program measures every foot and kind both ways.)

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/toolpath/TestGougeCheck.h"
#include "testsupport/TempDataRoot.h"

namespace {

using namespace toolpath_testing;

constexpr double kDeepestAllowed = 1.0;  // tenths

class EnvelopeGouge : public ::testing::TestWithParam<int> {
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
  const CutterPair& pair = kCutterPairs[GetParam()];
  settings_->SetCutHeadTenthsMM(pair.cutter);
  settings_->SetPathSpacingTenthsMM(pair.spacing);
  const std::vector<TestFoot> feet = StandardFeet();
  // The stored feet in turn (small ones at the finest spacing, whose grids
  // are the largest), and the analytic foot.
  const int param = GetParam();
  const std::size_t stored = static_cast<std::size_t>(pair.spacing == 10 ? (param / 4) % 2 : (param + param / 4) % 4);
  const std::vector<GougeKind> analyticKinds = pair.spacing == 10 ? std::vector<GougeKind>{GougeKind::kNegative}
                                                                  : std::vector<GougeKind>{GougeKind::kNegative, GougeKind::kPositive};
  const struct {
    const TestFoot& foot;
    std::vector<GougeKind> kinds;
  } cases[] = {{feet[stored], {GougeKind::kNegative, GougeKind::kClipped, GougeKind::kPositive}}, {feet[4], analyticKinds}};
  GougeFigures before, sameAfter, after;
  for (const auto& c : cases) {
    for (GougeKind kind : c.kinds) {
      const std::string what = std::to_string(pair.cutter) + "/" + std::to_string(pair.spacing) + " " + c.foot.name + " " + GougeKindName(kind);
      if (&c == &cases[0] && kind == GougeKind::kNegative) {
        CMillDataEx::SetEnvelopeLiftDefault(false);
        GougeGrid unlifted = BuildGougeGrid(pair, c.foot, kind);
        CheckGougeGrid(unlifted, pair, false, before);
        CMillDataEx::SetEnvelopeLiftDefault(true);
      }
      GougeGrid lifted = BuildGougeGrid(pair, c.foot, kind);
      GougeFigures one;
      EXPECT_GT(CheckGougeGrid(lifted, pair, true, one), 500u) << what;
      EXPECT_LE(one.deepest, kDeepestAllowed) << what;
      after.Add(one);
      if (&c == &cases[0] && kind == GougeKind::kNegative) sameAfter.Add(one);
    }
  }
  std::printf("cutter/spacing %d/%d, %s negative: deepest cut %.2f tenths without the lift (nodes), %.2f with it (nodes "
              "and passes); mean material left %.2f, %.2f tenths. Deepest of all %d grids with the lift: %.2f\n",
              pair.cutter, pair.spacing, cases[0].foot.name.c_str(), before.deepest, sameAfter.deepest, before.MeanMaterial(),
              sameAfter.MeanMaterial(), after.grids, after.deepest);
}

INSTANTIATE_TEST_SUITE_P(CutterAndSpacing, EnvelopeGouge, ::testing::Range(0, 12), [](const ::testing::TestParamInfo<int>& param) {
  const CutterPair& pair = kCutterPairs[param.param];
  return "cutter" + std::to_string(pair.cutter) + "_spacing" + std::to_string(pair.spacing);
});

}  // namespace
