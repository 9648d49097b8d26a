// COGImpl in a real GL context (EGL, no window): the camera it starts from,
// the state, lights and matrices a paint leaves, a context it refuses, and
// the scene's lists living and dying with their context.
#include "output/glview/OGImpl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "output/glscene/DefaultDisplayList.h"
#include "output/glview/GLViewTestSupport.h"
#include "output/glview/MultiMatrixDisplayList.h"
#include "recorddb/Notifier.h"
#include "testsupport/TempDataRoot.h"

namespace {

using glviewtest::CountingScene;
using glviewtest::PaintOnce;

class OGImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context_.Ok()) << context_.Error();
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    config_ = std::make_unique<glviewtest::TestConfig>();
  }
  testsupport::TempDataRoot root_;
  gltest::EglFboContext context_{320, 200};
  std::unique_ptr<glviewtest::TestConfig> config_;
};

struct Camera {
  float translation[3];
  float rotation[3];
};

Camera CameraOf(const COGImpl& impl) {
  Camera camera;
  impl.GetTranslation(camera.translation);
  impl.GetRotation(camera.rotation);
  return camera;
}

void ExpectCamera(const Camera& camera, const Camera& expected, const char* what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(camera.translation[i], expected.translation[i]) << what << " translation " << i;
    EXPECT_FLOAT_EQ(camera.rotation[i], expected.rotation[i]) << what << " rotation " << i;
  }
}

TEST_F(OGImplTest, TheCameraStartsFromTheConstructorOrTheScene) {
  const Camera plain{{0, 0, 100}, {0, 0, 0}};
  const Camera multi{{-561.199f, -239.201f, 2003.398f}, {111.4f, 180.0f, 181.4f}};
  ExpectCamera(CameraOf(COGImpl()), plain, "default scene");
  ExpectCamera(CameraOf(COGImpl(nullptr)), plain, "no scene");
  ExpectCamera(CameraOf(COGImpl(5, -6, 700)), Camera{{5, -6, 700}, {0, 0, 0}}, "given translation");
  ExpectCamera(CameraOf(COGImpl(std::make_unique<CMultiMatrixDisplayList>(0.0f, *config_))), multi, "multi-matrix");

  // A scene handed over later brings its camera along.
  COGImpl impl;
  impl.Translate(10, 10, 10);
  impl.SetRenderObject(std::make_unique<CMultiMatrixDisplayList>(35.0f, *config_));
  ExpectCamera(CameraOf(impl), multi, "handed over");
}

TEST_F(OGImplTest, InitializeSetsTheFixedStateAndPaintLoadsLightsAndCamera) {
  COGImpl impl(nullptr);
  ASSERT_TRUE(impl.InitializeGL());
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  GLint depthFunc = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  EXPECT_EQ(depthFunc, GL_LEQUAL);

  const float translation[3] = {1, 2, 70};
  const float rotation[3] = {0, 0, 90};
  impl.SetTranslation(translation);
  impl.SetRotation(rotation);
  const QImage picture = PaintOnce(impl, context_);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The whole framebuffer in the clear colour (1.0, 0.99, 0.95).
  EXPECT_TRUE(testsupport::IsFilledWith(picture, picture.rect(), QColor(255, 252, 242)));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 320);
  EXPECT_EQ(viewport[3], 200);

  // The light was placed before the camera moved: it stays where the eye
  // sees it, whatever the camera does.
  float light[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, light);
  EXPECT_FLOAT_EQ(light[0], -10.0f);
  EXPECT_FLOAT_EQ(light[1], 14.0f);
  EXPECT_FLOAT_EQ(light[2], 50.0f);
  EXPECT_FLOAT_EQ(light[3], 10.0f);
  float colour[4];
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, colour);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_FLOAT_EQ(colour[3], 1.0f);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, colour);
  EXPECT_FLOAT_EQ(colour[1], 0.44f);
  EXPECT_FLOAT_EQ(colour[3], 0.0f);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, colour);
  EXPECT_FLOAT_EQ(colour[0], 0.17f);

  // Model-view: moved to (1, 2, -70), X turned onto Y.
  float modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  EXPECT_NEAR(modelView[1], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(modelView[12], 1.0f);
  EXPECT_FLOAT_EQ(modelView[13], 2.0f);
  EXPECT_FLOAT_EQ(modelView[14], -70.0f);
  // Projection: the frustum of 30 degrees, kept in proportion on a 320 x 200
  // viewport (x scaled by 200 / 320).
  float projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  EXPECT_NEAR(projection[0] / projection[5], 200.0f / 320.0f, 1e-5);
}

