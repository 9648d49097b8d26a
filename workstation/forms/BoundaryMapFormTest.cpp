/*
 * Checks the page against a small table written as text and two outlines stored in a folder of the
 * fixture. Two tables are in play: the form's own gives names, scales and sizes, while the
 * process-wide one is used when outlines are built, so the setup points both at the same folder.
 * Most page cases replace the G-code job with a quick one whose lines can be counted, and one runs
 * the real job. Message boxes are collected by a script object, and saved files are read back
 * through the path map.
 */
#include "workstation/forms/BoundaryMapForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/batch/PackedBatchedSheets.h"
#include "engine/batch/PackedSheet.h"
#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"
#include "morvell/BoundaryMapCatalogue.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/FrameViews.h"
#include "workstation/forms/FormsTestFixture.h"

namespace {

constexpr const char* kMapFolder = "c:\\data\\";

// A table of four types (the three of the program's table and one it lacks)
// for sizes 5 to 17; type t, size s: Y factor 1 + s / 100, X factor
// 1 + t / 10.
std::string FixtureTableText() {
  const char* names[] = {"STANDARD", "SPORT", "DRESS", "MALE", "FEMALE", "EXTRA"};
  std::string text = "REFERENCE_LENGTH 2800\nSIZES 5 18\n";
  // Six types, 0 to 5, get scale numbers 20 to 25 and 13 scale lines each, since the 18 in "SIZES
  // 5 18" is the exclusive limit.
  for (int type = 0; type < 6; ++type) {
    text += mfc::FormatString("TYPE %d %d %s_TOP %s_BOTTOM\n", type, 20 + type, names[type], names[type]);
    for (int size = 5; size < 18; ++size) {
      // The Y factor stands before the X factor. Type 2 at size 10 writes "SCALE 10 1.1000
      // 1.2000", which the page shows as X 1.200 and Y 1.100.
      text += mfc::FormatString("SCALE %d %.4f %.4f\n", size, 1.0 + size / 100.0, 1.0 + type / 10.0);
    }
  }
  return text;
}

// Outlines of a left foot from the heel: one turning to the right first,
// one to the left.
CShortPointList2d Outline(bool clockwise) {
  // The first x that differs from the heel's 600 decides the direction: 700 reads as clockwise,
  // 500 as counter-clockwise. The second point repeats 600, so the check has to look past it.
  const short side = clockwise ? 700 : 500;
  const short other = clockwise ? 500 : 700;
  CShortPointList2d points;
  for (auto [x, y] : {std::pair<short, short>{600, 0}, {600, 20}, {side, 400}, {side, 2400}, {600, 2800},
                      {other, 2400}, {other, 400}}) {
    points.Append(CShortPoint2d{x, y});
  }
  return points;
}

// The page with its G-code job replaced: each sheet but the first gets a
// trim program of one line per tile; the answer is the dialog's.
class TestBoundaryMapForm : public CBoundaryMapForm {
 public:
  using CBoundaryMapForm::CBoundaryMapForm;
  // What RunGCodeJob answers; false stands for a cancelled dialog.
  bool jobEnds = true;
  int jobRuns = 0;
  std::vector<unsigned long> sheetIds;  // of the last run

