// Save Batch end to end: customers and feet stored in a local client
// database are found, sent into the batch, turned into programs by the
// multi-sheet job on its worker and saved; the saved folders, programs and
// item lists are read back. One saved batch at the default settings is kept
// below <build>/samples/save-batch/. Customers of a transfer file whose
// texts would end a comment or a line go the same road.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/jobs/JobTestFixture.h"
#include "engine/jobs/SheetGCodeJob.h"
#include "engine/nctext/SmartMapStringToLongArray.h"
#include "engine/paromed/ParomedJob.h"
#include "engine/save/BatchSheetSaverParomed.h"
#include "engine/save/BatchSheetSaverNC.h"
#include "kabrin/PathMap.h"
#include "kabrin/Time32.h"
#include "mfc/StringFormat.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/FootDateNumber.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/services/DbConverter.h"
#include "workstation/services/LocalDatabaseProxy.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kScanDate = 1236434709;  // 7 March 2009 14:05:09 UTC
constexpr char kLastSaved[] = "c:\\zoruvavu\\data\\LAST_SAVED\\";

class TestController : public CBatchedSheetsController {
 public:
  TestController() = default;
};

// Starts the job and waits until its worker has ended.
void RunToEnd(CProgressTask& job) {
  job.Start();
  while (!job.IsFinished()) std::this_thread::yield();
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file written with CR LF line ends; a line end of any other
// form fails the test.
std::vector<std::string> CrLfLines(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << path << ": the last line has no CR LF";
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << path << ": a bare line end";
    start = end + 2;
  }
  return lines;
}

// Every file below the folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
  return files;
}

// A program file as a machine reads it: numbered from N0 without gaps,
// every feed move with a feed (on the line or before it), every Z within the
// machine's limits and every X and Y on the sheet.
void CheckProgramFile(const fs::path& path, const CBasePackedSheet& sheet) {
  SCOPED_TRACE(path.string());
  const CCNCConfig& config = CCNCConfig::GetReference();
  const double minZ = config.GetMinimumZ() - 1e-4;
  const double maxZ = config.GetMaximumZ() + 1e-4;
  const double minX = config.GetXZero() - 1e-4;
  const double minY = config.GetYZero() - 1e-4;
  const double maxX = config.GetXZero() + sheet.GetWidth() / 10.0 + 1e-4;
  const double maxY = config.GetYZero() + sheet.GetLength() / 10.0 + 1e-4;
  const std::vector<std::string> lines = CrLfLines(path);
  ASSERT_FALSE(lines.empty());
  bool feedSet = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const jobtest::NcLine line = jobtest::ReadLine(lines[i]);
    ASSERT_TRUE(line.numbered) << lines[i];
    ASSERT_EQ(line.number, i) << lines[i];
    if (line.f) feedSet = true;
    if (line.code == "G1" || line.code == "G01") {
      EXPECT_TRUE(feedSet) << "a feed move before any feed: " << lines[i];
    }
    if (line.z) {
      EXPECT_GE(*line.z, minZ) << lines[i];
      EXPECT_LE(*line.z, maxZ) << lines[i];
    }
    if (line.x) {
      EXPECT_GE(*line.x, minX) << lines[i];
      EXPECT_LE(*line.x, maxX) << lines[i];
    }
    if (line.y) {
      EXPECT_GE(*line.y, minY) << lines[i];
      EXPECT_LE(*line.y, maxY) << lines[i];
    }
  }
}

