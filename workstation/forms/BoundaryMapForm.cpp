// The boundary-map page: ortho types, their scales and the trim programs of
// a type's size run.

#include "workstation/forms/BoundaryMapForm.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <cstdint>

#include "engine/CNCConfig.h"
#include "engine/FootCustomerStruct.h"
#include "engine/InsoleBoundaryCNC.h"
#include "engine/batch/PackedBatchedSheets.h"
#include "engine/batch/PackedSheet.h"
#include "engine/jobs/SheetGCodeJob.h"
#include "kabrin/FileHelpers.h"
#include "mfc/StringFormat.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "workstation/batchtree/FrameViews.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/ProgressDlg.h"
#include "workstation/ui/ShowMessageBox.h"

namespace {

constexpr int kFormWidth = 230, kFormHeight = 220;
constexpr const char* kPatternTooLarge = "The sheet could not accommodate the pattern. Process aborted";
constexpr const char* kErrorCaption = "error";
constexpr const char* kResultsHead = "Results:\n\n";
constexpr const char* kResultsCaption = "Boundary GCode";
constexpr const char* kNoMainWindow = "could not locate main window";
constexpr const char* kNoMainWindowCaption = "syserr";
constexpr const char* kSheetNotValid = "sheet was not valid";
// The folder must already end in a backslash, as nothing separates it from the name. With
// "c:\data\", type 2 and sheet 1 this gives "c:\data\boundary_2_sheet_1.NC".
constexpr const char* kFileNameFormat = "%sboundary_%d_sheet_%lu.NC";
// The further values of the boundary the Info column builds.
constexpr short kInfoSide = 0, kInfoSpacing = 2;

// The parent widget owns the list. With the custom context-menu policy a right click only emits a
// signal, so a list whose signal is not connected, as with the scale list, shows no menu.
QTreeWidget* MakeReportList(QWidget& parent, UINT id) {
  auto* list = new QTreeWidget(&parent);
  SetControlId(*list, id);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  list->setUniformRowHeights(true);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  // A stretched last section would override the width SetColumns gives the last column.
  list->header()->setStretchLastSection(false);
  list->header()->setSectionsMovable(false);
  return list;
}

void SetColumns(QTreeWidget& list, std::initializer_list<std::pair<const char*, int>> columns) {
  QStringList labels;
  for (const auto& column : columns) labels << QString::fromLatin1(column.first);
  list.setColumnCount(static_cast<int>(labels.size()));
  list.setHeaderLabels(labels);
  int index = 0;
  for (const auto& column : columns) {
    list.headerItem()->setTextAlignment(index, Qt::AlignLeft | Qt::AlignVCenter);
    list.setColumnWidth(index++, column.second);
  }
}

// The row's data: a record of the table, lent.
template <class T>
void SetRowRecord(QTreeWidgetItem& row, const T* record) {
  // The pointer is stored as a plain integer, so the row neither owns the record nor keeps it
  // alive: the table must outlive the rows. A null record is stored as 0.
  row.setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
}

QString Text(const CString& text) { return QString::fromLatin1(text.c_str()); }

}  // namespace

// Only the first sideways step counts. For x values 600, 600, 700 the second point is skipped and
// 600 < 700 gives true; for 600, 599, 700 the answer is false at 599 and the 700 is never looked
// at.
bool IsTopCurveClockwise(const CShortPointList2d& points) {
  if (points.GetCount() == 0) return false;
  const short first = points[0].x;
  for (int i = 1; i < points.GetCount(); ++i) {
    if (points[i].x != first) return first < points[i].x;
  }
  return false;
}

