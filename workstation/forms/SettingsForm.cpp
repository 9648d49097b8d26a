// The settings form: the machine and trim settings.

#include "workstation/forms/SettingsForm.h"

#include "mfc/StringFormat.h"
#include "mfcgui/Window.h"
#include "workstation/forms/FormApply.h"
#include "workstation/forms/FormControls.h"
#include "workstation/forms/FormEntries.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/forms/FormTemplates.h"
#include "workstation/services/TextHelpers.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/FormHelpers.h"

namespace {

// The same format shows a value and is passed to the test for a changed entry, so the two uses
// must stay in step.
constexpr const char* kFloatFormat = "%3.4f";
constexpr const char* kTenthsFormat = "%3.1f";
constexpr int kTrimResolutions = 10;

// Sets the flag for as long as it lives, and back to what it was after.
class LoadingScope {
 public:
  // Saves the old value before setting the flag. The flag is held by reference and must outlive
  // the scope.
  explicit LoadingScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~LoadingScope() { flag_ = before_; }
  // Not copyable, since a copy would restore the flag a second time, perhaps while the original is
  // still in use.
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  bool& flag_;
  bool before_;
};

}  // namespace

// In the order Apply stores them.
const CSettingsForm::FloatField CSettingsForm::kFloatFields[] = {
    {IDC_X_ZERO, &CCNCConfig::GetXZero, &CCNCConfig::SetXZero},
    {IDC_Y_ZERO, &CCNCConfig::GetYZero, &CCNCConfig::SetYZero},
    {IDC_MAXIMUM_Z, &CCNCConfig::GetMaximumZ, &CCNCConfig::SetMaximumZ},
    {IDC_MINIMUM_Z, &CCNCConfig::GetMinimumZ, &CCNCConfig::SetMinimumZ},
    {IDC_TRIM_OFFSET, &CCNCConfig::GetTrimOffset, &CCNCConfig::SetTrimOffset},
    {IDC_CLIP_POSITIVES, &CCNCConfig::GetPcntClipPositives, &CCNCConfig::SetPcntClipPositives},
    {IDC_CLIP_HEEL_COUNTER, &CCNCConfig::GetPcntClipHlCnt, &CCNCConfig::SetPcntClipHlCnt},
    {IDC_HEEL_SHEET_LENGTH, &CCNCConfig::GetHeelSheetLength, &CCNCConfig::SetHeelSheetLength},
    {IDC_HEEL_SHEET_WIDTH, &CCNCConfig::GetHeelSheetWidth, &CCNCConfig::SetHeelSheetWidth},
    {IDC_TRIM_ANGLE, &CCNCConfig::GetTrimToolAngle, &CCNCConfig::SetTrimToolAngle},
};

// OnApply picks these rows by position, materials offset at 0 and trim tool at 1, so their order
// must not change. The record holds whole tenths: a stored 125 is shown as 12.5.
const CSettingsForm::TenthsField CSettingsForm::kTenthsFields[] = {
    {IDC_MATERIALS_OFFSET, &CCNCConfig::GetMaterialsOffset, &CCNCConfig::SetMaterialsOffset},
    {IDC_TRIM_TOOL, &CCNCConfig::GetTrimHeadTenthsMM, &CCNCConfig::SetTrimHeadTenthsMM},
};

// Sets up the controls only. The values are loaded and the form is registered with the controller
// in OnInitialUpdate.
CSettingsForm::CSettingsForm(CBatchedSheetsController& controller) : CBaseTabFormView(IDD), controller_(controller) {
  forms::InstallFormStrings();
  forms::InstallFormTemplates();
  forms::BuildFormControls(*this, IDD, [this](UINT id, forms::ControlNotification /*what*/) {
    // A notification from any control other than Apply is treated as a possible edit.
    if (id == IDC_APPLY) {
      OnApply();
    } else {
      OnFieldChanged();
    }
  });
  forms::EnableControl(*this, IDC_APPLY, false);  // disabled in the template
  DoDataExchange();
}

