// The record search's import of transfer files into the local database and
// its import settings road.

#include <QTimer>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <iterator>

#include "kabrin/ArrivingFiles.h"
#include "kabrin/PathMap.h"
#include "recorddb/ClientSearches.h"
#include "workstation/recordsearch/ImportSettingsDlg.h"
#include "workstation/recordsearch/RecordSearchTestFixture.h"
#include "workstation/samples/SampleRecordsFixture.h"
#include "workstation/scramblers/FileBufferer.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/Prompts.h"

namespace fs = std::filesystem;

namespace recordsearchtest {
namespace {

using View = CRetrieveOrdersView;

void WriteFile(const CString& path, const std::vector<unsigned char>& bytes) {
  const fs::path local = kabrin::MapPath(path);
  fs::create_directories(local.parent_path());
  std::ofstream(local, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const CString& path) { return fs::exists(kabrin::MapPath(path)); }

// The local path of a file the operator picks, as the file dialog answers it.
CString Picked(const CString& systemPath) { return kabrin::MapPath(systemPath); }

// The plain transfer-file form of a list of records.
std::vector<unsigned char> PlainFile(CSmartByteRecordList& records) {
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> buffer(records.GetBuffer(length));
  return std::vector<unsigned char>(buffer.get(), buffer.get() + length);
}

class ImportTest : public RecordSearchTest {
 protected:
  // The sample file's first customer (OKA0001) is already in the database,
  // so it comes in under a new identifier.
  void FillDatabase() override {
    RecordSearchTest::FillDatabase();
    CClientDatabase db(kLocalFolder, "Zerud", new CBaseBufferer());
    std::unique_ptr<CSmartByteRecordList> sample = samples::SampleRecords();
    firstSampleId_ = sample->GetHead()->GetIDString();
    CCustomer old(fixtures::ClientFields("Old", "Olga", firstSampleId_.c_str()));
    ASSERT_EQ(db.InsertCustomer(old), 0);
  }

  // Answers the file prompt with the path and records what it was asked.
  std::unique_ptr<CScopedPromptAnswerer> AnswerPrompt(const CString& path) {
    return std::make_unique<CScopedPromptAnswerer>([this, path](const PromptRequest& request) {
      prompts_.push_back(request);
      return std::optional<CString>(path);
    });
  }

  CString firstSampleId_;
  std::vector<PromptRequest> prompts_;
  // The files here are whole before they are picked: no settling wait.
  const kabrin::CScopedSettleWait noWait_{[] {}};
};

TEST_F(ImportTest, ASampleFileImportsUnderNewIdsAndNoKeepsTheFileWhereItIs) {
  const CString path = "c:\\scans\\incoming\\sample-records.sft";
  WriteFile(path, samples::SampleTransferFile());
  MakeView();
  testsupport::MessageBoxScript script({IDNO});
  {
    const auto answerer = AnswerPrompt(Picked(path));
    qobject_cast<QAbstractButton*>(FindControl(*view_, View::IDC_IMPORT))->click();
  }
  ASSERT_EQ(prompts_.size(), 1u);
  EXPECT_EQ(prompts_[0].kind, PromptRequest::Kind::kOpenFile);
  EXPECT_EQ(prompts_[0].title, QStringLiteral("Import Transfer Records"));
  EXPECT_EQ(prompts_[0].filters, QStringList{QStringLiteral("Imported records (*.abt *.sft *.mft)")});
  EXPECT_EQ(prompts_[0].initialFolder.toStdString(), kabrin::MapPath(CCNCConfig::kDefaultImportFolder));

  // Four customers with two feet each; the one already there got a new id.
  EXPECT_EQ(view_->GetResultLine(), "Records found:  4");
  ASSERT_EQ(CustomerTexts().size(), 4u);
  EXPECT_EQ(Tree().GetCount(), 12u);
  // Their names as in the file, under ids not in use before: the first
  // one's id was taken, so it moved on, and every later id that the move
  // took moved on in turn. None is the old customer's, none is shared.
  std::map<std::string, std::string> shown;  // name -> id
  std::set<std::string> ids;
  for (int i = 0; i < 4; ++i) {
    const CCustomer& customer = *view_->CustomerOfItem(CustomerItem(i));
    shown[customer.GetLastName() + ", " + customer.GetFirstName()] = customer.GetIDString();
    ids.insert(customer.GetIDString());
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids.count(firstSampleId_), 0u);
  std::unique_ptr<CSmartByteRecordList> sample = samples::SampleRecords();
  for (POSITION pos = sample->GetHeadPosition(); pos != nullptr;) {
    auto* customer = static_cast<CCustomer*>(sample->GetNext(pos));
    const std::string name = customer->GetLastName() + ", " + customer->GetFirstName();
    ASSERT_EQ(shown.count(name), 1u) << name;
  }
  {
    // The customer that was there keeps its record.
    CClientDatabase db(kLocalFolder, "Zerud", new CBaseBufferer());
    CCustomerByIdSearch byId(firstSampleId_.c_str());
    std::unique_ptr<CCustomer> old(db.RetrieveExactCustomer(byId));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetLastName(), "Old");
  }

  // The question, answered No: the file stays; the import folder follows it.
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Archive the file?");
  EXPECT_EQ(script.Shown()[0].caption, Picked(path));
  EXPECT_EQ(script.Shown()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(CCNCConfig::GetReference().GetImportFolder(), Picked("c:\\scans\\incoming\\"));
  EXPECT_EQ(StoredConfig().GetImportFolder(), Picked("c:\\scans\\incoming\\"));

  // The imported feet are in the database: they go to the batch.
  Run(View::ID_ALL_RECORDS);
  EXPECT_EQ(controller_->GetTotalItems(), 8);
  testsupport::SaveGrab(*view_, QStringLiteral("record_search_imported"));
}

TEST_F(ImportTest, YesOrAlwaysArchiveMovesTheFileAndARememberedAnswerIsNotAskedAgain) {
  CCNCConfig& config = CCNCConfig::GetReference();
  ASSERT_TRUE(config.SetImportSettings("c:\\in\\", "c:\\done\\", 0));
  MakeView();
  testsupport::MessageBoxScript script;
  script.Then(IDYES, true);  // and remembered
  WriteFile("c:\\in\\one.sft", samples::SampleTransferFile());
  view_->ImportFile(Picked("c:\\in\\one.sft"));
  EXPECT_FALSE(Exists("c:\\in\\one.sft"));
  EXPECT_TRUE(Exists("c:\\done\\one.sft"));
  EXPECT_EQ(script.Shown().size(), 1u);

  WriteFile("c:\\in\\two.sft", samples::SampleTransferFile());
  view_->ImportFile(Picked("c:\\in\\two.sft"));
  EXPECT_TRUE(Exists("c:\\done\\two.sft"));
  EXPECT_EQ(script.Shown().size(), 1u) << "the remembered Yes answers";

  config.ClearDoNotShowList();
  ASSERT_TRUE(config.SetImportSettings("c:\\in\\", "c:\\done\\", 1));
  WriteFile("c:\\in\\three.sft", samples::SampleTransferFile());
  view_->ImportFile(Picked("c:\\in\\three.sft"));
  EXPECT_TRUE(Exists("c:\\done\\three.sft"));
  EXPECT_EQ(script.Shown().size(), 1u) << "always archive: no question";
}

TEST_F(ImportTest, ConverterErrorsShowBeforeInsertionAsErrorsAndAfterItAsInformation) {
  MakeView();
  {
    // Not a transfer file: nothing is inserted, the file stays, no question.
    WriteFile("c:\\in\\broken.abt", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    testsupport::MessageBoxScript script;
    view_->ImportFile(Picked("c:\\in\\broken.abt"));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Converter Error\n\nNo Records were converted");
    EXPECT_EQ(script.Shown()[0].caption, "Convert Old Database");
    EXPECT_EQ(script.Shown()[0].style, MB_ICONERROR);
    EXPECT_TRUE(Exists("c:\\in\\broken.abt"));
    EXPECT_EQ(Tree().GetCount(), 0u);
  }
  {
    // A foot too large to store: reported as information, the rest shown.
    auto records = std::make_unique<CSmartByteRecordList>();
    auto big = fixtures::CustomerWithFeet("Big", "Bo", "BIG0001", 2);
    static_cast<CFoot*>(big->GetComponentList()->GetHead())->InsertComments(std::string(100000, 'c').c_str());
    records->AddTail(big.release());
    records->AddTail(fixtures::CustomerWithFeet("Fox", "Fay", "FOX0005", 1).release());
    WriteFile("c:\\in\\mixed.abt", PlainFile(*records));
    testsupport::MessageBoxScript script({IDOK, IDNO});
    view_->ImportFile(Picked("c:\\in\\mixed.abt"));
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].text, "Converter Error\n\nRecord insertion error");
    EXPECT_EQ(script.Shown()[0].caption, "Database Error");
    EXPECT_EQ(script.Shown()[0].style, MB_ICONINFORMATION);
    EXPECT_EQ(script.Shown()[1].text, "Archive the file?");
    EXPECT_EQ(view_->GetResultLine(), "Records found:  2");
  }
}

TEST_F(ImportTest, APickedNameWithBackslashesIsOneNameAndAFileCutInsideARecordIsRefused) {
  ASSERT_TRUE(CCNCConfig::GetReference().SetImportSettings("c:\\scans\\incoming\\", "c:\\done\\", 1));
  const long customersBefore = CClientDatabase(kLocalFolder, "Zerud", new CBaseBufferer()).GetNumberOfCustomerRecords();
  MakeView();
  const std::vector<unsigned char> sample = samples::SampleTransferFile();
  {
    // The dialog answers a local path whose name, as archives made on
    // Windows unpack, the system's path form would read as a path to a file
    // two folders up. It is the file of that name, imported and archived
    // under its name; the file two folders up is left alone.
    const fs::path picked = fs::path(kabrin::MapPath("c:\\scans\\incoming\\")) / "..\\..\\keep\\lab-records.sft";
    fs::create_directories(picked.parent_path());
    std::ofstream(picked, std::ios::binary)
        .write(reinterpret_cast<const char*>(sample.data()), static_cast<std::streamsize>(sample.size()));
    CSmartByteRecordList other;
    other.AddTail(fixtures::CustomerWithFeet("Out", "Otto", "OUT0001", 1).release());
    const std::vector<unsigned char> kept = PlainFile(other);
    WriteFile("c:\\keep\\lab-records.sft", kept);
    testsupport::MessageBoxScript script;
    const auto answerer = AnswerPrompt(picked.string());
    view_->OnImport();
    EXPECT_TRUE(script.Shown().empty()) << "always archive: no question, no error";
    EXPECT_EQ(view_->GetResultLine(), "Records found:  4");
    EXPECT_FALSE(fs::exists(picked));
    EXPECT_TRUE(fs::is_regular_file(fs::path(kabrin::MapPath("c:\\done\\")) / "..\\..\\keep\\lab-records.sft"));
    std::ifstream in(kabrin::MapPath("c:\\keep\\lab-records.sft"), std::ios::binary);
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), kept) << "left alone";
    EXPECT_EQ(CClientDatabase(kLocalFolder, "Zerud", new CBaseBufferer()).GetNumberOfCustomerRecords(),
              customersBefore + 4);
  }
  {
    // The sample's records cut two bytes into its second customer, as a
    // writer that stopped there scrambles them.
    std::unique_ptr<CSmartByteRecordList> records = samples::SampleRecords();
    std::vector<unsigned char> cut = PlainFile(*records);
    cut.resize(records->GetHead()->GetTotalSize() - 1 + 2);  // the first tree without its 13, then 2 bytes
    CFileBufferer scrambler;
    scrambler.SetKeyFromLength(cut.size());
    scrambler.Scramble(cut.data());
    WriteFile("c:\\in\\cut.sft", cut);
    testsupport::MessageBoxScript script;
    view_->ImportFile(Picked("c:\\in\\cut.sft"));
    ASSERT_EQ(script.Shown().size(), 1u) << "no archive question";
    EXPECT_EQ(script.Shown()[0].text,
              "Converter Error\n\nFile " + Picked("c:\\in\\cut.sft") +
                  " ends inside a record: it is damaged and nothing of it was imported");
    EXPECT_EQ(script.Shown()[0].caption, "Convert Old Database");
    EXPECT_EQ(script.Shown()[0].style, MB_ICONERROR);
    EXPECT_TRUE(Exists("c:\\in\\cut.sft"));
    EXPECT_FALSE(Exists("c:\\done\\cut.sft"));
    EXPECT_EQ(Tree().GetCount(), 0u);
  }
  CClientDatabase db(kLocalFolder, "Zerud", new CBaseBufferer());
  EXPECT_EQ(db.GetNumberOfCustomerRecords(), customersBefore + 4) << "nothing of the cut file is stored";
}