class SaveBatchRoadTest : public jobtest::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    auto* db = new CClientDatabase(root_.Folder("clientdb").c_str(), "Zerud", new CBaseBufferer());
    ASSERT_EQ(db->GetError(), 0);
    proxy_ = std::make_unique<CLocalDatabaseProxy>(db);
    controller_ = std::make_unique<TestController>();
  }
  void TearDown() override {
    controller_.reset();
    proxy_.reset();
    std::setlocale(LC_ALL, "C");
    JobTest::TearDown();
  }

  // Customers C01.. of the given numbers of feet (left and right in turn,
  // sizes 5 to 9, each scan of its own), stored in the database.
  void StoreCustomers(const std::vector<int>& feetPerCustomer) {
    for (int feet : feetPerCustomer) StoreCustomer(feet);
  }
  // The next customer with its feet; its id.
  std::string StoreCustomer(int feet) {
    static const char* const kFirst[] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo", "Kit", "Lu"};
    CClientDatabase& db = *proxy_->GetLocalDatabase();
    const std::size_t c = ids_.size();
    const std::string id = mfc::FormatString("C%02d", static_cast<int>(c + 1));
    db_Client client{};
    std::strncpy(client.ID, id.c_str(), sizeof client.ID - 1);
    std::strncpy(client.LastName, "Lee", sizeof client.LastName - 1);
    std::strncpy(client.FirstName, kFirst[c % std::size(kFirst)], sizeof client.FirstName - 1);
    CCustomer customer(client);
    EXPECT_EQ(db.InsertCustomer(customer), 0);
    ids_.push_back(id);
    for (int f = 0; f < feet; ++f, ++variant_) {
      std::unique_ptr<CFoot> foot = testsupport::StoredFoot(
          testsupport::SyntheticScan(static_cast<short>(f % 2), static_cast<short>(5 + variant_ % 5), variant_));
      foot->SetIDString(id.c_str());
      foot->SetDate(kScanDate + variant_);
      CFootDateNumber date(foot->GetDate(), kScanDate + variant_, id.c_str(), 0);
      EXPECT_EQ(db.InsertFoot(*foot, date), 0);
    }
    return id;
  }

  // Every foot of the customers into the batch, as the record search sends
  // a selection (all stored customers when none are named).
  void SendAllToBatch(std::vector<std::string> ids = {}) {
    if (ids.empty()) ids = ids_;
    CSmartMapStringToLongArray selection;
    for (const std::string& id : ids) {
      std::unique_ptr<CCustomer> customer(proxy_->RetrieveCustomerWithFeet(id, nullptr));
      ASSERT_NE(customer, nullptr) << id;
      auto* numbers = new CLongArray;
      CSmartByteRecordList& feet = *customer->GetComponentList();
      for (POSITION pos = feet.GetHeadPosition(); pos != nullptr;) {
        auto* foot = dynamic_cast<CFoot*>(feet.GetNext(pos));
        if (foot != nullptr) numbers->push_back(foot->GetRemoteFootNumber());
      }
      selection.Insert(id.c_str(), numbers);
    }
    CSmartFootCustomerStructList items(true);
    proxy_->BuildFootCustomerList(selection, items, nullptr);
    ASSERT_FALSE(items.IsEmpty());
    ASSERT_TRUE(controller_->InsertItems(nullptr, &items));
  }

  // The multi-sheet job over the batch's sheets, on its worker, to its end.
  void RunJob() {
    CBasePackedSheetArray sheets(false);
    controller_->GetSheets(sheets);
    CMultiSheetGCodeTask job(&sheets);
    RunToEnd(job);
    ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
  }

  // Saves with the saver; true and no error text expected.
  void Save(CBatchSheetSaver& saver) {
    const uint32_t next = CCNCConfig::GetReference().GetNextBatchNum();
    CString errors;
    EXPECT_TRUE(saver.SaveBatch(*controller_, errors)) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(controller_->IsLocked());
    EXPECT_EQ(CCNCConfig::GetReference().GetNextBatchNum(), next + 1);
  }

  // Saves into a fresh LAST_SAVED folder; every file below it, by its path
  // relative to that folder, with its bytes.
  std::map<std::string, std::string> SaveFresh(CBatchSheetSaver& saver) {
    const fs::path lastSaved = kabrin::MapPath(kLastSaved);
    fs::remove_all(lastSaved);
    Save(saver);
    return FilesBelow(lastSaved);
  }

  fs::path SheetFolder(int sheet) const {
    const CBasePackedSheet& s = *controller_->GetSheet(sheet);
    return kabrin::MapPath(mfc::FormatString("%sGCode\\Batch_%d_Sheet_%lu\\", kLastSaved,
                                             static_cast<int>(s.GetBatchNumber()),
                                             static_cast<unsigned long>(s.GetSheetId())));
  }

  // The item list of the sheet: its head and one line per tile in list order.
  void CheckItemList(int index) {
    const CBasePackedSheet& sheet = *controller_->GetSheet(index);
    const std::vector<std::string> lines = CrLfLines(SheetFolder(index) / "ItemList.txt");
    ASSERT_EQ(static_cast<int>(lines.size()), sheet.GetTileCount() + 1);
    EXPECT_EQ(lines[0], mfc::FormatString("Batch %d Sheet %lu", static_cast<int>(sheet.GetBatchNumber()),
                                          static_cast<unsigned long>(sheet.GetSheetId())));
    int number = 1;
    for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr; ++number) {
      const std::string description = sheet.GetTiles().RetrieveNext(pos)->GetDescription();
      EXPECT_EQ(lines[number], (number < 10 ? "#" + std::to_string(number) + "  " : "#" + std::to_string(number) + " ") +
                                   description);
    }
  }

  batchtest::RecordingNotifier notifier_;  // the insole-database message of every layout
  std::unique_ptr<CLocalDatabaseProxy> proxy_;
  std::unique_ptr<TestController> controller_;
  std::vector<std::string> ids_;
  int variant_ = 0;
};

// Sorted names of the files in a folder.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

fs::path SamplesFolder(const char* name = "save-batch") {
  const char* build = std::getenv("ZV_TEST_BUILD_DIR");
  return (build != nullptr ? fs::path(build) : fs::temp_directory_path()) / "samples" / name;
}

