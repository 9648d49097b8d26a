// The tool-path pane on a real X server (xvfb-run): a form holding the GL
// static and the slider, driven through the form's own mouse, wheel and
// key events, its picture read back from the GL widget.
#include "viewer/pane/ToolPathPane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/nctext/BlockTextArray.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/MesaLibraries.h"
#include "viewer/gl/DisplayList.h"
#include "viewer/pane/OGLStatic.h"

namespace {

using glimrow::CGLVectorDisplayArray;
using glimrow::COGLStatic;
using glimrow::CToolPathPane;

// A raster over 150 x 100 mm, as a program in millimetres: 12 points.
void FillRasterProgram(CBlockTextArray& lines) {
  // G21 makes the coordinates millimetres, so the parser has to bring them to inches.
  lines.Append("N1 G21 G90 (raster in mm)");
  int n = 2;
  // Rows 0, 2, 4, 6, 8 and 10 with two points each give the 12 points, at Y 0 to 100 in steps of
  // 20.
  for (int row = 0; row <= 10; row += 2) {
    const double y = row * 10.0;
    for (double x : {0.0, 150.0}) {
      // Rows 0, 4 and 8 run from X0 to X150, the others from X150 back to X0, so the path zigzags
      // and steps to the next row along an edge. Z sinks by 1 mm a row, down to -5.
      lines.Append(("N" + std::to_string(n++) + " G1 X" + std::to_string(row % 4 == 0 ? x : 150.0 - x) + " Y" +
                    std::to_string(y) + " Z-" + std::to_string(row * 0.5))
                       .c_str());
    }
  }
}

// Builds the pane afresh for each test and drives it as a user would: events go in through the
// helpers, and the camera, background, slider and picture are read back. The layout, GL static,
// slider and pane are children of form_, which deletes them.
class ToolPathPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.resize(440, 420);
    auto* layout = new QVBoxLayout(&form_);
    layout->setContentsMargins(30, 30, 30, 30);
    glStatic_ = new COGLStatic(&form_);
    glStatic_->setMinimumSize(360, 300);
    slider_ = new QSlider(Qt::Horizontal, &form_);
    layout->addWidget(glStatic_);
    layout->addWidget(slider_);
    // The pane comes before the form is shown, so its empty display object is in place for the
    // first paint.
    pane_ = new CToolPathPane(&form_, glStatic_, slider_);
    testsupport::ShowAndExpose(form_);
    // The context exists only once the widget has been shown; without it the picture checks would
    // mean nothing, so the test stops here.
    ASSERT_TRUE(glStatic_->Impl().HasContext()) << "the GL widget got no context";
    gltest::HoldMesaLibraries();  // so Mesa's memory kept until exit is told apart
  }

  const float* Translation() const { return glStatic_->Impl().Camera().Translation(); }
  const float* Rotation() const { return glStatic_->Impl().Camera().Rotation(); }
  const float* Background() const { return glStatic_->Impl().Background(); }

  // A point of the form inside the GL static, and one in the form's margin.
  QPoint Inside(int dx = 0, int dy = 0) const { return glStatic_->geometry().center() + QPoint(dx, dy); }
  // The layout's margins are 30 wide, so (10, 10) lies on the form but outside the GL static.
  QPoint Margin() const { return QPoint(10, 10); }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sent to the form, as that is the object the pane watches. The global position must be right
    // too, since the pane reads that one and not the local one.
    QMouseEvent event(type, QPointF(at), QPointF(form_.mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(&form_, &event);
  }
  void Wheel(QPoint at, int delta) {
    // The empty point is the pixel delta; the pane reads the angle delta after it, where 120 is
    // one notch of a usual wheel.
    QWheelEvent event(QPointF(at), QPointF(form_.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form_, &event);
  }
  void Key(QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    // The filter on the application sees the event before the widget does, so the held keys are up
    // to date when this returns.
    QApplication::sendEvent(glStatic_, &event);
  }
  // A drag from the point by the offset, with the button (and the other
  // buttons held throughout).
  void Drag(QPoint from, QPoint by, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
      // With both buttons the left press comes first and the right one records the same last
      // point, so the single move below counts in full.
      if (buttons.testFlag(b)) Mouse(QEvent::MouseButtonPress, from, b, buttons, modifiers);
    }
    // A move has no button of its own; Qt reports NoButton and gives the held ones apart.
    Mouse(QEvent::MouseMove, from + by, Qt::NoButton, buttons, modifiers);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
      if (buttons.testFlag(b)) Mouse(QEvent::MouseButtonRelease, from + by, b, Qt::NoButton, modifiers);
    }
  }

  QImage Picture(const QString& name = QString()) {
    // One fixed pixel format, so that the colour tests do not depend on what the framebuffer
    // delivers.
    QImage picture = glStatic_->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    if (!name.isEmpty()) testsupport::SaveImage(picture, name);
    return picture;
  }

  QWidget form_;
  COGLStatic* glStatic_ = nullptr;
  QSlider* slider_ = nullptr;
  CToolPathPane* pane_ = nullptr;
};

