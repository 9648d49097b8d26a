#pragma once
// The settings form: the machine and trim settings of the CNC configuration
// record (zero offsets, Z limits, trim margin, clip fractions, material
// offset, heel sheet size, trim angle and tool, smoothing, trim pass style
// and trim resolution). It is the only editor of the heel sheet size, the
// material offset and the trim resolution.
//
// Like the other option forms it keeps edits until "&Apply" (1033), which
// stores them, saves the record and rebuilds the batch; it vetoes batch
// operations while edits are unapplied and reloads when the configuration
// changes.
//
// Shown values: the millimetre settings with "%3.4f"; the trim tool, the
// material offset and the cutter radius (all tenths of a millimetre) as
// tenths x 0.1 with "%3.1f". The trim tool and the material offset are
// stored as trunc(float(value) x 10), toward zero (5.55 becomes 55).
// The zero offsets are editable only while "Use Zero Offsets" is checked;
// unchecking it puts the stored offsets back.
//
// Decisions of this form:
//  - "Positive Overshoot" (1044) shows the cutter radius; an edit of it
//    counts as a change, but no setting takes a radius (the cutter list of
//    the options form is the cutter's only editor): Apply stores nothing
//    from it and shows the radius again.
//  - Typed values are checked before anything is stored: an edit that holds
//    no number, or tenths beyond 16 bits, is refused with a message and
//    nothing is stored (FormEntries.h).
//  - An edit agrees with the record while it would store the same value
//    (the float edits as the options forms decide, the two tenths edits by
//    their truncated tenths), and Apply stores only the edits that changed.
//  - With no smoothing item selected the smoothing list counts as
//    unchanged, as the trim pass list does; with no trim resolution
//    selected Apply stores 0.
//
// The form registers with the batch controller from OnInitialUpdate until
// PostNcDestroy (or its destruction). Its creator owns it.

#include <QComboBox>

#include "controls/pannet/BaseTabFormView.h"
#include "engine/CNCConfig.h"
#include "engine/batch/BatchObservers.h"
#include "engine/batch/BatchedSheetsController.h"

class CSettingsForm : public CBaseTabFormView, public CBatchSheetObserver {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24013;
  static constexpr UINT IDC_APPLY = 1033;
  static constexpr UINT IDC_TRIM_TOOL = 1072, IDC_TRIM_ANGLE = 1060;
  static constexpr UINT IDC_MAXIMUM_Z = 1036, IDC_MINIMUM_Z = 1046, IDC_TRIM_OFFSET = 1054;
  static constexpr UINT IDC_CLIP_POSITIVES = 1062, IDC_CLIP_HEEL_COUNTER = 1058;
  static constexpr UINT IDC_MATERIALS_OFFSET = 1068, IDC_POSITIVE_OVERSHOOT = 1044;
  static constexpr UINT IDC_X_ZERO = 1034, IDC_Y_ZERO = 1035, IDC_USE_ZERO_OFFSETS = 1110;
  static constexpr UINT IDC_HEEL_SHEET_LENGTH = 1037, IDC_HEEL_SHEET_WIDTH = 1038;
  static constexpr UINT IDC_SMOOTHING_LIST = 1070, IDC_TRIM_PASS_LIST = 1063, IDC_TRIM_RESOLUTION_LIST = 1045;

  explicit CSettingsForm(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Leaves the controller's observers.
  ~CSettingsForm() override;

  // Loads the controls, disables Apply, joins the controller's observers and
  // enables tool tips.
  virtual void OnInitialUpdate();
  // Leaves the controller's observers (the creator deletes the form).
  virtual void PostNcDestroy();
  // No control has a tool tip text.
  int HandleToolTip(NMTTDISPINFO* request, UINT controlId) override;

  // Fills every control from the process-wide record (nothing counts as
  // changed meanwhile).
  void LoadFromConfig();
  // The zero-offset edits follow the check box: unchecked, they show the
  // record's offsets again; they are enabled exactly while checked.
  void SyncZeroOffsetFields(bool checked, const CCNCConfig& record);
  // True when some control differs from the record.
  bool IsModified();
  // Any control changed: Apply is enabled exactly while the form is
  // modified.
  void OnFieldChanged();
  // Apply: nothing unless modified; else checks, stores, saves and rebuilds.
  void OnApply();

  void OnConfigurationChanged() override;
  bool VetoBatchOperation() override;

  bool IsLoading() const { return m_bLoading; }
  CBatchedSheetsController& GetController() const { return controller_; }

 protected:
  // Binds the three lists to their controls.
  virtual void DoDataExchange();

  QComboBox* m_pSmoothingList = nullptr;
  QComboBox* m_pTrimResolutionList = nullptr;
  QComboBox* m_pTrimPassList = nullptr;
  bool m_bLoading = false;

 private:
  // The millimetre edits of the form with their settings.
  struct FloatField {
    UINT id;
    float (CCNCConfig::*get)() const;
    void (CCNCConfig::*set)(float);
  };
  struct TenthsField {
    UINT id;
    short (CCNCConfig::*get)() const;
    void (CCNCConfig::*set)(short);
  };
  static const FloatField kFloatFields[];
  static const TenthsField kTenthsFields[];

  bool CheckEntries();
  void ShowCutterRadius(const CCNCConfig& record);

  CBatchedSheetsController& controller_;
  bool observing_ = false;
};
