// The batch tree's commands that show and print what the batch holds: sheet
// layout windows, labels, manifest reports and printed sheet layouts.

#include "engine/LabelStruct.h"
#include "mfc/StringFormat.h"
#include "mfcgui/StringTable.h"
#include "output/LabelPrintRun.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeStrings.h"
#include "workstation/batchtree/FrameViews.h"
#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/printing/JobNames.h"
#include "workstation/printing/ManifestReport.h"
#include "workstation/printing/Printouts.h"
#include "workstation/printing/SheetDraw.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/ShowMessageBox.h"

using namespace batchtree;

namespace {

// Appends the label record of every tile of the sheet, in tile order.
void AddSheetLabels(const CBasePackedSheet& sheet, CSmartLabelStructList& labels) {
  // The caller owns the list and may call this for several sheets in turn: records go on at the
  // tail, so the labels of earlier sheets stay in front.
  const CRectTilesList& tiles = sheet.GetTiles();
  // RetrieveNext moves pos on and its null return ends the loop, so a sheet without tiles adds
  // nothing. release() gives up the new record, which from then on is held by the list alone.
  POSITION pos = tiles.HeadPosition();
  while (const CBaseRectTile* tile = tiles.RetrieveNext(pos)) labels.AddAtTail(tile->CreateLabel().release());
}

}  // namespace

// Gives each command a handler and an update rule. Commands under "always" stay enabled and answer
// a wrong selection with a message, while those under "withSheets" follow the batch each time the
// actions are updated.
void CWorkOrderView::RegisterViewCommands() {
  const auto always = [](CCmdUI* item) { item->Enable(true); };
  const auto withSheets = [this](CCmdUI* item) { item->Enable(HasSheets()); };
  OnCommand(ID_SHOW_BATCH_LAYOUT, [this] { OnShowBatchLayout(); });
  OnUpdateCommandUI(ID_SHOW_BATCH_LAYOUT, withSheets);
  OnCommand(ID_VIEW_SHEET_LAYOUT, [this] { OnViewSheetLayout(); });
  OnUpdateCommandUI(ID_VIEW_SHEET_LAYOUT, always);
  OnCommand(ID_PRINT_BATCH_LABELS, [this] { OnPrintBatchLabels(); });
  OnUpdateCommandUI(ID_PRINT_BATCH_LABELS, withSheets);
  OnCommand(ID_PRINT_SHEET_LABELS, [this] { OnPrintSheetLabels(); });
  OnUpdateCommandUI(ID_PRINT_SHEET_LABELS, always);
  OnCommand(ID_PRINT_BATCH_REPORT, [this] { OnPrintBatchReport(); });
  OnUpdateCommandUI(ID_PRINT_BATCH_REPORT, withSheets);
  OnCommand(ID_PRINT_SHEET_REPORT, [this] { OnPrintSheetReport(); });
  OnUpdateCommandUI(ID_PRINT_SHEET_REPORT, always);
  OnCommand(ID_PRINT_SHEET_LAYOUT, [this] { OnPrintSheetLayout(); });
  OnUpdateCommandUI(ID_PRINT_SHEET_LAYOUT, withSheets);
}

// Returns null when the selection is not a sheet node, which includes the root, a "File Names"
// node, an item and no selection. The user has been told by then, so callers just return without a
// message of their own.
CBasePackedSheet* CWorkOrderView::GetSelectedSheet() {
  CBasePackedSheet* sheet = SheetOfNode(tree_->GetSelectedItem());
  if (sheet == nullptr) ShowMessageBox(this, IDS_SELECT_AN_ITEM, IDS_INVALID_REQUEST, MB_OK | MB_ICONERROR);
  return sheet;
}

// For batch 1 with six items this gives "Batch 1  Total Elements 6". The cast makes the number
// match %d, since variable arguments are not converted to fit the format.
CString CWorkOrderView::GetBatchTotals() const {
  return mfc::FormatString(kTextBatchTotals, static_cast<int>(controller_.GetBatchNumber()),
                           controller_.GetTotalItems());
}

// Any answer other than No counts as consent.
bool CWorkOrderView::AskToPrint(const CString& question, UINT captionId) {
  return ShowMessageBox(this, question, captionId, MB_YESNO | MB_ICONQUESTION) != IDNO;
}

