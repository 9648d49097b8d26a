/*
 * Exercises the application settings class against real files in a temporary data root, covering
 * first-run defaults, encoding of texts, saving, reloading and switching folders. Tests usually
 * build a settings object on a folder, change it through setters, save, then either build a second
 * object on the same folder or read the stored records directly. The direct reads go through small
 * helpers that open their own database, so they show what is on disk and not what the object
 * holds. Address and credential setters take the encoded form, so an encoder has to be installed
 * before such values are read back as plain text. The configuration directory is static and shared
 * by all settings objects, which matters wherever a test uses two folders.
 */
#include "configdb/ApplicationSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "configdb/BoundsSettings.h"
#include "configdb/ByteFields.h"
#include "configdb/ConfigDatabase.h"
#include "configdb/SettingsFiles.h"
#include "configdb/InstallationSettings.h"
#include "configdb/ListedSettings.h"
#include "configdb/MillConfRecord.h"
#include "configdb/ShapeLimits.h"
#include "configdb/TestRawSetting.h"
#include "configdb/TestVirtualStr.h"
#include "kabrin/PathMap.h"
#include "recorddb/DatabaseImpl.h"
#include "testsupport/TempDataRoot.h"

using namespace configdb;
using configdb_test::RawSetting;
using configdb_test::TestVirtualStr;

namespace {

// The trailing backslash is required, because file names are appended to the folder without a
// separator.
constexpr const char* kFolder = "c:\\zoruvavu\\data\\";
// Mixed case lets the tests tell comparisons that ignore case from exact ones, and its 13
// characters fit the 16-byte password fields.
constexpr const char* kPassword = "Fixture-Pass9";

// The base constructors are protected, so this subclass is what lets a test create several
// independent objects, and destroy them, in place of the single process-wide one.
class TestSettings : public CApplicationSettings {
 public:
  explicit TestSettings(const char* folder) : CApplicationSettings(folder) {}
  using CApplicationSettings::Retrieve;

  // Lets a test make the "IVL" write fail.
  bool failListWrites = false;
  // Virtual calls made while the base constructor runs do not reach this override, so the flag
  // affects only writes made once the object is complete.
  bool InsertListedStringData(CApplicationConfigDatabase& db, const char* name, CString& value, int width,
                              CStringArray& scratch) override {
    // Failing before the base call means that no list record reaches the database on this path.
    if (failListWrites) return false;
    return CApplicationSettings::InsertListedStringData(db, name, value, width, scratch);
  }
};

// Binary mode keeps the line endings exactly as given. The temporary stream closes at the end of
// its statement, so the text is on disk before the function returns.
void WriteInstallationFile(const char* folder, const std::string& text) {
  CString path = CString(folder);
  std::filesystem::create_directories(kabrin::MapPath(path));
  std::ofstream(kabrin::MapPath(path + kInstallationFileName), std::ios::binary) << text;
}

// The variable part of the BOUNDS record as stored.
std::vector<unsigned char> StoredBounds(const char* folder) {
  // Reading through a raw record yields the stored bytes without the real record class
  // interpreting them, so the tests can check exact offsets. The check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  RawSetting raw(CBoundsSettings::kName);
  CConfigDatabase db(folder);
  EXPECT_EQ(db.RetrieveRecord(raw), 0);
  return raw.Bytes();
}

// The result code is ignored on purpose of simplicity: a record that does not exist and a record
// without items both come back as an empty list.
CStringArray StoredList(const char* folder, const char* name, int width) {
  CStringArray items;
  CListedSettings record(name, items, width);
  CConfigDatabase db(folder);
  db.RetrieveRecord(record);
  return items;
}

// The list is taken by value so callers can pass a braced list while the record still gets a named
// array to work on. A failed ASSERT leaves only this helper, and the calling test goes on.
void StoreList(const char* folder, const char* name, CStringArray items, int width) {
  CListedSettings record(name, items, width);
  CConfigDatabase db(folder);
  ASSERT_EQ(db.InsertRecord(record), 0);
}

// The framework builds a new fixture object for each test, so each one starts with its own data
// root and a newly written installation file.
class ApplicationSettingsTest : public ::testing::Test {
 protected:
  // The default password comes from this file. The leading comment line also makes the reader skip
  // text that is not a setting.
  void SetUp() override { WriteInstallationFile(kFolder, std::string("; installer's choice\r\nDefaultPassword=") + kPassword + "\r\n"); }
  // As a member it is constructed before SetUp runs, so it is already in place when the
  // installation file is written.
  testsupport::TempDataRoot root_;
};

}  // namespace

