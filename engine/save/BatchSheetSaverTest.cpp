// The savers: sheet folders and program files in every GCODESGENERATED mode,
// the item list, the PIM saver's single conversion, the matrix saver's file
// names, and what a failed or incomplete sheet does to the save.
#include "engine/save/BatchSheetSaver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/PackedSheet.h"
#include "engine/save/BatchSheetSaverNC.h"
#include "engine/save/BatchSheetSaverParomed.h"
#include "engine/save/ItemList.h"
#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"

namespace {

namespace fs = std::filesystem;
using batchtest::BatchTest;
using batchtest::ItemSpec;
using batchtest::MakeItem;

class TestController : public CBatchedSheetsController {
 public:
  TestController() = default;
};

// Binary mode keeps each CR LF as two bytes. A file that cannot be opened reads as an empty
// string, so a comparison with "" needs another check that the file exists.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines of text joined with CR LF, each ended by one.
std::string CrLf(const std::vector<std::string>& lines) {
  // Every line gets its own end, the last one too: {"a", "b"} gives "a\r\nb\r\n", and an empty
  // list gives an empty text.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Fills the sheet's blocks as a job of the mode would and marks it complete.
void FillAsJob(CBasePackedSheet& sheet, int mode) {
  // Starting from reset blocks keeps lines of an earlier mode out, since the tests refill the same
  // sheets. Mode 0 then fills both blocks, 1 the contour alone, 2 the trim alone, and 3 puts the
  // trim move at the end of the contour block.
  sheet.ResetBlocks(true);
  // The sheet id goes into the program text, so a program saved into another sheet's folder shows
  // up in the comparison.
  const std::string tag = mfc::FormatString("S%lu", static_cast<unsigned long>(sheet.GetSheetId()));
  CBlockTextArray& contour = sheet.GetContourBlockAsWritten();
  CBlockTextArray& trim = sheet.GetTrimBlockAsWritten();
  if (mode != 2) {
    contour.Append("N0 G21 (" + tag + " contour)");
    contour.Append("N1 G01 X1.00000 Y2.00000 Z3.00000 F100.0");
  }
  if (mode == 3) contour.Append("N2 G01 X5.00000 Y6.00000 Z7.00000 F50.0 (" + tag + " trim)");
  if (mode == 0 || mode == 2) {
    trim.Append("N0 G21 (" + tag + " trim)");
    trim.Append("N1 G01 X5.00000 Y6.00000 Z7.00000 F50.0");
  }
  // Set after the reset, because AnIncompleteSheetIsNotWrittenAndFailsTheSave expects a sheet that
  // was only reset to count as not computed.
  sheet.SetProgramComplete(true);
}

class SaverTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    controller_ = std::make_unique<TestController>();
    // The configuration is one shared object, so the mode is put back to 0 here and again in
    // TearDown. A test that ends early then leaves no mode behind for the next.
    CCNCConfig::GetReference().SetGCodesGenerated(0);
  }
  void TearDown() override {
    controller_.reset();
    CCNCConfig::GetReference().SetGCodesGenerated(0);
    BatchTest::TearDown();
  }

  // Feet into the batch until it has two sheets.
  void MakeTwoSheets() {
    // The sides alternate 0, 1, 0, 1. A refused insert returns from this helper at the assertion,
    // so the loop cannot go on without making progress.
    for (int i = 0; controller_->GetSheetCount() < 2; ++i)
      ASSERT_TRUE(controller_->InsertItem(nullptr, MakeItem(ItemSpec{.side = static_cast<short>(i % 2)})));
    // The loop would also end if one insert took the count past two, which this rules out.
    ASSERT_EQ(controller_->GetSheetCount(), 2);
  }
  // The local folder of a sheet saved under the default configuration folder.
  std::string SheetFolder(const char* kind, int sheet) const {
    // The position in the batch stands in for the sheet id, so this holds while the two are equal.
    // The result ends with a separator, and callers append a file name directly.
    return kabrin::MapPath(mfc::FormatString("%sLAST_SAVED\\%s\\Batch_%d_Sheet_%d\\", CCNCConfig::kDefaultConfigFolder,
                                             kind, static_cast<int>(controller_->GetSheet(sheet)->GetBatchNumber()),
                                             sheet));
  }

