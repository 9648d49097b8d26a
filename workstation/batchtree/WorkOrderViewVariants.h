#pragma once
// Two variants of the batch tree view that the workstation does not make.
//
// CFullWorkOrderView (template 24024): the caption is "Batch %d  Total
// Elements %d", followed by "   LOCKED" while the batch is saved; the
// picture takes the height of the two header lines; tool tips are on.
//
// CLimitedWorkOrderView (template 24022): in place of the contour-kind
// boxes it shows the output kind, "To GCode File" (1081) or "To Paromed
// File" (1082), beside the filler 1083. Clicking the box that is not
// checked (unless the batch is locked) checks it, stores the kind and saves
// it, renames the file-names node ("File Names" or "Paromed File Name") and
// rebuilds the tree. The caption names the format ("GCode Format" or
// "Paromed Format"), the tree's root reads "Total Sheets %d  %s" with the
// format. With Paromed output the view greys out Visualize Batch GCode and
// Visualize Sheet GCode in its menus (the other commands keep the base's
// rules: here "has sheets" also gates closing and printing the batch).
//
// With Paromed output Save Batch runs the text-matrix job over the batch's
// sheets under the progress dialog (no settings check) and writes them as
// ".mat" files below the configuration folder; with G-code output it is the
// base view's.
//
// Decision: the output kind is kept under a key of its own
// (CCNCConfig::GetOutputKind, "OUTPUTKIND"), never in the batch layout's
// setting, so choosing G-code output never changes the layout.

#include "workstation/batchtree/WorkOrderView.h"

class CFullWorkOrderView : public CWorkOrderView {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24024;

  explicit CFullWorkOrderView(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());

  void OnInitialUpdate() override;
  CString GetBatchCaption() override;
  void LayoutControls(int cx, int cy) override;
};

class CLimitedWorkOrderView : public CWorkOrderView {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24022;
  static constexpr UINT IDC_GCODE_BOX = 1081, IDC_PAROMED_BOX = 1082;

  explicit CLimitedWorkOrderView(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());

  void OnInitialUpdate() override;
  void SetupContourBoxes() override;
  CString GetBatchCaption() override;
  void LayoutControls(int cx, int cy) override;
  void AdjustContextMenu(QMenu& menu) override;

  // Paromed output: the text-matrix job over the sheets under the progress
  // dialog; true when it ran to its end.
  bool CreateGCodeForSheets(CBasePackedSheetArray& sheets) override;
  // Paromed output: the matrix saver on the configuration folder over the
  // batch; errors collects the failures.
  bool SaveSheets(CBatchedSheetsController& controller, CString& errors) override;

  bool IsParomedOutput() const;
  CCheckedBoxStatic& GetGCodeBox() { return *gcodeBox_; }
  CCheckedBoxStatic& GetParomedBox() { return *paromedBox_; }

 protected:
  CString GetRootText(int& image) override;

  // The box of the output kind that is not chosen was clicked.
  void ChooseOutput(bool paromed);

 private:
  CString FormatName() const;

  CCheckedBoxStatic* gcodeBox_ = nullptr;
  CCheckedBoxStatic* paromedBox_ = nullptr;
};
