/*
 * Writes a sheet's text blocks as program files, with a PIM variant that first converts them. Both
 * SaveSheet methods clear the old names, check the sheet with HasCompleteOutput and end in
 * WriteProgramFiles, which takes the file titles from virtual methods and so serves both savers.
 * Files go out in the order contour or merged program, trim, item list, and the first failure ends
 * the sheet.
 */
#include "engine/save/BatchSheetSaverNC.h"

#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "engine/nctext/PimConversion.h"
#include "engine/save/ItemList.h"
#include "engine/save/SaveTexts.h"
#include "kabrin/FileHelpers.h"

namespace {

// GCODESGENERATED 3: contour and trim merged into one program.
constexpr short kCombinedPrograms = 3;

// Read anew at each call, so the setting must not change between the job and the save, or titles
// and blocks no longer match.
bool CombinedPrograms() { return CCNCConfig::GetReference().GetGCodesGenerated() == kCombinedPrograms; }

}  // namespace

// ---- CBatchSheetSaverNC ---------------------------------------------------------

CBatchSheetSaverNC::CBatchSheetSaverNC(const char* baseFolder) : CBatchSheetSaver(baseFolder) {}

CString CBatchSheetSaverNC::GetContourFileTitle() const { return savetext::kContourTitle; }
CString CBatchSheetSaverNC::GetTrimFileTitle() const { return savetext::kTrimTitle; }
CString CBatchSheetSaverNC::GetCombinedFileTitle() const { return savetext::kCombinedTitle; }

bool CBatchSheetSaverNC::SaveSheet(CBasePackedSheet& sheet, CString& errors) {
  // Cleared before the check, so a refused sheet does not keep the paths of an earlier save.
  sheet.ClearFileNames();
  if (!HasCompleteOutput(sheet, {CBasePackedSheet::PIM_GCODE}, errors)) return false;
  return WriteProgramFiles(sheet, errors);
}

bool CBatchSheetSaverNC::WriteProgramFiles(CBasePackedSheet& sheet, CString& errors) {
  sheet.ClearFileNames();
  CString folder = MakeSheetFolder(sheet, savetext::kGCodeKind);
  CreateDirectoryPath(folder);  // a folder that cannot be made fails the first file

  const CString contour = folder + (CombinedPrograms() ? GetCombinedFileTitle() : GetContourFileTitle());
  // Set before writing, so the name stays on the sheet even when the write fails.
  sheet.SetContourFileName(contour);
  if (!sheet.GetContourBlockAsWritten().SaveToFile(contour.c_str())) {
    AppendSaveError(errors, contour);
    return false;
  }
  CBlockTextArray& trimBlock = sheet.GetTrimBlockAsWritten();
  if (!CombinedPrograms() && !trimBlock.IsEmpty()) {
    const CString trim = folder + GetTrimFileTitle();
    sheet.SetTrimFileName(trim);
    if (!trimBlock.SaveToFile(trim.c_str())) {
      AppendSaveError(errors, trim);
      return false;
    }
  }
  return WriteItemList(sheet, folder, errors);
}

// ---- CBatchSheetSaverPIM --------------------------------------------------------

CBatchSheetSaverPIM::CBatchSheetSaverPIM(const char* baseFolder) : CBatchSheetSaverNC(baseFolder) {}

CString CBatchSheetSaverPIM::GetContourFileTitle() const {
  return CString(savetext::kPimContourProgram) + savetext::kPimExtension;
}
CString CBatchSheetSaverPIM::GetTrimFileTitle() const {
  return CString(savetext::kPimTrimProgram) + savetext::kPimExtension;
}
CString CBatchSheetSaverPIM::GetCombinedFileTitle() const {
  return CString(savetext::kPimCombinedProgram) + savetext::kPimExtension;
}

bool CBatchSheetSaverPIM::SaveSheet(CBasePackedSheet& sheet, CString& errors) {
  sheet.ClearFileNames();
  // PIM_CONVERTED is accepted too, so that a sheet can be saved again after its blocks were
  // converted.
  if (!HasCompleteOutput(sheet, {CBasePackedSheet::PIM_GCODE, CBasePackedSheet::PIM_CONVERTED}, errors)) return false;
  if (sheet.GetPIMState() == CBasePackedSheet::PIM_GCODE) {
    // A program already in inches is converted without unit change; its
    // note is kept but the sheet is still saved.
    CString contourNote, trimNote;
    if (CombinedPrograms()) {
      ConvertBlockToPIM(sheet.GetContourBlockAsWritten(), savetext::kPimCombinedProgram, contourNote);
    } else {
      ConvertBlockToPIM(sheet.GetContourBlockAsWritten(), savetext::kPimContourProgram, contourNote);
      ConvertBlockToPIM(sheet.GetTrimBlockAsWritten(), savetext::kPimTrimProgram, trimNote);
    }
    // Marked before any file is written: if the write then fails, a second try finds converted
    // blocks and goes straight to writing.
    sheet.SetPIMState(CBasePackedSheet::PIM_CONVERTED);
    // Notes go into errors although the sheet may still save, so success is told by the return
    // value and not by an empty text.
    if (!contourNote.empty()) AppendError(errors, contourNote);
    if (!trimNote.empty()) AppendError(errors, trimNote);
  }
  return WriteProgramFiles(sheet, errors);
}