TEST_F(ImportTest, PickedAndStoredFoldersAreTheFoldersPicked) {
  // The file dialog answers a file in a folder named "x\..\..\outside"; two
  // folders up, "outside" holds a file of the same name with other records.
  // The archive folder was picked as "x\..\..\archive", beside a folder
  // "archive" two folders up.
  const std::string scans = kabrin::MapPath("c:\\scans\\");
  fs::create_directories(scans + "x");
  const std::string folder = scans + "x\\..\\..\\outside/";
  const std::string archive = scans + "x\\..\\..\\archive/";
  ASSERT_TRUE(CCNCConfig::GetReference().SetImportSettings("c:\\scans\\incoming\\", archive.c_str(), 1));
  MakeView();
  fs::create_directories(folder);
  const std::vector<unsigned char> sample = samples::SampleTransferFile();
  std::ofstream(folder + "lab.sft", std::ios::binary)
      .write(reinterpret_cast<const char*>(sample.data()), static_cast<std::streamsize>(sample.size()));
  CSmartByteRecordList other;
  other.AddTail(fixtures::CustomerWithFeet("Out", "Otto", "OUT0001", 1).release());
  const std::vector<unsigned char> outside = PlainFile(other);
  WriteFile("c:\\outside\\lab.sft", outside);

  testsupport::MessageBoxScript script;
  {
    const auto answerer = AnswerPrompt(folder + "lab.sft");
    view_->OnImport();
  }
  EXPECT_TRUE(script.Shown().empty()) << "always archive: no question, no error";
  EXPECT_EQ(view_->GetResultLine(), "Records found:  4");
  EXPECT_FALSE(fs::exists(folder + "lab.sft"));
  EXPECT_TRUE(fs::is_regular_file(archive + "lab.sft"));
  EXPECT_FALSE(Exists("c:\\archive\\lab.sft"));
  std::ifstream in(kabrin::MapPath("c:\\outside\\lab.sft"), std::ios::binary);
  EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), outside) << "left alone";

  // The folder is stored as picked and the next import opens there.
  EXPECT_EQ(CCNCConfig::GetReference().GetImportFolder(), folder);
  EXPECT_EQ(StoredConfig().GetImportFolder(), folder);
  const CScopedPromptAnswerer cancel([this](const PromptRequest& request) {
    prompts_.push_back(request);
    return std::optional<CString>();
  });
  view_->OnImport();
  ASSERT_FALSE(prompts_.empty());
  EXPECT_EQ(prompts_.back().initialFolder.toStdString(), folder);
}

