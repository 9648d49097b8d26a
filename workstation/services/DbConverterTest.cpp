// Transfer-file import on a temporary data root. The transfer files are made
// here with the record encoder and the transfer-file scramblers.

#include "workstation/services/DbConverter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kabrin/ArrivingFiles.h"
#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/scramblers/FileBufferer.h"

namespace fs = std::filesystem;

namespace {

enum class Form { kPlain, kSft, kMft };

std::vector<unsigned char> Encode(CSmartByteRecordList& records, Form form) {
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> buffer(records.GetBuffer(length));
  std::vector<unsigned char> bytes(buffer.get(), buffer.get() + length);
  std::unique_ptr<CFileBufferer> bufferer;
  if (form == Form::kSft) bufferer = std::make_unique<CFileBufferer>();
  if (form == Form::kMft) bufferer = std::make_unique<CFileBuffererMFT>();
  if (bufferer != nullptr) {
    bufferer->SetKeyFromLength(length);
    bufferer->Scramble(bytes.data());
  }
  return bytes;
}

void WriteLocal(const fs::path& local, const std::vector<unsigned char>& bytes) {
  fs::create_directories(local.parent_path());
  std::ofstream(local, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

void WriteBytes(const CString& path, const std::vector<unsigned char>& bytes) {
  WriteLocal(kabrin::MapPath(path), bytes);
}

bool Exists(const CString& path) { return fs::exists(kabrin::MapPath(path)); }

// Two customers of the file: LAB0001 (New Nia, 2 feet) and LAB0005 (Fay
// Fox, 1 foot).
std::unique_ptr<CSmartByteRecordList> TwoCustomers() {
  auto list = std::make_unique<CSmartByteRecordList>();
  list->AddTail(fixtures::CustomerWithFeet("New", "Nia", "LAB0001", 2).release());
  list->AddTail(fixtures::CustomerWithFeet("Fox", "Fay", "LAB0005", 1).release());
  return list;
}

class Converter : public ::testing::Test {
 protected:
  void SetUp() override { OpenDatabase("db"); }

  // A database in a folder of its own, holding an older LAB0001 with one foot.
  void OpenDatabase(const std::string& folder) {
    db_.reset();
    db_ = std::make_unique<CClientDatabase>(root_.Folder(folder).c_str(), "Zerud", new CBaseBufferer());
    ASSERT_EQ(db_->GetError(), 0);
    auto old = fixtures::CustomerWithFeet("Old", "Ole", "LAB0001", 1);
    ASSERT_EQ(db_->InsertCustomer(*old), 0);
    ASSERT_EQ(db_->InsertFoot(*static_cast<CFoot*>(old->GetComponentList()->GetHead())), 0);
  }

  void WriteFile(const CString& path, Form form, std::unique_ptr<CSmartByteRecordList> records = TwoCustomers()) {
    WriteBytes(path, Encode(*records, form));
  }

  std::unique_ptr<CCustomer> Stored(const char* id) {
    CCustomerByIdSearch exact(id);
    std::unique_ptr<CCustomer> customer(db_->RetrieveExactCustomer(exact));
    if (customer != nullptr) {
      CAllFeetByIdSearch feet(id);
      db_->RetrieveMatchingFeetWithComponents(feet, *customer->GetComponentList());
    }
    return customer;
  }

  int FeetOf(const char* id) {
    std::unique_ptr<CCustomer> customer = Stored(id);
    return customer == nullptr ? -1 : customer->GetComponentList()->GetCount();
  }

  testsupport::TempDataRoot root_;
  std::unique_ptr<CClientDatabase> db_;
  // The files here are whole before they are read: no settling wait.
  const kabrin::CScopedSettleWait noWait_{[] {}};
};

TEST_F(Converter, EachFileFormImportsUnderFreshIdsAndLeavesOldRecords) {
  struct Case {
    const char* path;
    Form form;
  };
  const Case cases[] = {
      {"c:\\import\\batch.abt", Form::kPlain},
      {"c:\\import\\batch.sft", Form::kSft},
      {"c:\\import\\batch.mft", Form::kMft},
      {"c:\\import\\BATCH.SFT", Form::kSft},
      // Only the extension counts: a folder named like a scrambled file.
      {"c:\\import\\scans.sft\\plain.abt", Form::kPlain},
      {"c:\\import\\mixed.MfT", Form::kMft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OpenDatabase(std::string("db-") + std::to_string(&c - cases));
    WriteFile(c.path, c.form);
    CDbConverter converter;
    std::unique_ptr<CSmartByteRecordList> records(converter.ReadTransferFile(c.path));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(converter.InsertCustomers(*records, db_.get()), 2);
    EXPECT_EQ(converter.GetError(), 0);

    // The clashing customer took the next free identifier; the other kept its own.
    EXPECT_EQ(records->GetHead()->GetIDString(), "LAB0002");
    EXPECT_EQ(records->GetTail()->GetIDString(), "LAB0005");
    std::unique_ptr<CCustomer> old = Stored("LAB0001");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetLastName(), "Old");
    EXPECT_EQ(old->GetComponentList()->GetCount(), 1);
    std::unique_ptr<CCustomer> imported = Stored("LAB0002");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetLastName(), "New");
    ASSERT_EQ(imported->GetComponentList()->GetCount(), 2);
    // The feet are the file's feet, components and comments included.
    auto expected = fixtures::FullFoot("LAB0002", 1);
    auto* first = static_cast<CFoot*>(imported->GetComponentList()->GetHead());
    EXPECT_EQ(*first == *expected, 1);
    EXPECT_EQ(first->GetCommentString(), expected->GetCommentString());
    EXPECT_EQ(first->GetComponentList()->GetCount(), expected->GetComponentList()->GetCount());
    EXPECT_EQ(FeetOf("LAB0005"), 1);
  }
}

TEST_F(Converter, ShortCorruptAndMisscrambledFilesReadNothing) {
  auto valid = Encode(*TwoCustomers(), Form::kPlain);
  std::vector<unsigned char> cut(valid.begin(), valid.end() - 40);
  std::vector<unsigned char> noise(3000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 131 + 7);
  struct Case {
    const char* path;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"c:\\bad\\empty.abt", {}},
      {"c:\\bad\\one.abt", {0x13}},
      {"c:\\bad\\three.sft", {1, 2, 3}},
      {"c:\\bad\\cut.abt", cut},
      {"c:\\bad\\noise.abt", noise},
      {"c:\\bad\\plain-but-named.sft", valid},      // not scrambled
      {"c:\\bad\\scrambled-as-sft.mft", Encode(*TwoCustomers(), Form::kSft)},
  };
  for (const Case& c : cases) {
    WriteBytes(c.path, c.bytes);
    CDbConverter converter;
    EXPECT_EQ(converter.ReadTransferFile(c.path), nullptr) << c.path;
    EXPECT_EQ(converter.GetError(), CDbConverter::kReadError) << c.path;
    CString message, caption;
    converter.GetErrorStrings(message, caption, c.path);
    EXPECT_EQ(message, "No Records were converted");
    EXPECT_EQ(caption, "Convert Old Database");
  }
  CDbConverter converter;
  EXPECT_EQ(converter.ReadTransferFile("c:\\bad\\missing.abt"), nullptr);
  EXPECT_EQ(converter.GetError(), CDbConverter::kReadError);
  EXPECT_EQ(db_->GetNumberOfCustomerRecords(), 1);
}

TEST_F(Converter, OnlyARegularFileWithinTheLimitIsRead) {
  // A FIFO, a link to an endless device, a folder and a sparse file far past
  // the limit are refused as unreadable files, at once and without waiting
  // for a writer; a folder import leaves the oversized file where it is.
  const std::string folder = kabrin::MapPath("c:\\special\\");
  const std::vector<std::string> names = testsupport::MakeSpecialFiles(folder, ".sft", (std::uintmax_t{4} << 30) - 1);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    for (const bool picked : {true, false}) {
      const CString path = picked ? folder + name : "c:\\special\\" + name;
      CDbConverter converter;
      bool ended = false;
      CSmartByteRecordList* read = testsupport::WithFifoReleased(
          folder + "fifo.sft",
          [&] {
            return converter.ReadTransferFile(path.c_str(),
                                              picked ? kabrin::PathForm::kLocal : kabrin::PathForm::kSystem);
          },
          ended);
      const std::unique_ptr<CSmartByteRecordList> owned(read);
      EXPECT_TRUE(ended) << path;
      EXPECT_EQ(read, nullptr) << path;
      EXPECT_EQ(converter.GetError(), CDbConverter::kReadError) << path;
    }
  }
  CDbConverter converter;
  CSmartByteRecordList records;
  EXPECT_EQ(converter.ImportFolder("c:\\special\\", records, "c:\\done\\"), 0);
  EXPECT_EQ(converter.GetError(), CDbConverter::kReadError);
  EXPECT_TRUE(fs::is_regular_file(folder + "huge.sft"));
  EXPECT_FALSE(Exists("c:\\done\\huge.sft"));
}

