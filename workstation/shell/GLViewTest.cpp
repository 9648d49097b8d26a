// The 3-D child view in its frame inside the main frame, on a real X server
// (xvfb-run): the camera moves of the mouse, the wheel, the keys and double
// clicks (synthesised events), the sheet-top items of the frame's system
// menu, a GL context that fails, and whole views as the operator sees them.
#include "workstation/shell/GLRenderObjectChildView.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/CNCConfig.h"
#include "engine/GCodeLineWriter.h"
#include "engine/batch/PackedSheet.h"
#include "output/gcodepoints/GCodePoints.h"
#include "mfcgui/CmdTarget.h"
#include "mfcgui/Window.h"
#include "output/glscene/DefaultDisplayList.h"
#include "output/glview/GLViewTestSupport.h"
#include "output/glview/MultiMatrixDisplayList.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/MesaLibraries.h"
#include "workstation/shell/ChildFrame.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/SheetProgramFixture.h"
#include "workstation/shell/ShellResources.h"

namespace {

using glviewtest::CountingScene;

// Scaled to bytes, 0.99 * 255 = 252.45 gives FC and 0.95 * 255 = 242.25 gives F2. The tests
// compare whole pixels with it, so it has to change together with the clear colour.
constexpr QRgb kBackground = 0xFFFFFCF2;  // the clear colour (1.0, 0.99, 0.95)

// A COGImpl whose context check always fails.
class RefusingImpl : public COGImpl {
 public:
  using COGImpl::COGImpl;
  bool CreateContext() override { return false; }
};

// The main frame as the program makes it, in a data root of its own, and 3-D
// views opened in it.
class GLViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    // Choosing a sheet-top item writes the mode to the shared configuration, which outlives the
    // frame. TearDown puts the old value back so that later tests do not start from another mode.
    savedSheetTop_ = CCNCConfig::GetReference().GetShowSheetTop();
    frame_ = std::make_unique<CMainFrame>();
    SetMainWindow(frame_.get());
    ASSERT_TRUE(frame_->LoadFrame(shell::IDR_MAINFRAME));
    frame_->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    testsupport::ShowAndExpose(*frame_);
  }
  void TearDown() override {
    // The frame goes first, so the main window stays registered while its child views are torn
    // down.
    frame_.reset();
    SetMainWindow(nullptr);
    CCNCConfig::GetReference().SetShowSheetTop(savedSheetTop_);
  }

  // A view in a new child frame of the main frame, its GL ready.
  CGLRenderObjectChildView* Open(std::unique_ptr<CGLRenderObjectChildView> owned, const QString& title,
                                 bool waitForGL = true) {
    // Taken before the view is moved into the frame, which owns it from then on. The pointer
    // returned is good until that frame closes.
    CGLRenderObjectChildView* view = owned.get();
    auto* frame = new CChildFrame(std::move(owned));
    EXPECT_TRUE(frame->IsCreated());
    frame->setWindowTitle(title);
    frame->setFocus();
    // A view whose context fails has to pass false: its GL window does not become ready, and the
    // wait would run its full 10 seconds on a view that may be gone.
    if (waitForGL) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
      EXPECT_TRUE(QTest::qWaitFor([view] { return view->GetGLWidget()->IsContextReady(); }, 10000));
      gltest::HoldMesaLibraries();  // Mesa's memory kept until exit stays told apart
    }
    return view;
  }
  CGLRenderObjectChildView* OpenScene(std::unique_ptr<CGLRenderObject> scene) {
    return Open(std::make_unique<CGLRenderObjectChildView>(std::move(scene)), "scene");
  }

  testsupport::TempDataRoot root_;
  std::unique_ptr<CMainFrame> frame_;
  int savedSheetTop_ = 1;
};

// A copy of the camera at one moment. Most checks compare two of them, so they do not depend on
// where the camera starts.
struct Camera {
  float t[3];
  float r[3];
};

Camera CameraOf(const CGLRenderObjectChildView& view) {
  Camera camera;
  view.GetOGImpl().GetTranslation(camera.t);
  view.GetOGImpl().GetRotation(camera.r);
  return camera;
}

