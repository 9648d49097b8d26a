#pragma once
// The mill queue (feet waiting to be milled) and its log (entries of milled
// feet, where one foot may appear many times): two keyed files of one layout
// holding CMillQueue records, searched by ID, by ID and foot number, by
// name, by due date and by carve date.

#include <memory>

#include "configdb/BridgeDataTemplate.h"
#include "mfc/MfcTypes.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/BaseSearchType.h"
#include "recorddb/BasicDatabase.h"
#include "recorddb/MillQueue.h"

class CCustomer;
class CSmartByteRecordList;

using CMillQueueBridge = CBridgeDataTemplate<CMillQueue, 734>;

// The queue ("MILLQUEUE") or, with the log flag, the log ("MILLQUEUELOG",
// duplicates allowed on ID and foot number).
class CMillQueueFile : public CBaseRecordFile {
 public:
  static const char* const FILENAME;

  CMillQueueFile(const char* folder, const char* baseName, short logFlag);
  ~CMillQueueFile() override;

  int Create() override;
  short GetNumKeys() const override { return 5; }
  CString FormatKey(unsigned char* key, short keyNumber) override;

 private:
  short m_logFlag;
};

// Entries whose ID begins with the text (index 1).
class CMillQueueSearchByID : public CBaseSearchType {
 public:
  explicit CMillQueueSearchByID(const char* id);
  CMillQueueSearchByID(const CMillQueueSearchByID&) = default;
  CMillQueueSearchByID& operator=(const CMillQueueSearchByID&) = default;
  ~CMillQueueSearchByID() override;

  short GetKeyLen() const override { return m_keyLength; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  unsigned long GetDataBufferSize() const override { return CMillQueue::kStoredBytes; }
  bool DuplicatesAllowed() const override { return true; }

 protected:
  // The key bytes (at most arraySize) and how many of them are matched.
  CMillQueueSearchByID(short keyNo, const CString& key, int arraySize, short keyLength);

  CString m_text;
  int m_arraySize;
  short m_keyLength;
};

// The entry of one foot: ID and foot number (index 2).
class CMillQueueSearchByIDFootNumber : public CMillQueueSearchByID {
 public:
  CMillQueueSearchByIDFootNumber(const char* id, long footNumber);
  bool DuplicatesAllowed() const override { return false; }

 private:
  long m_footNumber;
};

// Entries by last name, or by last and first name (index 4). The first name
// comes first.
class CMillQueueSearchByName : public CMillQueueSearchByID {
 public:
  CMillQueueSearchByName(const char* first, const char* last);
};

// An exact date (protected) or, in the subclasses, every entry at or after it.
class CMillQueueSearchByTimeStamp : public CBaseSearchType {
 public:
  ~CMillQueueSearchByTimeStamp() override;

  short GetKeyLen() const override { return 16; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  unsigned long GetDataBufferSize() const override { return CMillQueue::kStoredBytes; }
  bool DuplicatesAllowed() const override { return true; }

 protected:
  CMillQueueSearchByTimeStamp(long time, short key);

  long m_time;
};

// Entries due at or after the time, in due-date order (index 3).
class CMillQueueSearchByGreaterTimeStamp : public CMillQueueSearchByTimeStamp {
 public:
  explicit CMillQueueSearchByGreaterTimeStamp(long time);
  bool UseGreaterOrEqual() const override { return true; }

 protected:
  CMillQueueSearchByGreaterTimeStamp(long time, short key);
};

// Entries carved at or after the time, in carve-date order (index 5).
class CMillQueueSearchByGreaterCarveStamp : public CMillQueueSearchByGreaterTimeStamp {
 public:
  explicit CMillQueueSearchByGreaterCarveStamp(long time);
};

class CMillQueueDatabase : public CBasicDatabase {
 public:
  explicit CMillQueueDatabase(const char* folder);
  ~CMillQueueDatabase() override;

  // The entry the search names, handed to the caller; null when none.
  CMillQueue* Find(CBaseSearchType& search);
  // The entries the search selects (a new list that owns them); null when none.
  CSmartByteRecordList* FindMatching(CBaseSearchType& search);
  // Every entry; null when there is none.
  CSmartByteRecordList* RetrieveQueue();
  // Rewrites the entry the search names with q.
  bool Update(CBaseSearchType& search, CMillQueue& q);
  using CBasicDatabase::Update;
  // Stores the first mill-queue component of each of the customer's feet.
  // Returns 0, or the code of the first store that failed (the others are
  // still stored).
  int InsertCustomer(CCustomer& customer);
  // Deletes one entry equal to q in its stored form (dates as stored).
  bool DeleteMatch(db_MillQueue& q);

 protected:
  CMillQueueDatabase(const char* folder, const char* name, short logFlag);
  CDataRecord* CreateRecord(unsigned char* data) override;

 private:
  // Takes the entries out of a list of bridges (and deletes it).
  static CSmartByteRecordList* Convert(CSmartDataRecordList* bridges);
};

class CMillQueueLogDatabase : public CMillQueueDatabase {
 public:
  explicit CMillQueueLogDatabase(const char* folder);
  ~CMillQueueLogDatabase() override;

  bool Insert(CMillQueue& q);
  using CBasicDatabase::Insert;
};