TEST_F(Converter, APickedPathAndStoredLocalFoldersAreUsedAsTheyStand) {
  // A file picked in a folder named "x\..\..\outside", archived into a
  // folder picked as "x\..\..\archive": the folders are the picked ones, not
  // "outside" and "archive" two folders up, where files of the same names
  // hold other records.
  const std::string base = root_.Folder("pick");
  fs::create_directories(base + "x");
  const std::string folder = base + "x\\..\\..\\outside/";
  const std::string archive = base + "x\\..\\..\\archive/";
  const std::string picked = folder + "lab.sft";
  WriteLocal(picked, Encode(*TwoCustomers(), Form::kSft));
  auto other = std::make_unique<CSmartByteRecordList>();
  other->AddTail(fixtures::CustomerWithFeet("Out", "Otto", "OUT0001", 1).release());
  const std::vector<unsigned char> outside = Encode(*other, Form::kSft);
  for (const char* name : {"/outside/lab.sft", "/outside/next.sft", "/archive/lab.sft"}) {
    WriteLocal(root_.Path() + name, outside);
  }
  const auto untouched = [&](const char* name) {
    std::ifstream in(root_.Path() + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}) == outside;
  };

  CDbConverter converter;
  std::unique_ptr<CSmartByteRecordList> records(converter.ReadTransferFile(picked.c_str(), kabrin::PathForm::kLocal));
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(records->GetCount(), 2);
  EXPECT_EQ(records->GetHead()->GetIDString(), "LAB0001");
  EXPECT_EQ(converter.MoveToArchive(picked.c_str(), archive.c_str(), kabrin::PathForm::kLocal), 0);
  EXPECT_FALSE(fs::exists(picked));
  EXPECT_TRUE(fs::is_regular_file(archive + "lab.sft"));
  // A system-form archive folder is still mapped.
  WriteLocal(picked, Encode(*TwoCustomers(), Form::kSft));
  EXPECT_EQ(converter.MoveToArchive(picked.c_str(), "c:\\done\\", kabrin::PathForm::kLocal), 0);
  EXPECT_TRUE(Exists("c:\\done\\lab.sft"));

  // The same folders stored as settings, for a folder import.
  WriteLocal(folder + "next.sft", Encode(*TwoCustomers(), Form::kSft));
  CSmartByteRecordList read;
  EXPECT_EQ(converter.ImportFolder(folder.c_str(), read, archive.c_str()), 2);
  EXPECT_EQ(read.GetHead()->GetIDString(), "LAB0001");
  EXPECT_TRUE(fs::is_regular_file(archive + "next.sft"));
  EXPECT_FALSE(fs::exists(folder + "next.sft"));
  for (const char* name : {"/outside/lab.sft", "/outside/next.sft", "/archive/lab.sft"}) {
    EXPECT_TRUE(untouched(name)) << name << " left alone";
  }
}