// Follows the texts through three states: held plain while no encoder is installed, encoded in
// memory and on disk by the install, then loaded already encoded by a second object.
TEST_F(ApplicationSettingsTest, FirstRunGivesDefaultsAndInstallEncodesOnce) {
  TestSettings first(kFolder);
  EXPECT_FALSE(first.WereFound());
  EXPECT_EQ(first.GetConfigDirectory(), kFolder);
  short min = 0, max = 0;
  first.GetMaleSizes(min, max);
  EXPECT_EQ(min, 3);
  EXPECT_EQ(max, 17);
  EXPECT_EQ(first.GetMinThickness(), 16);
  EXPECT_EQ(first.GetMaxThickness(), 150);
  EXPECT_EQ(first.RetrieveServerPortNum(), 2100u);
  EXPECT_EQ(first.RetrieveMM3DResolution(), 4);
  EXPECT_EQ(first.GetMaxYDisplacement(), 3112);
  EXPECT_EQ(first.GetMaxElevationPositivesSlope(), 43u);
  EXPECT_EQ(first.GetRetailLogoff(), "logoff");
  EXPECT_EQ(first.GetEnvironmentVarName(), "username");
  EXPECT_EQ(first.RetrieveAdminLogon(), kPassword);  // no encoder: the held text
  EXPECT_EQ(first.GetIsVirtual(), 0);

  first.InstallVS(new TestVirtualStr);
  EXPECT_EQ(first.RetrieveAdminLogon(), kPassword);
  EXPECT_EQ(first.RetrieveServerAddress(), kDefaultServerAddress);
  EXPECT_EQ(first.RetrieveFTPServerUser(), "dbrecords");
  EXPECT_EQ(first.RetrieveFTPServerPW(), kPassword);

  // The offsets below address fixed-width text fields inside the block. The three FTP fields
  // adjoin: 1456 + 32 = 1488, and 1488 + 32 = 1520.
  std::vector<unsigned char> block = StoredBounds(kFolder);
  ASSERT_EQ(block.size(), 1970u);
  EXPECT_EQ(GetText(&block[1133], 16), TestVirtualStr::Encode(kPassword));
  EXPECT_EQ(GetText(&block[839], 32), TestVirtualStr::Encode(kDefaultServerAddress));
  // This field has no text by default and is still empty after the install.
  EXPECT_EQ(GetText(&block[1153], 32), "");
  EXPECT_EQ(GetText(&block[1456], 32), TestVirtualStr::Encode(kDefaultFTPServerAddress));
  EXPECT_EQ(GetText(&block[1488], 32), TestVirtualStr::Encode("dbrecords"));
  EXPECT_EQ(GetText(&block[1520], 16), TestVirtualStr::Encode(kPassword));
  // The "IVL" item "1" marks the file as encoded. The next load relies on it to know that the
  // texts must not be encoded again.
  EXPECT_EQ(StoredList(kFolder, "IVL", 8), CStringArray{"1"});

  // A second start loads the encoded texts and installing changes nothing.
  TestSettings second(kFolder);
  EXPECT_TRUE(second.WereFound());
  // The flag comes from the file, so it is already set before this object has an encoder.
  EXPECT_EQ(second.GetIsVirtual(), 1);
  second.InstallVS(new TestVirtualStr);
  // Comparing the whole block catches a second encoding of any text, as well as any other change
  // the install might write.
  EXPECT_EQ(StoredBounds(kFolder), block);
  EXPECT_EQ(second.RetrieveAdminLogon(), kPassword);
  EXPECT_EQ(second.RetrieveServerAddress(), kDefaultServerAddress);
}

// Counts living encoders relative to the number at the start, so encoders that exist elsewhere do
// not disturb the result.
TEST_F(ApplicationSettingsTest, EncoderIsOwnedAndReplaced) {
  int before = TestVirtualStr::Alive();
  {
    TestSettings settings(kFolder);
    settings.InstallVS(new TestVirtualStr);
    EXPECT_EQ(TestVirtualStr::Alive(), before + 1);
    // Installing a second encoder deletes the first, which keeps the count at one more than
    // before. The caller must not keep using or delete a pointer it has handed over.
    settings.InstallVS(new TestVirtualStr);
    EXPECT_EQ(TestVirtualStr::Alive(), before + 1);
  }
  EXPECT_EQ(TestVirtualStr::Alive(), before);
}

// Covers a file marked as encoded whose credentials are empty. The load fills in plain defaults,
// which would be decoded as if they were encoded unless the install encodes them first.
TEST_F(ApplicationSettingsTest, EncodedFileWithEmptyCredentialsGetsEncodedDefaults) {
  {
    TestSettings settings(kFolder);
    settings.InstallVS(new TestVirtualStr);
  }
  // Empty the administrator password and the FTP fields in the stored block.
  std::vector<unsigned char> block = StoredBounds(kFolder);
  // Only the BOUNDS block is changed. The "IVL" record written by the first install stays, so the
  // file still counts as encoded.
  PutText(&block[1133], 16, "");
  PutText(&block[1456], 32, "");
  PutText(&block[1488], 32, "");
  PutText(&block[1520], 16, "");
  RawSetting raw(CBoundsSettings::kName, block);
  ASSERT_EQ(CConfigDatabase(kFolder).InsertRecord(raw), 0);

  TestSettings settings(kFolder);
  EXPECT_EQ(settings.RetrieveAdminLogon(), kPassword);  // the plain default, no encoder yet
  settings.InstallVS(new TestVirtualStr);
  EXPECT_EQ(settings.RetrieveAdminLogon(), kPassword);
  EXPECT_EQ(settings.RetrieveFTPServerIP(), kDefaultFTPServerAddress);
  EXPECT_EQ(settings.RetrieveFTPServerUser(), "dbrecords");
  EXPECT_EQ(settings.RetrieveFTPServerPW(), kPassword);
  // Both given values differ from the defaults, yet the answer is false because the stored address
  // and password are the defaults again.
  EXPECT_FALSE(settings.CanUserFTPBeEnabled("10.9.9.9", "other"));

  // The install also writes the filled-in defaults back, so the repair does not depend on a later
  // save by the caller.
  std::vector<unsigned char> repaired = StoredBounds(kFolder);
  EXPECT_EQ(GetText(&repaired[1133], 16), TestVirtualStr::Encode(kPassword));
  EXPECT_EQ(GetText(&repaired[1520], 16), TestVirtualStr::Encode(kPassword));
  EXPECT_EQ(GetText(&repaired[1488], 32), TestVirtualStr::Encode("dbrecords"));
}

