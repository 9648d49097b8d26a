// The viewer's display objects and paint in a real GL context (EGL, no
// window system): what GL emits, read back through feedback, and the
// pixels of whole paints.
#include "viewer/gl/DisplayList.h"
#include "viewer/gl/OGImpl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/EglFboContext.h"
#include "testsupport/gl/GLFeedback.h"

namespace {

using gltest::Capture;
using gltest::FeedbackPrimitive;
using glimrow::CGLVectorDisplayArray;
using glimrow::COGImpl;
using glimrow::CSmartPOINT3DArray;

constexpr int kSize = 256;

class ViewerDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context_.Ok()) << context_.Error(); }
  gltest::EglFboContext context_{kSize, kSize};
};

std::unique_ptr<CSmartPOINT3DArray> Points(const std::vector<std::vector<double>>& xyz) {
  auto points = std::make_unique<CSmartPOINT3DArray>();
  for (const auto& p : xyz) points->Add(POINT3D{p[0], p[1], p[2], 0});
  return points;
}

// The points of an NC program as the viewer reads them.
std::unique_ptr<CSmartPOINT3DArray> ProgramPoints(const std::vector<std::string>& program) {
  CBlockTextArray lines;
  for (const std::string& line : program) lines.Append(line.c_str());
  auto points = std::make_unique<CSmartPOINT3DArray>();
  glimrow::ParseNCToPoints(*points, lines);
  return points;
}

// A millimetre program of `count` points one inch apart along X at y = 1 inch.
std::vector<std::string> InchStepProgram(int count) {
  std::vector<std::string> program = {"N1 G21 G90"};
  for (int i = 0; i < count; ++i) program.push_back("N2 G1 X" + std::to_string(25.4 * (i - count / 2)) + " Y25.4 Z0");
  return program;
}

bool SameColour(const gltest::FeedbackVertex& v, float r, float g, float b) {
  return std::fabs(v.r - r) < 1e-3f && std::fabs(v.g - g) < 1e-3f && std::fabs(v.b - b) < 1e-3f;
}

std::vector<FeedbackPrimitive> OfColour(const std::vector<FeedbackPrimitive>& all, FeedbackPrimitive::Kind kind,
                                        float r, float g, float b) {
  std::vector<FeedbackPrimitive> found;
  for (const FeedbackPrimitive& p : all) {
    if (p.kind == kind && SameColour(p.vertices.front(), r, g, b)) found.push_back(p);
  }
  return found;
}

// Where a point lands in the framebuffer (x from the left, y from the top)
// under the matrices the last paint left loaded.
struct Projected {
  int x, y;
};
Projected Project(double x, double y, double z) {
  double m[16], p[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double in[4] = {x, y, z, 1};
  double eye[4], clip[4];
  for (int r = 0; r < 4; ++r) eye[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
  for (int r = 0; r < 4; ++r) clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
  const double nx = clip[0] / clip[3], ny = clip[1] / clip[3];
  const int px = static_cast<int>(std::lround(viewport[0] + (nx + 1) / 2 * viewport[2]));
  const int py = static_cast<int>(std::lround(viewport[1] + (ny + 1) / 2 * viewport[3]));
  return {px, viewport[3] - 1 - py};
}

// Whether the path's blue (under the translucent plane) is within a pixel
// of the place: a one-pixel line may fall on either side of it.
bool BlueNear(const gltest::EglFboContext& context, Projected at) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const auto p = context.PixelAt(at.x + dx, at.y + dy);
      if (p.b > 180 && p.r < 80 && p.g < 80) return true;
    }
  }
  return false;
}

QImage SaveFramebuffer(const gltest::EglFboContext& context, const QString& name) {
  const std::vector<uint8_t> pixels = context.ReadPixels();
  const QImage image(pixels.data(), context.Width(), context.Height(), context.Width() * 4, QImage::Format_RGBA8888);
  QImage copy = image.convertToFormat(QImage::Format_RGB32);
  testsupport::SaveImage(copy, name);
  return copy;
}

// Turns the pane's camera to look straight down on the XY plane from the height.
void LookDown(COGImpl& impl, float height) {
  const float noTurn[3] = {0, 0, 0};
  const float above[3] = {0, 0, height};
  impl.Camera().SetRotation(noTurn);
  impl.Camera().SetTranslation(above);
}

