// The options forms: loading, comparing, storing and applying the job
// settings of the CNC configuration record.

#include "workstation/forms/OptionsTabForms.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/Window.h"
#include "workstation/forms/FormApply.h"
#include "workstation/forms/FormEntries.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/forms/FormTemplates.h"
#include "workstation/services/TextHelpers.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/FormHelpers.h"

using forms::ControlNotification;

namespace {

// Moves job settings between the CNC configuration record and the controls of three forms, each
// built on the one before: basic, positive, full. A derived form handles its own controls and
// passes the rest to its base. Loading fills the controls from the record; each user change then
// runs IsModified, which decides whether Apply is enabled. Apply checks all entries, writes them
// to the record, saves it and rebuilds the batch. The form watches the controller from its first
// load until it is destroyed, reloads when the configuration changes, and can ask the user about
// unapplied edits before a batch operation.
constexpr const char* kFloatFormat = "%3.4f";
// For lengths the record keeps as whole tenths of a millimetre: 127 is multiplied by 0.1 and shown
// as 12.70.
constexpr const char* kTenthsFormat = "%3.2f";

// A list entry: the string resource to show and the record value it stands for. The value travels
// as item data, so most lists can be reordered without changing what is stored.
struct ListItem {
  UINT stringId;
  short value;
};

// Clearing first matters because the forms reload whenever the configuration changes; the items
// would otherwise pile up. The old selection goes with the items, so the caller has to select
// again.
void FillList(QComboBox& list, std::initializer_list<ListItem> items) {
  list.clear();
  for (const ListItem& item : items) AddComboItem(list, forms::LoadFormString(item.stringId).c_str(), item.value);
}

// Takes tenths of a millimetre, shows millimetres and keeps the tenths as item data: 127 appears
// as 12.7 and is stored as 127.
void FillSpacingList(QComboBox& list, std::initializer_list<short> tenths) {
  list.clear();
  for (short value : tenths) AddComboFloatItem(list, static_cast<float>(value) / 10.0f, value, "%1.1f");
}

// Selects the item of the value, or the item of the fallback value when no
// item has it; answers whether the value itself was found.
bool SelectValueOr(QComboBox& list, short value, short fallback) {
  // A negative answer means that no item carries the value. The fallback touches the list only,
  // not the record.
  if (SelectComboItemByData(list, value) >= 0) return true;
  SelectComboItemByData(list, fallback);
  return false;
}

// With the list missing or nothing selected, the setter is not called and the record keeps its
// value. A form whose template lacks a list therefore cannot overwrite that setting.
void StoreSelected(const QComboBox* list, CCNCConfig& record, void (CCNCConfig::*set)(short)) {
  short value = 0;
  if (list != nullptr && GetComboSelectedData(*list, value) >= 0) (record.*set)(value);
}

// (selected index + 1) x 0.01: 0 with nothing selected.
float SelectedFraction(const QComboBox* list) {
  // A missing list counts as index -1, just like an empty selection, and gives (-1 + 1) x 0.01 =
  // 0. Index 0 stands for 1 percent and index 49 gives 0.50.
  const int index = list != nullptr ? list->currentIndex() : -1;
  return static_cast<float>((index + 1) * 0.01);
}

// trunc(fraction x 100 + 0.05), the item a stored fraction selects, plus 1.
bool IsPercentChanged(const QComboBox* list, float fraction) {
  const int index = list != nullptr ? list->currentIndex() : -1;
  // The added 0.05 makes up for fractions that a float holds slightly too low. 0.29 is kept as
  // about 0.28999999, so times 100 it would truncate to 28; with the addition it is 29.05 and
  // truncates to 29, which matches index 28.
  const double stored = std::trunc(static_cast<double>(fraction) * 100.0 + 0.05);
  return static_cast<double>(index + 1) != stored;
}

}  // namespace

// ---- CBasicOptionsTabForm ------------------------------------------------------------------

CBasicOptionsTabForm::CBasicOptionsTabForm(CBatchedSheetsController& controller)
    : CBasicOptionsTabForm(IDD, controller) {}