// The scale list is made first because the type list's position and height are worked out from its
// height. Both lists stay without columns and rows until OnInitialUpdate, which the creator has to
// call.
CBoundaryMapForm::CBoundaryMapForm(CScaleFactorTable& table) : CBaseTabFormView(IDD), table_(table) {
  forms::InstallFormStrings();
  const CDialogUnits units;
  resize(units.ToPixelsX(kFormWidth), units.ToPixelsY(kFormHeight));
  scaleList_ = MakeReportList(*this, IDC_SCALE_LIST);
  scaleList_->setGeometry(0, 0, width(), units.ToPixelsY(kScaleListHeight));
  oTypeList_ = MakeReportList(*this, IDC_OTYPE_LIST);
  oTypeList_->setGeometry(0, scaleList_->height(), width(), height() - scaleList_->height());
  connect(oTypeList_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { OnOTypeCurrentChanged(current, previous); });
  connect(oTypeList_, &QWidget::customContextMenuRequested, this, [this](QPoint point) { OnOTypeRightClick(point); });

  displayAction_ = new QAction(QStringLiteral("Display GCode Path"), this);
  displayAction_->setObjectName(QString::number(ID_DISPLAY_GCODE_PATH));
  connect(displayAction_, &QAction::triggered, this, [this] { OnDisplayGCodePath(); });
  saveAction_ = new QAction(QStringLiteral("Save GCode"), this);
  saveAction_->setObjectName(QString::number(ID_SAVE_GCODE));
  connect(saveAction_, &QAction::triggered, this, [this] { OnSaveGCode(); });
}

CBoundaryMapForm::~CBoundaryMapForm() = default;

// An id other than ID_SAVE_GCODE gives the display action, unknown ids included.
QAction& CBoundaryMapForm::GetCommandAction(UINT id) const {
  return id == ID_SAVE_GCODE ? *saveAction_ : *displayAction_;
}

// The columns get their widths from the list's size at this moment; the later ResizeLists changes
// the lists but not the column widths.
void CBoundaryMapForm::OnInitialUpdate() {
  for (QTreeWidget* list : {oTypeList_, scaleList_}) {
    list->setSelectionBehavior(QAbstractItemView::SelectRows);  // full-row selection from the start
  }
  InsertColumns();
  FillOTypeList();
  ResizeLists(width(), height());
}

void CBoundaryMapForm::resizeEvent(QResizeEvent* event) {
  CBaseTabFormView::resizeEvent(event);
  ResizeLists(event->size().width(), event->size().height());
}

void CBoundaryMapForm::ResizeLists(int cx, int cy) {
  // A resize can arrive before the lists exist. The type list is created last, so once it is set
  // the scale list is there too.
  if (oTypeList_ == nullptr) return;
  // The type list's top edge is the fixed split between the lists: with a top of 180 and a form
  // height of 500, the scale list gets 180 and the type list 320.
  const int top = oTypeList_->y();
  oTypeList_->resize(cx, cy - top);
  scaleList_->resize(cx, top);
}

void CBoundaryMapForm::InsertColumns() {
  // The list's client width (its window less the frame), known before the
  // list is first shown.
  const int w = oTypeList_->contentsRect().width() - 1;
  const int oType = static_cast<int>(w * 0.15);
  const int name = static_cast<int>(w * 0.30);
  SetColumns(*oTypeList_,
             {{"OType", oType}, {"Top", name}, {"Bottom", name}, {"Scale #", oType}, {"Info", static_cast<int>(w * 0.14)}});
  // These shares add up to the whole width and the casts round down, so the three columns fit: 400
  // pixels give 80, 160 and 160. The type list's width serves here because both lists are equally
  // wide.
  const int factor = static_cast<int>(w * 0.40);
  SetColumns(*scaleList_, {{"Size", static_cast<int>(w * 0.20)}, {"X Scale", factor}, {"Y Scale", factor}});
}