bool IsBackground(const gltest::EglFboContext::Rgba& pixel) {
  return std::abs(pixel.r - 199) <= 1 && std::abs(pixel.g - 199) <= 1 && std::abs(pixel.b - 230) <= 1;
}

TEST_F(ViewerDisplayTest, ANewObjectResetsTheCameraAndAnEmptyOneShowsOnlyTheBackground) {
  COGImpl impl;
  ASSERT_TRUE(impl.CreateContext());
  EXPECT_FLOAT_EQ(impl.Camera().Translation()[2], 100.0f);
  EXPECT_DOUBLE_EQ(impl.Camera().FieldOfView(), 40.0);
  EXPECT_FLOAT_EQ(impl.Camera().FarPlane(), 10000.0f);

  impl.SetDisplayObject(std::make_unique<CGLVectorDisplayArray>(ProgramPoints(InchStepProgram(5))));
  impl.Translate(10, 20, 30);
  impl.Rotate(5, 5, 5);
  impl.SetDisplayObject(std::make_unique<CGLVectorDisplayArray>(std::make_unique<CSmartPOINT3DArray>()));
  const float* t = impl.Camera().Translation();
  const float* r = impl.Camera().Rotation();
  EXPECT_FLOAT_EQ(t[0], -8.6f);
  EXPECT_FLOAT_EQ(t[1], 2.2f);
  EXPECT_FLOAT_EQ(t[2], 25.59f);
  EXPECT_FLOAT_EQ(r[0], 0.2f);
  EXPECT_FLOAT_EQ(r[1], 3.8f);
  EXPECT_FLOAT_EQ(r[2], -89.0f);

  impl.Paint(kSize, kSize);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const std::vector<uint8_t> pixels = context_.ReadPixels();
  int other = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) other += IsBackground(context_.PixelAt(x, y)) ? 0 : 1;
  }
  EXPECT_EQ(other, 0) << "pixels that are not the background (0.78, 0.78, 0.9)";
  EXPECT_TRUE(impl.GetDisplayObject()->BoxValid());
  EXPECT_FLOAT_EQ(impl.GetDisplayObject()->BoxMax()[0], 0.0f);
}

TEST_F(ViewerDisplayTest, TheFirstTenPointsAreDrawnWithTheBallOnTheTenth) {
  auto object = std::make_unique<CGLVectorDisplayArray>(ProgramPoints(InchStepProgram(20)));
  ASSERT_EQ(object->GetPoints().GetSize(), 20);
  object->SetDrawCount(10);

  // What GL emits: a strip through the first ten points (millimetres read as
  // inches: x = -10 .. -1), ten dots and the ball over the tenth point.
  const auto drawn = Capture([&] { object->Draw(); });
  const auto strip = OfColour(drawn, FeedbackPrimitive::Line, 0, 0, 1);
  const auto dots = OfColour(drawn, FeedbackPrimitive::Point, 0, 0.8f, 0);
  const auto ball = OfColour(drawn, FeedbackPrimitive::Polygon, 1, 0.8f, 0);
  ASSERT_EQ(strip.size(), 9u);
  ASSERT_EQ(dots.size(), 10u);
  EXPECT_NEAR(strip.front().vertices[0].x, -10.0f, 1e-3);
  EXPECT_NEAR(strip.back().vertices[1].x, -1.0f, 1e-3);
  EXPECT_NEAR(dots.back().vertices[0].x, -1.0f, 1e-3);
  EXPECT_NEAR(dots.back().vertices[0].y, 1.0f, 1e-3);
  ASSERT_FALSE(ball.empty());
  float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  for (const auto& p : ball) {
    for (const auto& v : p.vertices) {
      const float c[3] = {v.x, v.y, v.z};
      for (int a = 0; a < 3; ++a) {
        low[a] = std::min(low[a], c[a]);
        high[a] = std::max(high[a], c[a]);
      }
    }
  }
  EXPECT_NEAR((low[0] + high[0]) / 2, -1.0f, 0.01);  // centred over the tenth point
  EXPECT_NEAR((low[1] + high[1]) / 2, 1.0f, 0.01);
  EXPECT_NEAR(low[2], 0.0f, 0.01);  // resting on it
  EXPECT_NEAR(high[2], 0.24f, 0.01);
  EXPECT_FLOAT_EQ(object->BoxMin()[0], -10.0f);
  EXPECT_FLOAT_EQ(object->BoxMax()[0], 0.0f);  // the box always holds the origin

  // The pixels: the path up to the tenth point, the ball on it, nothing after.
  COGImpl impl;
  ASSERT_TRUE(impl.CreateContext());
  impl.SetDisplayObject(std::move(object));
  LookDown(impl, 24);
  impl.Paint(kSize, kSize);
  SaveFramebuffer(context_, "viewer_path_ten_of_twenty_points");
  const Projected drawnLine = Project(-5.5, 1, 0);
  const Projected undrawnLine = Project(4.5, 1, 0);
  const Projected tenth = Project(-1, 1, 0.24);
  EXPECT_TRUE(BlueNear(context_, drawnLine));
  EXPECT_FALSE(BlueNear(context_, undrawnLine));
  const auto top = context_.PixelAt(tenth.x, tenth.y);
  EXPECT_EQ(top.r, 255);
  EXPECT_EQ(top.g, 204);
  EXPECT_EQ(top.b, 0);

  // A slider position beyond the number of points changes nothing.
  EXPECT_FALSE(glimrow::SetDrawCountFromSlider(impl.GetDisplayObject(), 21));
  EXPECT_EQ(static_cast<CGLVectorDisplayArray*>(impl.GetDisplayObject())->GetDrawCount(), 10);
  EXPECT_TRUE(glimrow::SetDrawCountFromSlider(impl.GetDisplayObject(), 20));
  impl.Paint(kSize, kSize);
  EXPECT_TRUE(BlueNear(context_, undrawnLine));
}