  batchtest::RecordingNotifier notifier_;  // the insole-database message of every layout
  std::unique_ptr<TestController> controller_;
};

TEST_F(SaverTest, TheRootAndSheetFoldersFollowTheConfigurationFolder) {
  // Both spellings of the configuration folder must give the same root: a missing final separator
  // is added and an existing one is not doubled.
  CBatchSheetSaverNC withSeparator("c:\\zoruvavu\\data\\");
  CBatchSheetSaverNC without("c:\\zoruvavu\\data");
  EXPECT_EQ(withSeparator.GetOutputRoot(), "c:\\zoruvavu\\data\\LAST_SAVED\\");
  EXPECT_EQ(without.GetOutputRoot(), "c:\\zoruvavu\\data\\LAST_SAVED\\");

  // The third argument becomes the sheet number and the fourth the batch number of the folder
  // name: 0 and 12 give "Batch_12_Sheet_0".
  CBasePackedSheet packed(9900, 15240, 0, 12);
  CBasePackedSheet fixed(9900, 15240, 1, 12);
  EXPECT_EQ(withSeparator.MakeSheetFolder(packed, "GCode"), "c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\Batch_12_Sheet_0\\");
  EXPECT_EQ(without.MakeSheetFolder(fixed, "Paromed"), "c:\\zoruvavu\\data\\LAST_SAVED\\Paromed\\Batch_12_Sheet_1\\");
}

// Per GCODESGENERATED mode: the files of each sheet and what they hold.
TEST_F(SaverTest, EveryModeWritesItsProgramFilesAndItemListsPerSheet) {
  struct Case {
    int mode;
    std::vector<std::string> files;  // besides ItemList.txt
  };
  const Case cases[] = {
      {0, {"Contour.NC", "Trim.NC"}},
      {1, {"Contour.NC"}},
      {2, {"Contour.NC", "Trim.NC"}},  // the contour program empty
      {3, {"ContourTrim.NC"}},
  };
  // The same two sheets serve all four modes. The first save locks the batch, but the blocks are
  // refilled directly on the sheets, which needs no insert.
  MakeTwoSheets();
  for (const Case& c : cases) {
    SCOPED_TRACE("GCODESGENERATED " + std::to_string(c.mode));
    CCNCConfig::GetReference().SetGCodesGenerated(static_cast<short>(c.mode));
    for (int s = 0; s < 2; ++s) FillAsJob(*controller_->GetSheet(s), c.mode);
    // Files of the mode before would otherwise be able to spoil the folder listing, such as mode
    // 0's Trim.NC when mode 1 expects only Contour.NC.
    fs::remove_all(kabrin::MapPath("c:\\zoruvavu\\data\\LAST_SAVED\\"));
    const uint32_t batchNumber = CCNCConfig::GetReference().GetNextBatchNum();

    CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
    CString errors;
    ASSERT_TRUE(saver.SaveBatch(*controller_, errors)) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(controller_->IsLocked());
    // The number goes up once for the whole batch, not once for each of its two sheets.
    EXPECT_EQ(CCNCConfig::GetReference().GetNextBatchNum(), batchNumber + 1);

    for (int s = 0; s < 2; ++s) {
      CBasePackedSheet& sheet = *controller_->GetSheet(s);
      const std::string folder = SheetFolder("GCode", s);
      std::vector<std::string> found;
      for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
      // Directory iteration has no defined order, so the found and the expected names are both
      // sorted before they are compared.
      std::sort(found.begin(), found.end());
      std::vector<std::string> expected = c.files;
      expected.push_back("ItemList.txt");
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(found, expected) << folder;

      const std::string tag = "S" + std::to_string(s);
      // The first name of each case is the file of the contour block, which in mode 3 is
      // ContourTrim.NC.
      const std::string contour = ReadBytes(folder + c.files[0]);
      if (c.mode == 2) {
        EXPECT_EQ(contour, "");
      } else {
        // A search backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(contour.rfind("N0 G21 (" + tag + " contour)\r\nN1 ", 0), 0u) << contour;
      }
      if (c.mode == 3) {
        EXPECT_NE(contour.find("(" + tag + " trim)\r\n"), std::string::npos);
      }
      if (c.files.size() > 1) {
        EXPECT_EQ(ReadBytes(folder + "Trim.NC"), CrLf({"N0 G21 (" + tag + " trim)", "N1 G01 X5.00000 Y6.00000 Z7.00000 F50.0"}));
        // The sheet keeps the unmapped "c:\" form of the path, so it is mapped before it is
        // compared with the folder on disk.
        EXPECT_EQ(kabrin::MapPath(sheet.GetTrimFileName()), folder + "Trim.NC");
      } else {
        // Modes 1 and 3 follow modes 0 and 2 on the same sheets, so the empty name also shows that
        // the earlier trim name is gone.
        EXPECT_EQ(sheet.GetTrimFileName(), "");
      }
      EXPECT_EQ(kabrin::MapPath(sheet.GetContourFileName()), folder + c.files[0]);
    }
  }
}