// Unregisters the form, so the controller is not left with a pointer to a destroyed observer.
CSettingsForm::~CSettingsForm() { PostNcDestroy(); }

// A pointer stays null when its control is missing or is not a combo box. The methods that use
// these lists test for that.
void CSettingsForm::DoDataExchange() {
  m_pSmoothingList = qobject_cast<QComboBox*>(FindControl(*this, IDC_SMOOTHING_LIST));
  m_pTrimResolutionList = qobject_cast<QComboBox*>(FindControl(*this, IDC_TRIM_RESOLUTION_LIST));
  m_pTrimPassList = qobject_cast<QComboBox*>(FindControl(*this, IDC_TRIM_PASS_LIST));
}

// Fills the form before registering it, so a notice from the controller finds the values loaded.
// Apply starts disabled because the form now shows what is stored.
void CSettingsForm::OnInitialUpdate() {
  LoadFromConfig();
  forms::EnableControl(*this, IDC_APPLY, false);
  controller_.AddBatchObserver(this);
  observing_ = true;
  EnableToolTips();
}

// Can run more than once: observing_ ensures that the observer is removed only if it was added,
// and only once.
void CSettingsForm::PostNcDestroy() {
  if (observing_) controller_.RemoveBatchObserver(this);
  observing_ = false;
}

int CSettingsForm::HandleToolTip(NMTTDISPINFO* /*request*/, UINT /*controlId*/) { return 0; }

// Turns tenths into the shown unit, so 35 becomes "3.5". Callers hold a LoadingScope so that the
// new text is not taken for an edit.
void CSettingsForm::ShowCutterRadius(const CCNCConfig& record) {
  SetDlgItemFloat(*this, IDC_POSITIVE_OVERSHOOT, static_cast<float>(record.GetCutHeadRadiusTenthsMM() * 0.1),
                  kTenthsFormat);
}

// Overwrites whatever is in the controls, unapplied edits included. The loading flag keeps
// OnFieldChanged from comparing a half-filled form with the record.
void CSettingsForm::LoadFromConfig() {
  const LoadingScope loading(m_bLoading);
  const CCNCConfig& record = CCNCConfig::GetReference();
  for (const FloatField& field : kFloatFields) SetDlgItemFloat(*this, field.id, (record.*field.get)(), kFloatFormat);
  for (const TenthsField& field : kTenthsFields) {
    SetDlgItemFloat(*this, field.id, static_cast<float>((record.*field.get)() * 0.1), kTenthsFormat);
  }
  ShowCutterRadius(record);
  const bool zeroOffsets = record.GetUseZeroOffsets();
  SetCheck(*this, IDC_USE_ZERO_OFFSETS, zeroOffsets ? 1 : 0);
  // The two zero offsets can be edited only while their switch is on.
  forms::EnableControl(*this, IDC_X_ZERO, zeroOffsets);
  forms::EnableControl(*this, IDC_Y_ZERO, zeroOffsets);

  if (m_pSmoothingList != nullptr) {
    m_pSmoothingList->clear();
    // The item's index is the setting's value.
    for (UINT stringId : {forms::IDS_NO_SMOOTHING, forms::IDS_STRONG_Y, forms::IDS_STRONG_X, forms::IDS_RANGE_Y}) {
      // The count is read before the item goes in, so the values run 0, 1, 2, 3.
      AddComboItem(*m_pSmoothingList, forms::LoadFormString(stringId).c_str(),
                   static_cast<short>(m_pSmoothingList->count()));
    }
    const short smoothing = record.GetSmoothing();
    // A stored value outside the list selects nothing. IsModified and OnApply both skip an empty
    // selection here, so such a value stays in the record.
    m_pSmoothingList->setCurrentIndex(smoothing >= 0 && smoothing < m_pSmoothingList->count() ? smoothing : -1);
  }
  if (m_pTrimPassList != nullptr) {
    m_pTrimPassList->clear();
    AddComboItem(*m_pTrimPassList, forms::LoadFormString(forms::IDS_VERY_GRADUAL).c_str(), 0);
    AddComboItem(*m_pTrimPassList, forms::LoadFormString(forms::IDS_GRADUAL).c_str(), 1);
    AddComboItem(*m_pTrimPassList, forms::LoadFormString(forms::IDS_AGGRESSIVE).c_str(), 2);
    // Qt selects the first item added to an empty combo box, so that selection is dropped before
    // the stored type is looked up.
    m_pTrimPassList->setCurrentIndex(-1);
    SelectComboItemByData(*m_pTrimPassList, record.GetTrimPassType());
  }
  if (m_pTrimResolutionList != nullptr) {
    m_pTrimResolutionList->clear();
    for (short n = 1; n <= kTrimResolutions; ++n) {
      AddComboItem(*m_pTrimResolutionList, mfc::FormatString("%d", n).c_str(), n);
    }
    const short spacing = record.GetBoundarySpacing();
    // Resolutions start at 1 and indexes at 0, so a spacing of 4 selects index 3. A spacing
    // outside 1 to 10 selects nothing.
    m_pTrimResolutionList->setCurrentIndex(spacing >= 1 && spacing <= kTrimResolutions ? spacing - 1 : -1);
  }
}

