/*
 * Drives the options forms through their controls as an operator would: values are typed or chosen
 * by control id, Apply is clicked, and the outcome is read back. Results are looked for in three
 * places that can disagree: the controls themselves, the process-wide record in memory, and a
 * StoredConfig that shows what was saved. A form copies the record into its controls when
 * OnInitialUpdate runs, so a test that needs special settings puts them in the record before it
 * makes the form. A MessageBoxScript has to be in scope before the action that raises a message,
 * because it supplies the answer and keeps what was shown. Some tests add a batch, the batch tree
 * or another page on the same controller, to follow an Apply through save and rebuild to the other
 * observers.
 */
#include "workstation/forms/OptionsTabForms.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "kabrin/PathMap.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/forms/CNCParamsForm.h"
#include "workstation/forms/FormsTestFixture.h"

namespace {

using formstest::Choose;
using formstest::ChooseText;
using formstest::Click;
using formstest::Enabled;
using formstest::Items;
using formstest::Selected;
using formstest::Type;

constexpr UINT kApply = CBasicOptionsTabForm::IDC_APPLY;

// The form and the tests work on the same process-wide record, so a change made through Record()
// after MakeForm alters what the form compares its controls with, while the controls keep the
// values loaded earlier.
class OptionsFormTest : public formstest::FormsTest {
 protected:
  // The live page, loaded and watching the tests' controller.
  std::unique_ptr<CFullOptionsTabForm> MakeForm() {
    // The form gets the fixture's controller instead of the process-wide default, so that the
    // observer calls and vetoes checked below go through the controller the tests hold.
    auto form = std::make_unique<CFullOptionsTabForm>(*controller_);
    // Construction alone neither loads the controls nor joins the observers; this call does both,
    // and the tests rely on Apply being disabled after it.
    form->OnInitialUpdate();
    return form;
  }
  CCNCConfig& Record() { return CCNCConfig::GetReference(); }
};

TEST_F(OptionsFormTest, FeedRateSetsShowTheirRatesAndTypedRatesAreKeptOnlyWithManualEntry) {
  auto form = MakeForm();
  // The controls are addressed by number here: 1066 is the feed-rate set list, and 1050, 1051 and
  // 1055 are the slowest, fastest and trim feed edits.
  EXPECT_EQ(Items(*form, 1066), (std::vector<QString>{"Firm Density", "Medium Density", "Soft Density", "Manual Entry"}));
  // Compares text, not numbers, so the four decimals are part of the expectation: a rate of 1000
  // has to read "1000.0000". The three edits are enabled or disabled together.
  const auto expectRates = [&](const char* slowest, const char* fastest, const char* trim, bool editable) {
    EXPECT_EQ(GetText(*form, 1050), slowest);
    EXPECT_EQ(GetText(*form, 1051), fastest);
    EXPECT_EQ(GetText(*form, 1055), trim);
    for (UINT id : {1050u, 1051u, 1055u}) EXPECT_EQ(Enabled(*form, id), editable) << id;
  };
  EXPECT_EQ(Selected(*form, 1066), "Firm Density");
  expectRates("1000.0000", "2400.0000", "400.0000", false);
  EXPECT_FALSE(Enabled(*form, kApply));

  ChooseText(*form, 1066, "Manual Entry");
  // Choosing the set brings up the rates stored for it, not those of the set shown before, and
  // that choice alone already differs from the record.
  expectRates("1270.0000", "3200.0000", "889.0000", true);
  EXPECT_TRUE(Enabled(*form, kApply));

  // Typed, then another set chosen: the typed rate is not kept.
  Type(*form, 1050, "1111.5");
  // Showing the rates of the medium set overwrites the typed 1111.5, so by the time Apply runs the
  // edits no longer hold it and the manual slowest rate stays 1270.
  ChooseText(*form, 1066, "Medium Density");
  expectRates("1300.0000", "2900.0000", "600.0000", false);
  Click(*form, kApply);
  float manual[3] = {};
  // Asks for the manual set by name, because the set in use is now the medium one and its rates
  // would not reveal a wrongly kept entry.
  Record().GetFeedRates(CCNCConfig::FEED_SET_MANUAL, manual);
  EXPECT_EQ(Record().GetFeedRateSet(), CCNCConfig::FEED_SET_MEDIUM);
  EXPECT_EQ(manual[0], 1270.0f);

  // Typed with "Manual Entry" and applied: kept, saved, and shown as stored.
  ChooseText(*form, 1066, "Manual Entry");
  // Two of the three rates are typed. The fastest one keeps the 3200 that was shown when the set
  // was chosen, which proves that storing typed rates does not disturb the untyped one.
  Type(*form, 1050, "1111.5");
  Type(*form, 1055, "900");
  Click(*form, kApply);
  EXPECT_FALSE(Enabled(*form, kApply));
  expectRates("1111.5000", "3200.0000", "900.0000", true);
  formstest::StoredConfig stored;
  EXPECT_EQ(stored.GetFeedRateSet(), CCNCConfig::FEED_SET_MANUAL);
  EXPECT_EQ(stored.GetSlowFeedRate(), 1111.5f);
  EXPECT_EQ(stored.GetFastFeedRate(), 3200.0f);
  EXPECT_EQ(stored.GetTrimFeedRate(), 900.0f);
}

// Apply follows a comparison with the record, not a flag set by the first edit. Going back to the
// stored set therefore removes the difference and disables the button again.
TEST_F(OptionsFormTest, ChangingOnlyTheFeedRateSetAndBackLeavesApplyDisabled) {
  auto form = MakeForm();
  ChooseText(*form, 1066, "Soft Density");
  EXPECT_TRUE(Enabled(*form, kApply));
  ChooseText(*form, 1066, "Firm Density");
  EXPECT_FALSE(Enabled(*form, kApply));
  EXPECT_FALSE(form->IsModified(Record()));
}

// The list starts at 50, or at the stored percent when that is lower and the cut-off is in use. It
// runs to 99 and ends with "off": from 30 that is 70 numbers plus one, 71 items; from 50 it is 50
// plus one, 51.
TEST_F(OptionsFormTest, TaperListFollowsTheCutOffElevation) {
  struct Case {
    bool cutoff;
    short percent;
    const char* first;
    int count;
    const char* selected;
  };
  const Case cases[] = {
      {true, 30, "30", 71, "30"},  // 30 ... 99, "off"
      {false, 30, "50", 51, "off"},
      {true, 70, "50", 51, "70"},  // a percent above 50 is listed from 50
  };
  for (const Case& c : cases) {
    // Set before the form is made, since the list is filled while loading. Each pass makes its own
    // form, so no list is carried over from the case before.
    Record().SetUseCutoffElevation(c.cutoff);
    Record().SetCutoffElevPcnt(c.percent);
    auto form = MakeForm();
    const std::vector<QString> items = Items(*form, 1071);
    ASSERT_EQ(static_cast<int>(items.size()), c.count) << c.percent;
    EXPECT_EQ(items.front(), c.first);
    EXPECT_EQ(items.back(), "off");
    EXPECT_EQ(Selected(*form, 1071), c.selected);
    // In the second case "off" is selected while the record still holds 30. That must count as
    // unchanged, otherwise merely opening the page would enable Apply.
    EXPECT_FALSE(form->IsModified(Record()));
  }

  // "off" applied clears the bit; the stored percent stays.
  Record().SetUseCutoffElevation(true);
  Record().SetCutoffElevPcnt(30);
  auto form = MakeForm();
  ChooseText(*form, 1071, "off");
  EXPECT_TRUE(Enabled(*form, kApply));
  Click(*form, kApply);
  EXPECT_FALSE(Record().GetUseCutoffElevation());
  EXPECT_EQ(Record().GetCutoffElevPcnt(), 30);
  formstest::StoredConfig stored;
  EXPECT_FALSE(stored.GetUseCutoffElevation());
  EXPECT_EQ(stored.GetCutoffElevPcnt(), 30);
}

// The clip lists count from 1 percent, so the item at index i stands for i + 1 percent: index 29
// gives 0.3. A stored 0 has no item, which leaves the list without a selection.
TEST_F(OptionsFormTest, ClipListsSelectTheStoredPercentAndNothingStoresZero) {
  Record().SetPcntClipPositives(0.75f);
  Record().SetPcntClipHlCnt(0.0f);
  auto form = MakeForm();
  EXPECT_EQ(Selected(*form, 1073), " 75");
  EXPECT_EQ(formstest::List(*form, 1076)->currentIndex(), -1);
  EXPECT_FALSE(form->IsModified(Record()));

  // The change of sheet width is there to make Apply run while the clip-negatives list has no
  // selection; the stored 0 has to come through that Apply as 0.
  Type(*form, 1034, "980");
  Click(*form, kApply);
  EXPECT_EQ(Record().GetPcntClipHlCnt(), 0.0f);
  EXPECT_EQ(Record().GetPcntClipPositives(), 0.75f);
  Choose(*form, 1076, 29);
  EXPECT_TRUE(Enabled(*form, kApply));
  Click(*form, kApply);
  EXPECT_EQ(Record().GetPcntClipHlCnt(), 0.3f);
}

// The layout list has two items, so a stored 5 matches neither. Loading falls back to the first
// item and puts 0 in the record in memory too, which is why the comparison afterwards finds no
// difference.
TEST_F(OptionsFormTest, ALayoutWithoutItemShowsAutoPackingAndIsTakenAsUnchanged) {
  Record().SetBatchType(5);
  // Saving first puts the 5 in the stored settings; without it the check below could not tell a
  // change in memory from one that was also saved.
  ASSERT_TRUE(Record().Save());
  auto form = MakeForm();
  EXPECT_EQ(Selected(*form, 1067), "Auto Sheet Packing");
  EXPECT_EQ(Record().GetBatchType(), 0) << "changed in memory";
  EXPECT_EQ(formstest::StoredConfig().GetBatchType(), 5) << "not saved";
  EXPECT_FALSE(form->IsModified(Record()));
  // No answer is prepared because no question is expected: the fallback to layout 0 must not look
  // like an unapplied edit when a batch operation asks for consent.
  testsupport::MessageBoxScript script;
  EXPECT_FALSE(controller_->AnyObserverVetoes());
  EXPECT_TRUE(script.Shown().empty());
}

// The row length and pairs edits follow the selection in the list, not the stored layout, so they
// open and close before anything is applied. Returning to the stored layout also disables Apply.
TEST_F(OptionsFormTest, RowFieldsAreEnabledOnlyForFixedRowsWithPairs) {
  auto form = MakeForm();
  EXPECT_EQ(Items(*form, 1067), (std::vector<QString>{"Auto Sheet Packing", "Fixed Rows with Pairs"}));
  EXPECT_EQ(GetText(*form, 1037), "330.00");
  EXPECT_EQ(GetText(*form, 1038), "1");
  EXPECT_FALSE(Enabled(*form, 1037));
  EXPECT_FALSE(Enabled(*form, 1038));
  ChooseText(*form, 1067, "Fixed Rows with Pairs");
  EXPECT_TRUE(Enabled(*form, 1037));
  EXPECT_TRUE(Enabled(*form, 1038));
  EXPECT_TRUE(Enabled(*form, kApply));
  ChooseText(*form, 1067, "Auto Sheet Packing");
  EXPECT_FALSE(Enabled(*form, 1037));
  EXPECT_FALSE(Enabled(*form, kApply));
}

// Numbers are shown and read with a decimal point whatever the locale says. Were either direction
// to follow the locale, the freshly loaded page would differ from the record or typed fractions
// would be lost.
TEST_F(OptionsFormTest, LoadsAndAppliesTheSameInADecimalCommaLocale) {
  formstest::DecimalCommaLocale locale;
  ASSERT_TRUE(locale.Active()) << "the de_DE.UTF-8 locale is not installed (scripts/install-deps makes it)";
  auto form = MakeForm();
  EXPECT_EQ(GetText(*form, 1032), "1524.0000");
  EXPECT_EQ(GetText(*form, 1056), "30.5000");
  EXPECT_EQ(GetText(*form, 1072), "25.40");
  EXPECT_EQ(Items(*form, 1052), (std::vector<QString>{"2.0", "3.0", "4.0"}));
  EXPECT_EQ(Items(*form, 1065), (std::vector<QString>{"12.7", "25.4", "38.1"}));
  EXPECT_FALSE(form->IsModified(Record()));

  Type(*form, 1056, "28.25");
  Type(*form, 1072, "12.75");
  // Has to come before typing into 1037, because the row length edit is disabled under the other
  // layout.
  ChooseText(*form, 1067, "Fixed Rows with Pairs");
  Type(*form, 1037, "410.5");
  Click(*form, kApply);
  EXPECT_FALSE(Enabled(*form, kApply));
  formstest::StoredConfig stored;
  EXPECT_EQ(stored.GetSheetTop(), 28.25f);
  // Tool size and row length are stored as whole tenths of a millimetre: 12.75 is 127.5 tenths and
  // rounds up to 128, while 410.5 is exactly 4105. The sheet top is a float and keeps 28.25.
  EXPECT_EQ(stored.GetTrimHeadTenthsMM(), 128);
  EXPECT_EQ(stored.GetRowLength(), 4105);
  EXPECT_EQ(stored.GetBatchType(), 1);

  // A decimal comma is no number here.
  testsupport::MessageBoxScript script;
  Type(*form, 1056, "28,5");
  Click(*form, kApply);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "'28,5' is not a legal value");
  EXPECT_EQ(Record().GetSheetTop(), 28.25f);
}

