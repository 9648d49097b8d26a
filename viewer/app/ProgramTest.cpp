// The viewer program as the operator starts it: a separate process on the
// test's X server, and without any display.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "testsupport/ProgramWindows.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"

namespace {

// Starts the program (by default glimrow) in the folder given (by default
// this one), its standard output and error going to one file.
pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& errorFile, const std::string& program = GLIMROW_PROGRAM,
            const std::string& folder = "") {
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> pairs = environment;
  std::vector<char*> envp;
  for (std::string& pair : pairs) envp.push_back(pair.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the program needs besides its display; the sanitizer build carries
// its own options and leak suppressions.
std::vector<std::string> BaseEnvironment(const testsupport::TempDataRoot& root) {
  return {"ZV_DATA_ROOT=" + root.Path(), "HOME=" + root.Path(), "PATH=/usr/bin:/bin",
          "XDG_RUNTIME_DIR=" + root.Path()};
}

// Pixels of the path's blue on the screen.
int BluePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      count += (qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 80) ? 1 : 0;
    }
  }
  return count;
}

// No display, one no X server answers at, a screen the server does not
// have, or a display or platform named by Qt's own arguments that cannot
// be reached (Qt would abort): the program says so in its own words and
// ends with 1.
TEST(GlimrowProgram, WithoutADisplayItSaysHowToGiveItOne) {
  testsupport::TempDataRoot root;
  const std::string closed = testsupport::ClosedDisplay();
  const char* live = std::getenv("DISPLAY");
  ASSERT_NE(live, nullptr) << "the test runs under xvfb-run";
  const std::string server = std::string(live).substr(0, std::string(live).find('.'));
  std::vector<std::string> authority;
  if (const char* file = std::getenv("XAUTHORITY")) authority.push_back(std::string("XAUTHORITY=") + file);
  const auto with = [&authority](std::vector<std::string> environment) {
    environment.insert(environment.end(), authority.begin(), authority.end());
    return environment;
  };
  const struct {
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {{}, {}, "(DISPLAY is not set)."},
      {{"DISPLAY=" + closed}, {}, "(no X server answers at DISPLAY \"" + closed + "\")."},
      {with({"DISPLAY=" + server + ".5"}), {}, "(the X server at DISPLAY \"" + server + ".5\" has no screen 5)."},
      {with({"DISPLAY=" + server}), {"-display", closed}, "(no X server answers at -display \"" + closed + "\")."},
      {{"QT_QPA_PLATFORM=offscreen"}, {"-platform", "xcb"}, "(DISPLAY is not set)."},
  };
  for (const auto& [environment, arguments, reason] : cases) {
    std::vector<std::string> full = BaseEnvironment(root);
    full.insert(full.end(), environment.begin(), environment.end());
    const std::string errors = root.Path() + "/errors.txt";
    const pid_t pid = Start(arguments, full, errors);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(60)), 1) << reason;
    const std::string text = Read(errors);
    EXPECT_EQ(text.rfind("glimrow: there is no display to show the viewer on " + reason + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("xvfb-run -a"), std::string::npos) << text;
  }
}

// The environment of a program on the test's X server.
std::vector<std::string> WithDisplay(std::vector<std::string> environment) {
  const char* display = std::getenv("DISPLAY");
  EXPECT_NE(display, nullptr) << "the test runs under xvfb-run";
  environment.push_back(std::string("DISPLAY=") + (display != nullptr ? display : ""));
  environment.push_back("QT_QPA_PLATFORM=xcb");
  if (const char* authority = std::getenv("XAUTHORITY")) environment.push_back(std::string("XAUTHORITY=") + authority);
  return environment;
}

// The screen once the started viewer shows a path in blue (or after the
// time given); fails when the program ends first. Ends the program.
QImage ScreenWithPath(pid_t pid, const std::string& output, std::chrono::seconds limit) {
  QImage screen;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (BluePixels(screen) > 50) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ADD_FAILURE() << "the viewer ended: " << Read(output);
      return screen;
    }
  }
  kill(pid, SIGTERM);
  WaitForExit(pid, std::chrono::seconds(30));
  return screen;
}

