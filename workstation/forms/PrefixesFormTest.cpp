/*
 * Exercises the site prefix pane through its own controls: text is typed, list items are chosen
 * and buttons are clicked, while a scripted message box gives the answers and records what was
 * shown. Results are then read back from the process-wide table, the lists, the text file or the
 * settings folder. The table and the start-up folder setting outlive a single test, so the fixture
 * sets them up before each test and clears them after it. A script has to exist before the click
 * that opens the boxes, with its answers in the order the questions come.
 */
#include "workstation/forms/PrefixesForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "configdb/ApplicationSettings.h"
#include "engine/SitePrefixTable.h"
#include "kabrin/PathMap.h"
#include "kabrin/SettingsTextFile.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"
#include "workstation/forms/FormsTestFixture.h"

namespace {

using formstest::Click;
using formstest::Items;
using formstest::Selected;
using formstest::Type;

// Ends in a backslash because a file name is appended directly to it below.
constexpr const char* kSettingsFolder = "c:\\dudevize\\settings\\";

class PrefixesFormTest : public ::testing::Test {
 protected:
  // Empties the table before the form fills its lists, so each test starts with an empty site
  // list. The data folder is created here so that the text file can be written into it.
  void SetUp() override {
    Table().RemoveAll();
    CApplicationSettings::GetReference().SetStartupDatabaseDirectory(kSettingsFolder);
    std::filesystem::create_directories(kabrin::MapPath("c:\\dudevize\\data\\"));
    // The constructor only finds the lists; this call fills them, and has to be made by hand here.
    form_.OnInitialUpdate();
  }
  void TearDown() override {
    Table().RemoveAll();
    CApplicationSettings::GetReference().SetStartupDatabaseDirectory("");
  }
  static CSitePrefixTable& Table() { return CSitePrefixTable::GetReference(); }
  // The pane works with the path in kSitesFile, while the standard file functions used in these
  // tests need the mapped one.
  static std::string SitesFile() { return kabrin::MapPath(CPrefixesForm::kSitesFile); }

  // Adds a prefix of a type, confirming the entry and declining the offer
  // to store the table in the settings.
  void Add(const char* prefix, const char* type) {
    Type(form_, CPrefixesForm::IDC_NEW_PREFIX, prefix);
    formstest::ChooseText(form_, CPrefixesForm::IDC_TYPE_LIST, type);
    testsupport::MessageBoxScript script{IDYES, IDNO};
    Click(form_, CPrefixesForm::IDC_ADD_SITE);
    // Proves that both boxes appeared. A failed ASSERT leaves only this helper, and the calling
    // test runs on.
    ASSERT_EQ(script.AnswersLeft(), 0) << prefix;
  }

  // Declared before the form, so it is constructed first and destroyed last.
  testsupport::TempDataRoot root_;
  CPrefixesForm form_;
};

TEST_F(PrefixesFormTest, APrefixIsStoredTrimmedAndUpperCasedAndAddingItAgainReplacesIt) {
  // The third type has an empty name but is still a type that can be chosen.
  EXPECT_EQ(Items(form_, CPrefixesForm::IDC_TYPE_LIST), (std::vector<QString>{"RXM WIDE", "RXM EXTRA WIDE", ""}));
  EXPECT_EQ(Selected(form_, CPrefixesForm::IDC_TYPE_LIST), "RXM EXTRA WIDE");

  Type(form_, CPrefixesForm::IDC_NEW_PREFIX, " ab ");
  formstest::ChooseText(form_, CPrefixesForm::IDC_TYPE_LIST, "RXM WIDE");
  {
    testsupport::MessageBoxScript script{IDYES, IDNO};
    Click(form_, CPrefixesForm::IDC_ADD_SITE);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].text, "Insert 'AB' , type 'RXM WIDE' into Site Prefix list?");
    EXPECT_EQ(script.Shown()[0].caption, "Confirm Entry");
    // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
    EXPECT_EQ(script.Shown()[0].style, 36u);
    EXPECT_EQ(script.Shown()[1].text,
              "There 1 entries ... would you like to save them to the Velku App settings record in "
              "c:\\dudevize\\settings\\?");
    EXPECT_EQ(script.Shown()[1].caption, "save to settings");
  }
  EXPECT_EQ(Table().LookupType("AB"), 0);
  EXPECT_EQ(Items(form_, CPrefixesForm::IDC_SITE_LIST), (std::vector<QString>{"AB, RXM WIDE"}));
  EXPECT_FALSE(std::filesystem::exists(kabrin::MapPath(CString(kSettingsFolder) + "VazirIvi.dst")))
      << "declining the offer keeps the change in the table only";

  // The same prefix with another type: the count stays at 1 while the type goes from 0 to 1.
  Add("AB", "RXM EXTRA WIDE");
  EXPECT_EQ(Table().GetCount(), 1);
  EXPECT_EQ(Table().LookupType("AB"), 1);
  EXPECT_EQ(Selected(form_, CPrefixesForm::IDC_SITE_LIST), "AB, RXM EXTRA WIDE");
}