// Follows one Apply to everyone concerned: the saved settings, the sheets of the batch, the
// fixture's observer, the tree's texts and the other page. The tree and the other page join the
// controller before the form does.
TEST_F(OptionsFormTest, ApplySavesRebuildsAndTheBatchTreeAndTheOtherPageReload) {
  AddFeet(3);
  CWorkOrderView tree(*controller_);
  tree.OnInitialUpdate();
  CCNCParamsForm params(*controller_);
  params.OnInitialUpdate();
  auto form = MakeForm();
  const auto rootText = [&] { return tree.GetTree().GetItemText(tree.GetTree().GetRootItem()); };
  EXPECT_NE(rootText().find("1524.00 L x 990.00 W MM Sheets"), CString::npos) << rootText();
  Type(params, CCNCParamsForm::IDC_X_OFFSET, "20");  // unapplied on the other page
  ASSERT_TRUE(Enabled(params, CCNCParamsForm::IDC_APPLY));

  Type(*form, 1034, "800");
  Click(*form, kApply);
  EXPECT_EQ(formstest::StoredConfig().GetSheetWidth(), 800.0f);
  ASSERT_NE(controller_->GetSheet(0), nullptr);
  // Sheets measure in tenths of a millimetre, so the typed 800 appears as 8000. The three items
  // must survive the new layout.
  EXPECT_EQ(controller_->GetSheet(0)->GetWidth(), 8000) << "the batch was laid out anew on the new sheets";
  EXPECT_EQ(controller_->GetTotalItems(), 3);
  // Every other observer heard of the configuration, then of the batch from
  // the form, which is now the last observer.
  EXPECT_EQ(observer_.configurationChanges, 1);
  // The items went in again (sender null), then the form told of its change.
  EXPECT_EQ(observer_.senders, (std::vector<CBatchObserver*>{nullptr, form.get()}));
  EXPECT_EQ(controller_->GetBatchObserver(controller_->GetBatchObserverCount() - 1), form.get());
  EXPECT_NE(rootText().find("1524.00 L x 800.00 W MM Sheets"), CString::npos) << rootText();
  EXPECT_NE(tree.GetHeader().GetInfoString().find("(3 items)"), CString::npos);
  // The other page dropped its unapplied edit.
  EXPECT_EQ(GetText(params, CCNCParamsForm::IDC_X_OFFSET), "15.0");
  EXPECT_FALSE(Enabled(params, CCNCParamsForm::IDC_APPLY));
  EXPECT_FALSE(Enabled(*form, kApply));
}

