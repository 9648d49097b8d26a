// The CNC configuration record as stored: the raw listed settings of a full
// save, reloads, the single-key writers and the remembered answers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "configdb/ByteFields.h"
#include "configdb/ConfigDatabase.h"
#include "configdb/ListedSettings.h"
#include "configdb/SettingsFiles.h"
#include "configdb/TestRawSetting.h"
#include "engine/CNCConfig.h"
#include "engine/DoNotShowList.h"
#include "isam/Isam.h"
#include "testsupport/TempDataRoot.h"

namespace {

using configdb_test::RawSetting;

// Checks the stored form of the CNC configuration against literal bytes and texts, and then what a
// new configuration object makes of them. The fixture points the shared configuration folder at
// this path, which lands below a temporary data root. Its helpers open the settings file through
// database objects of their own, so a check sees what was stored and not what a configuration
// holds in memory. Constructing a TestConfig loads the settings, so a test must write its raw
// lists before it creates the object that should read them.
constexpr const char* kFolder = "c:\\zoruvavu\\data\\";

// Gives the tests a public constructor. Each new object is a fresh load, which is how the tests
// stand in for a program restart.
class TestConfig : public CCNCConfig {
 public:
  TestConfig() : CCNCConfig() {}
};

// The bytes a listed setting of these entries holds.
std::vector<unsigned char> ListedBytes(const std::vector<std::string>& entries, int width) {
  // A listed setting is a 4-byte count followed by entries of equal width. One entry of width 16
  // therefore makes 4 + 16 = 20 bytes, however short its text is.
  std::vector<unsigned char> bytes(4 + entries.size() * static_cast<std::size_t>(width));
  configdb::PutU32(bytes.data(), static_cast<uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entry i starts at 4 + i * width: for the feed rates, with width 32, entry 2 starts at byte
    // 68.
    configdb::PutText(bytes.data() + 4 + i * static_cast<std::size_t>(width), static_cast<std::size_t>(width), entries[i]);
  }
  return bytes;
}

class CNCConfigStorageTest : public ::testing::Test {
 protected:
  // The folder is static state shared by all configurations, so it is set again before each test.
  // Otherwise the folder chosen by the test without a separator would carry over to the next one.
  void SetUp() override { CCNCConfig::SetConfigFolder(kFolder); }

  // Reads a key of "CNCConfig" as raw bytes; the ISAM code comes back.
  short ReadRaw(const char* key, std::vector<unsigned char>& bytes) {
    // A new database object for each call, independent of the one the configuration used for
    // writing.
    CNamedAppfileConfigDatabase db(kFolder, "CNCConfig");
    RawSetting record(key);
    const short code = db.RetrieveRecord(record);
    // The bytes are copied even when the read failed, so callers look at the returned code first.
    bytes = record.Bytes();
    return code;
  }
  // Returns void because ASSERT_EQ leaves the function with a plain return. An existing list under
  // the key is replaced.
  void WriteList(const char* key, const std::vector<std::string>& entries, int width) {
    CNamedAppfileConfigDatabase db(kFolder, "CNCConfig");
    CStringArray items(entries.begin(), entries.end());
    CListedSettings record(key, items, width);
    ASSERT_EQ(db.InsertRecord(record), 0);
  }
  std::vector<std::string> ReadList(const char* key, int width) {
    CNamedAppfileConfigDatabase db(kFolder, "CNCConfig");
    CStringArray items;
    CListedSettings record(key, items, width);
    // EXPECT_EQ and not ASSERT_EQ, since this function returns a value. After a failed read the
    // test goes on with whatever the list holds.
    EXPECT_EQ(db.RetrieveRecord(record), 0) << key;
    return items;
  }

