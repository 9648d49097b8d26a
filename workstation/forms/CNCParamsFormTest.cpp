/*
 * Drives the CNC parameters form as a user would, typing into its edits and clicking Apply, and
 * checks the result in the process-wide record, the stored settings and the batch controller's
 * observers. Each test gets its form from MakeForm, which ties it to the fixture's controller and
 * runs OnInitialUpdate, so the edits are loaded and the form is observing before anything is
 * typed. Many expectations rest on the default settings, such as a minimum Z of 0.127 that the
 * form shows as "0.1". Message boxes are answered and recorded by a script, which also lets a test
 * prove that no question was asked.
 */
#include "workstation/forms/CNCParamsForm.h"

#include <gtest/gtest.h>

#include "testsupport/WidgetImages.h"
#include "workstation/forms/FormsTestFixture.h"

namespace {

using formstest::Click;
using formstest::Enabled;
using formstest::Type;

constexpr UINT kApply = CCNCParamsForm::IDC_APPLY;

class CNCParamsFormTest : public formstest::FormsTest {
 protected:
  // Record changes meant to appear in the first load must be made before this call, since
  // OnInitialUpdate fills the edits from the record.
  std::unique_ptr<CCNCParamsForm> MakeForm() {
    auto form = std::make_unique<CCNCParamsForm>(*controller_);
    form->OnInitialUpdate();
    return form;
  }
  CCNCConfig& Record() { return CCNCConfig::GetReference(); }
};

TEST_F(CNCParamsFormTest, AFreshLoadShowsOneDecimalAndIsNotModified) {
  auto form = MakeForm();
  testsupport::ShowAndExpose(*form);
  testsupport::SaveGrab(*form, QStringLiteral("forms_cnc_params"));
  // Two defaults are rounded on display, 0.127 to "0.1" and 35.56 to "35.6"; a form that compared
  // plain numbers would report both as modified.
  const std::pair<UINT, const char*> shown[] = {
      {1050, "1200.0"}, {1054, "2400.0"}, {1046, "0.1"},  {1126, "35.6"},   {1034, "40.0"},
      {1035, "10.0"},   {1049, "15.0"},   {1053, "15.0"}, {1051, "152.4"}, {1052, "165.1"},
  };
  for (auto [id, text] : shown) EXPECT_EQ(GetText(*form, id), text) << id;
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(Enabled(*form, kApply));
  testsupport::MessageBoxScript script;
  EXPECT_FALSE(controller_->AnyObserverVetoes());
  EXPECT_TRUE(script.Shown().empty()) << "a fresh load asks nothing";
}

TEST_F(CNCParamsFormTest, SpacingsAreRoundedToFloatBeforeTheyBecomeTenths) {
  // "152.45" becomes a float just below 152.45, so times 10 plus 0.5 it stays under 1525 and
  // truncates to 1524. "-2.5" gives -25 + 0.5 = -24.5, which truncates toward zero to -24.
  const std::pair<const char*, short> cases[] = {
      {"152.44", 1524}, {"152.45", 1524}, {"152.46", 1525}, {"0", 0}, {"-2.5", -24}, {"3276.7", 32767},
  };
  for (auto [text, tenths] : cases) {
    // Starts each case from a value none of them produces. Without it "152.45" would follow a
    // stored 1524, count as unchanged and leave Apply disabled.
    Record().SetFixedPairBlocSpacingBetweenTenthMM(1000);
    auto form = MakeForm();
    Type(*form, CCNCParamsForm::IDC_PAIR_BLOCK_SPACING, text);
    Click(*form, kApply);
    EXPECT_EQ(Record().GetFixedPairBlocSpacingBetweenTenthMM(), tenths) << text;
    EXPECT_EQ(formstest::StoredConfig().GetFixedPairBlocSpacingBetweenTenthMM(), tenths) << text;
  }
}

TEST_F(CNCParamsFormTest, ApplyWithUnchangedFieldsDoesNothing) {
  AddFeet(1);
  auto form = MakeForm();
  // Typed, but the same values as stored or as shown.
  Type(*form, CCNCParamsForm::IDC_MINIMUM_Z, "0.10");
  Type(*form, CCNCParamsForm::IDC_MAXIMUM_Z, "35.56");
  Type(*form, CCNCParamsForm::IDC_FIXED_SPACING, "152.44");  // still 1524 tenths
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(Enabled(*form, kApply));
  // Called directly because the button is disabled; this reaches the form's own check for
  // modifications.
  form->OnApply();
  EXPECT_FALSE(SettingsSaved());
  EXPECT_EQ(observer_.configurationChanges, 0);
  EXPECT_TRUE(observer_.senders.empty());
}

TEST_F(CNCParamsFormTest, ApplyStoresOnlyTheChangedFieldsSavesAndRebuilds) {
  AddFeet(2);
  auto form = MakeForm();
  // 1300.25 is exact in a float, so the comparison below can be exact, and its second decimal
  // shows that the typed value is stored and not its one-decimal display.
  Type(*form, CCNCParamsForm::IDC_MAX_MACHINE_X, "1300.25");
  Type(*form, CCNCParamsForm::IDC_X_ZERO, "41");
  EXPECT_TRUE(Enabled(*form, kApply));
  Click(*form, kApply);
  formstest::StoredConfig stored;
  EXPECT_EQ(stored.GetMaxMachineX(), 1300.25f);
  EXPECT_EQ(stored.GetXZero(), 41.0f);
  EXPECT_EQ(stored.GetMinimumZ(), 0.127f) << "not rounded to what the form shows";
  EXPECT_EQ(stored.GetMaximumZ(), 35.56f);
  EXPECT_EQ(observer_.configurationChanges, 1);
  // The items went in again (sender null), then the form told of its change.
  EXPECT_EQ(observer_.senders, (std::vector<CBatchObserver*>{nullptr, form.get()}));
  EXPECT_EQ(controller_->GetTotalItems(), 2);
  EXPECT_FALSE(Enabled(*form, kApply));
  EXPECT_FALSE(form->IsModified()) << "the typed values are what is stored";
}

TEST_F(CNCParamsFormTest, AppliesTheSameInADecimalCommaLocale) {
  formstest::DecimalCommaLocale locale;
  ASSERT_TRUE(locale.Active()) << "the de_DE.UTF-8 locale is not installed (scripts/install-deps makes it)";
  auto form = MakeForm();
  EXPECT_EQ(GetText(*form, CCNCParamsForm::IDC_MAXIMUM_Z), "35.6");
  EXPECT_FALSE(form->IsModified());
  // A reader that followed the locale would stop at the dot and store 40 instead of 40.5.
  Type(*form, CCNCParamsForm::IDC_MAXIMUM_Z, "40.5");
  Click(*form, kApply);
  EXPECT_EQ(formstest::StoredConfig().GetMaximumZ(), 40.5f);
}

TEST_F(CNCParamsFormTest, UnappliedEditsAskAndNoStopsTheOperation) {
  auto form = MakeForm();
  Type(*form, CCNCParamsForm::IDC_Y_OFFSET, "17");
  EXPECT_TRUE(Enabled(*form, kApply));
  // The answers are used in order: No makes the first call report a veto, Yes lets the second one
  // pass.
  testsupport::MessageBoxScript script{IDNO, IDYES};
  EXPECT_TRUE(controller_->AnyObserverVetoes());
  EXPECT_FALSE(controller_->AnyObserverVetoes());
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "Settings have not been applied ... continue anyway?");
  EXPECT_EQ(script.Shown()[0].caption, "Attention");
  EXPECT_EQ(script.Shown()[0].style, 36u);
  EXPECT_EQ(script.Shown()[0].owner, form.get());
}

