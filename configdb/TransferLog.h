#pragma once
// The transfer log: a keyed file recording transfers of feet (the customer's
// ID and name, the foot number, the time and a transfer type), searched by
// time, by customer ID and by name. The process has one, opened on first use
// in the configuration folder of the application settings and kept until the
// process ends.

#include <memory>
#include <cstdint>

#include "configdb/StructRecord.h"
#include "mfc/MfcTypes.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/BaseSearchType.h"
#include "recorddb/BasicDatabase.h"

struct db_Transfer {
  char ID[50];
  char LastName[31];
  char FirstName[31];
  char TransferDate[16];  // seconds since 1970, decimal, right-aligned in blanks
  int32_t FootNumber;
  int32_t TransferType;
};

class CTransferRecord : public CStructRecord<db_Transfer, 136> {
 public:
  static constexpr long RECORD_SIZE = kImageSize;

  CTransferRecord();
  explicit CTransferRecord(db_Transfer& data);
  explicit CTransferRecord(unsigned char* data);
  CTransferRecord(const CTransferRecord&) = default;
  CTransferRecord& operator=(const CTransferRecord&) = default;
  ~CTransferRecord() override;

  // The time as decimal text right-aligned in 16 blanks.
  void SetTime(long time);

 protected:
  static void CopyData(db_Transfer& from, db_Transfer& to);
  void ReadImage(const unsigned char* image, db_Transfer& data) const override;
  void WriteImage(const db_Transfer& data, unsigned char* image) const override;
};

class CTransferRecordFile : public CBaseRecordFile {
 public:
  static const char* const FILENAME;

  explicit CTransferRecordFile(const char* folder);
  ~CTransferRecordFile() override;

  int Create() override;
  short GetNumKeys() const override { return 3; }
};

// Every transfer at or after the time, in time order (index 1).
class CTransferSearchByTimestamp : public CBaseSearchType {
 public:
  explicit CTransferSearchByTimestamp(long time);
  ~CTransferSearchByTimestamp() override;

  short GetKeyLen() const override { return 16; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  bool UseGreaterOrEqual() const override { return true; }
  unsigned long GetDataBufferSize() const override { return CTransferRecord::RECORD_SIZE; }

 private:
  long m_time;
};

// A search on a text key: the key bytes in a zero-filled array, all of them
// matched as a prefix.
class CTransferTextSearch : public CBaseSearchType {
 public:
  ~CTransferTextSearch() override;

  short GetKeyLen() const override { return static_cast<short>(m_text.size()); }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  unsigned long GetDataBufferSize() const override { return CTransferRecord::RECORD_SIZE; }

 protected:
  CTransferTextSearch(short keyNo, const CString& text, int arraySize);

  CString m_text;
  int m_arraySize;
};

// Every transfer whose ID begins with the text (index 2).
class CTransferSearchByID : public CTransferTextSearch {
 public:
  explicit CTransferSearchByID(const char* id);
};

// Every transfer whose last name (and, when given, first name) begins with
// the texts, in name order (index 3). The first name comes first.
class CTransferSearchByName : public CTransferTextSearch {
 public:
  CTransferSearchByName(const char* first, const char* last);
};

class CTransferLogDatabase : public CBasicDatabase {
 public:
  // The process-wide log in the settings' configuration folder.
  static CBasicDatabase& GetReference();
  ~CTransferLogDatabase() override;

 protected:
  // Opens or creates the log in the folder ("c:\dudevize\data\" when none).
  explicit CTransferLogDatabase(const char* folder);
  CDataRecord* CreateRecord(unsigned char* data) override;
};