// Derived forms pass their own template id through here. The strings and templates are installed
// before the controls are built, because building looks the template up by its id.
CBasicOptionsTabForm::CBasicOptionsTabForm(UINT templateId, CBatchedSheetsController& controller)
    : CBaseTabFormView(templateId), controller_(controller) {
  forms::InstallFormStrings();
  forms::InstallFormTemplates();
  forms::BuildFormControls(*this, templateId, [this](UINT id, ControlNotification what) { OnControlNotify(id, what); });
  forms::EnableControl(*this, IDC_APPLY, false);  // disabled in the template
  // While this constructor runs, the object is not yet a derived form, so only the lists of the
  // basic form are looked up. The derived constructors call DoDataExchange again for theirs.
  DoDataExchange();
}

CBasicOptionsTabForm::~CBasicOptionsTabForm() { PostNcDestroy(); }

// qobject_cast answers null for a null pointer and for a widget that is not a combo box. The
// methods below test for that null before they use a list.
QComboBox* CBasicOptionsTabForm::ListOf(UINT id) const { return qobject_cast<QComboBox*>(FindControl(*this, id)); }

// Only looks up the list widgets; values move in LoadFromConfig and StoreToConfig. Running it
// again just repeats the lookups, which the derived constructors rely on.
void CBasicOptionsTabForm::DoDataExchange() {
  m_pContourToolList = ListOf(IDC_CONTOUR_TOOL_LIST);
  m_pStepList = ListOf(IDC_STEP_LIST);
  m_pRowList = ListOf(IDC_ROW_LIST);
  m_pFeedRateSetList = ListOf(IDC_FEED_SET_LIST);
  m_pPathDirectionList = ListOf(IDC_PATH_DIRECTION_LIST);
  m_pTrimStyleList = ListOf(IDC_TRIM_STYLE_LIST);
  m_pSmoothingList = ListOf(IDC_SMOOTHING_LIST);
  m_pTaperList = ListOf(IDC_TAPER_LIST);
}

void CBasicOptionsTabForm::OnInitialUpdate() {
  // While this is set IsModified answers false, so notices raised by filling the edits cannot pass
  // for changes made by the user.
  m_bLoading = true;
  LoadFromConfig(Record());
  forms::EnableControl(*this, IDC_APPLY, false);
  m_bLoading = false;
  // Registered only after the controls are filled, so no controller notice reaches a half-loaded
  // form. observing_ records that there is something to undo.
  controller_.AddBatchObserver(this);
  observing_ = true;
}

// The destructor calls this too, and observing_ makes a repeated call harmless. It also covers a
// form that was destroyed before OnInitialUpdate and never registered. The controller has to
// outlive the form, as it is used here.
void CBasicOptionsTabForm::PostNcDestroy() {
  if (observing_) controller_.RemoveBatchObserver(this);
  observing_ = false;
}

// The kind of notice is ignored; the id alone decides. Any control not named here counts as an
// edited field, so a new control needs no branch unless it must do more than update Apply.
void CBasicOptionsTabForm::OnControlNotify(UINT id, ControlNotification /*what*/) {
  if (id == IDC_APPLY) {
    OnApply();
  } else if (id == IDC_FEED_SET_LIST) {
    OnFeedRateSetChanged();
  } else {
    OnFieldChanged();
  }
}

