#pragma once
// A record file: one ISAM data file and, when it has indexes, its index file,
// side by side under one base name. CBaseRecordFileImpl describes the pair
// and opens it (creating it when it is missing); CBaseRecordFile is the base
// of every concrete record file, whose Create describes its records.

#include <string>

#include "isam/Isam.h"
#include "mfc/MfcTypes.h"

using isam::DATOBJ;
using isam::ifil;
using isam::iidx;
using isam::iseg;

class CBaseRecordFileImpl {
 public:
  virtual ~CBaseRecordFileImpl();
  CBaseRecordFileImpl(const CBaseRecordFileImpl&) = delete;
  CBaseRecordFileImpl& operator=(const CBaseRecordFileImpl&) = delete;

  short GetErrorCode() const { return m_errorCode; }
  // What the last opening (CreateFileA) answered: 0, or why the pair is not
  // open (also a name too long for the library, found before it is asked).
  short GetOpenCode() const { return m_openCode; }
  // The data file number, -1 while the pair is not open; index k is this + k.
  short GetBaseFileNo() const { return m_fileNumber; }
  int WasNew() const { return m_wasNew == 1 ? 1 : 0; }
  bool IsVariableRecord() const { return m_variable; }
  // Record length as described (the fixed part of a variable-length file).
  unsigned short GetRecordLength() const { return m_description.recordLength; }
  long GetKeyLength(short k);
  // Closes the pair: 1 when the library closed it. The file number goes back
  // to -1, so that the object can never act on a file opened later.
  int CloseFiles();
  // Indexes in the stored file description, -1 on failure.
  short GetTotalIndices();
  std::string GetDODAString();
  std::string GetDODAMap();
  std::string GetDBNameString() const { return m_path; }
  std::string GetBaseName();
  std::string GetDataFileExt() { return m_dataExt; }
  std::string GetIndexFileExt() { return m_indexExt; }

 protected:
  CBaseRecordFileImpl();
  CBaseRecordFileImpl(const char* folder, const char* baseName, short openMode);

  // Opens the pair through its file description.
  short CreateFileA(iidx* const indexes, short numIndexes, short recordLength, unsigned short dataExtent,
                    unsigned short indexExtent, const char* dataExt, const char* indexExt, bool variable);
  // Opens the pair by the data file's name; a pair made now gets the schema.
  short CreateFileA(iidx* const indexes, short numIndexes, DATOBJ* const fields, short numFields, short recordLength,
                    unsigned short dataExtent, unsigned short indexExtent, const char* dataExt, const char* indexExt,
                    bool variable);
  short OpenIFIL(ifil* description, char* path, char* dataExt, char* indexExt, short mode);
  short OpenIFIL(ifil* description, DATOBJ* fields, char* path, char* dataExt, char* indexExt, short mode,
                 unsigned short numFields);
  long GetDODASize(short mode);

  ifil m_description{};
  char m_name[200] = {};
  std::string m_path;
  char m_dataExt[257] = {};
  char m_indexExt[257] = {};
  short m_fileNumber = -1;
  short m_errorCode = 0;
  short m_openCode = 0;
  short m_numIndexes = 0;
  short m_openMode = 129;
  bool m_variable = false;
  unsigned char m_wasNew = 0;

 private:
  void Describe(iidx* indexes, short numIndexes, short recordLength, unsigned short dataExtent,
                unsigned short indexExtent, const char* dataExt, const char* indexExt, bool variable);
  // Form 2 of the schema, read whole; empty on failure.
  std::string ReadSchema(short mode, long size);
};

class CBaseRecordFile : public CBaseRecordFileImpl {
 public:
  CBaseRecordFile(const char* folder, const char* baseName, bool createFolder);
  ~CBaseRecordFile() override = 0;

  // Describes the files and opens or creates them; non-zero on success.
  virtual int Create() = 0;
  virtual int IsCreated() const { return m_created; }
  virtual short GetNumKeys() const { return 0; }
  // The key bytes as text up to the first zero byte.
  virtual CString FormatKey(unsigned char* key, short keyNumber);

  long GetNumberOfRecords();
  void GetDODAStrings(CStringArray& out);

  static const char* const STANDARD_DATA_EXTENSION;
  static const char* const STANDARD_INDEX_EXTENSION;

 protected:
  CBaseRecordFile();
  void SetCreated(int created) { m_created = created; }

 private:
  int m_created = 0;
};

// Copies the data and index file of every given pair into one new
// time-stamped folder; true when every file was copied.
bool BackupRecordFiles(CBaseRecordFileImpl** files, int count);
// Exchanges the names of a pair's data and index file. Each rename is
// checked; when one fails, the finished ones are undone and false comes back.
// A pair that is open (here or in another process) is left alone: false.
bool SwapDataAndIndexFileNames(CBaseRecordFileImpl* file);