// Switching the offsets off puts the stored X and Y back, so values typed while the switch was on
// are dropped. While it is on, the typed text is left alone.
void CSettingsForm::SyncZeroOffsetFields(bool checked, const CCNCConfig& record) {
  if (m_bLoading) return;
  // Setting the texts below can raise change notifications, which would lead back into IsModified
  // without this flag.
  const LoadingScope loading(m_bLoading);
  if (!checked) {
    SetDlgItemFloat(*this, IDC_X_ZERO, record.GetXZero(), kFloatFormat);
    SetDlgItemFloat(*this, IDC_Y_ZERO, record.GetYZero(), kFloatFormat);
  }
  forms::EnableControl(*this, IDC_X_ZERO, checked);
  forms::EnableControl(*this, IDC_Y_ZERO, checked);
}

// More than a query: it first brings the X and Y edits into line with their switch. With the
// switch off they then show the stored values and do not count as changed.
bool CSettingsForm::IsModified() {
  const CCNCConfig& record = CCNCConfig::GetReference();
  SyncZeroOffsetFields(IsChecked(*this, IDC_USE_ZERO_OFFSETS), record);
  if (m_pTrimResolutionList != nullptr && m_pTrimResolutionList->currentIndex() + 1 != record.GetBoundarySpacing()) {
    return true;
  }
  // An empty selection is not an edit, which matches OnApply leaving the stored smoothing alone in
  // that case.
  if (m_pSmoothingList != nullptr && m_pSmoothingList->currentIndex() >= 0 &&
      m_pSmoothingList->currentIndex() != record.GetSmoothing()) {
    return true;
  }
  if (m_pTrimPassList != nullptr && IsComboSelectionChanged(*m_pTrimPassList, record.GetTrimPassType())) return true;
  if (forms::IsTowardZeroTenthsEntryChanged(*this, IDC_MATERIALS_OFFSET, record.GetMaterialsOffset())) return true;
  // The text is compared at ten times its value, so "3.5" matches a stored 35. An edited radius
  // enables Apply, but OnApply does not store it and shows the recorded radius again.
  if (IsScaledTextChanged(GetText(*this, IDC_POSITIVE_OVERSHOOT).c_str(),
                          static_cast<short>(record.GetCutHeadRadiusTenthsMM()), 10.0)) {
    return true;
  }
  for (const FloatField& field : kFloatFields) {
    if (forms::IsFloatEntryChanged(*this, field.id, (record.*field.get)(), kFloatFormat)) return true;
  }
  if (forms::IsTowardZeroTenthsEntryChanged(*this, IDC_TRIM_TOOL, record.GetTrimHeadTenthsMM())) return true;
  return IsChecked(*this, IDC_USE_ZERO_OFFSETS) != record.GetUseZeroOffsets();
}

