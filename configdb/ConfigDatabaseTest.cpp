/*
 * Exercises the configuration databases against real files below a temporary data root, reaching
 * Windows-style paths through kabrin::MapPath. Most tests store a record, read it back into a
 * second object and compare the two, so what is checked has passed through the file. Besides the
 * contents they pin down the codes: 101 for a name that is not stored, the open error for a folder
 * that cannot be used, and 0 for a prefix search without matches.
 */
#include "configdb/ConfigDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "configdb/ByteFields.h"
#include "configdb/ConfigFiles.h"
#include "configdb/DigiConfRecord.h"
#include "configdb/ListedSettings.h"
#include "configdb/MillConfRecord.h"
#include "configdb/NamedShapeRecord.h"
#include "configdb/ShapeLimits.h"
#include "configdb/SiteInfoRecord.h"
#include "configdb/TestRawSetting.h"
#include "isam/IsamTestLocks.h"
#include "kabrin/PathMap.h"
#include "recorddb/RecordFixtures.h"
#include "recorddb/SmartDataRecordList.h"
#include "testsupport/TempDataRoot.h"

using namespace configdb;
using configdb_test::RawSetting;

namespace {

constexpr const char* kFolder = "c:\\zoruvavu\\data\\";

bool Exists(const std::string& windowsPath) { return std::filesystem::exists(kabrin::MapPath(windowsPath)); }

// Gives a repeatable pattern: seed 1 starts 1, 14, 27. As 13 is odd, the values repeat only after
// 256 bytes, so shifted or cut data does not pass for the original, and different small seeds
// differ at each position.
std::vector<unsigned char> Bytes(std::size_t n, unsigned char seed) {
  std::vector<unsigned char> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 13);
  return bytes;
}

// GoogleTest builds a new fixture for each test, so each one gets its own TempDataRoot.
class ConfigDatabaseTest : public ::testing::Test {
 protected:
  testsupport::TempDataRoot root_;
};

}  // namespace

TEST_F(ConfigDatabaseTest, RetrieveCreatesTheMissingPairOnlyInAnExistingFolder) {
  std::filesystem::create_directories(kabrin::MapPath(kFolder));
  RawSetting record("BOUNDS");
  CConfigDatabase db(kFolder);
  // 101 rather than an open error shows that the file was opened and searched, although nothing
  // had created it before this read.
  EXPECT_EQ(db.RetrieveRecord(record), 101);
  EXPECT_TRUE(Exists(std::string(kFolder) + "VazirIvi.dst"));
  EXPECT_TRUE(Exists(std::string(kFolder) + "VazirIvi.ist"));

  CConfigDatabase absent("c:\\absent\\");
  short code = absent.RetrieveRecord(record);
  EXPECT_NE(code, 0);
  // Neither 0 nor 101: the open itself must fail here, before any search for the name.
  EXPECT_NE(code, 101);
  EXPECT_FALSE(Exists("c:\\absent\\"));
  EXPECT_EQ(absent.GetDirectoryName(), "c:\\absent\\");
}

TEST_F(ConfigDatabaseTest, InsertAddsOrRewritesByNameWithoutRegardToCase) {
  CConfigDatabase db(kFolder);
  RawSetting first("Sample", Bytes(10, 1));
  ASSERT_EQ(db.InsertRecord(first), 0);
  // The rewrite has to let the stored record grow from 10 payload bytes to 3000.
  RawSetting second("SAMPLE", Bytes(3000, 2));  // longer than the first
  ASSERT_EQ(db.InsertRecord(second), 0);

  RawSetting back("sample");
  ASSERT_EQ(db.RetrieveRecord(back), 0);
  EXPECT_EQ(back.Bytes(), Bytes(3000, 2));
  // The search used "sample", so the upper-case name can only have come from the stored image.
  EXPECT_STREQ(back.GetSettingName(), "SAMPLE");

  // The entry already in the list shows that keys are appended, and the single "[SAMPLE]" shows
  // that the second insert replaced the first instead of adding to it.
  CStringArray keys{"before"};
  ASSERT_EQ(db.RetrieveAllNamedSettingKeys(keys), 0);
  EXPECT_EQ(keys, (CStringArray{"before", "[SAMPLE]"}));

  RawSetting shorter("sample", Bytes(5, 3));
  ASSERT_EQ(db.InsertRecord(shorter), 0);
  RawSetting again("SAMPLE");
  ASSERT_EQ(db.RetrieveRecord(again), 0);
  // Exactly 5 bytes come back, so the stored length shrinks with the record and nothing of the
  // 3000 earlier bytes trails behind.
  EXPECT_EQ(again.Bytes(), Bytes(5, 3));
}

