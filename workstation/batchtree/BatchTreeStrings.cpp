// The batch tree's string table.

#include "workstation/batchtree/BatchTreeStrings.h"

#include "mfcgui/StringTable.h"

namespace batchtree {

namespace {

// Pairs the batch tree's string-table ids with their texts and hands the table to the mfcgui
// string table, so that message boxes can be given an id in place of a text. Texts with
// placeholders come from the header's kText constants, which the commands also pass straight to
// FormatString, so both uses share one wording and one list of arguments.
constexpr StringTableEntry kStrings[] = {
    {IDS_REMOVE_SHEET, "Remove selected Sheet from the Batch?"},
    {IDS_CONFIRM_REMOVAL, "Confirm Removal"},
    {IDS_REMOVE_FOOT, "Remove selected Foot from Sheet?"},
    {IDS_ERROR, "Error"},
    {IDS_BATCH_TOTALS, kTextBatchTotals},
    {IDS_SAVED_SHEET_TITLE, kTextSavedSheetTitle},
    {IDS_BATCH_SAVED, kTextBatchSaved},
    {IDS_SUCCESS, "Success"},
    {IDS_PRINT_REPORT_FOR, kTextPrintReportFor},
    {IDS_PRINT_REPORT, "Print Report"},
    {IDS_POSITIVE_CONTOURS, "POSITIVE CONTOURS"},
    {IDS_NEGATIVE_CONTOURS, "NEGATIVE CONTOURS"},
    {IDS_FILE_NAMES, "File Names"},
    {IDS_LOCKED, " LOCKED"},
    {IDS_PAROMED_FILE_NAME, "Paromed File Name"},
    {IDS_TOTAL_SHEETS, kTextTotalSheets},
    {IDS_GCODE_FORMAT, "GCode Format"},
    {IDS_PAROMED_FORMAT, "Paromed Format"},
    {IDS_SUSPICIOUS_SETTINGS, kTextSuspiciousSettings},
    {IDS_PRECISE_TRIM, "PRECISE TRIM"},
    {IDS_PROCESS_BATCH, kTextProcessBatch},
    {IDS_CONFIRM, "Confirm"},
    {IDS_NO_SHEETS, "No Sheets"},
    {IDS_NEGATIVE_BOX, "Negative Contours"},
    {IDS_POSITIVE_BOX, "Positive Contours"},
    {IDS_SYSTEM_ERROR, "System Error"},
    {IDS_INVALID_REQUEST, "Invalid Request"},
    {IDS_SELECT_AN_ITEM, "Select an item"},
    {IDS_ERROR_INSERTING_SHEET, "Error inserting Sheet"},
    {IDS_ATTENTION, "Attention"},
    {IDS_NO_SHEETS_IN_BATCH, "No Sheets available in Batch"},
    {IDS_BATCH_EMPTY, "Batch is empty"},
    {IDS_PRINT_LABELS, "Print Labels"},
    {IDS_PRINT_LABELS_FOR, kTextPrintLabelsFor},
    {IDS_ARCHIVE_ERROR, "Archive error has occurred ... Batch not saved"},
};

}  // namespace

// The function-local static is constructed on the first call and just once, so a second view adds
// nothing. As a plain local it would be destroyed again at the closing brace.
void InstallBatchTreeStrings() { static const CStringTableRegistration registration(kStrings); }

}  // namespace batchtree
