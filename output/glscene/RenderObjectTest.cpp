// Render objects in a real GL context (EGL, no window system): list ids,
// drawing and deleting lists, error reports; the demonstration surface, the
// end mill, and outline-font text, read back through GL feedback.
#include "output/glscene/RenderObject.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "output/glprimitives/GLPrimitives.h"
#include "output/glscene/DefaultDisplayList.h"
#include "output/glscene/MillEndMatrixList.h"
#include "output/glscene/OutlineFont.h"
#include "mfcgui/LogFont.h"
#include "recorddb/Notifier.h"
#include "testsupport/gl/EglFboContext.h"
#include "testsupport/gl/GLFeedback.h"
#include "testsupport/WidgetImages.h"

namespace {

using gltest::Capture;
using gltest::FeedbackPrimitive;

class RenderObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context_.Ok()) << context_.Error(); }
  gltest::EglFboContext context_;
};

// A scene of one point that counts its overlays.
class PointScene : public CGLRenderObject {
 public:
  void BuildDisplayList() override {
    glNewList(NewListId(), GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3f(1, 2, 3);
    glEnd();
    glEndList();
  }
  void DrawOverlay() override { ++overlays; }
  int overlays = 0;
};

void MakeEmptyList(GLuint id) {
  glNewList(id, GL_COMPILE);
  glEndList();
}

TEST_F(RenderObjectTest, NewListIdTakesTheSmallestFreeId) {
  PointScene scene;
  EXPECT_EQ(scene.GetListId(), 0u);
  EXPECT_EQ(scene.NewListId(), 1u);
  EXPECT_EQ(scene.GetListId(), 1u);
  MakeEmptyList(1);
  MakeEmptyList(2);
  EXPECT_EQ(scene.NewListId(), 3u);
  glDeleteLists(2, 1);
  MakeEmptyList(4);
  EXPECT_EQ(scene.NewListId(), 2u);
  glDeleteLists(1, 4);
}

TEST_F(RenderObjectTest, DrawCallsTheListThenTheOverlayAndTheDestructorDeletesTheList) {
  auto scene = std::make_unique<PointScene>();
  scene->BuildDisplayList();
  const GLuint id = scene->GetListId();
  ASSERT_TRUE(glIsList(id));
  const auto drawn = Capture([&] { scene->Draw(); });
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].vertices[0].x, 1, 1e-3);
  EXPECT_NEAR(drawn[0].vertices[0].z, 3, 1e-3);
  EXPECT_EQ(scene->overlays, 1);

  // The base answers no camera; its box starts empty.
  float camera[3] = {7, 7, 7};
  EXPECT_FALSE(scene->GetInitialTranslation(camera));
  EXPECT_FALSE(scene->GetInitialRotation(camera));
  EXPECT_EQ(camera[0], 7);
  EXPECT_EQ(scene->GetBoxMin()[2], 100000.0f);
  EXPECT_EQ(scene->GetBoxMax()[0], -100000.0f);

  scene.reset();
  EXPECT_FALSE(glIsList(id));
}

class RecordingNotifier : public CNotifier {
 public:
  void Notify(Severity severity, const CString& text) override { messages.push_back({severity, text}); }
  std::vector<std::pair<Severity, CString>> messages;
};

TEST_F(RenderObjectTest, ShowErrorReportsAnErrorAndAnswersFalse) {
  RecordingNotifier notifier;
  CNotifier* previous = CNotifier::Install(&notifier);
  PointScene scene;
  const bool answer = scene.ShowError("no display list");
  CNotifier::Install(previous);
  EXPECT_FALSE(answer);
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_EQ(notifier.messages[0].first, CNotifier::NOTIFY_ERROR);
  EXPECT_EQ(notifier.messages[0].second, "no display list");
}

TEST(DefaultSurface, RowAmplitudesRiseToRowTenAndFallAgain) {
  const auto field = MakeDefaultHeightField();
  ASSERT_EQ(field->GetRows(), 20);
  ASSERT_EQ(field->GetColumns(), 20);
  const double step = std::atan(1.0) * 6.0 / 19.0;
  // Column 0 has a non-zero sine; the amplitude is the height over the two sines.
  const auto amplitude = [&](int row) {
    return (*field)[row][0] / (std::sin((row - 9.5) * step) * std::sin((0 - 9.5) * step));
  };
  const struct {
    int row;
    double amplitude;
  } rows[] = {{0, 1.0}, {1, 1.5}, {9, 5.5}, {10, 6.0}, {11, 5.5}, {19, 1.5}};
  for (const auto& r : rows) EXPECT_NEAR(amplitude(r.row), r.amplitude, 1e-5) << "row " << r.row;
}

