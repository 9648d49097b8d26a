// The sheet G-code job with its items computed on several threads: the
// programs are byte for byte those of one thread (every program mode, every
// pass direction, heel counters, positives, alternate orthotics and skip
// tiles over several sheets), and an item that cannot be milled fails the
// run with the first such item's text, leaving the sheets as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/batch/RectTile.h"
#include "engine/jobs/JobTestFixture.h"
#include "engine/jobs/SheetGCodeJob.h"
#include "recorddb/Customer.h"

namespace {

using jobtest::MakeFootItem;
using jobtest::RunToEnd;
using jobtest::Texts;

// An item whose customer has no foot record.
CFootCustomerStruct* ItemWithoutFoot(const char* customerId) {
  db_Client client{};
  std::strncpy(client.ID, customerId, sizeof client.ID - 1);
  std::strncpy(client.FirstName, "Ann", sizeof client.FirstName - 1);
  std::strncpy(client.LastName, "Lee", sizeof client.LastName - 1);
  return new CFootCustomerStruct(new CCustomer(client), nullptr);
}

class SheetGCodeJobThreadsTest : public jobtest::SheetJobTest {
 protected:
  void TearDown() override {
    CBaseRectTile::SetDefaultPositive(false);
    SheetJobTest::TearDown();
  }
  // Every program of every sheet after a run on the given threads.
  std::vector<std::vector<std::string>> Programs(int threads) {
    CMultiSheetGCodeTask job(&sheets_);
    job.SetTileThreads(threads);
    RunToEnd(job);
    EXPECT_TRUE(job.IsDone()) << job.GetErrorText();
    std::vector<std::vector<std::string>> programs;
    for (int i = 0; i < sheets_.GetSize(); ++i) {
      programs.push_back(Texts(sheets_.GetAt(i)->GetContourBlock()));
      programs.push_back(Texts(sheets_.GetAt(i)->GetTrimBlock()));
    }
    return programs;
  }
};

TEST_F(SheetGCodeJobThreadsTest, ProgramsAreTheBytesOfOneThreadInEveryModeAndDirection) {
  CBasePackedSheet& first = Sheet();
  Place(first, new CRectTile(MakeFootItem({"L5", 0, 5, 2})), 2000, 1000);
  Place(first, new CRectTile(MakeFootItem({"R6", 1, 6, 1})), 5000, 1000);
  Place(first, new CSkipRectTile(0), 8000, 0);
  CRectTile* alternate = Place(first, new CRectTile(MakeFootItem({"ALT", 0, 7, 3})), 2000, 8000);
  alternate->SetAltOrtho(true);
  CBaseRectTile::SetDefaultPositive(true);
  Place(first, new CRectTile(MakeFootItem({"POS", 1, 5, 2})), 5000, 8000);
  CBaseRectTile::SetDefaultPositive(false);
  CBasePackedSheet& second = Sheet();
  Place(second, new CRectTile(MakeFootItem({"L9", 0, 9, 1})), 2000, 1000);
  Place(second, new CRectTile(MakeFootItem({"R9", 1, 9, 1})), 5000, 1000);

  const struct {
    short mode;       // GCODESGENERATED
    short direction;  // PASS_DIRECTION
    float clip;       // PCNTCLIPHLCNT: below 1 the negatives are heel counters
  } cases[] = {{0, 0, 1.0f}, {0, 1, 1.0f}, {0, 2, 1.0f}, {1, 2, 0.4f}, {2, 1, 0.4f}, {3, 2, 1.0f}, {3, 0, 0.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", direction " << c.direction << ", clip " << c.clip);
    CCNCConfig& config = CCNCConfig::GetReference();
    config.SetGCodesGenerated(c.mode);
    config.SetPassDirection(c.direction);
    config.SetPcntClipHlCnt(c.clip);
    const std::vector<std::vector<std::string>> reference = Programs(1);
    std::size_t lines = 0;
    for (const auto& program : reference) lines += program.size();
    EXPECT_GT(lines, 100u);
    EXPECT_EQ(Programs(4), reference);
    if (c.mode == 0 && c.direction == 0) {
      EXPECT_EQ(Programs(16), reference) << "more threads than items";
    }
  }
}

TEST_F(SheetGCodeJobThreadsTest, TheFirstItemThatCannotBeMilledFailsTheRunAndTheSheetsStay) {
  CCNCConfig::GetReference().SetGCodesGenerated(2);
  CBasePackedSheet& sheet = Sheet();
  Place(sheet, new CRectTile(MakeFootItem({"A", 0, 5, 2})), 2000, 1000);
  Place(sheet, new CRectTile(ItemWithoutFoot("FIRST")), 5000, 2000);
  Place(sheet, new CRectTile(MakeFootItem({"B", 1, 5, 1})), 8000, 3000);
  Place(sheet, new CRectTile(ItemWithoutFoot("LATER")), 2000, 9000);
  sheet.GetTrimBlock().Append("OLD TRIM");
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    CMultiSheetGCodeTask job(&sheets_);
    job.SetTileThreads(threads);
    RunToEnd(job);
    EXPECT_FALSE(job.IsDone());
    EXPECT_EQ(job.GetErrorText(), "FIRST  Lee, Ann: an item without a foot record cannot be milled");
    EXPECT_EQ(Texts(sheet.GetTrimBlock()), std::vector<std::string>{"OLD TRIM"});
    EXPECT_FALSE(sheet.IsProgramComplete());
  }
}

}  // namespace