TEST_F(OGImplTest, AContextThatCannotServeTheViewsIsRefusedWithItsMessage) {
  context_.Release();  // no context current at all
  auto scene = std::make_unique<CountingScene>(0.0f, *config_);
  CountingScene* counting = scene.get();
  COGImpl impl(std::move(scene));
  EXPECT_FALSE(impl.InitializeGL());
  EXPECT_EQ(counting->compiles, 0);
  EXPECT_EQ(impl.ContextErrorText(), "OpenGL system error " + std::to_string(impl.GetContextError()));
}

TEST_F(OGImplTest, ListsLiveAndDieWithTheirContext) {
  auto scene = std::make_unique<CountingScene>(0.0f, *config_);
  CountingScene* counting = scene.get();
  COGImpl impl(std::move(scene));
  ASSERT_TRUE(impl.InitializeGL());
  const GLuint first = counting->GetListId();
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(glIsList(first));
  const QImage before = PaintOnce(impl, context_);

  // The context goes: its lists go with it, while it is current.
  impl.ReleaseGL();
  EXPECT_FALSE(glIsList(first));
  EXPECT_EQ(counting->GetListId(), 0u);
  context_.Release();

  // A new context compiles the scene again and paints the same picture.
  gltest::EglFboContext second(320, 200);
  ASSERT_TRUE(second.Ok()) << second.Error();
  ASSERT_TRUE(impl.InitializeGL());
  EXPECT_EQ(counting->compiles, 2);
  EXPECT_TRUE(glIsList(counting->GetListId()));
  EXPECT_EQ(glviewtest::LargestDifference(PaintOnce(impl, second), before), 0);
  EXPECT_EQ(counting->compiles, 2);
}

TEST_F(OGImplTest, AHandedOverSceneIsCompiledAtTheNextPaintAndTheOldOneDeleted) {
  COGImpl impl;
  ASSERT_TRUE(impl.InitializeGL());
  const GLuint old = impl.GetRenderObject()->GetListId();
  ASSERT_TRUE(glIsList(old));

  auto scene = std::make_unique<CountingScene>(0.0f, *config_);
  CountingScene* counting = scene.get();
  impl.SetRenderObject(std::move(scene));
  EXPECT_FALSE(glIsList(old));  // deleted with its scene, in its context
  EXPECT_EQ(counting->compiles, 0);
  PaintOnce(impl, context_);
  PaintOnce(impl, context_);
  EXPECT_EQ(counting->compiles, 1);
  EXPECT_EQ(counting->overlays, 2);
}

// The constructors that make the demonstration surface, and the error
// report, which nothing in the workstation reaches.
TEST_F(OGImplTest, TheDefaultSceneShowsTheDemonstrationSurfaceAndErrorsGoToTheScene) {
  COGImpl impl;
  ASSERT_TRUE(impl.InitializeGL());
  const QImage picture = PaintOnce(impl, context_);
  testsupport::SaveImage(picture, "glview_default_scene");
  const QRect ink = testsupport::InkBounds(picture, QColor(255, 252, 242));
  EXPECT_TRUE(ink.contains(QPoint(160, 100))) << "the surface around the centre";
  EXPECT_GT(ink.width(), 50);

  struct Recorder : CNotifier {
    void Notify(Severity severity, const CString& text) override {
      last = text;
      errors += severity == NOTIFY_ERROR ? 1 : 0;
    }
    CString last;
    int errors = 0;
  } recorder;
  CNotifier* previous = CNotifier::Install(&recorder);
  EXPECT_FALSE(impl.ShowError("no scene list"));
  EXPECT_EQ(recorder.last, "no scene list");
  EXPECT_EQ(recorder.errors, 1);
  COGImpl empty(nullptr);
  EXPECT_FALSE(empty.ShowError("nobody hears this"));
  EXPECT_EQ(recorder.errors, 1);
  CNotifier::Install(previous);
}

}  // namespace