// The files of a mode that makes one of the two programs (1 or 2): each is
// the file of that name mode 0 wrote, or empty (the program not made).
void ExpectFilesOfMode0(const std::map<std::string, std::string>& files,
                        const std::map<std::string, std::string>& mode0) {
  for (const auto& [name, bytes] : files) {
    const auto found = mode0.find(name);
    EXPECT_TRUE(bytes.empty() || (found != mode0.end() && found->second == bytes)) << name << " differs from mode 0's";
  }
}

// Per GCODESGENERATED mode, one job run over two sheets of stored feet, then
// the NC saver and the PIM saver over the same programs; modes 1 and 2 give
// the files of mode 0 they make. Mode 0 (the default) and mode 3 are kept as
// samples; mode 0 is then made and saved again under a decimal-comma locale
// and must give the same bytes.
TEST_F(SaveBatchRoadTest, EveryProgramModeSavesTwoSheetsOfStoredFeet) {
  // Customers of four feet each until the batch needs a second sheet.
  while (controller_->GetSheetCount() < 2 && ids_.size() < 40) SendAllToBatch({StoreCustomer(4)});
  ASSERT_EQ(controller_->GetSheetCount(), 2);
  ASSERT_GE(controller_->GetSheet(0)->GetTileCount(), 10) << "the item list's two-digit positions";
  const fs::path lastSaved = kabrin::MapPath(kLastSaved);
  const fs::path samples = SamplesFolder();
  fs::remove_all(samples);
  fs::create_directories(samples);

  struct Case {
    short mode;
    std::vector<std::string> nc, pim;  // besides ItemList.txt
    const char* sample;                // none: not kept
  };
  const Case cases[] = {
      {0, {"Contour.NC", "Trim.NC"}, {"000001.PIM", "000002.PIM"}, ""},
      {1, {"Contour.NC"}, {"000001.PIM"}, nullptr},
      {2, {"Contour.NC", "Trim.NC"}, {"000001.PIM", "000002.PIM"}, nullptr},
      {3, {"ContourTrim.NC"}, {"000003.PIM"}, "-ContourTrim"},
  };
  std::map<std::string, std::string> defaultFiles, defaultPimFiles;
  for (const Case& c : cases) {
    SCOPED_TRACE("GCODESGENERATED " + std::to_string(c.mode));
    CCNCConfig::GetReference().SetGCodesGenerated(c.mode);
    RunJob();
    fs::remove_all(lastSaved);
    CBatchSheetSaverNC nc(CCNCConfig::GetConfigFolder().c_str());
    Save(nc);
    for (int s = 0; s < 2; ++s) {
      std::vector<std::string> expected = c.nc;
      expected.push_back("ItemList.txt");
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(FileNames(SheetFolder(s)), expected) << s;
      for (const std::string& program : c.nc) {
        if (c.mode == 2 && program == "Contour.NC") {
          EXPECT_EQ(ReadBytes(SheetFolder(s) / program), "") << "the contour program is not made";
        } else {
          CheckProgramFile(SheetFolder(s) / program, *controller_->GetSheet(s));
        }
      }
      CheckItemList(s);
    }
    if (c.mode == 0) defaultFiles = FilesBelow(lastSaved);
    if (c.mode == 1 || c.mode == 2) ExpectFilesOfMode0(FilesBelow(lastSaved), defaultFiles);
    if (c.sample != nullptr) fs::copy(lastSaved / "GCode", samples / ("GCode" + std::string(c.sample)), fs::copy_options::recursive);

    fs::remove_all(lastSaved);
    CBatchSheetSaverPIM pim(CCNCConfig::GetConfigFolder().c_str());
    Save(pim);
    for (int s = 0; s < 2; ++s) {
      std::vector<std::string> expected = c.pim;
      expected.push_back("ItemList.txt");
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(FileNames(SheetFolder(s)), expected) << s;
      for (const std::string& program : c.pim) {
        const std::string text = ReadBytes(SheetFolder(s) / program);
        if (c.mode == 2 && program == "000001.PIM") {
          EXPECT_EQ(text, "");
        } else {
          EXPECT_EQ(text.rfind("% " + program.substr(0, 6) + ",MX,", 0), 0u) << program;
        }
      }
    }
    if (c.mode == 0) defaultPimFiles = FilesBelow(lastSaved);
    if (c.mode == 1 || c.mode == 2) ExpectFilesOfMode0(FilesBelow(lastSaved), defaultPimFiles);
    if (c.sample != nullptr) fs::copy(lastSaved / "GCode", samples / ("PIM" + std::string(c.sample)), fs::copy_options::recursive);
  }

  CCNCConfig::GetReference().SetGCodesGenerated(0);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing (scripts/install-deps)";
  RunJob();
  fs::remove_all(lastSaved);
  CBatchSheetSaverNC nc(CCNCConfig::GetConfigFolder().c_str());
  Save(nc);
  std::setlocale(LC_ALL, "C");
  const std::map<std::string, std::string> commaFiles = FilesBelow(lastSaved);
  ASSERT_EQ(commaFiles.size(), defaultFiles.size());
  for (const auto& [name, bytes] : defaultFiles) EXPECT_TRUE(commaFiles.at(name) == bytes) << name << " differs";
}