// Sets the codes that no road of the system sets.
class CodedConverter : public CDbConverter {
 public:
  CodedConverter(int code, const char* fileText) {
    SetError(code);
    SetFileText(fileText);
  }
};

TEST(ConverterErrorStrings, MessageAndCaptionOfEveryCode) {
  struct Case {
    int code;
    const char* fileText;
    const char* message;
    const char* caption;
  };
  const Case cases[] = {
      {0, "", "", ""},
      {-108, "", "Record insertion error", "Database Error"},
      {-107, "", "Database Error", "System Error"},
      {-106, "", "Error Renaming file 'c:\\in\\50%s.abt'", "System Error"},
      {-105, "", "Error opening c:\\in\\50%s.abt", "System Error"},
      {-104, "", "No Records were converted", "Convert Old Database"},
      {-103, "", "No Records were converted", "Convert Old Database"},
      {-102, "", "Database conversion utility is missing ... notify Technical Support", "System Error"},
      {-101, "old.dat", "File old.dat is missing or corrupt", "System Error"},
      {-101, "", "Error copying file c:\\in\\50%s.abt to working folder", "System Error"},
      {-100, "", "Conversion Utility Error", "Convert Old Database"},
      {-10, "", "Conversion Utility Error", "Convert Old Database"},
      {-55, "", "No Records were converted", "Convert Old Database"},
      {7, "", "No Records were converted", "Convert Old Database"},
  };
  for (const Case& c : cases) {
    const CodedConverter converter(c.code, c.fileText);
    CString message = "x", caption = "y";
    converter.GetErrorStrings(message, caption, "c:\\in\\50%s.abt");
    EXPECT_EQ(message, c.message) << c.code;
    EXPECT_EQ(caption, c.caption) << c.code;
  }
}

TEST_F(Converter, CustomersAndFeetThatCannotBeInsertedSet108AndTheRestGoesIn) {
  // A 49-character identifier leaves no room for a new one once taken.
  const std::string full(49, 'Z');
  CCustomer taken(fixtures::ClientFields("Taken", "Tom", full.c_str()));
  ASSERT_EQ(db_->InsertCustomer(taken), 0);
  // A foot whose comments exceed what one stored foot can hold.
  auto records = std::make_unique<CSmartByteRecordList>();
  records->AddTail(new CCustomer(fixtures::ClientFields("Full", "Fred", full.c_str())));
  auto big = fixtures::CustomerWithFeet("Big", "Bo", "BIG0001", 2);
  static_cast<CFoot*>(big->GetComponentList()->GetHead())->InsertComments(std::string(100000, 'c').c_str());
  records->AddTail(big.release());
  records->AddTail(fixtures::CustomerWithFeet("Fox", "Fay", "LAB0005", 1).release());
  WriteFile("c:\\import\\mixed.abt", Form::kPlain, std::move(records));

  CDbConverter converter;
  std::unique_ptr<CSmartByteRecordList> read(converter.ReadTransferFile("c:\\import\\mixed.abt"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(converter.InsertCustomers(*read, db_.get()), 2);
  EXPECT_EQ(converter.GetError(), CDbConverter::kInsertionError);
  // Every record that could go in is there exactly once.
  EXPECT_EQ(FeetOf("BIG0001"), 1);
  EXPECT_EQ(FeetOf("LAB0005"), 1);
  EXPECT_EQ(db_->GetNumberOfCustomerRecords(), 4);  // LAB0001, the 49 Zs, BIG0001, LAB0005
  CString message, caption;
  converter.GetErrorStrings(message, caption, "");
  EXPECT_EQ(message, "Record insertion error");
}

// The customers committed to the customer file as another connection to it
// sees them (what another process would read); -1 when it cannot be read.
int CommittedCustomers(const std::string& dataFile) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM rec", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
      rows = sqlite3_column_int(count, 0);
    }
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
  return rows;
}