TEST_F(ConfigDatabaseTest, ListsLongerThanTheFirstReadComeBackWhole) {
  CConfigDatabase db(kFolder);
  CStringArray items;
  for (int i = 0; i < 12; ++i) items.push_back(std::string(200, static_cast<char>('a' + i)));
  // That makes 54 + 4 + 3120 = 3178 bytes.
  CListedSettings record("SWEEPFOLDERLIST", items, 260);  // 54 + 4 + 12 x 260 bytes
  ASSERT_EQ(db.InsertRecord(record), 0);

  CStringArray back;
  // The array is still empty here, so the first read is sized for a list without items, answers
  // 153 and must be repeated with a larger buffer.
  CListedSettings reader("SWEEPFOLDERLIST", back, 260);
  ASSERT_EQ(db.RetrieveRecord(reader), 0);
  EXPECT_EQ(back, items);

  // Read through the prefix walk too, whose first read holds 2048 bytes.
  CShapeLimits big("10009LONG");
  ASSERT_EQ(db.InsertRecord(big), 0);
  RawSetting huge("10009HUGE", Bytes(5000, 9));
  // 5000 bytes are well beyond the 2048 of the walk's first read, so this record forces it to read
  // again.
  ASSERT_EQ(db.InsertRecord(huge), 0);
  CShapeLimits prefix("10009");
  CSmartDataRecordList found(true);
  ASSERT_EQ(db.RetrieveMatchingRecords(prefix, found), 0);
  ASSERT_EQ(found.GetCount(), 2);
}

TEST_F(ConfigDatabaseTest, PrefixRetrieval) {
  CConfigDatabase db(kFolder);
  CSmartDataRecordList none(true);
  CShapeLimits prefix("10009");
  EXPECT_NE(db.RetrieveMatchingRecords(prefix, none), 0);  // no folder yet
  std::filesystem::create_directories(kabrin::MapPath(kFolder));
  // With the folder in place the search runs and finds nothing; the 101 that ends the set is
  // turned into 0.
  EXPECT_EQ(db.RetrieveMatchingRecords(prefix, none), 0);
  EXPECT_EQ(none.GetCount(), 0);

  // Two names begin with "10009" and one does not, so the prefix must give 2 records and the empty
  // name all 3.
  for (auto [name, min, max] : {std::tuple{"10009", 20, 120}, std::tuple{"10009B", 30, 130}, std::tuple{"20000", 1, 2}}) {
    CShapeLimits limits(name);
    limits.SetMin(min);
    limits.SetMax(max);
    ASSERT_EQ(db.InsertRecord(limits), 0);
  }
  CSmartDataRecordList matching(true);
  ASSERT_EQ(db.RetrieveMatchingRecords(prefix, matching), 0);
  ASSERT_EQ(matching.GetCount(), 2);
  auto* first = static_cast<CShapeLimits*>(matching.RetrieveHead());
  // The matches come in key order, in which the bare "10009" stands before "10009B".
  EXPECT_STREQ(first->GetSettingName(), "10009");
  EXPECT_EQ(first->GetMin(), 20);
  EXPECT_EQ(first->GetMax(), 120);

  CShapeLimits everything("");
  CSmartDataRecordList all(true);
  ASSERT_EQ(db.RetrieveMatchingRecords(everything, all), 0);
  EXPECT_EQ(all.GetCount(), 3);

  CShapeLimits nothing("3");
  EXPECT_EQ(db.RetrieveMatchingRecords(nothing, all), 0);
  // A search without matches leaves the 3 records from the search before in the list.
  EXPECT_EQ(all.GetCount(), 3);
}

