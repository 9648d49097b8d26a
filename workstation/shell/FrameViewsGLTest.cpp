// The 3-D views the main frame opens, on a real X server (xvfb-run): the
// empty table (3D Table), a sheet's unsaved program, the end mill along it,
// and G-code files chosen by the operator.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfcgui/Window.h"
#include "output/gcodepoints/GCodePoints.h"
#include "output/glscene/MillEndMatrixList.h"
#include "output/glview/MultiMatrixDisplayList.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/MesaLibraries.h"
#include "workstation/shell/GLChildViewFixture.h"
#include "workstation/shell/GLRenderObjectChildView.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/SheetProgramFixture.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/ShownFrameFixture.h"
#include "workstation/windowservices/Prompts.h"

namespace {

using namespace shell;
using shelltest::SceneOf;
using shelltest::TitleOf;

// An observer that vetoes every batch operation.
class VetoingObserver : public CBatchObserver {
 public:
  bool VetoBatchOperation() override { return true; }
};

// Builds a shown main frame for each test on a data root of its own. root_ is declared before
// shown_, so on destruction the data folder outlives the frame that works in it.
class FrameViewsGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    shown_ = std::make_unique<shelltest::ShownFrame>();
    // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, which copes
    // with frame_ being null.
    ASSERT_TRUE(shown_->IsLoaded());
    frame_ = shown_->get();
  }
  void TearDown() override {
    // frame_ is borrowed from shown_, so it is cleared before its owner destroys the frame.
    frame_ = nullptr;
    shown_.reset();
  }

  CGLRenderObjectChildView* ActiveView() { return shelltest::ActiveGLView(*frame_); }

  testsupport::TempDataRoot root_;
  std::unique_ptr<shelltest::ShownFrame> shown_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(FrameViewsGLTest, ThreeDTableShowsTheEmptyTableUnlessAnObserverVetoes) {
  VetoingObserver veto;
  CBatchedSheetsController::GetReference().AddBatchObserver(&veto);
  // The command counts as handled even when it is vetoed, so the refusal shows in the child count
  // and not in the return value.
  EXPECT_TRUE(frame_->ExecuteCommand(ID_3D_TABLE));
  EXPECT_EQ(frame_->GetChildCount(), 0);
  // The controller was given the address of a local, so it has to be taken out again before veto
  // goes out of scope. Here that is also what lets the second command through.
  CBatchedSheetsController::GetReference().RemoveBatchObserver(&veto);

  EXPECT_TRUE(frame_->ExecuteCommand(ID_3D_TABLE));
  CGLRenderObjectChildView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TitleOf(*view), QStringLiteral("3d Sample"));
  ASSERT_NE(SceneOf(*view), nullptr);
  EXPECT_EQ(SceneOf(*view)->GetScale(), 0.0f);
  EXPECT_EQ(SceneOf(*view)->GetPaths().Count(), 0);
  testsupport::SaveImage(view->GetGLWidget()->grabFramebuffer(), "gl_frame_3d_table");
}