void CBasicOptionsTabForm::LoadFromConfig(CCNCConfig& record) {
  SetDlgItemFloat(*this, IDC_SHEET_LENGTH, record.GetSheetLength(), kFloatFormat);
  SetDlgItemFloat(*this, IDC_SHEET_WIDTH, record.GetSheetWidth(), kFloatFormat);
  SetDlgItemFloat(*this, IDC_SHEET_TOP, record.GetSheetTop(), kFloatFormat);
  SetDlgItemFloat(*this, IDC_TRIM_ANGLE, record.GetTrimToolAngle(), kFloatFormat);
  SetDlgItemFloat(*this, IDC_TRIM_TOOL, static_cast<float>(record.GetTrimHeadTenthsMM() * 0.1), kTenthsFormat);
  SetDlgItemFloat(*this, IDC_TRIM_OFFSET, record.GetTrimOffset(), kFloatFormat);
  SetDlgItemFloat(*this, IDC_TRIM_OFFSET_ROW, record.GetTrimOffsetRow(), kFloatFormat);

  // Filling and selecting raise no selection notice (only the user's
  // choice does).
  if (m_pPathDirectionList != nullptr) {
    // The order of the items is not the order of their values: a stored 0 selects the second item,
    // "Heel Toe". Selection therefore goes by item data, not by index.
    m_pPathDirectionList->clear();
    AddComboItem(*m_pPathDirectionList, "Medial Lateral", 1);
    AddComboItem(*m_pPathDirectionList, "Heel Toe", 0);
    AddComboItem(*m_pPathDirectionList, "Combined", 2);
    SelectComboItemByData(*m_pPathDirectionList, record.GetPassDirection());
  }
  if (m_pStepList != nullptr) {
    FillSpacingList(*m_pStepList, {20, 30, 40});
    SelectComboItemByData(*m_pStepList, record.GetStepSpacingTenthsMM());
  }
  if (m_pRowList != nullptr) {
    FillSpacingList(*m_pRowList, {20, 30, 40});
    // A stored spacing without an item, say 25, shows the first item, 2.0. The record keeps 25
    // until StoreToConfig writes the 20 that is selected.
    if (SelectComboItemByData(*m_pRowList, record.GetPathSpacingTenthsMM()) < 0) m_pRowList->setCurrentIndex(0);
  }
  if (m_pContourToolList != nullptr) {
    FillSpacingList(*m_pContourToolList, {127, 254, 381});
    SelectComboItemByData(*m_pContourToolList, record.GetCutHeadTenthsMM());
  }
  if (m_pFeedRateSetList != nullptr) {
    FillList(*m_pFeedRateSetList, {{forms::IDS_FIRM_DENSITY, CCNCConfig::FEED_SET_FIRM},
                                   {forms::IDS_MEDIUM_DENSITY, CCNCConfig::FEED_SET_MEDIUM},
                                   {forms::IDS_SOFT_DENSITY, CCNCConfig::FEED_SET_SOFT},
                                   {forms::IDS_MANUAL_ENTRY, CCNCConfig::FEED_SET_MANUAL}});
    SelectComboItemByData(*m_pFeedRateSetList, record.GetFeedRateSet());
  }
  if (m_pTrimStyleList != nullptr) {
    FillList(*m_pTrimStyleList, {{forms::IDS_VERY_GRADUAL, 0},
                                 {forms::IDS_GRADUAL, 1},
                                 {forms::IDS_AGGRESSIVE, 2},
                                 {forms::IDS_HEEL_PLUNGE, 3},
                                 {forms::IDS_TOE_PLUNGE, 4}});
    // An unknown trim style shows the item with value 3 while the record stays as it was; the next
    // StoreToConfig writes the 3.
    SelectValueOr(*m_pTrimStyleList, record.GetTrimPassType(), 3);
  }
  if (m_pSmoothingList != nullptr) {
    // The item index is the value.
    FillList(*m_pSmoothingList, {{forms::IDS_NO_SMOOTHING, 0},
                                 {forms::IDS_STRONG_Y, 1},
                                 {forms::IDS_STRONG_X, 2},
                                 {forms::IDS_RANGE_Y, 3}});
    const short smoothing = record.GetSmoothing();
    // Values outside the list select nothing. IsModified and StoreToConfig both skip an empty
    // selection here, so a stored value this list does not know survives an Apply of other
    // settings.
    m_pSmoothingList->setCurrentIndex(smoothing >= 0 && smoothing < m_pSmoothingList->count() ? smoothing : -1);
  }
  FillTaperList(record);
  // Has to follow the filling of the feed set list, because the rates shown are those of the
  // selected set.
  ShowFeedRates();
}

// The list runs from 50 to 99 and ends with "off". A stored percentage below 50 moves the start
// down to itself, so that it has an item: 30 gives the items 30 to 99 with index 0 selected, while
// 70 keeps the start at 50 and selects index 20.
void CBasicOptionsTabForm::FillTaperList(const CCNCConfig& record) {
  if (m_pTaperList == nullptr) return;
  m_pTaperList->clear();
  short percent = kTaperOff;
  short first = 50;
  if (record.GetUseCutoffElevation()) {
    percent = record.GetCutoffElevPcnt();
    if (percent <= 50) first = percent;
  }
  for (int n = first; n <= 99; ++n) AddComboItem(*m_pTaperList, mfc::FormatString("%2d", n).c_str(), static_cast<short>(n));
  AddComboItem(*m_pTaperList, "off", kTaperOff);
  // Subtracting the start turns a percentage into its position. With the cutoff unused, "off"
  // follows the 50 items from 50 to 99 at index 50, so kTaperOff has to equal 100 for this to
  // select it. The index cannot be negative, since the start is never above the percentage.
  const int index = percent - first;
  m_pTaperList->setCurrentIndex(index < m_pTaperList->count() ? index : -1);
}