void CBoundaryMapForm::FillOTypeList() {
  // Selecting the first row below would otherwise emit currentItemChanged and fill the scale list
  // through the slot as well; with signals blocked, the explicit FillScaleList(0) is the single
  // fill.
  const QSignalBlocker quiet(oTypeList_);
  oTypeList_->clear();
  scaleList_->clear();
  // No row has the number -1, so the next chosen row is sure to fill the scale list.
  shownScalesOf_ = -1;
  if (!table_.UseDatabase()) {
    const CString text = forms::FillText(forms::LoadFormString(forms::IDS_NO_PERIMETER_DATABASE), {table_.GetDatabaseDirectory()});
    ShowMessageBox(text, forms::IDS_CONFIGURATION_ERROR, MB_ICONSTOP);
    return;
  }
  // A row is added for each type, even one without a lookup record, because GetSelectedOType takes
  // the row number as the type. Skipping a type would shift those after it.
  for (short n = 0; n < table_.GetMaxTypes(); ++n) {
    const BoundaryStringNameLookupStruct* lookup = table_.GetLookup(n);
    // "err" stays unless the boundary is built and reports the type asked for. The top curve is
    // dereferenced only after both tests have passed.
    CString info = "err";
    CInsoleBoundaryRepair boundary;
    if (boundary.CreateRepaired(n, kShownSize, kInfoSide, kInfoSpacing) && boundary.GetOType() == n) {
      info = IsTopCurveClockwise(*boundary.GetTopCurve()) ? "CW" : "CCW";
    }
    auto* row = new QTreeWidgetItem(oTypeList_);
    row->setText(0, QString::number(n));
    if (lookup != nullptr) {
      row->setText(1, Text(lookup->topName));
      row->setText(2, Text(lookup->bottomName));
      row->setText(3, QString::number(lookup->scaleNumber));
    }
    row->setText(4, Text(info));
    SetRowRecord(*row, lookup);
  }
  // A table without types leaves nothing selected and the scale list empty.
  if (oTypeList_->topLevelItemCount() == 0) return;
  oTypeList_->setCurrentItem(oTypeList_->topLevelItem(0));
  FillScaleList(0);
}

void CBoundaryMapForm::FillScaleList(int oType) {
  scaleList_->clear();
  shownScalesOf_ = oType;
  const short smallest = table_.GetSmallestSize();
  // The limit is exclusive: sizes from 5 with a limit of 18 give 13 rows, 5 to 17.
  for (short size = smallest; size < table_.GetSizeLimit(); ++size) {
    const Correction* factors = table_.Get(static_cast<short>(oType), size);
    auto* row = new QTreeWidgetItem(scaleList_);
    row->setText(0, QString::number(size));
    // A size without factors keeps its row with blank cells, so that a row's index stays its size
    // less the smallest size.
    if (factors != nullptr) {
      // Factors are fixed-point numbers with 16 fraction bits, where 65536 is 1.0; a stored 72090
      // shows as "1.100".
      row->setText(1, Text(mfc::FormatString("%01.3f", factors->xFactor / 65536.0)));
      row->setText(2, Text(mfc::FormatString("%01.3f", factors->yFactor / 65536.0)));
    }
    SetRowRecord(*row, factors);
  }
  // With a smallest size of 5 the size-10 row is number 5. If size 10 lies outside the table the
  // index is out of range, topLevelItem returns null and no row is chosen.
  if (QTreeWidgetItem* shown = scaleList_->topLevelItem(kShownSize - smallest)) {
    scaleList_->setCurrentItem(shown);
    scaleList_->scrollToItem(shown);
  }
}

void CBoundaryMapForm::OnOTypeCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/) {
  if (current == nullptr) return;
  const int row = oTypeList_->indexOfTopLevelItem(current);
  // The type already shown is not filled again, which keeps the scale list's rows and its scroll
  // position.
  if (row >= 0 && row != shownScalesOf_) FillScaleList(row);
}

int CBoundaryMapForm::GetSelectedOType() const {
  for (int row = 0; row < oTypeList_->topLevelItemCount(); ++row) {
    if (oTypeList_->topLevelItem(row)->isSelected()) return row;
  }
  return -1;
}

// The point is in viewport coordinates, below the header, so it is mapped through the viewport and
// not through the list itself.
void CBoundaryMapForm::OnOTypeRightClick(QPoint point) {
  if (oTypeList_->itemAt(point) == nullptr) return;
  QMenu menu(this);
  menu.setObjectName(QString::number(IDR_BOUNDARY_MAP_MENU));
  // The form owns the actions; adding them to this menu does not pass them on, so they survive
  // when the menu goes at the end of the method.
  menu.addAction(displayAction_);
  menu.addAction(saveAction_);
  menu.exec(oTypeList_->viewport()->mapToGlobal(point));
}