// A customer that, each time its identifier is asked for, notes what the
// other connection sees committed.
class WatchingCustomer : public CCustomer {
 public:
  WatchingCustomer(const db_Client& fields, std::function<int()> look)
      : CCustomer(fields), look_(std::move(look)) {}
  CString GetIDString() const override {
    seen.push_back(look_());
    return CCustomer::GetIDString();
  }

  mutable std::vector<int> seen;

 private:
  std::function<int()> look_;
};

TEST_F(Converter, AFilesRecordsAreCommittedTogetherAfterTheLastIsWritten) {
  const std::string customers = root_.Folder("db") + "Zerud.dtc";
  ASSERT_EQ(CommittedCustomers(customers), 1) << "the older LAB0001";
  auto records = TwoCustomers();
  auto* watching = new WatchingCustomer(fixtures::ClientFields("Last", "Lou", "LAB0009"),
                                        [&customers] { return CommittedCustomers(customers); });
  records->AddTail(watching);  // the file's last customer, asked for its id while the others are written

  CDbConverter converter;
  EXPECT_EQ(converter.InsertCustomers(*records, db_.get()), 3);
  EXPECT_EQ(converter.GetError(), CDbConverter::kNoError);
  ASSERT_FALSE(watching->seen.empty());
  for (int seen : watching->seen) EXPECT_EQ(seen, 1) << "nothing of the file is committed before its end";
  EXPECT_EQ(CommittedCustomers(customers), 4);
  EXPECT_EQ(FeetOf("LAB0002"), 2);
  EXPECT_EQ(FeetOf("LAB0009"), 0);
}

// A plain transfer file written one whole customer at a time: the first
// customer's tree (a good file on its own), then the rest.
struct ArrivingFile {
  std::vector<unsigned char> first;
  std::vector<unsigned char> rest;

  ArrivingFile() {
    auto records = TwoCustomers();
    const std::vector<unsigned char> whole = Encode(*records, Form::kPlain);
    const auto cut = whole.begin() + static_cast<long>(records->GetHead()->GetTotalSize() - 1);
    first.assign(whole.begin(), cut);
    rest.assign(cut, whole.end());
  }
  // The writer's next record, appended.
  void Append(const fs::path& local) const {
    std::ofstream(local, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
  }
};

void ExpectStillArriving(const CDbConverter& converter, const CString& file) {
  EXPECT_EQ(converter.GetError(), CDbConverter::kStillArriving);
  CString message, caption;
  converter.GetErrorStrings(message, caption, "");
  EXPECT_EQ(message, "File " + file +
                         " is still arriving: nothing of it was imported and it was left where it is. "
                         "Import it again once it is complete");
  EXPECT_EQ(caption, "Convert Old Database");
}

// The file picked, as the dialog answers it: nothing read.
void ExpectPickedFileStillArriving(const fs::path& local) {
  CDbConverter converter;
  const std::unique_ptr<CSmartByteRecordList> read(
      converter.ReadTransferFile(local.string().c_str(), kabrin::PathForm::kLocal));
  EXPECT_EQ(read, nullptr);
  ExpectStillArriving(converter, local.string());
}

TEST_F(Converter, AFileThatGrowsWhileItSettlesIsLeftWhereItIs) {
  const ArrivingFile arriving;
  const fs::path picked = fs::path(kabrin::MapPath("c:\\scans\\")) / "lab.abt";
  WriteLocal(picked, arriving.first);
  {
    // The picked file: nothing read while the writer adds the next customer.
    const kabrin::CScopedSettleWait writing([&] { arriving.Append(picked); });
    ExpectPickedFileStillArriving(picked);
  }
  {
    // Once it is complete it reads whole.
    CDbConverter converter;
    const std::unique_ptr<CSmartByteRecordList> read(
        converter.ReadTransferFile(picked.string().c_str(), kabrin::PathForm::kLocal));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCount(), 2);
  }