// Shows the rates of the set selected in the list, not of the set stored in the record, so
// choosing a preset previews it before Apply. The edits open for typing only with the manual set.
void CBasicOptionsTabForm::ShowFeedRates() {
  short set = 0;
  float rates[CCNCConfig::FEEDS_PER_SET] = {32000.0f, 0.0f, 0.0f};
  bool editable = false;
  if (m_pFeedRateSetList != nullptr && GetComboSelectedData(*m_pFeedRateSetList, set) >= 0 &&
      Record().GetFeedRates(set, rates)) {
    editable = set == CCNCConfig::FEED_SET_MANUAL;
  } else {
    // Set again so that the display does not depend on what a failing GetFeedRates may have left
    // in the array.
    rates[0] = 32000.0f;
    rates[1] = rates[2] = 0.0f;
  }
  const UINT edits[] = {IDC_SLOWEST_FEED, IDC_FASTEST_FEED, IDC_TRIM_FEED};
  for (int i = 0; i < CCNCConfig::FEEDS_PER_SET; ++i) {
    SetDlgItemFloat(*this, edits[i], rates[i], kFloatFormat);
    forms::EnableControl(*this, edits[i], editable);
  }
}

// Stops at the first entry that cannot be used. It writes nothing to the record, so Apply can call
// it before any setter and give up with the record untouched.
bool CBasicOptionsTabForm::CheckEntries() {
  for (UINT id : {IDC_SHEET_LENGTH, IDC_SHEET_WIDTH, IDC_SHEET_TOP, IDC_TRIM_ANGLE, IDC_TRIM_OFFSET, IDC_TRIM_OFFSET_ROW,
                  IDC_SLOWEST_FEED, IDC_FASTEST_FEED, IDC_TRIM_FEED}) {
    if (!forms::ReadFloatEntry(*this, id)) return false;
  }
  return forms::ReadRoundedTenthsEntry(*this, IDC_TRIM_TOOL).has_value();
}

