/*
 * Exercises record files through CTestItemFile on real files in a temporary folder. The tests
 * follow a pair through its life: created by name or by description, closed, reopened, backed up,
 * and its names exchanged. Many of them open the same pair a second time, since a fresh object
 * shows what reached the disk and not what the first one remembered. The last test runs in a child
 * process, because it is about what happens at exit.
 */
#include "recorddb/BaseRecordFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "isam/IsamTestLocks.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/TestItemFile.h"
#include "testsupport/TempDataRoot.h"

namespace {

using isamtest::Record;

// Each test has its own folder and database object. Record files are locals of the test bodies, so
// they close before db_ and root_ are destroyed.
class BaseRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_.Folder("records");  // created by the record file itself
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ + name); }
  // A failing ASSERT leaves only this helper; the calling test goes on, marked as failed.
  void Add(CBaseRecordFile& file, const std::string& code) {
    auto r = Record(code, "n", 1);
    ASSERT_EQ(db_.AddRecord(r.data(), file.GetBaseFileNo()), 0);
  }

  testsupport::TempDataRoot root_;
  std::string folder_;
  CDatabaseImpl db_;
};

TEST_F(BaseRecordFileTest, OpenByNameCreatesThePairWithItsSchema) {
  {
    // The inner block destroys this object, and so closes the pair, before the second one opens
    // it.
    CTestItemFile file(folder_.c_str(), "items");
    ASSERT_TRUE(file.IsCreated());
    EXPECT_GE(file.GetBaseFileNo(), 0);
    EXPECT_EQ(file.WasNew(), 1);
    EXPECT_TRUE(Exists("items.dat"));
    EXPECT_TRUE(Exists("items.idx"));
    EXPECT_EQ(file.GetNumberOfRecords(), 0);
    // Read back from the description stored in the file, not from the one the object was given.
    EXPECT_EQ(file.GetTotalIndices(), 3);
    EXPECT_EQ(file.GetKeyLength(2), 24);
    CStringArray names;
    file.GetDODAStrings(names);
    EXPECT_EQ(names, (CStringArray{"Code", "Name", "Value", "Group"}));
    EXPECT_EQ(file.GetDODAString(), "Code\nName\nValue\nGroup\n");
    // The lengths come from the schema's map and the names from the list behind it; both must be
    // in the same order for the lines to match.
    EXPECT_EQ(file.GetDODAMap(), "Code 12 bytes\nName 20 bytes\nValue 4 bytes\nGroup 4 bytes\n");
    Add(file, "A");
  }
  CTestItemFile again(folder_.c_str(), "items");
  ASSERT_TRUE(again.IsCreated());
  EXPECT_EQ(again.WasNew(), 0);
  EXPECT_EQ(again.GetNumberOfRecords(), 1);
}

TEST_F(BaseRecordFileTest, OpenThroughTheDescriptionCreatesWithoutWasNew) {
  {
    CTestItemFile file(folder_.c_str(), "plain", false, CTestItemFile::Open::kByDescription);
    ASSERT_TRUE(file.IsCreated());
    EXPECT_EQ(file.WasNew(), 0);
    EXPECT_TRUE(Exists("plain.dat"));
    // Field segments need the schema, which this way of opening does not store.
    auto r = Record("A", "n", 1);
    EXPECT_EQ(db_.AddRecord(r.data(), file.GetBaseFileNo()), isam::kNoSchema);
    // Supplies only the four field definitions. With them stored, the same kind of record that was
    // refused above is accepted.
    isamtest::Description d("", "", false);
    ASSERT_EQ(isam::StoreSchema(file.GetBaseFileNo(), d.fields, 4), 0);
    Add(file, "A");
  }
  CTestItemFile again(folder_.c_str(), "plain", false, CTestItemFile::Open::kByDescription);
  ASSERT_TRUE(again.IsCreated());
  EXPECT_EQ(again.GetNumberOfRecords(), 1);
}

