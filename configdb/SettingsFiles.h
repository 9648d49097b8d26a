#pragma once
// The settings files of a configuration folder, keyed by a setting's name
// (50 bytes). Each keeps why its open failed (GetOpenError), 0 when open.

#include "recorddb/TextIndexedRecordFile.h"

// A settings file: "VazirIvi" or a caller's base name, ".dst"/".ist"; the
// index keeps the names in upper case. A folder made for it is owner-only.
class CApplicationConfigFile : public CTextIndexedRecordFile {
 public:
  static constexpr const char* kBaseName = "VazirIvi";
  static constexpr int kKeyLength = 50;

  CApplicationConfigFile(const char* folder, bool createFolder);
  CApplicationConfigFile(const char* folder, const char* baseName, bool createFolder);
  ~CApplicationConfigFile() override = default;

  short GetOpenError() const { return m_openError; }

 private:
  short m_openError = 0;
};

// The shape library "shapelib", ".dlb"/".ilb"; names kept as typed.
class CShapeLibraryRecordFile : public CTextIndexedRecordFile {
 public:
  CShapeLibraryRecordFile(const char* folder, bool createFolder);
  ~CShapeLibraryRecordFile() override = default;

  short GetOpenError() const { return m_openError; }

 private:
  short m_openError = 0;
};

// Why operations on the file cannot run: its kept error, its open error, or
// -1 for a file that is not open; 0 when it is open.
short SettingsFileError(const CTextIndexedRecordFile& file);
