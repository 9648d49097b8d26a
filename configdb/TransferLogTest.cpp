/*
 * Checks the bytes a transfer record is stored as, the keys the searches build, and what those
 * searches return from a log on disk. Transfer makes the records, while Entries and KeyOf turn
 * lists and keys into plain text that can be compared. The folders are "c:\" paths which
 * kabrin::MapPath turns into real ones, and the data root is set up once before the first test
 * runs. The last test must set the startup directory before it first calls GetReference, because
 * the process-wide log is opened by that call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "configdb/ApplicationSettings.h"
#include "configdb/TransferLog.h"
#include "kabrin/PathMap.h"
#include "recorddb/ByteImage.h"
#include "testsupport/TempDataRoot.h"

namespace {

// The process-wide log lives until the process ends: so does its data root.
testsupport::TempDataRoot* g_root = nullptr;

// GoogleTest calls SetUp once, before the first test. There is no TearDown, so the root is kept on
// purpose while the process-wide log may still have its files open.
class DataRootEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { g_root = new testsupport::TempDataRoot(); }
};

// Registered while statics are initialised, which is before the tests are run. GoogleTest takes
// ownership of the environment and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DataRootEnvironment);

// Reaches the log's own constructor.
class CTestTransferLog : public CTransferLogDatabase {
 public:
  explicit CTestTransferLog(const char* folder) : CTransferLogDatabase(folder) {}
};

// The struct starts zero-filled, so unused bytes of the text fields are zero. The time is set on
// the finished record, since SetTime does the right-alignment.
CTransferRecord Transfer(const char* id, const char* last, const char* first, long time, int32_t foot = 1) {
  db_Transfer t{};
  byteimage::SetFieldText(t.ID, id);
  byteimage::SetFieldText(t.LastName, last);
  byteimage::SetFieldText(t.FirstName, first);
  t.FootNumber = foot;
  t.TransferType = 2;
  CTransferRecord record(t);
  record.SetTime(time);
  return record;
}

// "ID/time" of every record of a list, in list order.
std::vector<std::string> Entries(CSmartDataRecordList* list) {
  // Takes over the list and deletes it on return. A null list gives an empty result, so a search
  // without matches may answer either.
  std::unique_ptr<CSmartDataRecordList> owned(list);
  std::vector<std::string> out;
  if (!owned) return out;
  for (POSITION at = owned->GetHeadPosition(); at != nullptr;) {
    db_Transfer t{};
    owned->GetNext(at)->GetData(&t);
    out.push_back(byteimage::FieldText(t.ID) + "/" + std::to_string(byteimage::DateFieldValue(t.TransferDate)));
  }
  return out;
}

// The length comes from GetKeyLen and not from a terminating zero, so padding blanks inside the
// key are compared too.
std::string KeyOf(CBaseSearchType& search) {
  std::unique_ptr<unsigned char[]> key(search.GetKeyBuffer());
  return std::string(reinterpret_cast<char*>(key.get()), static_cast<size_t>(search.GetKeyLen()));
}

TEST(TransferRecord, TimesAreRightAlignedInBlanks) {
  CTransferRecord zero = Transfer("A1", "Lee", "Ann", 0);
  db_Transfer t{};
  zero.GetData(&t);
  EXPECT_EQ(std::string(t.TransferDate, 16), std::string(15, ' ') + "0");

  CTransferRecord record = Transfer("A1", "Lee", "Ann", 1234, 7);
  std::unique_ptr<unsigned char[]> stored(record.GetDataBuffer());
  // The offsets follow from the field widths: 50 for the ID, then 31 and 31 for the names put the
  // date at 112, the foot number at 128 and the type at 132, 136 bytes in all.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored.get()) + 112, 16), std::string(12, ' ') + "1234");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored.get()) + 50, 3), "Lee");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored.get()) + 81, 3), "Ann");
  EXPECT_EQ(byteimage::GetI32(stored.get() + 128), 7);
  EXPECT_EQ(byteimage::GetI32(stored.get() + 132), 2);
  CTransferRecord back(stored.get());
  back.GetData(&t);
  EXPECT_EQ(std::string(t.TransferDate, 16), std::string(12, ' ') + "1234");

  // A left-aligned date text is stored right-aligned.
  db_Transfer plain{};
  byteimage::SetFieldText(plain.TransferDate, "99");
  std::unique_ptr<unsigned char[]> aligned(CTransferRecord(plain).GetDataBuffer());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(aligned.get()) + 112, 16), std::string(14, ' ') + "99");
}

TEST(TransferSearches, NameKeys) {
  CTransferSearchByName both("Oak", "Elm");
  // The last name is padded to its field width before the first name follows: 3 letters and 28
  // blanks make 31, and 3 more letters make the key length 34.
  EXPECT_EQ(KeyOf(both), "Elm" + std::string(28, ' ') + "Oak");
  EXPECT_EQ(both.GetKeyLen(), 34);
  // Without a first name the key is the last name alone, unpadded, and cut to the 31 characters of
  // its field.
  CTransferSearchByName lone("", std::string(40, 'e').c_str());
  EXPECT_EQ(KeyOf(lone), std::string(31, 'e'));
  CTransferSearchByID id(std::string(60, 'i').c_str());
  EXPECT_EQ(id.GetKeyLen(), 50);
}

TEST(TransferLog, SearchesByTimeIDAndName) {
  const char* folder = "c:\\dudevize\\transfers\\";
  std::filesystem::create_directories(kabrin::MapPath(folder));
  CTestTransferLog log(folder);
  ASSERT_TRUE(log.Created());
  // Inserted out of time order, so a result in time order can only come from the index.
  for (CTransferRecord record :
       {Transfer("B7", "Okafor", "Ben", 300), Transfer("A12", "Lee", "Ann", 200), Transfer("A120", "Leeds", "Cy", 100),
        Transfer("A12", "Lee", "Ann", 400, 2), Transfer("C3", "Lee", "Bo", 2000)}) {
    ASSERT_TRUE(log.Insert(record));
  }
  struct Case {
    std::unique_ptr<CBaseSearchType> search;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases;
  // Right alignment makes text order equal number order: a blank sorts before a digit, so 400
  // comes before 2000. Left-aligned, "2000" would sort before "300".
  cases.push_back({std::make_unique<CTransferSearchByTimestamp>(300), {"B7/300", "A12/400", "C3/2000"}});
  cases.push_back(
      {std::make_unique<CTransferSearchByTimestamp>(0), {"A120/100", "A12/200", "B7/300", "A12/400", "C3/2000"}});
  // The match ignores case and is a prefix match, so "a12" also finds A120. The two A12 records
  // have equal keys and come in the order they were inserted.
  cases.push_back({std::make_unique<CTransferSearchByID>("a12"), {"A12/200", "A12/400", "A120/100"}});
  cases.push_back({std::make_unique<CTransferSearchByID>(""), {"B7/300", "A12/200", "A120/100", "A12/400", "C3/2000"}});
  // "LEE" also matches Leeds, which comes last because the blank after Lee sorts before the "d".
  cases.push_back({std::make_unique<CTransferSearchByName>("", "LEE"), {"A12/200", "A12/400", "C3/2000", "A120/100"}});
  // With a first name the last name is padded with blanks, so Leeds no longer fits and only Lee,
  // Bo is left.
  cases.push_back({std::make_unique<CTransferSearchByName>("b", "lee"), {"C3/2000"}});
  cases.push_back({std::make_unique<CTransferSearchByName>("", "Smith"), {}});
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Entries(log.RetrieveMatching(*cases[i].search)), cases[i].expected) << "case " << i;
  }
}

TEST(TransferLog, TheProcessLogLivesInTheConfigurationFolder) {
  const char* folder = "c:\\dudevize\\config\\";
  std::filesystem::create_directories(kabrin::MapPath(folder));
  // Must come before the first GetReference in the process, as the log keeps the folder it was
  // opened in.
  CApplicationSettings::SetStartupDirectory(folder);
  CBasicDatabase& log = CTransferLogDatabase::GetReference();
  EXPECT_EQ(&log, &CTransferLogDatabase::GetReference());
  ASSERT_TRUE(log.Created());
  EXPECT_EQ(log.GetRecordFileName(), std::string(folder) + "TransferRec");
  EXPECT_TRUE(std::filesystem::exists(kabrin::MapPath(std::string(folder) + "TransferRec.dtd")));
  CTransferRecord record = Transfer("Z9", "Ng", "Al", 55);
  ASSERT_TRUE(log.Insert(record));
  CTransferSearchByID search("z9");
  EXPECT_EQ(Entries(log.RetrieveMatching(search)), (std::vector<std::string>{"Z9/55"}));
}

}  // namespace
