/*
 * Runs the local database against real ISAM files, with a folder for each test, and checks result
 * codes as well as what is left in the files afterwards. The tests of files and construction open
 * and close the database themselves, because opening is what they examine; those on the fixture
 * start with an open, empty database. Results are mostly read back through the database's own
 * operations, while a few tests open a record file directly to see or hold what is on disk. The
 * installed notifier and the ISAM lock wait outlast a single test, so a test that changes one puts
 * it back before it ends.
 */
#include "recorddb/ClientDatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "isam/IsamTestLocks.h"
#include "kabrin/FileHelpers.h"
#include "recorddb/ClientDatabaseTestSupport.h"
#include "recorddb/ClientRecordFiles.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/Notifier.h"
#include "recorddb/SearchFilters.h"
#include "recorddb/SmartByteRecordList.h"

namespace {

using clientdb_test::DatabaseFolder;
using clientdb_test::MakeCustomer;
using clientdb_test::MakeFoot;
using clientdb_test::Person;

class ClientDatabaseTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs on a
  // database that did not open.
  void SetUp() override {
    db_ = folder_.Open();
    ASSERT_EQ(db_->GetError(), 0);
  }

  // The assertion leaves only this helper, not the calling test, so the ID is added to the message
  // to show which insert failed.
  void AddCustomer(const Person& p) { ASSERT_EQ(db_->InsertCustomer(*MakeCustomer(p)), 0) << p.id; }

  // Answers the number the insert gave the foot, which InsertFoot writes back into the object. It
  // uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
  long AddFoot(const std::string& id, short side, long date, int seed = 1) {
    auto foot = MakeFoot(id, side, date, seed);
    EXPECT_EQ(db_->InsertFoot(*foot), 0);
    return foot->GetLocalFootNumber();
  }

  // The IDs are copied out because the list frees its records when it goes out of scope. The
  // search's code is dropped; a test that needs it calls PerformSearch itself.
  std::vector<std::string> CustomerIds(CSearchType& search) {
    CSmartByteRecordList list;
    search.PerformSearch(*db_, list);
    std::vector<std::string> ids;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) ids.push_back(list.GetNext(pos)->GetIDString());
    return ids;
  }

  // Declared before db_ so that it is destroyed after it: the database must close its files before
  // their folder goes.
  DatabaseFolder folder_;
  std::unique_ptr<CClientDatabase> db_;
};

// ---- files and construction

TEST(ClientDatabaseFilesTest, NewFolderGetsPermanentIndexesAndExactlyOneBackup) {
  // Building the permanent indexes of a new folder makes one backup. The second opening finds them
  // in place and must make none, so the count is 1 both times.
  DatabaseFolder folder;
  {
    auto db = folder.Open();
    EXPECT_EQ(db->GetError(), 0);
    CStringArray report;
    db->GetCreationReport(report);
    ASSERT_EQ(report.size(), 3u);
    EXPECT_NE(report[1].find("component.dmd Was New"), std::string::npos) << report[1];
  }
  for (const char* name : {"Zerud.axp", "Zerud.axz", "Zerud.axc", "Zerud.dtc", "DateRec.dtd", "component.dmd"}) {
    EXPECT_TRUE(std::filesystem::exists(folder.Folder() + name)) << name;
  }
  EXPECT_EQ(clientdb_test::CountBackups(folder.Folder()), 1);

  auto again = folder.Open();
  EXPECT_EQ(again->GetError(), 0);
  EXPECT_EQ(clientdb_test::CountBackups(folder.Folder()), 1);
  CStringArray report;
  again->GetCreationReport(report);
  EXPECT_NE(report[0].find("Zerud.dtc Existed and Open"), std::string::npos) << report[0];
}