void CBasicOptionsTabForm::StoreToConfig(CCNCConfig& record) {
  // A float edit is stored only when it changed (see the header).
  const auto storeFloat = [&](UINT id, float stored, void (CCNCConfig::*set)(float)) {
    // An unedited text shows only four decimals, so writing it back would turn a stored 1.23456
    // into 1.2346.
    if (!forms::IsFloatEntryChanged(*this, id, stored, kFloatFormat)) return;
    if (const std::optional<double> value = forms::ReadNumber(*this, id)) (record.*set)(static_cast<float>(*value));
  };
  storeFloat(IDC_SHEET_LENGTH, record.GetSheetLength(), &CCNCConfig::SetSheetLength);
  storeFloat(IDC_SHEET_WIDTH, record.GetSheetWidth(), &CCNCConfig::SetSheetWidth);
  storeFloat(IDC_SHEET_TOP, record.GetSheetTop(), &CCNCConfig::SetSheetTop);
  storeFloat(IDC_TRIM_ANGLE, record.GetTrimToolAngle(), &CCNCConfig::SetTrimToolAngle);
  storeFloat(IDC_TRIM_OFFSET, record.GetTrimOffset(), &CCNCConfig::SetTrimOffset);
  storeFloat(IDC_TRIM_OFFSET_ROW, record.GetTrimOffsetRow(), &CCNCConfig::SetTrimOffsetRow);
  if (const std::optional<double> value = forms::ReadNumber(*this, IDC_TRIM_TOOL)) {
    // Scales millimetres back to the whole tenths of the record: 12.70 becomes 127. No change test
    // is needed, because the shown text still carries the full stored value.
    record.SetTrimHeadTenthsMM(static_cast<short>(RoundProduct(static_cast<float>(*value), 10.0f, 0.5f)));
  }
  StoreSelected(m_pStepList, record, &CCNCConfig::SetStepSpacingTenthsMM);
  StoreSelected(m_pRowList, record, &CCNCConfig::SetPathSpacingTenthsMM);
  StoreSelected(m_pContourToolList, record, &CCNCConfig::SetCutHeadTenthsMM);
  short set = 0;
  if (m_pFeedRateSetList != nullptr && GetComboSelectedData(*m_pFeedRateSetList, set) >= 0) record.SetFeedRateSet(set);
  StoreSelected(m_pPathDirectionList, record, &CCNCConfig::SetPassDirection);
  StoreSelected(m_pTrimStyleList, record, &CCNCConfig::SetTrimPassType);
  // The feed setters take a value only while "Manual Entry" is the set, so
  // typed rates land in the manual set, and only when it was just stored.
  float manual[CCNCConfig::FEEDS_PER_SET] = {};
  // The comparison is with the manual set even when a preset is selected. The edits then show the
  // preset's rates, which can differ from these, and it is the setters' refusal that keeps the
  // manual rates intact.
  record.GetFeedRates(CCNCConfig::FEED_SET_MANUAL, manual);
  storeFloat(IDC_SLOWEST_FEED, manual[CCNCConfig::FEED_SLOWEST], &CCNCConfig::SetSlowFeedRate);
  storeFloat(IDC_FASTEST_FEED, manual[CCNCConfig::FEED_FASTEST], &CCNCConfig::SetFastFeedRate);
  storeFloat(IDC_TRIM_FEED, manual[CCNCConfig::FEED_TRIM], &CCNCConfig::SetTrimFeedRate);
  if (m_pSmoothingList != nullptr && m_pSmoothingList->currentIndex() >= 0) {
    record.SetSmoothing(static_cast<short>(m_pSmoothingList->currentIndex()));
  }
  StoreTaper(record);
}

// Choosing "off" clears the flag and does not write the percentage. With nothing selected neither
// is touched, which agrees with IsTaperChanged calling that state unchanged.
void CBasicOptionsTabForm::StoreTaper(CCNCConfig& record) const {
  short value = 0;
  if (m_pTaperList == nullptr || GetComboSelectedData(*m_pTaperList, value) < 0) return;
  if (value == kTaperOff) {
    record.SetUseCutoffElevation(false);
  } else {
    record.SetUseCutoffElevation(true);
    record.SetCutoffElevPcnt(value);
  }
}

// Derived forms write their own settings first and then call this, so one save and one rebuild
// cover all of them. A failed save ends the method before the batch is rebuilt.
void CBasicOptionsTabForm::Apply(CCNCConfig& record) {
  if (!CheckEntries()) return;
  StoreToConfig(record);
  if (!record.Save()) {
    ShowMessageBox(this, forms::IDS_ERROR_UPDATING_SETTINGS, forms::IDS_DATABASE_ERROR, MB_ICONSTOP);
    return;
  }
  ShowFeedRates();
  CWaitCursor wait;
  forms::EnableControl(*this, IDC_APPLY, false);
  // Comes after the save because the batch is laid out anew with the settings just stored. If an
  // insert fails, the user is told, but the settings stay saved.
  RebuildBatch(controller_);
  if (controller_.LastInsertFailed()) {
    ShowMessageBox(this, forms::IDS_SHEET_SIZE_REBUILD_FAILED, forms::IDS_SETTINGS_WARNING, MB_ICONSTOP);
  }
}

