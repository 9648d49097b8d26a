// The names of print jobs.

#include "workstation/printing/JobNames.h"

#include "engine/batch/PackedSheet.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"

// Puts the job before the sheet's title or the batch's number; trimming leaves the bare job,
// "Labels", when a title is empty.
CString SheetJobName(const char* job, const CBasePackedSheet& sheet) {
  return mfc::TrimRight(mfc::FormatString("%s %s", job, sheet.GetTitle().c_str()));
}

CString BatchJobName(const char* job, int batchNumber) { return mfc::FormatString("%s BATCH %d", job, batchNumber); }
