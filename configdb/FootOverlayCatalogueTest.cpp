#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "configdb/FootOverlayCatalogue.h"
#include "isam/Isam.h"
#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "testsupport/TempDataRoot.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCatalogue = "c:\\dudevize\\overlays";  // no trailing separator on purpose
constexpr const char* kInbox = "c:\\inbox\\";

bool Exists(const std::string& path) { return fs::exists(kabrin::MapPath(path)); }

// Binary mode keeps the bytes as stored; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(kabrin::MapPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FootOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(kabrin::MapPath(kInbox)); }

  // A source file in the inbox with the given content.
  std::string Source(const std::string& name, const std::string& content = "overlay bytes") {
    const std::string path = std::string(kInbox) + name;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before a test hands the path on. A file of the same name is replaced.
    std::ofstream(kabrin::MapPath(path), std::ios::binary) << content;
    return path;
  }

  // Copies the matches into values that outlive the list, which is deleted on return. A null list,
  // the answer for no match, becomes an empty vector.
  std::vector<CFootOverlayDataRecord> Find(const char* id) {
    std::unique_ptr<CSmartDataRecordList> list(db_.FindMatchingRecords(id));
    std::vector<CFootOverlayDataRecord> records;
    if (!list) return records;
    for (POSITION at = list->GetHeadPosition(); at != nullptr;) {
      records.push_back(*static_cast<CFootOverlayDataRecord*>(list->GetNext(at)));
    }
    return records;
  }

  // Must stand before db_: members are built in this order and destroyed in reverse, so the
  // catalogue is created below the temporary root and is gone before the root is.
  testsupport::TempDataRoot root_;
  CFootOverlayDatabase db_{kCatalogue};
};

// Numbers count up per side within an identifier: right, right, left gives AB12_R__1, AB12_R__2
// and AB12_L__1, where 1 stands for right and 0 for left.
TEST_F(FootOverlayTest, CopiesLandInTheIdentifierFolderAndTheSourceGoes) {
  ASSERT_TRUE(db_.Created());
  EXPECT_TRUE(Exists(std::string(kCatalogue) + "\\FootOverlay.dtd"));
  const std::string first = Source("scan.ovl", "first");
  ASSERT_TRUE(db_.InsertCheckDuplicates("AB12", first.c_str(), 1, 3));
  EXPECT_FALSE(Exists(first));
  // The refused call uses up no number, since the next insert still becomes _R__2.
  EXPECT_FALSE(db_.InsertCheckDuplicates("AB12", first.c_str(), 1, 3)) << "the source is gone";
  ASSERT_TRUE(db_.InsertCheckDuplicates("AB12", Source("scan.ovl", "second").c_str(), 1, 3));
  ASSERT_TRUE(db_.InsertCheckDuplicates("AB12", Source("left.ovl", "third").c_str(), 0, 4));

  const auto records = Find("AB12");
  ASSERT_EQ(records.size(), 3u);
  const std::string folder = std::string(kCatalogue) + "\\AB12\\AB12";
  EXPECT_EQ(records[0].GetPath(), folder + "_R__1.ovl");
  EXPECT_EQ(records[1].GetPath(), folder + "_R__2.ovl");
  EXPECT_EQ(records[2].GetPath(), folder + "_L__1.ovl");
  EXPECT_EQ(records[0].GetLeftRight(), 1);
  EXPECT_EQ(records[2].GetLeftRight(), 0);
  EXPECT_EQ(ReadAll(records[0].GetPath()), "first");
  EXPECT_EQ(ReadAll(records[1].GetPath()), "second");
}

// A failed insert must not leave an empty identifier folder behind.
TEST_F(FootOverlayTest, AMissingSourceCreatesNothing) {
  EXPECT_FALSE(db_.InsertCheckDuplicates("ZZ9", (std::string(kInbox) + "none.ovl").c_str(), 0, 1));
  EXPECT_FALSE(Exists(std::string(kCatalogue) + "\\ZZ9"));
  EXPECT_EQ(db_.FindMatchingRecords("ZZ9"), nullptr);
}

// A shorter identifier also finds the longer ones that start with it: "kl1" gives KL1 and KL10 but
// not KM1. A caller wanting exactly one identifier has to compare the results.
TEST_F(FootOverlayTest, SearchesMatchIdentifierPrefixesInAnyCase) {
  ASSERT_TRUE(db_.InsertCheckDuplicates("KL1", Source("a.ovl").c_str(), 0, 1));
  ASSERT_TRUE(db_.InsertCheckDuplicates("KL10", Source("b.ovl").c_str(), 0, 1));
  ASSERT_TRUE(db_.InsertCheckDuplicates("KM1", Source("c.ovl").c_str(), 0, 1));
  EXPECT_EQ(Find("kl1").size(), 2u);
  EXPECT_EQ(Find("KL10").size(), 1u);
  EXPECT_EQ(Find("K").size(), 3u);
}

