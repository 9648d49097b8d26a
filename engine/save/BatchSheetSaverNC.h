#pragma once
// The G-code saver: a sheet's programs as "Contour.NC" and "Trim.NC" (the
// trim file only when the trim block holds lines), or "ContourTrim.NC" alone
// when the job merged both programs (GCODESGENERATED 3), each in the
// sheet's "GCode" folder with its item list. With GCODESGENERATED 2 the
// contour block is empty and an empty "Contour.NC" is written. The paths
// written are kept as the sheet's contour and trim file names.
//
// The PIM saver converts the blocks of a sheet still in G-code form into PIM
// programs 000001 (contour), 000002 (trim) or 000003 (merged) once, then
// writes them the same way as "000001.PIM"...; saving again without a new
// job run writes the converted text without converting it twice.

#include "engine/save/BatchSheetSaver.h"

class CBatchSheetSaverNC : public CBatchSheetSaver {
 public:
  explicit CBatchSheetSaverNC(const char* baseFolder);

  bool SaveSheet(CBasePackedSheet& sheet, CString& errors) override;

  virtual CString GetContourFileTitle() const;
  virtual CString GetTrimFileTitle() const;
  virtual CString GetCombinedFileTitle() const;

 protected:
  // The program files and the item list of a complete sheet.
  bool WriteProgramFiles(CBasePackedSheet& sheet, CString& errors);
};

class CBatchSheetSaverPIM : public CBatchSheetSaverNC {
 public:
  explicit CBatchSheetSaverPIM(const char* baseFolder);

  bool SaveSheet(CBasePackedSheet& sheet, CString& errors) override;

  CString GetContourFileTitle() const override;
  CString GetTrimFileTitle() const override;
  CString GetCombinedFileTitle() const override;
};
