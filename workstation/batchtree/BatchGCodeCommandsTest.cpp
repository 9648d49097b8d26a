// The batch commands that run the G-code job, end to end offscreen: Save
// Batch under the progress dialog into the sheet folders, its questions,
// cancel and failures, and the Visualize commands handing the programs (or a
// saved sheet's files) to the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/nctext/BlockTextArray.h"
#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"
#include "output/gcodepoints/GCodePoints.h"
#include "testsupport/SpecialFiles.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeTestFixture.h"
#include "workstation/batchtree/RecordingFrameFixture.h"
#include "workstation/ui/ProgressDlg.h"

namespace {

using namespace batchtree;
using batchtreetest::BatchTreeTest;
using batchtreetest::RecordingFrame;

// Acts once, when the progress dialog shows (checked every 10 ms).
void WhenProgressShows(QObject* scope, std::function<void(CProgressDlg&)> action) {
  auto* timer = new QTimer(scope);
  QObject::connect(timer, &QTimer::timeout, scope, [timer, action] {
    auto* dialog = dynamic_cast<CProgressDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(*dialog);
  });
  timer->start(10);
}

class BatchGCodeCommandsTest : public BatchTreeTest {
 protected:
  // The folder of a saved sheet in Windows form and mapped.
  static CString SheetFolder(int batch, int sheet) {
    return mfc::FormatString("%sLAST_SAVED\\GCode\\Batch_%d_Sheet_%d\\", CCNCConfig::GetConfigFolder().c_str(), batch,
                             sheet);
  }
  static QString Mapped(const CString& path) { return QString::fromStdString(kabrin::MapPath(path)); }
  static QString OutputRoot() { return Mapped(CCNCConfig::GetConfigFolder() + "LAST_SAVED\\"); }
  static QByteArray Contents(const CString& path) {
    QFile file(Mapped(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The points of a program file as the 3-D views read files.
  static int FilePoints(const CString& path, CSmartPOINT3DList& points) {
    std::FILE* file = std::fopen(kabrin::MapPath(path).c_str(), "r");
    if (file == nullptr) return -1;
    ReadGCodePoints(points, file, 1.0f);
    std::fclose(file);
    return points.Count();
  }

  // Three feet on two sheets, saved: the batch (its number before the save)
  // is locked.
  void SaveBatchOfThreeFeet(int& batch) {
    AddFeet(3);
    batch = controller_->GetBatchNumber();
    testsupport::MessageBoxScript script;
    Run(ID_SAVE_BATCH);
    ASSERT_TRUE(controller_->IsLocked());
  }

  RecordingFrame frame_;
};

TEST_F(BatchGCodeCommandsTest, SaveBatchRunsTheJobWritesEverySheetFolderAndLocksTheBatch) {
  AddFeet(3);
  ASSERT_EQ(controller_->GetSheetCount(), 2);
  const int batch = controller_->GetBatchNumber();
  EXPECT_TRUE(Enabled(ID_SAVE_BATCH));
  testsupport::MessageBoxScript script;
  QObject scope;
  QString progressTitle;
  WhenProgressShows(&scope, [&](CProgressDlg& dialog) { progressTitle = dialog.windowTitle(); });

  Run(ID_SAVE_BATCH);

  EXPECT_EQ(progressTitle, QStringLiteral("Batch %1  Total Elements 3").arg(batch));
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, mfc::FormatString("Batch %d saved to GCode file", batch));
  EXPECT_EQ(script.Shown()[0].caption, "Success");
  EXPECT_EQ(script.Shown()[0].style, 64u);
  EXPECT_TRUE(controller_->IsLocked());
  EXPECT_EQ(CCNCConfig::GetReference().GetNextBatchNum(), batch + 1);

  for (int s = 0; s < 2; ++s) {
    const CString folder = SheetFolder(batch, s);
    const CString contour = folder + "Contour.NC", trim = folder + "Trim.NC";
    EXPECT_TRUE(Contents(contour).startsWith("N0")) << contour;
    EXPECT_TRUE(Contents(trim).startsWith("N0")) << trim;
    const QByteArray items = Contents(folder + "ItemList.txt");
    EXPECT_TRUE(items.startsWith(mfc::FormatString("Batch %d Sheet %d\r\n#1  ", batch, s).c_str())) << items.data();
    // The tree shows the files under "File Names" of each sheet.
    EXPECT_EQ(Tree().GetItemText(FileNamesNode(s)), "File Names");
    EXPECT_EQ(ChildTexts(FileNamesNode(s)), (std::vector<CString>{contour, trim}));
  }
  const CString header = view_->GetHeader().GetInfoString();
  EXPECT_TRUE(header.ends_with(" LOCKED")) << header;
  EXPECT_FALSE(Enabled(ID_SAVE_BATCH)) << "a locked batch is not saved again";
  testsupport::SaveGrab(*view_, QStringLiteral("workstation_batch_tree_saved"));
}

TEST_F(BatchGCodeCommandsTest, NoToTheSettingsQuestionOrCancelWritesNothingAndLeavesTheBatchUnlocked) {
  AddFeet(2);
  const int next = CCNCConfig::GetReference().GetNextBatchNum();

  // A suspicious setting: the question lists it; No stops before the job.
  CCNCConfig::GetReference().SetXZero(250.0f);
  {
    testsupport::MessageBoxScript script{IDNO};
    QObject scope;
    bool progressShown = false;
    WhenProgressShows(&scope, [&](CProgressDlg& dialog) {
      progressShown = true;
      dialog.OnCancel();
    });
    Run(ID_SAVE_BATCH);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text,
              "Attention ...  the following settings are suspicous\n\nSuspicious total X offset of 250.0000\n"
              "\n\nContinue?");
    EXPECT_EQ(script.Shown()[0].caption, "Attention");
    EXPECT_EQ(script.Shown()[0].style, 36u);
    EXPECT_FALSE(progressShown);
  }
  CCNCConfig::GetReference().SetXZero(0.0f);

  // Cancel in the progress dialog: no message, no job result saved.
  {
    testsupport::MessageBoxScript script;
    QObject scope;
    WhenProgressShows(&scope, [](CProgressDlg& dialog) { dialog.OnCancel(); });
    Run(ID_SAVE_BATCH);
    EXPECT_TRUE(script.Shown().empty());
  }
  EXPECT_FALSE(QFileInfo::exists(OutputRoot()));
  EXPECT_FALSE(controller_->IsLocked());
  EXPECT_EQ(CCNCConfig::GetReference().GetNextBatchNum(), next);
  EXPECT_TRUE(Enabled(ID_SAVE_BATCH));
}

// A view whose saver notes a line on the way (as the PIM saver notes a
// program already in inches) while it saves.
class NotingView : public CWorkOrderView {
 public:
  using CWorkOrderView::CWorkOrderView;
  bool SaveSheets(CBatchedSheetsController& controller, CString& errors) override {
    const bool saved = CWorkOrderView::SaveSheets(controller, errors);
    errors += "G20 found line 3\n";
    return saved;
  }
};

TEST_F(BatchGCodeCommandsTest, TheSaversLinesFollowTheMessageOfASuccessfulAndOfAFailedSave) {
  view_ = std::make_unique<NotingView>(*controller_);
  view_->OnInitialUpdate();
  AddFeet(1);
  const int batch = controller_->GetBatchNumber();
  {
    testsupport::MessageBoxScript script;
    Run(ID_SAVE_BATCH);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, mfc::FormatString("Batch %d saved to GCode file\n\nG20 found line 3\n", batch));
    EXPECT_EQ(script.Shown()[0].caption, "Success");
    EXPECT_EQ(script.Shown()[0].style, 64u);
  }
  controller_->CloseBatch();

