// The import settings dialog on the CNC configuration record of a temporary
// data root; folders chosen through the prompt hook.

#include "workstation/recordsearch/ImportSettingsDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <deque>
#include <optional>

#include "engine/batch/BatchTestFixture.h"
#include "kabrin/PathMap.h"
#include "mfcgui/Window.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/WidgetImages.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/Prompts.h"

namespace {

using Dlg = CVelkuFileImportSettingsDlg;

// These tests drive the import settings dialog without a modal loop: the fixture puts known
// settings into the process-wide configuration record, creates the dialog over them and queues the
// answers its folder prompts will get. Each test then works the controls or calls the handlers,
// and reads back the edits, the state of Apply and the message boxes. What Apply wrote is read
// through a newly constructed StoredConfig, a second record beside the one GetReference answers,
// so values held only by the process-wide object would not pass. Such a record has to be
// constructed after the apply it checks.
class StoredConfig : public CCNCConfig {
 public:
  StoredConfig() = default;
};

// The answers are used up from the front, one per prompt, while the prompt titles pile up over the
// whole test, across calls of Choose.
class ImportSettingsTest : public batchtest::BatchTest {
 protected:
  // The settings must be in the record before the dialog is created, because the dialog fills its
  // controls from the record at that moment.
  void SetUp() override {
    BatchTest::SetUp();
    CCNCConfig& config = CCNCConfig::GetReference();
    ASSERT_TRUE(config.SetImportSettings("c:\\transfer\\in\\", "c:\\transfer\\done\\", 0));
    ASSERT_TRUE(config.SetLocalDBFolder("c:\\lab\\db\\"));
    dialog_ = std::make_unique<Dlg>();
    ASSERT_TRUE(dialog_->Create(Dlg::IDD));
  }
  // The process-wide record outlives the test, so the defaults are put back by hand. This also
  // runs when an assertion in SetUp failed, and dialog_ may then still be null, which reset
  // accepts.
  void TearDown() override {
    dialog_.reset();
    CCNCConfig& config = CCNCConfig::GetReference();
    config.SetImportSettings(CCNCConfig::kDefaultImportFolder, CCNCConfig::kDefaultArchiveFolder, 0);
    config.SetLocalDBFolder(CCNCConfig::kDefaultConfigFolder);
    BatchTest::TearDown();
  }

  // The next folder prompts answer these folders, in order (none: cancelled).
  void Choose(std::initializer_list<std::optional<CString>> folders) {
    // Answers left over from an earlier call are dropped here; titles_ is kept.
    answers_.assign(folders.begin(), folders.end());
    answerer_.reset();  // the hook it installed goes before the next one comes
    answerer_ = std::make_unique<CScopedPromptAnswerer>([this](const PromptRequest& request) {
      // The title is noted before an answer is looked for, so cancelled prompts are counted too.
      titles_.push_back(request.title.toStdString());
      // Stays empty, which cancels the prompt, when the queue has run out; a queued nullopt gives
      // the same result.
      std::optional<CString> answer;
      if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
      }
      return answer;
    });
  }

  CString Text(UINT id) { return GetText(*dialog_, id); }
  bool ApplyEnabled() { return dialog_->GetDlgItem(Dlg::IDC_APPLY)->isEnabled(); }

  std::unique_ptr<Dlg> dialog_;
  std::deque<std::optional<CString>> answers_;
  std::vector<std::string> titles_;
  // Declared last so that it is destroyed first: its callback uses answers_ and titles_ through
  // this.
  std::unique_ptr<CScopedPromptAnswerer> answerer_;
};