// Compares the whole form anew each time, so typing a stored value back disables Apply again.
void CSettingsForm::OnFieldChanged() {
  if (m_bLoading) return;
  forms::EnableControl(*this, IDC_APPLY, IsModified());
}

// Reads every entry that OnApply may store and stops at the first that cannot be read. As this
// happens before anything is written, one bad entry leaves the record unchanged.
bool CSettingsForm::CheckEntries() {
  for (const TenthsField& field : kTenthsFields) {
    if (!forms::ReadTowardZeroTenthsEntry(*this, field.id)) return false;
  }
  for (const FloatField& field : kFloatFields) {
    if (!forms::ReadFloatEntry(*this, field.id)) return false;
  }
  return true;
}

// IsModified runs first and settles the X and Y edits before they are checked. Once CheckEntries
// has passed, the entries below are read again and dereferenced without another test.
void CSettingsForm::OnApply() {
  if (!IsModified() || !CheckEntries()) return;
  CCNCConfig& record = CCNCConfig::GetReference();
  const TenthsField& materials = kTenthsFields[0];
  // Only changed entries are written, so an untouched field keeps its stored value and not the
  // rounded one on display.
  if (forms::IsTowardZeroTenthsEntryChanged(*this, materials.id, (record.*materials.get)())) {
    (record.*materials.set)(*forms::ReadTowardZeroTenthsEntry(*this, materials.id));
  }
  for (const FloatField& field : kFloatFields) {
    // Both settings are stored when the loop reaches the heel sheet length. Taking that row out of
    // kFloatFields would stop them from being stored.
    if (field.id == IDC_HEEL_SHEET_LENGTH && m_pTrimResolutionList != nullptr) {
      // The trim resolution and the zero-offset switch come before the heel
      // sheet.
      record.SetBoundarySpacing(static_cast<short>(m_pTrimResolutionList->currentIndex() + 1));
      record.SetUseZeroOffsets(IsChecked(*this, IDC_USE_ZERO_OFFSETS));
    }
    // Stands after the block above, so that an unchanged heel sheet length does not keep those two
    // settings from being stored.
    if (!forms::IsFloatEntryChanged(*this, field.id, (record.*field.get)(), kFloatFormat)) continue;
    (record.*field.set)(*forms::ReadFloatEntry(*this, field.id));
  }
  const TenthsField& trimTool = kTenthsFields[1];
  if (forms::IsTowardZeroTenthsEntryChanged(*this, trimTool.id, (record.*trimTool.get)())) {
    (record.*trimTool.set)(*forms::ReadTowardZeroTenthsEntry(*this, trimTool.id));
  }
  if (m_pSmoothingList != nullptr && m_pSmoothingList->currentIndex() >= 0) {
    record.SetSmoothing(static_cast<short>(m_pSmoothingList->currentIndex()));
  }
  short trimPass = 0;
  // A negative result means nothing is selected, and the stored pass type is then kept.
  if (m_pTrimPassList != nullptr && GetComboSelectedData(*m_pTrimPassList, trimPass) >= 0) {
    record.SetTrimPassType(trimPass);
  }
  {
    // Nothing takes the radius: the edit shows it again.
    const LoadingScope loading(m_bLoading);
    ShowCutterRadius(record);
  }
  // Comes last, when the record has taken all the changed entries.
  forms::SaveAndRebuild(*this, IDC_APPLY, record, *this, controller_);
}

// Replaces unapplied edits with the new configuration. Apply is disabled explicitly, because
// OnFieldChanged does nothing during the load.
void CSettingsForm::OnConfigurationChanged() {
  LoadFromConfig();
  forms::EnableControl(*this, IDC_APPLY, false);
}

// Without pending edits the operation goes ahead unasked; otherwise the result of
// AskVetoUnappliedEdits decides.
bool CSettingsForm::VetoBatchOperation() {
  if (!IsModified()) return false;
  return forms::AskVetoUnappliedEdits(*this);
}