// The database folder and the backup made in it hold customers' records:
// only their owner may enter them.
TEST(ClientDatabaseFilesTest, DatabaseAndBackupFoldersAreOwnerOnly) {
  DatabaseFolder folder;
  auto db = folder.Open();
  ASSERT_EQ(db->GetError(), 0);
  namespace fs = std::filesystem;
  // The mask drops the set-ID and sticky bits, which a file system may set by itself, and leaves
  // the owner, group and other rights to compare.
  EXPECT_EQ(fs::status(folder.Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  int backups = 0;
  for (const auto& entry : fs::directory_iterator(folder.Folder())) {
    if (!entry.is_directory()) continue;
    ++backups;
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_all) << entry.path();
  }
  // Shows that the loop did check a backup folder; with none present it would pass without
  // comparing anything.
  EXPECT_EQ(backups, 1);
}

// A customer file of two indexes beside a stale zip-code index file: every
// permanent index is built, the stale file replaced, and the next opening
// needs no backup.
TEST(ClientDatabaseFilesTest, StaleIndexFileIsReplacedAndConstructionConverges) {
  DatabaseFolder folder;
  {
    // Opened alone, the customer file is created with only its own two indexes. The block closes
    // it, so the database afterwards finds an existing file that still lacks the permanent ones.
    CExclusiveCustomerRecordFile plain(folder.Folder().c_str(), "Zerud");
    ASSERT_TRUE(plain.IsCreated());
    EXPECT_EQ(plain.GetTotalIndices(), 2);
  }
  {
    std::FILE* stale = std::fopen((folder.Folder() + "Zerud.axz").c_str(), "wb");
    ASSERT_NE(stale, nullptr);
    std::fputs("not an index", stale);
    std::fclose(stale);
  }
  {
    auto db = folder.Open();
    ASSERT_EQ(db->GetError(), 0);
    // An insert and a search show that the rebuilt file can be used, not merely that it opened.
    ASSERT_EQ(db->InsertCustomer(*MakeCustomer({"Z1", "Lane", "Ada", "555", "Dover", "99501"})), 0);
    CAllCustomerByPhoneSearch phone("555");
    CSmartByteRecordList found;
    EXPECT_EQ(phone.PerformSearch(*db, found), 0);
    EXPECT_EQ(found.GetCount(), 1);
  }
  EXPECT_EQ(clientdb_test::CountBackups(folder.Folder()), 1);
  // The count stays at 1 only if the first opening left all indexes complete; an index still
  // missing would bring another rebuild with its own backup.
  auto again = folder.Open();
  EXPECT_EQ(clientdb_test::CountBackups(folder.Folder()), 1);
}

// A rebuild whose field schema cannot be stored answers false: here the disk
// refuses the write that carries the schema.
TEST(ClientDatabaseFilesTest, RebuildFailsWhenTheSchemaIsNotStored) {
  DatabaseFolder folder;
  { auto db = folder.Open(); }
  CExclusiveCustomerRecordFile exclusive(folder.Folder().c_str(), "Zerud");
  ASSERT_TRUE(exclusive.IsCreated());
  // Set up after the file is open, so that only the rebuild meets the refused write. LastName is
  // the first field name of the customer schema, so the text occurs in the write that carries it.
  isamtest::FailingWrites failing("LastName");
  EXPECT_FALSE(exclusive.RebuildAndRecover());
}

// An exclusive opening succeeds only while nobody else has the file, so each block closes its
// holder before the next one starts. After the rebuild both the record and the field schema must
// still be there.
TEST(ClientDatabaseFilesTest, ExclusiveOpeningAndRebuild) {
  DatabaseFolder folder;
  {
    auto db = folder.Open();
    ASSERT_EQ(db->InsertCustomer(*MakeCustomer({"E1", "Ex", "A", "1"})), 0);
    // Held by the database: an exclusive opening is refused.
    CExclusiveCustomerRecordFile exclusive(folder.Folder().c_str(), "Zerud");
    EXPECT_FALSE(exclusive.IsCreated());
  }
  {
    CExclusiveCustomerRecordFile exclusive(folder.Folder().c_str(), "Zerud");
    EXPECT_TRUE(exclusive.IsCreated());
    EXPECT_TRUE(exclusive.RebuildAndRecover());
  }
  auto db = folder.Open();
  ASSERT_EQ(db->GetError(), 0);
  CCustomerByIdSearch byId("E1");
  std::unique_ptr<CCustomer> kept(db->RetrieveExactCustomer(byId));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetLastName(), "Ex");
  CStringArray schema;
  db->GetSchemaInfo(schema);
  ASSERT_FALSE(schema.empty());
  EXPECT_EQ(schema.front(), "-- Customer Record Schema --");
  EXPECT_EQ(schema[1], "LastName");
}

TEST(ClientDatabaseFilesTest, OldFootFileOpensWithItsOwnNames) {
  DatabaseFolder folder;
  CFootRecordFile old(folder.Folder().c_str(), "Zerud");
  EXPECT_TRUE(old.IsCreated());
  EXPECT_EQ(old.GetNumKeys(), 2);
  EXPECT_TRUE(std::filesystem::exists(folder.Folder() + "Zerud.dtf"));
  // Key 2 is the foot's number followed by its ID: 4 bytes and 50 bytes make 54.
  EXPECT_EQ(old.GetKeyLength(2), 54);
}

// A scrambler that leaves records as they are.
class PlainBufferer : public CBufferer {
 public:
  // Passes every record through unchanged, so it cannot give the scrambled bytes that the
  // known-answer test at opening expects.
  unsigned char* Scramble(unsigned char* record) override { return record; }
  unsigned char* Unscramble(unsigned char* record) override { return record; }
};

// The workstation's scrambler, but it also touches a key byte.
class KeyChangingBufferer : public CBaseBufferer {
 public:
  unsigned char* Scramble(unsigned char* record) override {
    CBaseBufferer::Scramble(record);
    // Byte 80 lies in the first 82 bytes, which a stored foot keeps plain for its keys. The
    // opening does not notice this change, so the check made when a foot is stored has to.
    record[80] ^= 1;
    return record;
  }
};

class RecordingNotifier : public CNotifier {
 public:
  void Notify(Severity severity, const CString& text) override {
    severity_ = severity;
    texts_.push_back(text);
  }
  // Starts at a value other than the expected one, so that finding NOTIFY_ERROR proves Notify was
  // called with it.
  Severity severity_ = NOTIFY_INFO;
  std::vector<CString> texts_;
};