  // The output root is a file: no program can be written.
  AddFeet(1);
  const int second = controller_->GetBatchNumber();
  ASSERT_TRUE(QDir(OutputRoot()).removeRecursively());
  QFile blocker(OutputRoot().chopped(1));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  testsupport::MessageBoxScript script;
  Run(ID_SAVE_BATCH);
  ASSERT_EQ(script.Shown().size(), 1u);
  const CString text = script.Shown()[0].text;
  const CString head = "Archive error has occurred ... Batch not saved\n\nError Saving File " +
                       SheetFolder(second, 0) + "Contour.NC\n";
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  EXPECT_EQ(text.substr(text.size() - 17), "G20 found line 3\n") << text;
  EXPECT_EQ(script.Shown()[0].caption, "Error");
  EXPECT_EQ(script.Shown()[0].style, 16u);
  EXPECT_TRUE(controller_->IsLocked()) << "the saver locks the batch before it writes";
  EXPECT_TRUE(view_->GetHeader().GetInfoString().ends_with(" LOCKED"));
}

TEST_F(BatchGCodeCommandsTest, AJobThatFailedShowsItsErrorAndSavesNothing) {
  AddFeet(2);
  // A cutter the mill has no guard band for.
  CCNCConfig::GetReference().SetCutHeadTenthsMM(200);
  testsupport::MessageBoxScript script;
  Run(ID_SAVE_BATCH);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Invalid Cut Path Dimensions");
  EXPECT_EQ(script.Shown()[0].caption, "Error");
  EXPECT_EQ(script.Shown()[0].style, 16u);
  EXPECT_FALSE(controller_->IsLocked());
  EXPECT_FALSE(QFileInfo::exists(OutputRoot()));
}

TEST_F(BatchGCodeCommandsTest, VisualizeBatchAsksThenHandsEverySheetsProgramToTheMainWindow) {
  // An empty batch.
  {
    testsupport::MessageBoxScript script;
    Run(ID_VISUALIZE_BATCH_GCODE);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "No Sheets available in Batch");
    EXPECT_EQ(script.Shown()[0].caption, "No Sheets");
    EXPECT_EQ(script.Shown()[0].style, 16u);
  }
  AddFeet(3);
  const int batch = controller_->GetBatchNumber();
  const CString question =
      mfc::FormatString("Batch %d\n\nSheets:  2\nTotal Elements:  3\n\nProcess the entire Batch now?", batch);
  // No: nothing runs.
  {
    testsupport::MessageBoxScript script{IDNO};
    Run(ID_VISUALIZE_BATCH_GCODE);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, question);
    EXPECT_EQ(script.Shown()[0].caption, "Confirm");
    EXPECT_EQ(script.Shown()[0].style, 36u);
    EXPECT_TRUE(frame_.programs.empty());
    EXPECT_EQ(controller_->GetSheet(0)->GetContourBlock().GetSize(), 0);
  }
  // Yes: every sheet's program, in order; nothing is saved.
  testsupport::MessageBoxScript script{IDYES};
  Run(ID_VISUALIZE_BATCH_GCODE);
  EXPECT_EQ(script.Texts(), std::vector<CString>{question});
  EXPECT_EQ(frame_.programs, (std::vector<CBasePackedSheet*>{controller_->GetSheet(0), controller_->GetSheet(1)}));
  EXPECT_GT(controller_->GetSheet(0)->GetContourBlock().GetSize(), 0);
  EXPECT_GT(controller_->GetSheet(1)->GetTrimBlock().GetSize(), 0);
  EXPECT_FALSE(QFileInfo::exists(OutputRoot()));
  EXPECT_FALSE(controller_->IsLocked());
}

