/*
 * Runs the converter against real database files in a temporary folder and judges it by three
 * things: the report text, the feet and dates found on reopening the database, and the files and
 * backups left in the folder. The FootConversion fixture prepares a database that already holds
 * part of the old feet, so that one run meets a new foot, a duplicate, an existing date record and
 * a missing customer. Its tests cover a full run, a repeated run, a run cut short and a
 * conflicting foot. The plain tests at the end cover an absent old file, a converter without setup
 * and a database in error.
 */
#include "recorddb/FootConverter.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientDatabaseTestSupport.h"
#include "recorddb/ClientRecordFiles.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/SmartByteRecordList.h"

namespace {

namespace fs = std::filesystem;
using clientdb_test::MakeCustomer;
using clientdb_test::MakeFoot;

// Uses local time as the converter does, so the expected text matches in any time zone.
std::string CTime(time_t when) {
  char text[64] = {};
  ctime_r(&when, text);
  std::string line(text);
  line.erase(line.find('\n'));
  return line;
}

// The report shows an inserted key in its full width of 50, so "ASH01" is followed by 45 spaces.
// The ID must not be longer than 50, or the subtraction wraps around.
std::string Padded(const std::string& id) { return id + std::string(50 - id.size(), ' '); }

// One foot of the old foot file as a test writes it.
struct OldFoot {
  std::string id;
  int32_t number;
  int32_t scanDate;
  // Sets the content apart: two feet with the same ID and number but other seeds count as
  // different feet.
  int seed;
  std::string comment;

  std::unique_ptr<CFoot> Make() const {
    auto foot = MakeFoot(id, static_cast<short>(number % 2), scanDate, seed);
    foot->SetLocalFootNumber(number);
    if (!comment.empty()) foot->InsertComments(comment.c_str());
    return foot;
  }
  // Builds the foot anew on each call, so the bytes written to the old file and the lengths
  // expected in the report come from the same recipe.
  std::vector<unsigned char> Stored() const {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(Make()->CopyCompleteDataBuffer(size));
    return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
  }
};

// The old foot file holds five feet: ASH01 #1 is stored in the database
// already (the duplicate), ASH01 #3 has a foot-date record already, Birch01
// is written in lower case, CEDAR01 has no customer. They are written out of
// order; the converter walks them by ID, then in the order they were added.
const std::vector<OldFoot> kOldFeet = {
    {"CEDAR01", 1, 5000, 5, ""},
    {"ASH01", 2, 2000, 2, ""},
    {"Birch01", 1, 4000, 4, ""},
    {"ASH01", 1, 1000, 1, ""},
    {"ASH01", 3, 3000, 3, "heel spur, left side"},
};
// Differs from the foot's scan date of 3000, so the report shows whether the converter prints the
// insertion time or the scan date.
constexpr int32_t kAsh3InsertTime = 3500;

class FootConversion : public ::testing::Test {
 protected:
  // The database is closed again before the old foot file is written beside it. The old feet go in
  // through a bare handle as raw records, without the database's scrambling.
  void SetUp() override {
    {
      auto db = Open();
      ASSERT_EQ(db->GetError(), 0);
      ASSERT_EQ(db->InsertCustomer(*MakeCustomer({"ASH01", "Ash", "Ann", "555"})), 0);
      ASSERT_EQ(db->InsertCustomer(*MakeCustomer({"BIRCH01", "Birch", "Bo", "556"})), 0);
      // Index 3 is ASH01 #1. The import also leaves it a date record, which is why the first run
      // reports a time for it and not a missing record.
      auto ash1 = kOldFeet[3].Make();
      ASSERT_EQ(db->ImportFoot(*ash1, true), 0);
      CFootDateNumber ash3Date(3000, kAsh3InsertTime, "ASH01", 3);
      ASSERT_EQ(db->OverWriteFootDateNumber(ash3Date), 0);
    }
    CFootRecordFile oldFile(Folder().c_str(), "Zerud");
    ASSERT_TRUE(oldFile.IsCreated());
    CDatabaseImpl handle;
    for (const OldFoot& foot : kOldFeet) {
      std::vector<unsigned char> stored = foot.Stored();
      ASSERT_EQ(handle.AddVariableRecord(stored.data(), oldFile.GetBaseFileNo(), static_cast<int32_t>(stored.size())),
                0);
    }
    // Tests compare with this count and not with zero, so backups that are already in the folder
    // do not disturb them.
    backupsBefore_ = clientdb_test::CountBackups(Folder());
  }