// The encoded block and its "IVL" marker have to be stored together. Encoded texts without the
// marker would be encoded a second time at the next start, and a marker beside plain texts would
// have them decoded wrongly.
TEST_F(ApplicationSettingsTest, FailedInstallWritesNeitherRecord) {
  {
    TestSettings settings(kFolder);
    settings.failListWrites = true;
    settings.InstallVS(new TestVirtualStr);
  }
  RawSetting raw(CBoundsSettings::kName);
  // A nonzero code means the record was not found, so the failed list write also kept BOUNDS from
  // being stored.
  EXPECT_NE(CConfigDatabase(kFolder).RetrieveRecord(raw), 0);
  EXPECT_TRUE(StoredList(kFolder, "IVL", 8).empty());

  // The next start encodes the plain texts exactly once.
  TestSettings settings(kFolder);
  settings.InstallVS(new TestVirtualStr);
  EXPECT_EQ(settings.RetrieveAdminLogon(), kPassword);
  // The temporary vector lives until the end of the full expression, so the pointer into it is
  // still valid while GetText reads the field.
  EXPECT_EQ(GetText(&StoredBounds(kFolder)[1133], 16), TestVirtualStr::Encode(kPassword));
}

TEST_F(ApplicationSettingsTest, WithoutInstallationPasswordNothingMatches) {
  // Without the installation file there is no default password, so the administrator password
  // starts out empty.
  std::filesystem::remove(kabrin::MapPath(CString(kFolder) + kInstallationFileName));
  TestSettings settings(kFolder);
  settings.InstallVS(new TestVirtualStr);
  EXPECT_EQ(settings.RetrieveAdminLogon(), "");
  // Stored and given password are both empty here and would compare equal. The rule that an empty
  // password matches nothing is what refuses the logon.
  EXPECT_FALSE(settings.MatchesAdminLogon(""));
  EXPECT_FALSE(settings.MatchesAdminLogon(kPassword));
  EXPECT_TRUE(settings.SetFTPServerIP(TestVirtualStr::Encode("10.1.1.1")));
  EXPECT_TRUE(settings.SetFTPServerPW(TestVirtualStr::Encode("changed")));
  // Address and password have both been changed, but with no default password to compare against
  // the check cannot pass, so user access stays closed.
  EXPECT_FALSE(settings.CanUserFTPBeEnabled("10.2.2.2", "given"));
  settings.SetAllowUserFTPAccess(1);
  EXPECT_FALSE(settings.GetAllowUserFTPAccess());
}

TEST_F(ApplicationSettingsTest, FTPAccessOpensOnlyAfterAddressAndPasswordChanged) {
  TestSettings settings(kFolder);
  settings.InstallVS(new TestVirtualStr);
  // The setter returns nothing, so a refused request shows only when the flag is read back.
  settings.SetAllowUserFTPAccess(1);
  EXPECT_FALSE(settings.GetAllowUserFTPAccess());

  ASSERT_TRUE(settings.SetFTPServerIP(TestVirtualStr::Encode("10.1.1.1")));
  ASSERT_TRUE(settings.SetFTPServerPW(TestVirtualStr::Encode("FIXTURE-PASS9")));  // the default, other case
  settings.SetAllowUserFTPAccess(1);
  EXPECT_FALSE(settings.GetAllowUserFTPAccess());

  // Now the stored address and password both differ from the defaults, and the same request
  // succeeds.
  ASSERT_TRUE(settings.SetFTPServerPW(TestVirtualStr::Encode("new-secret")));
  settings.SetAllowUserFTPAccess(1);
  EXPECT_TRUE(settings.GetAllowUserFTPAccess());
  // With good stored values the given ones decide: the default address fails, the default password
  // in lower case fails, and a pair that differs in both passes.
  EXPECT_FALSE(settings.CanUserFTPBeEnabled(kDefaultFTPServerAddress, "x"));
  EXPECT_FALSE(settings.CanUserFTPBeEnabled("10.3.3.3", "fixture-pass9"));
  EXPECT_TRUE(settings.CanUserFTPBeEnabled("10.3.3.3", "x"));
  EXPECT_TRUE(settings.MatchesAdminLogon(kPassword));
  // Unlike the FTP check, the administrator comparison respects letter case.
  EXPECT_FALSE(settings.MatchesAdminLogon("fixture-pass9"));
}

TEST_F(ApplicationSettingsTest, SettersRefuseTextsLongerThanTheirField) {
  TestSettings settings(kFolder);
  settings.InstallVS(new TestVirtualStr);
  // One character more than the 32-byte address field. The setter measures the encoded form it
  // receives, and a refusal leaves the old value in place, as the next check shows.
  CString address33(33, 'a');
  EXPECT_FALSE(settings.SetServerAddress(TestVirtualStr::Encode(address33.c_str())));
  EXPECT_EQ(settings.RetrieveServerAddress(), kDefaultServerAddress);
  EXPECT_TRUE(settings.SetServerAddress(TestVirtualStr::Encode(CString(32, 'b').c_str())));
  // These values are not encoded, which makes no difference here because the length alone gets
  // them refused. The password fields hold 16 characters, so 17 is the first length that fails.
  EXPECT_FALSE(settings.SetAdminLogon(CString(17, 'p')));
  EXPECT_FALSE(settings.SetFTPServerPW(CString(17, 'p')));
  EXPECT_FALSE(settings.SetFTPServerUser(CString(33, 'u')));
  EXPECT_FALSE(settings.SetQueryServerAddress(CString(33, 'q')));
  EXPECT_FALSE(settings.SetArchiveFolder(CString(261, 'f')));
  // A text that fills its field completely is accepted. The reload below shows that it also comes
  // back whole, so no byte of the field is reserved for a terminator.
  EXPECT_TRUE(settings.SetArchiveFolder(CString(260, 'f')));
  EXPECT_FALSE(settings.SetServerIDPrefix("0123456789"));
  EXPECT_FALSE(settings.SetLastPhone(CString(16, '1')));
  EXPECT_FALSE(settings.SetTransferPrefix(CString(11, 't')));
  EXPECT_FALSE(settings.SetLabelPrinterName(CString(261, 'l').c_str()));
  EXPECT_FALSE(settings.SetStartupDatabaseDirectory(CString(261, 'd')));

  ASSERT_TRUE(settings.SaveBounds());
  TestSettings reloaded(kFolder);
  reloaded.InstallVS(new TestVirtualStr);
  EXPECT_EQ(reloaded.RetrieveServerAddress(), CString(32, 'b'));
  EXPECT_EQ(reloaded.RetrieveArchiveFolder(), CString(260, 'f'));
}