TEST(ClientDatabaseFilesTest, FailingBuffererIsReportedAndStoresNoFoot) {
  DatabaseFolder folder;
  RecordingNotifier notifier;
  // Installed before the opening because the constructor tests the bufferer and reports at once.
  // The previous notifier is put back straight afterwards, as this one is a local object.
  CNotifier* previous = CNotifier::Install(&notifier);
  auto db = folder.Open(new PlainBufferer());
  CNotifier::Install(previous);

  EXPECT_EQ(db->GetError(), CClientDatabase::ERROR_BUFFERER_FAILED);
  ASSERT_EQ(notifier.texts_.size(), 1u);
  EXPECT_EQ(notifier.severity_, CNotifier::NOTIFY_ERROR);

  // Customers are not scrambled, so they can still be stored; only the foot operations are
  // refused.
  EXPECT_EQ(db->InsertCustomer(*MakeCustomer({"A1", "Ash", "Bo", "1"})), 0);
  auto foot = MakeFoot("A1", 0, 100);
  EXPECT_EQ(db->InsertFoot(*foot), CClientDatabase::ERROR_BUFFERER_FAILED);
  EXPECT_EQ(db->ImportFoot(*foot, true), CClientDatabase::ERROR_BUFFERER_FAILED);
  EXPECT_EQ(db->GetNumberOfFootRecords(), 0);
  CAllFeetByIdSearch feet("A1");
  EXPECT_EQ(db->RetrieveExactFoot(feet), nullptr);
}

TEST(ClientDatabaseFilesTest, BuffererThatChangesKeyBytesStoresNoFoot) {
  DatabaseFolder folder;
  auto db = folder.Open(new KeyChangingBufferer());
  ASSERT_EQ(db->GetError(), 0);
  auto foot = MakeFoot("A1", 0, 100);
  EXPECT_EQ(db->InsertFoot(*foot), CClientDatabase::ERROR_BUFFERER_FAILED);
  EXPECT_EQ(db->GetNumberOfFootRecords(), 0);
  // The refusal has to leave no foot-date record behind either, or the date file would name a foot
  // that does not exist.
  EXPECT_EQ(db->GetFirstFootDateRec(), nullptr);
}

// ---- customers

TEST_F(ClientDatabaseTest, CreateUniqueIdCountsInBase36) {
  EXPECT_EQ(db_->CreateUniqueID("Heron"), "HERON00");
  AddCustomer({"HERON00", "Heron", "Ka", "1"});
  // HERON00 is taken now, so the counter moves on by one.
  EXPECT_EQ(db_->CreateUniqueID("Heron"), "HERON01");
  for (const char* id : {"HERON01", "HERON02", "HERON03", "HERON04", "HERON05", "HERON06", "HERON07", "HERON08",
                         "HERON09"}) {
    AddCustomer({id, "Heron", "Ka", "1"});
  }
  // The digits run from 0 to 9 and then A to Z, so A follows 09. The prefix is turned to upper
  // case first.
  EXPECT_EQ(db_->CreateUniqueID("heron"), "HERON0A");

  AddCustomer({"HERON0Z", "Heron", "Ka", "1"});
  // The prefix is itself a stored ID, so counting goes on from its last character. After Z that
  // character becomes 10 and the ID grows by one: HERON0 and 10 give HERON010.
  EXPECT_EQ(db_->CreateUniqueID("HERON0Z"), "HERON010");

  AddCustomer({"ABCDEFGH", "Abc", "D", "1"});
  // Here the last character can still count up in place, from H to I, and the length stays at
  // eight.
  EXPECT_EQ(db_->CreateUniqueID("ABCDEFGH"), "ABCDEFGI");

  // An empty answer means that no ID was made: 50 characters are too many, and an empty or null
  // prefix gives nothing to build on. A prefix of blanks is accepted and yields seven zeros.
  EXPECT_EQ(db_->CreateUniqueID(std::string(50, 'X').c_str()), "");
  EXPECT_EQ(db_->CreateUniqueID(""), "");
  EXPECT_EQ(db_->CreateUniqueID(nullptr), "");
  EXPECT_EQ(db_->CreateUniqueID("   "), "0000000");
}

TEST_F(ClientDatabaseTest, CustomerInsertReadOverwriteDelete) {
  AddCustomer({"C1", "Lee", "Ann", "555-0100"});
  // 2 is the duplicate-key code: the ID must be unique, and the record already stored stays as it
  // was.
  EXPECT_EQ(db_->InsertCustomer(*MakeCustomer({"C1", "Other", "X", "1"})), 2);

  CCustomerByIdSearch byId("c1");
  std::unique_ptr<CCustomer> read(db_->RetrieveExactCustomer(byId));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetLastName(), "Lee");

  read->SetAddress("1 High Street");
  // Looks up the stored record by the customer's ID before rewriting it, so the caller need not
  // have read it last. An ID that is not stored gives 101 and adds nothing.
  EXPECT_EQ(db_->SetCurrentOverwriteCustomer(*read), 0);
  std::unique_ptr<CCustomer> again(db_->RetrieveExactCustomer(byId));
  EXPECT_EQ(again->GetAddress(), "1 High Street");

  auto stranger = MakeCustomer({"NOPE", "No", "Body", "0"});
  EXPECT_EQ(db_->SetCurrentOverwriteCustomer(*stranger), 101);

  auto fresh = MakeCustomer({"C2", "Lee", "Bo", "2"});
  EXPECT_EQ(db_->InsertCustomerReturnAsCurrent(*fresh), 0);
  EXPECT_EQ(fresh->GetIDString(), "C2");

  // Deleting a customer keeps its feet.
  AddFoot("C1", 0, 100);
  EXPECT_EQ(db_->DeleteCustomer(byId), 0);
  EXPECT_EQ(db_->RetrieveExactCustomer(byId), nullptr);
  EXPECT_EQ(db_->DeleteCustomer(byId), 101);
  CAllFeetByIdSearch feet("C1");
  EXPECT_EQ(db_->FootExists(feet), 1);
  // Only C2 is left: C1 was deleted, its duplicate refused and NOPE never added.
  EXPECT_EQ(db_->GetNumberOfCustomerRecords(), 1);
}

