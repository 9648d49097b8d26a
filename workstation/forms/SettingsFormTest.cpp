/*
 * Drives the settings form through its own controls and checks what it shows, what Apply stores
 * and when it vetoes a batch operation. Each test puts known values into the process-wide record
 * first and builds the form afterwards, because the form reads the record when it is initialised.
 * Edits are typed, chosen or clicked, then Apply is pressed and the result is read from the record
 * or from a StoredConfig. Message boxes are answered and recorded by a script that must exist
 * before the action that raises them. The fixture puts the shared settings it saved back, so that
 * one test's values do not reach the next.
 */
#include "workstation/forms/SettingsForm.h"

#include <gtest/gtest.h>

#include "testsupport/WidgetImages.h"
#include "workstation/forms/FormsTestFixture.h"

namespace {

using formstest::Choose;
using formstest::Click;
using formstest::Enabled;
using formstest::Selected;
using formstest::Type;

constexpr UINT kApply = CSettingsForm::IDC_APPLY;

class SettingsFormTest : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // Taken before the setters below overwrite the record; the order of the values must match the
    // members of Saved, since the braces fill them by position.
    saved_ = {Record().GetMaterialsOffset(), Record().GetHeelSheetLength(), Record().GetHeelSheetWidth(),
              Record().GetBoundarySpacing()};
    Record().SetMaterialsOffset(15);
    Record().SetTrimHeadTenthsMM(32);
    // Half of 127 is 63.5, so the radius edit shows 6.4 only when the half is rounded up.
    Record().SetCutHeadTenthsMM(127);  // radius 64 tenths
    Record().SetHeelSheetLength(300.0f);
    Record().SetHeelSheetWidth(200.0f);
    Record().SetBoundarySpacing(4);
  }
  // The record outlives the test, so these go back while the base fixture is still set up.
  void TearDown() override {
    // The settings only this form edits go back as they were.
    Record().SetMaterialsOffset(saved_.materialsOffset);
    Record().SetHeelSheetLength(saved_.heelLength);
    Record().SetHeelSheetWidth(saved_.heelWidth);
    Record().SetBoundarySpacing(saved_.boundarySpacing);
    FormsTest::TearDown();
  }
  // The constructor alone is not enough: OnInitialUpdate loads the controls and joins the
  // observers. The caller owns the form, and destroying it takes it out of the observers again.
  std::unique_ptr<CSettingsForm> MakeForm() {
    auto form = std::make_unique<CSettingsForm>(*controller_);
    form->OnInitialUpdate();
    return form;
  }
  CCNCConfig& Record() { return CCNCConfig::GetReference(); }

  struct Saved {
    short materialsOffset = 0;
    float heelLength = 0, heelWidth = 0;
    short boundarySpacing = 0;
  } saved_;
};

TEST_F(SettingsFormTest, AFreshLoadShowsTheRecordAndIsNotModified) {
  auto form = MakeForm();
  testsupport::ShowAndExpose(*form);
  testsupport::SaveGrab(*form, QStringLiteral("forms_settings"));
  // The tenths set in SetUp appear divided by ten (32 as 3.2, 15 as 1.5), the millimetre settings
  // with four decimals.
  const std::pair<UINT, const char*> shown[] = {
      {CSettingsForm::IDC_TRIM_TOOL, "3.2"},           {CSettingsForm::IDC_MATERIALS_OFFSET, "1.5"},
      {CSettingsForm::IDC_POSITIVE_OVERSHOOT, "6.4"},  {CSettingsForm::IDC_X_ZERO, "40.0000"},
      {CSettingsForm::IDC_Y_ZERO, "10.0000"},          {CSettingsForm::IDC_MINIMUM_Z, "0.1270"},
      {CSettingsForm::IDC_MAXIMUM_Z, "35.5600"},       {CSettingsForm::IDC_HEEL_SHEET_LENGTH, "300.0000"},
      {CSettingsForm::IDC_HEEL_SHEET_WIDTH, "200.0000"},
  };
  for (auto [id, text] : shown) EXPECT_EQ(GetText(*form, id), text) << id;
  EXPECT_TRUE(IsChecked(*form, CSettingsForm::IDC_USE_ZERO_OFFSETS));
  EXPECT_TRUE(Enabled(*form, CSettingsForm::IDC_X_ZERO));
  EXPECT_EQ(formstest::Items(*form, CSettingsForm::IDC_SMOOTHING_LIST),
            (std::vector<QString>{"No Smoothing", "Strong Y", "Strong X", "Range Y"}));
  EXPECT_EQ(formstest::Items(*form, CSettingsForm::IDC_TRIM_PASS_LIST),
            (std::vector<QString>{"Very Gradual", "Gradual", "Aggressive"}));
  EXPECT_EQ(formstest::Items(*form, CSettingsForm::IDC_TRIM_RESOLUTION_LIST).size(), 10u);
  EXPECT_EQ(Selected(*form, CSettingsForm::IDC_TRIM_RESOLUTION_LIST), "4");
  EXPECT_EQ(Selected(*form, CSettingsForm::IDC_TRIM_PASS_LIST), "Gradual");
  EXPECT_EQ(Selected(*form, CSettingsForm::IDC_SMOOTHING_LIST), "No Smoothing");
  // The shown texts are rounded, yet they must count as equal to the record, or Apply would be
  // enabled on a form nobody has touched.
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(Enabled(*form, kApply));
  // The script holds no answers; it only records, so a veto question would show up in its list.
  testsupport::MessageBoxScript script;
  EXPECT_FALSE(controller_->AnyObserverVetoes());
  EXPECT_TRUE(script.Shown().empty()) << "a fresh load asks nothing";
}