// sendEvent delivers at once and straight to the view, past the GL window on top of it, so the
// camera has changed when this returns. buttons is the state after the event, as Qt reports it.
void SendMouse(QWidget& view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, buttons, modifiers);
  QCoreApplication::sendEvent(&view, &event);
}

// The delta is in eighths of a degree, so 120 is the usual notch of 15 degrees. There is no
// sideways part, which the view would ignore.
void SendWheel(QWidget& view, int delta) {
  const QPoint at(20, 20);
  QWheelEvent event(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&view, &event);
}

// A drag from (40, 40) by (dx, dy) with the buttons, the first of them
// pressed first.
void Drag(QWidget& view, Qt::MouseButtons buttons, int dx, int dy, Qt::KeyboardModifiers modifiers) {
  const QPoint from(40, 40);
  Qt::MouseButtons held;
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    if (!(buttons & button)) continue;
    // The button joins the held set before its press is sent and leaves it before its release, so
    // with two buttons the second press reports both and the first release reports the right one
    // alone.
    held |= button;
    SendMouse(view, QEvent::MouseButtonPress, from, button, held, modifiers);
  }
  // The whole distance comes in a single move, so the expected change is dx or dy times the
  // factor, with no steps to add up. With no buttons this is the sole event sent.
  SendMouse(view, QEvent::MouseMove, from + QPoint(dx, dy), Qt::NoButton, held, modifiers);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    if (!(buttons & button)) continue;
    held &= ~button;
    SendMouse(view, QEvent::MouseButtonRelease, from + QPoint(dx, dy), button, held, modifiers);
  }
}