// Compares control by control and stops at the first difference. Missing lists are skipped, so the
// same code serves every template.
bool CBasicOptionsTabForm::IsModified(CCNCConfig& record) {
  if (m_bLoading) return false;
  if (m_pSmoothingList != nullptr && m_pSmoothingList->currentIndex() >= 0 &&
      m_pSmoothingList->currentIndex() != record.GetSmoothing()) {
    return true;
  }
  if (m_pPathDirectionList != nullptr && IsComboSelectionChanged(*m_pPathDirectionList, record.GetPassDirection())) {
    return true;
  }
  const auto floatChanged = [&](UINT id, float stored) {
    return forms::IsFloatEntryChanged(*this, id, stored, kFloatFormat);
  };
  if (floatChanged(IDC_SHEET_LENGTH, record.GetSheetLength()) || floatChanged(IDC_SHEET_WIDTH, record.GetSheetWidth()) ||
      floatChanged(IDC_SHEET_TOP, record.GetSheetTop())) {
    return true;
  }
  if (floatChanged(IDC_SLOWEST_FEED, record.GetSlowFeedRate()) ||
      floatChanged(IDC_FASTEST_FEED, record.GetFastFeedRate()) ||
      floatChanged(IDC_TRIM_FEED, record.GetTrimFeedRate()) || floatChanged(IDC_TRIM_ANGLE, record.GetTrimToolAngle())) {
    return true;
  }
  // The factor 10 brings the text to the record's unit: 12.70 is held against 127 tenths.
  if (IsScaledTextChanged(GetText(*this, IDC_TRIM_TOOL).c_str(), record.GetTrimHeadTenthsMM(), 10.0)) return true;
  for (auto [list, stored] : {std::pair{m_pStepList, record.GetStepSpacingTenthsMM()},
                              std::pair{m_pContourToolList, record.GetCutHeadTenthsMM()},
                              std::pair{m_pRowList, record.GetPathSpacingTenthsMM()}}) {
    if (list != nullptr && IsComboSelectionChanged(*list, stored)) return true;
  }
  if (floatChanged(IDC_TRIM_OFFSET, record.GetTrimOffset()) ||
      floatChanged(IDC_TRIM_OFFSET_ROW, record.GetTrimOffsetRow())) {
    return true;
  }
  if (m_pFeedRateSetList != nullptr && IsComboSelectionChanged(*m_pFeedRateSetList, record.GetFeedRateSet())) {
    return true;
  }
  if (m_pTrimStyleList != nullptr && IsComboSelectionChanged(*m_pTrimStyleList, record.GetTrimPassType())) return true;
  return IsTaperChanged(record);
}

bool CBasicOptionsTabForm::IsTaperChanged(const CCNCConfig& record) const {
  short value = 0;
  if (m_pTaperList == nullptr || GetComboSelectedData(*m_pTaperList, value) < 0) return false;
  // With the cutoff unused, any percentage is a change. With 70 stored, both "off" and 71 are
  // changes and 70 is not.
  if (!record.GetUseCutoffElevation()) return value != kTaperOff;
  return value == kTaperOff || value != record.GetCutoffElevPcnt();
}

// Reloading replaces whatever the user had typed and not applied. Apply is disabled last, so
// nothing that happened to the button during the refill remains.
void CBasicOptionsTabForm::OnConfigurationChanged() {
  LoadFromConfig(Record());
  forms::EnableControl(*this, IDC_APPLY, false);
}

// Answers false without a question when the form matches the record; otherwise the user's answer
// decides.
bool CBasicOptionsTabForm::VetoBatchOperation() {
  if (m_bLoading || !IsModified(Record())) return false;
  return forms::AskVetoUnappliedEdits(*this);
}

void CBasicOptionsTabForm::OnApply() {
  if (IsModified(Record())) Apply(Record());
}

void CBasicOptionsTabForm::OnFieldChanged() { forms::EnableControl(*this, IDC_APPLY, IsModified(Record())); }

void CBasicOptionsTabForm::OnFeedRateSetChanged() {
  // The rates of the newly chosen set must be in the edits before OnFieldChanged compares them
  // with the record.
  ShowFeedRates();
  OnFieldChanged();
}

// ---- CPositiveOptionsTabForm ---------------------------------------------------------------

CPositiveOptionsTabForm::CPositiveOptionsTabForm(CBatchedSheetsController& controller)
    : CPositiveOptionsTabForm(IDD, controller) {}

CPositiveOptionsTabForm::CPositiveOptionsTabForm(UINT templateId, CBatchedSheetsController& controller)
    : CBasicOptionsTabForm(templateId, controller) {
  DoDataExchange();
}

void CPositiveOptionsTabForm::DoDataExchange() {
  CBasicOptionsTabForm::DoDataExchange();
  m_pBatchLayoutList = ListOf(IDC_BATCH_LAYOUT_LIST);
  m_pClipPositivesList = ListOf(IDC_CLIP_POSITIVES_LIST);
  m_pContourPlungeList = ListOf(IDC_CONTOUR_PLUNGE_LIST);
  m_pNormalizingList = ListOf(IDC_NORMALIZING_LIST);
}