  const std::string& Folder() const { return folder_.Folder(); }
  std::unique_ptr<CClientDatabase> Open() const { return folder_.Open(); }

  static int32_t Length(const OldFoot& foot) { return static_cast<int32_t>(foot.Stored().size()); }

  // Splits at CR LF only and keeps empty lines: "a\r\n\r\n" gives "a" and "". Text after the last
  // line end would leave start short of the size and fail the check.
  std::vector<std::string> ReportLines(const std::string& name) const {
    std::ifstream in(Folder() + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string all = text.str();
    size_t start = 0;
    for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(all.substr(start, end - start));
    }
    EXPECT_EQ(start, all.size()) << "every line ends with CR LF";
    return lines;
  }

  // The lines of a first run over the fixture, in walk order.
  std::vector<std::string> FirstRunLines() const {
    // Three inserts are expected: ASH01 #2, ASH01 #3 and BIRCH01 #1. ASH01 #1 is a duplicate and
    // CEDAR01 is turned away. The double space after the colon arises because the converter adds
    // ": " and then a text that itself begins with a space.
    return {
        "Foot File Records Expected: 5   Records Inserted: 3",
        "",  // the start time, checked apart
        "ASH01 (#2) " + std::to_string(Length(kOldFeet[1])) + " bytes [**NO DATE RECORD]:  insert OK [" +
            Padded("ASH01") + "] : date record inserted!",
        "ASH01 (#1) " + std::to_string(Length(kOldFeet[3])) + " bytes " + CTime(1000) +
            ":  INSERT ERROR 2  record already exists",
        "ASH01 (#3) " + std::to_string(Length(kOldFeet[4])) + " bytes " + CTime(kAsh3InsertTime) + ":  insert OK [" +
            Padded("ASH01") + "]",
        "BIRCH01 (#1) " + std::to_string(Length(kOldFeet[2])) + " bytes [**NO DATE RECORD]:  insert OK [" +
            Padded("BIRCH01") + "] : date record inserted!",
        "CEDAR01 (#1) " + std::to_string(Length(kOldFeet[0])) + " bytes ERROR: NO MATCHING CUSTOMER",
    };
  }

  // A set hides a foot that is stored twice, so callers also compare the total number of foot
  // records.
  static std::set<int32_t> FootNumbers(CClientDatabase& db, const char* id) {
    CAllFeetByIdSearch search(id);
    CSmartByteRecordList feet;
    db.RetrieveMatchingFeet(search, feet);
    std::set<int32_t> numbers;
    for (POSITION pos = feet.GetHeadPosition(); pos != nullptr;) {
      numbers.insert(static_cast<CFoot*>(feet.GetNext(pos))->GetLocalFootNumber());
    }
    return numbers;
  }

  // Every foot with a customer is in the database, whole, and found by the searches.
  void ExpectAllFeetInDatabase() const {
    // Opens the database itself, so tests close their own handle first.
    auto db = Open();
    EXPECT_EQ(FootNumbers(*db, "ASH01"), (std::set<int32_t>{1, 2, 3}));
    // Searched in lower case on purpose; the foot was converted from "Birch01" and its customer is
    // "BIRCH01".
    EXPECT_EQ(FootNumbers(*db, "birch01"), (std::set<int32_t>{1}));
    EXPECT_TRUE(FootNumbers(*db, "CEDAR01").empty());
    // Five old feet less the one without a customer; a foot stored twice would make it more.
    EXPECT_EQ(db->GetNumberOfFootRecords(), 4);

    // These are the feet that the converter has to insert. Index 3 was imported by SetUp and index
    // 0 has no customer.
    for (int i : {1, 2, 4}) {
      const OldFoot& old = kOldFeet[static_cast<size_t>(i)];
      CUniqueFootByNumIdSearch exact(old.id.c_str(), old.number);
      std::unique_ptr<CFoot> foot(db->RetrieveExactFoot(exact));
      ASSERT_NE(foot, nullptr) << old.id << " #" << old.number;
      auto original = old.Make();
      EXPECT_TRUE(foot->SameAs(original.get())) << old.id << " #" << old.number;
      EXPECT_EQ(foot->GetCommentString(), original->GetCommentString());
    }

    // The insertion-time search finds both customers through the new
    // foot-date records (inserted at the feet's scan dates).
    CFootDateSearch since(0, false);
    CSmartByteRecordList customers;
    EXPECT_EQ(since.PerformSearch(*db, customers), 0);
    std::set<std::string> ids;
    for (POSITION pos = customers.GetHeadPosition(); pos != nullptr;) ids.insert(customers.GetNext(pos)->GetIDString());
    EXPECT_EQ(ids, (std::set<std::string>{"ASH01", "BIRCH01"}));
  }