TEST_F(SettingsFormTest, UncheckingZeroOffsetsRestoresAndDisablesThem) {
  auto form = MakeForm();
  Type(*form, CSettingsForm::IDC_X_ZERO, "55");
  Type(*form, CSettingsForm::IDC_Y_ZERO, "66");
  EXPECT_TRUE(Enabled(*form, kApply));
  // The first click unchecks the box, which drops the typed 55 and 66 in favour of the record's 40
  // and 10.
  Click(*form, CSettingsForm::IDC_USE_ZERO_OFFSETS);
  EXPECT_EQ(GetText(*form, CSettingsForm::IDC_X_ZERO), "40.0000");
  EXPECT_EQ(GetText(*form, CSettingsForm::IDC_Y_ZERO), "10.0000");
  EXPECT_FALSE(Enabled(*form, CSettingsForm::IDC_X_ZERO));
  EXPECT_FALSE(Enabled(*form, CSettingsForm::IDC_Y_ZERO));
  EXPECT_TRUE(Enabled(*form, kApply)) << "the switch itself is a change";
  // Checking it again keeps the restored offsets, so neither the switch nor an edit differs from
  // the record now.
  Click(*form, CSettingsForm::IDC_USE_ZERO_OFFSETS);
  EXPECT_TRUE(Enabled(*form, CSettingsForm::IDC_X_ZERO));
  EXPECT_TRUE(Enabled(*form, CSettingsForm::IDC_Y_ZERO));
  EXPECT_FALSE(Enabled(*form, kApply)) << "back to the record";

  // The third click leaves the box unchecked, and this time Apply stores that state.
  Click(*form, CSettingsForm::IDC_USE_ZERO_OFFSETS);
  Click(*form, kApply);
  formstest::StoredConfig stored;
  EXPECT_FALSE(stored.GetUseZeroOffsets());
  // The switch shares its value with other feature bits, so Apply may clear only its own bit; 8 is
  // what remains.
  EXPECT_EQ(stored.GetUseFeatures(), 8u) << "the other feature bits stay";
  EXPECT_EQ(stored.GetXZero(), 40.0f);
}