// The folder is missing, so neither the opening nor the creation can succeed. The number stays -1
// and every query has to answer its own failure value.
TEST_F(BaseRecordFileTest, AFailedOpenLeavesTheFileClosed) {
  const std::string missing = root_.Folder("not/there");
  CTestItemFile file(missing.c_str(), "x", false, CTestItemFile::Open::kByName, false);
  EXPECT_FALSE(file.IsCreated());
  EXPECT_EQ(file.GetBaseFileNo(), -1);
  EXPECT_EQ(file.GetNumberOfRecords(), -1);
  EXPECT_EQ(file.GetTotalIndices(), -1);
  CStringArray lines;
  file.GetDODAStrings(lines);
  EXPECT_EQ(lines, (CStringArray{"data file was never opened."}));
  EXPECT_EQ(file.GetDODAString(), "");
  // The code is set by GetDODAString above, so this check must come after it; GetDODAStrings does
  // not touch it.
  EXPECT_NE(file.GetErrorCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// A closed object must not reach a file that is opened after it, even if the library gives out the
// same number again.
TEST_F(BaseRecordFileTest, ClosedFilesCanNeverActOnALaterFile) {
  CTestItemFile first(folder_.c_str(), "first");
  Add(first, "A");
  ASSERT_EQ(first.CloseFiles(), 1);
  EXPECT_EQ(first.GetBaseFileNo(), -1);
  EXPECT_EQ(first.CloseFiles(), 0);
  CTestItemFile second(folder_.c_str(), "second");
  // Had the first object kept a number now used by the second, this would count 0 records and not
  // answer -1.
  EXPECT_EQ(first.GetNumberOfRecords(), -1);
  EXPECT_EQ(second.GetNumberOfRecords(), 0);
}

TEST_F(BaseRecordFileTest, NamesExtensionsAndKeys) {
  CTestItemFile file(folder_.c_str(), "items");
  EXPECT_EQ(file.GetDBNameString(), folder_ + "items");
  EXPECT_EQ(file.GetBaseName(), "items");
  EXPECT_EQ(file.GetDataFileExt(), ".dat");
  EXPECT_EQ(file.GetIndexFileExt(), ".idx");
  // Only the splitting of the path matters here; whether the pair opens is not checked.
  CTestItemFile windows("c:\\lab\\data\\", "Zerud");
  EXPECT_EQ(windows.GetBaseName(), "Zerud");
  {
    // A bare name lies in the working folder: make that this test's folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    CTestItemFile bare("", "loose");
    EXPECT_EQ(bare.GetBaseName(), "loose");
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(previous);
  }

  // 256 characters just fit in front of the closing zero; of 300 the first 256 remain, so both
  // give the same text.
  const std::string exact(256, 'e'), longer(300, 'e');
  file.Describe(exact.c_str());
  EXPECT_EQ(file.GetDataFileExt(), exact);
  file.Describe(longer.c_str());
  EXPECT_EQ(file.GetDataFileExt(), exact);

  // A path past 199 characters is refused, nothing is made.
  const std::string deep = folder_ + std::string(200, 'd') + "/";
  CTestItemFile tooLong(deep.c_str(), "items");
  EXPECT_FALSE(tooLong.IsCreated());
  EXPECT_EQ(tooLong.GetBaseFileNo(), -1);

  // Both arrays contain a zero byte, which ends the text: the first is empty although an 'x'
  // follows, and the 'C' of the second is left out.
  unsigned char empty[4] = {0, 'x', 0, 0};
  EXPECT_EQ(file.FormatKey(empty, 1), "");
  unsigned char key[8] = {'A', 'B', 0, 'C'};
  EXPECT_EQ(file.FormatKey(key, 9), "AB");
}

TEST_F(BaseRecordFileTest, BackupOfOpenFilesReopensWithEveryRecord) {
  CTestItemFile file(folder_.c_str(), "items");
  for (const char* code : {"A", "B", "C"}) Add(file, code);
  // The null entry must be skipped, not end the backup or make it fail.
  CBaseRecordFileImpl* files[] = {&file, nullptr};
  ASSERT_TRUE(BackupRecordFiles(files, 2));
  std::string backup;
  // The record files are plain files, so the one directory found here is the backup's time-stamped
  // folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (entry.is_directory()) backup = entry.path().string() + "/";
  }
  ASSERT_FALSE(backup.empty());
  EXPECT_TRUE(std::filesystem::exists(backup + "items.idx"));
  CTestItemFile copy(backup.c_str(), "items");
  ASSERT_TRUE(copy.IsCreated());
  // A missing copy would have been created anew and would answer 1 here, so this shows that the
  // copied pair itself was opened.
  EXPECT_EQ(copy.WasNew(), 0);
  EXPECT_EQ(copy.GetNumberOfRecords(), 3);
}

// A pair that another program is writing cannot be held still: no copy is
// made and the backup answers false.
TEST_F(BaseRecordFileTest, BackupRefusesAPairItCannotHold) {
  CTestItemFile file(folder_.c_str(), "items");
  Add(file, "A");
  CBaseRecordFileImpl* files[] = {&file};
  // A short wait lets the refusal come quickly; the longer one is set again below, after the
  // foreign lock is gone.
  isam::SetLockWait(50);
  {
    isamtest::ForeignWriteLock writer(folder_ + "items.dat");
    ASSERT_TRUE(writer.Held());
    EXPECT_FALSE(BackupRecordFiles(files, 1));
  }
  isam::SetLockWait(10000);
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) EXPECT_FALSE(entry.is_directory()) << entry.path();
}