  // The folder import: one wait for both files; the good one goes in and is
  // deleted, the growing one stays, nothing of it stored.
  WriteFile("c:\\drop\\good.sft", Form::kSft);
  WriteBytes("c:\\drop\\lab.abt", arriving.first);
  int waits = 0;
  const kabrin::CScopedSettleWait writing([&] {
    ++waits;
    arriving.Append(kabrin::MapPath("c:\\drop\\lab.abt"));
  });
  CDbConverter converter;
  CSmartByteRecordList out;
  EXPECT_EQ(converter.ImportFolderInto("c:\\drop\\", out, db_.get(), ""), 2);
  EXPECT_EQ(waits, 1);
  ExpectStillArriving(converter, "c:\\drop\\lab.abt");
  EXPECT_FALSE(Exists("c:\\drop\\good.sft"));
  EXPECT_TRUE(Exists("c:\\drop\\lab.abt"));
  EXPECT_EQ(db_->GetNumberOfCustomerRecords(), 3) << "the old customer and the good file's two";
  // Reading without inserting leaves it too, and archives nothing of it.
  CSmartByteRecordList records;
  EXPECT_EQ(converter.ImportFolder("c:\\drop\\", records, "c:\\done\\"), 0);
  ExpectStillArriving(converter, "c:\\drop\\lab.abt");
  EXPECT_TRUE(Exists("c:\\drop\\lab.abt"));
  EXPECT_FALSE(Exists("c:\\done\\lab.abt"));
}

TEST_F(Converter, AFileHeldOpenForWritingIsLeftWhereItIs) {
  const ArrivingFile arriving;
  const fs::path local = kabrin::MapPath("c:\\drop\\lab.abt");
  WriteLocal(local, arriving.first);
  ASSERT_EQ(kabrin::OpenForWriting(local.string()), kabrin::WriterSeen::kNone)
      << "no read lease on the file system of " << local << ": writers cannot be seen there";
  {
    // The writer has flushed a whole customer and holds the file open.
    std::ofstream writer(local, std::ios::binary | std::ios::app);
    ExpectPickedFileStillArriving(local);

    CDbConverter folder;
    CSmartByteRecordList out;
    EXPECT_EQ(folder.ImportFolderInto("c:\\drop\\", out, db_.get(), "c:\\done\\"), 0);
    ExpectStillArriving(folder, "c:\\drop\\lab.abt");
    EXPECT_TRUE(fs::exists(local));
    EXPECT_FALSE(Exists("c:\\done\\lab.abt"));
    EXPECT_EQ(db_->GetNumberOfCustomerRecords(), 1);
    writer.write(reinterpret_cast<const char*>(arriving.rest.data()),
                 static_cast<std::streamsize>(arriving.rest.size()));
  }
  // Closed: the whole file goes in and into the archive.
  CDbConverter converter;
  CSmartByteRecordList out;
  EXPECT_EQ(converter.ImportFolderInto("c:\\drop\\", out, db_.get(), "c:\\done\\"), 2);
  EXPECT_EQ(converter.GetError(), 0);
  EXPECT_TRUE(Exists("c:\\done\\lab.abt"));
}

TEST_F(Converter, MoveToArchiveCodes) {
  WriteBytes("c:\\in\\a.abt", {1, 2, 3, 4});
  WriteBytes("c:\\archive\\a.abt", {9});
  CDbConverter converter;
  // Replaces the archived file of the same name; the folder is made as needed.
  EXPECT_EQ(converter.MoveToArchive("c:\\in\\a.abt", "c:\\archive"), 0);
  EXPECT_FALSE(Exists("c:\\in\\a.abt"));
  EXPECT_EQ(fs::file_size(kabrin::MapPath("c:\\archive\\a.abt")), 4u);
  WriteBytes("c:\\in\\b.abt", {1});
  EXPECT_EQ(converter.MoveToArchive("c:\\in\\b.abt", "c:\\archive\\2024\\june\\"), 0);
  EXPECT_TRUE(Exists("c:\\archive\\2024\\june\\b.abt"));
  // A file already in the archive folder stays.
  EXPECT_EQ(converter.MoveToArchive("c:\\archive\\a.abt", "c:\\archive\\"), 0);
  EXPECT_TRUE(Exists("c:\\archive\\a.abt"));

  EXPECT_EQ(converter.MoveToArchive("c:\\in\\missing.abt", "c:\\archive\\"), CDbConverter::kFileNotFound);
  EXPECT_EQ(converter.MoveToArchive("c:\\in", "c:\\archive\\"), CDbConverter::kFileNotFound);  // a folder

  WriteBytes("c:\\in\\c.abt", {1});
  WriteBytes("c:\\blocked", {0});  // a file where the folder would go
  EXPECT_EQ(converter.MoveToArchive("c:\\in\\c.abt", "c:\\blocked\\archive\\"), CDbConverter::kArchiveFolderError);
  EXPECT_EQ(converter.MoveToArchive("c:\\in\\c.abt", ""), CDbConverter::kArchiveFolderError);
  // A folder of the file's name that is not empty cannot be replaced.
  WriteBytes("c:\\archive\\c.abt\\keep.txt", {1});
  EXPECT_EQ(converter.MoveToArchive("c:\\in\\c.abt", "c:\\archive\\"), CDbConverter::kRenameError);
  EXPECT_TRUE(Exists("c:\\in\\c.abt"));
  EXPECT_EQ(converter.GetError(), 0);  // archive codes are answered, not kept
}

