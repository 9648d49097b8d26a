#pragma once
// A generic keyed database: one record file (owned or borrowed) and one
// database handle; it inserts, updates, deletes and retrieves records, and a
// concrete database says through CreateRecord which record class its stored
// bytes become.

#include <functional>
#include <memory>

#include "kabrin/SmartByteBuffer.h"
#include "mfc/MfcTypes.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/BaseSearchType.h"
#include "recorddb/DataRecord.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/SmartDataRecordList.h"

class CBasicDatabase {
 public:
  virtual ~CBasicDatabase() = 0;
  CBasicDatabase(const CBasicDatabase&) = delete;
  CBasicDatabase& operator=(const CBasicDatabase&) = delete;

  bool Created();
  bool IsNew();
  void InstallRecordFile(CBaseRecordFile* file);
  bool Insert(CDataRecord& record);
  bool Update(CBaseSearchType& search, CDataRecord& record);
  bool Delete(CBaseSearchType& search);
  // A new record, or null when the search names none.
  CDataRecord* Retrieve(CBaseSearchType& search);
  // Every record the search selects in a new owning list; null when the
  // first read fails.
  CSmartDataRecordList* RetrieveMatching(CBaseSearchType& search);
  long GetNumberOfRecords();
  void GetSchema(CStringArray& out);
  void RetrieveKeys(short k, CStringArray& out);
  void RetrieveUniqueKeys(short k, CStringArray& out);
  CString GetRecordFileName();
  bool MatchKey(short k, unsigned char* key, int length);

  // The handle, for a transaction bracket around many writes.
  CDatabaseImpl& Handle() { return *m_handle; }

 protected:
  CBasicDatabase(CBaseRecordFile* file, bool ownsFile);
  // A new record of the concrete class built from stored bytes.
  virtual CDataRecord* CreateRecord(unsigned char* image) = 0;

  short GetRecordFileNo() const;
  bool DeleteCurrentRecord();
  bool FindRecordBuffer(CSmartByteBuffer& data, CBaseSearchType& search);
  bool FindVariableRecordBuffer(CSmartByteBuffer& key, CSmartByteBuffer& data, CBaseSearchType& search);
  bool FRSKEY(unsigned char* const keyBuffer, short k);
  bool LSTKEY(unsigned char* const keyBuffer, short k);
  long EqualKey(unsigned char* const key, short k);
  bool FirstMatch(unsigned char* key, unsigned char* buffer, short significantLength, short keyNumber);
  bool NextMatch(unsigned char* buffer, short keyNumber);
  unsigned char* FirstVariableMatch(unsigned char* key, short significantLength, short keyNumber, short fileNumber,
                                    short& code);
  unsigned char* NextVariableMatch(short fileNumber, short keyNumber, short& code);
  bool NXTREC(unsigned char* buffer, short number);
  bool FirstGreaterEqual(short keyNumber, unsigned char* key, unsigned char* buffer);
  bool FirstLesserEqual(short keyNumber, unsigned char* key, unsigned char* buffer);
  bool FirstVariableGreaterLesserOrEqual(CSmartByteBuffer& data, CBaseSearchType& search);

  CSmartDataRecordList* RetrieveAll(unsigned long bufferSize);
  CSmartDataRecordList* RetrieveAllVariable(unsigned long bufferSize);
  // From the current record on: each read whole, appended, then the next one
  // in the order of number (data file or key number); backwards when asked.
  CSmartDataRecordList* RetrieveAllNextVariable(CSmartByteBuffer& data, short number, bool backwards = false);
  CSmartDataRecordList* RetrieveMatchingVariable(CBaseSearchType& search);
  CSmartDataRecordList* FindGreaterOrEqual(short keyNumber, unsigned char* key, unsigned long bufferSize);
  CSmartDataRecordList* FindGreaterOrEqualVariable(short keyNumber, unsigned char* key, unsigned long bufferSize);
  CSmartDataRecordList* FindLessOrEqual(short keyNumber, unsigned char* key, unsigned long bufferSize);
  CSmartDataRecordList* FindLessOrEqualVariable(short keyNumber, unsigned char* key, unsigned long bufferSize);

  std::unique_ptr<CDatabaseImpl> m_handle;
  CBaseRecordFile* m_file;
  bool m_ownsFile;

 private:
  // The search's key in a zero-filled key buffer (the library reads whole
  // keys); empty when the search has none.
  bool TakeKey(CBaseSearchType& search, CSmartByteBuffer& key);
  // A fixed-length read needs room for a whole record.
  bool HoldsRecord(unsigned long bufferSize) const;
  // Reads the current record whole into data, growing it when needed.
  short ReadCurrentWhole(CSmartByteBuffer& data);
  // Walks fixed-length records from the first read on; null when it failed.
  CSmartDataRecordList* Collect(bool found, CSmartByteBuffer& data, const std::function<bool(unsigned char*)>& next);
};