  // Gives -1 when the file does not open under its names, which keeps that case apart from an open
  // file with 0 feet.
  long OldFootCount() const {
    CFootRecordFile oldFile(Folder().c_str(), "Zerud");
    if (!oldFile.IsCreated()) return -1;
    return oldFile.GetNumberOfRecords();
  }

  clientdb_test::DatabaseFolder folder_;
  int backupsBefore_ = 0;
};

TEST_F(FootConversion, ConvertsReportsAndRetiresTheOldFootFile) {
  {
    auto db = Open();
    CFootConverter converter;
    ASSERT_TRUE(db->CheckForUpdates(converter));
    EXPECT_TRUE(converter.Run());
    // Counts each foot walked, including the duplicate and the one without a customer.
    EXPECT_EQ(converter.GetNumChecked(), 5);
    // A finished Run leaves the flag alone; setting it is the caller's part.
    EXPECT_FALSE(converter.IsDone());
    converter.SetDone();
    EXPECT_TRUE(converter.IsDone());

    ASSERT_TRUE(converter.LogToFile(Folder().c_str()));
    ASSERT_TRUE(converter.LogToFile(Folder().c_str()));  // a second report never overwrites the first
    const std::vector<std::string> lines = ReportLines("convertrpt_1.txt");
    const std::vector<std::string> expected = FirstRunLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == 1) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d \d{4})")))
            << lines[i];
      } else {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
      }
    }
    EXPECT_EQ(ReportLines("convertrpt_2.txt"), lines);
    // The report lists foot identifiers: only its owner reads it.
    EXPECT_EQ(fs::status(Folder() + "convertrpt_1.txt").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(converter.FinishWithBackup());
  }

  // One new backup holding the customer, foot-date and old foot files; the
  // component file is not in it.
  EXPECT_EQ(clientdb_test::CountBackups(Folder()), backupsBefore_ + 1);
  // The folder may hold other backups, so the right one is recognised by the old foot file in it.
  std::set<std::string> newest;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    if (!entry.is_directory() || entry.path().filename().string().rfind("Backup_", 0) != 0) continue;
    std::set<std::string> names;
    for (const auto& file : fs::directory_iterator(entry.path())) names.insert(file.path().filename().string());
    if (names.count("Zerud.dtf") != 0) newest = names;  // the only backup holding the old foot file
  }
  EXPECT_EQ(newest, (std::set<std::string>{"Zerud.dtc", "Zerud.ixc", "DateRec.dtd", "DateRec.ixd", "Zerud.dtf",
                                           "Zerud.ixf"}));

  ExpectAllFeetInDatabase();

  // The old foot file is retired: its names are exchanged, so it no longer
  // opens and no later conversion starts.
  auto db = Open();
  // The exchange leaves both files in the folder under each other's name, so the folder still has
  // them but the converter is not handed anything.
  CFootConverter again;
  EXPECT_FALSE(db->CheckForUpdates(again));
  EXPECT_TRUE(fs::exists(Folder() + "Zerud.dtf"));
  EXPECT_TRUE(fs::exists(Folder() + "Zerud.ixf"));
}

