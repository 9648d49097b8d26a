#pragma once
// Keyed access to the configuration files of one folder.
//
// CConfigDatabase opens the file an operation needs, works on it and closes
// it within the call. CApplicationConfigDatabase keeps the folder's
// "VazirIvi" settings file open for its lifetime; CNamedAppfileConfigDatabase
// keeps a settings file of the caller's base name open ("CNCConfig").
// Every operation answers 0 on success, otherwise the file's open error or
// the code of the storage call that failed, unchanged.

#include <cstdint>
#include <functional>
#include <memory>

#include "mfc/MfcTypes.h"

class CApplicationConfigFile;
class CDatabaseImpl;
class CDataRecord;
class CDigiConfRecord;
class CMillConfRecord;
class CNamedShapeRecord;
class CSettingRecord;
class CShapeLimits;
class CSmartByteBuffer;
class CSiteInfoRecord;
class CTextIndexedRecordFile;
template <class T>
class CSmartPtrList;
class CSmartDataRecordList;

class CConfigDatabase {
 public:
  // The folder ends with a separator; it prefixes every file name.
  explicit CConfigDatabase(const char* directory);
  CConfigDatabase(const CConfigDatabase&) = delete;
  CConfigDatabase& operator=(const CConfigDatabase&) = delete;

  // On the folder's "VazirIvi" file: insert creates the folder when needed.
  virtual short InsertRecord(CSettingRecord& record);
  virtual short RetrieveRecord(CSettingRecord& record);
  virtual ~CConfigDatabase();
  virtual short RemoveRecord(CSettingRecord& record);

  CString GetDirectoryName() const { return m_sDirectory; }

  // Runs the writes as one storage transaction: when the function answers
  // false or the commit fails, none of them stays.
  bool RunInTransaction(const std::function<bool()>& writes);

  // The setting operations on a given settings file.
  short RetrieveRecord(CTextIndexedRecordFile& file, CSettingRecord& record);
  short InsertRecord(CTextIndexedRecordFile& file, CSettingRecord& record);
  short RemoveRecord(CTextIndexedRecordFile& file, CSettingRecord& record);
  // Appends a new CShapeLimits for every record whose name begins with the
  // record's name (every record for an empty name); 0 also when none matched.
  short RetrieveMatchingRecords(CTextIndexedRecordFile& file, CShapeLimits& record, CSmartDataRecordList& out);
  short RetrieveMatchingRecords(CShapeLimits& record, CSmartDataRecordList& out);

  // The shape library "shapelib" of the folder: names kept as typed; each
  // match of a prefix is a new record owning the shape it read.
  short InsertRecord(CNamedShapeRecord& record);
  short RetrieveRecord(CNamedShapeRecord& record);
  short RemoveRecord(CNamedShapeRecord& record);
  short RetrieveMatchingRecords(CNamedShapeRecord& record, CSmartDataRecordList& out);

  // Every key of the "VazirIvi" index in key order, each as "[KEY]".
  short RetrieveAllNamedSettingKeys(CStringArray& out);

  // A version line and the field schema of the "MillConf" file.
  CString GetInformation();

  // The single-record configuration files.
  short RetrieveRecord(CMillConfRecord& record);
  short InsertRecord(CMillConfRecord& record);
  short DeleteMillConfiguration(CMillConfRecord& record);
  short RetrieveMillRecords(CSmartDataRecordList& out);
  short RetrieveMatchingRecords(CMillConfRecord& record, CSmartDataRecordList& out);
  short RetrieveRecord(CDigiConfRecord& record);
  short InsertRecord(CDigiConfRecord& record);
  short RetrieveRecord(CSiteInfoRecord& record);
  short InsertRecord(CSiteInfoRecord& record);

 protected:
  CDatabaseImpl& Impl() { return *m_pImpl; }

 private:
  short RetrieveSetting(short fileNo, unsigned char* name, CSmartByteBuffer& buffer, int32_t& length);
  // Reads the stored record of the setting's name (it becomes current).
  short RetrieveMatchingSettings(CTextIndexedRecordFile& file, CSettingRecord& record, CSmartDataRecordList& out,
                                 const std::function<CSettingRecord*()>& make);
  short LookUpSetting(short fileNo, CSettingRecord& record, CSmartByteBuffer& buffer, int32_t& length);
  short RetrieveRecord(short fileNo, unsigned char* buffer, CDataRecord& record);
  short RetrieveIndexedRecord(short fileNo, unsigned char* buffer, long index);
  short InsertRecord(short fileNo, unsigned char* buffer, CDataRecord& record, bool rewriteFirst);
  template <class File>
  short ReadFirstRecord(CDataRecord& record);
  template <class File>
  short WriteFirstRecord(CDataRecord& record);
  short MillConfigurationSet(CMillConfRecord& record, long key, bool remove, CSmartDataRecordList* out);

  std::unique_ptr<CDatabaseImpl> m_pImpl;
  CString m_sDirectory;
};

class CApplicationConfigDatabase : public CConfigDatabase {
 public:
  explicit CApplicationConfigDatabase(const char* directory);
  ~CApplicationConfigDatabase() override;

  short InsertSetting(CSettingRecord& record);
  short RetrieveSetting(CSettingRecord& record);
  short DeleteSetting(CSettingRecord& record);
  short RetrieveMatching(CShapeLimits& record, CSmartDataRecordList& out);

  // The open settings file, for grouping several writes in one transaction.
  CApplicationConfigFile& File() { return *m_pFile; }

 private:
  std::unique_ptr<CApplicationConfigFile> m_pFile;
};

class CNamedAppfileConfigDatabase : public CConfigDatabase {
 public:
  CNamedAppfileConfigDatabase(const char* directory, const char* baseName);
  ~CNamedAppfileConfigDatabase() override;

  short InsertRecord(CSettingRecord& record) override;
  short RetrieveRecord(CSettingRecord& record) override;
  short RemoveRecord(CSettingRecord& record) override;

 private:
  std::unique_ptr<CApplicationConfigFile> m_pFile;
};
