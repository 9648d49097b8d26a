#pragma once
// The batch tree view: the upper half of the workspace pane. It shows the
// current batch as a tree (batch, sheets, the output files of each sheet
// under "File Names", the sheet's items), a header with the batch caption,
// two check boxes choosing negative or positive contours, and the context
// menus of the batch commands; it is the source of sheet drags onto the
// main window.
//
// The view watches the batch controller: every batch or configuration
// notice rebuilds the tree (with its drawing suspended) and runs the
// commands' enabling rules. Tree items hold the sheets and tiles they show
// as their values, valid until the next rebuild.
//
// Commands are QActions of the view named by their ids (object name and
// command number, BatchCommands.h); a command runs through the view's
// command handlers (CCmdTarget), whose enabling rules run when a menu opens
// and on every batch notice.
//
// The form (template 101) is built in code: the picture 1085 (bitmap 221)
// at the top left, the caption header 1079 and the empty status line 1080
// beside it from x 32, below them the fillers 1083 and 1084 around the
// contour boxes 1162 and 1163, and the tree 1017 filling the rest. A caption
// too wide for the pane breaks into more lines, and the controls below the
// header move down to make room for them.

#include <QMenu>
#include <map>
#include <memory>

#include "controls/pannet/BaseTabFormView.h"
#include "controls/pannet/TextBitmapStatic.h"
#include "engine/batch/BatchObservers.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/LabelStruct.h"
#include "mfcgui/CmdTarget.h"
#include "mfcgui/Static.h"
#include "workstation/ui/ToggleStatics.h"
#include "workstation/ui/TreeCtrlRedraw.h"
#include "workstation/ui/TreeItemDrag.h"

class CGCodeProcessor;
class CProgressTask;

class CWorkOrderView : public CBaseTabFormView, public CCmdTarget, public CBatchSheetObserver {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 101;
  static constexpr UINT IDC_BATCH_TREE = 1017;
  static constexpr UINT IDC_HEADER = 1079;
  static constexpr UINT IDC_STATUS_HEADER = 1080;
  static constexpr UINT IDC_LEFT_FILLER = 1083;
  static constexpr UINT IDC_RIGHT_FILLER = 1084;
  static constexpr UINT IDC_PICTURE = 1085;
  static constexpr UINT IDC_NEGATIVE_BOX = 1162;
  static constexpr UINT IDC_POSITIVE_BOX = 1163;
  static constexpr UINT IDB_PICTURE = 221;
  // Tree depths of sheet and item nodes.
  static constexpr short kSheetLevel = 1;
  static constexpr short kTileLevel = 2;