// A prefix read that fails on the way answers the failure, not 0 with a
// short list.
TEST_F(ConfigDatabaseTest, PrefixRetrievalReportsAFailedRead) {
  std::filesystem::create_directories(kabrin::MapPath(kFolder));
  // The owning database opens its file before the lock below is taken, so the lock meets the
  // prefix read and not the open.
  CApplicationConfigDatabase db(kFolder);
  CShapeLimits limits("10009");
  ASSERT_EQ(db.InsertSetting(limits), 0);
  CShapeLimits prefix("10009");
  CSmartDataRecordList found(true);
  // A short wait lets the locked read give up quickly; it is set to 10000 again once the block is
  // left.
  isam::SetLockWait(50);
  {
    // Holds the data file until the end of this block, after which the same search must succeed.
    isamtest::ForeignBracketCommit bracket(kabrin::MapPath(std::string(kFolder) + "VazirIvi.dst"));
    ASSERT_TRUE(bracket.Held());
    EXPECT_EQ(db.RetrieveMatching(prefix, found), isam::kFileLocked);
  }
  isam::SetLockWait(10000);
  EXPECT_EQ(found.GetCount(), 0);
  EXPECT_EQ(db.RetrieveMatching(prefix, found), 0);
  EXPECT_EQ(found.GetCount(), 1);
}

// A folder whose name leaves no room for the file names answers the
// library's own code for it.
TEST_F(ConfigDatabaseTest, AFolderNameTooLongAnswersNameTooLong) {
  // The folder alone has 17 + 200 + 1 = 218 characters before a file name is added.
  const std::string folder = std::string(kFolder) + std::string(200, 'f') + "\\";
  CConfigDatabase db(folder.c_str());
  CShapeLimits limits("10009");
  EXPECT_EQ(db.InsertRecord(limits), isam::kNameTooLong);
  EXPECT_EQ(db.RetrieveRecord(limits), isam::kNameTooLong);
  CNamedShapeRecord shape("S1", true);
  // The shape library is opened through another file class, yet must pass on the same open error.
  EXPECT_EQ(db.InsertRecord(shape), isam::kNameTooLong);
}

TEST_F(ConfigDatabaseTest, RemoveDeletesOnlyAStoredName) {
  CConfigDatabase db(kFolder);
  RawSetting kept("KEPT", Bytes(4, 1));
  ASSERT_EQ(db.InsertRecord(kept), 0);
  RawSetting missing("MISSING");
  // The failed lookup has to end the removal. Going on would delete whichever record happened to
  // be current, which the surviving "[KEPT]" rules out.
  EXPECT_EQ(db.RemoveRecord(missing), 101);
  CStringArray keys;
  ASSERT_EQ(db.RetrieveAllNamedSettingKeys(keys), 0);
  EXPECT_EQ(keys, CStringArray{"[KEPT]"});

  EXPECT_EQ(db.RemoveRecord(kept), 0);
  keys.clear();
  ASSERT_EQ(db.RetrieveAllNamedSettingKeys(keys), 0);
  EXPECT_TRUE(keys.empty());
}

