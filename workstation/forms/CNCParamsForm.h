#pragma once
// The "CNC Params" page: the machine geometry settings of the CNC
// configuration record (transport limits, Z limits, machine home to plate
// origin, plate origin to the fixed milling position, spacings between the
// fixed milling positions). Every value lives in its edit and in the record;
// each is shown with one decimal ("%3.1f"), the spacings (stored in tenths
// of a millimetre) as tenths / 10.
//
// Like the options form it keeps edits until "&Apply" (1033), which stores
// them, saves the record and rebuilds the batch; it vetoes batch operations
// while edits are unapplied and reloads when the configuration changes.
//
// Decisions of this form:
//  - An edit agrees with the record while it would store the same value: a
//    millimetre edit while it reads as the stored float or as the stored
//    float shown with one decimal, a spacing while it would store the same
//    tenths. So a freshly loaded form (the default Z limits 0.127 and 35.56
//    show as 0.1 and 35.6) is not modified and asks nothing, and Apply
//    stores only the edits that changed.
//  - Typed values are checked before anything is stored: an edit that holds
//    no number, or a spacing beyond 16 bits, is refused with a message and
//    nothing is stored (FormEntries.h).
//  - Spacings are stored as (short)(double(float(value)) x 10 + 0.5).
//
// The form registers with the batch controller from OnInitialUpdate until
// PostNcDestroy (or its destruction). Its creator owns it.

#include "controls/pannet/BaseTabFormView.h"
#include "engine/CNCConfig.h"
#include "engine/batch/BatchObservers.h"
#include "engine/batch/BatchedSheetsController.h"
#include "workstation/forms/FormControls.h"

class CCNCParamsForm : public CBaseTabFormView, public CBatchSheetObserver {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24018;
  static constexpr UINT IDC_APPLY = 1033;
  static constexpr UINT IDC_MAX_MACHINE_X = 1050, IDC_MAX_MACHINE_Y = 1054;
  static constexpr UINT IDC_MINIMUM_Z = 1046, IDC_MAXIMUM_Z = 1126;
  static constexpr UINT IDC_X_ZERO = 1034, IDC_Y_ZERO = 1035;
  static constexpr UINT IDC_X_OFFSET = 1049, IDC_Y_OFFSET = 1053;
  static constexpr UINT IDC_FIXED_SPACING = 1051, IDC_PAIR_BLOCK_SPACING = 1052;
  static constexpr const char* kFormat = "%3.1f";

  explicit CCNCParamsForm(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Leaves the controller's observers.
  ~CCNCParamsForm() override;

  // Loads the edits, disables Apply and joins the controller's observers.
  virtual void OnInitialUpdate();
  // Leaves the controller's observers (the creator deletes the form).
  virtual void PostNcDestroy();

  // Shows the ten settings of the process-wide record.
  void LoadFromConfig();
  // True when some edit would store another value than the record holds.
  bool IsModified();
  // Any edit changed: Apply is enabled exactly while the form is modified.
  void OnFieldChanged();
  // Apply: nothing unless modified; else checks, stores the changed edits,
  // saves and rebuilds the batch.
  void OnApply();

  void OnConfigurationChanged() override;
  bool VetoBatchOperation() override;

  CBatchedSheetsController& GetController() const { return controller_; }

 private:
  // The settings of the millimetre edits, in the form's order.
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

  CBatchedSheetsController& controller_;
  bool observing_ = false;
};