TEST_F(ClientDatabaseTest, SearchesFindByIdPrefixNameAndPhone) {
  AddCustomer({"HER001", "Heron", "Ka", "555-0100"});
  AddCustomer({"HER002", "Heron", "Lu", "555-0101"});
  AddCustomer({"OWL001", "Owlet", "Ka", "777-0100"});

  CAllCustomerByIdSearch byPrefix("her");
  EXPECT_EQ(CustomerIds(byPrefix), (std::vector<std::string>{"HER001", "HER002"}));
  CAllCustomerByNameSearch byName("her", "");
  EXPECT_EQ(CustomerIds(byName), (std::vector<std::string>{"HER001", "HER002"}));
  // The first name is matched by its beginning too: l finds Lu and leaves out Ka, though both are
  // called Heron.
  CAllCustomerByNameSearch byFullName("heron", "l");
  EXPECT_EQ(CustomerIds(byFullName), (std::vector<std::string>{"HER002"}));
  CAllCustomerByPhoneSearch byPhone("777");
  EXPECT_EQ(CustomerIds(byPhone), (std::vector<std::string>{"OWL001"}));

  // No match: 0 and the list as it was.
  CSmartByteRecordList list;
  list.AddTail(MakeCustomer({"KEEP", "K", "K", "1"}).release());
  CAllCustomerByNameSearch nobody("Zander", "");
  // A search object answers 0 when nothing matches and leaves what the caller already had in the
  // list, unlike the database's own foot retrieval, which ends with 101.
  EXPECT_EQ(nobody.PerformSearch(*db_, list), 0);
  EXPECT_EQ(list.GetCount(), 1);

  // The raw form gives the stored records.
  CSmartByteBufferList raw;
  EXPECT_EQ(db_->RetrieveMatchingCustomers(byPrefix, raw), 0);
  EXPECT_EQ(raw.GetCount(), 2);
  EXPECT_EQ(raw.GetBufferSize(), 323u);
}

TEST_F(ClientDatabaseTest, RepairCustomerStringsMendsTheFile) {
  db_Client damaged{};
  clientdb_test::Put(damaged.ID, "R1");
  // Copies eight bytes, so X and Y land behind the zero that ends HERON, at positions 6 and 7.
  // Read as text the name looks right; only the raw byte at position 6 shows the leftover.
  std::memcpy(damaged.LastName, "HERON\0XY", 8);
  ASSERT_EQ(db_->InsertCustomer(*std::make_unique<CCustomer>(damaged)), 0);
  db_Client big{};
  clientdb_test::Put(big.ID, "R2");
  // In memory 256 is the byte 0 and then the byte 1, which looks to the repair like a text with
  // something left behind its end.
  big.ShoeSize = 256;  // a zero byte followed by a non-zero one
  ASSERT_EQ(db_->InsertCustomer(*std::make_unique<CCustomer>(big)), 0);

  auto lastNameTail = [](CCustomer* c) {
    db_Client out{};
    c->GetData(&out);
    return out.LastName[6];
  };
  std::unique_ptr<CCustomer> walked(db_->GetFirstCustomer());
  EXPECT_EQ(lastNameTail(walked.get()), 'X');  // the plain walk shows the file as it is
  CCustomerByIdSearch byId("R1");
  std::unique_ptr<CCustomer> exact(db_->RetrieveExactCustomer(byId));
  EXPECT_EQ(lastNameTail(exact.get()), 0);  // the exact read mends its copy only

  CString report;
  db_->RepairCustomerStrings(report);
  EXPECT_EQ(report, "Records checked: 2 ... Records repaired:  2\nfixing strings for R1: fixing strings for R2: ");
  walked.reset(db_->GetFirstCustomer());
  EXPECT_EQ(lastNameTail(walked.get()), 0);
  db_->RepairCustomerStrings(report);
  // R1 was mended in the file by the first run and is not named again. R2 is, because its shoe
  // size still has the pattern that the repair looks for.
  EXPECT_EQ(report, "Records checked: 2 ... Records repaired:  1\nfixing strings for R2: ");
}

// A record the repair could not rewrite is reported, not counted.
TEST_F(ClientDatabaseTest, RepairReportsARecordItCouldNotRewrite) {
  db_Client damaged{};
  clientdb_test::Put(damaged.ID, "R1");
  std::memcpy(damaged.LastName, "HERON\0XY", 8);
  ASSERT_EQ(db_->InsertCustomer(*std::make_unique<CCustomer>(damaged)), 0);
  // Shortens the wait for a lock so that the blocked rewrite gives up soon. The setting belongs to
  // the library, not to this database, so it is set back below.
  isam::SetLockWait(50);
  {
    isam::CopyHold reader((folder_.Folder() + "Zerud.dtc").c_str());  // keeps the writer out
    ASSERT_EQ(reader.Result(), isam::kOk);
    CString report;
    db_->RepairCustomerStrings(report);
    EXPECT_EQ(report, "Records checked: 1 ... Records repaired:  0\nfixing strings for R1: ERROR record not rewritten, code 405\n");
  }
  isam::SetLockWait(10000);
  CString report;
  db_->RepairCustomerStrings(report);
  // With the hold gone the same record is found and mended, so the failed attempt had left it
  // unchanged.
  EXPECT_EQ(report, "Records checked: 1 ... Records repaired:  1\nfixing strings for R1: ");
}