  // GoogleTest builds a new fixture for each test, so each one starts with its own root. As a
  // member it exists before SetUp runs and outlives the objects local to the test body.
  testsupport::TempDataRoot root_;
};

// The text is a std::string so that it can hold the single null character expected for GCODEUNITS,
// which a plain literal would cut to nothing.
struct RawKey {
  const char* key;
  int width;
  std::string text;
};

// Every key of the full save with its width and the text of its default.
const std::vector<RawKey>& DefaultKeys() {
  // The expected texts are written out by hand and not formatted from the configuration, so a
  // change to a default, a width or a number format shows up as a mismatch.
  static const std::vector<RawKey> keys = {
      {"BM_FOLDER", 260, "c:\\zoruvavu\\data\\"},
      {"REPORTPRINTER", 512, ""},
      {"IMPORTFOLDER", 260, "c:\\zoruvavu\\data\\importsource\\"},
      {"ARCHIVEFOLDER", 260, "c:\\zoruvavu\\data\\importarchive\\"},
      {"SHEET_LENGTH", 32, "1524.000000"},
      {"SHEET_WIDTH", 32, "990.000000"},
      {"HEEL_SHEET_LENGTH", 32, "1524.000000"},
      {"HEEL_SHEET_WIDTH", 32, "990.000000"},
      {"X_ZERO", 32, "40.000000"},
      {"Y_ZERO", 32, "10.000000"},
      {"Z_ZERO", 32, "-1.580000"},
      {"TRIM_OFFSET", 32, "3.000000"},
      {"TRIM_OFFSETROW", 32, "3.000000"},
      {"PATHSPACING_TENTHSMM", 16, "20"},
      {"BOUNDARY_SPACING", 16, "4"},
      {"PRINTFONTSIZE", 16, "80"},
      {"BATCODEFONTSIZE", 16, "80"},
      {"MINIMUM_Z", 32, "0.127000"},
      {"MAXIMUM_Z", 32, "35.560001"},  // the float nearest 35.56, printed with six decimals
      {"X_OFFSET", 32, "15.000000"},
      {"Y_OFFSET", 32, "15.000000"},
      {"STEPSPACING_TENTHSMM", 16, "20"},
      {"SHEET_TOP", 32, "30.500000"},
      {"TRIMPASS_TYPE", 16, "1"},
      {"CUTHEAD_TENTHSMM", 16, "381"},
      {"TRIMHEAD_TENTHSMM", 16, "254"},
      {"PASS_DIRECTION", 16, "1"},
      {"MATERIALS_OFFSET", 16, "40"},
      {"TRIMTOOL_ANGLE", 32, "7.000000"},
      {"SMOOTHING", 16, "0"},
      {"X_INSET_10MM", 16, "63"},
      {"Y_INSET_10MM", 16, "63"},
      {"PCNTCLIPPOSITIVES", 32, "0.750000"},
      {"PCNTCLIPHLCNT", 32, "0.300000"},
      {"LABELOPTIONS", 16, "4294967295"},
      {"GCODEUNITS", 1, std::string(1, '\0')},
      {"LABELGAPHORZ", 32, "0.000000"},
      {"LABELGAPVERT", 32, "0.000000"},
      {"LABELWIDTH", 32, "50.799999"},
      {"LABELHEIGHT", 32, "25.400000"},
      {"FDRtSET", 16, "1"},
      {"USEFEATURES", 16, "10"},
      {"ROWLENGTH", 16, "3300"},
      {"PAIRSPERROW", 16, "1"},
      {"BATCHTYPE", 16, "0"},
      {"GCODESGENERATED", 16, "0"},
      {"MAXMACHINEX", 32, "1200.000000"},
      {"MAXMACHINEY", 32, "2400.000000"},
      {"CUTOFFELEVPCNT", 16, "70"},
      {"FIXEDSPACINGBETWEENTENTHMM", 16, "1524"},
      {"FIXEDPAIRBLOCSPACINGBETWEENTENTHMM", 16, "1651"},
      {"NEXTBATCHNUM", 16, "1"},
      {"ARCHIVEIMPORTS", 16, "0"},
      {"CONTOURPLUNGE", 16, "1"},
      {"CONTOURNORMALIZING", 16, "1"},
  };
  return keys;
}

// Four sets of three rates, in the order slow, fast, trim: set 1, the default, is 1000, 2400 and
// 400.
const std::vector<std::string> kDefaultFeedRates = {
    "1270.000000", "3200.000000", "889.000000", "1000.000000", "2400.000000", "400.000000",
    "1300.000000", "2900.000000", "600.000000", "1600.000000", "3300.000000", "800.000000",
};

TEST_F(CNCConfigStorageTest, AFullSaveWritesEveryKeyWithItsWidthAndTextForm) {
  TestConfig config;
  // Nothing was stored before, so this save writes the defaults.
  ASSERT_TRUE(config.Save());

  // Guards the table itself: a row lost from it would otherwise mean a key that is silently no
  // longer checked.
  ASSERT_EQ(DefaultKeys().size(), 55u);
  std::vector<unsigned char> bytes;
  for (const RawKey& key : DefaultKeys()) {
    ASSERT_EQ(ReadRaw(key.key, bytes), 0) << key.key;
    // Compares whole records, so the count, the width and the bytes after the text must match as
    // well as the text.
    EXPECT_EQ(bytes, ListedBytes({key.text}, key.width)) << key.key;
  }
  ASSERT_EQ(ReadRaw("FEEDRATES", bytes), 0);
  EXPECT_EQ(bytes, ListedBytes(kDefaultFeedRates, 32));
  for (const char* own : {"LOCAL_DB_FOLDER", "LASTSEARCHTYPE", "OUTPUTKIND", "DONOTSHOWLIST"}) {
    EXPECT_EQ(ReadRaw(own, bytes), isam::kNoRecord) << own << " is written only by its own writer";
  }
  {
    CApplicationConfigFile file(kFolder, "CNCConfig", false);
    // The exact total catches a key that the save writes but the table above does not list: 55
    // single keys and FEEDRATES make 56.
    EXPECT_EQ(file.GetNumberOfRecords(), 56) << "55 keys and FEEDRATES, nothing else";
  }
  // The file lies in the configuration folder, below the data root.
  EXPECT_TRUE(std::filesystem::exists(root_.Path() + "/c/zoruvavu/data/CNCConfig.dst"));
}

TEST_F(CNCConfigStorageTest, FieldsOfEveryKindSurviveASaveAndALoad) {
  {
    TestConfig config;
    config.SetSheetLength(1200.5f);
    config.SetLabelWidth(60.25f);
    config.SetLabelHeight(30.75f);  // both label sizes, independently
    config.SetPathSpacingTenthsMM(30);
    config.SetInsets(70, -5);
    // The set is chosen before the rates because the slow and trim setters act on the chosen set.
    // The fast rate is left alone and must come back as the default of set 0, which is 3200.
    config.SetFeedRateSet(0);
    config.SetSlowFeedRate(111.5f);
    config.SetTrimFeedRate(222.25f);
    config.SetUseFeatures(0x1E);
    // Larger than 2147483647, so it survives only if it is both written and read as unsigned.
    config.SetNextBatchNum(4000000000u);
    config.SetReportPrinter("Label Printer on LPT2");
    // Given without a separator; the setter adds it, which is why the reload returns "d:\\maps\\".
    config.SetBMFolder("d:\\maps");
    config.SetContourNormalizing(0);
    config.SetGCodeUnits(7);
    ASSERT_TRUE(config.Save());
  }
  TestConfig loaded;
  EXPECT_FLOAT_EQ(loaded.GetSheetLength(), 1200.5f);
  EXPECT_FLOAT_EQ(loaded.GetLabelWidth(), 60.25f);
  EXPECT_FLOAT_EQ(loaded.GetLabelHeight(), 30.75f);
  EXPECT_EQ(loaded.GetPathSpacingTenthsMM(), 30);
  short x = 0, y = 0;
  loaded.GetInsets(x, y);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, -5);
  EXPECT_EQ(loaded.GetFeedRateSet(), 0);
  EXPECT_FLOAT_EQ(loaded.GetSlowFeedRate(), 111.5f);
  EXPECT_FLOAT_EQ(loaded.GetFastFeedRate(), 3200.0f);
  EXPECT_FLOAT_EQ(loaded.GetTrimFeedRate(), 222.25f);
  EXPECT_EQ(loaded.GetUseFeatures(), 0x1Eu);
  EXPECT_EQ(loaded.GetNextBatchNum(), 4000000000u);
  EXPECT_EQ(loaded.GetReportPrinter(), "Label Printer on LPT2");
  EXPECT_EQ(loaded.GetBMFolder(), "d:\\maps\\");
  EXPECT_EQ(loaded.GetContourNormalizing(), 0);
  // The save list contains this key but the load list does not, so the stored 7 is ignored and the
  // default stays.
  EXPECT_EQ(loaded.GetGCodeUnits(), 0) << "GCODEUNITS is stored but not read back";
}