// ---- golden files

// Set to 1 by scripts/regenerate-golden while the golden files are made
// again: the test then writes the files and compares nothing.
bool RegeneratingGolden() {
  const char* value = std::getenv("ZV_REGENERATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

// Where two texts first differ: the line number (from 1) and both lines,
// shown without their CR LF ends (a difference in the ends alone is named).
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  const auto lineAt = [](const std::string& text, std::size_t start) {
    if (start >= text.size()) return std::string();
    return text.substr(start, std::min(text.find('\n', start), text.size()) - start);
  };
  const auto shown = [](std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  std::size_t start = 0;
  for (int number = 1;; ++number) {
    const std::string want = lineAt(expected, start), got = lineAt(actual, start);
    if (want != got || start + want.size() >= expected.size() || start + got.size() >= actual.size()) {
      return "line " + std::to_string(number) + (shown(want) == shown(got) ? " (its line end)" : "") +
             ":\n  golden: " + shown(want) + "\n  saved:  " + shown(got);
    }
    start += want.size() + 1;
  }
}

// The names in `names` that `other` does not hold, joined by blanks.
std::string NamesNotIn(const std::map<std::string, std::string>& names, const std::map<std::string, std::string>& other) {
  std::string missing;
  for (const auto& entry : names)
    if (other.count(entry.first) == 0) missing += " " + entry.first;
  return missing;
}

// Every program kind of a small saved batch, byte for byte against the
// golden files kept in engine/save/golden/: three stored feet on two sheets
// made small for them, every other setting at its default. GCODESGENERATED
// 0 gives "GCode" (Contour.NC, Trim.NC) and "PIM" (000001.PIM, 000002.PIM),
// 3 gives "GCode-ContourTrim" (ContourTrim.NC) and "PIM-ContourTrim"
// (000003.PIM), each sheet with its item list (modes 1 and 2 write files
// of mode 0, which the test above compares).
// The saved files are left in <build>/samples/save-batch-golden/;
// scripts/regenerate-golden makes them the golden files when a change is
// meant, and the commit shows the difference.
TEST_F(SaveBatchRoadTest, EveryProgramKindMatchesTheGoldenFiles) {
  CCNCConfig::GetReference().SetSheetWidth(260.0f);
  CCNCConfig::GetReference().SetSheetLength(200.0f);
  controller_ = std::make_unique<TestController>();
  StoreCustomers({2, 1});
  SendAllToBatch();
  ASSERT_EQ(controller_->GetSheetCount(), 2);
  ASSERT_EQ(controller_->GetSheet(0)->GetTileCount(), 2);

  // The saved files by their path below the golden folder.
  std::map<std::string, std::string> saved;
  const auto keep = [&saved](const std::map<std::string, std::string>& files, const std::string& kind) {
    const std::string written = "GCode";  // both savers' folder
    for (const auto& [name, bytes] : files) {
      ASSERT_EQ(name.rfind(written + "/", 0), 0u) << name;
      saved[kind + name.substr(written.size())] = bytes;
    }
  };
  CBatchSheetSaverNC nc(CCNCConfig::GetConfigFolder().c_str());
  CBatchSheetSaverPIM pim(CCNCConfig::GetConfigFolder().c_str());
  for (const auto& [mode, suffix] : {std::pair<short, std::string>{0, ""}, {3, "-ContourTrim"}}) {
    CCNCConfig::GetReference().SetGCodesGenerated(mode);
    RunJob();
    keep(SaveFresh(nc), "GCode" + suffix);
    keep(SaveFresh(pim), "PIM" + suffix);
  }

  const fs::path samples = SamplesFolder("save-batch-golden");
  fs::remove_all(samples);
  for (const auto& [name, bytes] : saved) {
    fs::create_directories((samples / name).parent_path());
    std::ofstream(samples / name, std::ios::binary) << bytes;
  }
  if (RegeneratingGolden()) return;
  const std::map<std::string, std::string> golden = FilesBelow(ZV_GOLDEN_DIR);
  EXPECT_EQ(NamesNotIn(saved, golden), "") << "saved files without a golden file (scripts/regenerate-golden)";
  EXPECT_EQ(NamesNotIn(golden, saved), "") << "golden files the save did not write";
  for (const auto& [name, bytes] : saved) {
    const auto found = golden.find(name);
    if (found != golden.end() && found->second != bytes) {
      ADD_FAILURE() << name << " differs from its golden file at " << FirstDifference(found->second, bytes)
                    << "\n(a change meant: scripts/regenerate-golden, and review the difference in the commit)";
    }
  }
}

// A run that does not complete (cancelled between two tiles, or failed on a
// mill that cannot be set up) leaves the batch as it was: the save writes
// no file and reports the sheets that have no program.
class CancellingGCodeTask : public CMultiSheetGCodeTask {
 public:
  using CMultiSheetGCodeTask::CMultiSheetGCodeTask;
  void SetProgressIndex(int index) override {
    CMultiSheetGCodeTask::SetProgressIndex(index);
    if (index == 2) Cancel();
  }
};

TEST_F(SaveBatchRoadTest, AnIncompleteRunSavesNothing) {
  StoreCustomers({2, 2});
  SendAllToBatch();
  ASSERT_EQ(controller_->GetSheetCount(), 1);
  CBasePackedSheetArray sheets(false);
  controller_->GetSheets(sheets);
  {
    CancellingGCodeTask job(&sheets);
    RunToEnd(job);
    EXPECT_FALSE(job.IsDone());
  }
  {
    CCNCConfig::GetReference().SetCutHeadTenthsMM(10);  // no cutter of the mill's table
    CMultiSheetGCodeTask job(&sheets);
    RunToEnd(job);
    EXPECT_FALSE(job.IsDone());
    EXPECT_NE(job.GetErrorText().find("Invalid Cut Path Dimensions"), std::string::npos) << job.GetErrorText();
  }
  CBasePackedSheet& sheet = *controller_->GetSheet(0);
  EXPECT_EQ(sheet.GetContourBlockAsWritten().GetSize(), 0);
  EXPECT_EQ(sheet.GetTrimBlockAsWritten().GetSize(), 0);
  EXPECT_FALSE(sheet.IsProgramComplete());

  CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors;
  EXPECT_FALSE(saver.SaveBatch(*controller_, errors));
  EXPECT_EQ(errors, sheet.GetTitle() + "program was not computed\n");
  EXPECT_FALSE(fs::exists(kabrin::MapPath(kLastSaved)));
}

TEST_F(SaveBatchRoadTest, AnEmptyBatchIsReportedByTheJobAndTheSave) {
  CBasePackedSheetArray sheets(false);
  controller_->GetSheets(sheets);
  CMultiSheetGCodeTask job(&sheets);
  CString title;
  job.GetTitle(title);
  EXPECT_EQ(title, "Batch is empty");
  RunToEnd(job);
  EXPECT_TRUE(job.IsDone());

  const uint32_t next = CCNCConfig::GetReference().GetNextBatchNum();
  CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors;
  EXPECT_FALSE(saver.SaveBatch(*controller_, errors));
  EXPECT_EQ(errors, "Batch is empty\n");
  EXPECT_EQ(CCNCConfig::GetReference().GetNextBatchNum(), next + 1);
}

// The text-matrix road: one ".mat" file per sheet, named from its first
// foot, holding every foot's header and rows.
TEST_F(SaveBatchRoadTest, TheMatrixJobAndSaverWriteOneFilePerSheet) {
  StoreCustomers({2, 1});
  SendAllToBatch();
  ASSERT_EQ(controller_->GetSheetCount(), 1);
  CBasePackedSheetArray sheets(false);
  controller_->GetSheets(sheets);
  CMultiSheetParomedTask job(&sheets);
  RunToEnd(job);
  ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
  CBatchSheetSaverParomed saver(CCNCConfig::GetConfigFolder().c_str());
  Save(saver);

  const CBasePackedSheet& sheet = *controller_->GetSheet(0);
  POSITION pos = sheet.GetTiles().HeadPosition();
  const CBaseRectTile* first = sheet.GetTiles().RetrieveNext(pos);
  const CFoot& foot = *first->GetFoot();
  const std::string firstName = first->GetCustomerID() == "C01" ? "Ann" : "Bo";
  const std::string stamp = CTime32(foot.GetDate()).Format("%Y%m%d%H%M%S");
  const fs::path folder = kabrin::MapPath(mfc::FormatString("%sParomed\\Batch_%d_Sheet_0\\", kLastSaved,
                                                            static_cast<int>(sheet.GetBatchNumber())));
  const std::string name = "Lee-" + firstName + "-" + stamp + "-B.mat";
  EXPECT_EQ(FileNames(folder), std::vector<std::string>{name});
  const std::vector<std::string> lines = CrLfLines(folder / name);
  ASSERT_GT(lines.size(), 22u);
  const char side = foot.GetWhichFoot() != 0 ? 'R' : 'L';
  const std::vector<std::string> header = {
      "# Paromed Text Matrix File Format Version 1.0",
      "# Lee-" + firstName + "-" + stamp + "-" + side,
      "ID = " + first->GetCustomerID(),
      std::string("FOOTSIDE = ") + side,
      "SIDE = TOP",
      "DATE = " + stamp.substr(0, 8),
      "TIME = " + stamp.substr(8),
      "COMMENT = ",
      "FIRSTNAME = " + firstName,
      "LASTNAME = Lee",
      "GENDER = male",
      "COMPANY = VELKU",
      "WORKER = ",
      "SCALE_X = 1.0",
      "SCALE_Y = 1.0",
      "SCALE_Z = 1.0",
      "OFFSET_X = 0.0",
      "OFFSET_Y = 0.0",
      "OFFSET_Z = 0.0",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 19), header);
  EXPECT_EQ(lines[21], "MARKTYPE = -1.0");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), header[0]), 3) << "one matrix per foot";
}