TEST_F(ConfigDatabaseTest, NamedSettingsFilesAreSeparateFromTheApplicationFile) {
  {
    // The inner scope closes this database, so the reads further down come from a newly opened
    // file.
    CNamedAppfileConfigDatabase cnc(kFolder, "CNCConfig");
    CStringArray sheet{"1200", "800"};
    CListedSettings record("SHEETSIZE", sheet, 16);
    ASSERT_EQ(cnc.InsertRecord(record), 0);
    CStringArray flags{"1"};
    CListedSettings features("USEFEATURES", flags, 1);
    ASSERT_EQ(cnc.InsertRecord(features), 0);
  }
  EXPECT_TRUE(Exists(std::string(kFolder) + "CNCConfig.dst"));

  CNamedAppfileConfigDatabase cnc(kFolder, "CNCConfig");
  CStringArray back;
  // The lower-case name must find the record stored as "SHEETSIZE".
  CListedSettings reader("sheetsize", back, 16);
  ASSERT_EQ(cnc.RetrieveRecord(reader), 0);
  EXPECT_EQ(back, (CStringArray{"1200", "800"}));

  CStringArray none;
  CListedSettings absent("SHEETSIZE", none, 16);
  // The plain database looks in the folder's "VazirIvi" file, where a setting of the "CNCConfig"
  // file must not appear.
  EXPECT_EQ(CConfigDatabase(kFolder).RetrieveRecord(absent), 101);

  // Only the name of the record matters for a removal, so the one just read can be used again.
  EXPECT_EQ(cnc.RemoveRecord(reader), 0);
  EXPECT_EQ(cnc.RetrieveRecord(reader), 101);

  // The owning database serves the settings file it keeps open.
  CApplicationConfigDatabase app(kFolder);
  RawSetting site("SITE_PREFIX_LIST", Bytes(264, 4));
  ASSERT_EQ(app.InsertSetting(site), 0);
  RawSetting siteBack("SITE_PREFIX_LIST");
  ASSERT_EQ(app.RetrieveSetting(siteBack), 0);
  EXPECT_EQ(siteBack.Bytes(), Bytes(264, 4));
  EXPECT_EQ(app.DeleteSetting(siteBack), 0);
  EXPECT_EQ(app.RetrieveSetting(siteBack), 101);
}

