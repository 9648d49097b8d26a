// The CNC parameters form: the machine geometry settings.

#include "workstation/forms/CNCParamsForm.h"

#include <optional>

#include "workstation/forms/FormApply.h"
#include "workstation/forms/FormEntries.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/forms/FormTemplates.h"
#include "workstation/windowservices/FormHelpers.h"

// In the order the form compares and stores them.
const CCNCParamsForm::FloatField CCNCParamsForm::kFloatFields[] = {
    {IDC_X_OFFSET, &CCNCConfig::GetXOffset, &CCNCConfig::SetXOffset},
    {IDC_Y_OFFSET, &CCNCConfig::GetYOffset, &CCNCConfig::SetYOffset},
    {IDC_X_ZERO, &CCNCConfig::GetXZero, &CCNCConfig::SetXZero},
    {IDC_Y_ZERO, &CCNCConfig::GetYZero, &CCNCConfig::SetYZero},
    {IDC_MINIMUM_Z, &CCNCConfig::GetMinimumZ, &CCNCConfig::SetMinimumZ},
    {IDC_MAXIMUM_Z, &CCNCConfig::GetMaximumZ, &CCNCConfig::SetMaximumZ},
    {IDC_MAX_MACHINE_X, &CCNCConfig::GetMaxMachineX, &CCNCConfig::SetMaxMachineX},
    {IDC_MAX_MACHINE_Y, &CCNCConfig::GetMaxMachineY, &CCNCConfig::SetMaxMachineY},
};

// Kept apart from the float table because these settings are whole tenths in a short and are
// compared as such: with 1524 stored, typing "152.44" gives 1524.9 after the rounding step,
// truncates to 1524 and is no change.
const CCNCParamsForm::TenthsField CCNCParamsForm::kTenthsFields[] = {
    {IDC_FIXED_SPACING, &CCNCConfig::GetFixedSpacingBetweenTenthMM, &CCNCConfig::SetFixedSpacingBetweenTenthMM},
    {IDC_PAIR_BLOCK_SPACING, &CCNCConfig::GetFixedPairBlocSpacingBetweenTenthMM,
     &CCNCConfig::SetFixedPairBlocSpacingBetweenTenthMM},
};

CCNCParamsForm::CCNCParamsForm(CBatchedSheetsController& controller) : CBaseTabFormView(IDD), controller_(controller) {
  forms::InstallFormStrings();
  forms::InstallFormTemplates();
  // The kind of notification is ignored. Only the id decides, so a notification from a control
  // other than Apply counts as an edit.
  forms::BuildFormControls(*this, IDD, [this](UINT id, forms::ControlNotification /*what*/) {
    if (id == IDC_APPLY) {
      OnApply();
    } else {
      OnFieldChanged();
    }
  });
  forms::EnableControl(*this, IDC_APPLY, false);  // disabled in the template
}

// Covers a form destroyed without PostNcDestroy having run; the controller would otherwise keep a
// pointer to a dead observer.
CCNCParamsForm::~CCNCParamsForm() { PostNcDestroy(); }

void CCNCParamsForm::OnInitialUpdate() {
  LoadFromConfig();
  // Disabled after the load, so that a change notification raised while the edits are being filled
  // does not leave the button enabled.
  forms::EnableControl(*this, IDC_APPLY, false);
  controller_.AddBatchObserver(this);
  observing_ = true;
}

// The flag lets this run twice, once by a direct call and again from the destructor, while the
// observer is removed once.
void CCNCParamsForm::PostNcDestroy() {
  if (observing_) controller_.RemoveBatchObserver(this);
  observing_ = false;
}

void CCNCParamsForm::LoadFromConfig() {
  const CCNCConfig& record = CCNCConfig::GetReference();
  for (const FloatField& field : kFloatFields) SetDlgItemFloat(*this, field.id, (record.*field.get)(), kFormat);
  for (const TenthsField& field : kTenthsFields) {
    // Dividing by 10.0 keeps the last digit: 1524 becomes 152.4, where an integer division would
    // give 152.
    SetDlgItemFloat(*this, field.id, static_cast<float>((record.*field.get)() / 10.0), kFormat);
  }
}

// Compares the texts with the record on each call instead of keeping a dirty flag, so typing the
// old value back makes the form unmodified again.
bool CCNCParamsForm::IsModified() {
  const CCNCConfig& record = CCNCConfig::GetReference();
  for (const FloatField& field : kFloatFields) {
    if (forms::IsFloatEntryChanged(*this, field.id, (record.*field.get)(), kFormat)) return true;
  }
  for (const TenthsField& field : kTenthsFields) {
    if (forms::IsTruncatedTenthsEntryChanged(*this, field.id, (record.*field.get)())) return true;
  }
  return false;
}

void CCNCParamsForm::OnFieldChanged() { forms::EnableControl(*this, IDC_APPLY, IsModified()); }

bool CCNCParamsForm::CheckEntries() {
  for (const FloatField& field : kFloatFields) {
    if (!forms::ReadFloatEntry(*this, field.id)) return false;
  }
  for (const TenthsField& field : kTenthsFields) {
    if (!forms::ReadTruncatedTenthsEntry(*this, field.id)) return false;
  }
  return true;
}

void CCNCParamsForm::OnApply() {
  // The order matters: an unmodified form returns before any entry can be refused, and all entries
  // are checked before the first setter runs. The store loops below dereference the read results
  // on the strength of that check.
  if (!IsModified() || !CheckEntries()) return;
  CCNCConfig& record = CCNCConfig::GetReference();
  for (const FloatField& field : kFloatFields) {
    // Unchanged edits are skipped because they may show a rounded value: a stored 0.127 reads
    // "0.1", and storing that would lose the rest.
    if (!forms::IsFloatEntryChanged(*this, field.id, (record.*field.get)(), kFormat)) continue;
    (record.*field.set)(*forms::ReadFloatEntry(*this, field.id));
  }
  for (const TenthsField& field : kTenthsFields) {
    if (!forms::IsTruncatedTenthsEntryChanged(*this, field.id, (record.*field.get)())) continue;
    (record.*field.set)(*forms::ReadTruncatedTenthsEntry(*this, field.id));
  }
  // The setters have already run here, so a failed save leaves the new values in the record in
  // memory.
  forms::SaveAndRebuild(*this, IDC_APPLY, record, *this, controller_);
}

void CCNCParamsForm::OnConfigurationChanged() {
  LoadFromConfig();
  forms::EnableControl(*this, IDC_APPLY, false);
}

bool CCNCParamsForm::VetoBatchOperation() {
  // An unmodified form lets the operation go on without asking.
  if (!IsModified()) return false;
  return forms::AskVetoUnappliedEdits(*this);
}