TEST_F(ImportTest, AFileStillArrivingIsNotImportedAndStaysWhereItIs) {
  // Always archive: an import would move the file without a question.
  ASSERT_TRUE(CCNCConfig::GetReference().SetImportSettings("c:\\in\\", "c:\\done\\", 1));
  const long customersBefore = CClientDatabase(kLocalFolder, "Zerud", new CBaseBufferer()).GetNumberOfCustomerRecords();
  MakeView();
  // A plain file written one whole customer at a time: the first customer's
  // tree is a good file of its own.
  std::unique_ptr<CSmartByteRecordList> sample = samples::SampleRecords();
  const std::vector<unsigned char> whole = PlainFile(*sample);
  const std::size_t firstTree = sample->GetHead()->GetTotalSize() - 1;
  const std::vector<unsigned char> first(whole.begin(), whole.begin() + static_cast<long>(firstTree));
  const std::vector<unsigned char> rest(whole.begin() + static_cast<long>(firstTree), whole.end());
  const CString path = Picked("c:\\in\\lab.abt");
  const auto append = [&] {
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
  };
  const auto expectLeftAlone = [&](const testsupport::MessageBoxScript& script) {
    ASSERT_EQ(script.Shown().size(), 1u) << "no archive question";
    EXPECT_EQ(script.Shown()[0].text, "Converter Error\n\nFile " + path +
                                          " is still arriving: nothing of it was imported and it was left where it "
                                          "is. Import it again once it is complete");
    EXPECT_EQ(script.Shown()[0].caption, "Convert Old Database");
    EXPECT_EQ(script.Shown()[0].style, MB_ICONERROR);
    EXPECT_TRUE(Exists("c:\\in\\lab.abt"));
    EXPECT_FALSE(Exists("c:\\done\\lab.abt"));
    EXPECT_EQ(Tree().GetCount(), 0u);
    EXPECT_EQ(CClientDatabase(kLocalFolder, "Zerud", new CBaseBufferer()).GetNumberOfCustomerRecords(),
              customersBefore);
  };
  {
    // The writer adds the next customer while the file settles.
    WriteFile("c:\\in\\lab.abt", first);
    const kabrin::CScopedSettleWait writing(append);
    testsupport::MessageBoxScript script;
    view_->ImportFile(path);
    expectLeftAlone(script);
  }
  if (kabrin::OpenForWriting(path) == kabrin::WriterSeen::kNone) {
    // The writer holds the file open, a whole customer flushed.
    WriteFile("c:\\in\\lab.abt", first);
    std::ofstream writer(path, std::ios::binary | std::ios::app);
    testsupport::MessageBoxScript script;
    view_->ImportFile(path);
    expectLeftAlone(script);
  }
  // Complete and closed: imported and archived.
  WriteFile("c:\\in\\lab.abt", whole);
  testsupport::MessageBoxScript script;
  view_->ImportFile(path);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(view_->GetResultLine(), "Records found:  4");
  EXPECT_TRUE(Exists("c:\\done\\lab.abt"));
}

