/*
 * Holds the steps the savers share: locking and numbering a batch, walking its sheets, naming
 * folders and collecting error texts. SaveBatch hands each sheet to the subclass's SaveSheet,
 * which in the G-code and PIM savers asks HasCompleteOutput before writing. Errors are added to
 * the caller's text and not cleared here, so a caller who wants just this batch's errors starts
 * with an empty one.
 */
#include "engine/save/BatchSheetSaver.h"

#include <algorithm>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTexts.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/PackedSheet.h"
#include "engine/save/SaveTexts.h"
#include "kabrin/FileHelpers.h"
#include "mfc/StringFormat.h"

CBatchSheetSaver::CBatchSheetSaver(const char* baseFolder) : m_sRoot(baseFolder == nullptr ? "" : baseFolder) {
  // A separator before and after keeps the added folder name a path part of its own, whether or
  // not the base folder ended with one.
  EnsureBackslash(m_sRoot);
  m_sRoot += savetext::kLastSaved;
  EnsureBackslash(m_sRoot);
}

bool CBatchSheetSaver::SaveBatch(CBatchedSheetsController& controller, CString& errors) {
  controller.SetLocked(true);
  CCNCConfig::GetReference().IncrementNextBatchNum();

  CBasePackedSheetArray sheets(false);
  controller.GetSheets(sheets);
  if (sheets.GetSize() == 0) {
    AppendError(errors, batchtext::kBatchIsEmpty);
    return false;
  }
  bool allSaved = true;
  for (int i = 0; i < sheets.GetSize(); ++i) {
    if (!SaveSheet(*sheets.GetAt(i), errors)) allSaved = false;
  }
  return allSaved;
}

CString CBatchSheetSaver::MakeSheetFolder(const CBasePackedSheet& sheet, const char* kind) const {
  CString path = m_sRoot;
  EnsureBackslash(path);
  path += kind;
  EnsureBackslash(path);
  CString folder = mfc::FormatString(savetext::kSheetFolder, path.c_str(), static_cast<int>(sheet.GetBatchNumber()),
                                     static_cast<unsigned long>(sheet.GetSheetId()));
  EnsureBackslash(folder);
  return folder;
}

void CBatchSheetSaver::AppendSaveError(CString& errors, const CString& path) {
  errors += savetext::kErrorSavingFile;
  errors += " ";
  errors += path;
  errors += "\n";
}

void CBatchSheetSaver::AppendError(CString& errors, const CString& text) {
  errors += text;
  errors += "\n";
}

bool CBatchSheetSaver::HasCompleteOutput(const CBasePackedSheet& sheet, std::initializer_list<int16_t> states,
                                         CString& errors) {
  // Completeness alone is not enough: the matrix job also marks its sheets complete, with
  // PIM_PAROMED, and the state list is what keeps matrices out of a G-code file.
  if (sheet.IsProgramComplete() && std::find(states.begin(), states.end(), sheet.GetPIMState()) != states.end())
    return true;
  AppendError(errors, mfc::FormatString(savetext::kNotComputed, sheet.GetTitle().c_str()));
  return false;
}