// Saving comes before the rebuild, so a sheet too short for the feet is found out after the
// settings are stored. The failure is reported, but the length of 100 is not rolled back.
TEST_F(OptionsFormTest, ARebuildRefusedBySheetSizeIsReportedAndTheSettingsStaySaved) {
  AddFeet(2);
  auto form = MakeForm();
  testsupport::MessageBoxScript script;
  Type(*form, 1032, "100");
  Click(*form, kApply);
  ASSERT_TRUE(controller_->LastInsertFailed());
  formstest::ExpectOneMessage(script, "The batch rebuild failed due to sheet size", "Settings Warning", 16);
  EXPECT_EQ(script.Shown()[0].owner, form.get());
  EXPECT_EQ(formstest::StoredConfig().GetSheetLength(), 100.0f);
}

// Apply stores into the record, saves, then rebuilds. A failure in the second step leaves the
// first one done, so memory holds 800, and the third is not reached: the observers hear of neither
// a new configuration nor a new batch.
TEST_F(OptionsFormTest, AFailedSaveIsReportedAndTheBatchIsNotRebuilt) {
  AddFeet(1);
  auto form = MakeForm();
  BlockSettingsFolder();
  testsupport::MessageBoxScript script;
  Type(*form, 1034, "800");
  Click(*form, kApply);
  formstest::ExpectOneMessage(script, "Error updating Settings", "Database Error", 16);
  EXPECT_EQ(Record().GetSheetWidth(), 800.0f) << "the record in memory holds the new value";
  EXPECT_EQ(observer_.configurationChanges, 0);
  EXPECT_TRUE(observer_.senders.empty());
  EXPECT_TRUE(Enabled(*form, kApply)) << "Apply stays as it was";
}

