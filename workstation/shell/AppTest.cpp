// The application object's start-up, single instance and restart, in this
// process (each test starts the workstation once: its settings load once).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kabrin/RuntimeFolder.h"
#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/TemporaryRuntimeStart.h"
#include "testsupport/WidgetImages.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/TessaranApp.h"
#include "workstation/startup/NamedLock.h"
#include "workstation/windowservices/PrinterDefaults.h"
#include "workstation/windowservices/WindowSearch.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool WaitForFile(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::filesystem::exists(path);
}

TEST(TessaranApp, AnotherWorkstationOnTheDataRootIsBroughtToTheFrontAndThisOneEnds) {
  testsupport::TempDataRoot root;
  // The running workstation: its lock and its channel over a minimised window.
  CNamedLock running(CNamedLock::kSingleInstance);
  ASSERT_EQ(running.Create(), CNamedLock::Result::kTaken);
  QWidget window;
  window.resize(300, 200);
  testsupport::ShowAndExpose(window);
  window.showMinimized();
  CActivationChannel channel(&window, WM_REG_SHOW);
  ASSERT_TRUE(channel.Listen());

  CTessaranApp app;
  const char* argv[] = {"tessaran", "-localdb"};
  EXPECT_FALSE(app.InitInstance(2, argv));
  EXPECT_EQ(app.GetMainFrame(), nullptr);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

TEST(TessaranApp, StartsTheFrameAndRestartsWithTheWholeSwitchesButNotTheLogon) {
  testsupport::TempDataRoot root;
  const std::string out = root.Path() + "/probe.txt";
  const std::string waiting = root.Path() + "/waiting";
  setenv("ZV_PROBE_OUT", out.c_str(), 1);
  setenv("ZV_PROBE_HANDOVER", waiting.c_str(), 1);
  const std::string folder = "-startdb=c:\\Lab Data\\" + std::string(270, 'f') + "\\";

  testsupport::MessageBoxScript messages;
  auto app = std::make_unique<CTessaranApp>();
  const char* argv[] = {"tessaran", "-log=Opal-7", folder.c_str(), "/LOCALDB"};
  ASSERT_TRUE(app->InitInstance(4, argv));
  EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_NE(CWndSearcher(nullptr, WM_REG_SHOW).Find(), nullptr);  // the frame answers the show message
  EXPECT_EQ(app->GetRestartArguments(), (std::vector<CString>{folder, "-localdb"}));

  // A restart that cannot start the program lets the hand-over lock go.
  app->SetProgramPath((root.Path() + "/no-such-program").c_str());
  EXPECT_FALSE(app->Restart());
  {
    CNamedLock handOver(CNamedLock::kHandOver);
    EXPECT_EQ(handOver.Create(), CNamedLock::Result::kTaken);
  }

  // The new instance waits until this one has ended.
  app->SetProgramPath(ZV_RESTART_PROBE);
  ASSERT_TRUE(app->Restart());
  ASSERT_TRUE(WaitForFile(waiting));
  EXPECT_EQ(Lines(out).size(), 3u);  // arguments and descriptors, no tries yet
  app.reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Lines(out).size() < 4 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "arg " + folder);
  EXPECT_EQ(lines[1], "arg -localdb");
  EXPECT_EQ(lines[2], "descriptors 0");
  EXPECT_NE(lines[3], "tries 25");
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  unsetenv("ZV_PROBE_HANDOVER");
}