// Sets values across the block and the list records, saves, and reads them through a new object,
// so a value that was kept only in memory would show up as a mismatch.
TEST_F(ApplicationSettingsTest, SaveAndReloadGiveBackEveryValue) {
  {
    TestSettings settings(kFolder);
    settings.InstallVS(new TestVirtualStr);
    settings.SetInsoleSizes(4, 15, 5, 14);
    // Held in tenths of a millimetre, so these come back as 23 and 120.
    settings.SetThicknesses(2.3f, 12.0f);
    settings.SetAutoHeelPartition(25);
    settings.SetLastTransferType(2);
    settings.SetLastNetPath("\\\\lab\\share\\");
    settings.SetLastDiskPath("E:\\");
    settings.SetLastPhone("555-0199");
    settings.SetReceivePath("C:\\Incoming\\");
    settings.SetServerIDPrefix("LAB");
    settings.SetDefaultView(3);
    settings.SetUIType(8);
    settings.SetAutoPinsupSeconds(30);
    settings.SetTransferPrefix("TX");
    settings.SetTransferIndex(77);
    settings.SetCommWirePortNum(4);
    settings.SetIsClientServer(3);
    settings.SetServerPortNum(6000);
    settings.SetServerAddress(TestVirtualStr::Encode("10.0.0.5"));
    settings.SetReceiveAction(1);
    settings.SetArchiveFolder("C:\\Archive\\");
    settings.SetAdminLogon(TestVirtualStr::Encode("new-admin"));
    settings.SetQueryServerPortNum(6001);
    settings.SetQueryServerAddress(TestVirtualStr::Encode("10.0.0.6"));
    // Any nonzero value is reduced to a flag, so the 5 reads back as 1.
    settings.SetDigitizerOnCreate(5);
    settings.SetLastCommandLine("log=x");
    settings.SetFTPServerIP(TestVirtualStr::Encode("10.0.0.7"));
    settings.SetFTPServerUser(TestVirtualStr::Encode("ftpuser"));
    settings.SetFTPServerPW(TestVirtualStr::Encode("ftppass"));
    settings.SetDefaultFootFlag(12);
    settings.SetTAPIModemName("modem");
    settings.SetTransferTimeout(90);
    settings.SetMM3DResolution(6);
    settings.SetMillThreadPriority(2);
    settings.SetMaxElevationSlope(30);
    settings.SetMaxElevationPositivesSlope(40);
    settings.SetStartupDatabaseDirectory("c:\\db\\");
    settings.SetRetailLogoff("bye");
    // The panel type and the privacy rule share one word. Type 2 in bits 0-1 together with the
    // rule in bit 2 gives 6, and each getter masks out its own part.
    settings.SetTransferPanelType(2);
    settings.SetEnforceHIPPA(1);
    settings.SetEnvironmentVarName("LABUSER");
    settings.SetSizingType(1);
    settings.SetMaxYDisplacement(3000);
    settings.SetElevationBackground(0);
    settings.SetShowPolypro(1);
    settings.SetAlwaysArchiveImportedFiles(0);
    settings.SetIPWebsite(TestVirtualStr::Encode("/lookup.html"));
    settings.SetIPWebsiteFTP(TestVirtualStr::Encode("/ftp.html"));
    settings.SetIPURL("lookup.example.com");
    settings.SetLabelPrinterName("Label Printer 1");
    // This has to come after the FTP setters, since the request is judged against the address and
    // password held at that moment.
    settings.SetAllowUserFTPAccess(1);  // allowed: address and password changed
    ASSERT_TRUE(settings.SaveBounds());
    // This folder was not set directly. The reload at the end of SaveBounds takes it from the
    // startup database directory.
    EXPECT_EQ(settings.GetCurrentDBFolder(), "c:\\db\\");
  }
  TestSettings s(kFolder);
  // Without an encoder the address and credential getters below would return the encoded texts.
  s.InstallVS(new TestVirtualStr);
  EXPECT_TRUE(s.WereFound());
  short a = 0, b = 0;
  s.GetMaleSizes(a, b);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 15);
  s.GetFemaleSizes(a, b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 14);
  EXPECT_EQ(s.GetMinThickness(), 23);
  EXPECT_EQ(s.GetMaxThickness(), 120);
  EXPECT_EQ(s.GetAutoHeelPartition(), 25);
  EXPECT_EQ(s.GetLastTransferType(), 2);
  EXPECT_EQ(s.RetrieveLastNetPath(), "\\\\lab\\share\\");
  EXPECT_EQ(s.RetrieveLastDiskPath(), "E:\\");
  EXPECT_EQ(s.RetrieveLastPhone(), "555-0199");
  EXPECT_EQ(s.RetrieveReceivePath(), "C:\\Incoming\\");
  EXPECT_EQ(s.RetrieveServerIDPrefix(), "LAB");
  EXPECT_EQ(s.GetDefaultView(), 3);
  EXPECT_EQ(s.GetUIType(), 8);
  EXPECT_EQ(s.GetAutoPinsupSeconds(), 30);
  EXPECT_EQ(s.RetrieveTransferPrefix(), "TX");
  EXPECT_EQ(s.RetrieveTransferIndex(), 77u);
  EXPECT_EQ(s.RetrieveCommWirePortNum(), 4);
  EXPECT_EQ(s.RetrieveIsClientServerVal(), 3);
  EXPECT_EQ(s.RetrieveServerPortNum(), 6000u);
  EXPECT_EQ(s.RetrieveServerAddress(), "10.0.0.5");
  EXPECT_EQ(s.RetrieveReceiveAction(), 1);
  EXPECT_EQ(s.RetrieveArchiveFolder(), "C:\\Archive\\");
  EXPECT_EQ(s.RetrieveAdminLogon(), "new-admin");
  EXPECT_EQ(s.RetrieveQueryServerPortNum(), 6001u);
  EXPECT_EQ(s.RetrieveQueryServerAddress(), "10.0.0.6");
  EXPECT_EQ(s.DigitizerOnCreate(), 1);
  EXPECT_EQ(s.RetrieveLastCommandLine(), "log=x");
  EXPECT_EQ(s.RetrieveFTPServerIP(), "10.0.0.7");
  EXPECT_EQ(s.RetrieveFTPServerUser(), "ftpuser");
  EXPECT_EQ(s.RetrieveFTPServerPW(), "ftppass");
  EXPECT_EQ(s.RetrieveDefaultFootFlag(), 12);
  EXPECT_EQ(s.RetrieveTAPIModemName(), "modem");
  EXPECT_EQ(s.RetrieveTransferTimeout(), 90u);
  EXPECT_EQ(s.RetrieveMM3DResolution(), 6);
  EXPECT_EQ(s.RetrieveMillThreadPriority(), 2);
  EXPECT_EQ(s.GetMaxElevationSlope(), 30u);
  EXPECT_EQ(s.GetMaxElevationPositivesSlope(), 40u);
  EXPECT_EQ(s.GetStartupDatabaseDirectory(), "c:\\db\\");
  EXPECT_EQ(s.GetCurrentDBFolder(), "c:\\db\\");
  EXPECT_EQ(s.GetRetailLogoff(), "bye");
  EXPECT_EQ(s.GetTransferPanelType(), 2);
  EXPECT_EQ(s.RetrieveEnforceHIPPA(), 1);
  EXPECT_EQ(s.GetEnvironmentVarName(), "LABUSER");
  EXPECT_EQ(s.GetSizingType(), 1);
  EXPECT_EQ(s.GetMaxYDisplacement(), 3000);
  EXPECT_EQ(s.GetElevationBackground(), 0);
  EXPECT_EQ(s.GetShowPolypro(), 1);
  EXPECT_FALSE(s.GetAlwaysArchiveImportedFiles());
  EXPECT_EQ(s.RetrieveIPWebsite(), "/lookup.html");
  EXPECT_EQ(s.RetrieveIPWebsiteFTP(), "/ftp.html");
  EXPECT_EQ(s.RetrieveIPURL(), "lookup.example.com");
  EXPECT_EQ(s.GetLabelPrinterName(), "Label Printer 1");
  EXPECT_TRUE(s.GetAllowUserFTPAccess());
  EXPECT_EQ(s.GetIsVirtual(), 1);
}