// The form's veto is the operator's answer: No gives true and stops the operation, Yes gives false
// and lets it go on. Each script lives in its own block so that its answer and its list of
// messages belong to one question.
TEST_F(OptionsFormTest, UnappliedEditsAskBeforeABatchOperation) {
  auto form = MakeForm();
  {
    testsupport::MessageBoxScript script;
    EXPECT_FALSE(controller_->AnyObserverVetoes());
    EXPECT_TRUE(script.Shown().empty()) << "nothing unapplied, nothing asked";
  }
  Type(*form, 1056, "25");
  {
    testsupport::MessageBoxScript script{IDNO};
    EXPECT_TRUE(controller_->AnyObserverVetoes());
    formstest::ExpectOneMessage(script, "Settings have not been applied ... continue anyway?", "Attention", 36);
    EXPECT_EQ(script.Shown()[0].owner, form.get());
  }
  {
    testsupport::MessageBoxScript script{IDYES};
    EXPECT_FALSE(controller_->AnyObserverVetoes());
  }
  // Yes means going on without the edit. It does not apply it, so the typed 25 stays in the
  // control and the record keeps 30.5.
  EXPECT_EQ(Record().GetSheetTop(), 30.5f) << "the operation goes on with the stored settings";
}

TEST_F(OptionsFormTest, SaveBatchStopsOnNoToTheUnappliedEditsAndRunsOnYes) {
  AddFeet(2);
  CWorkOrderView tree(*controller_);
  tree.OnInitialUpdate();
  auto form = MakeForm();
  Type(*form, 1056, "25");
  // The configured folder is written with backslashes; MapPath turns it into a path that
  // std::filesystem can look up.
  const std::filesystem::path saved = kabrin::MapPath(CCNCConfig::GetConfigFolder() + "LAST_SAVED\\");
  {
    testsupport::MessageBoxScript script{IDNO};
    tree.GetCommandAction(batchtree::ID_SAVE_BATCH)->trigger();
    formstest::ExpectOneMessage(script, "Settings have not been applied ... continue anyway?", "Attention", 36);
    EXPECT_FALSE(controller_->IsLocked());
    EXPECT_FALSE(std::filesystem::exists(saved)) << "nothing is written";
  }
  testsupport::MessageBoxScript script{IDYES};
  tree.GetCommandAction(batchtree::ID_SAVE_BATCH)->trigger();
  // The question about the edits must come first and the success message last. What may be shown
  // between them is left open, hence a minimum instead of an exact count.
  ASSERT_GE(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].caption, "Attention");
  EXPECT_EQ(script.Shown().back().caption, "Success") << script.Shown().back().text;
  EXPECT_TRUE(controller_->IsLocked());
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(Record().GetSheetTop(), 30.5f) << "the batch was saved with the stored settings";
}

