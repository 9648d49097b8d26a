// The full and the limited batch tree views.

#include "workstation/batchtree/WorkOrderViewVariants.h"

#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "engine/paromed/ParomedJob.h"
#include "engine/save/BatchSheetSaverParomed.h"
#include "mfc/StringFormat.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeStrings.h"
#include "workstation/ui/IconImageList.h"
#include "workstation/services/WaitCursor.h"

using namespace batchtree;

namespace {

// The blanks between the totals and what follows them.
constexpr const char* kCaptionGap = "  ";
// Equals the x at which the base layout starts the header, so the picture fills the column to its
// left without covering the caption.
constexpr int kPictureWidth = 32;
// The room added to a box's caption.
constexpr int kBoxPadding = 10;

}  // namespace

// ---- CFullWorkOrderView ------------------------------------------------------------------

CFullWorkOrderView::CFullWorkOrderView(CBatchedSheetsController& controller) : CWorkOrderView(controller) {}

void CFullWorkOrderView::OnInitialUpdate() {
  CWorkOrderView::OnInitialUpdate();
  EnableToolTips();
}

// Builds its text from the totals alone, for example "Batch 2  Total Elements 5", and adds the
// lock text after a gap while the batch is locked.
CString CFullWorkOrderView::GetBatchCaption() {
  CString caption = GetBatchTotals();
  if (GetController().IsLocked()) caption += kCaptionGap + CStringTable::Load(IDS_LOCKED);
  return caption;
}

void CFullWorkOrderView::LayoutControls(int cx, int cy) {
  // The base goes first, because a long caption moves the status line down and its final bottom
  // edge is needed for the picture. If that edge is at 52, the picture becomes 32 by 52.
  CWorkOrderView::LayoutControls(cx, cy);
  const CRect status = GetRectInParent(GetStatusHeader());
  MoveWindow(GetPicture(), CRect(0, 0, kPictureWidth, status.bottom));
}

// ---- CLimitedWorkOrderView ---------------------------------------------------------------

CLimitedWorkOrderView::CLimitedWorkOrderView(CBatchedSheetsController& controller) : CWorkOrderView(controller) {
  for (UINT id : {IDC_GCODE_BOX, IDC_PAROMED_BOX}) {
    auto* box = new CCheckedBoxStatic(this);  // a child of the form
    SetControlId(*box, id);
    // A static control reports clicks only with SS_NOTIFY; without it the commands bound below
    // would never run.
    box->ModifyStyle(0, SS_NOTIFY);
    box->SetDrawFormat(DT_LEFT | DT_SINGLELINE);
    (id == IDC_GCODE_BOX ? gcodeBox_ : paromedBox_) = box;
  }
  // The output kind takes the place of the contour kind.
  GetNegativeBox().hide();
  // Hidden but not removed: the base still lays these controls out, and LayoutControls reads the
  // negative box's place.
  GetPositiveBox().hide();
  GetRightFiller().hide();
  OnCommand(IDC_GCODE_BOX, [this] { ChooseOutput(false); });
  OnCommand(IDC_PAROMED_BOX, [this] { ChooseOutput(true); });
}

void CLimitedWorkOrderView::OnInitialUpdate() {
  CWorkOrderView::OnInitialUpdate();
  EnableToolTips();
}

// The output kind lives in the shared configuration and is read afresh each time, so the view
// keeps no copy that could fall out of step.
bool CLimitedWorkOrderView::IsParomedOutput() const {
  return CCNCConfig::GetReference().GetOutputKind() == CCNCConfig::OUTPUT_PAROMED;
}

CString CLimitedWorkOrderView::FormatName() const {
  return CStringTable::Load(IsParomedOutput() ? IDS_PAROMED_FORMAT : IDS_GCODE_FORMAT);
}

// Replaces the base's set-up of the contour boxes, which stay hidden here. The boxes take their
// state from one reading of the configuration, so exactly one of them is on.
void CLimitedWorkOrderView::SetupContourBoxes() {
  const QCursor cursor = LoadGroupCursor();
  gcodeBox_->SetCursorHandle(cursor);
  paromedBox_->SetCursorHandle(cursor);
  gcodeBox_->SetInfoString(kTextToGCodeFile);
  paromedBox_->SetInfoString(kTextToParomedFile);
  const bool paromed = IsParomedOutput();
  paromedBox_->SetOn(paromed);
  gcodeBox_->SetOn(!paromed);
  SetFileNamesCaption(CStringTable::Load(paromed ? IDS_PAROMED_FILE_NAME : IDS_FILE_NAMES));
}