 protected:
  bool RunGCodeJob(CBasePackedSheetArray& sheets) override {
    ++jobRuns;
    sheetIds.clear();
    for (int i = 0; i < sheets.GetSize(); ++i) sheetIds.push_back(sheets.GetAt(i)->GetSheetId());
    // Sheet 0 is left without a program so that each run has a sheet with an empty trim block.
    // Each line names its tile and sheet: two tiles on sheet 2 give "N0 G01 X2" and "N1 G01 X2".
    for (int i = 1; i < sheets.GetSize(); ++i) {
      for (int t = 0; t < sheets.GetAt(i)->GetTileCount(); ++t) {
        sheets.GetAt(i)->GetTrimBlock().Append(mfc::FormatString("N%d G01 X%d", t, i).c_str());
      }
    }
    // The lines are written even when the answer is false, so in that case only the answer can
    // keep the page from saving them.
    return jobEnds;
  }
};

// A main window that keeps the sheets it is asked to show in 3-D.
class GCodeFrame : public QWidget, public CFrameViews {
 public:
  // The window registers itself for its own lifetime, so a case decides by scope whether the page
  // finds a main window.
  GCodeFrame() { SetMainWindow(this); }
  ~GCodeFrame() override { SetMainWindow(nullptr); }
  void ShowSheetView(CBasePackedSheet*) override {}
  void OpenPathView(std::unique_ptr<CSmartPOINT3DList>, const CString&) override {}
  void ShowSheetGCode(CBasePackedSheet* sheet) override {
    // Keeps the line count and not the sheet, because the sheet is freed with its layout once the
    // command returns.
    trimLines.push_back(sheet->GetTrimBlock().GetSize());
  }
  std::vector<int> trimLines;
};

class BoundaryMapFormTest : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    folder_ = root_.Folder("bm");
    {
      // The catalogue lives in a block of its own, so it is gone before the tables are pointed at
      // the folder. Only the top curves of types 0 and 1 are stored.
      CBoundaryMapOutlineCatalogue catalogue(folder_.c_str());
      ASSERT_TRUE(catalogue.StoreOutline("STANDARD_TOP", Outline(true)));
      ASSERT_TRUE(catalogue.StoreOutline("SPORT_TOP", Outline(false)));
    }
    table_ = std::make_unique<CScaleFactorTable>(FixtureTableText());
    ASSERT_EQ(table_->GetMaxTypes(), 6) << table_->Error();
    table_->SetDatabaseDirectory(folder_.c_str());
    // The Info column builds its outlines through the process-wide table, so setting the directory
    // on the form's table alone would not be enough.
    CScaleFactorTable::GetRef().SetDatabaseDirectory(folder_.c_str());
    ASSERT_TRUE(CCNCConfig::GetReference().SetBMFolder(kMapFolder));
    // The configured folder is a drive path; its mapped counterpart must exist before a program
    // can be saved there.
    std::filesystem::create_directories(kabrin::MapPath(kMapFolder));
  }
  void TearDown() override {
    // Both settings are process-wide and would otherwise reach later cases.
    CScaleFactorTable::GetRef().SetDatabaseDirectory("");
    CCNCConfig::GetReference().SetBMFolder("");
    FormsTest::TearDown();
  }

  // The constructor makes empty lists, so the initial update has to follow before a case can read
  // rows or choose a type.
  std::unique_ptr<TestBoundaryMapForm> MakeForm() {
    auto form = std::make_unique<TestBoundaryMapForm>(*table_);
    form->OnInitialUpdate();
    return form;
  }
  static QStringList Row(const QTreeWidget& list, int row) {
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column) texts << list.topLevelItem(row)->text(column);
    return texts;
  }
  // Sheets of two of the feet side by side.
  static void UseSmallSheets() {
    // On sheets this small the 13 sizes spread over several, which the cases that look at sheets 1
    // and 2 depend on.
    CCNCConfig::GetReference().SetSheetLength(360.0f);
    CCNCConfig::GetReference().SetSheetWidth(250.0f);
  }
  static int CurrentRow(const QTreeWidget& list) { return list.indexOfTopLevelItem(list.currentItem()); }
  static void Choose(QTreeWidget& list, int row) { list.setCurrentItem(list.topLevelItem(row)); }

  std::string folder_;
  std::unique_ptr<CScaleFactorTable> table_;
};