// Started on the X server and closed from its title bar: no word on either
// stream, exit 0 (in the sanitizer build too, with its leak check at exit,
// and without the options and suppressions of the test's environment). The
// data root, missing before, is made owner-only whatever the umask. As from
// a plain root shell, without a runtime folder, the program makes its own
// below the data root, owner-only.
TEST(GlimrowProgram, StartsAndClosesWithoutAWord) {
  const mode_t umaskBefore = umask(022);
  for (const bool runtimeFolderSet : {true, false}) {
    testsupport::TempDataRoot root;
    std::vector<std::string> environment = BaseEnvironment(root);
    const std::string dataRoot = root.Path() + "/data";
    std::erase(environment, "ZV_DATA_ROOT=" + root.Path());
    environment.push_back("ZV_DATA_ROOT=" + dataRoot);
    if (!runtimeFolderSet) std::erase(environment, "XDG_RUNTIME_DIR=" + root.Path());
    const std::string output = root.Path() + "/output.txt";
    const pid_t pid = Start({}, WithDisplay(environment), output);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(testsupport::Titles(testsupport::CloseWindowsUntilEnd(pid, std::chrono::seconds(120))),
              std::vector<std::string>{"GCode Viewer"});
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(60)), 0) << Read(output);
    EXPECT_EQ(Read(output), "") << "runtime folder set: " << runtimeFolderSet;
    struct stat folder {};
    EXPECT_EQ(lstat(dataRoot.c_str(), &folder), 0) << "runtime folder set: " << runtimeFolderSet;
    EXPECT_EQ(folder.st_mode & 07777, 0700u) << "data root; runtime folder set: " << runtimeFolderSet;
    const bool made = lstat((dataRoot + "/runtime").c_str(), &folder) == 0;
    EXPECT_EQ(made, !runtimeFolderSet);
    if (made) {
      EXPECT_EQ(folder.st_mode & 07777, 0700u);
    }
  }
  umask(umaskBefore);
}

// A sheet program in millimetres: a raster of 40 moves.
void WriteRasterProgram(const std::string& file) {
  CBlockTextArray program;
  program.Append("N1 G21 G90");
  for (int i = 0; i < 40; ++i) {
    const std::string line = "N" + std::to_string(i + 2) + " G1 X" + std::to_string((i % 2) * 150) + " Y" +
                             std::to_string(i * 5) + " Z" + std::to_string(10 - i % 3);
    program.Append(line.c_str());
  }
  ASSERT_TRUE(program.SaveToFile(file.c_str()));
}

TEST(GlimrowProgram, AFileArgumentShowsItsPath) {
  testsupport::TempDataRoot root;
  const std::string file = root.Path() + "/Contour.NC";
  WriteRasterProgram(file);
  const std::string output = root.Path() + "/errors.txt";
  const pid_t pid = Start({file}, WithDisplay(BaseEnvironment(root)), output);
  ASSERT_GT(pid, 0);
  // The window appears with the path drawn in blue.
  const QImage screen = ScreenWithPath(pid, output, std::chrono::seconds(60));
  testsupport::SaveImage(screen, "glimrow_program_contour_nc");
  EXPECT_GT(BluePixels(screen), 50) << Read(output);
}

// A program file that cannot be read leaves the frame with the viewer's own
// title behind the file error box; both close through their title bars
// and the viewer ends with 0.
TEST(GlimrowProgram, AFileItCannotReadShowsTheFileErrorBoxBeforeTheFrame) {
  testsupport::TempDataRoot root;
  const std::string file = root.Path() + "/Missing.NC";
  const std::string output = root.Path() + "/errors.txt";
  const pid_t pid = Start({file}, WithDisplay(BaseEnvironment(root)), output);
  ASSERT_GT(pid, 0);
  const std::vector<std::string> titles =
      testsupport::Titles(testsupport::CloseWindowsUntilEnd(pid, std::chrono::seconds(120), "Missing.NC"));
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front(), "GCode Viewer");
  EXPECT_NE(std::find(titles.begin(), titles.end(), "error"), titles.end()) << testing::PrintToString(titles);
  EXPECT_EQ(std::find_if(titles.begin(), titles.end(),
                         [](const std::string& title) { return title.find("Missing.NC") != std::string::npos; }),
            titles.end())
      << testing::PrintToString(titles);
  EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(60)), 0) << Read(output);
}