// ---- texts from outside

// A byte a line of a saved file never holds: it would end the line, or
// start another, for some reader.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool HoldsControl(const std::string& text) { return std::any_of(text.begin(), text.end(), IsControl); }

// One word of a block: a letter and a number ("N12", "Z-0.787", "E.005").
bool IsWord(const std::string& word) {
  if (word.size() < 2 || word[0] < 'A' || word[0] > 'Z') return false;
  char* end = nullptr;
  std::strtod(word.c_str() + 1, &end);
  return *end == '\0';
}

enum class Dialect { kNC, kPIM };

// A saved program read as a controller reads it. Every line is one numbered
// block: N and the line's number (NC from N0; PIM from N1 after its "%"
// header, the preamble and its closing comment), then words alone. A
// comment is the last thing on its line: in NC "(" up to a ")" that ends
// the line, with no other parenthesis; in PIM ";" to the end of the line,
// with no parenthesis after the preamble. Then, followed modally: no rapid
// runs below the sheet top (the safe height; in inches for PIM), but one
// that goes nowhere or only up, and a move below it is a feed move at a
// feed given.
void ReadAsAController(const fs::path& path, Dialect dialect) {
  SCOPED_TRACE(path.string());
  const std::vector<std::string> lines = CrLfLines(path);
  // "%" marks a program's start (the PIM header line) and nowhere else.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find('%') != std::string::npos, dialect == Dialect::kPIM && i == 0) << lines[i];
  }
  const double perMM = dialect == Dialect::kPIM ? 1.0 / 25.4 : 1.0;
  const double safeZ = CCNCConfig::GetReference().GetSheetTop() * perMM - 0.001;
  std::size_t first = 0;
  unsigned long number = 0;
  if (dialect == Dialect::kPIM) {
    const auto end = std::find(lines.begin(), lines.end(), "; end fagor preamble");
    ASSERT_NE(end, lines.end()) << "no preamble";
    first = static_cast<std::size_t>(end - lines.begin()) + 1;
    number = first - 1;  // the "%" line and the closing comment carry none
  }
  bool rapid = true, feedGiven = false;
  std::optional<double> at[3];  // X, Y, Z where the tool stands
  for (std::size_t i = first; i < lines.size(); ++i, ++number) {
    const std::string& line = lines[i];
    SCOPED_TRACE(line);
    ASSERT_FALSE(HoldsControl(line)) << "a control character";
    std::string words;
    if (dialect == Dialect::kNC) {
      const std::size_t open = line.find('(');
      if (open != std::string::npos) {
        EXPECT_EQ(line.find(')', open), line.size() - 1) << "a comment that ends before its line";
        EXPECT_EQ(line.find_first_of("()", open + 1), line.size() - 1) << "a second parenthesis";
      }
      bool inComment = false;  // the words are what stands outside "( ... )"
      for (char c : line) {
        if (inComment || c == '(') {
          inComment = c != ')';
        } else {
          words += c;
        }
      }
      EXPECT_EQ(words.find_first_of(");"), std::string::npos);
    } else {
      words = line.substr(0, line.find(';'));
      EXPECT_EQ(line.find_first_of("()"), std::string::npos);
    }
    std::istringstream blank(words);
    std::vector<std::string> split{std::istream_iterator<std::string>(blank), std::istream_iterator<std::string>()};
    ASSERT_FALSE(split.empty()) << "a line without its number";
    EXPECT_EQ(split[0], "N" + std::to_string(number));
    std::optional<double> to[3] = {at[0], at[1], at[2]};
    for (std::size_t w = 1; w < split.size(); ++w) {
      const std::string& word = split[w];
      EXPECT_TRUE(IsWord(word)) << "not a word: " << word;
      const double value = std::strtod(word.c_str() + 1, nullptr);
      if (word[0] == 'G' && (value == 0.0 || value == 1.0)) rapid = value == 0.0;
      if (word[0] == 'F') feedGiven = value > 0.0;
      if (word[0] >= 'X' && word[0] <= 'Z') to[word[0] - 'X'] = value;
    }
    const auto same = [](const std::optional<double>& a, const std::optional<double>& b) {
      return a && b && std::abs(*a - *b) < 0.002;
    };
    const bool below = (to[2] && *to[2] < safeZ) || (at[2] && *at[2] < safeZ);
    const bool moves = !same(at[0], to[0]) || !same(at[1], to[1]) || !same(at[2], to[2]);
    if (below && moves) {
      const bool onlyUp = same(at[0], to[0]) && same(at[1], to[1]) && at[2] && to[2] && *to[2] > *at[2];
      EXPECT_TRUE(!rapid || onlyUp) << "a rapid below the safe height";
      EXPECT_TRUE(rapid || feedGiven) << "a move below the safe height without a feed";
    }
    std::copy(std::begin(to), std::end(to), std::begin(at));
  }
}