// The layout list needs its own branch because it also switches the row fields on or off;
// everything else goes to the base form.
void CPositiveOptionsTabForm::OnControlNotify(UINT id, ControlNotification what) {
  if (id == IDC_BATCH_LAYOUT_LIST) {
    OnBatchLayoutChanged();
  } else {
    CBasicOptionsTabForm::OnControlNotify(id, what);
  }
}

void CPositiveOptionsTabForm::LoadFromConfig(CCNCConfig& record) {
  if (m_pBatchLayoutList != nullptr) {
    FillList(*m_pBatchLayoutList, {{forms::IDS_AUTO_SHEET_PACKING, 0}, {forms::IDS_FIXED_ROWS_WITH_PAIRS, 1}});
    // A stored value without an item is replaced in the record as well as in the list. The two
    // then agree, and the substitution does not look like an edit by the user. The plunge and
    // normalizing lists below do the same with 1 as their default.
    if (SelectComboItemByData(*m_pBatchLayoutList, record.GetBatchType()) < 0) {
      record.SetBatchType(0);  // in memory only
      m_pBatchLayoutList->setCurrentIndex(0);
    }
  }
  if (m_pContourPlungeList != nullptr) {
    FillList(*m_pContourPlungeList, {{forms::IDS_STRAIGHT_PLUNGE, 0}, {forms::IDS_PROGRESSIVE_Z_PLUNGE, 1}});
    if (SelectComboItemByData(*m_pContourPlungeList, record.GetContourPlunge()) < 0) {
      record.SetContourPlunge(1);
      m_pContourPlungeList->setCurrentIndex(1);
    }
  }
  if (m_pNormalizingList != nullptr) {
    FillList(*m_pNormalizingList, {{forms::IDS_NO_NORMALIZING, 0}, {forms::IDS_TO_SHEET_TOP, 1}});
    if (SelectComboItemByData(*m_pNormalizingList, record.GetContourNormalizing()) < 0) {
      record.SetContourNormalizing(1);
      m_pNormalizingList->setCurrentIndex(1);
    }
  }
  SetDlgItemFloat(*this, IDC_ROW_LENGTH, static_cast<float>(record.GetRowLength() * 0.1), kTenthsFormat);
  SetDlgItemShort(*this, IDC_PAIRS_PER_ROW, record.GetPairsPerRow(), "%d");
  SetCheck(*this, IDC_SINGLE_FILE, record.GetGCodesGenerated() == kContourAndTrimInOneFile ? 1 : 0);
  SetCheck(*this, IDC_GENERATE_PIM, record.GetGeneratePIM() ? 1 : 0);
  if (m_pClipPositivesList != nullptr) FillPercentCombo(*m_pClipPositivesList, record.GetPcntClipPositives());
  // Reads the selected layout, so it must come after the layout list has been filled and selected.
  EnableRowFields();
  CBasicOptionsTabForm::LoadFromConfig(record);
}

// Only layout 1, fixed rows with pairs, uses these two fields. When disabled they keep their text,
// and CheckEntries and Apply still read them.
void CPositiveOptionsTabForm::EnableRowFields() {
  short layout = 0;
  const bool rows = m_pBatchLayoutList != nullptr && GetComboSelectedData(*m_pBatchLayoutList, layout) >= 0 && layout == 1;
  forms::EnableControl(*this, IDC_ROW_LENGTH, rows);
  forms::EnableControl(*this, IDC_PAIRS_PER_ROW, rows);
}

void CPositiveOptionsTabForm::OnBatchLayoutChanged() {
  EnableRowFields();
  OnFieldChanged();
}

bool CPositiveOptionsTabForm::CheckEntries() {
  if (!forms::ReadRoundedTenthsEntry(*this, IDC_ROW_LENGTH)) return false;
  if (!forms::ReadShortEntry(*this, IDC_PAIRS_PER_ROW)) return false;
  return CBasicOptionsTabForm::CheckEntries();
}