TEST_F(BatchGCodeCommandsTest, VisualizeSheetShowsTheSheetsProgramOrOnASavedBatchItsFiles) {
  AddFeet(3);
  const int batch = controller_->GetBatchNumber();
  // An item node: nothing.
  {
    testsupport::MessageBoxScript script;
    Tree().SelectItem(ItemNode(0, 0));
    Run(ID_VISUALIZE_SHEET_GCODE);
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_TRUE(frame_.programs.empty());
  }
  // The root: the whole batch after its question.
  {
    testsupport::MessageBoxScript script{IDNO};
    Tree().SelectItem(Root());
    Run(ID_VISUALIZE_SHEET_GCODE);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].caption, "Confirm");
  }
  // The second sheet alone, without a question.
  {
    testsupport::MessageBoxScript script;
    Tree().SelectItem(SheetNode(1));
    Run(ID_VISUALIZE_SHEET_GCODE);
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(frame_.programs, std::vector<CBasePackedSheet*>{controller_->GetSheet(1)});
    EXPECT_EQ(controller_->GetSheet(0)->GetContourBlock().GetSize(), 0) << "only the chosen sheet ran";
  }
  CSmartPOINT3DList unsaved;
  ReadGCodePoints(unsaved, controller_->GetSheet(1)->GetContourBlock(), 1.0f);
  ReadGCodePoints(unsaved, controller_->GetSheet(1)->GetTrimBlock(), 1.0f);

  // Saved: the sheet's files, read at the scale of the unsaved program.
  {
    testsupport::MessageBoxScript script;
    Run(ID_SAVE_BATCH);
    ASSERT_TRUE(controller_->IsLocked());
  }
  Tree().SelectItem(SheetNode(1));
  Run(ID_VISUALIZE_SHEET_GCODE);
  EXPECT_EQ(frame_.programs.size(), 1u) << "no unsaved program of a saved batch";
  ASSERT_EQ(frame_.titles, std::vector<CString>{mfc::FormatString("Batch %d  Sheet 1", batch)});
  CSmartPOINT3DList files;
  FilePoints(SheetFolder(batch, 1) + "Contour.NC", files);
  const int fromFiles = FilePoints(SheetFolder(batch, 1) + "Trim.NC", files);
  ASSERT_GT(fromFiles, 0);
  // The same points as the unsaved program: one scale for both pictures.
  ASSERT_EQ(frame_.paths[0]->Count(), fromFiles);
  ASSERT_EQ(unsaved.Count(), fromFiles);
  for (int i = 0; i < fromFiles; i += 97) {
    EXPECT_DOUBLE_EQ(frame_.paths[0]->Retrieve(i)->x, unsaved.Retrieve(i)->x) << i;
    EXPECT_DOUBLE_EQ(frame_.paths[0]->Retrieve(i)->y, unsaved.Retrieve(i)->y) << i;
    EXPECT_DOUBLE_EQ(frame_.paths[0]->Retrieve(i)->z, unsaved.Retrieve(i)->z) << i;
  }
}