TEST_F(FrameViewsGLTest, ASheetsUnsavedProgramIsOnePathOfBothBlocks) {
  // The sheet measures ten times the configured width and length. The 3 comes back below as the
  // number in the window title.
  CBasePackedSheet sheet(static_cast<int32_t>(CCNCConfig::GetReference().GetSheetWidth() * 10),
                         static_cast<int32_t>(CCNCConfig::GetReference().GetSheetLength() * 10), 3, 7);
  sheet.ResetBlocks(true);
  shelltest::WriteSheetProgram(sheet);
  // ReadGCodePoints appends to the list, so reading the contour block and then the trim block
  // gives the sum of both counts in one list.
  CSmartPOINT3DList expected;
  ReadGCodePoints(expected, sheet.GetContourBlock(), 1.0f);
  ReadGCodePoints(expected, sheet.GetTrimBlock(), 1.0f);

  frame_->ShowSheetGCode(&sheet);
  CGLRenderObjectChildView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TitleOf(*view), QStringLiteral("Unsaved Sheet 3"));
  CMultiMatrixDisplayList* scene = SceneOf(*view);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetScale(), 50.0f);
  // Two blocks must give one path. Two paths of the right total length would fail here.
  ASSERT_EQ(scene->GetPaths().Count(), 1);
  EXPECT_EQ(scene->GetPaths().RetrieveHead()->Count(), expected.Count());
  testsupport::SaveImage(view->GetGLWidget()->grabFramebuffer(), "gl_frame_unsaved_sheet");

  // The end mill along the same path.
  frame_->ShowEndMillPath(&sheet);
  // The new window is now the active child, so ActiveView gives the mill's view while the first
  // one stays open.
  CGLRenderObjectChildView* mill = ActiveView();
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(TitleOf(*mill), QStringLiteral("end mill path"));
  // SceneOf casts to the multi-matrix scene, so the mill's render object is fetched and cast here
  // instead.
  auto* millScene = dynamic_cast<CMillEndMatrixList*>(mill->GetOGImpl().GetRenderObject());
  ASSERT_NE(millScene, nullptr);
  ASSERT_NE(millScene->GetPath(), nullptr);
  EXPECT_EQ(millScene->GetPath()->Count(), expected.Count());
}

TEST_F(FrameViewsGLTest, AGCodeFileOfAnyCaseOpensByItsExactNameAndOtherFilesAreRefused) {
  CBasePackedSheet sheet(9900, 15240, 1, 1);
  sheet.ResetBlocks(true);
  shelltest::WriteSheetProgram(sheet);
  const QString folder = testsupport::SamplesFolder() + "/gl_frame_gcode_files";
  // QFile::copy does not overwrite, so a copy left by an earlier run would make the ASSERT on it
  // fail.
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  // Names whose lower-case form names no file.
  const QString program = folder + "/Sheet_Contour.NC";
  const QString text = folder + "/Sheet_Contour.TXT";
  ASSERT_TRUE(sheet.GetContourBlock().SaveToFile(program.toStdString().c_str()));
  // Both files hold the same program text, so the refusal of the second rests on its name alone.
  ASSERT_TRUE(QFile::copy(program, text));
  CSmartPOINT3DList expected;
  ReadGCodePoints(expected, sheet.GetContourBlock(), 1.0f);

  std::vector<PromptRequest> requests;
  // The answerer captures this by reference: each assignment below decides what the next prompt
  // returns, and no value stands for a cancelled dialog.
  std::optional<CString> answer;
  const CScopedPromptAnswerer answerer([&](const PromptRequest& request) {
    requests.push_back(request);
    return answer;
  });
  testsupport::MessageBoxScript script;

  answer.reset();  // cancelled: nothing
  frame_->ExecuteCommand(ID_OPEN_GCODE_FILE);
  answer = text.toStdString();
  frame_->ExecuteCommand(ID_OPEN_GCODE_FILE);
  EXPECT_EQ(frame_->GetChildCount(), 0);
  // Two commands have run but one box was shown: cancelling is silent, and the box belongs to the
  // refused text file.
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, text.toStdString() + " is not a gcode file");
  EXPECT_EQ(script.Shown()[0].caption, "Error");
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));

  answer = program.toStdString();
  frame_->ExecuteCommand(ID_OPEN_GCODE_FILE);
  CGLRenderObjectChildView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  // The title is the full path with its capitals kept. A lower-cased path would also fail to open
  // on a file system that tells case apart.
  EXPECT_EQ(TitleOf(*view), program);
  ASSERT_NE(SceneOf(*view), nullptr);
  EXPECT_EQ(SceneOf(*view)->GetScale(), 35.0f);
  ASSERT_EQ(SceneOf(*view)->GetPaths().Count(), 1);
  EXPECT_EQ(SceneOf(*view)->GetPaths().RetrieveHead()->Count(), expected.Count());
  testsupport::SaveImage(view->GetGLWidget()->grabFramebuffer(), "gl_frame_opened_nc_file");

  // The prompts: "Open" on ".nc" files, from the folder of the last file opened.
  frame_->ExecuteCommand(ID_OPEN_GCODE_FILE);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].kind, PromptRequest::Kind::kOpenFile);
  EXPECT_EQ(requests[0].title, QStringLiteral("Open"));
  EXPECT_EQ(requests[0].filters, QStringList{QStringLiteral("GCode (*.nc)")});
  EXPECT_EQ(requests[2].initialFolder, requests[0].initialFolder) << "a refused file is no folder to remember";
  // Both sides are made canonical because the same folder can be spelled in more than one way.
  EXPECT_EQ(QDir(requests[3].initialFolder).canonicalPath(), QDir(folder).canonicalPath());
}