TEST_F(ApplicationSettingsTest, SaveBoundsWritesListRecordsInTableOrder) {
  TestSettings settings(kFolder);
  ASSERT_TRUE(settings.SaveBounds());
  // Walk the settings file in the order its records were added.
  CApplicationConfigFile file(kFolder, false);
  CDatabaseImpl impl;
  std::vector<std::string> names;
  // Large enough for the biggest record here, the BOUNDS block of 1970 bytes plus its leading
  // name.
  std::vector<unsigned char> buffer(4096);
  int32_t length = static_cast<int32_t>(buffer.size());
  // Any nonzero code ends the walk, whether it means the end of the file or an error. The
  // comparison of the full name list below would expose a walk that stopped early.
  for (short code = impl.FirstVariableRecord(buffer.data(), file.GetBaseFileNo(), length); code == 0;
       code = impl.NextVariableRecord(buffer.data(), file.GetBaseFileNo(), length)) {
    names.push_back(GetText(buffer.data(), 50));
    // The calls receive the buffer size through this variable and may change it, so the full
    // capacity is restored before the loop step asks for the next record.
    length = static_cast<int32_t>(buffer.size());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"BOUNDS", "MAXSLOPEANGLELIST", "STARTUPDATABASEDIRECTORY", "RETAILLOGOFF",
                                             "PANELTYPE", "ENVIRONMENTVARNAME", "SIZINGTYPE", "SHOWPOLYPRO", "AUP",
                                             "ALWAYSARCHIVE", "MAXYDISPLACEMENT", "ELEVATIONBACKGROUND", "IVL", "IPWBST",
                                             "IPURL", "LABELPRINTER", "CSND"}));
  // One record holds both slope limits, the general one first and the one for positives second.
  EXPECT_EQ(StoredList(kFolder, "MAXSLOPEANGLELIST", 32), (CStringArray{"0", "43"}));
  // The whole panel word is stored: 3 means panel type 3 with bit 2, the privacy rule, clear.
  EXPECT_EQ(StoredList(kFolder, "PANELTYPE", 32), CStringArray{"3"});
  EXPECT_EQ(StoredList(kFolder, "MAXYDISPLACEMENT", 32), CStringArray{"3112"});
  EXPECT_EQ(StoredList(kFolder, "ALWAYSARCHIVE", 8), CStringArray{"1"});
  EXPECT_EQ(StoredList(kFolder, "IPURL", 260), CStringArray{kDefaultIPURL});
  EXPECT_EQ(StoredList(kFolder, "CSND", 8), CStringArray{"0"});
}

