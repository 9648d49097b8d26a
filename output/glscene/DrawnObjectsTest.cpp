// The drawn machine parts, in a real GL context (EGL): what GL receives
// (feedback) and the GL state they leave behind, from a configuration
// record of the test's own.
#include "output/glscene/DrawnObjects.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/EglFboContext.h"
#include "testsupport/gl/GLFeedback.h"

namespace {

using gltest::Capture;
using gltest::FeedbackPrimitive;

class TestConfig : public CCNCConfig {
 public:
  TestConfig() : CCNCConfig() {}
};

class DrawnObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context_.Ok()) << context_.Error();
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    config_ = std::make_unique<TestConfig>();
  }
  testsupport::TempDataRoot root_;
  gltest::EglFboContext context_;
  std::unique_ptr<TestConfig> config_;
};

struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

Extent ExtentOf(const std::vector<FeedbackPrimitive>& primitives) {
  Extent e;
  for (const auto& p : primitives) {
    for (const auto& v : p.vertices) {
      e.minX = std::min(e.minX, v.x);
      e.maxX = std::max(e.maxX, v.x);
      e.minY = std::min(e.minY, v.y);
      e.maxY = std::max(e.maxY, v.y);
      e.minZ = std::min(e.minZ, v.z);
      e.maxZ = std::max(e.maxZ, v.z);
    }
  }
  return e;
}

void ExpectRect(const std::vector<FeedbackPrimitive>& rect, float x, float y, float z, float ex, float ey) {
  ASSERT_EQ(gltest::CountOf(rect, FeedbackPrimitive::Polygon), 2);
  const Extent e = ExtentOf(rect);
  EXPECT_NEAR(e.minX, x, 1e-2);
  EXPECT_NEAR(e.minY, y, 1e-2);
  EXPECT_NEAR(e.maxX, x + ex, 1e-2);
  EXPECT_NEAR(e.maxY, y + ey, 1e-2);
  EXPECT_NEAR(e.minZ, z, 1e-2);
  EXPECT_NEAR(e.maxZ, z, 1e-2);
}

TEST_F(DrawnObjectsTest, SheetTopModes) {
  struct Case {
    int mode;
    int triangles;
    bool lightingAfter;  // lighting starts off, blending on
    bool blendingAfter;
  } cases[] = {
      {0, 0, false, true},  // nothing, state untouched
      {1, 2, true, false},  // transparent: lit and opaque again afterwards
      {2, 2, false, true},  // solid: the state as it was
      {5, 2, false, true},  // any other mode draws as solid
  };
  for (const Case& c : cases) {
    config_->SetShowSheetTop(c.mode);
    CGLDrawSheetTop top(*config_);
    EXPECT_EQ(top.GetMode(), c.mode);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    const auto drawn = Capture([&] { top.Draw(); });
    EXPECT_EQ(gltest::CountOf(drawn, FeedbackPrimitive::Polygon), c.triangles) << "mode " << c.mode;
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_LIGHTING)), c.lightingAfter) << "mode " << c.mode;
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_BLEND)), c.blendingAfter) << "mode " << c.mode;
    if (c.triangles > 0) {
      EXPECT_EQ(gltest::WithColour(drawn, FeedbackPrimitive::Polygon, 0.85f, 1.0f, 0.85f, 0.3f).size(), 2u);
    }
  }
  CGLDrawSheetTop top(*config_);
  top.SetMode(0);
  EXPECT_EQ(top.GetMode(), 0);
  EXPECT_TRUE(Capture([&] { top.Draw(); }).empty());
}

// The mill table drawn with lighting off at the start, so the parts drawn
// before it turns lighting on (axes, tools, travel area, sheet) come back in
// their own colours; the bands after it are lit.
std::vector<FeedbackPrimitive> DrawTable(const CCNCConfig& config) {
  glDisable(GL_LIGHTING);
  CGLDrawMillTable table(config);
  return Capture([&] { table.Draw(); });
}

bool HasColour(const FeedbackPrimitive& p, float r, float g, float b) {
  const auto& v = p.vertices[0];
  return std::fabs(v.r - r) < 1e-3f && std::fabs(v.g - g) < 1e-3f && std::fabs(v.b - b) < 1e-3f;
}

