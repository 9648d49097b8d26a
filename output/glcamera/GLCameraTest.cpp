// The camera arithmetic, and the matrices it loads in a real GL context.
#include "output/glcamera/GLCamera.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "testsupport/gl/EglFboContext.h"

namespace {

using glcamera::CGLCamera;

TEST(GLCamera, TheAspectKeepsTheSceneInProportion) {
  struct Case {
    int width, height;
    float element0, element5;
    int viewportWidth, viewportHeight;
  } cases[] = {
      {800, 400, 0.5f, 1.0f, 800, 400},
      {400, 800, 1.0f, 0.5f, 400, 800},
      {300, 300, 1.0f, 1.0f, 300, 300},
      {0, 0, 1.0f, 1.0f, 1, 1},    // a zero-sized window counts as 1 x 1
      {640, 0, 1.0f, 1.0f, 1, 1},
  };
  for (const Case& c : cases) {
    CGLCamera camera(30.0, 1.0f, 6000.0f);
    camera.FitAspect(c.width, c.height);
    const float* m = camera.ProjectionMatrix();
    EXPECT_FLOAT_EQ(m[0], c.element0) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(m[5], c.element5) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(m[12], 0.0f);
    EXPECT_FLOAT_EQ(m[13], 0.0f);
    EXPECT_EQ(camera.ViewportWidth(), c.viewportWidth);
    EXPECT_EQ(camera.ViewportHeight(), c.viewportHeight);
  }
}

TEST(GLCamera, FrustumTurnsAndMoves) {
  CGLCamera camera(40.0, 1.0f, 10000.0f);
  const float h = std::tan(20.0 * std::numbers::pi / 180.0);
  EXPECT_FLOAT_EQ(camera.FrustumWindow()[0], -h);
  EXPECT_FLOAT_EQ(camera.FrustumWindow()[3], h);

  camera.Rotate(0, 0, -1800);  // fmod keeps it at 0, not 360
  EXPECT_FLOAT_EQ(camera.Rotation()[2], 0.0f);
  const float ten[3] = {10, 10, 10};
  camera.SetRotation(ten);
  camera.Rotate(55, -55, 1850);
  EXPECT_FLOAT_EQ(camera.Rotation()[0], -1.0f);
  EXPECT_FLOAT_EQ(camera.Rotation()[1], 21.0f);
  EXPECT_FLOAT_EQ(camera.Rotation()[2], -0.0f);  // 10 - 370 = -360: the sign stays, the value is 0

  const float start[3] = {0, 0, 100};
  camera.SetTranslation(start);
  camera.Translate(5, -10, 350);
  float t[3];
  camera.GetTranslation(t);
  EXPECT_FLOAT_EQ(t[0], 1.0f);
  EXPECT_FLOAT_EQ(t[1], -2.0f);
  EXPECT_FLOAT_EQ(t[2], 170.0f);  // 70 further away
}

TEST(GLCamera, LoadsItsMatricesIntoGL) {
  gltest::EglFboContext context(64, 32);
  ASSERT_TRUE(context.Ok()) << context.Error();
  CGLCamera camera(30.0, 1.0f, 6000.0f);
  camera.FitAspect(64, 32);
  const float translation[3] = {1, 2, 70};
  const float rotation[3] = {0, 0, 90};
  camera.SetTranslation(translation);
  camera.SetRotation(rotation);

  camera.ApplyProjection();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  camera.ApplyViewTransform();
  float projection[16], modelView[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // glFrustum of (-h, h) at near 1 scales x and y by 1 / h; the aspect
  // correction halves x on a 2:1 viewport.
  const float h = camera.FrustumWindow()[2];
  EXPECT_NEAR(projection[0], 0.5f / h, 1e-4);
  EXPECT_NEAR(projection[5], 1.0f / h, 1e-4);
  EXPECT_FLOAT_EQ(projection[11], -1.0f);
  // The scene's x axis turned onto y, then moved to (1, 2, -70).
  EXPECT_NEAR(modelView[0], 0.0f, 1e-6);
  EXPECT_NEAR(modelView[1], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(modelView[12], 1.0f);
  EXPECT_FLOAT_EQ(modelView[13], 2.0f);
  EXPECT_FLOAT_EQ(modelView[14], -70.0f);
}

}  // namespace
