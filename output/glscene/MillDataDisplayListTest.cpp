// The milled surface of a stored foot, in a real GL context (EGL): the foot
// is milled on the process-wide virtual mill and its height grid compiled
// into one list, read back through GL feedback; settings the mill cannot be
// set up for leave the object without a list.
#include "output/glscene/MillDataDisplayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/CNCConfig.h"
#include "engine/toolpath/VirtualMill.h"
#include "mill/Mill.h"
#include "mill/MillData.h"
#include "morvell/TestStoredFeet.h"
#include "morvell/TestSyntheticFeet.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/gl/EglFboContext.h"
#include "testsupport/gl/GLFeedback.h"

namespace {

using gltest::Capture;
using gltest::FeedbackPrimitive;

// The cutter and path spacing of the process-wide settings for one test.
class ScopedCutter {
 public:
  ScopedCutter(short cutterTenths, short spacingTenths)
      : m_config(CCNCConfig::GetReference()),
        m_cutter(m_config.GetCutHeadTenthsMM()),
        m_spacing(m_config.GetPathSpacingTenthsMM()) {
    m_config.SetCutHeadTenthsMM(cutterTenths);
    m_config.SetPathSpacingTenthsMM(spacingTenths);
  }
  ~ScopedCutter() {
    m_config.SetCutHeadTenthsMM(m_cutter);
    m_config.SetPathSpacingTenthsMM(m_spacing);
  }

 private:
  CCNCConfig& m_config;
  short m_cutter, m_spacing;
};

class MillDataDisplayListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_context.Ok()) << m_context.Error(); }

  static std::unique_ptr<CFoot> Foot() {
    return testsupport::StoredFoot(testsupport::SyntheticScan(0, 9, 1));
  }

  testsupport::TempDataRoot m_root;
  gltest::EglFboContext m_context;
};

TEST_F(MillDataDisplayListTest, AStoredFootCompilesItsMilledSurface) {
  ScopedCutter cutter(381, 20);
  std::unique_ptr<CFoot> foot = Foot();
  ASSERT_NE(foot, nullptr);
  CGLMillDataDisplayList scene(*foot);
  ASSERT_NE(scene.GetFootBuilder(), nullptr);

  float translation[3], rotation[3];
  ASSERT_TRUE(scene.GetInitialTranslation(translation));
  ASSERT_TRUE(scene.GetInitialRotation(rotation));
  EXPECT_EQ(translation[0], 0.0f);
  EXPECT_EQ(translation[1], 0.0f);
  EXPECT_EQ(translation[2], 950.0f);
  EXPECT_EQ(rotation[0], 102.0f);
  EXPECT_EQ(rotation[1], 180.0f);
  EXPECT_EQ(rotation[2], 11.0f);

  scene.BuildDisplayList();
  ASSERT_EQ(scene.GetListId(), 1u);
  EXPECT_TRUE(glIsList(1));
  // The mill took the foot model over and freed it after the build.
  EXPECT_EQ(scene.GetFootBuilder(), nullptr);
  CMill* mill = GetVirtualMill();
  EXPECT_EQ(mill->GetFootBuilder(), nullptr);

  // The grid the mill kept: one cell of the surface per cell of its ball
  // array, x and y in eighths of the resolution, heights in eighths.
  CMillData* grid = mill->GetExpandedData();
  ASSERT_NE(grid, nullptr);
  const int rows = grid->GetXDim(), columns = grid->GetYDim();
  ASSERT_GT(rows, 1);
  ASSERT_GT(columns, 1);
  const double step = grid->GetResolution() * 0.125;
  short highest = -32768;
  short** heights = grid->GetBallArrayData();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) highest = std::max(highest, heights[i][j]);
  }

  const auto drawn = Capture([&] { scene.Draw(); });
  EXPECT_EQ(gltest::CountOf(drawn, FeedbackPrimitive::Polygon), 2 * (rows - 1) * (columns - 1));
  float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  for (const FeedbackPrimitive& p : drawn) {
    for (const auto& v : p.vertices) {
      const float xyz[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], xyz[k]);
        high[k] = std::max(high[k], xyz[k]);
      }
      EXPECT_NEAR(v.a, 0.6f, 1e-6);  // the translucent milled-surface colours
    }
  }
  EXPECT_NEAR(low[0], 0.0, 1e-3);
  EXPECT_NEAR(low[1], 0.0, 1e-3);
  EXPECT_NEAR(high[0], (rows - 1) * step, 1e-3);
  EXPECT_NEAR(high[1], (columns - 1) * step, 1e-3);
  EXPECT_NEAR(high[2], highest * 0.125, 1e-3);
  EXPECT_GT(highest, 0) << "a foot leaves a raised surface";
}

TEST_F(MillDataDisplayListTest, AMillThatCannotBeSetUpLeavesNoList) {
  ScopedCutter cutter(381, 25);  // no guard band for this spacing
  std::unique_ptr<CFoot> foot = Foot();
  CGLMillDataDisplayList scene(*foot);
  scene.BuildDisplayList();
  EXPECT_EQ(scene.GetListId(), 0u);
  EXPECT_FALSE(glIsList(1));
  // The object keeps its foot model (and frees it itself; the leak check
  // of the sanitizer build sees that it does).
  EXPECT_NE(scene.GetFootBuilder(), nullptr);
  EXPECT_TRUE(Capture([&] { scene.Draw(); }).empty());
}

}  // namespace