TEST_F(CNCConfigStorageTest, NumbersAreWrittenAndReadWithADecimalPointUnderACommaLocale) {
  // With a decimal comma in force, a locale-bound "%f" would store "12,750000", and a locale-bound
  // parser would stop at the point in "12.750000".
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  {
    TestConfig config;
    config.SetSheetTop(12.75f);
    // EXPECT_TRUE and not ASSERT_TRUE, so that a failed save still reaches the line that resets
    // the locale.
    EXPECT_TRUE(config.Save());
  }
  const std::vector<std::string> top = ReadList("SHEET_TOP", 32);
  // Loaded while the comma locale is still active, since the parsing is under test as much as the
  // formatting.
  TestConfig loaded;
  // The locale belongs to the whole process, so it is reset before the checks and does not reach
  // later tests.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(top, (std::vector<std::string>{"12.750000"}));
  EXPECT_FLOAT_EQ(loaded.GetSheetTop(), 12.75f);
  EXPECT_FLOAT_EQ(loaded.GetMaximumZ(), 35.56f);
}

TEST_F(CNCConfigStorageTest, StoredValuesThatCannotBeTakenKeepTheDefaults) {
  // The lists are stored before a configuration exists, because it reads them while it is
  // constructed.
  WriteList("FDRtSET", {"7"}, 16);
  WriteList("SHEET_WIDTH", {"not a number"}, 32);
  WriteList("SHEET_LENGTH", {}, 32);  // an empty list keeps the field
  WriteList("BM_FOLDER", {""}, 260);
  {
    TestConfig config;
    EXPECT_EQ(config.GetFeedRateSet(), 1) << "a set outside 0..3 falls back to the default set";
    // 1000 is the slow rate of set 1, which shows that the corrected set number is the one used
    // for the lookup.
    EXPECT_FLOAT_EQ(config.GetSlowFeedRate(), 1000.0f);
    EXPECT_FLOAT_EQ(config.GetSheetWidth(), 0.0f) << "a text without a number reads as 0";
    EXPECT_FLOAT_EQ(config.GetSheetLength(), 1524.0f);
    EXPECT_EQ(config.GetBMFolder(), "") << "an empty folder stays empty";
  }
  WriteList("FDRtSET", {"-1"}, 16);
  EXPECT_EQ(TestConfig().GetFeedRateSet(), 1);
  // 3 is the last valid set, so together with 7 and -1 this covers both ends of the range.
  WriteList("FDRtSET", {"3"}, 16);
  EXPECT_EQ(TestConfig().GetFeedRateSet(), 3);
}