TEST_F(GLViewTest, MouseWheelAndKeysMoveTheCameraAndRepaint) {
  // dt is the expected change in units along X, Y and Z, and dr the change in degrees about them.
  // Screen y grows downwards, so "10 up" drags by -10: 10 * 3 / 5 gives 6 units.
  struct Case {
    const char* what;
    std::function<void(QWidget&)> input;
    float dt[3];
    float dr[3];
  } cases[] = {
      {"wheel forward: 70 away", [](QWidget& v) { SendWheel(v, 120); }, {0, 0, 70}, {0, 0, 0}},
      {"wheel backward: 70 nearer", [](QWidget& v) { SendWheel(v, -120); }, {0, 0, -70}, {0, 0, 0}},
      {"right drag 10 right", [](QWidget& v) { Drag(v, Qt::RightButton, 10, 0, Qt::NoModifier); }, {6, 0, 0},
       {0, 0, 0}},
      {"right drag 10 up", [](QWidget& v) { Drag(v, Qt::RightButton, 0, -10, Qt::NoModifier); }, {0, 6, 0},
       {0, 0, 0}},
      {"Ctrl right drag 10 right: 6 away",
       [](QWidget& v) { Drag(v, Qt::RightButton, 10, 0, Qt::ControlModifier); },
       {0, 0, 6},
       {0, 0, 0}},
      {"both buttons drag 10 right: 6 away",
       [](QWidget& v) { Drag(v, Qt::LeftButton | Qt::RightButton, 10, 0, Qt::NoModifier); },
       {0, 0, 6},
       {0, 0, 0}},
      {"left drag 5 down: +1 about X", [](QWidget& v) { Drag(v, Qt::LeftButton, 0, 5, Qt::NoModifier); },
       {0, 0, 0},
       {1, 0, 0}},
      {"left drag 5 right: +1 about Z", [](QWidget& v) { Drag(v, Qt::LeftButton, 5, 0, Qt::NoModifier); },
       {0, 0, 0},
       {0, 0, 1}},
      {"Ctrl left drag 5 right: -1 about Y",
       [](QWidget& v) { Drag(v, Qt::LeftButton, 5, 0, Qt::ControlModifier); },
       {0, 0, 0},
       {0, -1, 0}},
      {"a move without a button", [](QWidget& v) { Drag(v, Qt::NoButton, 30, 30, Qt::NoModifier); }, {0, 0, 0},
       {0, 0, 0}},
      {"Page Up: 2 nearer", [](QWidget& v) { QTest::keyClick(&v, Qt::Key_PageUp); }, {0, 0, -2}, {0, 0, 0}},
      {"Left: 2 left", [](QWidget& v) { QTest::keyClick(&v, Qt::Key_Left); }, {-2, 0, 0}, {0, 0, 0}},
      {"Ctrl Up: -2 about X", [](QWidget& v) { QTest::keyClick(&v, Qt::Key_Up, Qt::ControlModifier); }, {0, 0, 0},
       {-2, 0, 0}},
      {"Ctrl Page Down: -2 about Z",
       [](QWidget& v) { QTest::keyClick(&v, Qt::Key_PageDown, Qt::ControlModifier); },
       {0, 0, 0},
       {0, 0, -2}},
      {"Home: nothing", [](QWidget& v) { QTest::keyClick(&v, Qt::Key_Home); }, {0, 0, 0}, {0, 0, 0}},
  };
  // The counting scene tells repaints from compilations: overlays is read as the number of paints
  // so far, and compiles as the number of times the scene was built.
  auto owned = std::make_unique<CountingScene>(0.0f);
  CountingScene* scene = owned.get();
  CGLRenderObjectChildView* view = OpenScene(std::move(owned));
  for (const Case& c : cases) {
    // Each case is measured from where the one before left the camera, so the order of the table
    // does not matter.
    const Camera before = CameraOf(*view);
    const int paints = scene->overlays;
    c.input(*view);
    const Camera after = CameraOf(*view);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(after.t[i] - before.t[i], c.dt[i], 1e-3) << c.what << ", translation " << i;
      EXPECT_NEAR(after.r[i] - before.r[i], c.dr[i], 1e-3) << c.what << ", rotation " << i;
    }
    // A move without a button returns before asking for a repaint, so there is none to wait for.
    // Home moves nothing either, but the key handler repaints for it all the same.
    if (std::string(c.what) != "a move without a button") {
      // Mouse and wheel moves merely schedule a paint, which comes once the event loop runs; hence
      // a wait and not an immediate check.
      EXPECT_TRUE(QTest::qWaitFor([&] { return scene->overlays > paints; }, 2000)) << c.what << " repaints";
    }
  }
  // After every case the scene has still been compiled once: camera moves redraw the lists and do
  // not build them again.
  EXPECT_EQ(scene->compiles, 1);
}

TEST_F(GLViewTest, AMouseDragThroughTheWindowReachesTheView) {
  CGLRenderObjectChildView* view = OpenScene(std::make_unique<CMultiMatrixDisplayList>(0.0f));
  // Events sent to the top-level window are routed by Qt to the widget under the point, so unlike
  // SendMouse this also proves that the GL window lets the mouse through to the view.
  QWindow* window = view->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // The point has to be in the coordinates of the top-level window, so the view's offset within
  // the main frame is added.
  const QPoint start = view->mapTo(view->window(), QPoint(50, 50));
  const Camera before = CameraOf(*view);
  QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, start);
  QTest::mouseMove(window, start + QPoint(10, 0));
  QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, start + QPoint(10, 0));
  EXPECT_NEAR(CameraOf(*view).t[0] - before.t[0], 6.0f, 1e-3);
  EXPECT_EQ(view->window()->focusWidget(), view) << "the view takes the focus";
}

