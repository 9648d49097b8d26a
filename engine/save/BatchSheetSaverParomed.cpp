/*
 * Saves one sheet in a fixed order: old file names are cleared, the output is checked, the path is
 * built and recorded, then the block is written, and a failed check or write ends it with false.
 */
#include "engine/save/BatchSheetSaverParomed.h"

#include "engine/batch/PackedSheet.h"
#include "engine/paromed/ParomedFileName.h"
#include "engine/save/SaveTexts.h"
#include "kabrin/FileHelpers.h"

CBatchSheetSaverParomed::CBatchSheetSaverParomed(const char* baseFolder) : CBatchSheetSaver(baseFolder) {}

bool CBatchSheetSaverParomed::SaveSheet(CBasePackedSheet& sheet, CString& errors) {
  sheet.ClearFileNames();
  if (!HasCompleteOutput(sheet, {CBasePackedSheet::PIM_PAROMED}, errors)) return false;
  CBlockTextArray& block = sheet.GetContourBlockAsWritten();
  CString folder = MakeSheetFolder(sheet, savetext::kParomedKind);
  if (block.GetSize() < 2) {  // no foot's header: nothing names the file
    AppendSaveError(errors, folder);
    return false;
  }
  CreateDirectoryPath(folder);  // a folder that cannot be made fails the file

  // Index 1 is the title line, after the format line at index 0.
  const CString file = folder + MakeParomedFileName(block.GetAt(1), sheet.GetTileCount());
  // Recorded before the write, so the name stays on the sheet even when the write fails.
  sheet.SetContourFileName(file);
  if (!block.SaveToFile(file.c_str())) {
    AppendSaveError(errors, file);
    return false;
  }
  return true;
}
