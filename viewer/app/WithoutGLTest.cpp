// The viewer's window where no GL widget can be shown, as on the offscreen
// platform of the widget tests (Qt ends a program whose window holds a GL
// widget there with a crash): a note stands in the picture's place and says
// so, and the text panes, the slider and close work as everywhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "viewer/app/FormViews.h"
#include "viewer/app/GlimrowApp.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/SplitterWnd3Way.h"

namespace {

TEST(ViewerWithoutGL, TheTextPanesWorkAndThePicturesPlaceSaysItCannotBeDrawn) {
  testsupport::TempDataRoot root;
  testsupport::MessageBoxScript boxes;
  glimrow::CGlimrowApp app;
  char name[] = "glimrow";
  char* argv[] = {name, nullptr};
  ASSERT_TRUE(app.InitInstance(1, argv));
  glimrow::CMainFrame* frame = app.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  glimrow::CSplitterWnd3Way* splitter = frame->Splitter();
  glimrow::CMainFormView* viewer = splitter->MainPane();
  EXPECT_EQ(viewer->GLStatic(), nullptr);
  auto* note = qobject_cast<QLabel*>(viewer->Picture());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(viewer->findChild<QWidget*>("1000"), note);
  EXPECT_EQ(note->text(), "No OpenGL here: the tool path cannot be drawn.");
  EXPECT_TRUE(note->isVisible());

  const std::string path = root.Path() + "/PART.nc";
  std::ofstream(path, std::ios::binary) << "N1 G21\r\nN2 G1 X25.4 Y0 Z2.54\r\nN3 G1 X50.8 Y25.4\r\n";
  splitter->LoadDroppedFile(path);
  while (splitter->IsLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(splitter->NCPane()->Edit()->toPlainText(), "N1 G20\nN2 G1 X1.000 Y0.000 Z0.100\nN3 G1 X2.000 Y1.000");
  EXPECT_TRUE(splitter->PIMPane()->Edit()->toPlainText().startsWith("% 000001,MX,"));
  EXPECT_EQ(viewer->Slider()->maximum(), 2);
  viewer->Slider()->setValue(1);  // replays nothing, harmlessly
  frame->resize(900, 600);
  QApplication::processEvents();
  EXPECT_EQ(note->width(), viewer->width() - note->x());
  testsupport::SaveImage(frame->grab().toImage(), "glimrow_without_gl");

  viewer->OnCloseFile();
  EXPECT_EQ(splitter->NCPane()->Edit()->toPlainText(), "");
  EXPECT_EQ(viewer->Slider()->maximum(), 0);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_TRUE(frame->close());
}

}  // namespace
