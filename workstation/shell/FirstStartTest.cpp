// The workstation started for the first time on a data root: the start-up
// gives the root the default insole database, so the batch has its insole
// types and nothing is reported, at the start or at a later rebuild. A root
// whose insole database is damaged keeps it and is told so.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/batch/BatchedSheetsController.h"
#include "kabrin/PathMap.h"
#include "morvell/ScaleFactorTable.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/TessaranApp.h"

namespace {

const std::string kInsoleDatabase = "c:\\zoruvavu\\data\\BoundaryMap";
const char* const kDamaged = "these bytes are no record file";

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts the workstation as "bash scripts/run" does.
CMainFrame* Start(CTessaranApp& app) {
  const char* argv[] = {"tessaran", "-localdb"};
  if (!app.InitInstance(2, argv)) return nullptr;
  CMainFrame* frame = app.GetMainFrame();
  if (frame != nullptr) frame->resize(1280, 1024);
  testsupport::RunEventsFor(200);
  return frame;
}

TEST(FirstStart, AFreshDataRootStartsWithTheDefaultInsoleDatabaseAndNoMessage) {
  testsupport::TempDataRoot root;
  testsupport::MessageBoxScript messages;
  CTessaranApp app;
  CMainFrame* frame = Start(app);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
  EXPECT_TRUE(std::filesystem::exists(kabrin::MapPath(kInsoleDatabase + ".dtd")));
  EXPECT_TRUE(CScaleFactorTable::GetRef().UseDatabase());
  // The batch found its precise types in it.
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  EXPECT_EQ(table.GetLookup(CBatchedSheetsController::GetAltMaleOrthoType())->topName, "PRECISE_MALE_TOP");
  EXPECT_EQ(table.GetLookup(CBatchedSheetsController::GetAltFemaleOrthoType())->topName, "PRECISE_FEMALE_TOP");
  testsupport::SaveImage(frame->grab().toImage(), "shell_first_start");

  // An option form's Apply rebuilds the batch: still nothing to report.
  CBatchedSheetsController::GetReference().ConfigurationChanged();
  EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
}

TEST(FirstStart, ADamagedInsoleDatabaseIsKeptAndReportedAtTheStartAndAtARebuild) {
  testsupport::TempDataRoot root;
  std::filesystem::create_directories(kabrin::MapPath("c:\\zoruvavu\\data\\"));
  for (const char* extension : {".dtd", ".ixd"}) {
    std::ofstream(kabrin::MapPath(kInsoleDatabase + extension), std::ios::binary) << kDamaged;
  }
  testsupport::MessageBoxScript messages;
  CTessaranApp app;
  CMainFrame* frame = Start(app);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "c:\\zoruvavu\\data\\ did not contain a valid insole database");
  EXPECT_EQ(messages.Shown()[0].caption, "Setup Error");
  EXPECT_EQ(messages.Shown()[0].style, static_cast<UINT>(MB_ICONSTOP));

  CBatchedSheetsController::GetReference().ConfigurationChanged();
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[1].caption, "Setup Error");
  for (const char* extension : {".dtd", ".ixd"}) {
    EXPECT_EQ(Bytes(kabrin::MapPath(kInsoleDatabase + extension)), kDamaged) << extension;
  }
}

}  // namespace
