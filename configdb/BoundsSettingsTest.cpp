/*
 * Checks the byte layout of the settings block and the repairs made while writing and loading it.
 * Distinct supplies recognisable values, BlockOf writes them through the record and strips the
 * header, and the tests then inspect the bytes or load them into a second values object. Offsets
 * and widths are spelled out as numbers here instead of being shared with the code under test, so
 * an accidental change of layout shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "configdb/BoundsSettings.h"
#include "configdb/ByteFields.h"

using namespace configdb;

namespace {

// Takes the values by non-const reference because writing may repair them, and some tests look at
// the changed object afterwards.
std::vector<unsigned char> BlockOf(ApplicationSettingsValues& values) {
  CBoundsSettings record(values);
  // The image is an array the caller has to free, hence the array form of the pointer.
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  EXPECT_EQ(record.GetBufferSize(), 54 + 1970);
  EXPECT_STREQ(reinterpret_cast<char*>(image.get()), "BOUNDS");
  // The four-byte length at 50 is the last header field, so the block itself starts at 54.
  EXPECT_EQ(GetI32(image.get() + 50), 1970);
  return std::vector<unsigned char>(image.get() + 54, image.get() + 54 + 1970);
}

// The width bounds the read, since a text that fills its field has no terminator.
std::string TextAt(const std::vector<unsigned char>& block, int offset, int width) {
  return GetText(&block[static_cast<std::size_t>(offset)], static_cast<std::size_t>(width));
}

// A value for every field, none of them a default.
ApplicationSettingsValues Distinct() {
  ApplicationSettingsValues v;
  v.maleMin = 1; v.maleMax = 2; v.femaleMin = 3; v.femaleMax = 4;
  v.minThickness = 5; v.maxThickness = 6; v.autoHeelPartition = 7; v.lastTransferType = 8;
  v.lastDiskPath = "D:\\disk\\";
  v.lastNetPath = "\\\\server\\share\\";
  v.lastPhone = "555-0100";
  v.receivePath = "C:\\In\\";
  v.defaultView = 9;
  // The two bytes differ, so a swapped byte order would be noticed; the transfer index does the
  // same for four bytes.
  v.uiWord = 0x0109;
  v.autoPinsupSeconds = 10;
  v.transferPrefix = "TP";
  v.transferIndex = 0x01020304;
  v.commWirePortNum = 11;
  v.clientServerMode = 3;
  v.serverPort = 40000;
  v.serverAddress = "10.1.2.3";
  v.receiveAction = 12;
  // Differs from the receive path, otherwise loading would replace it and the round trip would
  // fail.
  v.archiveFolder = "C:\\Out\\";
  v.adminPassword = "admin-secret";
  v.queryServerPort = 41000;
  v.queryServerAddress = "10.4.5.6";
  v.digitizerOnCreate = true;
  v.serverIDPrefix = "SRV";
  v.lastCommandLine = "startdb=x";
  v.ftpServerIP = "10.7.8.9";
  v.ftpUser = "user";
  v.ftpPassword = "ftp-secret";
  // A negative value shows that the sign survives the unsigned form used for storing.
  v.defaultFootFlag = -5;
  v.modemName = "Modem";
  v.transferTimeout = 99;
  // Lies within the accepted 2 to 8 and is not the fallback 4, so a load must return it unchanged.
  v.mm3DResolution = 6;
  v.millThreadPriority = -2;
  // Not stored in the block; it only feeds the repairs of empty passwords.
  v.installPassword = "install";
  return v;
}

}  // namespace

TEST(BoundsSettings, BlockHoldsEveryFieldAtItsOffset) {
  ApplicationSettingsValues v = Distinct();
  std::vector<unsigned char> b = BlockOf(v);
  EXPECT_EQ(GetI16(&b[0]), 1);
  EXPECT_EQ(GetI16(&b[2]), 2);
  EXPECT_EQ(GetI16(&b[4]), 3);
  EXPECT_EQ(GetI16(&b[6]), 4);
  EXPECT_EQ(GetI16(&b[8]), 5);
  EXPECT_EQ(GetI16(&b[10]), 6);
  EXPECT_EQ(GetI16(&b[12]), 7);
  EXPECT_EQ(GetI16(&b[14]), 8);
  EXPECT_EQ(TextAt(b, 16, 260), "D:\\disk\\");
  EXPECT_EQ(TextAt(b, 276, 260), "\\\\server\\share\\");
  EXPECT_EQ(TextAt(b, 536, 15), "555-0100");
  EXPECT_EQ(TextAt(b, 551, 260), "C:\\In\\");
  EXPECT_EQ(GetI16(&b[811]), 9);
  EXPECT_EQ(GetU16(&b[813]), 0x0109);
  EXPECT_EQ(GetI16(&b[815]), 10);
  EXPECT_EQ(TextAt(b, 817, 10), "TP");
  EXPECT_EQ(GetU32(&b[827]), 0x01020304u);
  EXPECT_EQ(GetI16(&b[831]), 11);
  EXPECT_EQ(GetI16(&b[833]), 3);
  EXPECT_EQ(GetU32(&b[835]), 40000u);
  EXPECT_EQ(TextAt(b, 839, 32), "10.1.2.3");
  EXPECT_EQ(GetI16(&b[871]), 12);
  EXPECT_EQ(TextAt(b, 873, 260), "C:\\Out\\");
  EXPECT_EQ(TextAt(b, 1133, 16), "admin-secret");
  EXPECT_EQ(GetU32(&b[1149]), 41000u);
  EXPECT_EQ(TextAt(b, 1153, 32), "10.4.5.6");
  EXPECT_EQ(b[1185], 1);
  // Reads ten bytes although only nine are ever written, so the closing zero byte is included.
  EXPECT_EQ(TextAt(b, 1186, 10), "SRV");
  EXPECT_EQ(TextAt(b, 1196, 260), "startdb=x");
  EXPECT_EQ(TextAt(b, 1456, 32), "10.7.8.9");
  EXPECT_EQ(TextAt(b, 1488, 32), "user");
  EXPECT_EQ(TextAt(b, 1520, 16), "ftp-secret");
  EXPECT_EQ(GetI32(&b[1536]), -5);
  EXPECT_EQ(TextAt(b, 1540, 260), "Modem");
  EXPECT_EQ(GetU32(&b[1800]), 99u);
  EXPECT_EQ(GetI16(&b[1804]), 6);
  EXPECT_EQ(GetI32(&b[1806]), -2);
  // The assertion ends the test at the first non-zero byte instead of reporting up to 160
  // failures.
  for (int i = 1810; i < 1970; ++i) ASSERT_EQ(b[static_cast<std::size_t>(i)], 0) << i;

  // Fields that fill their width leave no terminator and do not spill over.
  v.lastPhone = std::string(15, '9');
  v.adminPassword = std::string(16, 'p');
  v.serverIDPrefix = "123456789";
  // Each full field is checked together with what follows it: the phone ends at 551, where the
  // receive path starts, and the password ends at 1149, where the query port starts.
  b = BlockOf(v);
  EXPECT_EQ(TextAt(b, 536, 15), std::string(15, '9'));
  EXPECT_EQ(TextAt(b, 551, 260), "C:\\In\\");
  EXPECT_EQ(TextAt(b, 1133, 16), std::string(16, 'p'));
  EXPECT_EQ(GetU32(&b[1149]), 41000u);
  EXPECT_EQ(b[1195], 0);  // the server ID prefix is always terminated
}

TEST(BoundsSettings, ReadingGivesBackEveryWrittenValue) {
  ApplicationSettingsValues v = Distinct();
  std::vector<unsigned char> b = BlockOf(v);
  ApplicationSettingsValues back;
  back.installPassword = "install";
  CBoundsSettings reader(back);
  reader.CreateVariableFields(b.data(), static_cast<long>(b.size()));
  // Writing the loaded values again compares all stored fields at once, as the values type has no
  // comparison of its own. A field the reader missed would come back as its default and change the
  // block.
  std::vector<unsigned char> again = BlockOf(back);
  EXPECT_EQ(again, b);
  EXPECT_EQ(back.serverAddress, "10.1.2.3");
  EXPECT_EQ(back.transferIndex, 0x01020304u);
  EXPECT_TRUE(back.digitizerOnCreate);
  // The block held a user name, so no default was put in.
  EXPECT_FALSE(back.ftpUserDefaulted);
}

TEST(BoundsSettings, WritingRepairsTheObjectAsItWrites) {
  ApplicationSettingsValues v = Distinct();
  v.uiWord = -3;
  v.archiveFolder.clear();
  v.adminPassword.clear();
  std::vector<unsigned char> b = BlockOf(v);
  EXPECT_EQ(v.uiWord, 0);
  // Stored unrepaired, -3 would read as 65533 here, so the zero proves that the repair comes
  // before the write.
  EXPECT_EQ(GetU16(&b[813]), 0);
  EXPECT_EQ(v.archiveFolder, kDefaultArchiveFolder);
  EXPECT_EQ(TextAt(b, 873, 260), kDefaultArchiveFolder);
  EXPECT_EQ(v.adminPassword, "install");
  EXPECT_EQ(TextAt(b, 1133, 16), "install");
}

TEST(BoundsSettings, LoadRules) {
  // One load rule: stored alters the values that go into the block, and check examines what a load
  // makes of them. Both are plain function pointers, so the lambdas cannot capture anything.
  struct Case {
    const char* what;
    void (*stored)(ApplicationSettingsValues&);
    void (*check)(const ApplicationSettingsValues&);
  };
  const Case cases[] = {
      {"empty archive folder", [](ApplicationSettingsValues& v) { v.archiveFolder = ""; },
       [](const ApplicationSettingsValues& v) { EXPECT_EQ(v.archiveFolder, kDefaultArchiveFolder); }},
      {"empty passwords, FTP address and user",
       [](ApplicationSettingsValues& v) { v.adminPassword = v.ftpServerIP = v.ftpUser = v.ftpPassword = ""; },
       [](const ApplicationSettingsValues& v) {
         EXPECT_EQ(v.adminPassword, "install");
         EXPECT_EQ(v.ftpServerIP, kDefaultFTPServerAddress);
         EXPECT_EQ(v.ftpUser, "dbrecords");
         EXPECT_EQ(v.ftpPassword, "install");
         // The flags tell these plain defaults apart from texts that were really stored.
         EXPECT_TRUE(v.ftpServerIPDefaulted && v.ftpUserDefaulted && v.ftpPasswordDefaulted);
       }},
      {"resolution 1", [](ApplicationSettingsValues& v) { v.mm3DResolution = 1; },
       [](const ApplicationSettingsValues& v) { EXPECT_EQ(v.mm3DResolution, 4); }},
      {"resolution 9", [](ApplicationSettingsValues& v) { v.mm3DResolution = 9; },
       [](const ApplicationSettingsValues& v) { EXPECT_EQ(v.mm3DResolution, 4); }},
      {"resolution 2", [](ApplicationSettingsValues& v) { v.mm3DResolution = 2; },
       [](const ApplicationSettingsValues& v) { EXPECT_EQ(v.mm3DResolution, 2); }},
      {"resolution 8", [](ApplicationSettingsValues& v) { v.mm3DResolution = 8; },
       [](const ApplicationSettingsValues& v) { EXPECT_EQ(v.mm3DResolution, 8); }},
      {"empty receive path", [](ApplicationSettingsValues& v) { v.receivePath = ""; },
       [](const ApplicationSettingsValues& v) { EXPECT_EQ(v.receivePath, kDefaultReceivePath); }},
      {"receive path equal to archive folder", [](ApplicationSettingsValues& v) { v.receivePath = v.archiveFolder = "C:\\Same\\"; },
       [](const ApplicationSettingsValues& v) {
         // Only the archive folder gives way; the receive path keeps the stored text.
         EXPECT_EQ(v.archiveFolder, kDefaultArchiveFolder);
         EXPECT_EQ(v.receivePath, "C:\\Same\\");
       }},
      {"both the default archive folder",
       [](ApplicationSettingsValues& v) { v.receivePath = v.archiveFolder = kDefaultArchiveFolder; },
       [](const ApplicationSettingsValues& v) {
         // Resetting the archive folder leaves the two equal here, so the second step has to move
         // the receive path.
         EXPECT_EQ(v.archiveFolder, kDefaultArchiveFolder);
         EXPECT_EQ(v.receivePath, kDefaultReceivePath);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplicationSettingsValues stored = Distinct();
    std::vector<unsigned char> b = BlockOf(stored);  // write first: it repairs nothing here
    // Altering comes after the write because writing would itself fill an empty archive folder or
    // administrator password, and the loader would never see them empty.
    c.stored(stored);
    // Write the altered fields straight into the block, as a foreign file would hold them.
    PutText(&b[873], 260, stored.archiveFolder);
    PutText(&b[551], 260, stored.receivePath);
    PutText(&b[1133], 16, stored.adminPassword);
    PutText(&b[1456], 32, stored.ftpServerIP);
    PutText(&b[1488], 32, stored.ftpUser);
    PutText(&b[1520], 16, stored.ftpPassword);
    // The fields rewritten here are the ones the cases alter; a case that touches another field
    // needs its own line, or its change never reaches the block.
    PutI16(&b[1804], stored.mm3DResolution);

    // A fresh object for each case keeps values and flags from carrying over.
    ApplicationSettingsValues back;
    back.installPassword = "install";
    CBoundsSettings reader(back);
    reader.CreateVariableFields(b.data(), static_cast<long>(b.size()));
    c.check(back);
  }
}

TEST(BoundsSettings, AShortBlockSetsOnlyTheFieldsItHoldsWhole) {
  ApplicationSettingsValues v = Distinct();
  std::vector<unsigned char> b = BlockOf(v);
  ApplicationSettingsValues back;
  back.installPassword = "install";
  CBoundsSettings reader(back);
  reader.CreateVariableFields(b.data(), 850);  // ends inside the data-service address
  EXPECT_EQ(back.maleMin, 1);
  EXPECT_EQ(back.serverPort, 40000u);
  // The address would need bytes 839 to 870, so the part that is present is ignored and the
  // initial value stays.
  EXPECT_EQ(back.serverAddress, kDefaultServerAddress);
  EXPECT_EQ(back.millThreadPriority, 0);
  // This field lies beyond the end as well, but the repairs run for a short block too and fill the
  // empty password.
  EXPECT_EQ(back.adminPassword, "install");
}

TEST(BoundsSettings, WithoutAnInstallationPasswordNothingIsSubstitutedForIt) {
  ApplicationSettingsValues v = Distinct();
  v.adminPassword.clear();
  v.ftpPassword.clear();
  // Has to be cleared before the block is built, or writing would put it in place of the empty
  // administrator password.
  v.installPassword.clear();
  std::vector<unsigned char> b = BlockOf(v);
  EXPECT_EQ(TextAt(b, 1133, 16), "");
  ApplicationSettingsValues back;
  CBoundsSettings reader(back);
  reader.CreateVariableFields(b.data(), static_cast<long>(b.size()));
  EXPECT_EQ(back.adminPassword, "");
  EXPECT_EQ(back.ftpPassword, "");
  // The field is empty, but with nothing to substitute it does not count as defaulted.
  EXPECT_FALSE(back.ftpPasswordDefaulted);
}
