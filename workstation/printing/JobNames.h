#pragma once
// The names of print jobs. A job's name is its document's title and, on the
// PDF-file printer, the first part of its file's name (that printer makes
// any name a safe file name of its folder, mfcgui/PdfFilePrinter.h), so a
// lab tells its printouts apart:
//   the labels of a sheet   "Labels BATCH 12 SHEET 3" (a heel-counter sheet
//                           "Labels BATCH 12 SHEET 3 HC")
//   the labels of a batch   "Labels BATCH 12"
//   a sheet's layout        "Sheet Layout BATCH 12 SHEET 3"
//   the test page           "Test Print"
// The manifest report is named by its own title ("CNC  SHEET 3 BATCH 12",
// ManifestReport.h).

#include "mfc/MfcTypes.h"

class CBasePackedSheet;

inline constexpr const char* kLabelsJob = "Labels";
inline constexpr const char* kSheetLayoutJob = "Sheet Layout";
inline constexpr const char* kTestPrintJob = "Test Print";

// The job followed by the sheet's title, without blanks at its end.
CString SheetJobName(const char* job, const CBasePackedSheet& sheet);
// The job followed by "BATCH" and the batch's number.
CString BatchJobName(const char* job, int batchNumber);