TEST_F(ViewerDisplayTest, TheGridCoversTheBoxAndTheOrigin) {
  // A path entirely at negative x: the grid still reaches x = 0.
  CGLVectorDisplayArray negative(Points({{-3, 1, 0}, {-1.2, 2, 0}}));
  const auto drawn = Capture([&] { negative.Draw(); });
  const auto grid = OfColour(drawn, FeedbackPrimitive::Line, 0.6f, 0.6f, 0.6f);
  std::vector<float> across;  // x of the lines parallel to Y
  for (const auto& line : grid) {
    if (std::fabs(line.vertices[0].x - line.vertices[1].x) < 1e-4f) across.push_back(line.vertices[0].x);
    EXPECT_NEAR(line.vertices[0].z, -0.1f, 1e-3);
  }
  std::sort(across.begin(), across.end());
  across.erase(std::unique(across.begin(), across.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
               across.end());
  const std::vector<float> expected = {-3, -2.5, -2, -1.5, -1, -0.5, 0};
  ASSERT_EQ(across.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(across[i], expected[i], 1e-4) << i;
  EXPECT_EQ(OfColour(drawn, FeedbackPrimitive::Line, 0.9f, 0, 0).size(), 2u);  // the two axes

  // A program holding X1e9 gets a grid of at most about 1,000 lines each way.
  CGLVectorDisplayArray far(ProgramPoints({"G20", "G1 X1e9 Y1"}));
  gltest::FeedbackBox everything;
  everything.minX = -10;
  everything.maxX = 1.1e9f;
  const auto farGrid = OfColour(Capture([&] { far.Draw(); }, everything), FeedbackPrimitive::Line, 0.6f, 0.6f, 0.6f);
  EXPECT_GT(farGrid.size(), 500u);
  EXPECT_LE(farGrid.size(), 1010u);
  EXPECT_FLOAT_EQ(far.BoxMax()[0], 1e9f);

  // A box that is not finite gets neither grid nor plane.
  const double inf = std::numeric_limits<double>::infinity();
  CGLVectorDisplayArray endless(Points({{inf, 1, 0}}));
  const auto endlessDrawn = Capture([&] {
    endless.Draw();
    endless.DrawPlane();
  });
  EXPECT_TRUE(OfColour(endlessDrawn, FeedbackPrimitive::Line, 0.6f, 0.6f, 0.6f).empty());
  EXPECT_EQ(gltest::CountOf(endlessDrawn, FeedbackPrimitive::Polygon), 0);
}

TEST_F(ViewerDisplayTest, ThePlaneLiesTranslucentOverTheBoxSeenFromBothSides) {
  CGLVectorDisplayArray object(Points({{-1, -2, 0}, {3, 4, 1}}));
  EXPECT_EQ(gltest::CountOf(Capture([&] { object.DrawPlane(); }), FeedbackPrimitive::Polygon), 0);  // box not valid yet
  object.Draw();
  // One quad faces the camera and is filled; the other, wound the other way,
  // shows in the back faces' mode, which the grid left at outlines.
  const auto plane = Capture([&] { object.DrawPlane(); });
  EXPECT_EQ(gltest::CountOf(plane, FeedbackPrimitive::Polygon), 2);
  EXPECT_EQ(gltest::CountOf(plane, FeedbackPrimitive::Line), 4);
  for (const auto& p : plane) {
    for (const auto& v : p.vertices) {
      EXPECT_NEAR(v.z, 0.0f, 1e-3);
      EXPECT_NEAR(v.a, 0.18f, 1e-3);
      EXPECT_TRUE(std::fabs(v.x + 1) < 1e-3f || std::fabs(v.x - 3) < 1e-3f);
      EXPECT_TRUE(std::fabs(v.y + 2) < 1e-3f || std::fabs(v.y - 4) < 1e-3f);
    }
  }
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(ViewerDisplayTest, ABackgroundChangeShowsAtTheNextPaintAndNoContextPaintsNothing) {
  COGImpl impl;
  impl.SetDisplayObject(std::make_unique<CGLVectorDisplayArray>(std::make_unique<CSmartPOINT3DArray>()));
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  impl.Paint(kSize, kSize);  // no context yet: nothing is painted
  EXPECT_EQ(context_.PixelAt(5, 5).r, 0);

  ASSERT_TRUE(impl.CreateContext());
  impl.Paint(kSize, kSize);
  EXPECT_TRUE(IsBackground(context_.PixelAt(5, 5)));
  const GLuint first = impl.ListId();
  const float red[3] = {1.0f, 0.78f, 0.9f};
  impl.SetBackground(red);
  impl.Paint(kSize, kSize);
  const auto pixel = context_.PixelAt(5, 5);
  EXPECT_EQ(pixel.r, 255);
  EXPECT_EQ(pixel.g, 199);
  EXPECT_NE(impl.ListId(), 0u);
  impl.Paint(kSize, kSize);  // an unchanged colour keeps the list
  EXPECT_EQ(glIsList(first), GL_FALSE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  impl.ReleaseContext();  // the context goes: its list with it
  EXPECT_EQ(impl.ListId(), 0u);
  EXPECT_FALSE(impl.HasContext());
}

TEST_F(ViewerDisplayTest, RulerLinesAtTheShiftedX) {
  COGImpl impl;
  impl.SetDisplayObject(std::make_unique<CGLVectorDisplayArray>(Points({{0, -1, 0}, {1, 3, 0}})));
  impl.GetDisplayObject()->Draw();  // the box: y from -1 to 3
  impl.ShiftRuler(2.0f);
  EXPECT_FLOAT_EQ(impl.RulerX(), 7.0f);
  EXPECT_FLOAT_EQ(impl.GetDisplayObject()->RulerX(), 7.0f);
  const auto ruler = Capture([&] { impl.GetDisplayObject()->DrawRuler(); });
  ASSERT_EQ(gltest::CountOf(ruler, FeedbackPrimitive::Line), 32);
  for (const auto& line : ruler) {
    EXPECT_NEAR(line.vertices[0].x, 7.0f, 1e-3);
    EXPECT_NEAR(line.vertices[0].y, 0.0f, 1e-3);
    EXPECT_NEAR(line.vertices[1].y, 4.0f, 1e-3);
  }
  EXPECT_EQ(OfColour(ruler, FeedbackPrimitive::Line, 0.6f, 0, 0).size(), 4u);        // z = 0, 10, 20, 30
  EXPECT_EQ(OfColour(ruler, FeedbackPrimitive::Line, 0.6f, 0.6f, 0.6f).size(), 3u);  // z = 5, 15, 25
  EXPECT_EQ(OfColour(ruler, FeedbackPrimitive::Line, 0.3f, 0.3f, 0.3f).size(), 25u);
}

}  // namespace