  // A view of the controller's batch (the process-wide one by default).
  explicit CWorkOrderView(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Leaves the controller's observers.
  ~CWorkOrderView() override;

  // Makes the form a visible, bordered child of the parent with an empty
  // rectangle and the first pane id; true on success.
  virtual bool CreateView(QWidget* parent);
  // Sets the tree and the header up, joins the controller's observers and
  // lays the controls out.
  virtual void OnInitialUpdate();

  // ---- the view's own operations ---------------------------------------------------
  virtual void SetupTree();
  virtual void SetupHeader();
  virtual CString GetBatchCaption();
  // The status line stays empty.
  virtual void UpdateStatusHeader();
  virtual void LayoutControls(int cx, int cy);
  virtual void RebuildTree();
  virtual void InsertSheetNode(CTreeCtrl& tree, HTREEITEM parent, CBasePackedSheet* sheet, int image);
  virtual void AdjustContextMenu(QMenu& menu);
  virtual bool HasSheets();
  virtual void SetupContourBoxes();

  // ---- observer ------------------------------------------------------------------------
  void OnConfigurationChanged() override;
  void OnStatusChanged() override;
  void OnBatchChanged(CBatchObserver* sender) override;
  CBatchObserver* HitTest(CBatchObserver* sender, int x, int y) override;
  CBatchObserver* GetBatchView(CBatchObserver* sender) override;

  // ---- commands --------------------------------------------------------------------------
  // The action of a command; null for a command the view does not know.
  QAction* GetCommandAction(UINT id) const;
  // Runs the enabling rules of every command's action.
  void UpdateCommandActions();
  // Runs the rules of one menu's actions (as it opens).
  void UpdateMenu(QMenu& menu);
  // The context menu of a tree item by its depth and the batch's state
  // (0 for none); the menu is made from it with MakeContextMenu.
  UINT ChooseContextMenu(HTREEITEM item) const;
  std::unique_ptr<QMenu> MakeContextMenu(UINT menuId);
  // An update handler that no command uses: enabled while the batch can be
  // saved, checked while it is positive.
  void OnUpdateSavable(CCmdUI* item);
  // The text and image of the tree's root (the contour kind and the batch's
  // description).
  virtual CString GetRootText(int& image);
  // The foot item of the selected item node, still owned by its tile; null
  // for other nodes.
  CFootCustomerStruct* GetSelectedFootCustomer() const;

  // ---- the G-code road (BatchGCodeCommands.cpp) -------------------------------------
  // Runs the G-code job over the sheets under the progress dialog after the
  // settings check; true when the job ran to its end.
  virtual bool CreateGCodeForSheets(CBasePackedSheetArray& sheets);
  // Writes the batch's files with the saver the settings choose (it locks
  // and numbers the batch); the saver's lines are added to errors.
  virtual bool SaveSheets(CBatchedSheetsController& controller, CString& errors);

  CTreeCtrlRedraw& GetTree() { return *tree_; }
  CTextBitmapStatic& GetHeader() { return *header_; }
  CCheckedBoxStatic& GetNegativeBox() { return *negativeBox_; }
  CCheckedBoxStatic& GetPositiveBox() { return *positiveBox_; }
  CStatic& GetPicture() { return *picture_; }
  CTextBitmapStatic& GetStatusHeader() { return *statusHeader_; }
  CToggleTextBitmapStatic& GetRightFiller() { return *rightFiller_; }
  const CString& GetFileNamesCaption() const { return fileNamesCaption_; }
  CBatchedSheetsController& GetController() const { return controller_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // "Batch %d  Total Elements %d" of the batch.
  CString GetBatchTotals() const;
  // The caption of the sheets' file-names nodes from the next rebuild on.
  void SetFileNamesCaption(const CString& caption) { fileNamesCaption_ = caption; }

  // Runs the job under the progress dialog; true when it ended done. A job
  // that failed shows its error text; a cancelled one nothing.
  bool RunProgressTask(CProgressTask& task);

  // Commands of the batch (BatchCommands.cpp).
  void OnCloseBatch();
  void OnRemoveSelection();
  void OnCopyText();
  void OnOpenFolder();
  // Layouts and printing (BatchViewCommands.cpp).
  void OnShowBatchLayout();
  void OnViewSheetLayout();
  void OnPrintBatchLabels();
  void OnPrintSheetLabels();
  void OnPrintBatchReport();
  void OnPrintSheetReport();
  void OnPrintSheetLayout();
  // The G-code job (BatchGCodeCommands.cpp).
  void OnSaveBatch();
  void OnVisualizeBatchGCode();
  void OnVisualizeSheetGCode();

  // The contour boxes.
  void OnNegativeContours();
  void OnPositiveContours();

  // The right click on the tree at a screen point.
  void OnTreeRightClick(QPoint screenPoint);
  void OnBeginDrag(HTREEITEM item);
  // Ends a drag: over a drop target, a dragged sheet goes to it.
  void EndDrag(QPoint screenPoint, bool drop);

 private:
  void MakeControls();
  void RegisterCommands();
  void RegisterViewCommands();
  void RegisterGCodeCommands();
  // The job's settings check; suspicious settings are shown and the user
  // decides. False: the command stops.
  bool ConfirmGCodeSettings(CGCodeProcessor& job);
  // A saved sheet's contour and trim files as one path in a 3-D view.
  void ShowSavedSheet(CBasePackedSheet& sheet);
  // The sheet of the selected sheet node; otherwise "Select an item" is
  // shown and the answer is null.
  CBasePackedSheet* GetSelectedSheet();
  // The question about what is to be printed; false on No.
  bool AskToPrint(const CString& question, UINT captionId);
  // Labels on the label printer as the named job, a sheet's manifest on the
  // report printer; a failure shows the printer's text.
  void PrintLabelList(const CSmartLabelStructList& labels, const CString& jobName);
  void PrintManifest(CBasePackedSheet& sheet);
  void ChooseContourKind(bool positive);
  // The sheet of a sheet node, the tile of an item node; null otherwise.
  CBasePackedSheet* SheetOfNode(HTREEITEM item) const;
  CBaseRectTile* TileOfNode(HTREEITEM item) const;
  // Moves the status line down, below the caption, when the caption needs
  // more lines than the template's header holds at the width.
  void FitStatusHeaderBelowCaption(int cx);

  CBatchedSheetsController& controller_;
  CTreeCtrlRedraw* tree_ = nullptr;
  CTextBitmapStatic* header_ = nullptr;
  CTextBitmapStatic* statusHeader_ = nullptr;
  CToggleTextBitmapStatic* leftFiller_ = nullptr;
  CToggleTextBitmapStatic* rightFiller_ = nullptr;
  CCheckedBoxStatic* negativeBox_ = nullptr;
  CCheckedBoxStatic* positiveBox_ = nullptr;
  CStatic* picture_ = nullptr;
  std::map<UINT, QAction*> actions_;

  CTreeItemDrag drag_;
  bool inLayout_ = false;
  bool observing_ = false;
  CString fileNamesCaption_;
};
