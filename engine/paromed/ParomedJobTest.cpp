// The text-matrix job on its worker: the matrices of every tile in the
// sheet's order, the sheets' state after a complete run, a run cancelled
// between tiles leaving the sheets as they were, and the matrix files the
// saver makes of a run.
#include "engine/paromed/ParomedJob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/PackedSheet.h"
#include "engine/jobs/JobTestFixture.h"
#include "engine/save/BatchSheetSaverParomed.h"
#include "kabrin/PathMap.h"

namespace {

using jobtest::FootSpec;
using jobtest::MakeFootItem;

constexpr int32_t kScanDate = 1236434709;  // 7 March 2009 14:05:09 UTC
constexpr char kFormatLine[] = "# Paromed Text Matrix File Format Version 1.0";

void RunToEnd(CProgressTask& job) {
  job.Start();
  while (!job.IsFinished()) std::this_thread::yield();
}

// The ID lines of the matrices in the block, in order.
std::vector<std::string> MatrixIds(const CBlockTextArray& block) {
  std::vector<std::string> ids;
  for (int i = 0; i < block.GetSize(); ++i) {
    if (std::string(block.GetAt(i)) == kFormatLine && i + 2 < block.GetSize()) ids.emplace_back(block.GetAt(i + 2));
  }
  return ids;
}

class ParomedJobTest : public batchtest::BatchTest {
 protected:
  // A sheet of feet F1..Fn (the customer ids C1..Cn) scanned at kScanDate.
  CBasePackedSheet* AddSheet(int feet, uint32_t number) {
    auto* sheet = new CBasePackedSheet(9900, 15240, number, 12);
    for (int i = 1; i <= feet; ++i) {
      const std::string foot = "F" + std::to_string(number) + std::to_string(i);
      const std::string customer = "C" + std::to_string(i);
      CFootCustomerStruct* item =
          MakeFootItem(FootSpec{foot.c_str(), static_cast<short>(i % 2), 9, i, customer.c_str()});
      item->GetFoot()->SetDate(kScanDate);
      sheet->AddTile(new CRectTile(item));
    }
    sheets_.Add(sheet);
    return sheet;
  }
  // The customer ids of the sheet's tiles in list order.
  static std::vector<std::string> IdsInListOrder(CBasePackedSheet& sheet) {
    std::vector<std::string> ids;
    for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr;)
      ids.push_back("ID = " + sheet.GetTiles().RetrieveNext(pos)->GetCustomerID());
    return ids;
  }

  CBasePackedSheetArray sheets_{true};
};

TEST_F(ParomedJobTest, EveryTileGetsItsMatrixInListOrderWhenTheRunCompletes) {
  CBasePackedSheet& first = *AddSheet(3, 0);
  CBasePackedSheet& second = *AddSheet(1, 1);
  first.SetContourFileName("c:\\old\\file.mat");
  CMultiSheetParomedTask job(&sheets_);
  CString title;
  job.GetTitle(title);
  EXPECT_EQ(title, "Batch 12  Total Elements 4");

  RunToEnd(job);
  ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
  for (CBasePackedSheet* sheet : {&first, &second}) {
    EXPECT_EQ(MatrixIds(sheet->GetContourBlockAsWritten()), IdsInListOrder(*sheet));
    EXPECT_EQ(sheet->GetPIMState(), CBasePackedSheet::PIM_PAROMED);
    EXPECT_TRUE(sheet->IsProgramComplete());
    EXPECT_EQ(sheet->GetContourFileName(), "");
    EXPECT_EQ(sheet->GetTrimBlockAsWritten().GetSize(), 0);
  }
  EXPECT_EQ(MatrixIds(first.GetContourBlockAsWritten()).size(), 3u);
}

// The job cancels itself as it reaches the second tile of the first sheet.
class CancellingParomedTask : public CMultiSheetParomedTask {
 public:
  using CMultiSheetParomedTask::CMultiSheetParomedTask;
  void SetProgressIndex(int index) override {
    CMultiSheetParomedTask::SetProgressIndex(index);
    if (index == 1) Cancel();
  }
};

TEST_F(ParomedJobTest, ACancelledRunLeavesEverySheetAsItWas) {
  CBasePackedSheet& first = *AddSheet(3, 0);
  AddSheet(2, 1);
  first.ResetBlocks(true);
  first.GetContourBlockAsWritten().Append("N0 G21 (earlier program)");
  first.SetProgramComplete(true);
  first.SetTrimFileName("c:\\old\\Trim.NC");

  CancellingParomedTask job(&sheets_);
  RunToEnd(job);
  EXPECT_FALSE(job.IsDone());
  for (int s = 0; s < sheets_.GetSize(); ++s) {
    CBasePackedSheet& sheet = *sheets_.GetAt(s);
    EXPECT_EQ(sheet.GetPIMState(), CBasePackedSheet::PIM_GCODE) << s;
    EXPECT_EQ(sheet.IsProgramComplete(), s == 0) << s;
    EXPECT_EQ(sheet.GetContourBlockAsWritten().GetSize(), s == 0 ? 1 : 0) << s;
  }
  EXPECT_EQ(first.GetTrimFileName(), "c:\\old\\Trim.NC");

  // The next complete run replaces the earlier program.
  CMultiSheetParomedTask again(&sheets_);
  RunToEnd(again);
  ASSERT_TRUE(again.IsDone());
  EXPECT_EQ(MatrixIds(first.GetContourBlockAsWritten()), IdsInListOrder(first));
}

TEST_F(ParomedJobTest, TheSavedMatrixFileHoldsTheWholeHeaderOfEachFoot) {
  CBasePackedSheet& sheet = *AddSheet(2, 0);
  CMultiSheetParomedTask job(&sheets_);
  RunToEnd(job);
  ASSERT_TRUE(job.IsDone()) << job.GetErrorText();

  CBatchSheetSaverParomed saver(CCNCConfig::kDefaultConfigFolder);
  CString errors;
  ASSERT_TRUE(saver.SaveSheet(sheet, errors)) << errors;
  const std::string path = kabrin::MapPath(sheet.GetContourFileName());
  EXPECT_EQ(std::filesystem::path(path).filename(), "Lee-Ann-20090307140509-B.mat");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  POSITION pos = sheet.GetTiles().HeadPosition();
  const CBaseRectTile* head = sheet.GetTiles().RetrieveNext(pos);
  const std::string side = head->GetFoot()->GetWhichFoot() != 0 ? "R" : "L";
  const std::string expected = std::string(kFormatLine) + "\r\n# Lee-Ann-20090307140509-" + side + "\r\nID = " +
                               head->GetCustomerID() + "\r\nFOOTSIDE = " + side +
                               "\r\nSIDE = TOP\r\nDATE = 20090307\r\nTIME = 140509\r\nCOMMENT = \r\n"
                               "FIRSTNAME = Ann\r\nLASTNAME = Lee\r\nGENDER = male\r\nCOMPANY = VELKU\r\nWORKER = \r\n"
                               "SCALE_X = 1.0\r\nSCALE_Y = 1.0\r\nSCALE_Z = 1.0\r\n"
                               "OFFSET_X = 0.0\r\nOFFSET_Y = 0.0\r\nOFFSET_Z = 0.0\r\nROWS = ";
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
  EXPECT_NE(bytes.find("\r\nMARKTYPE = -1.0\r\n"), std::string::npos);
  // The second foot's matrix follows the first in the same file.
  EXPECT_NE(bytes.find(std::string("\r\n") + kFormatLine + "\r\n", 1), std::string::npos);
}

}  // namespace
