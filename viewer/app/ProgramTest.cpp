// The viewer program as the operator starts it: a separate process on the
// test's X server, and without any display.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"

namespace {

pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& errorFile) {
  std::vector<std::string> texts{GLIMROW_PROGRAM};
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
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, GLIMROW_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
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

std::vector<std::string> BaseEnvironment(const testsupport::TempDataRoot& root) {
  return {"ZV_DATA_ROOT=" + root.Path(), "HOME=" + root.Path(), "PATH=/usr/bin:/bin",
          "XDG_RUNTIME_DIR=" + root.Path(), std::string("LSAN_OPTIONS=suppressions=") + ZV_LSAN_QT_SUPPRESSIONS};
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

TEST(GlimrowProgram, WithoutADisplayItSaysHowToGiveItOne) {
  testsupport::TempDataRoot root;
  const std::string errors = root.Path() + "/errors.txt";
  const pid_t pid = Start({}, BaseEnvironment(root), errors);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(60)), 1);
  const std::string text = Read(errors);
  EXPECT_NE(text.find("glimrow: there is no display to show the viewer on (DISPLAY is not set)."), std::string::npos)
      << text;
  EXPECT_NE(text.find("xvfb-run -a"), std::string::npos) << text;
}

TEST(GlimrowProgram, AFileArgumentShowsItsPath) {
  testsupport::TempDataRoot root;
  CBlockTextArray program;
  program.Append("N1 G21 G90");
  for (int i = 0; i < 40; ++i) {
    const std::string line = "N" + std::to_string(i + 2) + " G1 X" + std::to_string((i % 2) * 150) + " Y" +
                             std::to_string(i * 5) + " Z" + std::to_string(10 - i % 3);
    program.Append(line.c_str());
  }
  const std::string file = root.Path() + "/Contour.NC";
  ASSERT_TRUE(program.SaveToFile(file.c_str()));

  std::vector<std::string> environment = BaseEnvironment(root);
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr) << "the test runs under xvfb-run";
  environment.push_back(std::string("DISPLAY=") + display);
  environment.push_back("QT_QPA_PLATFORM=xcb");
  if (const char* authority = std::getenv("XAUTHORITY")) environment.push_back(std::string("XAUTHORITY=") + authority);
  const pid_t pid = Start({file}, environment, root.Path() + "/errors.txt");
  ASSERT_GT(pid, 0);

  // The window appears with the path drawn in blue.
  QImage screen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (BluePixels(screen) > 50) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "glimrow ended: " << Read(root.Path() + "/errors.txt");
  }
  kill(pid, SIGTERM);
  WaitForExit(pid, std::chrono::seconds(30));
  testsupport::SaveImage(screen, "glimrow_program_contour_nc");
  EXPECT_GT(BluePixels(screen), 50) << Read(root.Path() + "/errors.txt");
}

}  // namespace
