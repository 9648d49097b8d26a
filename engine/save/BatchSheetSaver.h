#pragma once
// The savers of a batch: after a job has turned every sheet into text, a
// saver writes each sheet into a folder of its own below
// "<configuration folder>LAST_SAVED\<kind>\Batch_<b>_Sheet_<n>\".
//
// SaveBatch locks the batch and advances the next batch number (stored at
// once) before anything is written, even for an empty batch; then it saves
// every sheet in order, a failed sheet not stopping the others, and answers
// true only when every sheet was saved. Files written before a failure stay.
//
// Decisions of the savers:
//  - A saver writes a sheet's blocks exactly as the job left them, never
//    text loaded from an earlier file of the same path.
//  - A sheet whose program is not complete (no job ran over it since its
//    last reset, or the job stopped inside it), or whose blocks hold the
//    other kind of output, is not written and fails.
//  - Every error text is appended to the caller's text, one per line.
//
// User-interface thread only, after the job has finished.

#include <cstdint>
#include <initializer_list>

#include "mfc/MfcTypes.h"

class CBasePackedSheet;
class CBatchedSheetsController;

class CBatchSheetSaver {
 public:
  virtual ~CBatchSheetSaver() = default;
  CBatchSheetSaver(const CBatchSheetSaver&) = delete;
  CBatchSheetSaver& operator=(const CBatchSheetSaver&) = delete;

  // Saves every sheet of the controller's batch; errors collects the texts
  // of every failure. False when the batch is empty or any sheet failed.
  bool SaveBatch(CBatchedSheetsController& controller, CString& errors);

  // The sheet's folder for the kind ("GCode", "Paromed"), ending with a
  // separator. Nothing is created.
  virtual CString MakeSheetFolder(const CBasePackedSheet& sheet, const char* kind) const;

  // Writes the sheet's files; true when its program (or matrix) file and,
  // for the program savers, its item list were written.
  virtual bool SaveSheet(CBasePackedSheet& sheet, CString& errors) = 0;

  // The root of saved batches: the base folder with "LAST_SAVED\".
  const CString& GetOutputRoot() const { return m_sRoot; }

 protected:
  explicit CBatchSheetSaver(const char* baseFolder);

  // Appends "Error Saving File <path>" and a line end.
  static void AppendSaveError(CString& errors, const CString& path);
  // Appends the text and a line end.
  static void AppendError(CString& errors, const CString& text);
  // True when the sheet holds a complete program whose blocks are in one of
  // the states (CBasePackedSheet::PimState) the saver writes; else the
  // reason is appended.
  static bool HasCompleteOutput(const CBasePackedSheet& sheet, std::initializer_list<int16_t> states,
                                CString& errors);

 private:
  CString m_sRoot;
};
