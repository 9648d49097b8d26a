#pragma once
// The "Perimeters" page: the ortho types of the boundary-map database (their
// outline names, scale numbers and whether the size-10 outline of each runs
// clockwise, "CW", "CCW" or "err" when it cannot be built) under the scale
// list of the chosen type (X and Y factors per size). For the chosen type the page makes the trim programs of
// its whole size run: one placeholder left foot per size is packed onto
// sheets of the configured size, the sheets' programs are computed, and the
// trim programs are saved as "boundary_<type>_sheet_<sheet>.NC" in the
// boundary-map folder ("Save GCode", 32889) or shown in 3-D views of the main
// window ("Display GCode Path", 32823), from the right-click menu of the
// type list.
//
// Form 24016 (230 x 220 dialog units) built in code: the scale list (1089)
// across the top, 85 units high, the ortho-type list (1088) below it to the
// bottom; both report lists with single, always shown, full-row selection.
// Rows keep the table's records (lent, never freed) as their data.
//
// The page reads the scale-factor table it is given (the process-wide one by
// default); outlines are built by the engine's boundary, which reads the
// process-wide table. Nothing in the workstation makes the page; its creator
// owns it.

#include <QMenu>
#include <QTreeWidget>
#include <memory>

#include "controls/pannet/BaseTabFormView.h"
#include "engine/batch/BatchedSheets.h"
#include "mfc/MfcTypes.h"
#include "morvell/PointLists.h"
#include "morvell/ScaleFactorTable.h"

// True when the first point whose x differs from the first point's lies to
// its right (16-bit compare); false for an empty list or one without such a
// point.
bool IsTopCurveClockwise(const CShortPointList2d& points);

class CBoundaryMapForm : public CBaseTabFormView {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24016;
  static constexpr UINT IDC_OTYPE_LIST = 1088, IDC_SCALE_LIST = 1089;
  static constexpr UINT IDR_BOUNDARY_MAP_MENU = 161;
  static constexpr UINT ID_DISPLAY_GCODE_PATH = 32823, ID_SAVE_GCODE = 32889;
  // The size whose row the scale list shows and whose outline the Info
  // column tests.
  static constexpr short kShownSize = 10;
  // Height of the scale list in dialog units.
  static constexpr int kScaleListHeight = 85;

  explicit CBoundaryMapForm(CScaleFactorTable& table = CScaleFactorTable::GetRef());
  ~CBoundaryMapForm() override;

  // Hides the scroll bars, inserts the columns, fills the type list and
  // sizes the lists to the form.
  virtual void OnInitialUpdate();
  // The type list takes the width and the height below its top, the scale
  // list the width and the height above it; nothing moves.
  virtual void ResizeLists(int cx, int cy);

  void InsertColumns();
  // Every ortho type of the table with its Info; row 0 selected and its
  // scales shown. Without a valid boundary-map database: the message and
  // empty lists.
  void FillOTypeList();
  // The sizes of the type with their factors; the size-10 row selected and
  // scrolled into view.
  void FillScaleList(int oType);
  // The row of the first selected type (the row is the type); -1 for none.
  int GetSelectedOType() const;
  // Packs one placeholder left foot of the selected type per size onto the
  // layout and runs the G-code job over its sheets; false when no type is
  // chosen, a size fits no sheet (with its message) or the job did not end.
  bool BuildSizeRun(CBaseBatchedSheets& layout);

  // The right-click menu of the type list at a point of its viewport: only
  // over a row.
  void OnOTypeRightClick(QPoint point);
  // The commands.
  void OnSaveGCode();
  void OnDisplayGCodePath();

  QTreeWidget& GetOTypeList() const { return *oTypeList_; }
  QTreeWidget& GetScaleList() const { return *scaleList_; }
  // The two commands of the menu, named by their ids.
  QAction& GetCommandAction(UINT id) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Runs the sheet G-code job over the sheets under the progress dialog
  // (owned by the form); true when the dialog ended with IDOK.
  virtual bool RunGCodeJob(CBasePackedSheetArray& sheets);

 private:
  // A layout of the configured sheet size holding the size run, or null
  // when it could not be made.
  std::unique_ptr<CBaseBatchedSheets> MakeSizeRun();
  void OnOTypeCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

  CScaleFactorTable& table_;
  QTreeWidget* oTypeList_ = nullptr;
  QTreeWidget* scaleList_ = nullptr;
  QAction* displayAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  int shownScalesOf_ = -1;
};