TEST_F(ImportSettingsTest, ShowsTheSettingsInReadOnlyEditsWithApplyDisabled) {
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Settings for Local Velku Database"));
  EXPECT_EQ(Text(Dlg::IDC_SOURCE_FOLDER), "c:\\transfer\\in\\");
  EXPECT_EQ(Text(Dlg::IDC_ARCHIVE_FOLDER), "c:\\transfer\\done\\");
  EXPECT_EQ(Text(Dlg::IDC_LOCAL_DB_FOLDER), "c:\\lab\\db\\");
  EXPECT_FALSE(IsChecked(*dialog_, Dlg::IDC_ALWAYS_ARCHIVE));
  for (UINT id : {Dlg::IDC_SOURCE_FOLDER, Dlg::IDC_ARCHIVE_FOLDER, Dlg::IDC_LOCAL_DB_FOLDER}) {
    EXPECT_TRUE(qobject_cast<QLineEdit*>(dialog_->GetDlgItem(id))->isReadOnly()) << id;
  }
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_FALSE(dialog_->IsModified(CCNCConfig::GetReference()));
  testsupport::SaveGrab(*dialog_, QStringLiteral("record_search_import_settings"));
}

TEST_F(ImportSettingsTest, TheSourceAndTheArchiveMayNotBeOneFolder) {
  testsupport::MessageBoxScript script;
  // The archive folder in its mapped form, and in Windows form without the
  // trailing separator: the same folder.
  Choose({CString(kabrin::MapPath("c:\\transfer\\done\\")), CString("c:\\transfer\\done"),
          CString("c:\\transfer\\in")});
  // The first two picks are held against the archive edit, the third against the source edit. Each
  // refusal leaves both edits alone, so every pick meets the folders SetUp stored.
  dialog_->OnBrowseSource();
  dialog_->OnBrowseSource();
  dialog_->OnBrowseArchive();
  ASSERT_EQ(script.Shown().size(), 3u);
  for (const MessageBoxRequest& shown : script.Shown()) {
    EXPECT_EQ(shown.text, "Source folder cannot be same as Archive folder");
    EXPECT_EQ(shown.caption, "Invalid Entry");
    EXPECT_EQ(shown.style, MB_ICONSTOP);
    EXPECT_EQ(shown.owner, dialog_.get());
  }
  EXPECT_EQ(Text(Dlg::IDC_SOURCE_FOLDER), "c:\\transfer\\in\\");
  EXPECT_EQ(Text(Dlg::IDC_ARCHIVE_FOLDER), "c:\\transfer\\done\\");
  EXPECT_FALSE(ApplyEnabled());
  // The prompt comes before the comparison, so refused picks leave their titles as well.
  EXPECT_EQ(titles_, (std::vector<std::string>{"Select Velku Import Source Folder", "Select Velku Import Source Folder",
                                               "Select Import Archive Folder"}));

  // Names differ in case: two folders.
  Choose({CString("c:\\transfer\\DONE\\")});
  dialog_->OnBrowseSource();
  EXPECT_EQ(Text(Dlg::IDC_SOURCE_FOLDER), "c:\\transfer\\DONE\\");
  // Still the three boxes from above: this pick was accepted without a message.
  EXPECT_EQ(script.Shown().size(), 3u);
  // The local database may share a transfer folder.
  Choose({CString("c:\\transfer\\in")});
  dialog_->OnBrowseLocalDatabase();
  // The pick had no trailing separator; the edit shows it with one added.
  EXPECT_EQ(Text(Dlg::IDC_LOCAL_DB_FOLDER), "c:\\transfer\\in\\");
  EXPECT_EQ(titles_.back(), "Select Local Database Folder");
}

