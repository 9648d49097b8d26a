#pragma once
// The single-record configuration files of a folder: "MillConf", "DigConf"
// and "siteinfo". Each file holds one configuration record; the databases
// read its first record and write over it.

#include "recorddb/BaseRecordFile.h"

// A single-record file that keeps the code its open ended with.
class CConfigRecordFile : public CBaseRecordFile {
 public:
  ~CConfigRecordFile() override = default;
  // 0 when the pair is open, else why opening (or creating) it failed.
  short GetOpenError() const { return m_openError; }

 protected:
  CConfigRecordFile(const char* folder, const char* baseName, bool createFolder);
  // Opens the pair by name with the schema and keeps the outcome; non-zero
  // on success.
  int OpenWithSchema(iidx* index, short numIndexes, DATOBJ* fields, short numFields, short recordLength,
                     unsigned short dataExtent, unsigned short indexExtent, const char* indexExt);

 private:
  short m_openError = 0;
};

// "MillConf" ".cfg"/".cfi": 126-byte records indexed by MillType.
class CMillConfigFile : public CConfigRecordFile {
 public:
  CMillConfigFile(const char* folder, bool createFolder);
  ~CMillConfigFile() override = default;
  int Create() override;
  short GetNumKeys() const override { return 1; }
};

// "DigConf" ".cfg": 1280-byte records, no index.
class CDigitizerConfigFile : public CConfigRecordFile {
 public:
  CDigitizerConfigFile(const char* folder, bool createFolder);
  ~CDigitizerConfigFile() override = default;
  int Create() override;
};

// "siteinfo" ".cfg": 412-byte records, no index.
class CSiteInfoFile : public CConfigRecordFile {
 public:
  CSiteInfoFile(const char* folder, bool createFolder);
  ~CSiteInfoFile() override = default;
  int Create() override;
};