TEST_F(ImportTest, TheSettingsIconOpensTheDialogAndAChangedFolderReplacesTheStore) {
  MakeView();
  SearchFor(View::kById, "LAB");
  CDatabaseProxy* before = view_->GetProxy();
  // Closed without a change: the same store, the same results.
  QTimer::singleShot(0, [] {
    if (auto* dialog = dynamic_cast<CVelkuFileImportSettingsDlg*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  view_->ExecuteCommand(View::IDC_IMPORT_SETTINGS);
  EXPECT_EQ(view_->GetProxy(), before);
  EXPECT_EQ(view_->GetRecords()->GetCount(), 3);

  // A local folder differing only in letter case is another folder.
  const CScopedPromptAnswerer answerer(
      [](const PromptRequest&) { return std::optional<CString>(CString("c:\\LAB\\records\\")); });
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<CVelkuFileImportSettingsDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->OnBrowseLocalDatabase();
    dialog->OnApply();
    dialog->reject();
  });
  view_->ExecuteCommand(View::IDC_IMPORT_SETTINGS);
  ASSERT_NE(view_->GetProxy(), nullptr);
  EXPECT_EQ(view_->GetProxy()->GetLocalDatabase()->GetDirectoryName(), "c:\\LAB\\records\\");
  EXPECT_EQ(Tree().GetCount(), 0u);
  EXPECT_EQ(view_->GetRecords(), nullptr);
  // The new folder holds no records yet.
  SearchFor(View::kById, "LAB");
  EXPECT_EQ(view_->GetResultLine(), "Records found:  0");
}

TEST_F(RemoteSearchTest, WithTheRemoteStoreImportIsRefused) {
  MakeView();
  testsupport::MessageBoxScript script;
  view_->OnImport();
  view_->ExecuteCommand(View::IDC_IMPORT_SETTINGS);  // nothing with the remote store
  EXPECT_EQ(script.Texts(),
            (std::vector<CString>{"System error creating data access service ... notify Technical Support"}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace recordsearchtest