// A restarted workstation inherits the runtime folder. A temporary one is
// this instance's to remove on its way out: the new instance makes its own,
// and this one's stays while the new instance runs (it was started with
// it). The new instance's goes when it ends.
TEST(TessaranApp, ARestartedWorkstationMakesATemporaryRuntimeFolderOfItsOwn) {
  testsupport::TemporaryRuntimeStart start;
  auto folder = std::make_unique<kabrin::CRuntimeFolder>();  // as the program does first
  const std::string own = folder->Path();
  ASSERT_EQ(std::filesystem::path(own).parent_path(), start.Temporary());
  const std::string out = start.Root().Path() + "/probe.txt";
  const std::string waiting = start.Root().Path() + "/waiting";
  const std::string runtime = start.Root().Path() + "/runtime.txt";
  setenv("ZV_PROBE_OUT", out.c_str(), 1);
  setenv("ZV_PROBE_HANDOVER", waiting.c_str(), 1);
  setenv("ZV_PROBE_RUNTIME", runtime.c_str(), 1);

  auto app = std::make_unique<CTessaranApp>();
  app->SetProgramPath(ZV_RESTART_PROBE);
  ASSERT_TRUE(app->Restart());
  ASSERT_TRUE(WaitForFile(waiting));  // the new instance waits for this one to end
  const std::vector<std::string> taken = Lines(runtime);
  ASSERT_EQ(taken.size(), 1u);
  const std::string& its = taken[0];
  EXPECT_NE(its, own);
  EXPECT_EQ(std::filesystem::path(its).parent_path(), start.Temporary());
  EXPECT_TRUE(std::filesystem::is_directory(its));

  folder.reset();
  EXPECT_TRUE(std::filesystem::is_directory(own)) << "removed under the new instance";
  app.reset();
  while (waitpid(-1, nullptr, 0) > 0) {
  }
  const std::vector<std::string> lines = Lines(out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("tries ", 0), 0u) << lines.back();  // it went on once this one had ended
  EXPECT_FALSE(std::filesystem::exists(its));
  unsetenv("ZV_PROBE_OUT");
  unsetenv("ZV_PROBE_HANDOVER");
  unsetenv("ZV_PROBE_RUNTIME");
}

TEST(TessaranApp, MissingBoundaryMapFoldersAreReportedAndTheStartGoesOn) {
  testsupport::TempDataRoot root;
  // A file where the default folder would be: neither folder can exist.
  std::filesystem::create_directories(root.Path() + "/c");
  std::ofstream(root.Path() + "/c/zoruvavu") << "not a folder";
  testsupport::MessageBoxScript messages;
  CTessaranApp app;
  const char* argv[] = {"tessaran", "-boundarymap=e:\\maps"};
  ASSERT_TRUE(app.InitInstance(2, argv));
  ASSERT_FALSE(messages.Shown().empty());
  EXPECT_EQ(messages.Shown()[0].text, "Directory 'c:\\zoruvavu\\data\\' does not exist");
  EXPECT_EQ(messages.Shown()[0].caption, "Boundary Maps");
  EXPECT_EQ(messages.Shown()[0].style, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(messages.Shown()[0].owner, nullptr);
  ASSERT_NE(app.GetMainFrame(), nullptr);
  EXPECT_TRUE(app.GetMainFrame()->isVisible());
}

TEST(TessaranApp, PrintsOnTheSystemsPrintersWithThePdfFilePrinterIntoThePrintoutsFolder) {
  testsupport::TempDataRoot root;
  testsupport::MessageBoxScript messages;
  {
    CTessaranApp app;
    const char* argv[] = {"tessaran", "-localdb"};
    ASSERT_TRUE(app.InitInstance(2, argv));
    const auto* printers = dynamic_cast<const CPdfFileAddedProvider*>(&CPrinterProvider::Get());
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->GetFolder().toStdString(), root.Path() + "/printouts");
    EXPECT_EQ(printers->GetPrinterNames().back().toStdString(), CPdfFileAddedProvider::kPdfFilePrinterName);
    EXPECT_EQ(CPrinterDefaults::Get().GetPrinterName(), FromQString(printers->GetDefaultPrinterName()))
        << "a default printer, the PDF file when the system has none";
  }
  EXPECT_NE(dynamic_cast<CSystemPrinterProvider*>(&CPrinterProvider::Get()), nullptr) << "put back at the end";
}

}  // namespace
