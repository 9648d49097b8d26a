// The GL static control on a real X server (xvfb-run): it shows its scene,
// and the mouse messages its window passes on (screen points) move and turn
// the camera.
#include "output/glwidgets/OGLStatic.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "engine/CNCConfig.h"
#include "output/glscene/DefaultDisplayList.h"
#include "output/glview/MultiMatrixDisplayList.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/MesaLibraries.h"

namespace {

// Opaque, then red, green and blue: 0.99 * 255 = 252.45 gives FC and 0.95 * 255 = 242.25 gives F2.
constexpr QRgb kBackground = 0xFFFFFCF2;  // the clear colour (1.0, 0.99, 0.95)

// A window holding the control, as a form holds it.
class OGLStaticTest : public ::testing::Test {
 protected:
  // Shows the control in form_ and waits for its context. The layout makes form_ the control's
  // parent, so form_ deletes it and the returned pointer must not be deleted by the test.
  COGLStatic* Host(std::unique_ptr<COGLStatic> owned) {
    COGLStatic* control = owned.release();
    auto* layout = new QVBoxLayout(&form_);
    // The margins leave window around the control, where a press can miss it.
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(control);
    form_.resize(360, 300);
    testsupport::ShowAndExpose(form_);
    // The context is made once the window shows, so events must run until it is ready. A timeout
    // fails the test but still returns the control.
    EXPECT_TRUE(QTest::qWaitFor([control] { return control->IsContextReady(); }, 10000));
    gltest::HoldMesaLibraries();  // Mesa's memory kept until exit stays told apart
    return control;
  }

  // Declared before form_ and so destroyed after it: the data root outlasts the control and its
  // scene.
  testsupport::TempDataRoot root_;
  QWidget form_;
};

struct Camera {
  float t[3];
  float r[3];
};

// Takes a copy of the camera, so the state before and after a mouse message can be compared.
Camera CameraOf(const COGLStatic& control) {
  Camera camera;
  control.GetOGImpl().GetTranslation(camera.t);
  control.GetOGImpl().GetRotation(camera.r);
  return camera;
}

TEST_F(OGLStaticTest, ShowsTheDemonstrationSurfaceAndMovesWithThePassedOnMouse) {
  COGLStatic* control = Host(std::make_unique<COGLStatic>());
  const QImage picture = control->grabFramebuffer();
  testsupport::SaveImage(picture, "gl_static_default_scene");
  EXPECT_EQ(picture.pixel(1, 1), kBackground);
  EXPECT_NE(picture.pixel(picture.width() / 2, picture.height() / 2), kBackground) << "the surface in the middle";

  // The control expects screen points, as its window would pass them on.
  const QPoint inside = control->mapToGlobal(QPoint(50, 50));
  struct Case {
    const char* what;
    bool left, right;
    QPoint move;
    Qt::KeyboardModifiers modifiers;
    // Expected change of translation and rotation, a fifth of the pixels moved: 10 right gives 2.
    float dt[3];
    float dr[3];
  } cases[] = {
      {"left 5 down: +1 about X", true, false, {0, 5}, Qt::NoModifier, {0, 0, 0}, {1, 0, 0}},
      {"left 5 right: +1 about Z", true, false, {5, 0}, Qt::NoModifier, {0, 0, 0}, {0, 0, 1}},
      {"Ctrl left 5 right: +1 about Y", true, false, {5, 0}, Qt::ControlModifier, {0, 0, 0}, {0, 1, 0}},
      {"right 10 right: 2 right", false, true, {10, 0}, Qt::NoModifier, {2, 0, 0}, {0, 0, 0}},
      {"Ctrl right 10 up: 2 away", false, true, {0, -10}, Qt::ControlModifier, {0, 0, 2}, {0, 0, 0}},
      {"both 10 right: 2 away", true, true, {10, 0}, Qt::NoModifier, {0, 0, 2}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The camera is not reset between rows, so each row is judged by its change and not by
    // absolute values.
    const Camera before = CameraOf(*control);
    if (c.left) control->OnLButtonDown(inside);
    if (c.right) control->OnRButtonDown(inside);
    control->OnMouseMove(inside + c.move, c.modifiers);
    // Both buttons are let go whichever was pressed, so no flag stays set for the next row.
    control->OnLButtonUp(inside + c.move);
    control->OnRButtonUp(inside + c.move);
    const Camera after = CameraOf(*control);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(after.t[i] - before.t[i], c.dt[i], 1e-3) << c.what;
      EXPECT_NEAR(after.r[i] - before.r[i], c.dr[i], 1e-3) << c.what;
    }
  }

  // A button pressed outside the control starts no drag.
  const Camera before = CameraOf(*control);
  // Had this press counted, the move to (20, 20) would give up = -30 and turn the scene by 6
  // degrees about X.
  control->OnLButtonDown(control->mapToGlobal(QPoint(-10, -10)));
  control->OnMouseMove(control->mapToGlobal(QPoint(20, 20)), Qt::NoModifier);
  EXPECT_FLOAT_EQ(CameraOf(*control).r[0], before.r[0]);

  control->OnMouseWheel(120);
  EXPECT_FLOAT_EQ(CameraOf(*control).t[2], before.t[2] - 60.0f);
  // Two steps back after one forward: -60 + 120 leaves the scene 60 farther than at the start.
  control->OnMouseWheel(-120);
  control->OnMouseWheel(-120);
  EXPECT_FLOAT_EQ(CameraOf(*control).t[2], before.t[2] + 60.0f);
}

TEST_F(OGLStaticTest, HostsAGivenSceneAndTakesANewOneWithItsCamera) {
  CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
  COGLStatic* control = Host(std::make_unique<COGLStatic>(std::make_unique<CDefaultDisplayList>()));
  const QImage surface = control->grabFramebuffer();

  control->SetRenderObject(std::make_unique<CMultiMatrixDisplayList>(0.0f));
  // The default scene leaves Z at 100, so this value can come just from the new scene's own
  // camera.
  EXPECT_FLOAT_EQ(CameraOf(*control).t[2], 2003.398f);
  EXPECT_FLOAT_EQ(CameraOf(*control).r[0], 111.4f);
  const QImage table = control->grabFramebuffer();
  testsupport::SaveImage(table, "gl_static_table");
  EXPECT_EQ(table.pixel(1, 1), kBackground);
  // The window keeps its size between the two grabs, so a difference lies in the picture and not
  // in its dimensions.
  EXPECT_NE(table, surface);
  EXPECT_NE(dynamic_cast<CMultiMatrixDisplayList*>(control->GetRenderObject()), nullptr);
}

}  // namespace
