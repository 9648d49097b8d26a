// The batch tree's commands that run the G-code job: Save Batch (the job
// over every sheet under the progress dialog, then the saver writes the
// sheet folders and locks the batch) and the two Visualize commands (the
// same job without saving, its programs shown in 3-D views of the main
// window; a saved sheet is shown from its files).
//
// A job that ends without being done shows nothing of its results: a
// cancelled job ends silently, a job whose work failed shows its error text.

#include <memory>

#include "engine/CNCConfig.h"
#include "engine/GCodeLineWriter.h"
#include "engine/jobs/SheetGCodeJob.h"
#include "engine/save/BatchSheetSaverNC.h"
#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"
#include "mfcgui/StringTable.h"
#include "output/gcodepoints/GCodeFile.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeStrings.h"
#include "workstation/batchtree/FrameViews.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/ProgressDlg.h"
#include "workstation/ui/ShowMessageBox.h"

using namespace batchtree;

namespace {

// Saved programs are read at the scale of the unsaved blocks: the files hold
// the blocks' text as it was written, so both pictures have one size.
constexpr float kSavedProgramScale = 1.0f;

// The message text followed by the collected lines, when there are any.
CString WithLines(CString text, const CString& lines) {
  if (!lines.empty()) text += "\n\n" + lines;
  return text;
}

}  // namespace

void CWorkOrderView::RegisterGCodeCommands() {
  OnCommand(ID_SAVE_BATCH, [this] { OnSaveBatch(); });
  OnUpdateCommandUI(ID_SAVE_BATCH, [this](CCmdUI* item) { item->Enable(HasSheets() && !controller_.IsLocked()); });
  OnCommand(ID_VISUALIZE_BATCH_GCODE, [this] { OnVisualizeBatchGCode(); });
  OnUpdateCommandUI(ID_VISUALIZE_BATCH_GCODE, [](CCmdUI* item) { item->Enable(true); });
  OnCommand(ID_VISUALIZE_SHEET_GCODE, [this] { OnVisualizeSheetGCode(); });
  OnUpdateCommandUI(ID_VISUALIZE_SHEET_GCODE, [this](CCmdUI* item) { item->Enable(HasSheets()); });
}