TEST_F(GLViewTest, DoubleClicksStepThroughTheRotationTable) {
  CGLRenderObjectChildView* view = OpenScene(std::make_unique<CMultiMatrixDisplayList>(0.0f));
  const float zero[3] = {0, 0, 0};
  // Starting from no rotation allows the first turns to be checked as plain values and not as
  // differences.
  view->GetOGImpl().SetRotation(zero);
  auto doubleClick = [view] {
    // In Qt the double click takes the place of the second press, and the view steps its table on
    // that event alone, so the first press and release are left out.
    SendMouse(*view, QEvent::MouseButtonDblClick, QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
    SendMouse(*view, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::LeftButton, Qt::NoButton);
  };
  doubleClick();  // row 0: no turn
  EXPECT_FLOAT_EQ(CameraOf(*view).r[0], 0.0f);
  doubleClick();  // 30 about X: -6
  EXPECT_FLOAT_EQ(CameraOf(*view).r[0], -6.0f);
  doubleClick();  // 60 about X: a further -12
  EXPECT_FLOAT_EQ(CameraOf(*view).r[0], -18.0f);
  // Click n shows row n - 1, so these 31 clicks run through rows 3 to 33 and end on the last one.
  for (int click = 4; click <= 34; ++click) doubleClick();
  const Camera after34 = CameraOf(*view);
  doubleClick();  // the 35th: row 0 again
  const Camera after35 = CameraOf(*view);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(after35.r[i], after34.r[i]);
  doubleClick();
  // The rows about X add up to 30 + 60 + ... + 330 = 1980, a fifth of which is 396, more than a
  // full turn. The expected angle is therefore taken modulo 360, and fmod keeps its minus sign.
  EXPECT_NEAR(CameraOf(*view).r[0], std::fmod(after35.r[0] - 6.0f, 360.0f), 1e-3);

  float row[3];
  // Eleven rows about X and eleven about Y come first, so row 23 is where the axis changes to Z.
  CGLRenderObjectChildView::StepRotation(23, row);  // the first turn about Z
  EXPECT_FLOAT_EQ(row[2], 30.0f);
  CGLRenderObjectChildView::StepRotation(33, row);
  EXPECT_FLOAT_EQ(row[2], 330.0f);
}

// The frame's system menu items of the view.
std::vector<QAction*> SheetTopItems(QMdiSubWindow& frame) {
  std::vector<QAction*> items;
  for (QAction* action : frame.systemMenu()->actions()) {
    // The range test works because the three ids follow one another, from 32899 to 32901. An id
    // put between them would be collected too.
    if (GetCommandId(*action) >= CGLRenderObjectChildView::ID_NO_SHEET_TOP &&
        GetCommandId(*action) <= CGLRenderObjectChildView::ID_SOLID_SHEET_TOP) {
      items.push_back(action);
    }
  }
  return items;
}

// Works only for a view that sits directly in an MDI window; elsewhere the cast gives null, which
// is dereferenced here.
QMdiSubWindow& FrameOf(QWidget& view) { return *qobject_cast<QMdiSubWindow*>(view.parentWidget()); }

TEST_F(GLViewTest, TheSheetTopItemsSetTheModeAndCheckTheirItemAlone) {
  // Set before the scene is created, so the first picture is taken with a transparent top whatever
  // the configuration holds.
  CCNCConfig::GetReference().SetShowSheetTop(1);
  auto owned = std::make_unique<CountingScene>(0.0f);
  CountingScene* scene = owned.get();
  CGLRenderObjectChildView* view = OpenScene(std::move(owned));
  QMdiSubWindow& frame = FrameOf(*view);
  // The items come in menu order, which is not the order of ids or modes: index 0 is mode 1, index
  // 1 is mode 0 and index 2 is mode 2.
  const std::vector<QAction*> items = SheetTopItems(frame);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Transparent Sheet Top"));
  EXPECT_EQ(items[1]->text(), QStringLiteral("No Sheet Top"));
  EXPECT_EQ(items[2]->text(), QStringLiteral("Solid Sheet Top"));
  const QList<QAction*> all = frame.systemMenu()->actions();
  EXPECT_TRUE(all[all.indexOf(items[0]) - 1]->isSeparator());

  const QImage transparent = view->GetGLWidget()->grabFramebuffer();
  // trigger() toggles the checkable action just as a choice from the menu does, so the check marks
  // below are those left after the view has corrected them.
  items[2]->trigger();  // "Solid Sheet Top"
  EXPECT_EQ(scene->GetSheetTopMode(), 2);
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_FALSE(items[1]->isChecked());
  EXPECT_TRUE(items[2]->isChecked());
  const QImage solid = view->GetGLWidget()->grabFramebuffer();
  testsupport::SaveImage(solid, "gl_view_solid_sheet_top");
  // One differing pixel is enough. The two pictures come from the same view and camera, so the
  // sheet top is the one thing that changed between them.
  EXPECT_GT(glviewtest::LargestDifference(transparent, solid), 0) << "the sheet top shows solid";
  EXPECT_EQ(scene->compiles, 1) << "without compiling the scene again";
  // Views opened later start solid.
  EXPECT_EQ(CCNCConfig::GetReference().GetShowSheetTop(), 2);
  CGLRenderObjectChildView* later = Open(std::make_unique<CGLRenderObjectChildView>(), "later");
  // The later view was given no mode, so it can have its 2 only from the configuration that the
  // first view's choice changed.
  EXPECT_EQ(dynamic_cast<CMultiMatrixDisplayList*>(later->GetOGImpl().GetRenderObject())->GetSheetTopMode(), 2);

  items[1]->trigger();  // "No Sheet Top"
  EXPECT_EQ(scene->GetSheetTopMode(), 0);
  // Counting the marks catches a second item left checked, which looking at the chosen item alone
  // would miss.
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](QAction* a) { return a->isChecked(); }), 1);
  EXPECT_TRUE(items[1]->isChecked());
}