// Where no GL context can be made (an X server without GLX or EGL, the
// offscreen and minimal platforms) Qt ended the viewer with a crash at its
// first paint. Now the window shows its texts with a note in the picture's
// place: on X it opens with a program and closes through its title bar
// with 0 (Qt says on standard error that it made no context); on the other
// platforms it keeps running until it is ended.
TEST(GlimrowProgram, WithoutOpenGLItRunsWithoutThePicture) {
  testsupport::TempDataRoot root;
  const std::string file = root.Path() + "/Contour.NC";
  WriteRasterProgram(file);
  {
    std::vector<std::string> environment = WithDisplay(BaseEnvironment(root));
    environment.push_back("QT_XCB_GL_INTEGRATION=none");
    const std::string output = root.Path() + "/no-glx.txt";
    const pid_t pid = Start({file}, environment, output);
    ASSERT_GT(pid, 0);
    // The note is up once the window is: a picture of the screen then.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    testsupport::SaveImage(
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32),
        "glimrow_program_without_gl");
    // The frame alone, titled with the program it loaded.
    EXPECT_EQ(testsupport::Titles(testsupport::CloseWindowsUntilEnd(pid, std::chrono::seconds(120), "Contour.NC")),
              std::vector<std::string>{file});
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(60)), 0) << Read(output);
    EXPECT_EQ(Read(output).find("Sanitizer"), std::string::npos) << Read(output);
  }
  for (const char* platform : {"offscreen", "minimal"}) {
    std::vector<std::string> environment = BaseEnvironment(root);
    environment.push_back(std::string("QT_QPA_PLATFORM=") + platform);
    const std::string output = root.Path() + "/" + platform + ".txt";
    const pid_t pid = Start({file}, environment, output);
    ASSERT_GT(pid, 0);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << platform << ": the viewer ended: " << Read(output);
    kill(pid, SIGTERM);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << platform << ": " << Read(output);
  }
}

// The environment of this test without any display, for the run command:
// its tools and their settings as this test has them, the data root of the
// test, the build this test runs from.
std::vector<std::string> CommandEnvironment(const testsupport::TempDataRoot& root) {
  std::vector<std::string> environment;
  for (char** pair = environ; *pair != nullptr; ++pair) {
    const std::string text = *pair;
    const std::string name = text.substr(0, text.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || name == "XAUTHORITY" ||
        name == "ZV_DATA_ROOT" || name == "XDG_RUNTIME_DIR" || name == "LSAN_OPTIONS") {
      continue;
    }
    environment.push_back(text);
  }
  environment.push_back("ZV_DATA_ROOT=" + root.Path());
  environment.push_back("XDG_RUNTIME_DIR=" + root.Path());
  environment.push_back("ZV_PRESET=dev");
  return environment;
}

// "bash scripts/run-viewer Contour.NC" given in the sheet's folder, as the
// operator types it: on a display the path shows; without one the command
// says how to give it one. (One test: both runs check the same build.)
TEST(GlimrowProgram, TheRunCommandShowsTheProgramNamedAndSaysWhenThereIsNoDisplay) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Path() + "/Batch_1_Sheet_0";
  std::filesystem::create_directories(folder);
  WriteRasterProgram(folder + "/Contour.NC");
  const std::string script = std::string(ZV_SOURCE_DIR) + "/scripts/run-viewer";

  const std::string silent = root.Path() + "/no-display.txt";
  const pid_t refused = Start({script, "Contour.NC"}, CommandEnvironment(root), silent, "/bin/bash", folder);
  ASSERT_GT(refused, 0);
  EXPECT_EQ(WaitForExit(refused, std::chrono::seconds(300)), 1) << Read(silent);
  EXPECT_NE(Read(silent).find("glimrow: there is no display to show the viewer on"), std::string::npos)
      << Read(silent);

  const std::string output = root.Path() + "/run-viewer.txt";
  const pid_t pid = Start({script, "Contour.NC"}, WithDisplay(CommandEnvironment(root)), output, "/bin/bash", folder);
  ASSERT_GT(pid, 0);
  const QImage screen = ScreenWithPath(pid, output, std::chrono::seconds(300));
  testsupport::SaveImage(screen, "glimrow_run_viewer_contour_nc");
  EXPECT_GT(BluePixels(screen), 50) << Read(output);
}

}  // namespace