TEST_F(SaverTest, TheItemListNumbersEveryTileInListOrder) {
  CBasePackedSheet sheet(9900, 15240, 3, 12);
  // Eleven tiles take the positions past 9, where the padding changes from two blanks to one.
  for (int i = 0; i < 11; ++i) {
    const std::string id = "F" + std::to_string(i);
    ASSERT_TRUE(sheet.AddTile(new CRectTile(MakeItem(ItemSpec{.side = static_cast<short>(i % 2), .footId = id.c_str()}))));
  }
  std::vector<std::string> lines{"Batch 12 Sheet 3"};
  int number = 1;
  // RetrieveNext moves the position on, so the loop header advances only the number. The head line
  // fills index 0, which makes a tile's number also its index in the expected lines.
  for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr; ++number)
    lines.push_back(mfc::FormatString("#%d%s%s", number, number < 10 ? "  " : " ",
                                      sheet.GetTiles().RetrieveNext(pos)->GetDescription().c_str()));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[1].rfind("#1  F", 0), 0u) << lines[1];
  EXPECT_EQ(lines[10].rfind("#10 F", 0), 0u) << lines[10];

  // WriteItemList joins folder and file name as they are, so the separator must be part of the
  // folder.
  const CString folder = root_.Path() + "/";
  // Text put in beforehand shows that errors is appended to and never cleared; a successful write
  // leaves it unchanged.
  CString errors = "earlier\n";
  ASSERT_TRUE(WriteItemList(sheet, folder, errors));
  EXPECT_EQ(errors, "earlier\n");
  EXPECT_EQ(ReadBytes(folder + "ItemList.txt"), CrLf(lines));
}

// A sheet the job did not complete is written nowhere and fails the save;
// the other sheets are still saved and every text is kept.
TEST_F(SaverTest, AnIncompleteSheetIsNotWrittenAndFailsTheSave) {
  MakeTwoSheets();
  FillAsJob(*controller_->GetSheet(0), 0);
  FillAsJob(*controller_->GetSheet(1), 0);
  controller_->GetSheet(0)->ResetBlocks(true);  // a job that stopped inside the sheet
  // The block is not empty, so what keeps the sheet from being saved is the missing completion
  // mark and not a lack of lines.
  controller_->GetSheet(0)->GetContourBlockAsWritten().Append("N0 G21 (partial)");

  CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors = "earlier\n";
  EXPECT_FALSE(saver.SaveBatch(*controller_, errors));
  EXPECT_EQ(errors, "earlier\n" + controller_->GetSheet(0)->GetTitle() + "program was not computed\n");
  EXPECT_FALSE(fs::exists(SheetFolder("GCode", 0)));
  EXPECT_EQ(controller_->GetSheet(0)->GetContourFileName(), "");
  // Sheet 1 comes after the failed sheet, so its file shows that the save went on past the
  // failure.
  EXPECT_TRUE(fs::exists(SheetFolder("GCode", 1) + "Trim.NC"));

  // Matrices are not a G-code program, nor G-code a matrix file.
  FillAsJob(*controller_->GetSheet(0), 0);
  // Sheet 0 is complete again and is refused only for its state. Sheet 1 below is the reverse
  // case: complete G-code handed to the matrix saver.
  controller_->GetSheet(0)->SetPIMState(CBasePackedSheet::PIM_PAROMED);
  CString nc;
  EXPECT_FALSE(CBatchSheetSaverPIM(CCNCConfig::GetConfigFolder().c_str()).SaveSheet(*controller_->GetSheet(0), nc));
  EXPECT_NE(nc.find("program was not computed"), std::string::npos);
  CString matrices;
  EXPECT_FALSE(CBatchSheetSaverParomed(CCNCConfig::GetConfigFolder().c_str()).SaveSheet(*controller_->GetSheet(1), matrices));
  EXPECT_NE(matrices.find("program was not computed"), std::string::npos);
}