TEST_F(FrameViewsGLTest, OpenGCodeFileReadsOnlyARegularProgramFileFromThePathAsItStands) {
  testsupport::TempDataRoot root;
  // A folder whose name holds a '\': the path is the dialog's, never mapped.
  const std::string folder = root.Path() + "/in\\sub/";
  // One above the limit is the smallest size that has to be refused.
  ASSERT_FALSE(testsupport::MakeSpecialFiles(folder, ".nc", kProgramFileLimit + 1).empty());
  std::ofstream(folder + "part.nc", std::ios::binary) << "N1 G1 X1 Y1\r\nN2 G1 X2\r\n";
  ASSERT_TRUE(testsupport::MakeLink(folder + "loop.nc", folder + "loop.nc"));
  // Opening a FIFO for reading normally blocks until a writer turns up. The guard lets the test
  // end even then, and Released() tells afterwards whether it had to step in.
  const testsupport::ScopedFifoRelease release(folder + "fifo.nc");

  std::vector<PromptRequest> requests;
  CString answer;
  const CScopedPromptAnswerer answerer([&](const PromptRequest& request) {
    requests.push_back(request);
    return std::optional<CString>(answer);
  });
  // Each refusal is the text that follows the full path in the message, so the expected box is the
  // answer with this string appended.
  const struct {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"fifo.nc", " is not a regular file"},
      {"zero.nc", " is not a regular file"},
      {"folder.nc", " is not a regular file"},
      {"huge.nc", " is larger than 48 MB"},
      // Files that cannot be opened (the tests run as root, whom no
      // permission stops): none of that name, a name under a file, a link
      // to itself.
      {"missing.nc", " would not open"},
      {"part.nc/below.nc", " would not open"},
      {"loop.nc", " would not open"},
  };
  for (const auto& c : cases) {
    // A new script for each case starts with no boxes shown, so the count of one belongs to this
    // file.
    testsupport::MessageBoxScript script;
    answer = folder + c.name;
    frame_->ExecuteCommand(ID_OPEN_GCODE_FILE);
    ASSERT_EQ(script.Shown().size(), 1u) << c.name;
    EXPECT_EQ(script.Shown()[0].text, answer + c.refusal);
    EXPECT_EQ(script.Shown()[0].caption, "Error");
    EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(frame_->GetChildCount(), 0) << c.name;
  }
  EXPECT_FALSE(release.Released()) << "the FIFO was waited on";

  answer = folder + "part.nc";
  frame_->ExecuteCommand(ID_OPEN_GCODE_FILE);
  CGLRenderObjectChildView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TitleOf(*view), QString::fromStdString(answer));
  ASSERT_NE(SceneOf(*view), nullptr);
  // The second line names X alone and still makes a point of its own, hence two.
  EXPECT_EQ(SceneOf(*view)->GetPaths().RetrieveHead()->Count(), 2);
  // The next prompt opens in the folder of that file, as it stands.
  frame_->ExecuteCommand(ID_OPEN_GCODE_FILE);
  // Compared as plain text, unlike the canonical paths of the test before, so a '\' turned into
  // '/' would fail here.
  EXPECT_EQ(requests.back().initialFolder, QString::fromStdString(folder));
}

}  // namespace
