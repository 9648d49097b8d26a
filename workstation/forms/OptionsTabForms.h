#pragma once
// The "Fab Options" page: the form on which the operator edits the job
// settings of the CNC configuration record (sheet size and thickness, feed
// rates, tools, path spacings, contour and trim styles, clip lengths, batch
// layout, output switches).
//
// Edits stay in the controls until "&Apply" (1033), which stores them in the
// record, saves it and rebuilds the batch. Apply is enabled exactly while
// some control differs from the record. While edits are unapplied the form
// vetoes batch operations unless the operator agrees to go on; whenever the
// configuration changes elsewhere it reloads, dropping unapplied edits.
//
// Three classes, each adding controls to its base: CBasicOptionsTabForm
// (template 24020), CPositiveOptionsTabForm (24023) and CFullOptionsTabForm
// (24014, the live page). Each override of LoadFromConfig, Apply and
// IsModified does its own controls first, then its base's.
//
// Decisions of this form:
//  - Typed values are checked before anything is stored: an edit that holds
//    no number, a tenths value or count beyond 16 bits is refused with a
//    message and nothing is stored (FormEntries.h).
//  - A float edit counts as unchanged while it reads as the stored value or
//    as the stored value shown in the form's format, and Apply stores only
//    float edits that changed, so a value stored with more decimals than
//    the form shows is neither a change nor rounded by an Apply.
//  - With no smoothing item selected the smoothing list counts as
//    unchanged, as the other lists do.
//
// The form registers with the batch controller from OnInitialUpdate until
// PostNcDestroy (or its destruction). Its creator owns it.

#include <QComboBox>

#include "controls/pannet/BaseTabFormView.h"
#include "engine/CNCConfig.h"
#include "engine/batch/BatchObservers.h"
#include "engine/batch/BatchedSheetsController.h"
#include "workstation/forms/FormControls.h"

class CBasicOptionsTabForm : public CBaseTabFormView, public CBatchSheetObserver {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24020;
  // Controls of every options form.
  static constexpr UINT IDC_APPLY = 1033;
  static constexpr UINT IDC_SHEET_LENGTH = 1032, IDC_SHEET_WIDTH = 1034, IDC_SHEET_TOP = 1056;
  static constexpr UINT IDC_SLOWEST_FEED = 1050, IDC_FASTEST_FEED = 1051, IDC_TRIM_FEED = 1055;
  static constexpr UINT IDC_TRIM_OFFSET = 1054, IDC_TRIM_OFFSET_ROW = 1057;
  static constexpr UINT IDC_TRIM_TOOL = 1072, IDC_TRIM_ANGLE = 1060;
  static constexpr UINT IDC_CONTOUR_TOOL_LIST = 1065, IDC_STEP_LIST = 1052, IDC_ROW_LIST = 1042;
  static constexpr UINT IDC_FEED_SET_LIST = 1066, IDC_PATH_DIRECTION_LIST = 1074, IDC_TRIM_STYLE_LIST = 1063;
  static constexpr UINT IDC_SMOOTHING_LIST = 1070, IDC_TAPER_LIST = 1071;
  // The taper list's item for "no cut-off elevation".
  static constexpr short kTaperOff = 100;