TEST_F(GLViewTest, OnAnotherSceneTheSheetTopItemsDoNothing) {
  CCNCConfig::GetReference().SetShowSheetTop(1);
  // This scene is no multi-matrix scene, so the cast in HandleSystemCommand gives null and the
  // view takes its refusing path.
  CGLRenderObjectChildView* view = OpenScene(std::make_unique<CDefaultDisplayList>());
  const std::vector<QAction*> items = SheetTopItems(FrameOf(*view));
  ASSERT_EQ(items.size(), 3u);
  // Qt checks the item as it is triggered and the view flips it back, so it ends unchecked.
  // Without that flip the loop below would find "Solid Sheet Top" checked.
  items[2]->trigger();
  for (QAction* item : items) EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
  EXPECT_EQ(CCNCConfig::GetReference().GetShowSheetTop(), 1);
  // A null menu is allowed: the return value still says that the command was not taken.
  EXPECT_FALSE(view->HandleSystemCommand(CGLRenderObjectChildView::ID_SOLID_SHEET_TOP, 0, nullptr));
}

TEST_F(GLViewTest, AContextThatFailsClosesThatViewOnly) {
  CGLRenderObjectChildView* good = OpenScene(std::make_unique<CMultiMatrixDisplayList>(0.0f));
  // A QPointer turns null when its object is deleted, so the test can ask whether a frame still
  // exists without touching freed memory.
  QPointer<QMdiSubWindow> goodFrame = &FrameOf(*good);

  // In place before the failing view opens, so that its message box is caught by the script.
  testsupport::MessageBoxScript script;
  auto impl = std::make_unique<RefusingImpl>(std::make_unique<CMultiMatrixDisplayList>(0.0f));
  CGLRenderObjectChildView* bad = Open(std::make_unique<CGLRenderObjectChildView>(std::move(impl)), "bad", false);
  // Fetched before the wait runs the event loop, because bad is deleted together with its frame
  // and must not be used afterwards.
  QPointer<QMdiSubWindow> badFrame = &FrameOf(*bad);
  ASSERT_TRUE(QTest::qWaitFor([&] { return badFrame.isNull(); }, 10000)) << "the failed view closes";

  ASSERT_EQ(script.Shown().size(), 1u);
  // The error number depends on the system, so just the fixed beginning of the text is compared.
  EXPECT_TRUE(QString::fromStdString(script.Texts()[0]).startsWith("OpenGL system error "));
  EXPECT_EQ(script.Shown()[0].style, MB_OK);
  // The workstation and its other view go on.
  ASSERT_FALSE(goodFrame.isNull());
  EXPECT_TRUE(frame_->isVisible());
  EXPECT_EQ(frame_->GetMDIClient().subWindowList().size(), 1);
  const QImage picture = good->GetGLWidget()->grabFramebuffer();
  // A pixel near the corner shows the clear colour and the ink bounds show that something is drawn
  // over it, so the surviving view's context still works.
  EXPECT_EQ(picture.pixel(2, 2), kBackground);
  EXPECT_TRUE(testsupport::InkBounds(picture, QColor(kBackground)).isValid());
}