TEST_F(ImportSettingsTest, ApplyFollowsTheMappedFoldersAndCaseCounts) {
  struct Case {
    const char* what;
    CString chosen;
    bool modified;
  };
  const Case cases[] = {
      {"the same folder, mapped", CString(kabrin::MapPath("c:\\transfer\\in\\")), false},
      {"without its separator", "c:\\transfer\\in", false},
      {"another case", "c:\\Transfer\\in\\", true},
      {"another folder", "c:\\transfer\\new\\", true},
  };
  // The cases run on one dialog, each starting from the edit the last one left. The expected state
  // depends only on the stored "c:\transfer\in\", not on the previous pick: "c:\Transfer\in\"
  // counts as a change, while the mapped spelling of the stored folder does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choose({c.chosen});
    dialog_->OnBrowseSource();
    EXPECT_EQ(ApplyEnabled(), c.modified);
  }
  // A cancelled prompt changes nothing.
  Choose({std::nullopt});
  dialog_->OnBrowseSource();
  // The folder of the last case in the table is still there.
  EXPECT_EQ(Text(Dlg::IDC_SOURCE_FOLDER), "c:\\transfer\\new\\");
  // The check box counts too.
  Choose({CString("c:\\transfer\\in\\")});
  dialog_->OnBrowseSource();
  // Picking the stored folder again disables Apply, so the state comes from comparing values and
  // not from remembering that something was touched.
  EXPECT_FALSE(ApplyEnabled());
  qobject_cast<QCheckBox*>(dialog_->GetDlgItem(Dlg::IDC_ALWAYS_ARCHIVE))->click();
  EXPECT_TRUE(ApplyEnabled());
  qobject_cast<QCheckBox*>(dialog_->GetDlgItem(Dlg::IDC_ALWAYS_ARCHIVE))->click();
  EXPECT_FALSE(ApplyEnabled());
}

TEST_F(ImportSettingsTest, ApplyWritesEverySettingAtOnce) {
  Choose({CString("c:\\transfer\\new"), CString("/srv/archive"), CString("c:\\lab\\other")});
  dialog_->OnBrowseSource();
  dialog_->OnBrowseArchive();
  dialog_->OnBrowseLocalDatabase();
  qobject_cast<QCheckBox*>(dialog_->GetDlgItem(Dlg::IDC_ALWAYS_ARCHIVE))->click();
  ASSERT_TRUE(ApplyEnabled());
  // Clicks the real button, so the connection to the handler is tested along with the writing.
  qobject_cast<QAbstractButton*>(dialog_->GetDlgItem(Dlg::IDC_APPLY))->click();
  EXPECT_FALSE(ApplyEnabled());
  const StoredConfig stored;
  EXPECT_EQ(stored.GetImportFolder(), "c:\\transfer\\new\\");
  // The added separator follows the form of the path: '/' for this local path, '\' for the two
  // with a drive letter.
  EXPECT_EQ(stored.GetArchiveFolder(), "/srv/archive/");
  EXPECT_EQ(stored.GetLocalDBFolder(), "c:\\lab\\other\\");
  EXPECT_EQ(stored.GetArchiveImports(), 1);
  EXPECT_EQ(CCNCConfig::GetReference().GetLocalDBFolder(), "c:\\lab\\other\\");
}

TEST_F(ImportSettingsTest, ChosenLocalFoldersAreStoredAndReadBackAsTheyStand) {
  // Folders named "x\..\..\in" and "x\..\..\done" as the chooser answers
  // them; the path mapping would read them as "in" and "done" two folders up.
  const std::string base = kabrin::MapPath("c:\\lab\\");
  // Read as separators, the backslashes would lead from lab into x, back to lab, then to the
  // folder above it, and end at "in" there. Taken as it stands, the whole text after the base is
  // one folder name.
  const CString source = base + "x\\..\\..\\in";
  const CString archive = base + "x\\..\\..\\done";
  Choose({source, archive});
  dialog_->OnBrowseSource();
  dialog_->OnBrowseArchive();
  // Only a '/' is added at the end; the backslashes inside the name are left as they are.
  EXPECT_EQ(Text(Dlg::IDC_SOURCE_FOLDER), source + "/");
  EXPECT_EQ(Text(Dlg::IDC_ARCHIVE_FOLDER), archive + "/");
  dialog_->OnApply();
  const StoredConfig stored;
  EXPECT_EQ(stored.GetImportFolder(), source + "/");
  EXPECT_EQ(stored.GetArchiveFolder(), archive + "/");

  // Read back: shown as stored, no change, and the chooser opens there.
  Dlg again;
  ASSERT_TRUE(again.Create(Dlg::IDD));
  EXPECT_EQ(GetText(again, Dlg::IDC_SOURCE_FOLDER), source + "/");
  EXPECT_FALSE(again.IsModified(CCNCConfig::GetReference()));
  std::vector<std::string> initial;
  // Takes the prompts over from the fixture's hook for the rest of the test. It is declared after
  // the vector it fills, so it goes first. Answering nothing cancels both prompts, and only the
  // folder each would have opened in is kept.
  const CScopedPromptAnswerer answerer([&initial](const PromptRequest& request) {
    initial.push_back(request.initialFolder.toStdString());
    return std::optional<CString>();
  });
  again.OnBrowseSource();
  again.OnBrowseArchive();
  EXPECT_EQ(initial, (std::vector<std::string>{source + "/", archive + "/"}));
}