CString CLimitedWorkOrderView::GetBatchCaption() {
  CString caption = GetBatchTotals() + kCaptionGap + FormatName();
  // The lock text follows the format name directly; the gap stands only between the totals and the
  // format.
  if (GetController().IsLocked()) caption += CStringTable::Load(IDS_LOCKED);
  return caption;
}

CString CLimitedWorkOrderView::GetRootText(int& image) {
  // The root has the negative image for both output kinds, since this view offers no choice of
  // contours.
  image = CIconImageList::GetReference().GetNegativeBatchImage();
  return mfc::FormatString(kTextTotalSheets, GetController().GetSheetCount(), FormatName().c_str());
}

void CLimitedWorkOrderView::LayoutControls(int cx, int cy) {
  CWorkOrderView::LayoutControls(cx, cy);
  // The boxes stand where the contour boxes stood, the filler 1083 before
  // them; the tree below is the base's.
  const CRect row = GetRectInParent(GetNegativeBox());
  CRect gcodeRoom, paromedRoom;
  gcodeBox_->GetBoxTextRect(gcodeRoom);
  paromedBox_->GetBoxTextRect(paromedRoom);
  // With the row at x 32 and a caption room of 120, the second box starts at 32 + 120 + 10 = 162.
  const int paromedLeft = row.left + gcodeRoom.Width() + kBoxPadding;
  MoveWindow(*gcodeBox_, CRect(row.left, row.top, paromedLeft, row.bottom));
  // The last box reaches to the pane's right edge but never gets narrower than its caption. From
  // 162 with a room of 200, a pane of 300 gives a right edge of 362.
  MoveWindow(*paromedBox_, CRect(paromedLeft, row.top, std::max(cx, paromedLeft + paromedRoom.Width()), row.bottom));
}

void CLimitedWorkOrderView::AdjustContextMenu(QMenu& menu) {
  // The base adjusts the menu first, so that the disabling below has the last word.
  CWorkOrderView::AdjustContextMenu(menu);
  if (!IsParomedOutput()) return;
  for (QAction* action : menu.actions()) {
    const UINT id = GetCommandId(*action);
    if (id == ID_VISUALIZE_BATCH_GCODE || id == ID_VISUALIZE_SHEET_GCODE) action->setEnabled(false);
  }
}

void CLimitedWorkOrderView::ChooseOutput(bool paromed) {
  CCheckedBoxStatic* clicked = paromed ? paromedBox_ : gcodeBox_;
  CCheckedBoxStatic* other = paromed ? gcodeBox_ : paromedBox_;
  // A click on the box already on, or on a locked batch, leaves boxes, configuration and tree as
  // they are.
  if (clicked->IsOn() || GetController().IsLocked()) return;
  clicked->SetOn(true);
  other->SetOn(false);
  // Has to come before the rebuild, since the root text and the header caption read the output
  // kind from the configuration.
  CCNCConfig::GetReference().SetOutputKind(paromed ? CCNCConfig::OUTPUT_PAROMED : CCNCConfig::OUTPUT_GCODE);
  SetFileNamesCaption(CStringTable::Load(paromed ? IDS_PAROMED_FILE_NAME : IDS_FILE_NAMES));
  RebuildTree();
}

bool CLimitedWorkOrderView::CreateGCodeForSheets(CBasePackedSheetArray& sheets) {
  if (!IsParomedOutput()) return CWorkOrderView::CreateGCodeForSheets(sheets);
  // The job works on the caller's array and lives only for this call, so RunProgressTask must be
  // done with it on return. The base's G-code settings check is not part of this road.
  CMultiSheetParomedTask job(&sheets);
  return RunProgressTask(job);
}

bool CLimitedWorkOrderView::SaveSheets(CBatchedSheetsController& controller, CString& errors) {
  if (!IsParomedOutput()) return CWorkOrderView::SaveSheets(controller, errors);
  // Shows the wait cursor until the function returns, so it covers the whole save.
  const CWaitCursor wait;
  CBatchSheetSaverParomed saver(CCNCConfig::GetConfigFolder().c_str());
  return saver.SaveBatch(controller, errors);
}