TEST_F(GLViewTest, TheThreeDSampleViewShowsTheEmptyTable) {
  CGLRenderObjectChildView* view = Open(std::make_unique<CGLRenderObjectChildView>(), "3d Sample");
  QMdiSubWindow& frame = FrameOf(*view);
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("3d Sample"));
  EXPECT_EQ(frame_->GetMDIClient().subWindowList().size(), 1);
  auto* scene = dynamic_cast<CMultiMatrixDisplayList*>(view->GetOGImpl().GetRenderObject());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetPaths().Count(), 0);
  EXPECT_EQ(scene->GetScale(), 0.0f);

  const QImage picture = view->GetGLWidget()->grabFramebuffer();
  testsupport::SaveImage(picture, "gl_view_3d_sample");
  const qreal ratio = view->GetGLWidget()->devicePixelRatioF();
  // The framebuffer is in device pixels and the widget's size in logical ones: at a ratio of 2 a
  // widget 400 wide gives a picture 800 wide.
  EXPECT_EQ(picture.size(), view->GetGLWidget()->size() * ratio);
  EXPECT_EQ(picture.pixel(2, 2), kBackground);
  const QRect ink = testsupport::InkBounds(picture, QColor(kBackground));
  EXPECT_GT(ink.width(), picture.width() / 4) << "the table is drawn";
  testsupport::SaveGrab(*frame_, "gl_view_main_frame_3d_sample");
}

// Red has to be strong and also stand well clear of green. (200, 100, 90) passes with a distance
// of 100; (180, 120, 90) fails, as 60 is not above 80.
bool Reddish(QRgb p) { return qRed(p) > 170 && qGreen(p) < 140 && qBlue(p) < 120 && qRed(p) - qGreen(p) > 80; }

// The path's pixels of a view: reddish where the empty table is not, and
// the rectangle the sheet's box (from its face to the top of the travel)
// projects onto; the view's context is made current to read its matrices.
struct PathPixels {
  // count takes in the pixels off the sheet as well, so offSheet is a part of it and the two can
  // be set in proportion.
  int count = 0;
  int offSheet = 0;
};

// The pictures are compared position by position, so empty has to have the same size and camera as
// picture. Otherwise red parts of the table would be counted as path.
PathPixels PathPixelsOnTheSheet(CGLRenderObjectChildView& view, const QImage& picture, const QImage& empty) {
  CGLHostWidget& gl = *view.GetGLWidget();
  const CCNCConfig& config = CCNCConfig::GetReference();
  QRect sheet;
  gl.makeCurrent();
  // The three loops visit the eight corners of the box. Its projection lies within the rectangle
  // around the projected corners, so no other points are needed.
  for (float x : {0.0f, config.GetSheetWidth()}) {
    for (float y : {0.0f, config.GetSheetLength()}) {
      for (float z : {0.0f, config.GetMaximumZ()}) {
        const auto at = glviewtest::Project(x, y, z);
        EXPECT_TRUE(at) << "the sheet is in view";
        // A point has no area and would not widen the rectangle, so each corner is added as a
        // square of one pixel.
        if (at) sheet |= QRect(*at, QSize(1, 1));
      }
    }
  }
  gl.doneCurrent();
  // Two pixels of margin allow for rounding and for the width of lines that run along the edge of
  // the sheet.
  sheet.adjust(-2, -2, 2, 2);
  PathPixels pixels;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (!Reddish(picture.pixel(x, y)) || Reddish(empty.pixel(x, y))) continue;
      ++pixels.count;
      if (!sheet.contains(x, y)) ++pixels.offSheet;
    }
  }
  return pixels;
}