TEST_F(Converter, ImportFolderReadsEveryKindAndArchivesWhatItRead) {
  WriteFile("c:\\drop\\one.abt", Form::kPlain);
  WriteFile("c:\\drop\\two.SFT", Form::kSft);
  WriteFile("c:\\drop\\three.mft", Form::kMft);
  WriteBytes("c:\\drop\\broken.mft", {7, 7, 7, 7, 7, 7, 7, 7});
  WriteBytes("c:\\drop\\notes.txt", {1, 2, 3, 4});
  CDbConverter converter;
  CSmartByteRecordList records;
  EXPECT_EQ(converter.ImportFolder("c:\\drop", records, "c:\\done\\"), 6);
  EXPECT_EQ(records.GetCount(), 6);
  EXPECT_EQ(converter.GetError(), CDbConverter::kReadError);
  for (const char* name : {"one.abt", "two.SFT", "three.mft"}) {
    EXPECT_TRUE(Exists(CString("c:\\done\\") + name)) << name;
    EXPECT_FALSE(Exists(CString("c:\\drop\\") + name)) << name;
  }
  EXPECT_TRUE(Exists("c:\\drop\\broken.mft"));  // a file that did not decode stays
  EXPECT_TRUE(Exists("c:\\drop\\notes.txt"));
  EXPECT_EQ(db_->GetNumberOfCustomerRecords(), 1);  // nothing inserted

  // Without an archive folder the files read are deleted.
  WriteFile("c:\\drop2\\one.abt", Form::kPlain);
  CSmartByteRecordList more;
  EXPECT_EQ(converter.ImportFolder("c:\\drop2\\", more, ""), 2);
  EXPECT_FALSE(Exists("c:\\drop2\\one.abt"));
}

TEST_F(Converter, ImportFolderIntoInsertsBeforeItDisposesOfAFile) {
  WriteFile("c:\\drop\\one.abt", Form::kPlain);
  WriteFile("c:\\drop\\two.sft", Form::kSft);
  WriteBytes("c:\\drop\\broken.abt", {1, 2, 3});
  auto failing = std::make_unique<CSmartByteRecordList>();
  auto big = fixtures::CustomerWithFeet("Big", "Bo", "BIG0001", 1);
  static_cast<CFoot*>(big->GetComponentList()->GetHead())->InsertComments(std::string(100000, 'c').c_str());
  failing->AddTail(big.release());
  WriteFile("c:\\drop\\three.mft", Form::kMft, std::move(failing));

  CDbConverter converter;
  CSmartByteRecordList out;
  EXPECT_EQ(converter.ImportFolderInto("c:\\drop\\", out, db_.get(), ""), 5);
  EXPECT_EQ(converter.GetError(), CDbConverter::kInsertionError);
  // Copies of every customer read, without feet, under their new ids.
  std::vector<std::string> ids;
  for (POSITION pos = out.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = out.GetNext(pos);
    ids.push_back(record->GetIDString());
    EXPECT_EQ(record->GetComponentList()->GetCount(), 0);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"LAB0002", "LAB0005", "LAB0003", "LAB0006", "BIG0001"}));
  EXPECT_EQ(FeetOf("LAB0003"), 2);
  EXPECT_EQ(FeetOf("LAB0006"), 1);
  // Files fully inserted are deleted; the broken one and the one whose foot
  // failed stay where they are.
  EXPECT_FALSE(Exists("c:\\drop\\one.abt"));
  EXPECT_FALSE(Exists("c:\\drop\\two.sft"));
  EXPECT_TRUE(Exists("c:\\drop\\broken.abt"));
  EXPECT_TRUE(Exists("c:\\drop\\three.mft"));

  CSmartByteRecordList none;
  EXPECT_EQ(converter.ImportFolderInto("c:\\empty\\", none, db_.get(), ""), 0);
}

// Names a drop folder may list, or a picked path end with, that the
// system's own path form would read as paths out of the folder, each with
// the file it would reach there. In a local path they are names.
struct StrayName {
  const char* name;
  const char* reaches;
};
const StrayName kStrayNames[] = {
    {"..\\..\\keep\\lab-records.sft", "c:\\keep\\lab-records.sft"},
    {"..\\lab-records.sft", "c:\\drop\\lab-records.sft"},
    {"orders\\lab-records.sft", "c:\\drop\\in\\orders\\lab-records.sft"},
    {"x\\..\\..\\..\\..\\..\\keep\\lab-records.sft", "c:\\keep\\lab-records.sft"},
};

// The drop folder holds a file of the stray name with a customer of its own
// (STR0001) and a good file; the file the name would reach holds the two
// customers of the good file.
class StrayNameTest : public Converter {
 protected:
  static constexpr const char* kDrop = "c:\\drop\\in\\";