TEST_F(RenderObjectTest, TheDefaultSurfaceCompilesOneQuadPerCellInFourShades) {
  CDefaultDisplayList scene;
  scene.BuildDisplayList();
  ASSERT_NE(scene.GetListId(), 0u);
  const auto drawn = Capture([&] { scene.Draw(); });
  EXPECT_EQ(gltest::CountOf(drawn, FeedbackPrimitive::Polygon), 19 * 19 * 2);
  // Centred on the origin with a step of 1: x and y within +-9.5.
  const float shades[4][2] = {{0.2f, 0.8f}, {0.6f, 0.7f}, {0.7f, 0.9f}, {0.7f, 0.8f}};  // red, green; blue 1
  float lowX = 100, highX = -100;
  int seen[4] = {0, 0, 0, 0};
  for (const auto& p : drawn) {
    for (const auto& v : p.vertices) {
      lowX = std::min(lowX, v.x);
      highX = std::max(highX, v.x);
      EXPECT_NEAR(v.b, 1.0f, 1e-6);
      int shade = -1;
      for (int k = 0; k < 4; ++k) {
        if (std::fabs(v.r - shades[k][0]) < 1e-3f && std::fabs(v.g - shades[k][1]) < 1e-3f) shade = k;
      }
      ASSERT_NE(shade, -1) << v.r << ", " << v.g;
      ++seen[shade];
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 0) << "shade " << k;
  EXPECT_NEAR(lowX, -9.5, 1e-3);
  EXPECT_NEAR(highX, 9.5, 1e-3);

  // The quads of the field carry unit normals.
  CSmartQuadrilateralList quads;
  MakeQuadsFromField(*MakeDefaultHeightField(), 20, 20, 1.0f, 1.0f, quads);
  ASSERT_EQ(quads.Count(), 361);
  const auto* first = quads.RetrieveHead();
  EXPECT_EQ(first->corners[0][0], -9.5f);
  EXPECT_EQ(first->corners[1][1], -8.5f);
  EXPECT_NEAR(std::hypot(first->normal.x, first->normal.y, first->normal.z), 1.0, 1e-9);
}

TEST(EndMill, TheBallMeshIsThirteenByThirteenWithItsLowestPointInTheMiddle) {
  const auto mesh = BuildBallMesh(12.7, 2.0);
  ASSERT_EQ(mesh->GetRows(), 13);
  ASSERT_EQ(mesh->GetColumns(), 13);
  EXPECT_DOUBLE_EQ((*mesh)[6][6], 0.5);
  EXPECT_DOUBLE_EQ((*mesh)[0][0], 12.7);  // outside the ball's outline
  // (dx, dy) = (2, 0): 12.7 - sqrt(12.7^2 - 4) + 0.5.
  EXPECT_NEAR((*mesh)[6][7], 12.7 - std::sqrt(12.7 * 12.7 - 4.0) + 0.5, 1e-9);
  for (int i = 0; i < 13; ++i) {
    for (int j = 0; j < 13; ++j) {
      EXPECT_EQ((*mesh)[i][j], (*mesh)[12 - i][j]);
      EXPECT_EQ((*mesh)[i][j], (*mesh)[i][12 - j]);
      EXPECT_GE((*mesh)[i][j], 0.5);
    }
  }
  double h = 0;
  EXPECT_FALSE(SphereHeight(0, 12.8, 12.7, h));
  EXPECT_TRUE(SphereHeight(0, 12.7, 12.7, h));  // the rim: the chord is all but 0
  EXPECT_NEAR(h, 0.0, 1e-12);
  EXPECT_TRUE(SphereHeight(0, 0, 12.7, h));
  EXPECT_DOUBLE_EQ(h, 12.7);
}

TEST_F(RenderObjectTest, TheEndMillDrawsTheBallAtTheOriginAndOwnsItsPath) {
  auto* path = new CSmartPOINT3DList;
  path->AddAtTail(POINT3D{5, 5, 5, 0});
  CMillEndMatrixList scene(path);
  EXPECT_EQ(scene.GetPath(), path);
  float translation[3], rotation[3];
  ASSERT_TRUE(scene.GetInitialTranslation(translation));
  ASSERT_TRUE(scene.GetInitialRotation(rotation));
  EXPECT_EQ(translation[2], 950.0f);
  EXPECT_EQ(rotation[0], 102.0f);
  EXPECT_EQ(rotation[1], 180.0f);
  EXPECT_EQ(rotation[2], 11.0f);

  scene.BuildDisplayList();
  const auto drawn = Capture([&] { scene.Draw(); });
  EXPECT_EQ(gltest::CountOf(drawn, FeedbackPrimitive::Polygon), 12 * 12 * 2);
  float lowest = 100;
  for (const auto& p : drawn) {
    for (const auto& v : p.vertices) {
      lowest = std::min(lowest, v.z);
      EXPECT_LE(std::fabs(v.x), 6.0f + 1e-3f);
      EXPECT_NEAR(v.a, 0.6f, 1e-6);
    }
  }
  EXPECT_NEAR(lowest, 0.5, 1e-3);
}

// The framebuffer as an image (top row first), saved for people to look at.
QImage SaveFramebuffer(const gltest::EglFboContext& context, const QString& name) {
  const std::vector<uint8_t> pixels = context.ReadPixels();
  QImage image(pixels.data(), context.Width(), context.Height(), context.Width() * 4, QImage::Format_RGBA8888);
  QImage copy = image.convertToFormat(QImage::Format_RGB32);
  testsupport::SaveImage(copy, name);
  return copy;
}

// Paints text of the outline font black on white, 100 pixels to the em,
// the base line 40 pixels above the bottom.
QRect PaintText(const gltest::EglFboContext& context, const char* text, const QString& name) {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, context.Width() / 100.0, -0.4, (context.Height() - 40) / 100.0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(0, 0, 0);
  const float noTurn[4] = {0, 0, 1, 0};
  const float start[3] = {0.1f, 0, 0};
  const float unit[3] = {1, 1, 1};
  GLPrimitivesNamespace::DrawText3D(text, noTurn, start, unit);
  return testsupport::InkBounds(SaveFramebuffer(context, name), Qt::white);
}

TEST_F(RenderObjectTest, OutlineFontListsSetTextInEmUnits) {
  LOGFONT logFont;
  logFont.lfHeight = 40;
  logFont.lfWeight = FW_NORMAL;
  SetFaceName(logFont, "Liberation Sans");
  const QFont font = ToQFont(logFont);

  // What the list of "A" holds: the letter in em units, its front face at
  // z = 0, its back face 0.25 further down, walls between.
  const auto letter = Capture([&] { DrawOutlineCharacter(font, 'A', 0.25f); });
  ASSERT_GT(gltest::CountOf(letter, FeedbackPrimitive::Polygon), 0);
  float highX = -1, highY = -1, lowZ = 1, highZ = -1;
  for (const auto& p : letter) {
    for (const auto& v : p.vertices) {
      highX = std::max(highX, v.x);
      highY = std::max(highY, v.y);
      lowZ = std::min(lowZ, v.z);
      highZ = std::max(highZ, v.z);
      EXPECT_GE(v.x, -0.05f);
      EXPECT_GE(v.y, -0.05f);  // a capital sits on the base line
    }
  }
  EXPECT_GT(highY, 0.6f);  // a capital is about 0.7 em high and wide
  EXPECT_LT(highY, 0.8f);
  EXPECT_GT(highX, 0.6f);
  EXPECT_LT(highX, 0.8f);
  EXPECT_NEAR(highZ, 0.0f, 1e-3);
  EXPECT_NEAR(lowZ, -0.25f, 1e-3);

  const GLuint aList = GLPrimitivesNamespace::kFontListBase + 'A';
  {
    PointScene scene;
    scene.CreateOutlineFont("Liberation Sans", 0.25f, 40);
    EXPECT_EQ(scene.GetFontListBase(), GLPrimitivesNamespace::kFontListBase);
    for (GLuint c : {0u, 32u, 65u, 254u}) EXPECT_TRUE(glIsList(GLPrimitivesNamespace::kFontListBase + c)) << c;
    EXPECT_FALSE(glIsList(GLPrimitivesNamespace::kFontListBase + 255));

    // Drawn through the lists, a second "A" lies one advance to the right.
    const QRect one = PaintText(context_, "A", "glscene_outline_text_A");
    const QRect two = PaintText(context_, "AA", "glscene_outline_text_AA");
    ASSERT_FALSE(one.isNull());
    const double advance = QFontMetricsF(font).horizontalAdvance(QStringLiteral("A")) / QFontInfo(font).pixelSize();
    EXPECT_NEAR(one.height(), highY * 100, 3);
    EXPECT_NEAR(two.width() - one.width(), advance * 100, 3);
    EXPECT_EQ(two.top(), one.top());
  }
  EXPECT_FALSE(glIsList(aList));  // deleted with the object
}

}  // namespace