// Entries are checked before the first one is stored, so a single bad edit blocks the good changes
// too. For values kept as 16-bit tenths the limits are 32767 and -32768: 3276.8 gives 32768 and
// -3276.9 gives -32769, each one step too far.
TEST_F(OptionsFormTest, AnEditWithoutANumberOrBeyondSixteenBitsIsRefusedAndNothingIsStored) {
  struct Case {
    UINT id;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {1034, "", "'' is not a legal value"},           // an empty sheet size stored 0
      {1032, "12abc", "'12abc' is not a legal value"},
      {1056, "1e60", "'1e60' is not a legal value"},   // beyond a float
      {1072, "3276.8", "'3276.8' is not a legal value"},  // 32768 tenths
      {1037, "-3276.9", "'-3276.9' is not a legal value"},
      {1038, "70000", "'70000' is not a legal value"},
      {1038, "two", "'two' is not a legal value"},
  };
  for (const Case& c : cases) {
    auto form = MakeForm();
    ChooseText(*form, 1067, "Fixed Rows with Pairs");  // the row fields take text
    // A valid change beside the bad entry. If Apply stored control by control and stopped at the
    // bad one, smoothing or layout could already have reached the record, which the checks below
    // would show.
    ChooseText(*form, 1070, "Range Y");
    formstest::Type(*form, c.id, c.text);
    testsupport::MessageBoxScript script;
    Click(*form, kApply);
    formstest::ExpectOneMessage(script, c.message, "Invalid Entry", 16);
    EXPECT_EQ(Record().GetSmoothing(), 0) << "nothing stored: " << c.text;
    EXPECT_EQ(Record().GetBatchType(), 0);
    EXPECT_EQ(Record().GetSheetWidth(), 990.0f);
    EXPECT_FALSE(SettingsSaved());
    EXPECT_TRUE(observer_.senders.empty());
  }
  // At the limit of 16 bits it is taken.
  auto form = MakeForm();
  Type(*form, 1072, "3276.7");
  testsupport::MessageBoxScript script;
  Click(*form, kApply);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(Record().GetTrimHeadTenthsMM(), 32767);
}