bool CWorkOrderView::ConfirmGCodeSettings(CGCodeProcessor& job) {
  CString report;
  if (job.VerifySettings(report)) return true;
  return ShowMessageBox(this, mfc::FormatString(kTextSuspiciousSettings, report.c_str()), IDS_ATTENTION,
                        MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CWorkOrderView::RunProgressTask(CProgressTask& task) {
  CProgressDlg dialog(&task, this);
  if (dialog.DoModal() == static_cast<int>(IDOK)) return true;
  // A cancelled job has no error text; a failed one says why it failed.
  const CString error = task.GetErrorText();
  if (!error.empty()) ShowMessageBox(this, error, IDS_ERROR, MB_OK | MB_ICONERROR);
  return false;
}

void CWorkOrderView::OnSaveBatch() {
  if (!HasSheets()) return;
  if (controller_.AnyObserverVetoes()) return;
  CBasePackedSheetArray sheets(false);
  controller_.GetSheets(sheets);
  if (!CreateGCodeForSheets(sheets)) return;
  CString errors;
  if (SaveSheets(controller_, errors)) {
    const CString saved = mfc::FormatString(kTextBatchSaved, static_cast<int>(controller_.GetBatchNumber()));
    // What the saver noted on the way (a list it could not write, a
    // program already in inches) follows the message.
    ShowMessageBox(this, WithLines(saved, errors), IDS_SUCCESS, MB_OK | MB_ICONINFORMATION);
  } else {
    ShowMessageBox(this, WithLines(CStringTable::Load(IDS_ARCHIVE_ERROR), errors), IDS_ERROR, MB_OK | MB_ICONERROR);
  }
  UpdateStatusHeader();
  RebuildTree();
}

bool CWorkOrderView::CreateGCodeForSheets(CBasePackedSheetArray& sheets) {
  auto task = std::make_unique<CMultiSheetGCodeTask>(&sheets);
  if (!ConfirmGCodeSettings(*task)) return false;
  if (CCNCConfig::GetReference().GetGeneratePIM()) task->SetPostProcessor(std::make_unique<CGCodeToPIMPostProcessor>());
  return RunProgressTask(*task);
}

bool CWorkOrderView::SaveSheets(CBatchedSheetsController& controller, CString& errors) {
  const CWaitCursor wait;
  const CString folder = CCNCConfig::GetConfigFolder();
  std::unique_ptr<CBatchSheetSaver> saver;
  if (CCNCConfig::GetReference().GetGeneratePIM()) {
    saver = std::make_unique<CBatchSheetSaverPIM>(folder.c_str());
  } else {
    saver = std::make_unique<CBatchSheetSaverNC>(folder.c_str());
  }
  return saver->SaveBatch(controller, errors);
}

void CWorkOrderView::OnVisualizeBatchGCode() {
  CBasePackedSheetArray& sheets = controller_.GetSheetArray();
  if (sheets.GetSize() == 0) {
    ShowMessageBox(this, IDS_NO_SHEETS_IN_BATCH, IDS_NO_SHEETS, MB_OK | MB_ICONERROR);
    return;
  }
  if (controller_.AnyObserverVetoes()) return;
  if (controller_.IsLocked()) {
    // A saved batch shows its files: running the job again would drop the
    // sheets' file names while the batch stays locked.
    for (int i = 0; i < sheets.GetSize(); ++i) ShowSavedSheet(*sheets.GetAt(i));
    return;
  }
  const CString question = mfc::FormatString(kTextProcessBatch, static_cast<long>(controller_.GetBatchNumber()),
                                             static_cast<int>(sheets.GetSize()), sheets.GetTotalTileCount());
  if (ShowMessageBox(this, question, IDS_CONFIRM, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  {
    CMultiSheetGCodeTask task(&sheets);
    if (!RunProgressTask(task)) return;
  }
  const CWaitCursor wait;
  CFrameViews* frame = CFrameViews::Get();
  if (frame == nullptr) return;
  for (int i = 0; i < sheets.GetSize(); ++i) frame->ShowSheetGCode(sheets.GetAt(i));
}

void CWorkOrderView::OnVisualizeSheetGCode() {
  HTREEITEM item = tree_->GetSelectedItem();
  if (item == nullptr || item == tree_->GetRootItem()) {
    OnVisualizeBatchGCode();
    return;
  }
  CBatchSheetGCodeProcessor job;
  if (!ConfirmGCodeSettings(job)) return;
  if (controller_.AnyObserverVetoes()) return;
  CBasePackedSheet* sheet = SheetOfNode(item);
  if (sheet == nullptr) return;
  if (controller_.IsLocked()) {
    ShowSavedSheet(*sheet);
    return;
  }
  job.SetCurrentSheet(sheet);
  if (!RunProgressTask(job) || !job.IsDone()) return;
  if (CFrameViews* frame = CFrameViews::Get()) frame->ShowSheetGCode(sheet);
}

void CWorkOrderView::ShowSavedSheet(CBasePackedSheet& sheet) {
  const CWaitCursor wait;
  auto points = std::make_unique<CSmartPOINT3DList>();
  // Each file that can be read as a program; one that cannot, or that is
  // no regular file of a program's size, is left out as a missing one is.
  for (const CString& name : {sheet.GetContourFileName(), sheet.GetTrimFileName()}) {
    if (!name.empty()) ReadGCodeFilePoints(*points, kabrin::MapPath(name), kSavedProgramScale);
  }
  const CString title = mfc::FormatString(kTextSavedSheetTitle, static_cast<int>(sheet.GetBatchNumber()),
                                          static_cast<unsigned long>(sheet.GetSheetId()));
  if (CFrameViews* frame = CFrameViews::Get()) frame->OpenPathView(std::move(points), title);
}