TEST_F(SaverTest, AnEmptyBatchIsReportedAfterLockingAndNumbering) {
  const uint32_t next = CCNCConfig::GetReference().GetNextBatchNum();
  CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors = "earlier\n";
  EXPECT_FALSE(saver.SaveBatch(*controller_, errors));
  EXPECT_EQ(errors, "earlier\nBatch is empty\n");
  // The batch stays locked and a batch number is used up even though nothing was saved.
  EXPECT_TRUE(controller_->IsLocked());
  EXPECT_EQ(CCNCConfig::GetReference().GetNextBatchNum(), next + 1);
}

// Files that cannot be written: the text names each, the sheet fails, the
// next sheet is still saved.
TEST_F(SaverTest, FilesThatCannotBeWrittenFailTheirSheetOnly) {
  MakeTwoSheets();
  FillAsJob(*controller_->GetSheet(0), 0);
  FillAsJob(*controller_->GetSheet(1), 0);
  // Sheet 0: its folder is a plain file; sheet 1: its item list is a folder.
  const std::string folder0 = SheetFolder("GCode", 0);
  // The folder ends with a separator, so the first parent_path only drops that and the second
  // reaches the "GCode" folder. Only that level is created, which leaves the sheet folder's own
  // name free for the plain file.
  fs::create_directories(fs::path(folder0).parent_path().parent_path());
  std::ofstream(fs::path(folder0).parent_path()) << "in the way";
  // A directory of that name makes opening the list for writing fail, while the programs beside it
  // can still be written.
  fs::create_directories(SheetFolder("GCode", 1) + "ItemList.txt");

  CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors;
  EXPECT_FALSE(saver.SaveBatch(*controller_, errors));
  const CString contour0 = saver.MakeSheetFolder(*controller_->GetSheet(0), "GCode") + "Contour.NC";
  const CString list1 = saver.MakeSheetFolder(*controller_->GetSheet(1), "GCode") + "ItemList.txt";
  // Sheet 0 adds a single text: after its contour file fails, nothing is reported for its trim
  // program or its list. The paths appear in their unmapped form.
  EXPECT_EQ(errors, "Error Saving File " + contour0 + "\n" + list1 + " would not open\n");
  EXPECT_TRUE(fs::exists(SheetFolder("GCode", 1) + "Contour.NC"));
}

TEST_F(SaverTest, BlocksAreSavedAsWrittenNeverReloadedFromAnOlderFile) {
  CCNCConfig::GetReference().SetGCodesGenerated(2);
  MakeTwoSheets();
  CBasePackedSheet& sheet = *controller_->GetSheet(0);
  const std::string old = root_.Path() + "/old.NC";
  std::ofstream(old) << "N0 OLD PROGRAM\r\n";
  FillAsJob(sheet, 2);
  // Set after the filling, so that the sheet has an empty contour block and the name of an
  // existing file at the moment of the save.
  sheet.SetContourFileName(old);  // an earlier save's file; the new contour program is empty

  CBatchSheetSaverPIM saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors;
  ASSERT_TRUE(saver.SaveSheet(sheet, errors)) << errors;
  // Had the block been reloaded through its file name, "N0 OLD PROGRAM" would appear here.
  EXPECT_EQ(ReadBytes(SheetFolder("GCode", 0) + "000001.PIM"), "");
  EXPECT_NE(ReadBytes(SheetFolder("GCode", 0) + "000002.PIM").find("% 000002"), std::string::npos);
}