TEST_F(FootOverlayTest, DeleteTakesTheStoredPathInAnyCase) {
  ASSERT_TRUE(db_.InsertCheckDuplicates("DX5", Source("a.ovl").c_str(), 1, 1));
  ASSERT_TRUE(db_.InsertCheckDuplicates("DX5", Source("b.ovl").c_str(), 1, 2));
  const auto records = Find("DX5");
  ASSERT_EQ(records.size(), 2u);
  const std::string stored = records[1].GetPath();

  // Identifier and path must both fit one registration. The first call has a known identifier with
  // an unregistered path, the second a registered path with another identifier, and neither may
  // remove anything.
  EXPECT_FALSE(db_.Delete("DX5", (std::string(kCatalogue) + "\\DX5\\DX5_R__9.ovl").c_str()));
  EXPECT_FALSE(db_.Delete("OTHER", stored.c_str())) << "registered under another identifier";
  EXPECT_EQ(Find("DX5").size(), 2u);

  EXPECT_TRUE(db_.Delete("DX5", mfc::MakeLower(stored).c_str()));
  EXPECT_FALSE(Exists(stored));
  EXPECT_TRUE(Exists(records[0].GetPath()));
  ASSERT_EQ(Find("DX5").size(), 1u);
  EXPECT_EQ(Find("DX5")[0].GetPath(), records[0].GetPath());
}

// A registration that cannot be deleted (another program is writing the
// catalogue) answers false and keeps its file.
TEST_F(FootOverlayTest, DeleteFailsAndKeepsTheFileWhenTheRecordStays) {
  ASSERT_TRUE(db_.InsertCheckDuplicates("DX6", Source("a.ovl").c_str(), 1, 1));
  const std::string stored = Find("DX6").at(0).GetPath();
  // The lock wait is set for the library and not for this fixture, so it is raised again by hand
  // after the blocked delete; the short wait lets that delete give up soon.
  isam::SetLockWait(50);
  {
    isam::CopyHold reader((std::string(kCatalogue) + "\\FootOverlay.dtd").c_str());  // keeps the writer out
    ASSERT_EQ(reader.Result(), isam::kOk);
    EXPECT_FALSE(db_.Delete("DX6", stored.c_str()));
  }
  isam::SetLockWait(10000);
  EXPECT_TRUE(Exists(stored));
  EXPECT_EQ(Find("DX6").size(), 1u);
  EXPECT_TRUE(db_.Delete("DX6", stored.c_str()));
  EXPECT_FALSE(Exists(stored));
}

TEST_F(FootOverlayTest, IdentifiersThatLeaveTheCatalogueAreRefused) {
  const char* hostile[] = {"", "..", "../up", "a/b", "a\\b", "c:x", "tab\there", "line\nbreak", "x..y"};
  const std::string source = Source("keep.ovl");
  // One source serves the whole loop because a refused insert leaves it in the inbox.
  for (const char* id : hostile) {
    EXPECT_FALSE(db_.InsertCheckDuplicates(id, source.c_str(), 0, 1)) << id;
    EXPECT_TRUE(Exists(source)) << id;
  }
  EXPECT_FALSE(Exists("c:\\dudevize\\up"));
  EXPECT_FALSE(Exists("c:\\dudevize\\overlays\\a"));
  EXPECT_EQ(db_.GetNumberOfRecords(), 0);
  // Single dots, blanks and hyphens are allowed; it is the double dot that is refused, even inside
  // a name such as "x..y".
  EXPECT_TRUE(CFootOverlayDatabase::IsAcceptableID("AB-12 x.y"));
}

TEST_F(FootOverlayTest, APathLongerThanItsFieldIsRefused) {
  const std::string id(130, 'L');  // the folder and the name repeat it: the path passes 256
  const std::string source = Source("long.ovl");
  // The full path would be 20 characters of catalogue, two separators, twice 130 for the
  // identifier and 9 for "_L__1.ovl", 291 in all.
  EXPECT_FALSE(db_.InsertCheckDuplicates(id.c_str(), source.c_str(), 0, 1));
  EXPECT_TRUE(Exists(source));
  EXPECT_EQ(db_.GetNumberOfRecords(), 0);
  // Unlike a missing source, this refusal leaves the identifier's folder in place, but no copy may
  // remain in it.
  EXPECT_TRUE(fs::is_empty(kabrin::MapPath(std::string(kCatalogue) + "\\" + id)));
}

TEST_F(FootOverlayTest, DeleteRemovesNoFileOutsideTheCatalogue) {
  const std::string outside = Source("precious.txt");
  const std::string sneaky = std::string(kCatalogue) + "\\QQ\\..\\..\\..\\inbox\\precious.txt";
  for (const std::string& path : {outside, sneaky}) {
    // Registered with Insert directly, as InsertCheckDuplicates would choose a path inside the
    // catalogue. Delete then answers true because the record goes, while the file stays.
    CFootOverlayDataRecord record("QQ", path.c_str(), 0, 1);
    ASSERT_TRUE(db_.Insert(record));
    EXPECT_TRUE(db_.Delete("QQ", path.c_str()));
    EXPECT_TRUE(Exists(outside)) << path;
  }
  EXPECT_EQ(db_.GetNumberOfRecords(), 0);
}

}  // namespace