TEST_F(ClientDatabaseTest, RepairReportOnHealthyFile) {
  AddCustomer({"R1", "Ra", "A", "1"});
  AddCustomer({"R2", "Rb", "B", "2"});
  CString report = "old";
  db_->RepairCustomerStrings(report);
  // The report is replaced, not extended: nothing of the earlier text remains.
  EXPECT_EQ(report, "Records checked: 2 ... Records repaired:  0\n");
}

// ---- feet

TEST_F(ClientDatabaseTest, FeetAreNumberedFoundAndDeleted) {
  AddCustomer({"F1", "Foot", "A", "1"});
  EXPECT_EQ(AddFoot("F1", 0, 100, 1), 1);
  EXPECT_EQ(AddFoot("F1", 1, 200, 2), 2);
  EXPECT_EQ(db_->GetNumberOfFootRecords(), 2);

  CUniqueFootByNumIdSearch first("F1", 1);
  std::unique_ptr<CFoot> foot(db_->RetrieveExactFoot(first));
  ASSERT_NE(foot, nullptr);
  EXPECT_TRUE(foot->SameAs(MakeFoot("F1", 0, 100, 1).get()));
  EXPECT_EQ(foot->GetLocalFootNumber(), 1);

  EXPECT_EQ(db_->DeleteFoot(first), 0);
  EXPECT_EQ(db_->DeleteFoot(first), 101);
  // Deleting the foot also deleted its foot-date record, which is found by the same number and ID.
  EXPECT_EQ(db_->RetrieveExactFootDateNumber(first), nullptr);
  // The lowest free number is given out, not the one after the highest: foot 2 is still stored,
  // but 1 has become free.
  EXPECT_EQ(AddFoot("F1", 0, 300, 3), 1);

  CAllFeetByIdSearch all("f1");
  CSmartByteRecordList feet;
  // The retrieval reads until the set ends, so 101 is its normal result and appears both with two
  // feet found and with none. Callers have to look at the list, not at the code.
  EXPECT_EQ(db_->RetrieveMatchingFeet(all, feet), 101);
  EXPECT_EQ(feet.GetCount(), 2);
  EXPECT_EQ(db_->FootExists(all), 1);

  CAllFeetByIdSearch none("F9");
  CSmartByteRecordList empty;
  EXPECT_EQ(db_->RetrieveMatchingFeet(none, empty), 101);
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(db_->FootExists(none), 0);

  // Two feet of one customer cannot share a number.
  auto clash = MakeFoot("F1", 0, 400, 4);
  clash->SetLocalFootNumber(2);
  // ImportFoot keeps the number the foot brings instead of choosing a free one, so it can meet a
  // stored foot; 2 is the duplicate-key code.
  EXPECT_EQ(db_->ImportFoot(*clash, true), 2);
}

TEST_F(ClientDatabaseTest, FootKeepsItsComponentsAndIsStoredScrambled) {
  AddCustomer({"K1", "Comp", "A", "1"});
  auto foot = MakeFoot("K1", 0, 100);
  foot->InsertComments("A note for the lab");
  ASSERT_EQ(db_->InsertFoot(*foot), 0);

  CUniqueFootByNumIdSearch byNumber("K1", 1);
  std::unique_ptr<CFoot> read(db_->RetrieveExactFoot(byNumber));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetCommentString(), "A note for the lab");
  EXPECT_TRUE(read->SameAs(foot.get()));

  CAllFeetByIdSearch all("K1");
  CSmartByteRecordList withComponents;
  db_->RetrieveMatchingFeetWithComponents(all, withComponents);
  ASSERT_EQ(withComponents.GetCount(), 1);
  EXPECT_EQ(static_cast<CFoot*>(withComponents.GetHead())->GetCommentString(), "A note for the lab");
  CSmartByteRecordList without;
  db_->RetrieveMatchingFeet(all, without);
  ASSERT_EQ(without.GetCount(), 1);
  // Retrieval without components leaves the comments out, so an empty comment here does not mean
  // that none is stored.
  EXPECT_EQ(static_cast<CFoot*>(without.GetHead())->GetCommentString(), "");

  std::unique_ptr<CFoot> walked(db_->GetFirstFoot());
  ASSERT_NE(walked, nullptr);
  EXPECT_EQ(walked->GetCommentString(), "A note for the lab");
  EXPECT_EQ(db_->GetNextFoot(), nullptr);

  // On disk: the key bytes plain, the rest scrambled under the ID.
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> plain(read->CopyCompleteDataBuffer(length));
  CComponentRecordFile file(folder_.Folder().c_str());
  CDatabaseImpl raw;
  short code = 0;
  CAllFeetByIdSearch key("K1");
  // Reads the record past the database, by the 50 bytes of the ID on the file's first index, and
  // so gets it exactly as stored, before any unscrambling.
  std::unique_ptr<unsigned char[]> stored(
      raw.FirstInVariableSet(key.GetKeyBuffer().get(), 50, static_cast<short>(file.GetBaseFileNo() + 1),
                             file.GetBaseFileNo(), code));
  ASSERT_EQ(code, 0);
  // The first 82 bytes hold the keys and have to stay plain, or the indexes could not find the
  // foot. The bytes behind them must differ from the plain form.
  EXPECT_EQ(std::memcmp(stored.get(), plain.get(), 82), 0);
  EXPECT_NE(std::memcmp(stored.get() + 82, plain.get() + 82, 1170), 0);
  CBaseBufferer().Unscramble(stored.get());
  // Compared over the whole length, components included, so unscrambling must restore more than
  // the fixed part of the record.
  EXPECT_EQ(std::memcmp(stored.get(), plain.get(), length), 0);
}