TEST_F(SettingsFormTest, ListsSelectStoredValuesAndApplyStoresThem) {
  struct Case {
    short spacing, trimPass;
    const char* shownSpacing;
    const char* shownTrimPass;
    short storedSpacing, storedTrimPass;
  };
  // A trim resolution outside the list selects nothing and Apply stores 0;
  // a trim pass style of the options form (3, 4) selects nothing and stays.
  const Case cases[] = {
      {4, 2, "4", "Aggressive", 4, 2},
      {10, 0, "10", "Very Gradual", 10, 0},
      {12, 3, "", "", 0, 3},
      {0, 4, "", "", 0, 4},
  };
  for (const Case& c : cases) {
    Record().SetBoundarySpacing(c.spacing);
    Record().SetTrimPassType(c.trimPass);
    // Put back each round so that 7.5 is a real change. Left at the 7.5 of the round before, the
    // form would be unmodified and Apply would do nothing.
    Record().SetTrimToolAngle(7.0f);
    auto form = MakeForm();
    EXPECT_EQ(Selected(*form, CSettingsForm::IDC_TRIM_RESOLUTION_LIST), c.shownSpacing) << c.spacing;
    EXPECT_EQ(Selected(*form, CSettingsForm::IDC_TRIM_PASS_LIST), c.shownTrimPass) << c.trimPass;
    // The angle is the only edit made, so any change of the two list settings comes from Apply's
    // handling of an empty selection.
    Type(*form, CSettingsForm::IDC_TRIM_ANGLE, "7.5");
    Click(*form, kApply);
    formstest::StoredConfig stored;
    EXPECT_EQ(stored.GetBoundarySpacing(), c.storedSpacing) << c.spacing;
    EXPECT_EQ(stored.GetTrimPassType(), c.storedTrimPass) << c.trimPass;
    EXPECT_EQ(stored.GetTrimToolAngle(), 7.5f);
    // For the spacing 12 this also shows that the stored 0 and the empty selection agree after
    // Apply.
    EXPECT_FALSE(form->IsModified()) << c.spacing << " " << c.trimPass;
  }

  // The last case left the spacing at 0 and the trim pass at 4, so this form starts with both
  // lists unselected and each choice below is a change.
  auto form = MakeForm();
  formstest::ChooseText(*form, CSettingsForm::IDC_TRIM_RESOLUTION_LIST, "7");
  Choose(*form, CSettingsForm::IDC_SMOOTHING_LIST, 2);
  formstest::ChooseText(*form, CSettingsForm::IDC_TRIM_PASS_LIST, "Gradual");
  EXPECT_TRUE(Enabled(*form, kApply));
  Click(*form, kApply);
  formstest::StoredConfig stored;
  EXPECT_EQ(stored.GetBoundarySpacing(), 7);
  EXPECT_EQ(stored.GetSmoothing(), 2) << "Strong X";
  EXPECT_EQ(stored.GetTrimPassType(), 1);
}

TEST_F(SettingsFormTest, TenthsAreTruncatedTowardZero) {
  // The value times ten is cut, not rounded: 5.59 gives 55.9 and stores 55, and -1.25 gives -12.5
  // and stores -12, where rounding down would give -13.
  const std::pair<const char*, short> cases[] = {{"5.55", 55}, {"5.59", 55}, {"0.09", 0}, {"-1.25", -12}, {"3.2", 32}};
  for (auto [text, tenths] : cases) {
    // 100 matches none of the cases, so both edits always differ from the record and Apply has
    // something to store.
    Record().SetMaterialsOffset(100);
    Record().SetTrimHeadTenthsMM(100);
    auto form = MakeForm();
    Type(*form, CSettingsForm::IDC_MATERIALS_OFFSET, text);
    Type(*form, CSettingsForm::IDC_TRIM_TOOL, text);
    Click(*form, kApply);
    formstest::StoredConfig stored;
    EXPECT_EQ(stored.GetMaterialsOffset(), tenths) << text;
    EXPECT_EQ(stored.GetTrimHeadTenthsMM(), tenths) << text;
    // The edit is compared by its truncated tenths: 5.55 gives 55, which equals the stored 55,
    // although the typed number is not 5.5.
    EXPECT_FALSE(form->IsModified()) << "what was typed is what is stored: " << text;
    EXPECT_FALSE(Enabled(*form, kApply));
  }
}

TEST_F(SettingsFormTest, PositiveOvershootCountsAsAChangeButApplyStoresNoRadius) {
  AddFeet(1);
  auto form = MakeForm();
  Type(*form, CSettingsForm::IDC_POSITIVE_OVERSHOOT, "9.0");
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(Enabled(*form, kApply));
  Click(*form, kApply);
  EXPECT_EQ(Record().GetCutHeadTenthsMM(), 127) << "the cutter list stays the cutter's only editor";
  EXPECT_EQ(formstest::StoredConfig().GetCutHeadTenthsMM(), 127);
  EXPECT_EQ(GetText(*form, CSettingsForm::IDC_POSITIVE_OVERSHOOT), "6.4") << "the radius is shown again";
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(Enabled(*form, kApply));
  EXPECT_EQ(observer_.configurationChanges, 1);
  // Apply still rebuilds the batch although no setting changed. Both entries come from Apply,
  // since the next test also adds a foot and its senders stay empty.
  EXPECT_EQ(observer_.senders, (std::vector<CBatchObserver*>{nullptr, form.get()}));
}

