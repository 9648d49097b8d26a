#pragma once
// The local database of customers and their scanned feet: the customer file,
// the foot-date file and the component file of one folder, one ISAM handle
// and the record bufferer that scrambles every stored foot.
//
// Results are the ISAM library's codes (0 done, 2 duplicate key, 101 no
// record or end of a set, 153 buffer too small) and the codes below. Every
// record returned by pointer is new and belongs to the caller; records
// appended to a caller's list belong to that list.
//
// Every operation on the files holds the database's re-entrant lock from
// start to end; operations that write several records write them in one
// transaction of the ISAM library.

#include <cstdint>
#include <memory>

#include "kabrin/SmartByteBuffer.h"
#include "mfc/CriticalSection.h"
#include "mfc/MfcTypes.h"
#include "recorddb/Bufferer.h"

class CBaseRecordFile;
class CComponentRecordFile;
class CCustomer;
class CCustomerRecordFile;
class CDatabaseImpl;
class CFoot;
class CFootDateNumber;
class CFootConverter;
class CFootDateRecordFile;
class CSearchType;
class CSmartByteRecordList;

class CClientDatabase {
 public:
  // GetError: a file did not open.
  static constexpr short ERROR_FILES_NOT_OPEN = -41;
  // GetError, and every foot operation: the bufferer failed the known-answer
  // test, or changed the key bytes of a foot. No foot is stored or read.
  static constexpr short ERROR_BUFFERER_FAILED = -42;
  // A foot that has no complete stored form (its components are too long).
  static constexpr short ERROR_FOOT_NOT_STORABLE = -43;
  // An argument the operation refuses (a new ID of 50 characters or more).
  static constexpr short ERROR_BAD_ARGUMENT = -44;
  // InsertCustomerReturnAsCurrent: the inserted customer could not be read back.
  static constexpr short ERROR_READ_BACK = 255;
  static constexpr short NO_RECORD = 101;

  // Opens the three files of the folder (creating them when missing) and
  // tests the bufferer, which it takes over. The folder ends with a
  // separator. A failed test is reported through the notifier and leaves
  // GetError at ERROR_BUFFERER_FAILED.
  CClientDatabase(const char* folder, const char* fileSetName, CBufferer* bufferer);
  ~CClientDatabase();
  CClientDatabase(const CClientDatabase&) = delete;
  CClientDatabase& operator=(const CClientDatabase&) = delete;

  // Holds the database's lock and makes every write until Commit one atomic,
  // durable step; without Commit the writes are undone. For a caller that
  // stores a customer with its feet.
  class CWriteTransaction {
   public:
    explicit CWriteTransaction(CClientDatabase& db);
    ~CWriteTransaction();
    CWriteTransaction(const CWriteTransaction&) = delete;
    CWriteTransaction& operator=(const CWriteTransaction&) = delete;
    // 0 when the transaction is open; else the library's code, and nothing
    // should be written.
    short Status() const { return status_; }
    // The library's code; the transaction is closed afterwards.
    short Commit();
    // Commits when code is 0 and answers the commit's code; otherwise undoes
    // every write of the transaction (and of a caller's transaction around
    // it) and answers code.
    short CommitIf(short code);

   private:
    CDatabaseImpl& db_;
    CSingleLock lock_;
    short status_;
    bool open_;
  };

  // ---- general (no lock)
  short GetError() const { return error_; }
  CString GetDirectoryName() const { return folder_; }
  CString GetDatabaseName() const { return fileSetName_; }
  void SetMTStop(bool volatile* stop) { stop_ = stop; }
  void GetSchemaInfo(CStringArray& out);
  void GetCreationReport(CStringArray& out);
  CString GetRecFileCreationStr(CBaseRecordFile& file);
  long GetCustomerRecKeyLength(short k);
  long GetFootRecKeyLength(short k);
  long GetNumberOfCustomerRecords();
  long GetNumberOfFootRecords();