// A foot longer than the first read buffers (many comments) comes back whole
// from every read.
TEST_F(ClientDatabaseTest, LongFootIsReadWhole) {
  AddCustomer({"BIG", "Long", "A", "1"});
  auto foot = MakeFoot("BIG", 0, 100);
  // Makes the stored form longer than a first read allows for. The library then answers 153, and
  // the read has to be repeated with a larger buffer.
  const std::string text(3000, 'c');
  foot->InsertComments(text.c_str());
  ASSERT_EQ(db_->InsertFoot(*foot), 0);

  CUniqueFootByNumIdSearch byNumber("BIG", 1);
  std::unique_ptr<CFoot> exact(db_->RetrieveExactFoot(byNumber));
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->GetCommentString(), text);

  CAllFeetByIdSearch all("BIG");
  CSmartByteRecordList list;
  db_->RetrieveMatchingFeetWithComponents(all, list);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(static_cast<CFoot*>(list.GetHead())->GetCommentString(), text);

  std::unique_ptr<CFoot> walked(db_->GetFirstFoot());
  ASSERT_NE(walked, nullptr);
  EXPECT_EQ(walked->GetCommentString(), text);
}

// Components beyond the 16-bit length of the stored form: refused, and
// neither the foot nor its foot-date record is stored.
TEST_F(ClientDatabaseTest, FootTooLongToStoreIsRefused) {
  AddCustomer({"HUGE", "Long", "A", "1"});
  auto foot = MakeFoot("HUGE", 0, 100);
  const std::string text(80 * 800, 'x');
  foot->InsertComments(text.c_str());
  EXPECT_EQ(db_->InsertFoot(*foot), CClientDatabase::ERROR_FOOT_NOT_STORABLE);
  EXPECT_EQ(db_->GetNumberOfFootRecords(), 0);
  EXPECT_EQ(db_->GetFirstFootDateRec(), nullptr);
}

TEST_F(ClientDatabaseTest, UpdateMatchingFeetMovesFeetToTheNewId) {
  AddCustomer({"OLD1", "Move", "A", "1"});
  AddFoot("OLD1", 0, 100, 1);
  AddFoot("OLD1", 1, 200, 2);

  CAllFeetByIdSearch old("OLD1");
  // Both bad arguments are refused before any foot is touched: the valid call after them still
  // finds both feet under OLD1. The longest ID accepted has 49 characters.
  EXPECT_EQ(db_->UpdateMatchingFeet(old, std::string(50, 'N').c_str()), CClientDatabase::ERROR_BAD_ARGUMENT);
  EXPECT_EQ(db_->UpdateMatchingFeet(old, nullptr), CClientDatabase::ERROR_BAD_ARGUMENT);
  EXPECT_EQ(db_->UpdateMatchingFeet(old, "NEW1"), 0);

  CSmartByteRecordList moved;
  CAllFeetByIdSearch fresh("NEW1");
  db_->RetrieveMatchingFeetWithComponents(fresh, moved);
  ASSERT_EQ(moved.GetCount(), 2);
  EXPECT_EQ(moved.GetHead()->GetIDString(), "NEW1");
  EXPECT_EQ(db_->FootExists(old), 0);
  // Having no foot to move is success here, not 101.
  EXPECT_EQ(db_->UpdateMatchingFeet(old, "NEW2"), 0);  // nothing left to move
}

TEST_F(ClientDatabaseTest, LeftRightFilterKeepsTheLatestOfEachSide) {
  AddCustomer({"LR", "Side", "A", "1"});
  AddFoot("LR", 0, 5, 1);
  AddFoot("LR", 1, 7, 2);
  AddFoot("LR", 0, 9, 3);
  // The same date as the other right foot, to settle ties: the one stored first is kept, seed 2
  // with thickness 32, not seed 4 with 34.
  AddFoot("LR", 1, 7, 4);

  struct Case {
    short which;
    std::vector<std::pair<short, short>> kept;  // side, thickness (30 + seed)
  };
  // The choice -1 keeps both sides, 0 only left and 1 only right; 5 names no side and empties the
  // list. The latest left foot is the one dated 9, seed 3 and so thickness 33.
  const Case cases[] = {{-1, {{0, 33}, {1, 32}}}, {0, {{0, 33}}}, {1, {{1, 32}}}, {5, {}}};
  for (const Case& c : cases) {
    CSearchLatestLeftRightFilter filter(c.which);
    CAllFeetByIdSearch all("LR");
    CSmartByteRecordList list;
    EXPECT_EQ(filter.RetrieveMatchingRecords(all, *db_, list), 0);
    std::vector<std::pair<short, short>> kept;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      auto* foot = static_cast<CFoot*>(list.GetNext(pos));
      kept.emplace_back(foot->GetWhichFoot(), foot->GetThickness());
    }
    EXPECT_EQ(kept, c.kept) << c.which;
  }
}