TEST_F(ApplicationSettingsTest, LoadRulesOfTheListRecords) {
  // "CSND" = "1" turns mode 0 into 2, is ignored for mode 3, and a save writes "0".
  StoreList(kFolder, "CSND", {"1"}, 8);
  {
    TestSettings settings(kFolder);
    EXPECT_EQ(settings.RetrieveIsClientServerVal(), 2);
    // Mode 2 counts both as standard client/server and as satellite sending, and the satellite
    // part is what makes GetShowClientServer false although the mode is at least 1.
    EXPECT_TRUE(settings.GetIsStandardClientServer());
    EXPECT_TRUE(settings.GetIsSatelliteSend());
    EXPECT_FALSE(settings.GetShowClientServer());
    settings.SetIsClientServer(3);
    ASSERT_TRUE(settings.SaveBounds());
    EXPECT_EQ(StoredList(kFolder, "CSND", 8), CStringArray{"0"});
  }
  // The save above reset the record to "0", so it is set again to show that it has no effect on
  // the stored mode 3.
  StoreList(kFolder, "CSND", {"1"}, 8);
  EXPECT_EQ(TestSettings(kFolder).RetrieveIsClientServerVal(), 3);

  // An old record is removed by one load.
  StoreList(kFolder, "BOUNDARYMANIPULATION", {"x"}, 20);
  // The constructor is the load meant here. No save follows, so the record is removed from the
  // file by loading alone.
  TestSettings settings(kFolder);
  CStringArray keys;
  ASSERT_EQ(CConfigDatabase(kFolder).RetrieveAllNamedSettingKeys(keys), 0);
  // Keys are listed in square brackets. The "CSND" check after it shows that only the outdated
  // record was dropped.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "[BOUNDARYMANIPULATION]"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "[CSND]"), 1);

  // Numbers read their leading digits; flags are true only for "1"; a list
  // without items sets nothing.
  StoreList(kFolder, "MAXYDISPLACEMENT", {"2500mm"}, 32);
  StoreList(kFolder, "SIZINGTYPE", {"abc"}, 32);
  StoreList(kFolder, "SHOWPOLYPRO", {"yes"}, 8);
  StoreList(kFolder, "RETAILLOGOFF", {}, 260);
  // With a single item only the first slope is replaced, and the second keeps its default of 43.
  StoreList(kFolder, "MAXSLOPEANGLELIST", {"12"}, 32);
  TestSettings read(kFolder);
  EXPECT_EQ(read.GetMaxYDisplacement(), 2500);
  EXPECT_EQ(read.GetSizingType(), 0);
  EXPECT_EQ(read.GetShowPolypro(), 0);
  EXPECT_EQ(read.GetRetailLogoff(), "logoff");
  EXPECT_EQ(read.GetMaxElevationSlope(), 12u);
  EXPECT_EQ(read.GetMaxElevationPositivesSlope(), 43u);
}

TEST_F(ApplicationSettingsTest, ThicknessesInTenthsAndTheTypeCodeRecord) {
  TestSettings settings(kFolder);
  struct Case {
    float mm;
    short tenths;
  };
  // The product is cut, not rounded: 1.55 gives 15. Single precision matters for values such as
  // 2.3f, which is slightly below 2.3: times ten it rounds to exactly 23 as a float, while in
  // double precision it stays just under 23 and would be cut to 22.
  for (Case c : {Case{2.3f, 23}, Case{1.55f, 15}, Case{15.0f, 150}, Case{0.7f, 7}, Case{4.1f, 41}}) {
    settings.SetThicknesses(c.mm, c.mm);
    EXPECT_EQ(settings.GetMinThickness(), c.tenths) << c.mm;
  }
  settings.SetThicknesses(2.3f, 12.5f);
  float min = 0, max = 0;
  settings.GetThicknesses(min, max);
  EXPECT_FLOAT_EQ(min, 2.3f);
  EXPECT_FLOAT_EQ(max, 12.5f);

  // After a save, a "10009" record overrides the limits just set.
  CShapeLimits limits("10009");
  // These limits are in tenths as well. The reload inside SaveBounds applies them after BOUNDS, so
  // the 23 and 125 set above become 20 and 120.
  limits.SetMin(20);
  limits.SetMax(120);
  ASSERT_EQ(CConfigDatabase(kFolder).InsertRecord(limits), 0);
  ASSERT_TRUE(settings.SaveBounds());
  EXPECT_EQ(settings.GetMinThickness(), 20);
  EXPECT_EQ(settings.GetMaxThickness(), 120);

  // A record that holds fewer bytes than its limits changes nothing.
  ASSERT_EQ(CConfigDatabase(kFolder).RemoveRecord(limits), 0);
  // Four bytes are too few for both limits, so the load ignores the record and the 30 and 90 set
  // below survive the save.
  RawSetting shortLimits("10009", {1, 0, 0, 0});
  ASSERT_EQ(CConfigDatabase(kFolder).InsertRecord(shortLimits), 0);
  settings.SetThicknesses(3.0f, 9.0f);
  ASSERT_TRUE(settings.SaveBounds());
  EXPECT_EQ(settings.GetMinThickness(), 30);
  EXPECT_EQ(settings.GetMaxThickness(), 90);
}