  // The basic form on its own template, watching the controller's batch
  // (the process-wide one by default).
  explicit CBasicOptionsTabForm(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Leaves the controller's observers.
  ~CBasicOptionsTabForm() override;

  // Loads the controls from the process-wide record (nothing counts as
  // changed meanwhile), disables Apply and joins the controller's
  // observers.
  virtual void OnInitialUpdate();
  // Leaves the controller's observers (the creator deletes the form).
  virtual void PostNcDestroy();

  // ---- the record ----------------------------------------------------------------------
  // Fills every control from the record.
  virtual void LoadFromConfig(CCNCConfig& record);
  // Stores the controls, saves the record and rebuilds the batch; a refused
  // entry or a failed save stops it with a message.
  virtual void Apply(CCNCConfig& record);
  // Copies the controls of the basic form into the record (no save).
  virtual void StoreToConfig(CCNCConfig& record);
  // True when some control differs from the record (never while loading).
  virtual bool IsModified(CCNCConfig& record);

  // ---- observer ------------------------------------------------------------------------
  void OnConfigurationChanged() override;
  bool VetoBatchOperation() override;

  // ---- notifications -------------------------------------------------------------------
  // Apply: when something differs from the record, Apply.
  void OnApply();
  // Any other change: Apply is enabled exactly while something differs.
  void OnFieldChanged();
  // The feed-rate set changed: its rates are shown, then as a field.
  void OnFeedRateSetChanged();
  // Shows the rates of the selected set ("%3.4f"), editable only for
  // "Manual Entry"; with no set, 32000, 0 and 0, disabled.
  void ShowFeedRates();

  bool IsLoading() const { return m_bLoading; }
  CBatchedSheetsController& GetController() const { return controller_; }

 protected:
  CBasicOptionsTabForm(UINT templateId, CBatchedSheetsController& controller);

  // Binds the lists of the form to their controls (each class its own,
  // after its base's).
  virtual void DoDataExchange();
  // A notification of a control; each class handles its own controls and
  // hands the rest to its base.
  virtual void OnControlNotify(UINT id, forms::ControlNotification what);
  // Whether every edit the form stores holds an acceptable value; the first
  // that does not is refused with its message. Each class checks its own
  // edits, then its base's.
  virtual bool CheckEntries();

  CCNCConfig& Record() const { return CCNCConfig::GetReference(); }
  QComboBox* ListOf(UINT id) const;

  QComboBox* m_pContourToolList = nullptr;
  QComboBox* m_pStepList = nullptr;
  QComboBox* m_pRowList = nullptr;
  QComboBox* m_pFeedRateSetList = nullptr;
  QComboBox* m_pPathDirectionList = nullptr;
  QComboBox* m_pTrimStyleList = nullptr;
  QComboBox* m_pSmoothingList = nullptr;
  QComboBox* m_pTaperList = nullptr;
  bool m_bLoading = false;

 private:
  void FillTaperList(const CCNCConfig& record);
  bool IsTaperChanged(const CCNCConfig& record) const;
  void StoreTaper(CCNCConfig& record) const;

  CBatchedSheetsController& controller_;
  bool observing_ = false;
};

class CPositiveOptionsTabForm : public CBasicOptionsTabForm {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24023;
  static constexpr UINT IDC_ROW_LENGTH = 1037, IDC_PAIRS_PER_ROW = 1038;
  static constexpr UINT IDC_BATCH_LAYOUT_LIST = 1067, IDC_CLIP_POSITIVES_LIST = 1073;
  static constexpr UINT IDC_CONTOUR_PLUNGE_LIST = 1064, IDC_NORMALIZING_LIST = 1068;
  static constexpr UINT IDC_SINGLE_FILE = 1164, IDC_GENERATE_PIM = 1165;
  // "GCODESGENERATED" while contour and trim go into one file.
  static constexpr short kContourAndTrimInOneFile = 3;

  explicit CPositiveOptionsTabForm(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());

  void LoadFromConfig(CCNCConfig& record) override;
  void Apply(CCNCConfig& record) override;
  bool IsModified(CCNCConfig& record) override;

  // The batch layout changed: the row fields follow it, then as a field.
  void OnBatchLayoutChanged();
  // The row size and pairs edits are enabled only for "Fixed Rows with
  // Pairs" (and disabled with no layout selected).
  void EnableRowFields();

 protected:
  CPositiveOptionsTabForm(UINT templateId, CBatchedSheetsController& controller);

  void DoDataExchange() override;
  void OnControlNotify(UINT id, forms::ControlNotification what) override;
  bool CheckEntries() override;

  QComboBox* m_pBatchLayoutList = nullptr;
  QComboBox* m_pClipPositivesList = nullptr;
  QComboBox* m_pContourPlungeList = nullptr;
  QComboBox* m_pNormalizingList = nullptr;
};

class CFullOptionsTabForm : public CPositiveOptionsTabForm {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24014;
  static constexpr UINT IDC_CLIP_NEGATIVES_LIST = 1076;

  explicit CFullOptionsTabForm(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());

  void LoadFromConfig(CCNCConfig& record) override;
  void Apply(CCNCConfig& record) override;
  bool IsModified(CCNCConfig& record) override;

 protected:
  void DoDataExchange() override;

  QComboBox* m_pClipNegativesList = nullptr;
};