int CountPixels(const QImage& image, bool (*test)(QRgb)) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

// The background's red and green, near 199, fail the limit of 80, so background pixels are not
// counted as path.
bool IsPathBlue(QRgb p) { return qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 80; }
bool IsBackground(QRgb p) {
  // The background starts at 0.78, 0.78 and 0.90: times 255 that is 198.9, 198.9 and 229.5. The
  // tolerance of 1 allows for rounding either way.
  return std::abs(qRed(p) - 199) <= 1 && std::abs(qGreen(p) - 199) <= 1 && std::abs(qBlue(p) - 230) <= 1;
}
bool IsNotBackground(QRgb p) { return !IsBackground(p); }

TEST_F(ToolPathPaneTest, TheEmptyPaneShowsTheBackgroundAndASliderFromZeroToZero) {
  EXPECT_EQ(slider_->minimum(), 0);
  EXPECT_EQ(slider_->maximum(), 0);
  const QImage picture = Picture("viewer_pane_empty");
  // No pixel may differ, so a stray line or point from an empty array would fail here.
  EXPECT_EQ(CountPixels(picture, IsNotBackground), 0);
}

TEST_F(ToolPathPaneTest, AProgramShowsWholeAndTheSliderReplaysIt) {
  CBlockTextArray program;
  FillRasterProgram(program);
  pane_->ShowNCPoints(program);
  const auto* object = dynamic_cast<CGLVectorDisplayArray*>(glStatic_->Impl().GetDisplayObject());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetPoints().GetSize(), 12);
  // Point 1 is the end of the first row, X150, which is about 5.9055 inches.
  EXPECT_NEAR(object->GetPoints().GetAt(1).x, 150 / 25.4, 1e-5);  // millimetres read as inches
  EXPECT_EQ(slider_->maximum(), 12);
  EXPECT_EQ(slider_->value(), 12);
  EXPECT_EQ(slider_->tickInterval(), 1);
  EXPECT_FLOAT_EQ(Translation()[2], 25.59f);
  EXPECT_FLOAT_EQ(Rotation()[2], -89.0f);
  const int whole = CountPixels(Picture("viewer_pane_raster_program"), IsPathBlue);
  EXPECT_GT(whole, 300);

  // setValue emits valueChanged, so the draw count changes through OnHScroll as it does for a real
  // drag of the slider.
  slider_->setValue(3);  // as the user moves it
  EXPECT_EQ(object->GetDrawCount(), 3);
  const int part = CountPixels(Picture("viewer_pane_raster_program_slider_3"), IsPathBlue);
  EXPECT_GT(part, 50);
  // Leaving out Z, the first three points span 150 + 20 of the path's 6 x 150 + 5 x 20 = 1000 mm,
  // about a sixth, so less than half of the blue must show.
  EXPECT_LT(part, whole / 2);

  // A second program resets the camera that the user moved.
  Wheel(Inside(), 120);
  pane_->ShowNCPoints(program);
  EXPECT_FLOAT_EQ(Translation()[0], -8.6f);
  EXPECT_FLOAT_EQ(Translation()[1], 2.2f);
  EXPECT_FLOAT_EQ(Translation()[2], 25.59f);
  EXPECT_EQ(slider_->value(), 12);
}

TEST_F(ToolPathPaneTest, WheelAndZoomControlMoveTheCameraFourUnits) {
  const float start = Translation()[2];
  Wheel(Inside(), 120);
  EXPECT_FLOAT_EQ(Translation()[2], start + 4);
  Wheel(Inside(), -120);
  // Twice the delta still moves 4 units, so the three turns add up to +4 - 4 - 4 = -4.
  Wheel(Inside(), -240);
  EXPECT_FLOAT_EQ(Translation()[2], start - 4);
  Wheel(Margin(), 120);  // not over the GL static
  EXPECT_FLOAT_EQ(Translation()[2], start - 4);

  // The camera stands at start - 4 here, and one step forward brings it back to start.
  EXPECT_FALSE(pane_->OnZoomDeltaPos(1));  // the change is allowed
  EXPECT_FLOAT_EQ(Translation()[2], start);
  // Three steps back at once move 4 units, not 12.
  pane_->OnZoomDeltaPos(-3);
  EXPECT_FLOAT_EQ(Translation()[2], start - 4);
}