void CPositiveOptionsTabForm::Apply(CCNCConfig& record) {
  // Checks the base form's entries too, before the first setter below. Left to the base Apply
  // alone, a bad sheet size would be noticed only after these settings had already changed the
  // record.
  if (!CheckEntries()) return;
  StoreSelected(m_pBatchLayoutList, record, &CCNCConfig::SetBatchType);
  StoreSelected(m_pContourPlungeList, record, &CCNCConfig::SetContourPlunge);
  StoreSelected(m_pNormalizingList, record, &CCNCConfig::SetContourNormalizing);
  record.SetPcntClipPositives(SelectedFraction(m_pClipPositivesList));
  if (const std::optional<double> rowLength = forms::ReadNumber(*this, IDC_ROW_LENGTH)) {
    // Stored as tenths in a short: 300.00 becomes 3000, and the type ends at 32767, or 3276.7 mm.
    record.SetRowLength(static_cast<short>(RoundProduct(static_cast<float>(*rowLength), 10.0f, 0.5f)));
  }
  if (const std::optional<long long> pairs = mfc::ParseInteger(GetText(*this, IDC_PAIRS_PER_ROW))) {
    record.SetPairsPerRow(static_cast<short>(*pairs));
  }
  record.SetGCodesGenerated(IsChecked(*this, IDC_SINGLE_FILE) ? kContourAndTrimInOneFile : 0);
  record.SetGeneratePIM(IsChecked(*this, IDC_GENERATE_PIM));
  // Must stay last: the base form saves the record, so a setter placed after this call would miss
  // the file and the rebuild.
  CBasicOptionsTabForm::Apply(record);
}

bool CPositiveOptionsTabForm::IsModified(CCNCConfig& record) {
  if (m_bLoading) return false;
  for (auto [list, stored] : {std::pair{m_pBatchLayoutList, record.GetBatchType()},
                              std::pair{m_pContourPlungeList, record.GetContourPlunge()},
                              std::pair{m_pNormalizingList, record.GetContourNormalizing()}}) {
    if (list != nullptr && IsComboSelectionChanged(*list, stored)) return true;
  }
  if (IsScaledTextChanged(GetText(*this, IDC_ROW_LENGTH).c_str(), record.GetRowLength(), 10.0)) return true;
  if (IsIntTextChanged(GetText(*this, IDC_PAIRS_PER_ROW).c_str(), record.GetPairsPerRow())) return true;
  if (IsPercentChanged(m_pClipPositivesList, record.GetPcntClipPositives())) return true;
  if (IsCheckStateChanged(IsChecked(*this, IDC_SINGLE_FILE), kContourAndTrimInOneFile, record.GetGCodesGenerated())) {
    return true;
  }
  if (IsChecked(*this, IDC_GENERATE_PIM) != record.GetGeneratePIM()) return true;
  return CBasicOptionsTabForm::IsModified(record);
}

// ---- CFullOptionsTabForm -------------------------------------------------------------------

CFullOptionsTabForm::CFullOptionsTabForm(CBatchedSheetsController& controller)
    : CPositiveOptionsTabForm(IDD, controller) {
  DoDataExchange();
}

void CFullOptionsTabForm::DoDataExchange() {
  CPositiveOptionsTabForm::DoDataExchange();
  m_pClipNegativesList = ListOf(IDC_CLIP_NEGATIVES_LIST);
}

void CFullOptionsTabForm::LoadFromConfig(CCNCConfig& record) {
  // The clip-negatives list works on the PcntClipHlCnt setting, and Apply and IsModified below use
  // the same one.
  if (m_pClipNegativesList != nullptr) FillPercentCombo(*m_pClipNegativesList, record.GetPcntClipHlCnt());
  CPositiveOptionsTabForm::LoadFromConfig(record);
}

void CFullOptionsTabForm::Apply(CCNCConfig& record) {
  if (!CheckEntries()) return;
  // The only setting this form adds. It is written before the call below, which leads through the
  // positive form to the save.
  record.SetPcntClipHlCnt(SelectedFraction(m_pClipNegativesList));
  CPositiveOptionsTabForm::Apply(record);
}

bool CFullOptionsTabForm::IsModified(CCNCConfig& record) {
  if (m_bLoading) return false;
  if (IsPercentChanged(m_pClipNegativesList, record.GetPcntClipHlCnt())) return true;
  return CPositiveOptionsTabForm::IsModified(record);
}