TEST_F(BoundaryMapFormTest, ListsTheTypesWithTheirOutlineDirectionAndTheScalesOfTheChosenOne) {
  auto form = MakeForm();
  testsupport::ShowAndExpose(*form);
  testsupport::SaveGrab(*form, QStringLiteral("forms_boundary_map"));
  QTreeWidget& types = form->GetOTypeList();
  ASSERT_EQ(types.topLevelItemCount(), 6);
  EXPECT_EQ(Row(types, 0), (QStringList{"0", "STANDARD_TOP", "STANDARD_BOTTOM", "20", "CW"}));
  EXPECT_EQ(Row(types, 1), (QStringList{"1", "SPORT_TOP", "SPORT_BOTTOM", "21", "CCW"}));
  // A type the program's table lacks cannot be built.
  EXPECT_EQ(Row(types, 5), (QStringList{"5", "EXTRA_TOP", "EXTRA_BOTTOM", "25", "err"}));
  EXPECT_EQ(types.headerItem()->text(4), "Info");
  // The row holds the address of the table's own record, not of a copy.
  EXPECT_EQ(types.topLevelItem(1)->data(0, Qt::UserRole).value<quintptr>(),
            reinterpret_cast<quintptr>(table_->GetLookup(1)));
  EXPECT_EQ(form->GetSelectedOType(), 0);

  // Sizes 5 to 17, the row of size 10 (the sixth) chosen.
  QTreeWidget& scales = form->GetScaleList();
  ASSERT_EQ(scales.topLevelItemCount(), 13);
  EXPECT_EQ(scales.headerItem()->text(1), "X Scale");
  // Size 10 less the smallest size 5 is row 5.
  EXPECT_EQ(CurrentRow(scales), 5);
  EXPECT_TRUE(scales.currentItem()->isSelected());
  EXPECT_EQ(Row(scales, 5), (QStringList{"10", "1.000", "1.100"}));
  EXPECT_EQ(scales.topLevelItem(5)->data(0, Qt::UserRole).value<quintptr>(),
            reinterpret_cast<quintptr>(table_->Get(0, 10)));

  Choose(types, 2);
  EXPECT_EQ(form->GetSelectedOType(), 2);
  EXPECT_EQ(Row(scales, 5), (QStringList{"10", "1.200", "1.100"}));
  EXPECT_EQ(CurrentRow(scales), 5);
  // Choosing the chosen row again does not fill the list again.
  scales.topLevelItem(0)->setText(1, QStringLiteral("kept"));
  // The text "kept" is a marker: FillScaleList deletes and rebuilds the rows, so it would be lost
  // if the list were filled again.
  types.topLevelItem(2)->setSelected(true);
  Choose(types, 2);
  EXPECT_EQ(scales.topLevelItem(0)->text(1), "kept");
}

TEST_F(BoundaryMapFormTest, WithoutADatabaseTheListsStayEmptyAfterTheMessage) {
  // Only the form's table is pointed at the empty folder, which is enough because the page asks
  // that table whether it has a database.
  table_->SetDatabaseDirectory(root_.Folder("empty").c_str());
  // The script must be in place before the form is made, as the message comes up during the
  // initial update.
  testsupport::MessageBoxScript script;
  auto form = MakeForm();
  formstest::ExpectOneMessage(script,
                              "No Valid Perimeter Database found selected folder " + table_->GetDatabaseDirectory(),
                              "Configuration Error", 16);
  EXPECT_EQ(form->GetOTypeList().topLevelItemCount(), 0);
  EXPECT_EQ(form->GetScaleList().topLevelItemCount(), 0);
  EXPECT_EQ(form->GetSelectedOType(), -1);
  CPackedBatchedSheets layout(9900, 15240);
  EXPECT_FALSE(form->BuildSizeRun(layout)) << "no type chosen";
  EXPECT_EQ(form->jobRuns, 0);
}