TEST_F(CNCParamsFormTest, RefusedEntriesAndAFailedSaveStoreNothingOrRebuildNothing) {
  AddFeet(1);
  // The spacings lie just outside a short: 3276.8 gives 32768, one above the maximum, and -3277.0
  // gives -32769.5, which truncates to -32769, one below the minimum.
  const std::pair<UINT, const char*> refused[] = {
      {CCNCParamsForm::IDC_MINIMUM_Z, ""},  // an empty Z limit stored 0
      {CCNCParamsForm::IDC_MAXIMUM_Z, "high"},
      {CCNCParamsForm::IDC_FIXED_SPACING, "3276.8"},  // 32768 tenths
      {CCNCParamsForm::IDC_PAIR_BLOCK_SPACING, "-3277.0"},
  };
  for (auto [id, text] : refused) {
    auto form = MakeForm();
    // A valid change accompanies each refused entry, to prove that it is not stored on its own.
    Type(*form, CCNCParamsForm::IDC_X_ZERO, "44");
    Type(*form, id, text);
    testsupport::MessageBoxScript script;
    Click(*form, kApply);
    formstest::ExpectOneMessage(script, CString("'") + text + "' is not a legal value", "Invalid Entry", 16);
    EXPECT_EQ(Record().GetXZero(), 40.0f) << "nothing stored: " << text;
    EXPECT_EQ(Record().GetMinimumZ(), 0.127f);
    EXPECT_FALSE(SettingsSaved());
  }

  auto form = MakeForm();
  // Blocked only now, so that the entries pass their checks and the failure comes from the save,
  // after the setters have changed the record.
  BlockSettingsFolder();
  Type(*form, CCNCParamsForm::IDC_X_ZERO, "44");
  testsupport::MessageBoxScript script;
  Click(*form, kApply);
  formstest::ExpectOneMessage(script, "Error updating Settings", "Database Error", 16);
  EXPECT_EQ(Record().GetXZero(), 44.0f) << "the record in memory keeps the new value";
  EXPECT_EQ(observer_.configurationChanges, 0);
  EXPECT_TRUE(observer_.senders.empty());
}

TEST_F(CNCParamsFormTest, AConfigurationChangeElsewhereReloadsTheEdits) {
  auto form = MakeForm();
  // This edit is never applied; the reload must discard it and bring back 15.0.
  Type(*form, CCNCParamsForm::IDC_X_OFFSET, "99");
  Record().SetYZero(12.5f);
  controller_->NotifyConfigurationChanged();
  EXPECT_EQ(GetText(*form, CCNCParamsForm::IDC_X_OFFSET), "15.0");
  EXPECT_EQ(GetText(*form, CCNCParamsForm::IDC_Y_ZERO), "12.5");
  EXPECT_FALSE(Enabled(*form, kApply));
  // PostNcDestroy is not called first, so it is the destructor that has to leave the observers.
  form.reset();
  EXPECT_EQ(controller_->GetBatchObserverCount(), 1) << "the form left the observers";
}

}  // namespace