  void Prepare(const StrayName& stray) {
    std::error_code ignored;
    fs::remove_all(kabrin::MapPath("c:\\"), ignored);
    strayFile_ = fs::path(kabrin::MapPath(kDrop)) / stray.name;
    auto own = std::make_unique<CSmartByteRecordList>();
    own->AddTail(fixtures::CustomerWithFeet("Stray", "Sia", "STR0001", 1).release());
    WriteLocal(strayFile_, Encode(*own, Form::kSft));
    ASSERT_TRUE(fs::is_regular_file(strayFile_));
    WriteFile(CString(kDrop) + "good.abt", Form::kPlain);
    reached_ = Encode(*TwoCustomers(), Form::kSft);
    WriteBytes(stray.reaches, reached_);
  }

  // The file the name would reach, untouched.
  void ExpectReachedUntouched(const StrayName& stray) {
    std::ifstream in(kabrin::MapPath(stray.reaches), std::ios::binary);
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), reached_);
  }

  // The stray file moved into the archive folder under its own name.
  void ExpectArchivedUnderItsName(const StrayName& stray) {
    EXPECT_FALSE(fs::exists(strayFile_));
    EXPECT_TRUE(fs::is_regular_file(fs::path(kabrin::MapPath("c:\\done\\")) / stray.name));
  }

  fs::path strayFile_;
  std::vector<unsigned char> reached_;
};

TEST_F(StrayNameTest, AFolderImportTakesListedNamesAsNames) {
  for (const StrayName& stray : kStrayNames) {
    SCOPED_TRACE(stray.name);
    Prepare(stray);
    {
      CDbConverter converter;
      CSmartByteRecordList records;
      EXPECT_EQ(converter.ImportFolder(kDrop, records, "c:\\done\\"), 3) << "the good file's two, the stray's one";
      EXPECT_EQ(converter.GetError(), 0);
      EXPECT_EQ(records.GetHead()->GetIDString(), "LAB0001") << ".abt files come first";
      EXPECT_EQ(records.GetTail()->GetIDString(), "STR0001");
      ExpectArchivedUnderItsName(stray);
      ExpectReachedUntouched(stray);
      EXPECT_TRUE(Exists("c:\\done\\good.abt"));
    }
    // Inserting, and deleting what was read.
    Prepare(stray);
    const long customers = db_->GetNumberOfCustomerRecords();
    CDbConverter converter;
    CSmartByteRecordList out;
    EXPECT_EQ(converter.ImportFolderInto(kDrop, out, db_.get(), ""), 3);
    EXPECT_EQ(converter.GetError(), 0);
    EXPECT_FALSE(fs::exists(strayFile_));
    EXPECT_FALSE(Exists(CString(kDrop) + "good.abt"));
    ExpectReachedUntouched(stray);
    EXPECT_EQ(db_->GetNumberOfCustomerRecords(), customers + 3);
    EXPECT_EQ(FeetOf("STR0001"), 1);
  }
}

TEST_F(StrayNameTest, APickedNameIsOneNameAndOnlyTheSystemsFormRefusesIt) {
  for (const StrayName& stray : kStrayNames) {
    SCOPED_TRACE(stray.name);
    Prepare(stray);
    const CString picked = strayFile_.string();
    {
      // The system's form would read the name as a path: refused.
      CDbConverter converter;
      const std::unique_ptr<CSmartByteRecordList> read(converter.ReadTransferFile(picked.c_str()));
      EXPECT_EQ(read, nullptr);
      EXPECT_EQ(converter.GetError(), CDbConverter::kNameLeavesFolder);
      CString message, caption;
      converter.GetErrorStrings(message, caption, "");
      EXPECT_EQ(message, "The name of file " + picked + " leads out of its folder: the file was not imported");
      EXPECT_EQ(caption, "Convert Old Database");
      EXPECT_EQ(converter.MoveToArchive(picked.c_str(), "c:\\done\\"), CDbConverter::kNameLeavesFolder);
      EXPECT_TRUE(fs::is_regular_file(strayFile_));
    }
    // As the file dialog answers it, a local path: the file of that name.
    CDbConverter converter;
    const std::unique_ptr<CSmartByteRecordList> read(
        converter.ReadTransferFile(picked.c_str(), kabrin::PathForm::kLocal));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(converter.GetError(), 0);
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetHead()->GetIDString(), "STR0001");
    EXPECT_EQ(converter.MoveToArchive(picked.c_str(), "c:\\done\\", kabrin::PathForm::kLocal), 0);
    ExpectArchivedUnderItsName(stray);
    ExpectReachedUntouched(stray);
  }
  // "." and ".." are folders, never files to take, in either form.
  CDbConverter converter;
  const CString up = kabrin::MapPath("c:\\drop\\in\\") + "..";
  EXPECT_EQ(converter.MoveToArchive("c:\\drop\\in\\..", "c:\\done\\"), CDbConverter::kNameLeavesFolder);
  EXPECT_EQ(converter.MoveToArchive(up.c_str(), "c:\\done\\", kabrin::PathForm::kLocal),
            CDbConverter::kNameLeavesFolder);
  const std::unique_ptr<CSmartByteRecordList> read(converter.ReadTransferFile(up.c_str(), kabrin::PathForm::kLocal));
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(converter.GetError(), CDbConverter::kNameLeavesFolder);
  EXPECT_TRUE(fs::is_directory(kabrin::MapPath("c:\\drop\\")));
}