TEST_F(CNCConfigStorageTest, FeedRatesAreTakenOnlyAsTwelveEntries) {
  std::vector<std::string> rates;
  // Gives 100.5, 200.5 and so on up to 1300.5. None of these equals a default, so a rate taken
  // from the list is easy to tell from one that was kept.
  for (int i = 1; i <= 13; ++i) rates.push_back(std::to_string(i * 100) + ".5");
  // One entry too few and one too many; both lists must be ignored entirely.
  for (std::size_t count : {11u, 13u}) {
    WriteList("FEEDRATES", std::vector<std::string>(rates.begin(), rates.begin() + static_cast<long>(count)), 32);
    TestConfig config;
    float firm[3] = {};
    ASSERT_TRUE(config.GetFeedRates(1, firm));
    // The default of set 1. Had the list been taken in part, this would be entry 3, 400.5, and the
    // trim rate below would be entry 5, 600.5.
    EXPECT_FLOAT_EQ(firm[0], 1000.0f) << count << " entries";
    EXPECT_FLOAT_EQ(firm[2], 400.0f) << count << " entries";
  }
  WriteList("FEEDRATES", std::vector<std::string>(rates.begin(), rates.begin() + 12), 32);
  TestConfig config;
  float soft[3] = {};
  ASSERT_TRUE(config.GetFeedRates(3, soft));
  EXPECT_FLOAT_EQ(soft[0], 1000.5f);  // entry 9: set 3, slowest
  EXPECT_FLOAT_EQ(soft[2], 1200.5f);  // entry 11: set 3, trim
}