TEST_F(BoundaryMapFormTest, TheMenuOpensOnlyOverARow) {
  auto form = MakeForm();
  testsupport::ShowAndExpose(*form);
  QStringList shown;
  // The menu's exec blocks until the menu closes, so the look at it is queued beforehand. The
  // queued step also closes the menu, without which the right-click call would not return.
  const auto watch = [&] {
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) shown << action->objectName() + " " + action->text();
      menu->close();
    });
  };
  QTreeWidget& types = form->GetOTypeList();
  const QPoint row = types.visualItemRect(types.topLevelItem(1)).center();
  watch();
  form->OnOTypeRightClick(row);
  EXPECT_EQ(shown, (QStringList{"32823 Display GCode Path", "32889 Save GCode"}));
  EXPECT_TRUE(form->GetCommandAction(CBoundaryMapForm::ID_SAVE_GCODE).isEnabled());
  shown.clear();
  watch();
  // A point just above the viewport's bottom edge, below the last of the six rows.
  form->OnOTypeRightClick(QPoint(5, types.viewport()->height() - 2));
  // No menu loop ran this time, so the queued look is still waiting; it has to run before an empty
  // list proves anything.
  QApplication::processEvents();
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(BoundaryMapFormTest, SaveGCodeWritesEachSheetsTrimProgramAndListsTheOutcome) {
  UseSmallSheets();
  auto form = MakeForm();
  // A type other than the preselected 0 shows that the file names follow the selection.
  Choose(form->GetOTypeList(), 2);
  // Sheet 1 cannot be written: a folder stands in the way.
  std::filesystem::create_directories(kabrin::MapPath("c:\\data\\boundary_2_sheet_1.NC"));
  testsupport::MessageBoxScript script;
  form->OnSaveGCode();
  EXPECT_EQ(form->jobRuns, 1);
  // Three sheets are needed to cover the three outcomes: sheet 0 has no program, sheet 1 fails and
  // sheet 2 is written.
  ASSERT_GE(form->sheetIds.size(), 3u) << "a run over three sheets or more";
  EXPECT_EQ(form->sheetIds[2], 2u) << "packed sheets count from 0";
  CString expected = "Results:\n\n";
  // Starts at 1 because sheet 0 has an empty trim block and so no line in the message.
  for (std::size_t i = 1; i < form->sheetIds.size(); ++i) {
    const unsigned long id = form->sheetIds[i];
    expected += mfc::FormatString("c:\\data\\boundary_2_sheet_%lu.NC", id) + (id == 1 ? " FAILED\n" : " SUCCEEDED\n");
  }
  formstest::ExpectOneMessage(script, expected, "Boundary GCode", 64);
  EXPECT_EQ(script.Shown()[0].owner, form.get());
  EXPECT_FALSE(std::filesystem::exists(kabrin::MapPath("c:\\data\\boundary_2_sheet_0.NC"))) << "no trim program";
  const std::string sheet2 = formstest::ReadBytes(kabrin::MapPath("c:\\data\\boundary_2_sheet_2.NC"));
  // rfind with position 0 matches only at the start of the file. The program's lines are appended
  // without line ends, so the CR LF pairs come from the saving.
  EXPECT_EQ(sheet2.rfind("N0 G01 X2\r\nN1 G01 X2\r\n", 0), 0u) << sheet2;
}

TEST_F(BoundaryMapFormTest, AnUnfitSizeOrAnUnfinishedJobSavesAndShowsNothing) {
  auto form = MakeForm();
  Choose(form->GetOTypeList(), 1);
  {
    CCNCConfig::GetReference().SetSheetLength(100.0f);  // no foot fits
    testsupport::MessageBoxScript script;
    form->OnSaveGCode();
    formstest::ExpectOneMessage(script, "The sheet could not accommodate the pattern. Process aborted", "error", 16);
    EXPECT_EQ(script.Shown()[0].owner, form.get());
    EXPECT_EQ(form->jobRuns, 0);
  }
  // Brings back a length that the sizes fit, so that the job's answer is the only thing left to
  // stop the commands.
  CCNCConfig::GetReference().SetSheetLength(1524.0f);
  form->jobEnds = false;  // cancelled
  // With a main window present, an empty trimLines shows that the unfinished job stopped the
  // display, not a missing window.
  GCodeFrame frame;
  testsupport::MessageBoxScript script;
  form->OnSaveGCode();
  form->OnDisplayGCodePath();
  // One run for each command, since a layout is never reused.
  EXPECT_EQ(form->jobRuns, 2);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_TRUE(frame.trimLines.empty());
  EXPECT_TRUE(std::filesystem::is_empty(kabrin::MapPath(kMapFolder)));
}