// The stored 30.123456 is shown as 30.1235, which reads back as a different number. The edit still
// counts as unchanged because its text is what the stored value looks like in the form's format.
TEST_F(OptionsFormTest, AValueStoredWithMoreDecimalsThanShownIsNoChangeAndStaysExact) {
  Record().SetSheetTop(30.123456f);
  Record().SetTrimOffset(2.99999f);
  auto form = MakeForm();
  EXPECT_EQ(GetText(*form, 1056), "30.1235");
  EXPECT_FALSE(form->IsModified(Record()));
  // Changes an unrelated list so that Apply really runs; the float edits that did not change must
  // then be skipped, or the record would end up with the rounded 30.1235.
  ChooseText(*form, 1070, "Strong X");
  Click(*form, kApply);
  EXPECT_EQ(Record().GetSmoothing(), 2);
  EXPECT_EQ(Record().GetSheetTop(), 30.123456f);
  EXPECT_EQ(Record().GetTrimOffset(), 2.99999f);
  EXPECT_FALSE(form->IsModified(Record()));
  // A typed value is stored as typed, and then agrees with the record.
  Type(*form, 1056, "30.123");
  EXPECT_TRUE(Enabled(*form, kApply));
  Click(*form, kApply);
  EXPECT_EQ(Record().GetSheetTop(), 30.123f);
  EXPECT_FALSE(form->IsModified(Record()));
}

// Sets the controls to new values in one go and checks each against its own field, so that two
// controls stored into each other's field would show. For the direction, trim style and plunge
// lists the stored number is the item's position: "Combined" is 2 and "Toe Plunge" is 4.
TEST_F(OptionsFormTest, EveryListAndEditIsStoredByApply) {
  auto form = MakeForm();
  testsupport::ShowAndExpose(*form);
  testsupport::SaveGrab(*form, QStringLiteral("forms_fab_options"));
  EXPECT_EQ(Items(*form, 1074), (std::vector<QString>{"Medial Lateral", "Heel Toe", "Combined"}));
  EXPECT_EQ(Items(*form, 1063),
            (std::vector<QString>{"Very Gradual", "Gradual", "Aggressive", "Heel Plunge", "Toe Plunge"}));
  EXPECT_EQ(Items(*form, 1070), (std::vector<QString>{"No Smoothing", "Strong Y", "Strong X", "Range Y"}));
  EXPECT_EQ(Items(*form, 1064), (std::vector<QString>{"Straight Plunge", "Progressive Z Plunge"}));
  EXPECT_EQ(Items(*form, 1068), (std::vector<QString>{"None", "To Sheet Top"}));
  EXPECT_EQ(Selected(*form, 1063), "Gradual");

  ChooseText(*form, 1074, "Combined");
  // The lists 1052 and 1042 are easily confused, so they get different values: the first goes to
  // the step spacing as 40 tenths, the second to the path spacing as 30.
  ChooseText(*form, 1052, "4.0");
  ChooseText(*form, 1042, "3.0");
  ChooseText(*form, 1065, "12.7");
  ChooseText(*form, 1063, "Toe Plunge");
  ChooseText(*form, 1064, "Straight Plunge");
  ChooseText(*form, 1068, "None");
  ChooseText(*form, 1071, "45");  // listed from 50: 45 is not offered
  ChooseText(*form, 1071, "55");
  ChooseText(*form, 1067, "Fixed Rows with Pairs");
  Type(*form, 1038, "3");
  Type(*form, 1054, "4.5");
  Type(*form, 1057, "5.5");
  Type(*form, 1060, "6");
  Click(*form, CPositiveOptionsTabForm::IDC_SINGLE_FILE);
  Click(*form, CPositiveOptionsTabForm::IDC_GENERATE_PIM);
  Click(*form, kApply);

  formstest::StoredConfig stored;
  EXPECT_EQ(stored.GetPassDirection(), 2);
  EXPECT_EQ(stored.GetStepSpacingTenthsMM(), 40);
  EXPECT_EQ(stored.GetPathSpacingTenthsMM(), 30);
  EXPECT_EQ(stored.GetCutHeadTenthsMM(), 127);
  EXPECT_EQ(stored.GetTrimPassType(), 4);
  EXPECT_EQ(stored.GetContourPlunge(), 0);
  EXPECT_EQ(stored.GetContourNormalizing(), 0);
  // A numeric item has to leave the cut-off in use as well as store its percent, the counterpart
  // of "off", which clears the switch and leaves the percent alone.
  EXPECT_TRUE(stored.GetUseCutoffElevation());
  EXPECT_EQ(stored.GetCutoffElevPcnt(), 55);
  EXPECT_EQ(stored.GetBatchType(), 1);
  EXPECT_EQ(stored.GetPairsPerRow(), 3);
  EXPECT_EQ(stored.GetTrimOffset(), 4.5f);
  EXPECT_EQ(stored.GetTrimOffsetRow(), 5.5f);
  EXPECT_EQ(stored.GetTrimToolAngle(), 6.0f);
  EXPECT_EQ(stored.GetGCodesGenerated(), 3);
  EXPECT_TRUE(stored.GetGeneratePIM());
  EXPECT_FALSE(form->IsModified(Record()));

  // Unchecking the single file stores 0.
  Click(*form, CPositiveOptionsTabForm::IDC_SINGLE_FILE);
  EXPECT_TRUE(Enabled(*form, kApply));
  Click(*form, kApply);
  EXPECT_EQ(Record().GetGCodesGenerated(), 0);
}