TEST_F(ImportSettingsTest, TheLocalDatabaseIsNotPutInAFolderItsPathMappingWouldMisread) {
  // The record database maps every path it opens: a chosen folder whose
  // path holds a '\' is refused and the edit keeps its folder.
  const std::string base = kabrin::MapPath("c:\\lab\\");
  testsupport::MessageBoxScript script;
  Choose({CString(base + "x\\..\\..\\db")});
  dialog_->OnBrowseLocalDatabase();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text,
            "The local database cannot be kept in a folder whose path holds a backslash ('\\'): choose another folder");
  EXPECT_EQ(script.Shown()[0].caption, "Invalid Entry");
  EXPECT_EQ(script.Shown()[0].style, MB_ICONSTOP);
  EXPECT_EQ(Text(Dlg::IDC_LOCAL_DB_FOLDER), "c:\\lab\\db\\");
  // The refused folder never reached the edit, so no control differs from its setting.
  EXPECT_FALSE(ApplyEnabled());
  // Any other local folder is stored as it stands.
  Choose({CString(base + "records")});
  dialog_->OnBrowseLocalDatabase();
  // The count has not moved: a path without a backslash in it brings no message.
  EXPECT_EQ(script.Shown().size(), 1u);
  dialog_->OnApply();
  EXPECT_EQ(StoredConfig().GetLocalDBFolder(), base + "records/");
}

TEST_F(ImportSettingsTest, ClosingWithoutApplyKeepsTheRecordAndOddStoredSwitchesCountAsChanges) {
  Choose({CString("c:\\transfer\\new\\")});
  dialog_->OnBrowseSource();
  // The dialog has to be visible first, or the check after Escape would hold without the key doing
  // anything.
  dialog_->show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so no event loop has to run.
  QApplication::sendEvent(dialog_.get(), &escape);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(StoredConfig().GetImportFolder(), "c:\\transfer\\in\\");
  EXPECT_EQ(CCNCConfig::GetReference().GetImportFolder(), "c:\\transfer\\in\\");

  // A stored switch of 5 shows checked and is a change until applied as 1.
  CCNCConfig::GetReference().SetArchiveImports(5);
  // A new dialog is needed because dialog_ took its check box from the record before the 5 was
  // stored.
  Dlg dialog;
  ASSERT_TRUE(dialog.Create(Dlg::IDD));
  EXPECT_TRUE(IsChecked(dialog, Dlg::IDC_ALWAYS_ARCHIVE));
  // The checked box stands for 1 and the record holds 5, so the dialog counts as modified before
  // anyone has touched it.
  EXPECT_TRUE(dialog.IsModified(CCNCConfig::GetReference()));
  dialog.OnApply();
  EXPECT_EQ(StoredConfig().GetArchiveImports(), 1);
  EXPECT_FALSE(dialog.GetDlgItem(Dlg::IDC_APPLY)->isEnabled());
}

}  // namespace