TEST_F(BoundaryMapFormTest, DisplayGCodePathShowsEverySheetInTheMainWindow) {
  UseSmallSheets();
  auto form = MakeForm();
  {
    // No frame exists yet in this block, so the page finds no main window.
    testsupport::MessageBoxScript script;
    form->OnDisplayGCodePath();
    formstest::ExpectOneMessage(script, "could not locate main window", "syserr", 16);
  }
  GCodeFrame frame;
  form->OnDisplayGCodePath();
  ASSERT_GE(frame.trimLines.size(), 3u);
  EXPECT_EQ(frame.trimLines[0], 0) << "every sheet, the first without a trim program too";
  EXPECT_GT(frame.trimLines[1], 0);
}

// The page's own job: the trim programs of two sizes of the stored
// clockwise outline, computed on the virtual mill.
TEST_F(BoundaryMapFormTest, TheSheetJobWritesRealTrimPrograms) {
  // The limit 11 is exclusive, which leaves sizes 9 and 10. Both fit on one sheet of the normal
  // size, hence the single result line for sheet 0.
  std::string text = "REFERENCE_LENGTH 2800\nSIZES 9 11\nTYPE 0 20 STANDARD_TOP STANDARD_BOTTOM\n";
  text += "SCALE 9 1.0000 1.0000\nSCALE 10 1.0302 1.0212\n";
  CScaleFactorTable table(text);
  table.SetDatabaseDirectory(folder_.c_str());
  // The plain class, not the test subclass, so the real job runs under its progress dialog. The
  // initial update selects type 0, so no choice is needed.
  CBoundaryMapForm form(table);
  form.OnInitialUpdate();
  testsupport::MessageBoxScript script;
  form.OnSaveGCode();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].caption, "Boundary GCode");
  EXPECT_EQ(script.Shown()[0].text, "Results:\n\nc:\\data\\boundary_0_sheet_0.NC SUCCEEDED\n");
  const std::string program = formstest::ReadBytes(kabrin::MapPath("c:\\data\\boundary_0_sheet_0.NC"));
  EXPECT_NE(program.find("trim path for"), std::string::npos) << program.substr(0, 400);
  EXPECT_NE(program.find("\r\n"), std::string::npos);
  // Leaves a copy in the samples folder; binary mode keeps the line ends as they were saved.
  std::ofstream(testsupport::SamplesFolder().toStdString() + "/forms_boundary_trim.nc", std::ios::binary) << program;
}

TEST(BoundaryMapOutline, ClockwiseMeansTheFirstOtherXLiesToTheRight) {
  const auto list = [](std::initializer_list<std::pair<short, short>> points) {
    CShortPointList2d result;
    for (auto [x, y] : points) result.Append(CShortPoint2d{x, y});
    return result;
  };
  EXPECT_TRUE(IsTopCurveClockwise(list({{600, 0}, {600, 5}, {601, 9}})));
  // The 599 settles the answer, and the later 700 to the right changes nothing.
  EXPECT_FALSE(IsTopCurveClockwise(list({{600, 0}, {599, 9}, {700, 9}})));
  // Read as unsigned 16-bit values, -300 would be 65236 and lie to the right of 200, turning the
  // answer to false.
  EXPECT_TRUE(IsTopCurveClockwise(list({{-300, 0}, {200, 9}}))) << "signed compare";
  EXPECT_FALSE(IsTopCurveClockwise(list({{600, 0}, {600, 9}})));
  EXPECT_FALSE(IsTopCurveClockwise(CShortPointList2d()));
}

}  // namespace
