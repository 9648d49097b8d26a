// The load of a dropped program on the offscreen platform, with plain text
// panes in a plain window (no GL): progress and the event loop during a
// long load, the window's input held back meanwhile, the texts exactly as
// setting them at once gives them, and a load stopped by its end.
#include "viewer/app/ProgramLoad.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/TempDataRoot.h"
#include "viewer/app/FileRoads.h"
#include "viewer/nc/ViewerConversion.h"

namespace {

using glimrow::CProgramLoad;
using glimrow::LoadPacing;

// A sheet program in millimetres of the given number of moves.
std::string WriteProgram(const testsupport::TempDataRoot& root, int moves) {
  std::string text = "N1 (MM units)\r\nN2 G21 G40 G49\r\n";
  for (int i = 0; i < moves; ++i) {
    text += "N" + std::to_string(i + 3) + " G1 X" + std::to_string(i % 400) + ".25 Y" + std::to_string(i / 400) +
            " Z-1.5" + (i % 50 == 0 ? "  (pass)" : "") + "\r\n";
  }
  const std::string path = root.Path() + "/Contour.NC";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The pane as setting the whole text at once leaves it.
void ExpectShownAsWhole(QPlainTextEdit& pane, const CBlockTextArray& lines) {
  QPlainTextEdit whole;
  whole.setLineWrapMode(QPlainTextEdit::NoWrap);
  whole.setPlainText(QString::fromStdString(glimrow::JoinLines(lines)));
  EXPECT_EQ(pane.toPlainText(), whole.toPlainText());
  EXPECT_EQ(pane.document()->blockCount(), whole.document()->blockCount());
  EXPECT_EQ(pane.document()->isUndoAvailable(), whole.document()->isUndoAvailable());
  EXPECT_EQ(pane.document()->isUndoRedoEnabled(), whole.document()->isUndoRedoEnabled());
  EXPECT_EQ(pane.document()->isModified(), whole.document()->isModified());
  EXPECT_EQ(pane.textCursor().position(), whole.textCursor().position());
  EXPECT_EQ(pane.verticalScrollBar()->value(), 0);
}

class ProgramLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(600, 400);
    auto* layout = new QVBoxLayout(&window_);
    nc_ = new QPlainTextEdit(&window_);
    pim_ = new QPlainTextEdit(&window_);
    button_ = new QPushButton("Close", &window_);
    for (QPlainTextEdit* pane : {nc_, pim_}) {
      pane->setLineWrapMode(QPlainTextEdit::NoWrap);
      layout->addWidget(pane);
    }
    layout->addWidget(button_);
    QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
    window_.show();
    QApplication::processEvents();
  }

  testsupport::TempDataRoot root_;
  QWidget window_;
  QPlainTextEdit* nc_ = nullptr;
  QPlainTextEdit* pim_ = nullptr;
  QPushButton* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ProgramLoadTest, ALongLoadReportsProgressWhileTheEventLoopRunsAndShowsTheWholeTexts) {
  const std::string path = WriteProgram(root_, 3000);
  // Progress at once, every step one piece of 40 lines: as a load of a
  // large program paces itself, only with more steps.
  CProgramLoad load(&window_, path, true, true, LoadPacing{0, 0, 40, 40});
  bool read = false, finished = false;
  int ticksBeforeRead = 0, ticksWhileFilling = 0;
  std::vector<double> progress;
  bool dialogSeen = false, waitCursorSeen = false;
  QObject::connect(&load, &CProgramLoad::Read, [&] {
    read = true;
    ASSERT_TRUE(load.WasRead());
    load.FillPanes(nc_, pim_);
  });
  QObject::connect(&load, &CProgramLoad::Finished, [&] { finished = true; });
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (finished) return;
    ++(read ? ticksWhileFilling : ticksBeforeRead);
    progress.push_back(load.Progress());
    if (QProgressDialog* dialog = load.ProgressDialog(); dialog != nullptr && dialog->isVisible()) {
      dialogSeen = true;
      EXPECT_EQ(dialog->parentWidget(), &window_);
      EXPECT_EQ(dialog->labelText().toStdString(), "Loading " + path);
    }
    waitCursorSeen |= QApplication::overrideCursor() != nullptr &&
                      QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QTest::mouseClick(button_, Qt::LeftButton);  // held back while the load runs
  });
  tick.start(0);
  load.Start();
  while (!finished) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  tick.stop();

  // The timer ran throughout: while the worker read and between the steps
  // that filled the panes.
  EXPECT_GT(ticksBeforeRead, 0);
  EXPECT_GT(ticksWhileFilling, 0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](double p) { return p > 0 && p < 1; }));
  EXPECT_EQ(load.Progress(), 1.0);
  EXPECT_TRUE(dialogSeen);
  EXPECT_TRUE(waitCursorSeen);
  EXPECT_EQ(clicks_, 0);

  // Ended: the cursor, the window's input and no dialog.
  load.End();
  EXPECT_EQ(load.ProgressDialog(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QTest::mouseClick(button_, Qt::LeftButton);
  EXPECT_EQ(clicks_, 1);

  // The texts as the whole-program operations give them, set at once.
  CBlockTextArray loaded, inches, program;
  ASSERT_TRUE(glimrow::LoadTextLines(path, loaded));
  ASSERT_TRUE(glimrow::ConvertLinesToInches(loaded, inches));
  glimrow::ConvertLinesToPIM(inches, program);
  ExpectShownAsWhole(*nc_, inches);
  ExpectShownAsWhole(*pim_, program);
  EXPECT_EQ(load.TakePoints()->GetSize(), 3000);
}

TEST_F(ProgramLoadTest, AShortLoadShowsNoDialogAndAnUnreadableFileIsTold) {
  const std::string path = WriteProgram(root_, 10);
  CProgramLoad load(&window_, path, false, true);  // a PIM file's road: its lines as they are
  bool finished = false;
  QObject::connect(&load, &CProgramLoad::Read, [&] { load.FillPanes(nullptr, pim_); });
  QObject::connect(&load, &CProgramLoad::Finished, [&] { finished = true; });
  load.Start();
  while (!finished) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(load.ProgressDialog(), nullptr);
  CBlockTextArray loaded;
  ASSERT_TRUE(glimrow::LoadTextLines(path, loaded));
  ExpectShownAsWhole(*pim_, loaded);
  EXPECT_TRUE(nc_->toPlainText().isEmpty());

  CProgramLoad missing(&window_, root_.Path() + "/missing.nc", true, true);
  bool told = false;
  QObject::connect(&missing, &CProgramLoad::Read, [&] { told = true; });
  missing.Start();
  while (!told) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_FALSE(missing.WasRead());
}

TEST_F(ProgramLoadTest, EndingALoadStopsItsWorkerAndGivesTheWindowBack) {
  const std::string path = WriteProgram(root_, 100000);
  {
    auto load = std::make_unique<CProgramLoad>(&window_, path, true, true, LoadPacing{1000, 25, 100, 100});
    bool reading = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { reading |= load->Progress() > 0; });
    tick.start(0);
    load->Start();
    while (!reading) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    load.reset();  // returns once the worker has stopped
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QTest::mouseClick(button_, Qt::LeftButton);
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(nc_->toPlainText().isEmpty());
}

}  // namespace