// Every way of storing a foot stores it with its foot-date record or not at
// all: here a foot-date record of the same number and ID is in the way.
TEST_F(ClientDatabaseTest, AFootWhoseDateRecordCannotBeAddedIsNotStored) {
  AddCustomer({"D1", "Date", "A", "1"});
  // Takes number 1 of D1 in the foot-date file while no foot is stored. The next foot inserted is
  // also given number 1, so its own date record has to collide with this one.
  CFootDateNumber inTheWay(50, 60, "D1", 1);
  ASSERT_EQ(db_->OverWriteFootDateNumber(inTheWay), 0);
  struct Case {
    const char* form;
    std::function<short(CFoot&)> store;
  } cases[] = {
      {"InsertFoot", [this](CFoot& f) { return db_->InsertFoot(f); }},
      {"InsertFootByScanDate", [this](CFoot& f) { return db_->InsertFootByScanDate(f); }},
      {"InsertFoot with a date record",
       [this](CFoot& f) {
         CFootDateNumber date(50, 70, "D1", 0);
         return db_->InsertFoot(f, date);
       }},
      {"ImportFoot",
       [this](CFoot& f) {
         // ImportFoot does not number the foot, so the test sets the number that collides.
         f.SetLocalFootNumber(1);
         return db_->ImportFoot(f, true);
       }},
  };
  for (const auto& c : cases) {
    // A new foot for each form, because a failed insert may already have written a number into the
    // one it was given.
    auto foot = MakeFoot("D1", 0, 100);
    EXPECT_EQ(c.store(*foot), isam::kDuplicateKey) << c.form;
    EXPECT_EQ(db_->GetNumberOfFootRecords(), 0) << c.form;
  }
  // Inside a caller's transaction the failure undoes the caller's writes too.
  {
    CClientDatabase::CWriteTransaction transaction(*db_);
    ASSERT_EQ(db_->InsertCustomer(*MakeCustomer({"D2", "Date", "B", "2"})), 0);
    EXPECT_EQ(db_->InsertFoot(*MakeFoot("D1", 1, 100)), isam::kDuplicateKey);
    // The failed insert has already undone the whole transaction, so Commit can only report that.
    // A caller that ignored the insert's code would learn here that nothing was stored.
    EXPECT_EQ(transaction.Commit(), isam::kTransactionAborted);
  }
  CCustomerByIdSearch second("D2");
  EXPECT_EQ(std::unique_ptr<CCustomer>(db_->RetrieveExactCustomer(second)), nullptr);
}

// A foot whose foot-date record cannot be deleted stays with it; a foot
// that never had one is deleted alone.
TEST_F(ClientDatabaseTest, DeleteFootFailsWhenItsDateRecordCannotGo) {
  AddCustomer({"X1", "Del", "A", "1"});
  EXPECT_EQ(AddFoot("X1", 0, 100), 1);
  CUniqueFootByNumIdSearch first("X1", 1);
  isam::SetLockWait(50);
  {
    isamtest::ForeignWriteLock writer(folder_.Folder() + "DateRec.dtd");
    ASSERT_TRUE(writer.Held());
    // The foot and its date record are deleted in one transaction, so when the date file stays
    // locked the foot's own deletion is undone as well.
    EXPECT_EQ(db_->DeleteFoot(first), isam::kFileLocked);
  }
  isam::SetLockWait(10000);
  EXPECT_EQ(db_->GetNumberOfFootRecords(), 1);
  EXPECT_NE(std::unique_ptr<CFootDateNumber>(db_->RetrieveExactFootDateNumber(first)), nullptr);

  auto undated = MakeFoot("X1", 1, 200, 2);
  undated->SetLocalFootNumber(2);
  // With false no foot-date record is written, which makes a foot without one. Deleting it must
  // not fail merely because there is no date record to delete.
  ASSERT_EQ(db_->ImportFoot(*undated, false), 0);
  CUniqueFootByNumIdSearch second("X1", 2);
  EXPECT_EQ(db_->DeleteFoot(second), 0);
  EXPECT_EQ(db_->DeleteFoot(first), 0);
  EXPECT_EQ(db_->GetNumberOfFootRecords(), 0);
}

// ---- foot dates