// Sizes are added in rising order and the first one that does not fit ends the run before the job
// starts. The layout then still holds the sizes already added, so a caller must not use it after
// false.
bool CBoundaryMapForm::BuildSizeRun(CBaseBatchedSheets& layout) {
  const int oType = GetSelectedOType();
  if (oType < 0) return false;
  // The limit is read again after every size.
  for (short size = table_.GetSmallestSize(); size < table_.GetSizeLimit(); ++size) {
    auto* item = new CFootCustomerStruct(nullptr, nullptr);
    item->MakePlaceholder(0, static_cast<short>(oType), size);
    if (!layout.AddItem(item)) {  // the layout owns the item from here on
      MessageBox(this, kPatternTooLarge, kErrorCaption, MB_ICONSTOP);
      return false;
    }
  }
  return RunGCodeJob(layout.GetSheetArray());
}

// Each command computes a run of its own and nothing is kept between them. On failure the partly
// filled layout is freed here, and the callers simply return on null.
std::unique_ptr<CBaseBatchedSheets> CBoundaryMapForm::MakeSizeRun() {
  const CCNCConfig& config = CCNCConfig::GetReference();
  auto layout = std::make_unique<CPackedBatchedSheets>(config.GetSheetWidthTenthsMM(), config.GetSheetLengthTenthsMM());
  if (!BuildSizeRun(*layout)) return nullptr;
  return layout;
}

void CBoundaryMapForm::OnSaveGCode() {
  std::unique_ptr<CBaseBatchedSheets> layout = MakeSizeRun();
  if (!layout) return;
  CString folder = CCNCConfig::GetReference().GetBMFolder();
  EnsureBackslash(folder);
  CString results = kResultsHead;
  // With no type chosen this would be -1, but MakeSizeRun has then already returned null.
  const short oType = static_cast<short>(GetSelectedOType());
  {
    CWaitCursor wait;
    CBasePackedSheetArray& sheets = layout->GetSheetArray();
    for (int i = 0; i < sheets.GetSize(); ++i) {
      CBasePackedSheet* sheet = sheets.GetAt(i);
      // A sheet without trim lines gets neither a file nor a line in the results; if no sheet has
      // any, the message holds just its heading.
      if (sheet == nullptr || sheet->GetTrimBlock().GetSize() == 0) continue;
      const CString path = mfc::FormatString(kFileNameFormat, folder.c_str(), static_cast<int>(oType),
                                             static_cast<unsigned long>(sheet->GetSheetId()));
      // A failed save is noted in the results and the loop goes on, so one unwritable file does
      // not hold back the other sheets.
      const bool saved = sheet->GetTrimBlock().SaveToFile(path.c_str());
      results += path + (saved ? " SUCCEEDED\n" : " FAILED\n");
    }
    MessageBox(this, results, kResultsCaption, MB_ICONINFORMATION);
  }
}

void CBoundaryMapForm::OnDisplayGCodePath() {
  std::unique_ptr<CBaseBatchedSheets> layout = MakeSizeRun();
  if (!layout) return;
  CFrameViews* views = CFrameViews::Get();
  // The main window is looked up after the run is computed, so the job has already run when this
  // message appears.
  if (views == nullptr) {
    MessageBox(this, kNoMainWindow, kNoMainWindowCaption, MB_ICONSTOP);
    return;
  }
  CWaitCursor wait;
  CBasePackedSheetArray& sheets = layout->GetSheetArray();
  for (int i = 0; i < sheets.GetSize(); ++i) {
    CBasePackedSheet* sheet = sheets.GetAt(i);
    // A null sheet ends the display, while OnSaveGCode passes over one. Sheets with an empty trim
    // block are shown too.
    if (sheet == nullptr) {
      MessageBox(this, kSheetNotValid, kErrorCaption, MB_ICONSTOP);
      break;
    }
    // The layout owns the sheet and is freed when this method returns, so the pointer is good only
    // until then.
    views->ShowSheetGCode(sheet);
  }
}

// The dialog works on the job, so the job is declared first and destroyed last. An answer other
// than IDOK, such as a cancel, makes the whole size run fail.
bool CBoundaryMapForm::RunGCodeJob(CBasePackedSheetArray& sheets) {
  CMultiSheetGCodeTask job(&sheets);
  CProgressDlg progress(&job, this);
  return progress.DoModal() == IDOK;
}