TEST_F(GLViewTest, AnEngineSheetsProgramShowsItsPathsOnTheSheet) {
  CBasePackedSheet sheet(static_cast<int32_t>(CCNCConfig::GetReference().GetSheetWidth() * 10),
                         static_cast<int32_t>(CCNCConfig::GetReference().GetSheetLength() * 10), 1, 7);
  sheet.ResetBlocks(true);
  shelltest::WriteSheetProgram(sheet);
  // Taken first and kept as an image, so it serves as the reference for both the unsaved and the
  // saved view below.
  const QImage empty =
      Open(std::make_unique<CGLRenderObjectChildView>(), "3d Sample")->GetGLWidget()->grabFramebuffer();

  // Unsaved: the contour block, then the trim block, read into one path.
  auto points = std::make_unique<CSmartPOINT3DList>();
  ReadGCodePoints(*points, sheet.GetContourBlock(), 1.0f);
  // Noted between the two reads, because the second appends to the same list. The number is needed
  // again for the file, which holds the contour alone.
  const int contourPoints = points->Count();
  ReadGCodePoints(*points, sheet.GetTrimBlock(), 1.0f);
  // Guards the picture checks: a program that came out empty or very short would say little about
  // where paths are drawn.
  ASSERT_GT(contourPoints, 10000);
  ASSERT_GT(points->Count(), contourPoints);
  auto blocks = std::make_unique<CMultiMatrixDisplayList>(50.0f);
  blocks->AddPath(std::move(points));
  CGLRenderObjectChildView* unsaved = OpenScene(std::move(blocks));
  const QImage fromBlocks = unsaved->GetGLWidget()->grabFramebuffer();
  testsupport::SaveImage(fromBlocks, "gl_view_unsaved_sheet");
  const PathPixels blockPixels = PathPixelsOnTheSheet(*unsaved, fromBlocks, empty);
  EXPECT_GT(blockPixels.count, 500);
  // Only the moves to and from the machine's rest positions leave the sheet.
  EXPECT_LT(blockPixels.offSheet * 20, blockPixels.count);

  // Saved: the sheet's Contour.NC read back from the file.
  const QString folder = testsupport::SamplesFolder() + "/gl_sheet_program";
  QDir().mkpath(folder);
  const std::string path = (folder + "/Contour.NC").toStdString();
  ASSERT_TRUE(sheet.GetContourBlock().SaveToFile(path.c_str()));
  ASSERT_TRUE(sheet.GetTrimBlock().SaveToFile((folder + "/Trim.NC").toStdString().c_str()));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  auto filePoints = std::make_unique<CSmartPOINT3DList>();
  // The same reader takes an open file in place of a block. The test opened the file, so the test
  // closes it.
  ReadGCodePoints(*filePoints, file, 1.0f);
  std::fclose(file);
  // Equal counts show that saving the block and reading it back neither loses nor adds a point.
  EXPECT_EQ(filePoints->Count(), contourPoints);
  // 35 and 50 are the scales the main frame gives to an opened file and to an unsaved sheet, so
  // both pictures match what it shows.
  auto saved = std::make_unique<CMultiMatrixDisplayList>(35.0f);
  saved->AddPath(std::move(filePoints));
  CGLRenderObjectChildView* fromFile = OpenScene(std::move(saved));
  const QImage fromContour = fromFile->GetGLWidget()->grabFramebuffer();
  testsupport::SaveImage(fromContour, "gl_view_contour_nc");
  // Held to the same limits as the unsaved sheet, although it lacks the trim block and is drawn at
  // another scale.
  const PathPixels filePixels = PathPixelsOnTheSheet(*fromFile, fromContour, empty);
  EXPECT_GT(filePixels.count, 500);
  EXPECT_LT(filePixels.offSheet * 20, filePixels.count);
  testsupport::SaveGrab(*frame_, "gl_view_main_frame_sheet_program");
}

}  // namespace