// The offsets where the records of a tree begin, in file order.
void RecordStarts(CByteRecord& record, unsigned long& offset, std::vector<unsigned long>& starts) {
  starts.push_back(offset);
  offset += record.GetSize();
  for (CSmartByteRecordList* list : {record.GetComponentList(), record.GetSecondaryList()}) {
    if (list == nullptr) continue;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) RecordStarts(*list->GetNext(pos), offset, starts);
  }
}

std::vector<unsigned char> Wrapped(std::vector<unsigned char> plain, Form form) {
  std::unique_ptr<CFileBufferer> bufferer;
  if (form == Form::kSft) bufferer = std::make_unique<CFileBufferer>();
  if (bufferer != nullptr) {
    bufferer->SetKeyFromLength(plain.size());
    bufferer->Scramble(plain.data());
  }
  return plain;
}

TEST_F(Converter, AFileCutInsideARecordIsRefusedAndStaysWhereItIs) {
  auto records = TwoCustomers();
  const std::vector<unsigned char> whole = Encode(*records, Form::kPlain);
  std::vector<unsigned long> starts;
  unsigned long end = 0;
  for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) RecordStarts(*records->GetNext(pos), end, starts);
  ASSERT_EQ(end + 1, whole.size()) << "the records, then the one byte 13";
  ASSERT_GT(starts.size(), 10u);

  struct Kind {
    const char* path;
    Form form;
  };
  // A scrambled file cut short by its writer is scrambled for its own length.
  const Kind kinds[] = {{"c:\\drop\\cut.abt", Form::kPlain}, {"c:\\drop\\cut.sft", Form::kSft}};
  const auto write = [&whole](const Kind& kind, std::size_t length) {
    fs::remove(kabrin::MapPath("c:\\drop\\cut.abt"));
    fs::remove(kabrin::MapPath("c:\\drop\\cut.sft"));
    WriteBytes(kind.path, Wrapped({whole.begin(), whole.begin() + static_cast<long>(length)}, kind.form));
  };

  // Files that end cleanly: after the byte 13, and after a record.
  for (const Kind& kind : kinds) {
    for (const std::size_t length : {whole.size(), whole.size() - 1}) {
      write(kind, length);
      CDbConverter converter;
      std::unique_ptr<CSmartByteRecordList> read(converter.ReadTransferFile(kind.path));
      ASSERT_NE(read, nullptr) << kind.path << " " << length;
      EXPECT_EQ(read->GetCount(), 2);
    }
  }

  // Every record's cuts, read as a plain file (the first record's leave
  // fewer than 4 bytes: read errors); every ninth in both forms through a
  // folder import too.
  for (std::size_t i = 1; i < starts.size(); ++i) {
    for (const unsigned long into : {1UL, 2UL}) {
      for (const Kind& kind : kinds) {
        const bool throughFolder = i % 9 == 1;
        if (kind.form != Form::kPlain && !throughFolder) continue;
        const unsigned long length = starts[i] + into;
        SCOPED_TRACE(mfc::FormatString("%s cut at %lu (record %zu + %lu)", kind.path, length, i, into));
        write(kind, length);
        CDbConverter converter;
        const std::unique_ptr<CSmartByteRecordList> read(converter.ReadTransferFile(kind.path));
        EXPECT_EQ(read, nullptr);
        EXPECT_EQ(converter.GetError(), CDbConverter::kEndsInsideRecord);
        CString message, caption;
        converter.GetErrorStrings(message, caption, "");
        EXPECT_EQ(message, CString("File ") + kind.path +
                               " ends inside a record: it is damaged and nothing of it was imported");
        EXPECT_EQ(caption, "Convert Old Database");
        if (!throughFolder) continue;

        CDbConverter folder;
        CSmartByteRecordList out;
        EXPECT_EQ(folder.ImportFolderInto("c:\\drop\\", out, db_.get(), "c:\\done\\"), 0);
        EXPECT_EQ(folder.GetError(), CDbConverter::kEndsInsideRecord);
        EXPECT_EQ(out.GetCount(), 0);
        EXPECT_TRUE(Exists(kind.path));
        EXPECT_FALSE(Exists("c:\\done\\cut.abt") || Exists("c:\\done\\cut.sft"));
      }
    }
  }
  EXPECT_EQ(db_->GetNumberOfCustomerRecords(), 1) << "nothing of a cut file is stored";
}

}  // namespace