// Each form carries the controls of its own class and its bases, so looking up a control of a
// derived form yields null. The offset row edit 1057 does exist on the basic template but is
// hidden there.
TEST_F(OptionsFormTest, TheBasicAndPositiveFormsHaveTheirOwnTemplates) {
  CBasicOptionsTabForm basic(*controller_);
  basic.OnInitialUpdate();
  EXPECT_EQ(FindControl(basic, 1067), nullptr);
  EXPECT_EQ(FindControl(basic, 1076), nullptr);
  EXPECT_FALSE(FindControl(basic, 1057)->isVisibleTo(&basic));
  EXPECT_EQ(GetText(basic, 1161), "% from max");
  EXPECT_EQ(GetText(basic, 1032), "1524.0000");
  Type(basic, 1032, "1200");
  Click(basic, kApply);
  EXPECT_EQ(Record().GetSheetLength(), 1200.0f);

  // Made while the basic form is still alive and registered, so two options forms watch the same
  // controller and work on the same record here.
  CPositiveOptionsTabForm positive(*controller_);
  positive.OnInitialUpdate();
  EXPECT_EQ(FindControl(positive, 1076), nullptr);
  EXPECT_EQ(GetText(positive, 1158), "Clip Positives");
  EXPECT_EQ(GetText(positive, 1159), "% from heel");
  EXPECT_EQ(Selected(positive, 1073), " 75");
  EXPECT_FALSE(positive.IsModified(Record()));
  // Index 49 is the fiftieth item, 50 percent, stored as 0.5. The clip-negatives value has no
  // control on this form, so its 0.3 must pass through the Apply untouched.
  Choose(positive, 1073, 49);
  Click(positive, kApply);
  EXPECT_EQ(Record().GetPcntClipPositives(), 0.5f);
  EXPECT_EQ(Record().GetPcntClipHlCnt(), 0.3f) << "the positive form has no clip-negatives list";
}

// The count of 2 is the fixture's own observer plus the form. Destroying the form has to take it
// off the list, since the controller would otherwise go on calling a deleted object.
TEST_F(OptionsFormTest, TheFormLeavesTheObserversWhenItGoes) {
  auto form = MakeForm();
  EXPECT_EQ(controller_->GetBatchObserverCount(), 2);
  form.reset();
  EXPECT_EQ(controller_->GetBatchObserverCount(), 1);
}

}  // namespace