void CWorkOrderView::OnShowBatchLayout() {
  // Built with false, the array holds the controller's own sheets without owning them. The sheet
  // views get these same pointers and go on using them after the array is gone.
  CBasePackedSheetArray sheets(false);
  controller_.GetSheets(sheets);
  // The menu rule disables the command on an empty batch, but ExecuteCommand can still bring
  // control here, so the case is answered again.
  if (sheets.GetSize() == 0) {
    ShowMessageBox(this, IDS_BATCH_EMPTY, IDS_INVALID_REQUEST, MB_OK | MB_ICONERROR);
    return;
  }
  CFrameViews* frame = CFrameViews::Get();
  // Without a main window there is nowhere to show a layout, and the command ends silently.
  if (frame == nullptr) return;
  for (int i = 0; i < sheets.GetSize(); ++i) frame->ShowSheetView(sheets.GetAt(i));
}

void CWorkOrderView::OnViewSheetLayout() {
  CBasePackedSheet* sheet = GetSelectedSheet();
  if (sheet == nullptr) return;
  if (CFrameViews* frame = CFrameViews::Get()) frame->ShowSheetView(sheet);
}

void CWorkOrderView::OnPrintBatchLabels() {
  if (!HasSheets()) return;
  // The totals are formatted first and then put into the question, giving "Print Labels for Batch
  // 1  Total Elements 6?".
  if (!AskToPrint(mfc::FormatString(kTextPrintLabelsFor, GetBatchTotals().c_str()), IDS_PRINT_LABELS)) return;
  // One list collects the labels of all sheets, so the batch goes to the printer as a single job
  // under a single name.
  CSmartLabelStructList labels(true);
  const CBasePackedSheetArray& sheets = controller_.GetSheetArray();
  for (int i = 0; i < sheets.GetSize(); ++i) AddSheetLabels(*sheets.GetAt(i), labels);
  PrintLabelList(labels, BatchJobName(kLabelsJob, static_cast<int>(controller_.GetBatchNumber())));
}

void CWorkOrderView::OnPrintSheetLabels() {
  CBasePackedSheet* sheet = GetSelectedSheet();
  if (sheet == nullptr) return;
  if (!AskToPrint(mfc::FormatString(kTextPrintLabelsFor, sheet->GetInfo().c_str()), IDS_PRINT_LABELS)) return;
  CSmartLabelStructList labels(true);
  AddSheetLabels(*sheet, labels);
  PrintLabelList(labels, SheetJobName(kLabelsJob, *sheet));
}

// Both label commands end here, after the question has been answered, so the wait cursor covers
// the printing and not the time the user takes to decide.
void CWorkOrderView::PrintLabelList(const CSmartLabelStructList& labels, const CString& jobName) {
  const CWaitCursor wait;
  CLabelPrintRun run;
  run.AddBarcodeLabels(labels);
  CLabelPrinter printer;
  if (!printer.PrintLabels(run, jobName.c_str())) {
    ShowMessageBox(this, printer.GetErrorText(), IDS_ERROR, MB_OK | MB_ICONERROR);
  }
}

void CWorkOrderView::OnPrintBatchReport() {
  if (!HasSheets()) return;
  if (!AskToPrint(mfc::FormatString(kTextPrintReportFor, GetBatchTotals().c_str()), IDS_PRINT_REPORT)) return;
  const CBasePackedSheetArray& sheets = controller_.GetSheetArray();
  const CPrintoutGroup printouts;  // reports written to files are told once
  // PrintManifest reports a failure itself and returns, so one sheet that cannot be printed does
  // not keep the following sheets from being tried.
  for (int i = 0; i < sheets.GetSize(); ++i) PrintManifest(*sheets.GetAt(i));
}

void CWorkOrderView::OnPrintSheetReport() {
  CBasePackedSheet* sheet = GetSelectedSheet();
  if (sheet == nullptr) return;
  if (!AskToPrint(mfc::FormatString(kTextPrintReportFor, sheet->GetInfo().c_str()), IDS_PRINT_REPORT)) return;
  PrintManifest(*sheet);
}

// Each call makes its own printer object and error text, so nothing carries over from one sheet of
// a batch to the next.
void CWorkOrderView::PrintManifest(CBasePackedSheet& sheet) {
  const CWaitCursor wait;
  CManifestReportPrinter report;
  CString error;
  if (!report.PrintSheetReport(sheet, error)) ShowMessageBox(this, error, IDS_ERROR, MB_OK | MB_ICONERROR);
}

// Unlike labels and reports, a layout prints without asking first. Its rule needs a batch with
// sheets, yet a sheet node must still be selected, hence the check for null.
void CWorkOrderView::OnPrintSheetLayout() {
  CBasePackedSheet* sheet = GetSelectedSheet();
  if (sheet == nullptr) return;
  const CWaitCursor wait;
  CPrinterSheetDraw layout(sheet);
  CString error;
  if (!layout.Print(error)) ShowMessageBox(this, error, IDS_ERROR, MB_OK | MB_ICONERROR);
}