TEST_F(BatchGCodeCommandsTest, ASavedSheetLeavesOutAFileThatIsNoRegularProgramFile) {
  int batch = 0;
  ASSERT_NO_FATAL_FAILURE(SaveBatchOfThreeFeet(batch));
  const CString contour = SheetFolder(batch, 1) + "Contour.NC";
  CSmartPOINT3DList trim;
  const int trimPoints = FilePoints(SheetFolder(batch, 1) + "Trim.NC", trim);
  ASSERT_GT(trimPoints, 0);
  // The contour file replaced by a FIFO, a link to an endless device, a
  // folder and a sparse file past a program's size: the view shows the trim
  // file's points alone, as for a missing contour file.
  const std::string local = kabrin::MapPath(contour);
  const testsupport::ScopedFifoRelease release(local);
  const std::function<bool()> replacements[] = {
      [&] { return testsupport::MakeFifo(local); },
      [&] { return testsupport::MakeLink(local, "/dev/zero"); },
      [&] {
        std::filesystem::remove(local);
        return std::filesystem::create_directory(local);
      },
      [&] { return testsupport::MakeSparseFile(local, kProgramFileLimit + 1); },
  };
  for (const auto& replace : replacements) {
    ASSERT_TRUE(replace());
    frame_.paths.clear();
    Tree().SelectItem(SheetNode(1));
    Run(ID_VISUALIZE_SHEET_GCODE);
    ASSERT_FALSE(release.Released()) << "the FIFO was waited on";
    ASSERT_EQ(frame_.paths.size(), 1u);
    EXPECT_EQ(frame_.paths[0]->Count(), trimPoints);
  }
}

TEST_F(BatchGCodeCommandsTest, VisualizeBatchOfASavedBatchShowsItsFilesAndKeepsTheirNames) {
  int batch = 0;
  ASSERT_NO_FATAL_FAILURE(SaveBatchOfThreeFeet(batch));
  testsupport::MessageBoxScript script;
  Run(ID_VISUALIZE_BATCH_GCODE);
  EXPECT_TRUE(script.Shown().empty()) << "nothing to process, nothing to ask";
  EXPECT_TRUE(frame_.programs.empty()) << "no unsaved program of a saved batch";
  EXPECT_EQ(frame_.titles, (std::vector<CString>{mfc::FormatString("Batch %d  Sheet 0", batch),
                                                  mfc::FormatString("Batch %d  Sheet 1", batch)}));
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(ChildTexts(FileNamesNode(s)),
              (std::vector<CString>{SheetFolder(batch, s) + "Contour.NC", SheetFolder(batch, s) + "Trim.NC"}));
  }
  EXPECT_TRUE(controller_->IsLocked());
}

}  // namespace