TEST_F(ToolPathPaneTest, ColourKeysHeldTintTheBackgroundAtOnce) {
  // Each expected value is the starting colour plus or minus 0.05, such as 0.78 + 0.05 = 0.83 for
  // red.
  struct Case {
    int key;
    int delta;
    int component;
    float expected;
  } cases[] = {
      {Qt::Key_R, 120, 0, 0.83f},
      {Qt::Key_G, -120, 1, 0.73f},
      {Qt::Key_B, 120, 2, 0.95f},
  };
  for (const Case& c : cases) {
    const float camera = Translation()[2];
    Key(QEvent::KeyPress, c.key);
    Wheel(Inside(), c.delta);
    EXPECT_NEAR(Background()[c.component], c.expected, 1e-5) << c.key;
    // With a colour key held the wheel must leave the camera alone.
    EXPECT_FLOAT_EQ(Translation()[2], camera);
    // Released before the next case, since a held R would win over G and B.
    Key(QEvent::KeyRelease, c.key);
  }
  Key(QEvent::KeyPress, Qt::Key_R);
  // From 0.83 the turns give 0.88, 0.93 and 0.98; the fourth would reach 1.03 and is cut to 1, and
  // the fifth changes nothing.
  for (int i = 0; i < 5; ++i) Wheel(Inside(), 120);
  EXPECT_FLOAT_EQ(Background()[0], 1.0f);  // kept at 1
  const QImage picture = Picture("viewer_pane_redder_background");
  EXPECT_EQ(qRed(picture.pixel(5, 5)), 255);
  EXPECT_EQ(qGreen(picture.pixel(5, 5)), 186);  // 0.73

  // Losing the keyboard releases every key.
  QEvent deactivate(QEvent::ApplicationDeactivate);
  // R is still down here, as no release was sent; if it stayed held, the next turn would tint the
  // background instead of moving the camera.
  QApplication::sendEvent(qApp, &deactivate);
  const float camera = Translation()[2];
  Wheel(Inside(), 120);
  EXPECT_FLOAT_EQ(Translation()[2], camera + 4);
}

TEST_F(ToolPathPaneTest, DragsTurnAndMoveTheCamera) {
  // One pixel is a fifth of a unit or degree, so 10 px right and 5 up with the right button give
  // (2, 1, 0).
  struct Case {
    const char* what;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QPoint by;
    float translation[3];  // change
    float rotation[3];     // change
  } cases[] = {
      {"left, 5 px down", Qt::LeftButton, Qt::NoModifier, {0, 5}, {0, 0, 0}, {1, 0, 0}},
      {"left, 5 px right", Qt::LeftButton, Qt::NoModifier, {5, 0}, {0, 0, 0}, {0, 1, 0}},
      {"left with Ctrl, 5 px right", Qt::LeftButton, Qt::ControlModifier, {5, 0}, {0, 0, 0}, {0, 0, 1}},
      {"right, 10 px right and 5 up", Qt::RightButton, Qt::NoModifier, {10, -5}, {2, 1, 0}, {0, 0, 0}},
      {"right with Ctrl, 10 px right", Qt::RightButton, Qt::ControlModifier, {10, 0}, {0, 0, 2}, {0, 0, 0}},
      {"both, 10 px up", Qt::LeftButton | Qt::RightButton, Qt::NoModifier, {0, -10}, {0, 0, 2}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const float zero[3] = {0, 0, 0};
    // Starting from zero makes the camera's values equal to the change. The expected angles are
    // not negative, so the wrap at 360 does not come into play.
    glStatic_->Impl().Camera().SetTranslation(zero);
    glStatic_->Impl().Camera().SetRotation(zero);
    Drag(Inside(), c.by, c.buttons, c.modifiers);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(Translation()[a], c.translation[a], 1e-5) << c.what << " translation " << a;
      EXPECT_NEAR(Rotation()[a], c.rotation[a], 1e-5) << c.what << " rotation " << a;
    }
  }
  // The releases are sent at the end point of each drag and must have cleared both flags.
  EXPECT_FALSE(glStatic_->LeftButtonDown());
  EXPECT_FALSE(glStatic_->RightButtonDown());

  // A press in the form's margin does not start a drag.
  const float zero[3] = {0, 0, 0};
  glStatic_->Impl().Camera().SetRotation(zero);
  Mouse(QEvent::MouseButtonPress, Margin(), Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(glStatic_->LeftButtonDown());
  // Had the press been taken, these 50 pixels down would have turned the camera by 10 degrees
  // about X.
  Mouse(QEvent::MouseMove, Margin() + QPoint(0, 50), Qt::NoButton, Qt::LeftButton);
  EXPECT_FLOAT_EQ(Rotation()[0], 0.0f);
}

}  // namespace