// The item list: its head and one line per tile, "#<n> " and the tile's
// description with every control character a blank.
void ExpectItemListOfOneLinePerTile(const fs::path& path, const CBasePackedSheet& sheet) {
  SCOPED_TRACE(path.string());
  const std::vector<std::string> lines = CrLfLines(path);
  ASSERT_EQ(static_cast<int>(lines.size()), sheet.GetTileCount() + 1);
  int number = 1;
  for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr; ++number) {
    std::string description = sheet.GetTiles().RetrieveNext(pos)->GetDescription();
    std::replace_if(description.begin(), description.end(), IsControl, ' ');
    EXPECT_EQ(lines[number], mfc::FormatString("#%-2d %s", number, description.c_str()));
  }
}

// A text-matrix file: per foot the 22 header lines, each one key and its
// value ("#" lines first), then ROWS lines of numbers; feet as many as tiles.
void ExpectMatrixFileOfWholeFeet(const fs::path& path, int feet) {
  SCOPED_TRACE(path.string());
  static const char* const kKeys[] = {"ID",      "FOOTSIDE", "SIDE",    "DATE",     "TIME",     "COMMENT",
                                      "FIRSTNAME", "LASTNAME", "GENDER",  "COMPANY",  "WORKER",   "SCALE_X",
                                      "SCALE_Y", "SCALE_Z",  "OFFSET_X", "OFFSET_Y", "OFFSET_Z", "ROWS",
                                      "COLS",    "MARKTYPE"};
  const std::vector<std::string> lines = CrLfLines(path);
  std::size_t at = 0;
  for (int foot = 0; foot < feet; ++foot) {
    ASSERT_LE(at + 22, lines.size()) << "foot " << foot;
    EXPECT_EQ(lines[at], "# Paromed Text Matrix File Format Version 1.0");
    EXPECT_EQ(lines[at + 1].rfind("# ", 0), 0u) << lines[at + 1];
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
      const std::string& line = lines[at + 2 + k];
      EXPECT_EQ(line.rfind(std::string(kKeys[k]) + " = ", 0), 0u) << line;
    }
    for (std::size_t h = at; h < at + 22; ++h) EXPECT_FALSE(HoldsControl(lines[h])) << lines[h];
    const long rows = std::strtol(lines[at + 19].c_str() + 7, nullptr, 10);
    at += 22;
    ASSERT_GT(rows, 0);
    ASSERT_LE(at + static_cast<std::size_t>(rows), lines.size());
    for (long r = 0; r < rows; ++r, ++at) {
      std::istringstream values(lines[at]);
      double value = 0;
      while (values >> value) {
      }
      EXPECT_TRUE(values.eof()) << "not a row of numbers: " << lines[at].substr(0, 40);
    }
  }
  EXPECT_EQ(at, lines.size()) << "lines after the last foot";
}

