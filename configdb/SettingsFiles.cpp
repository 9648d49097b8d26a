/*
 * Opens the settings and shape library files and keeps the reason when an open fails. The base
 * constructor does the opening; the error member is initialised after it and so captures that
 * result. Later callers get one code, where 0 means the file can be used.
 */
#include "configdb/SettingsFiles.h"

#include "recorddb/IsamErrors.h"

namespace {

// Why the open that just ran failed; 0 when the file is open.
short OpenError(const CBaseRecordFile& file) {
  if (file.IsCreated() != 0 && file.GetBaseFileNo() >= 0) return 0;
  if (file.GetOpenCode() != 0) return file.GetOpenCode();
  short error = IsamFileError();
  return error != 0 ? error : -1;
}

}  // namespace

CApplicationConfigFile::CApplicationConfigFile(const char* folder, bool createFolder)
    : CApplicationConfigFile(folder, kBaseName, createFolder) {}

CApplicationConfigFile::CApplicationConfigFile(const char* folder, const char* baseName, bool createFolder)
    : CTextIndexedRecordFile(kKeyLength, folder, baseName, ".dst", ".ist", createFolder, false),
      m_openError(OpenError(*this)) {}

CShapeLibraryRecordFile::CShapeLibraryRecordFile(const char* folder, bool createFolder)
    : CTextIndexedRecordFile(50, folder, "shapelib", ".dlb", ".ilb", createFolder, true),
      m_openError(OpenError(*this)) {}

// A kept operation error wins even on an open file. For a closed file the stored open error is
// used, and -1 stands in when there is none or the file is of another class.
short SettingsFileError(const CTextIndexedRecordFile& file) {
  if (file.GetErrorCode() != 0) return file.GetErrorCode();
  if (file.GetBaseFileNo() >= 0) return 0;
  short error = 0;
  if (const auto* settings = dynamic_cast<const CApplicationConfigFile*>(&file)) error = settings->GetOpenError();
  if (const auto* shapes = dynamic_cast<const CShapeLibraryRecordFile*>(&file)) error = shapes->GetOpenError();
  return error != 0 ? error : -1;
}