TEST_F(SaverTest, ThePimSaverConvertsOnceAndNamesProgramsByNumber) {
  MakeTwoSheets();
  CBasePackedSheet& sheet = *controller_->GetSheet(0);
  FillAsJob(sheet, 0);
  CBatchSheetSaverPIM saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors;
  ASSERT_TRUE(saver.SaveSheet(sheet, errors)) << errors;
  EXPECT_EQ(sheet.GetPIMState(), CBasePackedSheet::PIM_CONVERTED);
  const std::string folder = SheetFolder("GCode", 0);
  const std::string contour = ReadBytes(folder + "000001.PIM");
  const std::string trim = ReadBytes(folder + "000002.PIM");
  // The contour holds X1.00000 in millimetres, and 1 / 25.4 = 0.03937, which starts with 0.039.
  EXPECT_NE(contour.find("X0.039"), std::string::npos) << "1 mm in inches: " << contour;
  EXPECT_NE(trim.find("% 000002"), std::string::npos) << trim;
  EXPECT_TRUE(fs::exists(folder + "ItemList.txt"));

  // A second conversion would divide by 25.4 again and turn 0.039 into about 0.0015, so equal
  // bytes show that the state set by the first save is respected.
  ASSERT_TRUE(saver.SaveSheet(sheet, errors)) << errors;
  EXPECT_EQ(ReadBytes(folder + "000001.PIM"), contour) << "not converted a second time";
  EXPECT_EQ(ReadBytes(folder + "000002.PIM"), trim);

  // Merged programs: 000003 alone.
  CCNCConfig::GetReference().SetGCodesGenerated(3);
  FillAsJob(sheet, 3);
  // Removes 000001.PIM and 000002.PIM of the saves above, which would otherwise appear in the
  // listing.
  fs::remove_all(folder);
  ASSERT_TRUE(saver.SaveSheet(sheet, errors)) << errors;
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"000003.PIM", "ItemList.txt"}));

  // A program already in inches: converted without unit change, noted, saved.
  CCNCConfig::GetReference().SetGCodesGenerated(1);
  FillAsJob(sheet, 1);
  // This becomes the third contour line; its N number and its index from 0 are both 2, the number
  // in the expected text.
  sheet.GetContourBlockAsWritten().Append("N2 G20");
  errors = "earlier\n";
  // The save succeeds although a text is added, so the return value tells success and not an empty
  // errors string.
  EXPECT_TRUE(saver.SaveSheet(sheet, errors));
  EXPECT_EQ(errors, "earlier\nG20 found line 2\n");
}

TEST_F(SaverTest, TheMatrixSaverNamesTheFileFromTheFirstFoot) {
  struct Case {
    int tiles;
    const char* title;
    const char* file;
  };
  // The first case turns the blank into an underscore and keeps the side L for one tile. The
  // second holds two tiles, so L becomes B. In the third, "../../" becomes four underscores, which
  // leaves no separator that could lead out of the sheet folder.
  const Case cases[] = {
      {1, "# Lee-Ann Marie-20090307140509-L", "Lee-Ann_Marie-20090307140509-L.mat"},
      {2, "# Lee-Ann-20090307140509-L", "Lee-Ann-20090307140509-B.mat"},
      {1, "# ../../evil-x-20090307140509-R", "____evil-x-20090307140509-R.mat"},
  };
  CBatchSheetSaverParomed saver(CCNCConfig::GetConfigFolder().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CBasePackedSheet sheet(9900, 15240, 0, 7);
    for (int i = 0; i < c.tiles; ++i) sheet.AddTile(new CRectTile(MakeItem({})));
    // Lays the block out as the saver reads it, with the format line at index 0 and the title at
    // index 1. The state and the completion mark are both needed to pass its check.
    sheet.ResetBlocks(true);
    sheet.GetContourBlockAsWritten().Append("# Paromed Text Matrix File Format Version 1.0");
    sheet.GetContourBlockAsWritten().Append(c.title);
    sheet.SetPIMState(CBasePackedSheet::PIM_PAROMED);
    sheet.SetProgramComplete(true);
    CString errors;
    ASSERT_TRUE(saver.SaveSheet(sheet, errors)) << errors;
    const std::string folder = kabrin::MapPath("c:\\zoruvavu\\data\\LAST_SAVED\\Paromed\\Batch_7_Sheet_0\\");
    EXPECT_EQ(kabrin::MapPath(sheet.GetContourFileName()), folder + c.file);
    // Only the file name is adapted; the title line inside the file keeps its blanks, slashes and
    // side letter.
    EXPECT_EQ(ReadBytes(folder + c.file), CrLf({"# Paromed Text Matrix File Format Version 1.0", c.title}));
    EXPECT_FALSE(fs::exists(folder + "ItemList.txt"));
    // Every case saves into the same Batch_7_Sheet_0 folder, so it is emptied for the next one.
    fs::remove_all(folder);
  }
}

}  // namespace