  // ---- customers
  CString CreateUniqueID(const char* prefix);
  short InsertCustomer(CCustomer& c);
  short InsertCustomerReturnAsCurrent(CCustomer& c);
  short OverWriteCustomer(CCustomer& c);
  short SetCurrentOverwriteCustomer(CCustomer& c);
  CCustomer* GetCurrentCustomer();
  CCustomer* GetFirstCustomer();
  CCustomer* GetNextCustomer();
  CCustomer* RetrieveExactCustomer(CSearchType& s);
  short RetrieveMatchingCustomers(CSearchType& s, CSmartByteRecordList& out);
  short RetrieveMatchingCustomers(CSearchType& s, CSmartByteBufferList& out);
  short DeleteCustomer(CSearchType& s);
  void RepairCustomerStrings(CString& report);

  // ---- feet
  short InsertFoot(CFoot& f);
  short InsertFoot(CFoot& f, CFootDateNumber& d);
  short InsertFootByScanDate(CFoot& f);
  short ImportFoot(CFoot& f, bool addDateRecord);
  short OverWriteFoot(CFoot& f);
  CFoot* RetrieveExactFoot(CSearchType& s);
  short RetrieveMatchingFeet(CSearchType& s, CSmartByteRecordList& out);
  short RetrieveMatchingFeetWithComponents(CSearchType& s, CSmartByteRecordList& out);
  CFoot* GetFirstFoot();
  CFoot* GetNextFoot();
  short UpdateMatchingFeet(CSearchType& s, const char* newId);
  short DeleteFoot(CSearchType& s);
  short FootExists(CSearchType& s);

  // ---- foot dates
  short OverWriteFootDateNumber(CFootDateNumber& d);
  CFootDateNumber* RetrieveExactFootDateNumber(CSearchType& s);
  CFootDateNumber* GetFirstFootDateRec();
  CFootDateNumber* GetNextFootDateRec();
  short RetrieveMatchingInsertions(CSearchType& s, CSmartByteRecordList& out);
  short RetrieveSpanMatchingInsertions(CSearchType& s, long end, CSmartByteRecordList& out);

  // ---- old foot file
  // Opens the old foot file of the folder (an empty one is created when it is
  // missing) and hands it with the database's handle, bufferer and files to
  // the converter, which then owns the old foot file. False, nothing handed
  // over, when the old foot file does not open or the database itself is not
  // usable (GetError not 0). Takes no lock.
  bool CheckForUpdates(CFootConverter& converter);

  // ---- key listings (diagnostic)
  void RetrieveAllCustomerKeys(short k, CStringArray& out);
  void RetrieveAllFootKeys(short k, CStringArray& out);
  void RetrieveAllFootDateKeys(short k, CStringArray& out);

 protected:
  short InsertFootDate(CFoot& f);
  short InsertFootDate(CFootDateNumber& d);
  short DeleteFootDateRecord(CSearchType& s);

 private:
  int OpenRecordFiles();
  long NextAvailableFootNum(CString& id);

  short CustomerFile() const;
  short FootDateFile() const;
  short ComponentFile() const;
  short ScrambledForm(CFoot& f, CSmartByteBuffer& stored, unsigned long& length);
  // Scrambles the foot's complete stored form and adds it.
  short AddFoot(CFoot& f);
  short AddNumberedFoot(CFoot& f);
  // Scrambles the foot's complete stored form and rewrites the current record.
  short RewriteFoot(CFoot& f);
  // Unscrambles a stored foot of length bytes and builds it; null when too short.
  CFoot* BuildFoot(unsigned char* record, unsigned long length, bool withComponents);
  short RetrieveFeet(CSearchType& s, CSmartByteRecordList& out, bool withComponents);
  CFoot* ReadWholeFoot(short code, CSmartByteBuffer& buffer, int32_t length);
  void ListKeys(short keyNumber, int keyBufferSize, CStringArray& out, CString (*format)(unsigned char*, short),
                short k);

  std::unique_ptr<CDatabaseImpl> db_;
  std::unique_ptr<CCustomerRecordFile> customerFile_;
  std::unique_ptr<CFootDateRecordFile> footDateFile_;
  std::unique_ptr<CComponentRecordFile> componentFile_;
  std::unique_ptr<CBufferer> bufferer_;
  CString folder_;
  CString fileSetName_;
  short error_ = 0;
  bool volatile* stop_ = nullptr;
  CCriticalSection lock_;
  bool buffererPassed_ = false;
};