TEST_F(CNCConfigStorageTest, SingleKeyWritersStoreOnlyTheirKeys) {
  TestConfig config;
  config.IncrementNextBatchNum();
  config.IncrementNextBatchNum();
  // The default is 1 and each call stores the new number, so two calls leave 3.
  EXPECT_EQ(ReadList("NEXTBATCHNUM", 16), (std::vector<std::string>{"3"}));
  std::vector<unsigned char> bytes;
  // The sheet length has a default but no record, which proves that the single-key writer did not
  // run a full save.
  EXPECT_EQ(ReadRaw("SHEET_LENGTH", bytes), isam::kNoRecord);

  ASSERT_TRUE(config.SetImportSettings("e:\\transfer\\in", "e:\\transfer\\done\\", 1));
  // The import folder was given without a separator and gains one; the archive folder already had
  // one and gets no second.
  EXPECT_EQ(ReadList("IMPORTFOLDER", 260), (std::vector<std::string>{"e:\\transfer\\in\\"}));
  EXPECT_EQ(ReadList("ARCHIVEFOLDER", 260), (std::vector<std::string>{"e:\\transfer\\done\\"}));
  EXPECT_EQ(ReadList("ARCHIVEIMPORTS", 16), (std::vector<std::string>{"1"}));

  ASSERT_TRUE(config.SetLocalDBFolder("f:\\db"));
  EXPECT_EQ(config.GetLocalDBFolder(), "f:\\db") << "kept as given";
  EXPECT_EQ(ReadList("LOCAL_DB_FOLDER", 260), (std::vector<std::string>{"f:\\db"}));
  config.SetLastSearchType(2);
  EXPECT_EQ(ReadList("LASTSEARCHTYPE", 16), (std::vector<std::string>{"2"}));

  ASSERT_TRUE(config.SetBMFolder("g:\\maps"));
  EXPECT_EQ(config.GetBMFolder(), "g:\\maps\\");
  EXPECT_EQ(ReadRaw("BM_FOLDER", bytes), isam::kNoRecord) << "SetBMFolder writes nothing";
}

TEST_F(CNCConfigStorageTest, AFullSaveKeepsTheKeysOnlyTheirOwnWritersStore) {
  // Created before the other object stores its keys, so its copies of those fields are out of
  // date. The order matters: created later, it would load the new values and prove nothing.
  TestConfig stale;  // holds the defaults in memory
  {
    TestConfig config;
    ASSERT_TRUE(config.SetLocalDBFolder("f:\\db\\"));
    config.SetLastSearchType(2);
  }
  // If the full save included LOCAL_DB_FOLDER or LASTSEARCHTYPE, this would overwrite them with
  // the old defaults.
  ASSERT_TRUE(stale.Save());
  TestConfig loaded;
  EXPECT_EQ(loaded.GetLocalDBFolder(), "f:\\db\\");
  EXPECT_EQ(loaded.GetLastSearchType(), 2);
}

TEST_F(CNCConfigStorageTest, FolderTextsLongerThanTheirEntryAreRefused) {
  TestConfig config;
  // 3 + 256 + 1 = 260, exactly the entry width, and the separator is already there, so nothing is
  // added.
  const std::string fits = "c:\\" + std::string(256, 'f') + "\\";  // 260 characters
  const std::string tooLong = "c:\\" + std::string(257, 'f') + "\\";
  ASSERT_TRUE(config.SetImportFolder(fits.c_str()));
  EXPECT_EQ(ReadList("IMPORTFOLDER", 260), (std::vector<std::string>{fits}));
  EXPECT_FALSE(config.SetImportFolder(tooLong.c_str()));
  // 3 + 257 = 260 characters would fit as given, but the added separator makes 261. This pins the
  // length check to the completed text.
  EXPECT_FALSE(config.SetArchiveFolder(("c:\\" + std::string(257, 'a')).c_str())) << "261 with its separator";
  EXPECT_FALSE(config.SetReportPrinter(std::string(513, 'p').c_str()));
  // The refused folder left both the field and, as the last check shows, the stored entry at the
  // earlier value.
  EXPECT_EQ(config.GetImportFolder(), fits);
  EXPECT_EQ(config.GetArchiveFolder(), "c:\\zoruvavu\\data\\importarchive\\");
  EXPECT_EQ(ReadList("IMPORTFOLDER", 260), (std::vector<std::string>{fits}));
}

TEST_F(CNCConfigStorageTest, AConfigurationFolderWithoutSeparatorStillHoldsTheFile) {
  CCNCConfig::SetConfigFolder("c:\\zoruvavu\\lab");
  // The separator is added just for opening the file; the configured folder itself is returned
  // unchanged.
  EXPECT_EQ(CCNCConfig::GetConfigFolder(), "c:\\zoruvavu\\lab");
  TestConfig config;
  ASSERT_TRUE(config.Save());
  // Joined without a separator, the path would end in "labCNCConfig" and the file would lie beside
  // the folder, not in it.
  EXPECT_TRUE(std::filesystem::exists(root_.Path() + "/c/zoruvavu/lab/CNCConfig.dst"));
}