TEST_F(DrawnObjectsTest, TheSheetAndItsTopLieAtTheZeroOffsetsWhenTheyAreUsed) {
  struct Case {
    bool zeroOffsets;
    float ox, oy;
  } cases[] = {{true, 40.0f, 10.0f}, {false, 0.0f, 0.0f}};
  ASSERT_TRUE(config_->GetUseZeroOffsets());  // the default
  for (const Case& c : cases) {
    config_->SetUseZeroOffsets(c.zeroOffsets);
    const float width = config_->GetSheetWidth(), length = config_->GetSheetLength();
    const auto drawn = DrawTable(*config_);
    ExpectRect(gltest::WithColour(drawn, FeedbackPrimitive::Polygon, 0.85f, 0.7f, 0.54f, 0.4f), c.ox, c.oy, 0.0f,
               width, length);
    ExpectRect(gltest::WithColour(drawn, FeedbackPrimitive::Polygon, 0.4f, 0.4f, 0.4f, 0.1f), 0, 0, -10.0f,
               config_->GetMaxMachineX(), config_->GetMaxMachineY());

    config_->SetShowSheetTop(2);
    CGLDrawSheetTop top(*config_);
    ExpectRect(Capture([&] { top.Draw(); }), c.ox, c.oy, config_->GetSheetTop(), width, length);

    // Both tools are circles around the origin of the sheet.
    const auto cutter = gltest::WithColour(drawn, FeedbackPrimitive::Line, 0.8f, 0.1f, 0.0f, 1.0f);
    ASSERT_FALSE(cutter.empty());
    const Extent e = ExtentOf(cutter);
    EXPECT_NEAR((e.minX + e.maxX) / 2, c.ox, 1e-2);
    EXPECT_NEAR((e.minY + e.maxY) / 2, c.oy, 1e-2);
  }
}

TEST_F(DrawnObjectsTest, ToolsAreCirclesOf48SegmentsAndTheLineWidthComesBack) {
  config_->SetUseZeroOffsets(false);
  glLineWidth(2.0f);
  const auto drawn = DrawTable(*config_);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 2.0f);

  const struct {
    float r, g, radius;
  } tools[] = {{0.8f, 0.1f, 19.05f}, {0.2f, 0.8f, 12.7f}};  // cutter 381, trim tool 254 tenths
  for (const auto& tool : tools) {
    const auto circle = gltest::WithColour(drawn, FeedbackPrimitive::Line, tool.r, tool.g, 0.0f, 1.0f);
    ASSERT_EQ(circle.size(), 48u) << tool.radius;
    EXPECT_NEAR(circle.front().vertices[0].x, tool.radius, 1e-3);  // the first vertex at (r, 0)
    EXPECT_NEAR(circle.front().vertices[0].y, 0.0f, 1e-3);
    for (const auto& segment : circle) {
      for (const auto& v : segment.vertices) {
        EXPECT_NEAR(std::hypot(v.x, v.y), tool.radius, 2e-3);
        EXPECT_EQ(v.z, 0.0f);
      }
    }
    // The loop closes on its first vertex.
    EXPECT_NEAR(circle.back().vertices[1].x, tool.radius, 1e-3);
  }

  // The table leaves lighting on and blending off.
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  CGLDrawMillTable(*config_).Draw();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The fixed milling bands, x of each line -> the z of its far end: the
// lines in none of the colours of the axes and the tools (the bands are
// drawn lit, after the table turned lighting on again).
std::map<float, std::vector<float>> Bands(const std::vector<FeedbackPrimitive>& drawn) {
  std::map<float, std::vector<float>> bands;
  for (const auto& line : drawn) {
    if (line.kind != FeedbackPrimitive::Line || HasColour(line, 0.1f, 0.1f, 0.0f) ||
        HasColour(line, 0.8f, 0.1f, 0.0f) || HasColour(line, 0.2f, 0.8f, 0.0f)) {
      continue;
    }
    const float x = std::round(line.vertices[0].x * 100.0f) / 100.0f;
    bands[x].push_back(line.vertices[1].z);
  }
  return bands;
}