// Customers imported from a transfer file whose ids, names and operator hold
// what would end a comment, a line or a program of a saved file: a closing
// or opening parenthesis, a semicolon, CR, LF, CR LF and other control
// characters, each followed by a rapid move into the sheet or a header line
// of the matrix file, and the "%" that marks a program's start or end.
// Through the import, the batch, the job and every saver (NC and PIM
// programs in GCODESGENERATED 0 and 3, item lists, text matrices), every
// line of every file stays one line, every comment closes at its line's end
// and a program holds no "%" but its start mark, so no text of theirs
// becomes a move or cuts its program short.
TEST_F(SaveBatchRoadTest, HostileRecordTextsNeverLeaveTheirCommentOrLine) {
  struct Hostile {
    const char* id;
    const char* first;
    const char* last;
    const char* worker;
  };
  const Hostile hostile[] = {
      {"A1) G00 Z-20 (", "Ann) G00 Z-20 (", "Lee", "Op) G00 Z-20 ("},
      {"B2 ( G00 Z-20", "Bo(", "Lee(", "("},
      {"C3; G00 Z-20", "Cy;", "Lee; G00 Z-20", ";"},
      {"D4\rG00 Z-20", "Di\rROWS = 1", "Lee\r", "Op\rCOLS = 1"},
      {"E5\nG00 Z-20\n", "Ed\nROWS = 1", "Lee\nG00 Z-20", "Op\nCOLS = 1"},
      {"F6\r\nG00 Z-20", "Flo\r\nROWS = 1", "Lee\r\n", "Op\r\n"},
      {"G7\x01\x1b\x7f\t\v\fG00 Z-20", "Gus\x1a", "Lee\x1b[2J", "\x7f\x08"},
      {"%H8 100%", "%", "Lee %", "Op%"},
  };
  // The transfer file: each customer with one foot.
  CSmartByteRecordList file;
  int variant = 0;
  for (const Hostile& h : hostile) {
    db_Client client{};
    std::strncpy(client.ID, h.id, sizeof client.ID - 1);
    std::strncpy(client.FirstName, h.first, sizeof client.FirstName - 1);
    std::strncpy(client.LastName, h.last, sizeof client.LastName - 1);
    std::strncpy(client.Operator, h.worker, sizeof client.Operator - 1);
    auto customer = std::make_unique<CCustomer>(client);
    std::unique_ptr<CFoot> foot = testsupport::StoredFoot(
        testsupport::SyntheticScan(static_cast<short>(variant % 2), static_cast<short>(5 + variant % 5), variant));
    foot->SetIDString(h.id);
    foot->SetDate(kScanDate + variant++);
    customer->GetComponentList()->AddTail(foot.release());
    file.AddTail(customer.release());
  }
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> bytes(file.GetBuffer(length));
  const CString transfer = "c:\\import\\hostile.abt";
  fs::create_directories(kabrin::MapPath("c:\\import\\"));
  std::ofstream(kabrin::MapPath(transfer), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.get()), static_cast<std::streamsize>(length));

  CDbConverter converter;
  std::unique_ptr<CSmartByteRecordList> read(converter.ReadTransferFile(transfer.c_str()));
  ASSERT_NE(read, nullptr) << converter.GetError();
  ASSERT_EQ(converter.InsertCustomers(*read, proxy_->GetLocalDatabase()), static_cast<int>(std::size(hostile)));
  EXPECT_EQ(converter.GetError(), CDbConverter::kNoError);
  std::vector<std::string> imported;
  for (POSITION pos = read->GetHeadPosition(); pos != nullptr;) {
    if (auto* customer = dynamic_cast<CCustomer*>(read->GetNext(pos))) imported.push_back(customer->GetIDString());
  }
  EXPECT_EQ(imported[0], "A1) G00 Z-20 (") << "the import keeps the id";
  SendAllToBatch(imported);
  ASSERT_EQ(controller_->GetSheetCount(), 1);
  const CBasePackedSheet& sheet = *controller_->GetSheet(0);
  ASSERT_EQ(sheet.GetTileCount(), static_cast<int>(std::size(hostile)));
  ASSERT_EQ(imported.size(), std::size(hostile));

  const fs::path lastSaved = kabrin::MapPath(kLastSaved);
  CBatchSheetSaverNC nc(CCNCConfig::GetConfigFolder().c_str());
  CBatchSheetSaverPIM pim(CCNCConfig::GetConfigFolder().c_str());
  // The saved files are kept in <build>/samples/save-batch-hostile/.
  const fs::path samples = SamplesFolder("save-batch-hostile");
  fs::remove_all(samples);
  fs::create_directories(samples);
  for (short mode : {0, 3}) {
    SCOPED_TRACE("GCODESGENERATED " + std::to_string(mode));
    CCNCConfig::GetReference().SetGCodesGenerated(mode);
    RunJob();
    for (CBatchSheetSaver* saver : {static_cast<CBatchSheetSaver*>(&nc), static_cast<CBatchSheetSaver*>(&pim)}) {
      fs::remove_all(lastSaved);
      Save(*saver);
      int programs = 0;
      for (const auto& entry : fs::directory_iterator(SheetFolder(0))) {
        const std::string name = entry.path().filename().string();
        if (name == "ItemList.txt") {
          ExpectItemListOfOneLinePerTile(entry.path(), sheet);
        } else {
          ReadAsAController(entry.path(), saver == &nc ? Dialect::kNC : Dialect::kPIM);
          ++programs;
        }
      }
      EXPECT_EQ(programs, mode == 0 ? 2 : 1);
      const std::string kind = std::string(saver == &nc ? "GCode" : "PIM") + (mode == 3 ? "-ContourTrim" : "");
      fs::copy(lastSaved / "GCode", samples / kind, fs::copy_options::recursive);
    }
  }

  CBasePackedSheetArray sheets(false);
  controller_->GetSheets(sheets);
  CMultiSheetParomedTask job(&sheets);
  RunToEnd(job);
  ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
  fs::remove_all(lastSaved);
  CBatchSheetSaverParomed matrices(CCNCConfig::GetConfigFolder().c_str());
  Save(matrices);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(lastSaved / "Paromed")) {
    if (!entry.is_regular_file()) continue;
    ExpectMatrixFileOfWholeFeet(entry.path(), sheet.GetTileCount());
    ++files;
  }
  EXPECT_EQ(files, 1);
  fs::copy(lastSaved / "Paromed", samples / "Paromed", fs::copy_options::recursive);
}

}  // namespace