TEST_F(ClientDatabaseTest, TimeSearchesByInsertion) {
  AddCustomer({"T1", "Time", "A", "1"});
  AddCustomer({"T2", "Time", "B", "2"});
  // The times lie on and just beside the limits used below: 999 is one before the start of 1000,
  // and 2001 one after the end of 2000.
  const std::pair<const char*, long> stored[] = {{"T1", 999}, {"T2", 1000}, {"T1", 2000}, {"T2", 2001}};
  int seed = 1;
  for (const auto& [id, inserted] : stored) {
    auto foot = MakeFoot(id, 0, 50, seed++);
    // The scan date is 50 for every foot, so only the insertion time can tell them apart. The
    // insert keeps the time given here instead of taking the clock's.
    CFootDateNumber date(50, inserted, id, 0);
    ASSERT_EQ(db_->InsertFoot(*foot, date), 0);
  }

  CFootDateSpanSearch span(1000, 2000);
  CSmartByteRecordList dates;
  EXPECT_EQ(db_->RetrieveSpanMatchingInsertions(span, 2000, dates), 0);
  std::vector<long> times;
  for (POSITION pos = dates.GetHeadPosition(); pos != nullptr;) {
    times.push_back(static_cast<CFootDateNumber*>(dates.GetNext(pos))->GetInsertDateVal());
  }
  // Both ends belong to the span: 1000 and 2000 are found, 999 and 2001 are not.
  EXPECT_EQ(times, (std::vector<long>{1000, 2000}));

  // From 1000 on, without feet: T2 first (its record of 1000 comes first),
  // each with its latest insertion time as Address.
  CFootDateSearch since(1000, false);
  CSmartByteRecordList customers;
  EXPECT_EQ(since.PerformSearch(*db_, customers), 0);
  ASSERT_EQ(customers.GetCount(), 2);
  auto* first = static_cast<CCustomer*>(customers.GetHead());
  auto* second = static_cast<CCustomer*>(customers.GetTail());
  EXPECT_EQ(first->GetIDString(), "T2");
  // T2 has records of 1000 and 2001 and shows the later one. T1 shows 2000, as its record of 999
  // lies before the start.
  EXPECT_EQ(first->GetAddress(), "            2001");
  EXPECT_EQ(second->GetAddress(), "            2000");

  // With feet: the customer carries the feet found, its Address unchanged.
  CFootDateSearch withFeet(999, true);
  CSmartByteRecordList full;
  EXPECT_EQ(withFeet.PerformSearch(*db_, full), 0);
  ASSERT_EQ(full.GetCount(), 2);
  // Starting at 999 brings T1 to the front, and both of its feet, inserted at 999 and 2000, are
  // attached.
  EXPECT_EQ(full.GetHead()->GetComponentList()->GetCount(), 2);
  EXPECT_EQ(static_cast<CCustomer*>(full.GetHead())->GetAddress(), "");

  CFootDateSearch future(5000, false);
  CSmartByteRecordList nothing;
  EXPECT_NE(future.PerformSearch(*db_, nothing), 0);
  EXPECT_EQ(nothing.GetCount(), 0);
  CFootDateSpanSearch emptySpan(3000, 4000);
  // An empty span is a success with nothing added, whereas the open-ended search above answers a
  // code other than 0 when it finds nothing.
  EXPECT_EQ(emptySpan.PerformSearch(*db_, nothing), 0);
}

TEST_F(ClientDatabaseTest, OverWriteFootDateNumberRewritesOrAdds) {
  AddCustomer({"D1", "Date", "A", "1"});
  AddFoot("D1", 0, 100);
  CUniqueFootByNumIdSearch foot("D1", 1);
  std::unique_ptr<CFootDateNumber> date(db_->RetrieveExactFootDateNumber(foot));
  ASSERT_NE(date, nullptr);
  date->SetInsertDate(4242);
  EXPECT_EQ(db_->OverWriteFootDateNumber(*date), 0);
  std::unique_ptr<CFootDateNumber> again(db_->RetrieveExactFootDateNumber(foot));
  EXPECT_EQ(again->GetInsertDateVal(), 4242);

  // No foot has number 9. The record is added all the same, because this operation rewrites a
  // matching date record or adds a new one without asking for the foot.
  CFootDateNumber other(1, 2, "D1", 9);
  EXPECT_EQ(db_->OverWriteFootDateNumber(other), 0);
  CUniqueFootByNumIdSearch ninth("D1", 9);
  std::unique_ptr<CFootDateNumber> added(db_->RetrieveExactFootDateNumber(ninth));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetFootNumber(), 9);
}

// ---- key listings

TEST_F(ClientDatabaseTest, KeyListings) {
  AddCustomer({"L1", "List", "A", "1"});
  AddCustomer({"L2", "List", "B", "2"});
  AddFoot("L1", 0, 100);

  CStringArray ids;
  db_->RetrieveAllCustomerKeys(1, ids);
  ASSERT_EQ(ids.size(), 2u);
  // The key is shown at its full stored width: two characters of ID and 48 blanks make 50.
  EXPECT_EQ(ids[0], "[L1" + std::string(48, ' ') + "]");
  CStringArray permanent;
  db_->RetrieveAllCustomerKeys(3, permanent);
  // Key 3 is not one of the customer file's own two indexes, and for it the listing stays empty.
  EXPECT_TRUE(permanent.empty());

  CStringArray feet;
  db_->RetrieveAllFootKeys(2, feet);
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_EQ(feet[0], "[1, L1" + std::string(48, ' ') + "]");

  bool volatile stop = true;
  db_->SetMTStop(&stop);
  CStringArray stopped;
  db_->RetrieveAllCustomerKeys(1, stopped);
  // The flag is looked at after a key has been added, so a listing told to stop beforehand still
  // returns its first key.
  EXPECT_EQ(stopped.size(), 1u);
  // The database keeps only the pointer and outlives the local flag, so the pointer is cleared
  // before the flag goes.
  db_->SetMTStop(nullptr);
}

TEST(ClientRecordFilesTest, ComponentKeyText) {
  DatabaseFolder folder;
  CComponentRecordFile file(folder.Folder().c_str());
  ASSERT_TRUE(file.IsCreated());
  CUniqueFootByNumIdSearch key("ABC1234", 7);
  const std::unique_ptr<unsigned char[]> bytes = key.GetKeyBuffer();
  // Key 2 is the number in 4 bytes and then the ID in 50; the seven characters of ABC1234 are
  // filled up with 43 blanks.
  EXPECT_EQ(file.FormatKey(bytes.get(), 2), "(7)(ABC1234" + std::string(43, ' ') + ")");
  // Skipping the 4 bytes of the number leaves the ID alone, which is the form of key 1. Key 3 does
  // not exist in this file and gives an empty text.
  EXPECT_EQ(file.FormatKey(bytes.get() + 4, 1), "ABC1234" + std::string(43, ' '));
  EXPECT_EQ(file.FormatKey(bytes.get(), 3), "");
  EXPECT_EQ(file.GetRecordSize(), 1262);
}

}  // namespace