TEST_F(DrawnObjectsTest, FixedMillingBandsFollowThePairsPerRow) {
  config_->SetUseZeroOffsets(false);
  ASSERT_EQ(config_->GetXOffset(), 15.0f);
  ASSERT_EQ(config_->GetFixedSpacingBetweenTenthMM(), 1524);

  config_->SetPairsPerRow(0);
  EXPECT_TRUE(Bands(DrawTable(*config_)).empty());

  config_->SetPairsPerRow(1);
  const auto drawn = DrawTable(*config_);
  const auto bands = Bands(drawn);
  ASSERT_EQ(bands.size(), 2u);
  ASSERT_EQ(bands.count(15.0f), 1u);
  ASSERT_EQ(bands.count(167.4f), 1u);
  for (const auto& [x, ends] : bands) {
    ASSERT_EQ(ends.size(), 20u) << x;
    EXPECT_NEAR(ends.front(), 0.0f, 1e-3);
    EXPECT_NEAR(ends.back(), 1.9f, 1e-3);
  }
  // Each line runs along the whole sheet, from the table up to the far end;
  // the bands are olive.
  const auto& line = drawn.back();
  ASSERT_EQ(line.kind, FeedbackPrimitive::Line);
  EXPECT_NEAR(line.vertices[0].x, 167.4f, 1e-2);
  EXPECT_NEAR(line.vertices[0].y, 0.0f, 1e-2);
  EXPECT_NEAR(line.vertices[0].z, 0.0f, 1e-3);
  EXPECT_NEAR(line.vertices[1].y, config_->GetSheetLength(), 1e-2);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[0], 0.5f);
  EXPECT_FLOAT_EQ(colour[1], 0.5f);
  EXPECT_FLOAT_EQ(colour[2], 0.0f);

  // Two pairs: a pair spacing (1651) after the first pair.
  config_->SetPairsPerRow(2);
  const auto two = Bands(DrawTable(*config_));
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two.count(332.5f), 1u);  // 15 + 152.4 + 165.1
  EXPECT_EQ(two.count(484.9f), 1u);
}

TEST_F(DrawnObjectsTest, AxesCarryTheirLetterMarks) {
  const auto drawn = Capture([] {
    glColor4f(0.1f, 0.1f, 0.0f, 1.0f);
    DrawAxes(100.0f, 200.0f, 50.0f);
  });
  ASSERT_EQ(gltest::CountOf(drawn, FeedbackPrimitive::Line), 11);  // 3 axes, "Y" 3, "Z" 3, "X" 2
  const Extent e = ExtentOf(drawn);
  EXPECT_NEAR(e.minX, -100.0f, 1e-2);
  EXPECT_NEAR(e.maxX, 100.8f, 1e-2);  // the "X" mark 0.008 a beyond the axis
  EXPECT_NEAR(e.maxY, 202.0f, 1e-2);  // the "Y" mark 0.02 a beyond
  EXPECT_NEAR(e.maxZ, 52.0f, 1e-2);   // the "Z" mark too
  EXPECT_NEAR(e.minY, -2.0f, 1e-2);   // the "Z" mark's lower stroke
}

TEST_F(DrawnObjectsTest, TheTableSeenFromAbove) {
  // 5.4 mm a pixel over the travel area and a margin of 100 mm.
  gltest::EglFboContext picture(260, 482);
  ASSERT_TRUE(picture.Ok()) << picture.Error();
  glClearColor(1.0f, 0.99f, 0.95f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-100, 1304, -100, 2502.8, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  config_->SetShowSheetTop(1);
  CGLDrawMillTable(*config_).Draw();
  CGLDrawSheetTop(*config_).Draw();
  const std::vector<uint8_t> pixels = picture.ReadPixels();
  const QImage image(pixels.data(), picture.Width(), picture.Height(), picture.Width() * 4,
                     QImage::Format_RGBA8888);
  testsupport::SaveImage(image.convertToFormat(QImage::Format_RGB32), "glscene_mill_table_from_above");

  // Pixel of a table point (x, y in millimetres), image rows from the top.
  const auto at = [&](float x, float y) {
    return image.pixelColor(static_cast<int>((x + 100) / 5.4f), picture.Height() - 1 - static_cast<int>((y + 100) / 5.4f));
  };
  const QColor background = at(1250, 100);  // beyond the travel area
  EXPECT_EQ(background, QColor(255, 252, 242));
  const QColor travel = at(1150, 2000);
  const QColor sheet = at(40 + 495, 10 + 762);
  EXPECT_NE(travel, background);
  EXPECT_LT(travel.red(), background.red());
  EXPECT_NE(sheet, travel);
  EXPECT_GT(sheet.red(), sheet.blue());  // the brown sheet under a green-white top
}

}  // namespace