// Each refusal must show exactly one box and leave the table empty.
TEST_F(PrefixesFormTest, RefusedPrefixesAndTypes) {
  struct Case {
    const char* prefix;
    const char* message;
  };
  const Case cases[] = {
      {"a,b", "' , ' is not a legal value"},  // names the comma, not the prefix
      {",", "' , ' is not a legal value"},
      {"   ", "Enter a Site Prefix"},
  };
  for (const Case& c : cases) {
    Type(form_, CPrefixesForm::IDC_NEW_PREFIX, c.prefix);
    // The script holds no answers, because a refusal is a notice and not a question.
    testsupport::MessageBoxScript script;
    Click(form_, CPrefixesForm::IDC_ADD_SITE);
    // Style 16 is MB_ICONSTOP alone.
    formstest::ExpectOneMessage(script, c.message, "Invalid Entry", 16);
  }
  // Index -1 clears the selection. The type is checked before the prefix, so the valid "CD" does
  // not help.
  formstest::List(form_, CPrefixesForm::IDC_TYPE_LIST)->setCurrentIndex(-1);
  Type(form_, CPrefixesForm::IDC_NEW_PREFIX, "CD");
  testsupport::MessageBoxScript script;
  Click(form_, CPrefixesForm::IDC_ADD_SITE);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Type selection is required");
  EXPECT_EQ(Table().GetCount(), 0);
}

// An empty name is not the same as no selection: the third type is stored with index 2, and its
// line keeps the separator, "ZZ, ".
TEST_F(PrefixesFormTest, TheEmptyTypeIsStoredAsTypeTwo) {
  Add("zz", "");
  EXPECT_EQ(Table().LookupType("ZZ"), 2);
  EXPECT_EQ(Items(form_, CPrefixesForm::IDC_SITE_LIST), (std::vector<QString>{"ZZ, "}));
}

TEST_F(PrefixesFormTest, SitesAreListedSortedAndTheNewSiteIsSelected) {
  Add("mn", "RXM WIDE");
  Add("ab", "RXM WIDE");
  Add("xy", "RXM EXTRA WIDE");
  EXPECT_EQ(Items(form_, CPrefixesForm::IDC_SITE_LIST),
            (std::vector<QString>{"AB, RXM WIDE", "MN, RXM WIDE", "XY, RXM EXTRA WIDE"}));
  EXPECT_EQ(Selected(form_, CPrefixesForm::IDC_SITE_LIST), "XY, RXM EXTRA WIDE");
  // Called directly with lower-case text, since a prefix added through the pane is always
  // upper-cased first.
  form_.FillSiteList("mn");
  EXPECT_EQ(Selected(form_, CPrefixesForm::IDC_SITE_LIST), "MN, RXM WIDE") << "compared without regard to case";
  // No line begins with Q, so the selection falls back to the first line.
  form_.FillSiteList("Q");
  EXPECT_EQ(Selected(form_, CPrefixesForm::IDC_SITE_LIST), "AB, RXM WIDE");

  // Remove the selected site: asked, removed, the first line selected.
  formstest::ChooseText(form_, CPrefixesForm::IDC_SITE_LIST, "MN, RXM WIDE");
  testsupport::MessageBoxScript script{IDYES, IDNO};
  Click(form_, CPrefixesForm::IDC_REMOVE_SITE);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "Remove 'MN, RXM WIDE' from Site Prefix list?");
  EXPECT_EQ(script.Shown()[0].caption, "Remove");
  // LookupType gives -1 for a prefix that is not in the table.
  EXPECT_EQ(Table().LookupType("MN"), -1);
  EXPECT_EQ(Items(form_, CPrefixesForm::IDC_SITE_LIST), (std::vector<QString>{"AB, RXM WIDE", "XY, RXM EXTRA WIDE"}));
  EXPECT_EQ(Selected(form_, CPrefixesForm::IDC_SITE_LIST), "AB, RXM WIDE");
  testsupport::ShowAndExpose(form_);
  testsupport::SaveGrab(form_, QStringLiteral("forms_site_prefixes"));
}