// ---- remembered answers -----------------------------------------------------

TEST_F(CNCConfigStorageTest, RememberedAnswersMatchOnlyEntriesOfTwoNumbers) {
  // Each case stores a whole list and asks for one message number; kNoRememberedAnswer is expected
  // where no entry has exactly two numbers and the right first one.
  struct Case {
    std::vector<std::string> stored;
    unsigned message;
    int answer;
  } cases[] = {
      {{"17"}, 17, CCNCConfig::kNoRememberedAnswer},      // no comma
      {{"17,6,1"}, 17, CCNCConfig::kNoRememberedAnswer},  // three numbers
      {{"5,1", "17,6"}, 17, 6},
      {{"17,6", "17,7"}, 17, 6},  // the first match
      {{",4"}, 0, 4},             // an empty piece reads as 0
      {{""}, 0, CCNCConfig::kNoRememberedAnswer},
      {{"61249,-1"}, 61249, -1},
  };
  // One object serves all cases although it was created before any list was stored, because each
  // answer is looked up in the file when asked for.
  TestConfig config;
  EXPECT_EQ(config.GetDoNotShowAnswer(17), CCNCConfig::kNoRememberedAnswer) << "no list stored";
  for (const Case& c : cases) {
    WriteList("DONOTSHOWLIST", c.stored, 512);
    EXPECT_EQ(config.GetDoNotShowAnswer(c.message), c.answer) << c.stored.front();
  }
}

TEST_F(CNCConfigStorageTest, RememberingAnAnswerMovesItsEntryToTheEnd) {
  TestConfig config;
  ASSERT_TRUE(config.SetDoNotShowAnswer(17, 6)) << "a list that did not exist is written";
  ASSERT_TRUE(config.SetDoNotShowAnswer(5, 1));
  // Answering message 17 again removes "17,6" and appends "17,7", so "5,1" moves to the front and
  // each message keeps a single entry.
  ASSERT_TRUE(config.SetDoNotShowAnswer(17, 7));
  EXPECT_EQ(ReadList("DONOTSHOWLIST", 512), (std::vector<std::string>{"5,1", "17,7"}));
  EXPECT_EQ(config.GetDoNotShowAnswer(17), 7);

  config.ClearDoNotShowList();
  // ReadList also expects the read to succeed, so clearing must leave an empty list stored and not
  // remove the record.
  EXPECT_EQ(ReadList("DONOTSHOWLIST", 512), (std::vector<std::string>{}));
  EXPECT_EQ(config.GetDoNotShowAnswer(17), CCNCConfig::kNoRememberedAnswer);
}

// A settings file whose reads fail while its writes would succeed.
class FailingReads : public CNamedAppfileConfigDatabase {
 public:
  FailingReads() : CNamedAppfileConfigDatabase(kFolder, "CNCConfig") {}
  using CNamedAppfileConfigDatabase::RetrieveRecord;
  // Fails without touching the record. Writes are inherited unchanged, so a wrong write by
  // SetAnswer would really reach the file and be noticed.
  short RetrieveRecord(CSettingRecord&) override { return isam::kStorageError; }
};

TEST_F(CNCConfigStorageTest, AFailedReadNeverWipesTheRememberedAnswers) {
  WriteList("DONOTSHOWLIST", {"5,1", "17,6"}, 512);
  {
    FailingReads db;
    // SetAnswer has to read the old list before it writes the new one. A list that does not exist
    // may be started afresh, as the previous test shows, but after a storage error the old entries
    // are unknown and a write would replace them with "9,2" alone.
    EXPECT_FALSE(donotshow::SetAnswer(db, 9, 2));
    // The last argument is the answer to return when none can be found, and a failed read gives
    // that value too, although "5,1" is stored.
    EXPECT_EQ(donotshow::GetAnswer(db, 5, -30000), -30000);
  }
  // Read through an ordinary database object, since the failing one could not show what the file
  // holds.
  EXPECT_EQ(ReadList("DONOTSHOWLIST", 512), (std::vector<std::string>{"5,1", "17,6"}));
}

}  // namespace