TEST_F(FootConversion, SecondRunStoresNothingTwiceAndReportsOnlyDuplicates) {
  auto db = Open();
  {
    // The inner scope ends the first converter, and with it the old foot file it owns, before the
    // second one is set up.
    CFootConverter first;
    ASSERT_TRUE(db->CheckForUpdates(first));
    ASSERT_TRUE(first.Run());
  }
  CFootConverter second;
  ASSERT_TRUE(db->CheckForUpdates(second));
  EXPECT_TRUE(second.Run()) << "duplicates only are not a failure";
  ASSERT_TRUE(second.LogToFile(Folder().c_str()));
  const std::vector<std::string> lines = ReportLines("convertrpt_1.txt");
  // The summary, the start time and one line for each of the five feet.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Foot File Records Expected: 5   Records Inserted: 0");
  for (size_t i = 2; i < 6; ++i) {
    EXPECT_NE(lines[i].find(":  INSERT ERROR 2  record already exists"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find("date record inserted"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find("NO DATE RECORD"), std::string::npos) << lines[i];
  }
  // This line holds neither a time nor an insert result, so it is the same in both runs.
  EXPECT_EQ(lines[6], FirstRunLines()[6]);
  EXPECT_EQ(db->GetNumberOfFootRecords(), 4);

  ASSERT_TRUE(second.FinishWithBackup());
  db.reset();
  ExpectAllFeetInDatabase();
}

// Closes the component file at the given scramble, as if the disk went away
// half way through a run.
class FailingBufferer : public CBufferer {
 public:
  FailingBufferer(CBaseRecordFile& file, int failAt) : file_(file), failAt_(failAt) {}
  unsigned char* Scramble(unsigned char* record) override {
    real_.Scramble(record);
    // The record is scrambled first and the file closed after it, so the failure shows in the
    // insert that follows, not here.
    if (++calls_ == failAt_) file_.CloseFiles();
    return record;
  }
  unsigned char* Unscramble(unsigned char* record) override { return real_.Unscramble(record); }

 private:
  CBaseBufferer real_;
  CBaseRecordFile& file_;
  int failAt_;
  int calls_ = 0;
};

// Calls Setup directly, because the failing bufferer and the component file it closes have to be
// supplied by the test.
TEST_F(FootConversion, InterruptedRunLosesNoFoot) {
  {
    CDatabaseImpl handle;
    auto* customers = new CCustomerRecordFile(Folder().c_str(), "Zerud");
    auto* footDates = new CFootDateRecordFile(Folder().c_str());
    auto* components = new CComponentRecordFile(Folder().c_str());
    // The converter takes over only the old foot file, so these three need an owner here. Being
    // declared before the converter, they are destroyed after it.
    std::unique_ptr<CBaseRecordFile> owned[] = {std::unique_ptr<CBaseRecordFile>(customers),
                                                std::unique_ptr<CBaseRecordFile>(footDates),
                                                std::unique_ptr<CBaseRecordFile>(components)};
    FailingBufferer bufferer(*components, 2);  // the second foot's insert fails
    CFootConverter converter;
    converter.Setup(&handle, &bufferer, customers, footDates, components,
                    new CFootRecordFile(Folder().c_str(), "Zerud"));
    // The walk begins with ASH01 #2, which is stored. The second scramble, for ASH01 #1, closes
    // the component file, and the inserts from there on fail.
    EXPECT_FALSE(converter.Run());
    ASSERT_TRUE(converter.LogToFile(Folder().c_str()));
    const std::vector<std::string> lines = ReportLines("convertrpt_1.txt");
    // The walk goes on after a failed insert, so all five feet still get their line.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Foot File Records Expected: 5   Records Inserted: 1");
    EXPECT_NE(lines[2].find(" insert OK ["), std::string::npos) << lines[2];
    EXPECT_NE(lines[4].find(":  INSERT ERROR "), std::string::npos) << lines[4];

    EXPECT_FALSE(converter.FinishWithBackup());
  }
  // Finishing over the database's own, open files without running again is
  // refused as well: two feet are still missing from the component file.
  {
    auto db = Open();
    CFootConverter converter;
    ASSERT_TRUE(db->CheckForUpdates(converter));
    EXPECT_FALSE(converter.FinishWithBackup());
  }
  // Nothing retired, nothing backed up: the old foot file holds every foot.
  EXPECT_EQ(clientdb_test::CountBackups(Folder()), backupsBefore_);
  EXPECT_EQ(OldFootCount(), 5);

  // A later, whole run completes the conversion.
  {
    auto db = Open();
    CFootConverter converter;
    ASSERT_TRUE(db->CheckForUpdates(converter));
    // ASH01 #3 and BIRCH01 #1 are added now; the two stored before count as duplicates and do not
    // make the run fail.
    EXPECT_TRUE(converter.Run());
    EXPECT_TRUE(converter.FinishWithBackup());
  }
  ExpectAllFeetInDatabase();
}

TEST_F(FootConversion, KeepsTheOldFileWhenAStoredFootOfThatNumberDiffers) {
  {
    // BIRCH01 #1 is taken by another foot before the conversion.
    auto db = Open();
    // Same ID, number and scan date as the old Birch01 foot, but seed 9 in place of 4, so only the
    // content differs.
    OldFoot other{"BIRCH01", 1, 4000, 9, ""};
    auto foot = other.Make();
    ASSERT_EQ(db->ImportFoot(*foot, true), 0);
  }
  auto db = Open();
  CFootConverter converter;
  ASSERT_TRUE(db->CheckForUpdates(converter));
  // Run sees nothing but a duplicate number and succeeds; the difference comes to light in the
  // byte comparison that FinishWithBackup makes.
  EXPECT_TRUE(converter.Run());
  EXPECT_FALSE(converter.FinishWithBackup());
  // Written after FinishWithBackup, whose lines are added behind those of the run and so stand
  // last in the report.
  ASSERT_TRUE(converter.LogToFile(Folder().c_str()));
  const std::vector<std::string> lines = ReportLines("convertrpt_1.txt");
  // Keeps the index of the last line but one from wrapping around on a short report.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "ERROR: BIRCH01 (#1) differs from the stored foot of that number");
  EXPECT_EQ(lines.back(), "ERROR: not every foot is in the database; the old foot file is kept");
  EXPECT_EQ(clientdb_test::CountBackups(Folder()), backupsBefore_);
  db.reset();
  EXPECT_EQ(OldFootCount(), 5);
}

TEST(FootConverter, FolderWithoutOldFootFileGetsAnEmptyOneAndConvertsNothing) {
  clientdb_test::DatabaseFolder folder;
  auto db = folder.Open();
  CFootConverter converter;
  ASSERT_TRUE(db->CheckForUpdates(converter));
  EXPECT_TRUE(fs::exists(folder.Folder() + "Zerud.dtf"));
  // The first read finds no record, which is the regular end of a walk, so a run over an empty
  // file succeeds.
  EXPECT_TRUE(converter.Run());
  EXPECT_EQ(converter.GetNumChecked(), 0);
  ASSERT_TRUE(converter.LogToFile(folder.Folder().c_str()));
  std::ifstream in(folder.Folder() + "convertrpt_1.txt", std::ios::binary);
  std::string first;
  std::getline(in, first);
  // getline stops at the line feed, so the carriage return stays in the text.
  EXPECT_EQ(first, "Foot File Records Expected: 0   Records Inserted: 0\r");
}

TEST(FootConverter, WithoutSetupReportsAndDoesNothing) {
  testsupport::TempDataRoot root;
  CFootConverter converter;
  // Without setup the run stops before it touches a file, yet the start time and the reason are in
  // the report.
  EXPECT_FALSE(converter.Run());
  EXPECT_FALSE(converter.FinishWithBackup());
  const std::string folder = root.Folder("reports");
  fs::create_directories(folder);
  ASSERT_TRUE(converter.LogToFile(folder.c_str()));
  std::ifstream in(folder + "convertrpt_1.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The line ends on both sides prove that the message has a line of its own.
  EXPECT_NE(text.str().find("\r\nConverter missing setup components and could not run\r\n"), std::string::npos);
  // A missing folder is not created; the report fails instead.
  EXPECT_FALSE(converter.LogToFile((folder + "missing/").c_str()));
}

// Changes nothing, so it fails the database's known-answer test.
class IdleBufferer : public CBufferer {
 public:
  unsigned char* Scramble(unsigned char* record) override { return record; }
  unsigned char* Unscramble(unsigned char* record) override { return record; }
};

TEST(FootConverter, DatabaseWithAFailedBuffererHandsNothingOver) {
  clientdb_test::DatabaseFolder folder;
  auto db = folder.Open(new IdleBufferer());
  ASSERT_NE(db->GetError(), 0);
  CFootConverter converter;
  EXPECT_FALSE(db->CheckForUpdates(converter));
  // The refused hand-over leaves the converter without its setup, so the run ends at the first
  // check.
  EXPECT_FALSE(converter.Run());
}

}  // namespace