TEST_F(BaseRecordFileTest, SwapExchangesTheNamesOrUndoesItself) {
  CTestItemFile file(folder_.c_str(), "old");
  Add(file, "A");
  EXPECT_FALSE(SwapDataAndIndexFileNames(&file));  // still open
  EXPECT_TRUE(Exists("old.dat"));
  file.CloseFiles();
  // The size serves to tell the data file from the index file, whichever name it bears.
  const auto dataSize = std::filesystem::file_size(folder_ + "old.dat");
  ASSERT_TRUE(SwapDataAndIndexFileNames(&file));
  EXPECT_EQ(std::filesystem::file_size(folder_ + "old.idx"), dataSize);
  EXPECT_FALSE(Exists("old.tmp"));
  // A second exchange brings the data file back to its own name.
  ASSERT_TRUE(SwapDataAndIndexFileNames(&file));
  EXPECT_EQ(std::filesystem::file_size(folder_ + "old.dat"), dataSize);

  // Without an index file the second rename fails: the data file is put back.
  std::filesystem::remove(folder_ + "old.idx");
  // The data file has already moved to the temporary name when the index rename fails, so it must
  // be moved back.
  EXPECT_FALSE(SwapDataAndIndexFileNames(&file));
  EXPECT_EQ(std::filesystem::file_size(folder_ + "old.dat"), dataSize);
  EXPECT_FALSE(Exists("old.tmp"));
}

}  // namespace

namespace {

// A record file held in a static that was made before the library's own
// state: at exit it is destroyed after that state, and must still close
// cleanly (the settings and log singletons are held this way).
TEST(RecordFileAtExit, FileHeldInAnEarlierStaticClosesCleanly) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's folder
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("exit");
  // The child leaves with 3 when the pair did not open and with 4 when the record was not added,
  // so the exit code names the failing step. Only std::exit runs the destructors of statics, which
  // is where the held file closes; _Exit skips them.
  EXPECT_EXIT(
      {
        static std::unique_ptr<CTestItemFile> held;  // constructed first, destroyed last
        held = std::make_unique<CTestItemFile>(folder.c_str(), "items");
        if (!held->IsCreated()) std::_Exit(3);
        CDatabaseImpl db;
        auto r = isamtest::Record("A", "n", 1);
        if (db.AddRecord(r.data(), held->GetBaseFileNo()) != 0) std::_Exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // Opened in the parent after the child has ended: the child's record must have survived its
  // exit.
  CTestItemFile reopened(folder.c_str(), "items");
  EXPECT_EQ(reopened.GetNumberOfRecords(), 1);
}

}  // namespace