TEST_F(ConfigDatabaseTest, MillConfigurationKeepsOneRecord) {
  CConfigDatabase db(kFolder);
  CMillConfRecord read;
  EXPECT_NE(db.RetrieveRecord(read), 0);

  db_MillConfiguration config;
  config.MillType = 3;
  config.SerialNumber = 1001;
  CMillConfRecord first(config);
  ASSERT_EQ(db.InsertRecord(first), 0);
  // The second record differs in mill type too, and still has to replace the first: an insert
  // rewrites the first record without comparing keys.
  config.MillType = 8;
  config.SerialNumber = 2002;
  CMillConfRecord second(config);
  ASSERT_EQ(db.InsertRecord(second), 0);

  CSmartDataRecordList all(true);
  ASSERT_EQ(db.RetrieveMillRecords(all), 0);
  ASSERT_EQ(all.GetCount(), 1);
  CMillConfRecord byType(3L);  // the type does not select: the first record is read
  ASSERT_EQ(db.RetrieveRecord(byType), 0);
  db_MillConfiguration out;
  byType.GetData(&out);
  EXPECT_EQ(out.MillType, 8);
  EXPECT_EQ(out.SerialNumber, 2002);

  CSmartDataRecordList matching(true);
  ASSERT_EQ(db.RetrieveMatchingRecords(byType, matching), 0);
  EXPECT_EQ(matching.GetCount(), 1);

  // The type -1 selects by no key at all, so the stored type 8 is deleted as well.
  CMillConfRecord everyType(-1L);
  EXPECT_EQ(db.DeleteMillConfiguration(everyType), 0);
  CSmartDataRecordList empty(true);
  // Unlike a prefix search, listing an empty mill file answers the non-zero code of its first
  // read.
  EXPECT_NE(db.RetrieveMillRecords(empty), 0);
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(ConfigDatabaseTest, DigitizerAndSiteRoundTrip) {
  CConfigDatabase db(kFolder);
  db_DigitizerConfiguration digitizer;
  digitizer.SerialNumber = 77;
  digitizer.CalibrationData[15][35] = 4095;
  CDigiConfRecord digi(digitizer);
  ASSERT_EQ(db.InsertRecord(digi), 0);
  // Only the serial number changes. Reading takes the first record, so 78 below shows that the
  // insert replaced it; an added second record would leave 77 in front.
  digitizer.SerialNumber = 78;
  CDigiConfRecord rewritten(digitizer);
  ASSERT_EQ(db.InsertRecord(rewritten), 0);
  CDigiConfRecord digiBack;
  ASSERT_EQ(db.RetrieveRecord(digiBack), 0);
  db_DigitizerConfiguration digiOut;
  digiBack.GetData(&digiOut);
  EXPECT_EQ(digiOut.SerialNumber, 78);
  EXPECT_EQ(digiOut.CalibrationData[15][35], 4095);

  db_SiteInfo site;
  // Copies the 11 letters without a terminator, so the comparison below relies on a zero byte
  // already following them in City.
  std::memcpy(site.City, "Springfield", 11);
  CSiteInfoRecord siteRecord(site);
  ASSERT_EQ(db.InsertRecord(siteRecord), 0);
  CSiteInfoRecord siteBack;
  ASSERT_EQ(db.RetrieveRecord(siteBack), 0);
  db_SiteInfo siteOut;
  siteBack.GetData(&siteOut);
  EXPECT_STREQ(siteOut.City, "Springfield");
}

TEST_F(ConfigDatabaseTest, InformationNamesTheMillConfigurationSchema) {
  // The folder must exist beforehand, as GetInformation opens the file without creating one.
  std::filesystem::create_directories(kabrin::MapPath(kFolder));
  CString info = CConfigDatabase(kFolder).GetInformation();
  // A search backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the version line.
  EXPECT_EQ(info.rfind("VekConf32.1.desktop\n", 0), 0u);
  EXPECT_NE(info.find("MillType 4 bytes\n"), CString::npos);
  EXPECT_NE(info.find("CalPlane 32 bytes\n"), CString::npos);
  EXPECT_NE(info.find("HardwareId 16 bytes\n"), CString::npos);
  EXPECT_TRUE(Exists(std::string(kFolder) + "MillConf.cfg"));

  // Full equality shows that no schema follows when the file cannot be opened.
  EXPECT_EQ(CConfigDatabase("c:\\absent\\").GetInformation(), "VekConf32.1.desktop\n");
}

TEST_F(ConfigDatabaseTest, ShapeLibraryKeepsNamesAsTyped) {
  CConfigDatabase db(kFolder);
  std::vector<unsigned char> trees[2];
  // The names differ only in case, so both inserts must add a record of their own, where a
  // settings file would rewrite the first.
  const char* names[2] = {"Heel Cup", "HEEL CUP"};
  for (int i = 0; i < 2; ++i) {
    CFoot* foot = fixtures::FullFoot("SHAPE", i + 1).release();
    // Taken before the insert, as the reference for the shapes read back below.
    trees[i] = fixtures::TreeOf(*foot);
    CNamedShapeRecord record(names[i], foot, true);
    ASSERT_EQ(db.InsertRecord(record), 0);
  }
  EXPECT_TRUE(Exists(std::string(kFolder) + "shapelib.dlb"));

  CNamedShapeRecord back("Heel Cup", true);
  ASSERT_EQ(db.RetrieveRecord(back), 0);
  EXPECT_EQ(fixtures::TreeOf(*back.GetRecord()), trees[0]);
  CNamedShapeRecord lower("heel cup", true);
  // A third spelling matches neither stored name.
  EXPECT_EQ(db.RetrieveRecord(lower), 101);

  // The prefix respects case too: it selects "HEEL CUP" and passes over "Heel Cup", leaving a
  // single match.
  CNamedShapeRecord prefix("HEEL", true);
  CSmartDataRecordList found(true);
  ASSERT_EQ(db.RetrieveMatchingRecords(prefix, found), 0);
  ASSERT_EQ(found.GetCount(), 1);
  auto* match = static_cast<CNamedShapeRecord*>(found.RetrieveHead());
  EXPECT_STREQ(match->GetSettingName(), "HEEL CUP");
  EXPECT_EQ(fixtures::TreeOf(*match->GetRecord()), trees[1]);

  EXPECT_EQ(db.RemoveRecord(back), 0);
  EXPECT_EQ(db.RetrieveRecord(back), 101);

  // The settings file is another file.
  RawSetting setting("Heel Cup");
  EXPECT_EQ(db.RetrieveRecord(setting), 101);
}