TEST_F(PrefixesFormTest, AcceptedOfferStoresTheTableInTheSettings) {
  Type(form_, CPrefixesForm::IDC_NEW_PREFIX, "ab");
  // Two answers serve three boxes: the confirmation and the offer are questions, while the last
  // box only reports the result.
  testsupport::MessageBoxScript script{IDYES, IDYES};
  Click(form_, CPrefixesForm::IDC_ADD_SITE);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[2].text, "Entries saved to settings record");
  EXPECT_EQ(script.Shown()[2].caption, "success");
  // 64 is MB_ICONINFORMATION.
  EXPECT_EQ(script.Shown()[2].style, 64u);
  // A separate table reads the settings back, so the check rests on what was stored and not on the
  // process-wide table.
  CSitePrefixTable stored;
  ASSERT_TRUE(stored.LoadFromDatabase(kSettingsFolder));
  // No type was chosen in this test, so the preselected index 1 is what gets stored.
  EXPECT_EQ(stored.LookupType("AB"), 1);
}

TEST_F(PrefixesFormTest, SitesAreSentToAndInstalledFromTheTextFile) {
  {
    testsupport::MessageBoxScript script;
    Click(form_, CPrefixesForm::IDC_SEND_TO_FILE);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "There are no existing entries to send.");
    EXPECT_EQ(script.Shown()[0].caption, "aborted");
  }
  Add("zx", "RXM EXTRA WIDE");
  Add("ab", "RXM WIDE");
  {
    // No answers are needed: the file does not exist yet, so there is no overwrite question.
    testsupport::MessageBoxScript script;
    Click(form_, CPrefixesForm::IDC_SEND_TO_FILE);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Entries saved to c:\\dudevize\\data\\siteprefixes.txt");
    // The file holds type indexes instead of names, and AB comes first although ZX was added
    // before it.
    EXPECT_EQ(formstest::ReadBytes(SitesFile()), "AB, 0\r\nZX, 1\r\n");
  }
  {
    // Overwriting asks first; No keeps the file.
    Table().SetPrefix("CD", 2);
    // CD was put into the table beforehand, so an overwritten file would show a third line.
    testsupport::MessageBoxScript script{IDNO};
    Click(form_, CPrefixesForm::IDC_SEND_TO_FILE);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text,
              "c:\\dudevize\\data\\siteprefixes.txt already exists ... do you want to overwrite it?");
    EXPECT_EQ(script.Shown()[0].caption, "overwrite existing");
    EXPECT_EQ(formstest::ReadBytes(SitesFile()), "AB, 0\r\nZX, 1\r\n");
  }

  // Installing replaces the table after two questions.
  std::ofstream(SitesFile(), std::ios::binary) << "qr, 1\r\nab, 2\r\n";
  {
    // Yes to loading, Yes to deleting the present entries, No to storing the result in the
    // settings.
    testsupport::MessageBoxScript script{IDYES, IDYES, IDNO};
    Click(form_, CPrefixesForm::IDC_INSTALL_FROM_FILE);
    ASSERT_EQ(script.Shown().size(), 3u);
    EXPECT_EQ(script.Shown()[0].text, "Load sites from text file c:\\dudevize\\data\\siteprefixes.txt?");
    EXPECT_EQ(script.Shown()[0].caption, "load from text");
    EXPECT_EQ(script.Shown()[1].text,
              "Warning:  there are existing entries ... continuing will delete them.\n\nContinue?");
    EXPECT_EQ(script.Shown()[1].caption, "continue");
  }
  // The file's two entries replace AB, ZX and CD, and its lower-case prefixes come in upper-cased.
  EXPECT_EQ(Table().GetCount(), 2);
  EXPECT_EQ(Items(form_, CPrefixesForm::IDC_SITE_LIST), (std::vector<QString>{"AB, ", "QR, RXM EXTRA WIDE"}));

  // A file that is not there loads nothing and leaves the table empty.
  std::filesystem::remove(SitesFile());
  testsupport::MessageBoxScript script{IDYES, IDYES};
  Click(form_, CPrefixesForm::IDC_INSTALL_FROM_FILE);
  ASSERT_EQ(script.Shown().size(), 3u);
  // A missing file gives no reason, so the text stands without a second paragraph.
  EXPECT_EQ(script.Shown()[2].text, "Nothing was loaded");
  EXPECT_EQ(script.Shown()[2].caption, "fubar");
  EXPECT_EQ(Table().GetCount(), 0);
}

TEST_F(PrefixesFormTest, AFileRefusedForWhatItIsSaysWhy) {
  // The first line is a valid entry and the size is one past the limit, so only the size can cause
  // the refusal.
  ASSERT_TRUE(testsupport::WritePaddedFile(SitesFile(), "AB, 1\r\n", kabrin::kSettingsTextLimit + 1));
  // One answer is enough: the table is empty, so the warning about existing entries is not shown.
  testsupport::MessageBoxScript script{IDYES};
  Click(form_, CPrefixesForm::IDC_INSTALL_FROM_FILE);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].text, "Nothing was loaded\n\nc:\\dudevize\\data\\siteprefixes.txt is larger than 1 MB.");
  EXPECT_EQ(script.Shown()[1].caption, "fubar");
  EXPECT_EQ(Table().GetCount(), 0);
}

}  // namespace