TEST_F(ApplicationSettingsTest, SetConfigDirectoryKeepsEverythingOnFailure) {
  TestSettings settings(kFolder);
  settings.SetDefaultView(5);
  ASSERT_TRUE(settings.SaveBounds());
  // The saved value is 5, so reading 6 after a failed switch proves that the old folder was not
  // simply loaded again.
  settings.SetDefaultView(6);  // changed in memory only
  settings.SetAdminLoggedOn(true);

  // A folder without settings, and one that does not exist.
  std::filesystem::create_directories(kabrin::MapPath("c:\\empty\\"));
  for (const char* other : {"c:\\empty\\", "c:\\absent\\"}) {
    CString folder = other;
    EXPECT_FALSE(settings.SetConfigDirectory(folder)) << other;
    EXPECT_EQ(settings.GetConfigDirectory(), kFolder);
    EXPECT_EQ(settings.GetDefaultView(), 6);
    EXPECT_TRUE(settings.IsAdminLoggedOn());
    EXPECT_TRUE(settings.WereFound());
  }
  // A failed switch must not create the folder it was asked to look for.
  EXPECT_FALSE(std::filesystem::exists(kabrin::MapPath("c:\\absent\\")));

  // A folder with settings: they are taken over.
  {
    TestSettings other("c:\\other\\");
    other.SetDefaultView(9);
    ASSERT_TRUE(other.SaveBounds());
  }
  // Constructing the second object moved the shared directory to its own folder. This puts it back
  // so the switch below really starts from the first one.
  CApplicationSettings::SetStartupDirectory(kFolder);
  CString folder = "c:\\other\\";
  EXPECT_TRUE(settings.SetConfigDirectory(folder));
  EXPECT_EQ(settings.GetConfigDirectory(), "c:\\other\\");
  EXPECT_EQ(settings.GetDefaultView(), 9);
  EXPECT_TRUE(settings.WereFound());
}

// An encoder is already installed when a plain file is loaded. The texts must be encoded in memory
// at that point, because the getters decode whatever is held.
TEST_F(ApplicationSettingsTest, SwitchingToAPlainFolderKeepsItsTextsReadable) {
  {
    TestSettings plain("c:\\plain\\");
    // No encoder is installed on this object, so the plain text is also the form the setter
    // expects.
    ASSERT_TRUE(plain.SetServerAddress("10.5.5.5"));
    ASSERT_TRUE(plain.SaveBounds());
  }
  TestSettings settings(kFolder);
  settings.InstallVS(new TestVirtualStr);
  CString folder = "c:\\plain\\";
  ASSERT_TRUE(settings.SetConfigDirectory(folder));
  EXPECT_EQ(settings.RetrieveServerAddress(), "10.5.5.5");
  EXPECT_EQ(settings.RetrieveFTPServerUser(), "dbrecords");
  // Describes the texts as held in memory. The file itself is still plain and unmarked until the
  // save below.
  EXPECT_EQ(settings.GetIsVirtual(), 1);

  // The next save stores them encoded and marks the file.
  ASSERT_TRUE(settings.SaveBounds());
  EXPECT_EQ(GetText(&StoredBounds("c:\\plain\\")[839], 32), TestVirtualStr::Encode("10.5.5.5"));
  EXPECT_EQ(StoredList("c:\\plain\\", "IVL", 8), CStringArray{"1"});
  // SaveBounds reloads, so this also shows that the marked file is not encoded a second time.
  EXPECT_EQ(settings.RetrieveServerAddress(), "10.5.5.5");
}

