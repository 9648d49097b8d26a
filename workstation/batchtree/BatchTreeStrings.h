#pragma once
// The texts of the batch tree and its commands, by their string-table ids.
// InstallBatchTreeStrings adds the table once for the program's lifetime;
// the view does it when it is made.

#include "mfcgui/Gdi.h"

namespace batchtree {

inline constexpr UINT IDS_REMOVE_SHEET = 142;      // "Remove selected Sheet from the Batch?"
inline constexpr UINT IDS_CONFIRM_REMOVAL = 143;   // "Confirm Removal"
inline constexpr UINT IDS_REMOVE_FOOT = 144;       // "Remove selected Foot from Sheet?"
inline constexpr UINT IDS_ERROR = 146;             // "Error"
inline constexpr UINT IDS_BATCH_TOTALS = 150;      // "Batch %d  Total Elements %d"
inline constexpr UINT IDS_SAVED_SHEET_TITLE = 152;  // "Batch %d  Sheet %lu"
inline constexpr UINT IDS_BATCH_SAVED = 153;       // "Batch %d saved to GCode file"
inline constexpr UINT IDS_SUCCESS = 154;           // "Success"
inline constexpr UINT IDS_PRINT_REPORT_FOR = 161;  // "Print manifest Report for %s?"
inline constexpr UINT IDS_PRINT_REPORT = 162;      // "Print Report"
inline constexpr UINT IDS_POSITIVE_CONTOURS = 158;  // "POSITIVE CONTOURS"
inline constexpr UINT IDS_NEGATIVE_CONTOURS = 160;  // "NEGATIVE CONTOURS"
inline constexpr UINT IDS_FILE_NAMES = 163;        // "File Names"
inline constexpr UINT IDS_LOCKED = 157;            // " LOCKED"
inline constexpr UINT IDS_PAROMED_FILE_NAME = 261;  // "Paromed File Name"
inline constexpr UINT IDS_TOTAL_SHEETS = 262;       // "Total Sheets %d  %s"
inline constexpr UINT IDS_GCODE_FORMAT = 61307;     // "GCode Format"
inline constexpr UINT IDS_PAROMED_FORMAT = 61308;   // "Paromed Format"
inline constexpr UINT IDS_SUSPICIOUS_SETTINGS = 213;
inline constexpr UINT IDS_PRECISE_TRIM = 217;       // "PRECISE TRIM"
inline constexpr UINT IDS_PROCESS_BATCH = 243;      // "Batch %ld ... Process the entire Batch now?"
inline constexpr UINT IDS_CONFIRM = 244;            // "Confirm"
inline constexpr UINT IDS_NO_SHEETS = 245;          // "No Sheets"
inline constexpr UINT IDS_NEGATIVE_BOX = 287;       // "Negative Contours"
inline constexpr UINT IDS_POSITIVE_BOX = 288;       // "Positive Contours"
inline constexpr UINT IDS_SYSTEM_ERROR = 61222;     // "System Error"
inline constexpr UINT IDS_INVALID_REQUEST = 61224;  // "Invalid Request"
inline constexpr UINT IDS_SELECT_AN_ITEM = 61236;   // "Select an item"
inline constexpr UINT IDS_ERROR_INSERTING_SHEET = 61238;
inline constexpr UINT IDS_ATTENTION = 61252;        // "Attention"
inline constexpr UINT IDS_NO_SHEETS_IN_BATCH = 61257;  // "No Sheets available in Batch"
inline constexpr UINT IDS_BATCH_EMPTY = 61262;      // "Batch is empty"
inline constexpr UINT IDS_PRINT_LABELS = 61263;      // "Print Labels"
inline constexpr UINT IDS_PRINT_LABELS_FOR = 61264;  // "Print Labels for %s?"
inline constexpr UINT IDS_ARCHIVE_ERROR = 61279;    // "Archive error has occurred ... Batch not saved"

// The formats among them, as the commands format them.
inline constexpr const char* kTextBatchTotals = "Batch %d  Total Elements %d";
inline constexpr const char* kTextSavedSheetTitle = "Batch %d  Sheet %lu";
inline constexpr const char* kTextPrintReportFor = "Print manifest Report for %s?";
inline constexpr const char* kTextProcessBatch =
    "Batch %ld\n\nSheets:  %d\nTotal Elements:  %d\n\nProcess the entire Batch now?";
inline constexpr const char* kTextPrintLabelsFor = "Print Labels for %s?";
inline constexpr const char* kTextBatchSaved = "Batch %d saved to GCode file";
inline constexpr const char* kTextSuspiciousSettings =
    "Attention ...  the following settings are suspicous\n\n%s\n\nContinue?";
inline constexpr const char* kTextTotalSheets = "Total Sheets %d  %s";
// The output-kind boxes of the limited batch tree.
inline constexpr const char* kTextToGCodeFile = "To GCode File";
inline constexpr const char* kTextToParomedFile = "To Paromed File";

void InstallBatchTreeStrings();

}  // namespace batchtree