TEST_F(SettingsFormTest, RefusedEntriesAndAFailedSaveStoreNothingOrRebuildNothing) {
  AddFeet(1);
  // One entry for each kind of refusal: empty, no number, too large for a float, too large for 16
  // bits (3276.8 gives 32768, one above the largest short) and a number after a letter.
  const std::pair<UINT, const char*> refused[] = {
      {CSettingsForm::IDC_HEEL_SHEET_LENGTH, ""},
      {CSettingsForm::IDC_MAXIMUM_Z, "high"},
      {CSettingsForm::IDC_CLIP_POSITIVES, "1e99"},  // beyond a float
      {CSettingsForm::IDC_MATERIALS_OFFSET, "3276.8"},  // 32768 tenths
      {CSettingsForm::IDC_TRIM_TOOL, "x3"},
  };
  for (auto [id, text] : refused) {
    auto form = MakeForm();
    // A legal edit goes in beside the bad one; if Apply stored fields as it checked them, this 4.5
    // could reach the record before the refusal.
    Type(*form, CSettingsForm::IDC_TRIM_OFFSET, "4.5");
    Type(*form, id, text);
    testsupport::MessageBoxScript script;
    Click(*form, kApply);
    formstest::ExpectOneMessage(script, CString("'") + text + "' is not a legal value", "Invalid Entry", 16);
    EXPECT_NE(Record().GetTrimOffset(), 4.5f) << "nothing stored: " << text;
    EXPECT_FALSE(SettingsSaved());
  }

  auto form = MakeForm();
  // With the folder blocked the entries pass the check but the save fails, so Apply must stop
  // before it tells the observers or rebuilds.
  BlockSettingsFolder();
  Type(*form, CSettingsForm::IDC_TRIM_OFFSET, "4.5");
  testsupport::MessageBoxScript script;
  Click(*form, kApply);
  formstest::ExpectOneMessage(script, "Error updating Settings", "Database Error", 16);
  EXPECT_EQ(observer_.configurationChanges, 0);
  EXPECT_TRUE(observer_.senders.empty());
}

TEST_F(SettingsFormTest, UnappliedEditsVetoAndAConfigurationChangeReloads) {
  auto form = MakeForm();
  Type(*form, CSettingsForm::IDC_HEEL_SHEET_WIDTH, "210");
  // The answers are used in order: No to the first question vetoes, Yes to the second lets the
  // operation go on with the edits still unapplied.
  testsupport::MessageBoxScript script{IDNO, IDYES};
  EXPECT_TRUE(controller_->AnyObserverVetoes());
  EXPECT_FALSE(controller_->AnyObserverVetoes());
  // An assertion that ends the test, because the next lines index into the list.
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "Settings have not been applied ... continue anyway?");
  EXPECT_EQ(script.Shown()[0].caption, "Attention");
  // 36 is the Yes/No buttons (4) plus the question icon (32).
  EXPECT_EQ(script.Shown()[0].style, 36u);

  // The record is changed behind the form's back; only the notification below makes the form
  // reload, and the unapplied 210 is lost to the stored 200.
  Record().SetHeelSheetLength(310.5f);
  Record().SetUseZeroOffsets(false);
  controller_->NotifyConfigurationChanged();
  EXPECT_EQ(GetText(*form, CSettingsForm::IDC_HEEL_SHEET_WIDTH), "200.0000");
  EXPECT_EQ(GetText(*form, CSettingsForm::IDC_HEEL_SHEET_LENGTH), "310.5000");
  EXPECT_FALSE(IsChecked(*form, CSettingsForm::IDC_USE_ZERO_OFFSETS));
  EXPECT_FALSE(Enabled(*form, CSettingsForm::IDC_X_ZERO));
  EXPECT_FALSE(Enabled(*form, kApply));
  EXPECT_EQ(form->HandleToolTip(nullptr, CSettingsForm::IDC_TRIM_TOOL), 0);
  form.reset();
  // Counted after the reset, so the destructor alone must have removed the form; one other
  // observer stays registered.
  EXPECT_EQ(controller_->GetBatchObserverCount(), 1) << "the form left the observers";
}

}  // namespace