TEST_F(ApplicationSettingsTest, SettingsFolderAndFilesAreOwnerOnly) {
  TestSettings settings("c:\\fresh\\config\\");
  ASSERT_TRUE(settings.SaveBounds());
  struct stat info {};
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\fresh\\config").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Parent folders created on the way must be as restricted as the last one, not just the folder
  // that was asked for.
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\fresh").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  for (const char* name : {"VazirIvi.dst", "VazirIvi.ist"}) {
    ASSERT_EQ(::stat(kabrin::MapPath(CString("c:\\fresh\\config\\") + name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
  // Constructing this database is enough to create its file, with no record inserted.
  CNamedAppfileConfigDatabase named("c:\\fresh\\cnc\\", "CNCConfig");
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\fresh\\cnc\\CNCConfig.dst").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\fresh\\cnc").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Mill records go to a file of their own, so its creation path is checked separately.
  CMillConfRecord mill(4L);
  ASSERT_EQ(CConfigDatabase("c:\\fresh\\mill\\").InsertRecord(mill), 0);
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\fresh\\mill").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\fresh\\mill\\MillConf.cfg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ApplicationSettingsTest, ComputedValues) {
  TestSettings settings(kFolder);
  short min = 0, max = 0;
  EXPECT_TRUE(settings.GetSizes(0, min, max));
  EXPECT_TRUE(settings.GetSizes(2, min, max));
  // A recognisable value shows that an unsupported gender leaves the output untouched.
  min = max = -1;
  EXPECT_FALSE(settings.GetSizes(1, min, max));
  EXPECT_EQ(min, -1);

  EXPECT_EQ(settings.ConvertSize(36, 0, false), 36);  // sizing type 0: unchanged
  settings.SetSizingType(1);
  struct Case {
    short size, gender;
    bool toSecond;
    short expected;
  };
  // The two scales do not differ by a constant: for gender 0, size 2 becomes 34 (32 more) but 17
  // becomes 50 (33 more). Gender matters in both directions, as 49 converts back to 16 for gender
  // 0 and to 17 for gender 2. Sizes beyond the table, 18 one way and 51 the other, give 0.
  for (Case c : {Case{2, 0, true, 34}, Case{2, 1, true, 33}, Case{3, 1, true, 34}, Case{17, 0, true, 50}, Case{18, 0, true, 0},
                 Case{33, 0, false, 2}, Case{34, 1, false, 3}, Case{36, 0, false, 3}, Case{37, 1, false, 6},
                 Case{48, 0, false, 15}, Case{49, 0, false, 16}, Case{49, 2, false, 17}, Case{50, 0, false, 17},
                 Case{51, 0, false, 0}}) {
    EXPECT_EQ(settings.ConvertSize(c.size, c.gender, c.toSecond), c.expected) << c.size << " " << c.gender;
  }

  // Text before and after the material name does not prevent a match, while the second name, one
  // letter short, is refused.
  CString batched = "order: rxm2 eva bilam 3/4 length";
  CString near = "RXM2 EVA BILA";
  EXPECT_TRUE(settings.ShouldBatch(batched));
  EXPECT_FALSE(settings.ShouldBatch(near));

  EXPECT_EQ(settings.GetButtonFolder(), "c:\\dudevize\\image\\digibtns\\");
  settings.SetUIType(8);
  EXPECT_EQ(settings.GetUIType(), 8);
  EXPECT_EQ(settings.GetButtonFolder(), "c:\\dudevize\\image\\digibtns_numbered\\");
  settings.SetUIType(0);
  EXPECT_EQ(settings.GetUIType(), 0);  // bit 0 stays set underneath
  EXPECT_EQ(settings.GetImageFolder(), "c:\\dudevize\\image\\");
  settings.SetLargeImages(true);
  EXPECT_EQ(settings.GetImageFolder(), "c:\\dudevize\\image\\large\\");

  settings.SetAccessLevel(2);
  EXPECT_EQ(settings.GetPrivilegeLevel(), 2);
  // With access level 2 in force, a request for privilege level 1 leaves the privilege level at 2.
  settings.SetPrivilegeLevel(1);
  EXPECT_EQ(settings.GetPrivilegeLevel(), 2);

  // The last argument replaces an existing value. The variable stays set for the rest of the
  // process, so its name is one that nothing else should use.
  setenv("ZV_TEST_LAB_USER", "operator7", 1);
  settings.SetEnvironmentVarName("ZV_TEST_LAB_USER");
  EXPECT_EQ(settings.GetEnvironmentValue(), "operator7");
}

TEST_F(ApplicationSettingsTest, ListOperationsWorkOnTheFileOnly) {
  TestSettings settings(kFolder);
  CStringArray sweep{"c:\\sweep1\\", "c:\\sweep2\\"};
  ASSERT_TRUE(settings.InsertSweepFolderStrings(sweep));
  // The existing item shows that retrieving appends to the caller's array and does not clear it
  // first.
  CStringArray back{"kept"};
  ASSERT_TRUE(settings.RetrieveSweepFolderStrings(back));
  EXPECT_EQ(back, (CStringArray{"kept", "c:\\sweep1\\", "c:\\sweep2\\"}));

  // Styles fall back to the older list of 20-character items.
  StoreList(kFolder, "STYLELIST", {"old style"}, 20);
  CStringArray styles;
  ASSERT_TRUE(settings.RetrieveStyleStrings(styles));
  EXPECT_EQ(styles, CStringArray{"old style"});
  CStringArray newStyles{std::string(45, 's')};
  ASSERT_TRUE(settings.InsertStyleStrings(newStyles));
  // Needed because of that appending. The result then holds only the new list, so the older one is
  // no longer consulted once a current record exists.
  styles.clear();
  ASSERT_TRUE(settings.RetrieveStyleStrings(styles));
  // List items are cut to the item width, here from 45 to 40 characters, unlike the text setters,
  // which refuse a value that is too long.
  EXPECT_EQ(styles, CStringArray{std::string(40, 's')});

  CColorElevationArray map{{0xFF, 10}, {0xFF00, 20}};
  ASSERT_TRUE(settings.InsertColorMap(map));
  CColorElevationArray mapBack;
  ASSERT_TRUE(settings.RetrieveColorMap(mapBack));
  EXPECT_EQ(mapBack, map);
  CStringArray densities;
  // No density list has been stored, and a missing record is reported as false.
  EXPECT_FALSE(settings.RetrieveDensityStrings(densities));
}

// Uses no fixture, so there is no installation file here, and the data root is a local object.
TEST(ApplicationSettingsSingleton, StartsInTheDefaultFolderAndLoadsFromTheStartupDirectory) {
  testsupport::TempDataRoot root;
  // This must come before the first GetReference in the process, because the single object is
  // built and loaded only once and a later call does not reload it.
  CApplicationSettings::SetStartupDirectory("c:\\zoruvavu\\data\\");
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  EXPECT_EQ(&settings, &CApplicationSettings::GetReference());
  EXPECT_EQ(settings.GetConfigDirectory(), "c:\\zoruvavu\\data\\");
  EXPECT_FALSE(settings.WereFound());
}
